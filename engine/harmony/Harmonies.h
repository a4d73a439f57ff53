// Color harmonies on the painter's twelve-sector wheel.
#pragma once

// Hues are turned on the wheel, lightness stepped for the monochromatic pair. Each takes and gives CIELAB at
// D50 and returns 1, or 0 when the color cannot be converted.
namespace Pigmo::Harmony {

// A darker and a lighter color of the same hue and chroma.
int Monochromatic(const double* lab, double* lab1, double* lab2);
// The hues 30 degrees of the wheel either side.
int NearNeighbor(const double* lab, double* lab1, double* lab2);
// The hues 150 degrees of the wheel either side.
int FarNeighbor(const double* lab, double* lab1, double* lab2);
// The hues 120 degrees of the wheel either side.
int Triadic(const double* lab, double* lab1, double* lab2);
// The hue opposite on the wheel.
int Complement(const double* lab, double* labOut);

}  // namespace Pigmo::Harmony
