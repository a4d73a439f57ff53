#include "engine/nodes/ColorSpaceLab.h"

cColorSpaceLab::cColorSpaceLab(const ColorSpaceStruct& description) {
    const double* white = description.EffectiveWhite();
    for (int i = 0; i < 3; ++i) {
        white_[i] = white[i];
        inverseWhite_[i] = 1.0 / white[i];
    }
}
