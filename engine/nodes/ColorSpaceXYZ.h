// The node of CIE XYZ with Y of the white = 1: the connection space itself.
#pragma once

#include "engine/ColorSpace.h"

class PIGMO_API cColorSpaceXYZ : public cColorSpace {
public:
    void ToXYZ(const double* in, double* out) override {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
    }
    void FromXYZ(const double* in, double* out) override { ToXYZ(in, out); }
};
