// Conversions of many colors a whole vector at a time, on the widest instruction set the processor has.
#pragma once

#include <cstddef>

// The instruction set is chosen at run time. Each returns how many leading colors it converted, a whole
// number of vectors; the caller converts the rest one by one. Every result lies within 1e-12 (relative, or
// absolute below 1) of the one-color path. They convert nothing (return 0) when the library is built without
// its fast elementary functions, or when the environment variable PIGMO_SIMD_TARGET is "scalar" at the first
// call, so the one-color path can be timed and compared; "avx2" keeps them to AVX2 on wider processors.
// The output may be the input itself.
namespace VectorKernels {

// The spaces a chain through XYZ may start or end in, as the engine's nodes scale them.
enum class End { Lab, XYZ, SRGB, LinearSRGB };

struct Chain {
    End from = End::XYZ;
    End to = End::XYZ;
    double sourceWhite[3] = {1.0, 1.0, 1.0};             // of a Lab source
    double destinationInverseWhite[3] = {1.0, 1.0, 1.0};  // 1 / white of a Lab destination
    bool clampNegativeXYZ = false;                       // cut XYZ below 0 before adapting
    bool adapt = false;
    double adaptation[9] = {};  // row-major, applied to XYZ when adapt is set
};

size_t ThroughXYZ(const Chain& chain, const double* in, double* out, size_t count);

// How a spectral node integrates its bands: each channel sums its weights times the bands from first on,
// then takes its scale, and the emissive factor when set.
struct Integration {
    struct Row {
        const double* weights = nullptr;
        size_t first = 0;
        size_t count = 0;
    } rows[3];
    double scale[3] = {};
    bool emissive = false;
    double emissiveFactor = 1.0;
};

// Tristimulus values of count spectra lying stride values apart; a whole vector of bands at a time.
size_t Integrate(const Integration& integration, const double* in, size_t stride, double (*xyz)[3],
                 size_t count);

size_t LabToLch(const double* in, double* out, size_t count);
size_t LchToLab(const double* in, double* out, size_t count);

// The elementary functions of the vector path, each over count arguments (y is used by Atan2 only,
// SinCos writes the sine to out and the cosine to second), for the tests that sweep them.
enum class Function { CubeRoot, Power5Over12, Power12Over5, Atan2, SinCos };
void Evaluate(Function function, const double* x, const double* y, double* out, double* second, size_t count);

// Whether the vector path is in use.
bool Enabled();

}  // namespace VectorKernels
