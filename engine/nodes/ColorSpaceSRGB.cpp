#include "engine/nodes/ColorSpaceSRGB.h"

#include "engine/Matrix3.h"

namespace {

void NormaliseToY(const double* xyz, double* white) {
    white[0] = xyz[0] / xyz[1];
    white[1] = 1.0;
    white[2] = xyz[2] / xyz[1];
}

}  // namespace

void cColorSpaceSRGB::White(double* white) {
    const double full[3] = {255.0, 255.0, 255.0};
    double xyz[3];
    cColorSpaceSRGB().ToXYZ(full, xyz);
    NormaliseToY(xyz, white);
}

void cColorSpaceSRGB::InverseWhite(double* white) {
    double matrix[9], inverse[9];
    for (int column = 0; column < 3; ++column) {
        double unit[3] = {0, 0, 0}, rgb[3];
        unit[column] = 1.0;
        XYZToLinear(unit, rgb);
        for (int row = 0; row < 3; ++row) matrix[3 * row + column] = rgb[row];
    }
    Invert3(matrix, inverse);
    const double equal[3] = {1.0, 1.0, 1.0};
    double xyz[3];
    Multiply3(inverse, equal, xyz);
    NormaliseToY(xyz, white);
}
