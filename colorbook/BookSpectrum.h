// Fitting a measured reflectance spectrum onto the records' 36 bands.
#pragma once

#include <vector>

namespace Pigmo {

// One measured value of a reflectance spectrum.
struct SpectralPoint {
    double wavelength;  // nm
    double value;
};

// What became of a spectrum on its way to the records' bands.
struct SpectrumFit {
    bool resampled = false;  // the points were not exactly the 36 bands
    bool averaged = false;   // several points shared a wavelength
};

// A spectrum on any grid, points in any order, as the records' 36 bands from 380 to 730 nm by 10 nm:
// monotone cubic interpolation between the measured wavelengths (it passes through every point and
// adds no overshoot), the missing ends extended with the nearest measured value, as CIE 15 advises.
// Points at one wavelength are averaged. False, with curve untouched, when fewer than two wavelengths
// remain or a wavelength or value is not a finite number (a value in single precision).
bool FitToBookBands(std::vector<SpectralPoint> points, std::vector<float>& curve, SpectrumFit& fit);

}  // namespace Pigmo
