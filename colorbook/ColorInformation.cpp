#include "colorbook/ColorInformation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ColorSpaceTable.h"
#include "engine/ColorTranslator.h"
#include "engine/FixedConversions.h"
#include "engine/nodes/ColorSpaceSRGB.h"

namespace Pigmo {

namespace {

// CIELAB (D50) and the sRGB spaces (D65) adapted into each other with Bradford, as ICC color
// management does, so neutral grays stay neutral and CIELAB 100, 0, 0 is sRGB white. Engines keep
// scratch buffers, so each thread has its own.
class AdaptedConversion {
public:
    AdaptedConversion(ColorSpaceCode from, ColorSpaceCode to) {
        translator_.SetAdaptation(AdaptationMethod::Bradford);
        translator_.SetSource(cColorSpaceTable::DefaultDescription(from, ConversionSide::From));
        translator_.SetDestination(cColorSpaceTable::DefaultDescription(to, ConversionSide::To));
    }
    void Translate(const double* in, double* out) { translator_.Translate(in, out); }

private:
    cColorTranslator translator_;
};

void LabToSRGB(const double* lab, double* sRGB) {
    thread_local AdaptedConversion conversion(ColorSpaceCode::Lab, ColorSpaceCode::SRGB);
    conversion.Translate(lab, sRGB);
}

void LabToLinearSRGB(const double* lab, double* linear) {
    thread_local AdaptedConversion conversion(ColorSpaceCode::Lab, ColorSpaceCode::LinearSRGB);
    conversion.Translate(lab, linear);
}

void SRGBToLab(const double* sRGB, double* lab) {
    thread_local AdaptedConversion conversion(ColorSpaceCode::SRGB, ColorSpaceCode::Lab);
    conversion.Translate(sRGB, lab);
}

// Stores a conversion's result; what overflows a float cannot be shown or rendered, so it is 0.
void Store(const double* in, float* out) {
    for (int i = 0; i < 3; ++i) {
        out[i] = static_cast<float>(in[i]);
        if (!std::isfinite(out[i])) out[i] = 0.0f;
    }
}

}  // namespace

ColorInformation::ColorInformation(const char* name, const char* category, const float* lab, const float* rgb,
                                   const float* reflectance, int reflectanceCount,
                                   const std::vector<std::string>* tags)
    : name_(name != nullptr ? name : ""), category_(category != nullptr ? category : "") {
    // A count without values is no curve: nothing can be derived from it.
    const bool bands = reflectance != nullptr && reflectanceCount == kBandCount;
    double curve[kBandCount];
    if (bands)
        for (int i = 0; i < kBandCount; ++i) curve[i] = reflectance[i];

    double in[3];
    double out[3] = {0, 0, 0};
    if (lab != nullptr) {
        for (int i = 0; i < 3; ++i) lab_[i] = lab[i];
    } else if (bands) {
        Pigmo::ConvertFixed(Pigmo::FixedConversion::SpectralToLabD50, curve, out);
        Store(out, lab_);
    } else if (rgb != nullptr) {
        // Without it a book's sRGB-only color would show black in every field but the swatch.
        for (int i = 0; i < 3; ++i) in[i] = rgb[i];
        SRGBToLab(in, out);
        Store(out, lab_);
    }

    // CIELAB is the color: the field, the swatch and the render all follow from it.
    for (int i = 0; i < 3; ++i) in[i] = lab_[i];
    out[0] = out[1] = out[2] = 0;
    LabToSRGB(in, out);
    Store(out, sRGB_);

    if (rgb != nullptr) {
        // Book sRGB is encoded on 0..255; the map renders linear values on 0..1.
        for (int i = 0; i < 3; ++i) in[i] = cColorSpaceSRGB::DecodeLevel(rgb[i]);
        Store(in, linearRGB_);
    } else {
        // Clamped as the sRGB field is, so what renders is what the swatch shows.
        for (int i = 0; i < 3; ++i) in[i] = lab_[i];
        out[0] = out[1] = out[2] = 0;
        LabToLinearSRGB(in, out);
        for (double& v : out) v = std::clamp(v, 0.0, 1.0);
        Store(out, linearRGB_);
    }

    if (reflectance != nullptr && reflectanceCount > 0)
        reflectance_.assign(reflectance, reflectance + reflectanceCount);
    if (tags != nullptr) tags_ = *tags;
    hasColor_ = lab != nullptr || rgb != nullptr || bands;
}

const float* ColorInformation::GetSpectralReflectance() const {
    return reflectance_.empty() ? nullptr : reflectance_.data();
}

std::string HtmlColorCode(double red, double green, double blue) {
    // Truncated; the hundredth allowed keeps 39.9958 from a round trip through CIELAB at 40.
    const auto channel = [](double v) {
        return static_cast<unsigned>(std::isnan(v) ? 0.0 : std::clamp(v + 0.01, 0.0, 255.0));
    };
    char code[8];
    std::snprintf(code, sizeof code, "#%02X%02X%02X", channel(red), channel(green), channel(blue));
    return code;
}

const char* ColorInformation::GetTag(unsigned int index) const {
    return index < tags_.size() ? tags_[index].c_str() : nullptr;
}

}  // namespace Pigmo
