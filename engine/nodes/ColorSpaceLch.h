// The node of CIE LCh(ab), relative to the white of its description; hue in degrees.
#pragma once

#include "engine/nodes/ColorSpaceLab.h"

class PIGMO_API cColorSpaceLch : public cColorSpace {
public:
    explicit cColorSpaceLch(const ColorSpaceStruct& description);
    void ToXYZ(const double* in, double* out) override;
    void FromXYZ(const double* in, double* out) override;

private:
    cColorSpaceLab lab_;
};
