// The node of illuminance: the luminance Y alone.
#pragma once

#include "engine/ColorSpace.h"

class PIGMO_API cColorSpaceLux : public cColorSpace {
public:
    void ToXYZ(const double* in, double* out) override;
    void FromXYZ(const double* in, double* out) override;
};
