// Fixed conversions: CIELAB D50 to and from sRGB, linear sRGB and LCh; reflectance to CIELAB and linear sRGB.
#pragma once

#include <cstddef>

namespace Pigmo {

enum class FixedConversion {
    SpectralToLabD50,
    SpectralToLinearSRGB,  // a 6500 K Planckian light, linear sRGB on 0..1
    SRGBToLab,
    LabToSRGB,
    LinearSRGBToLab,
    LabToLinearSRGB,
    LchToLab,
    LabToLch,
};

// One color: 1 on success, the output written only then (it may be the input itself); 0 on failure,
// for null pointers, input that is not finite or a result that is not.
int ConvertFixed(FixedConversion conversion, const double* in, double* out) noexcept;
// count colors, every one written; 0 when any fails, its result left for the caller to find.
int ConvertFixedArray(FixedConversion conversion, const double* in, double* out, size_t count) noexcept;

}  // namespace Pigmo
