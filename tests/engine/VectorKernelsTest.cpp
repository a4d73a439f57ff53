#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/ColorSpaceTable.h"
#include "engine/ColorTranslator.h"
#include "engine/ElementaryFunctions.h"
#include "engine/VectorKernels.h"
#include "tests/support/BatchBound.h"

namespace {

using VectorKernels::Function;

// Distance in units in the last place of the reference, counted from the reference's binade (and at
// least that of floor, for results that cross zero).
double Ulps(double value, double reference, double floor) {
    if (std::isnan(reference)) return std::isnan(value) ? 0.0 : HUGE_VAL;
    if (std::isinf(reference)) return value == reference ? 0.0 : HUGE_VAL;
    const double scale = std::max(std::fabs(reference), floor);
    return std::fabs(value - reference) / (std::ldexp(1.0, std::ilogb(scale)) * 0x1p-52);
}

struct ElementaryCase {
    const char* name;
    Function function;
    double low, high;  // x sweeps this range (Atan2: the angle of a point on a circle of radius high)
    double floor;      // of the scale a result's error is measured on
    double ulps;       // the documented bound against the standard library
};

// Each sweep reaches past the fast range at both ends, where lanes go to the standard library.
const ElementaryCase kElementaryCases[] = {
    {"cube_root", Function::CubeRoot, 0x1p-20, 4.0, 0.0, 4},
    {"power_5_12", Function::Power5Over12, 0x1p-20, 4.0, 0.0, 2},
    {"power_12_5", Function::Power12Over5, 0x1p-20, 4.0, 0.0, 8},
    {"atan2", Function::Atan2, -4.0, 4.0, 0x1p-10, 4},
    {"sincos", Function::SinCos, -1100.0, 1100.0, 0x1p-10, 2},
};

void PrintTo(const ElementaryCase& c, std::ostream* os) {
    *os << c.name;
}

// Arguments across the range, with the edge values the functions treat specially.
std::vector<double> Arguments(const ElementaryCase& c) {
    std::vector<double> x;
    constexpr int kSteps = 200003;  // odd, so the last vector is partial
    for (int i = 0; i < kSteps; ++i) x.push_back(c.low + (c.high - c.low) * i / (kSteps - 1));
    for (double edge : {0.0, -0.0, 0x1p-16, 2.0, std::nextafter(2.0, 0.0), 1.0, 1e-300,
                        std::numeric_limits<double>::infinity(), std::nan("")})
        x.push_back(edge);
    return x;
}

class ElementarySweep : public testing::TestWithParam<ElementaryCase> {};

// The one-color and the vector functions both stay within their bound of the C library over the domain.
TEST_P(ElementarySweep, WithinBoundOfTheCLibrary) {
    const ElementaryCase& c = GetParam();
    std::vector<double> x = Arguments(c);
    std::vector<double> y(x.size()), reference(x.size()), secondReference(x.size()), one(x.size()),
        secondOne(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        switch (c.function) {
            case Function::CubeRoot:
                reference[i] = std::cbrt(x[i]);
                one[i] = Elementary::CubeRoot(x[i]);
                break;
            case Function::Power5Over12:
                reference[i] = std::pow(x[i], 5.0 / 12);
                one[i] = Elementary::RationalPower<5, 12>::Of(x[i]);
                break;
            case Function::Power12Over5:
                reference[i] = std::pow(x[i], 12.0 / 5);
                one[i] = Elementary::RationalPower<12, 5>::Of(x[i]);
                break;
            case Function::Atan2: {
                // A point at angle x[i] on a circle whose radius also varies.
                const double radius = std::ldexp(1.0 + (i % 7) / 7.0, static_cast<int>(i % 41) - 20);
                y[i] = radius * std::sin(x[i]);
                x[i] = radius * std::cos(x[i]);
                reference[i] = std::atan2(y[i], x[i]);
                one[i] = Elementary::Atan2(y[i], x[i]);
                break;
            }
            case Function::SinCos:
                // Vectors only: one color takes its angle in degrees (below).
                one[i] = reference[i] = std::sin(x[i]);
                secondOne[i] = secondReference[i] = std::cos(x[i]);
                break;
        }
    }
    std::vector<double> vector(x.size()), secondVector(x.size());
    VectorKernels::Evaluate(c.function, x.data(), y.data(), vector.data(), secondVector.data(), x.size());
    const bool two = c.function == Function::SinCos;
    double worstOne = 0, worstVector = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        worstOne = std::max(worstOne, Ulps(one[i], reference[i], c.floor));
        worstVector = std::max(worstVector, Ulps(vector[i], reference[i], c.floor));
        if (two) {
            worstOne = std::max(worstOne, Ulps(secondOne[i], secondReference[i], c.floor));
            worstVector = std::max(worstVector, Ulps(secondVector[i], secondReference[i], c.floor));
        }
    }
    EXPECT_LE(worstOne, c.ulps) << "one color";
    EXPECT_LE(worstVector, c.ulps) << "vector";
}

