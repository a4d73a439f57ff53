#include "engine/ColorSpaceTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "engine/nodes/ColorSpaceSRGB.h"

namespace {

using enum ColorSpaceCode;

constexpr ColorSpaceEntry kSpaces[] = {
    {Spectral, "spectral", 0},
    {Density, "density", 4},
    {XYZ, "xyz", 3},
    {Yxy, "yxy", 3},
    {Lab, "lab", 3},
    {Lch, "lch", 3},
    {SRGB, "srgb", 3},
    {LinearSRGB, "linear-srgb", 3},
    {LinearRIMM, "rimm", 3},
    {Lux, "lux", 1},
    {CIECAM02_JCh, "ciecam02-jch", 3},
    {CIECAM02_JMh, "ciecam02-jmh", 3},
    {CIECAM02_Jsh, "ciecam02-jsh", 3},
    {CIECAM02_JChab, "ciecam02-jchab", 3},
    {CIECAM02_JMhab, "ciecam02-jmhab", 3},
    {CIECAM02_Jshab, "ciecam02-jshab", 3},
    {CIECAM02_QCh, "ciecam02-qch", 3},
    {CIECAM02_QMh, "ciecam02-qmh", 3},
    {CIECAM02_Qsh, "ciecam02-qsh", 3},
    {CIECAM02_QChab, "ciecam02-qchab", 3},
    {CIECAM02_QMhab, "ciecam02-qmhab", 3},
    {CIECAM02_Qshab, "ciecam02-qshab", 3},
};

constexpr NamedIlluminant kIlluminants[] = {
    {"d50", IlluminantKind::Daylight, 5003.0},
    {"d55", IlluminantKind::Daylight, 5503.0},
    {"d60", IlluminantKind::Daylight, 6003.0},
    {"d65", IlluminantKind::Daylight, 6504.0},
    {"d75", IlluminantKind::Daylight, 7504.0},
    {"daylight", IlluminantKind::Daylight, 0.0},
    {"planckian", IlluminantKind::Planckian, 0.0},
    {"a", IlluminantKind::A, 2856.0},
    {"c", IlluminantKind::C, 0.0},
    {"e", IlluminantKind::E, 0.0},
    {"f1", IlluminantKind::F1, 0.0},
    {"f2", IlluminantKind::F2, 0.0},
    {"f3", IlluminantKind::F3, 0.0},
    {"f7", IlluminantKind::F7, 0.0},
    {"f8", IlluminantKind::F8, 0.0},
    {"f9", IlluminantKind::F9, 0.0},
    {"f10", IlluminantKind::F10, 0.0},
    {"f11", IlluminantKind::F11, 0.0},
    {"f12", IlluminantKind::F12, 0.0},
};

constexpr NamedAdaptation kAdaptations[] = {
    {"none", AdaptationMethod::None},
    {"xyz-scaling", AdaptationMethod::XYZScaling},
    {"bradford", AdaptationMethod::Bradford},
    {"sharp", AdaptationMethod::Sharp},
    {"cmccat2000", AdaptationMethod::CMCCAT2000},
    {"cat02", AdaptationMethod::CAT02},
};

template <class Entry, size_t N>
const Entry* FindByName(const Entry (&entries)[N], std::string_view name) {
    const auto found =
        std::find_if(std::begin(entries), std::end(entries), [name](const Entry& e) { return name == e.name; });
    return found == std::end(entries) ? nullptr : &*found;
}

bool IsCIECAM02(const ColorSpaceStruct& d) {
    return d.type >= CodeValue(CIECAM02_JCh) && d.type <= CodeValue(CIECAM02_Qshab);
}

std::string Format(const char* format, double a, double b) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

}  // namespace

std::span<const ColorSpaceEntry> cColorSpaceTable::All() {
    return kSpaces;
}

const ColorSpaceEntry* cColorSpaceTable::Find(std::string_view name) {
    return FindByName(kSpaces, name);
}

const ColorSpaceEntry* cColorSpaceTable::Find(int32_t code) {
    const auto found =
        std::find_if(std::begin(kSpaces), std::end(kSpaces),
                     [code](const ColorSpaceEntry& entry) { return CodeValue(entry.code) == code; });
    return found == std::end(kSpaces) ? nullptr : &*found;
}

