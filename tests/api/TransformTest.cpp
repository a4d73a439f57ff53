/*
 * Exercises the transform API: BPTransformCreate builds a transform from two colour space
 * descriptions and an adaptation number, BPTransformApply converts arrays of three-channel colours
 * and BPTransformDelete frees it. Space fills a description from a numeric code, and Make wraps
 * creation in a unique_ptr that deletes on scope exit, optionally keeping the refusal text.
 * Results are checked against the engine's single-colour translator, the exported single-colour
 * functions, a published worked example and neutral greys. Further tests cover concurrent and
 * in-place use and a table of refusals with their messages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/ColorSpaceTable.h"
#include "engine/ColorTranslator.h"
#include "pigmo/bp.h"
#include "tests/api/SharmaPairs.h"
#include "tests/support/BatchBound.h"

namespace {

// The pairings in these tests show that code 3 is Lab, 4 LCh, 24 sRGB and 25 linear sRGB. A failed
// init is reported without stopping, and the description is still returned.
BPColorSpaceDescription Space(int code) {
    BPColorSpaceDescription d;
    EXPECT_EQ(BPColorSpaceDescriptionInit(&d, code), 1) << code;
    return d;
}

struct TransformDeleter {
    void operator()(BPTransform* t) const { BPTransformDelete(t); }
};
using Transform = std::unique_ptr<BPTransform, TransformDeleter>;

Transform Make(const BPColorSpaceDescription& from, const BPColorSpaceDescription& to, int adaptation,
               std::string* error = nullptr) {
    // The preset text lets a caller tell whether creation wrote a reason; the error string is
    // filled whether or not creation succeeded.
    char text[256] = "untouched";
    Transform t(BPTransformCreate(&from, &to, adaptation, text, sizeof text));
    if (error != nullptr) *error = text;
    return t;
}

// Every Lab color of the Sharma set, one after the other.
std::vector<double> SharmaColors() {
    // Each pair adds two colours, so the vector holds six doubles per pair.
    std::vector<double> colors;
    for (const LabPair& p : kSharmaPairs) {
        colors.insert(colors.end(), p.lab1, p.lab1 + 3);
        colors.insert(colors.end(), p.lab2, p.lab2 + 3);
    }
    return colors;
}

struct PairCase {
    const char* name;
    ColorSpaceCode from, to;
    AdaptationMethod adaptation;
};

class TransformPairs : public testing::TestWithParam<PairCase> {};

// The transform's arrays agree with the engine's single-color results for the descriptions the
// engine's table gives; Lab sources take the Sharma colors, the others the Lab colors converted to them.
TEST_P(TransformPairs, EqualTheSingleColorEngine) {
    const PairCase& c = GetParam();
    std::vector<double> in = SharmaColors();
    // Non-Lab sources get the Sharma colours converted in place from Lab with adaptation 2 first,
    // so the inputs are values of the source space.
    if (c.from != ColorSpaceCode::Lab) {
        const Transform toSource = Make(Space(3), Space(CodeValue(c.from)), 2);
        ASSERT_EQ(BPTransformApply(toSource.get(), in.data(), in.data(), in.size() / 3), 1);
    }
    const Transform t = Make(Space(CodeValue(c.from)), Space(CodeValue(c.to)), static_cast<int>(c.adaptation));
    ASSERT_NE(t, nullptr);
    const size_t count = in.size() / 3;
    // Preset to -1 so channels the transform never writes are noticed.
    std::vector<double> out(in.size(), -1.0);
    ASSERT_EQ(BPTransformApply(t.get(), in.data(), out.data(), count), 1);

    cColorTranslator engine;
    engine.SetAdaptation(c.adaptation);
    ColorSpaceStruct to = cColorSpaceTable::DefaultDescription(c.to, ConversionSide::To);
    const ColorSpaceStruct from = cColorSpaceTable::DefaultDescription(c.from, ConversionSide::From);
    // Completion runs before SetDestination so the engine is handed the destination as completed
    // for this source.
    cColorSpaceTable::CompleteDestination(from, to);
    engine.SetSource(from);
    engine.SetDestination(to);
    for (size_t i = 0; i < count; ++i) {
        double one[3];
        // Translate reports success with 0, unlike the API calls, which return 1.
        ASSERT_EQ(engine.Translate(&in[3 * i], one), 0);
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(AgreesWithOneColor(out[3 * i + k], one[k])) << "color " << i << " channel " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sharma2005, TransformPairs,
    testing::Values(PairCase{"LabToSRGBBradford", ColorSpaceCode::Lab, ColorSpaceCode::SRGB, AdaptationMethod::Bradford},
                    PairCase{"SRGBToLabBradford", ColorSpaceCode::SRGB, ColorSpaceCode::Lab, AdaptationMethod::Bradford},
                    PairCase{"LabToLinearCAT02", ColorSpaceCode::Lab, ColorSpaceCode::LinearSRGB,
                             AdaptationMethod::CAT02},
                    PairCase{"LabToLChUnadapted", ColorSpaceCode::Lab, ColorSpaceCode::Lch, AdaptationMethod::None},
                    PairCase{"XYZToYxy", ColorSpaceCode::XYZ, ColorSpaceCode::Yxy, AdaptationMethod::Bradford}),
    [](const auto& info) { return std::string(info.param.name); });

// Without adaptation a transform gives the numbers of the exported single-color functions.
TEST(Transform, UnadaptedIsTheExportedFunctions) {
    const std::vector<double> lab = SharmaColors();
    const size_t count = lab.size() / 3;
    // Each entry pairs source and destination codes with the exported function expected to give
    // the same numbers at adaptation 0.
    const struct {
        int from, to;
        int (*single)(const double*, double*);
    } functions[] = {{3, 24, BPConvertLab2sRGB}, {3, 25, BPConvertLab2LinearsRGB}, {3, 4, BPConvertLab2LCh}};
    for (const auto& f : functions) {
        const Transform t = Make(Space(f.from), Space(f.to), 0);
        std::vector<double> out(lab.size());
        ASSERT_EQ(BPTransformApply(t.get(), lab.data(), out.data(), count), 1);
        for (size_t i = 0; i < count; ++i) {
            double one[3];
            ASSERT_EQ(f.single(&lab[3 * i], one), 1);
            for (int k = 0; k < 3; ++k) EXPECT_TRUE(AgreesWithOneColor(out[3 * i + k], one[k])) << f.to << " color " << i;
        }
    }
}

// The CIE 159 worked example through descriptions filled in by hand, both ways.
TEST(Transform, Cie159WorkedExample) {
    BPColorSpaceDescription xyz = Space(6), jch = Space(10);
    // White and viewing values are written over the defaults by hand. Each transform lives only
    // for the apply call that creates it, since the temporary unique_ptr is destroyed at the end
    // of that full expression.
    const double white[3] = {0.9888, 0.9, 0.3203}, viewing[6] = {18, 200, 0.69, 1, 1, 1};
    std::memcpy(xyz.white, white, sizeof white);
    std::memcpy(jch.white, white, sizeof white);
    std::memcpy(jch.viewing, viewing, sizeof viewing);
    const double sample[3] = {0.1931, 0.2393, 0.1014}, published[3] = {48.0314, 38.7788, 191.0456};
    double out[3], back[3];
    ASSERT_EQ(BPTransformApply(Make(xyz, jch, 2).get(), sample, out, 1), 1);
    ASSERT_EQ(BPTransformApply(Make(jch, xyz, 2).get(), out, back, 1), 1);
    for (int i = 0; i < 3; ++i) {
        // The forward result must match the published values to 5e-5, and the round trip must give
        // back the sample to 1e-6.
        EXPECT_NEAR(out[i], published[i], 5e-5) << i;
        EXPECT_NEAR(back[i], sample[i], 1e-6) << i;
    }
}

TEST(Transform, BradfordKeepsNeutralsNeutralBothWays) {
    const Transform toSRGB = Make(Space(3), Space(24), 2), toLab = Make(Space(24), Space(3), 2);
    // Nine greys from L 0 to 100 in steps of 12.5 go to sRGB and back; the sRGB channels must be
    // equal, and a and b must return to zero to 1e-9 while L gets the wider margin.
    for (double l = 0; l <= 100; l += 12.5) {
        const double gray[3] = {l, 0, 0};
        double rgb[3], lab[3];
        ASSERT_EQ(BPTransformApply(toSRGB.get(), gray, rgb, 1), 1);
        ASSERT_EQ(BPTransformApply(toLab.get(), rgb, lab, 1), 1);
        EXPECT_NEAR(rgb[0], rgb[1], 1e-9) << l;
        EXPECT_NEAR(rgb[2], rgb[1], 1e-9) << l;
        // The four-decimal sRGB matrices are inverses of each other only to about 4e-5.
        EXPECT_NEAR(lab[0], l, 2e-3);
        EXPECT_NEAR(lab[1], 0, 1e-9);
        EXPECT_NEAR(lab[2], 0, 1e-9);
    }
}

TEST(Transform, ManyThreadsAndInPlaceGiveTheSameResults) {
    const Transform t = Make(Space(3), Space(24), 2);
    std::vector<double> lab;
    // 3000 colours cycle L through 0 to 100, a through -18 to 18 and b through -26 to 26, each
    // with its own period.
    for (int i = 0; i < 3000; ++i) lab.insert(lab.end(), {i % 101 * 1.0, i % 37 - 18.0, i % 53 - 26.0});
    std::vector<double> expected(lab.size());
    ASSERT_EQ(BPTransformApply(t.get(), lab.data(), expected.data(), lab.size() / 3), 1);

    std::vector<std::vector<double>> results(4, std::vector<double>(lab.size()));
    std::vector<std::thread> threads;
    // Four threads share one transform and one input but write to separate outputs; each result
    // must equal the single-thread result exactly.
    for (auto& r : results)
        threads.emplace_back([&] { EXPECT_EQ(BPTransformApply(t.get(), lab.data(), r.data(), lab.size() / 3), 1); });
    for (auto& thread : threads) thread.join();
    for (const auto& r : results) EXPECT_EQ(r, expected);

    // In place, each color goes alone through the one-color path.
    std::vector<double> inPlace = lab;
    ASSERT_EQ(BPTransformApply(t.get(), inPlace.data(), inPlace.data(), inPlace.size() / 3), 1);
    // In-place results are compared with the one-colour tolerance rather than exactly, since that
    // path converts one colour at a time.
    for (size_t i = 0; i < inPlace.size(); ++i) EXPECT_TRUE(AgreesWithOneColor(expected[i], inPlace[i])) << i;
}

TEST(Transform, NonFiniteResultsFailAndTheOthersConvert) {
    const Transform t = Make(Space(3), Space(4), 0);
    // Lab to LCh unadapted: the NaN a of the first colour makes the call return 0. The second
    // colour (50, 0, -10) is still converted to L 50 and hue 270, the angle of a point straight
    // down the negative b axis.
    const double lab[6] = {50, NAN, 0, 50, 0, -10};
    double out[6] = {};
    EXPECT_EQ(BPTransformApply(t.get(), lab, out, 2), 0);
    EXPECT_EQ(out[3], 50);
    EXPECT_EQ(out[5], 270);
    EXPECT_EQ(BPTransformApply(t.get(), nullptr, out, 1), 0);
    EXPECT_EQ(BPTransformApply(nullptr, lab, out, 1), 0);
    EXPECT_EQ(BPTransformGetInputChannels(nullptr), 0);
}

// Each change spoils one part of a valid Lab to sRGB setup with adaptation 2; reason is a piece of
// text the refusal message must contain.
struct RefusalCase {
    const char* name;
    std::function<void(BPColorSpaceDescription& from, BPColorSpaceDescription& to, int& adaptation)> change;
    const char* reason;
};

class TransformRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(TransformRefusals, NameTheReason) {
    const RefusalCase& c = GetParam();
    BPColorSpaceDescription from = Space(3), to = Space(24);
    int adaptation = 2;
    c.change(from, to, adaptation);
    std::string error;
    EXPECT_EQ(Make(from, to, adaptation, &error), nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
}

// Kept at namespace scope so the pointers stay valid after the lambdas return; the second
// channel's minimum equals its maximum, which EmptyRange relies on.
const double kLow[3] = {0, 0, 0}, kHigh[3] = {1, 0, 1};

INSTANTIATE_TEST_SUITE_P(
    Cases, TransformRefusals,
    testing::Values(
        RefusalCase{"UnknownCode", [](auto& f, auto&, int&) { f.code = 99; }, "the source: no color space has the code 99"},
        RefusalCase{"CodeWithoutNode", [](auto&, auto& t, int&) { t.code = 7; }, "no conversion to code 7"},
        RefusalCase{"DifferentObservers", [](auto& f, auto&, int&) { f.observer = 1; }, "different observers"},
        RefusalCase{"WhiteWithAZero", [](auto&, auto& t, int&) { t.white[1] = 0; t.white[0] = 1; },
                    "the destination: the white's components must be positive"},
        RefusalCase{"SpectralDestination", [](auto&, auto& t, int&) { t = Space(2); },
                    "spectral values come only from spectral values"},
        RefusalCase{"InvertedGrid", [](auto& f, auto&, int&) { f = Space(2); f.wavelengthEnd = 300; },
                    "must lie above the first"},
        RefusalCase{"TooFineGrid", [](auto& f, auto&, int&) { f = Space(2); f.wavelengthStep = 1e-6; },
                    "at most 100000"},
        RefusalCase{"UnknownLight", [](auto& f, auto&, int&) { f.illuminant = 4; }, "no light has the kind 4"},
        RefusalCase{"DaylightWithoutTemperature", [](auto& f, auto&, int&) { f.illuminant = 1; },
                    "need a positive temperature"},
        RefusalCase{"ViewingThatDividesByZero", [](auto& f, auto&, int&) { f = Space(10); f.viewing[0] = 0; },
                    "Yb, La and c must be positive"},
        RefusalCase{"RangeOfTheWrongWidth", [](auto& f, auto&, int&) { f.rangeCount = 2; f.rangeMinimum = kLow; f.rangeMaximum = kHigh; },
                    "for each of the 3 channels"},
        RefusalCase{"EmptyRange", [](auto& f, auto&, int&) { f.rangeCount = 3; f.rangeMinimum = kLow; f.rangeMaximum = kHigh; },
                    "minimum below its maximum"},
        RefusalCase{"UnknownAdaptation", [](auto&, auto&, int& a) { a = 9; }, "no adaptation method has the number 9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Transform, ReasonIsCutToTheBufferAndNullDescriptionsRefused) {
    // An 8-byte buffer takes seven characters and the terminator, so the reason is cut to "no
    // sour". A null source with a null buffer and size 0 is refused as well, and Init rejects code
    // 30.
    char text[8];
    const BPColorSpaceDescription lab = Space(3);
    EXPECT_EQ(BPTransformCreate(&lab, nullptr, 0, text, sizeof text), nullptr);
    EXPECT_STREQ(text, "no sour");
    EXPECT_EQ(BPTransformCreate(nullptr, &lab, 0, nullptr, 0), nullptr);
    BPColorSpaceDescription unset;
    EXPECT_EQ(BPColorSpaceDescriptionInit(&unset, 30), 0);
}

}  // namespace