// Hues in degrees around the circle, the table's own angles and the ends among them, against a long
// double reference; outside 0 to 360 the standard library's.
TEST(SinCosDegrees, WithinTwoUnitsInTheLastPlace) {
    std::vector<double> degrees;
    for (int i = 0; i <= 360000; ++i) degrees.push_back(i * 0.001 + (i % 3) * 1e-7);
    for (int k = 0; k <= 128; ++k)
        degrees.insert(degrees.end(), {k * 2.8125, k * 2.8125 + 1.40625, std::nextafter(k * 2.8125, 0.0)});
    degrees.push_back(360.0);
    double worst = 0;
    for (double d : degrees) {
        if (d < 0.0 || d > 360.0) continue;
        const long double radians = d * (std::numbers::pi_v<long double> / 180);
        double sine, cosine;
        Elementary::SinCosDegrees(d, sine, cosine);
        worst = std::max({worst, Ulps(sine, static_cast<double>(std::sin(radians)), 0x1p-10),
                          Ulps(cosine, static_cast<double>(std::cos(radians)), 0x1p-10)});
    }
    // Built without the fast functions, every angle goes the standard library's way, checked below.
    if (Elementary::kFast) EXPECT_LE(worst, 2.0);
    for (double d : {-30.0, 400.0, std::nan(""), Elementary::kFast ? -1.0 : 45.0}) {
        double sine, cosine;
        Elementary::SinCosDegrees(d, sine, cosine);
        EXPECT_EQ(Ulps(sine, std::sin(d * (std::numbers::pi / 180)), 0x1p-10), 0.0) << d;
        EXPECT_EQ(Ulps(cosine, std::cos(d * (std::numbers::pi / 180)), 0x1p-10), 0.0) << d;
    }
}

INSTANTIATE_TEST_SUITE_P(Functions, ElementarySweep, testing::ValuesIn(kElementaryCases),
                         [](const auto& info) { return std::string(info.param.name); });

using enum ColorSpaceCode;

struct ChainCase {
    ColorSpaceCode from, to;
    AdaptationMethod adaptation;
};

void PrintTo(const ChainCase& c, std::ostream* os) {
    *os << CodeValue(c.from) << "->" << CodeValue(c.to) << " adaptation " << static_cast<int>(c.adaptation);
}

// Colors of a space: an even spread over and beyond its usual range, then the values each step treats
// apart (thresholds, clamps, the axes of LCh, hues beyond one turn, zeros, NaN and infinities).
std::vector<double> Colors(ColorSpaceCode code) {
    const double high = code == XYZ ? 1.2 : code == Lch ? 400.0 : 300.0;
    const double low = code == Lab || code == Lch ? -130.0 : -0.2 * high;
    std::vector<double> in;
    constexpr int kColors = 30001;
    for (int i = 0; i < kColors; ++i) {
        for (int k = 0; k < 3; ++k) in.push_back(low + (high - low) * std::fmod((i + 1) * (0.618034 + 0.1 * k), 1.0));
    }
    const double nan = std::nan(""), inf = HUGE_VAL;
    const std::vector<double> edges = {0,     0,      0,    100,  0,    0,    8,    0.2069 * 116 - 16, 0,
                                       50,    60,     90,   50,   60,   270,  50,   60,  -135,
                                       50,    60,     720,  10.31475, 10.3148, 0.0031308, 255, 255, 255,
                                       nan,   1,      1,    1,    inf,  1,    -inf, 1,   1,
                                       1e300, 1e300,  1e300, 0.008856, 0.008857, 2.5,
                                       // Near black in sRGB, where its matrix cancels large terms.
                                       105.07054649032918, -98.742947400635188, 67.259637385171686};
    in.insert(in.end(), edges.begin(), edges.end());
    return in;
}

class ChainSweep : public testing::TestWithParam<ChainCase> {};

