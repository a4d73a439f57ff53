/*
 * Maps measured reflectance points onto the 36 book bands. The points are checked to be finite,
 * sorted by wavelength and merged where a wavelength repeats. They are then given monotone cubic
 * slopes and evaluated at each band, and the fit flags note any merging or regridding.
 */
#include "colorbook/BookSpectrum.h"

#include <algorithm>
#include <cmath>

#include "colorbook/ColorInformation.h"
#include "engine/spectral/Interpolation.h"

namespace Pigmo {

namespace {

constexpr double kFirstBand = 380.0, kBandStep = 10.0;

double Band(int i) {
    // Band(0) is 380 nm and Band(35) is 730 nm.
    return kFirstBand + kBandStep * i;
}

}  // namespace

bool FitToBookBands(std::vector<SpectralPoint> points, std::vector<float>& curve, SpectrumFit& fit) {
    // A value no float holds would poison every value derived from the curve.
    for (const SpectralPoint& point : points)
        if (!std::isfinite(point.wavelength) || !std::isfinite(static_cast<float>(point.value))) return false;
    // Stable, so equal wavelengths end up adjacent for the averaging loop below.
    std::stable_sort(points.begin(), points.end(), [](const SpectralPoint& a, const SpectralPoint& b) {
        return a.wavelength < b.wavelength;
    });
    std::vector<double> x, y;
    for (std::size_t i = 0; i < points.size();) {
        std::size_t j = i;
        double sum = 0.0;
        for (; j < points.size() && points[j].wavelength == points[i].wavelength; ++j) sum += points[j].value;
        fit.averaged |= j - i > 1;
        x.push_back(points[i].wavelength);
        y.push_back(sum / static_cast<double>(j - i));
        i = j;
    }
    const int count = static_cast<int>(x.size());
    if (count < 2) return false;

    constexpr int kBands = ColorInformation::kBandCount;
    bool onBands = count == kBands;
    // The size check comes first, so x is indexed only when it holds all 36 entries.
    for (int i = 0; onBands && i < kBands; ++i) onBands = x[i] == Band(i);
    fit.resampled = !onBands;

    std::vector<double> slopes(count);
    PchipDerivatives(x.data(), y.data(), count, slopes.data());
    double at[kBands], values[kBands];
    // Bands outside the measured range are clamped to its ends, so with points from 400 to 700 nm
    // the 380 and 390 bands take the 400 nm value.
    for (int i = 0; i < kBands; ++i) at[i] = std::clamp(Band(i), x.front(), x.back());
    PchipEvaluate(x.data(), y.data(), slopes.data(), count, at, kBands, values);
    curve.assign(values, values + kBands);
    return true;
}

}  // namespace Pigmo
