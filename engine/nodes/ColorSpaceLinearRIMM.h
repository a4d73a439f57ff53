// The node of linear RIMM RGB (ROMM primaries, D50), unit scale both ways.
#pragma once

#include "engine/ColorSpace.h"

class PIGMO_API cColorSpaceLinearRIMM : public cColorSpace {
public:
    void ToXYZ(const double* in, double* out) override;
    void FromXYZ(const double* in, double* out) override;
};