// Arrays, converted a vector of colors at a time, agree with one color at a time, also in place.
TEST_P(ChainSweep, ArraysAgreeWithOneColor) {
    const ChainCase& c = GetParam();
    cColorTranslator engine;
    engine.SetAdaptation(c.adaptation);
    engine.SetSource(cColorSpaceTable::DefaultDescription(c.from));
    engine.SetDestination(cColorSpaceTable::DefaultDescription(c.to));
    const std::vector<double> in = Colors(c.from);
    const size_t count = in.size() / 3;
    std::vector<double> batch(in.size()), inPlace = in;
    ASSERT_EQ(engine.TranslateArray(in.data(), batch.data(), count), 0);
    ASSERT_EQ(engine.TranslateArray(inPlace.data(), inPlace.data(), count), 0);
    for (size_t i = 0; i < count; ++i) {
        double one[3];
        ASSERT_EQ(engine.Translate(&in[3 * i], one), 0);
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(AgreesWithOneColor(batch[3 * i + k], one[k]))
                << "color " << i << " (" << in[3 * i] << ", " << in[3 * i + 1] << ", " << in[3 * i + 2]
                << ") channel " << k;
            ASSERT_EQ(std::isnan(inPlace[3 * i + k]) ? 0.0 : inPlace[3 * i + k],
                      std::isnan(batch[3 * i + k]) ? 0.0 : batch[3 * i + k]);
        }
    }
}

std::vector<ChainCase> AllChains() {
    std::vector<ChainCase> cases;
    for (ColorSpaceCode from : {Lab, XYZ, SRGB, LinearSRGB}) {
        for (ColorSpaceCode to : {Lab, XYZ, SRGB, LinearSRGB}) {
            if (from == to) continue;
            for (AdaptationMethod a : {AdaptationMethod::None, AdaptationMethod::Bradford}) cases.push_back({from, to, a});
        }
    }
    cases.push_back({Lab, Lch, AdaptationMethod::None});
    cases.push_back({Lch, Lab, AdaptationMethod::None});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Pairs, ChainSweep, testing::ValuesIn(AllChains()));

struct SpectralCase {
    const char* name;
    WeightingMethod weighting;
    double start, end, step;
    bool emissive;
};

// Every way of integrating bands, on the books' grid and on others, reflective and emissive.
const SpectralCase kSpectralCases[] = {
    {"direct", WeightingMethod::Direct, 380, 730, 10, false},
    {"sprague", WeightingMethod::Sprague, 380, 730, 10, false},
    {"lagrange", WeightingMethod::Lagrange, 380, 730, 10, false},
    {"fixed_table", WeightingMethod::FixedTableA, 380, 730, 10, false},
    {"one_nanometre", WeightingMethod::OneNanometre, 380, 730, 10, false},
    {"sprague_5nm_emissive", WeightingMethod::Sprague, 400, 700, 5, true},
    {"direct_narrow", WeightingMethod::Direct, 500, 560, 20, false},
};

void PrintTo(const SpectralCase& c, std::ostream* os) {
    *os << c.name;
}

class SpectralSweep : public testing::TestWithParam<SpectralCase> {};

// Spectra integrated a vector of bands at a time agree with one color at a time, and a band that is
// not finite spoils the same channels.
TEST_P(SpectralSweep, ArraysAgreeWithOneColor) {
    const SpectralCase& c = GetParam();
    ColorSpaceStruct spectrum = cColorSpaceTable::DefaultDescription(Spectral);
    spectrum.wavelengthStart = c.start;
    spectrum.wavelengthEnd = c.end;
    spectrum.wavelengthStep = c.step;
    spectrum.weighting = static_cast<int32_t>(c.weighting);
    spectrum.emissive = c.emissive;
    const size_t bands = static_cast<size_t>(ColorSpaceStruct::BandCount(c.start, c.end, c.step));
    for (ColorSpaceCode to : {XYZ, Lab}) {
        cColorTranslator engine;
        engine.SetSource(spectrum);
        engine.SetDestination(cColorSpaceTable::DefaultDescription(to));
        constexpr size_t kColors = 203;
        std::vector<double> in(kColors * bands);
        for (size_t i = 0; i < in.size(); ++i) in[i] = std::fmod((i + 1) * 0.618034, 1.0);
        in[5 * bands] = std::nan("");
        in[7 * bands + bands / 2] = HUGE_VAL;
        in[9 * bands + bands - 1] = -HUGE_VAL;
        std::vector<double> batch(3 * kColors);
        ASSERT_EQ(engine.TranslateArray(in.data(), batch.data(), kColors), 0);
        for (size_t i = 0; i < kColors; ++i) {
            double one[3];
            ASSERT_EQ(engine.Translate(&in[i * bands], one), 0);
            for (int k = 0; k < 3; ++k)
                ASSERT_TRUE(AgreesWithOneColor(batch[3 * i + k], one[k]))
                    << CodeValue(to) << " color " << i << " channel " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Integrations, SpectralSweep, testing::ValuesIn(kSpectralCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
