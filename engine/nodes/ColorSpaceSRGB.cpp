#include "ColorSpaceSRGB.h"

void cColorSpaceSRGB::White(double* white) {
    const double full[3] = {255.0, 255.0, 255.0};
    double xyz[3];
    cColorSpaceSRGB().ToXYZ(full, xyz);
    white[0] = xyz[0] / xyz[1];
    white[1] = 1.0;
    white[2] = xyz[2] / xyz[1];
}
