// The fixed conversions through the C interface.
#include "engine/FixedConversions.h"
#include "pigmo/bp.h"

using Pigmo::ConvertFixed;
using Pigmo::ConvertFixedArray;
using Pigmo::FixedConversion;

extern "C" {

// Every single-color function only forwards the caller's pointers with its FixedConversion value.
// The null checks, the finite-result test, the status line and the in == out handling the header
// promises all happen inside ConvertFixed.
int BPConvert36BandSpectral2LabD502(const double* in, double* out) {
    return ConvertFixed(FixedConversion::SpectralToLabD50, in, out);
}
int BPConvert36BandSpectral2LinearsRGB(const double* in, double* out) {
    return ConvertFixed(FixedConversion::SpectralToLinearSRGB, in, out);
}
int BPConvertsRGB2Lab(const double* in, double* out) {
    return ConvertFixed(FixedConversion::SRGBToLab, in, out);
}
// The direction is picked only by the enum value, so the matching pair (sRGB to Lab and back)
// differ in nothing but that argument.
int BPConvertLab2sRGB(const double* in, double* out) {
    return ConvertFixed(FixedConversion::LabToSRGB, in, out);
}
int BPConvertsLinearRGB2Lab(const double* in, double* out) {
    return ConvertFixed(FixedConversion::LinearSRGBToLab, in, out);
}
int BPConvertLab2LinearsRGB(const double* in, double* out) {
    return ConvertFixed(FixedConversion::LabToLinearSRGB, in, out);
}
// The LCh and Lab pair converts between polar and rectangular form of the same triple and needs no
// white.
int BPConvertLCh2Lab(const double* in, double* out) {
    return ConvertFixed(FixedConversion::LchToLab, in, out);
}
int BPConvertLab2LCh(const double* in, double* out) {
    return ConvertFixed(FixedConversion::LabToLch, in, out);
}

// Each array function passes count through unchanged. ConvertFixedArray takes the width of a color
// (36 doubles for the spectral input, 3 for the others) from the conversion value, since nothing
// else differs between these calls.
int BPConvert36BandSpectral2LabD502Array(const double* in, double* out, size_t count) {
    return ConvertFixedArray(FixedConversion::SpectralToLabD50, in, out, count);
}
int BPConvert36BandSpectral2LinearsRGBArray(const double* in, double* out, size_t count) {
    return ConvertFixedArray(FixedConversion::SpectralToLinearSRGB, in, out, count);
}
int BPConvertsRGB2LabArray(const double* in, double* out, size_t count) {
    return ConvertFixedArray(FixedConversion::SRGBToLab, in, out, count);
}
// As with the single-color form, a failed color still leaves its non-finite result in out for the
// caller to find.
int BPConvertLab2sRGBArray(const double* in, double* out, size_t count) {
    return ConvertFixedArray(FixedConversion::LabToSRGB, in, out, count);
}
int BPConvertsLinearRGB2LabArray(const double* in, double* out, size_t count) {
    return ConvertFixedArray(FixedConversion::LinearSRGBToLab, in, out, count);
}
int BPConvertLab2LinearsRGBArray(const double* in, double* out, size_t count) {
    return ConvertFixedArray(FixedConversion::LabToLinearSRGB, in, out, count);
}
int BPConvertLCh2LabArray(const double* in, double* out, size_t count) {
    return ConvertFixedArray(FixedConversion::LchToLab, in, out, count);
}
int BPConvertLab2LChArray(const double* in, double* out, size_t count) {
    return ConvertFixedArray(FixedConversion::LabToLch, in, out, count);
}

}  // extern "C"
