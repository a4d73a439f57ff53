#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "engine/ColorSpace.h"
#include "engine/ColorSpaceTable.h"
#include "engine/ColorTranslator.h"
#include "engine/FixedConversions.h"

namespace {

using enum ColorSpaceCode;

// What one conversion function translates between; built once and cloned into every engine.
struct EngineSetup {
    ColorSpaceStruct source;
    ColorSpaceStruct destination;
    AdaptationMethod adaptation = AdaptationMethod::None;
};

// Both sides at the D50 white, as the color books give their CIELAB.
template <ColorSpaceCode Source, ColorSpaceCode Destination>
EngineSetup AtD50() {
    ColorSpaceStruct source, destination;
    source.SetType(Source);
    destination.SetType(Destination);
    return {source, destination};
}

EngineSetup SpectralToLabD50() {
    ColorSpaceStruct lab;
    lab.SetType(Lab);
    lab.illuminant.SetIlluminant(kBookIlluminantKind, kBookIlluminantTemperature);
    lab.hasIlluminant = true;
    return {cColorSpaceTable::DefaultDescription(Spectral), lab};
}

// Linear sRGB on 0..1 at the white the sRGB node itself reaches, from a 6500 K Planckian light.
EngineSetup SpectralToLinearSRGB() {
    ColorSpaceStruct linear = cColorSpaceTable::DefaultDescription(LinearSRGB);
    for (int32_t channel = 0; channel < 3; ++channel) linear.SetMaximum(channel, 1.0);
    return {ColorSpaceStruct::BookSpectrum(IlluminantKind::Planckian, 6500.0), linear,
            AdaptationMethod::XYZScaling};
}

// Every conversion gives three values a color.
constexpr size_t kOutputWidth = 3;

bool AllFinite(const double* values, size_t count) {
    return std::all_of(values, values + count, [](double v) { return std::isfinite(v); });
}

// One color's result goes out only if it was computed and is finite; the status says which.
int32_t Delivered(int32_t status, const double* result, double* out) {
    if (status == 0 && !AllFinite(result, kOutputWidth)) status = 1;
    if (status == 0) std::copy_n(result, kOutputWidth, out);
    return status;
}

// Engines keep scratch buffers, so each thread translates on its own engine, built on its first call.
// A result that is not finite (from NaN or infinite input, or from finite input beyond what a double
// holds) is a failed conversion like any other: status 1.
class ThreadEngine {
public:
    explicit ThreadEngine(const EngineSetup& setup) {
        translator_.SetAdaptation(setup.adaptation);
        translator_.SetSource(setup.source);
        translator_.SetDestination(setup.destination);
    }

    // One color: the output is written only on success, and may be the input itself.
    int32_t TranslateOne(const double* in, double* out) {
        double result[kOutputWidth];
        return Delivered(translator_.TranslateArray(in, result, 1), result, out);
    }

    // Every color is converted; one whose result is not finite keeps that result, so a caller can find
    // it, and fails the call.
    int32_t TranslateMany(const double* in, double* out, size_t count) {
        int32_t status = translator_.TranslateArray(in, out, count);
        if (status == 0 && !AllFinite(out, count * kOutputWidth)) status = 1;
        return status;
    }

private:
    cColorTranslator translator_;
};

// The C functions' 1 for success; a failure also prints the engine's status.
int Reported(int32_t status) {
    if (status == 0) return 1;
    std::printf("translate status: %d\n", static_cast<int>(status));
    return 0;
}

// One color, written only on success, or an array, every color written.
enum class Form { One, Array };

// One shared, immutable setup per function (thread-safe static initialisation), one engine per thread.
template <EngineSetup (*MakeSetup)(), Form form>
int Convert(const double* in, double* out, size_t count) noexcept {
    int32_t status = 1;
    try {
        static const EngineSetup setup = MakeSetup();
        thread_local ThreadEngine engine(setup);
        if (in != nullptr && out != nullptr)
            status =
                form == Form::Array ? engine.TranslateMany(in, out, count) : engine.TranslateOne(in, out);
    } catch (...) {
        // Only building the engine allocates; without memory the call fails and the next one retries.
    }
    return Reported(status);
}

// LCh and CIELAB at one white meet in a single step, the engine's direct node, so one color takes
// that step without the engine; the result and the failures are the engine's.
template <void (*Step)(const double*, double*)>
int ConvertDirect(const double* in, double* out) noexcept {
    if (in == nullptr || out == nullptr) return Reported(1);
    double result[kOutputWidth];
    Step(in, result);
    return Reported(Delivered(0, result, out));
}

// The conversion's setup, chosen once for both forms.
template <Form form>
int ConvertAs(Pigmo::FixedConversion conversion, const double* in, double* out, size_t count) noexcept {
    using enum Pigmo::FixedConversion;
    switch (conversion) {
        case SpectralToLabD50: return Convert<::SpectralToLabD50, form>(in, out, count);
        case SpectralToLinearSRGB: return Convert<::SpectralToLinearSRGB, form>(in, out, count);
        case SRGBToLab: return Convert<AtD50<SRGB, Lab>, form>(in, out, count);
        case LabToSRGB: return Convert<AtD50<Lab, SRGB>, form>(in, out, count);
        case LinearSRGBToLab: return Convert<AtD50<LinearSRGB, Lab>, form>(in, out, count);
        case LabToLinearSRGB: return Convert<AtD50<Lab, LinearSRGB>, form>(in, out, count);
        case LchToLab:
            if constexpr (form == Form::One) return ConvertDirect<cColorSpace::LchToLab>(in, out);
            return Convert<AtD50<Lch, Lab>, form>(in, out, count);
        case LabToLch:
            if constexpr (form == Form::One) return ConvertDirect<cColorSpace::LabToLch>(in, out);
            return Convert<AtD50<Lab, Lch>, form>(in, out, count);
    }
    return 0;
}

}  // namespace

namespace Pigmo {

int ConvertFixed(FixedConversion conversion, const double* in, double* out) noexcept {
    return ConvertAs<Form::One>(conversion, in, out, 1);
}

int ConvertFixedArray(FixedConversion conversion, const double* in, double* out, size_t count) noexcept {
    return ConvertAs<Form::Array>(conversion, in, out, count);
}

}  // namespace Pigmo
