// The node of linear sRGB: reads 0..255, writes 0..1 (the scale the renderer takes).
#pragma once

#include "engine/nodes/ColorSpaceSRGB.h"

class PIGMO_API cColorSpaceLinearSRGB : public cColorSpace {
public:
    void ToXYZ(const double* in, double* out) override {
        const double linear[3] = {in[0] * (1.0 / 255.0), in[1] * (1.0 / 255.0), in[2] * (1.0 / 255.0)};
        cColorSpaceSRGB::LinearToXYZ(linear, out);
    }
    void FromXYZ(const double* in, double* out) override { cColorSpaceSRGB::XYZToLinear(in, out); }
};