std::span<const NamedIlluminant> cColorSpaceTable::Illuminants() {
    return kIlluminants;
}

const NamedIlluminant* cColorSpaceTable::FindIlluminant(std::string_view name) {
    return FindByName(kIlluminants, name);
}

std::span<const NamedAdaptation> cColorSpaceTable::Adaptations() {
    return kAdaptations;
}

const NamedAdaptation* cColorSpaceTable::FindAdaptation(std::string_view name) {
    return FindByName(kAdaptations, name);
}

ColorSpaceStruct cColorSpaceTable::DefaultDescription(int32_t code, ConversionSide side) {
    if (code == CodeValue(Spectral))
        return ColorSpaceStruct::BookSpectrum(kBookIlluminantKind, kBookIlluminantTemperature);
    ColorSpaceStruct description;
    description.SetType(code);
    if (code == CodeValue(SRGB) || code == CodeValue(LinearSRGB)) {
        if (side == ConversionSide::To)
            cColorSpaceSRGB::InverseWhite(description.whitePoint);
        else
            cColorSpaceSRGB::White(description.whitePoint);
    }
    return description;
}

void cColorSpaceTable::Illuminate(ColorSpaceStruct& description, IlluminantKind kind, double temperature) {
    description.illuminant = IlluminantStruct{};
    description.illuminant.observer = description.observer;
    description.illuminant.observerAge = description.observerAge;
    description.illuminant.fieldSize = description.fieldSize;
    description.illuminant.SetIlluminant(kind, temperature);
    description.hasIlluminant = true;
}

void cColorSpaceTable::CompleteDestination(const ColorSpaceStruct& source, ColorSpaceStruct& destination) {
    const auto isSRGB = [](const ColorSpaceStruct& d) { return d.Is(SRGB) || d.Is(LinearSRGB); };
    if (isSRGB(source) && isSRGB(destination)) {
        std::copy_n(source.whitePoint, 3, destination.whitePoint);
        return;
    }
    if (!source.Is(Spectral) || !source.hasIlluminant || destination.Is(Spectral) || destination.Is(Density) ||
        isSRGB(destination)) {
        return;
    }
    destination.hasIlluminant = true;
    destination.illuminant = source.illuminant;
}

std::string cColorSpaceTable::Problem(const ColorSpaceStruct& d) {
    for (double v : d.whitePoint) {
        // A zero or negative white component turns Lab and Yxy values into divisions by zero.
        if (!(v > 0.0 && std::isfinite(v))) return "the white's components must be positive";
    }
    if (d.observer < 0 || d.observer > 2) return "the observer must be 0, 1 or 2";
    if (!(d.observerAge > 0.0 && d.fieldSize > 0.0)) return "the observer's age and field size must be positive";
    if (d.weighting < 0 || d.weighting > static_cast<int32_t>(WeightingMethod::Lagrange))
        return "the spectral weighting must be a method from 0 to 5";
    if (d.Is(Spectral)) {
        if (!(d.wavelengthEnd > d.wavelengthStart))
            return Format("the last wavelength (%g nm) must lie above the first (%g nm)", d.wavelengthEnd,
                          d.wavelengthStart);
        if (!(d.wavelengthStep > 0.0)) return "the wavelength step must be positive";
        const double bands = std::floor((d.wavelengthEnd - d.wavelengthStart) / d.wavelengthStep) + 1.0;
        if (!(bands <= kMaxBands))
            return Format("the spectral grid has %.0f bands; at most %.0f are allowed", bands, kMaxBands);
    }
    // The appearance model divides by each of these.
    if (IsCIECAM02(d) &&
        !(d.viewingConditions[0] > 0.0 && d.viewingConditions[1] > 0.0 && d.viewingConditions[2] > 0.0))
        return "the viewing conditions' Yb, La and c must be positive";
    if (d.HasDefaultRanges()) return {};
    for (int32_t c = 0; c < d.GetChannelCount(); ++c) {
        // An empty range has no scale factor.
        if (!(d.GetMinimum(c) < d.GetMaximum(c))) return "every channel's range needs its minimum below its maximum";
    }
    return {};
}
