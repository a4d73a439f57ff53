#include <gtest/gtest.h>
#include <lcms2.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/ColorSpaceTable.h"
#include "engine/ColorTranslator.h"
#include "engine/nodes/ColorSpaceCIECAM02.h"

namespace {

using Viewing = std::array<double, 6>;  // Yb, La, c, Nc, (unused), F

using Code = ColorSpaceCode;
using enum ColorSpaceCode;

ColorSpaceStruct Description(Code code, const double* white, const Viewing& viewing) {
    ColorSpaceStruct d;
    d.SetType(code);
    for (int i = 0; i < 3; ++i) d.whitePoint[i] = white[i];
    for (int i = 0; i < 6; ++i) d.viewingConditions[i] = viewing[i];
    return d;
}

std::array<double, 3> FromXYZ(const ColorSpaceStruct& d, const double* xyz) {
    std::array<double, 3> out{};
    cColorSpaceCIECAM02::Create(d)->FromXYZ(xyz, out.data());
    return out;
}

// Published CIECAM02 examples, XYZ on the Y = 100 scale, average surround. Tolerances follow the
// printed precision of each source.
struct Example {
    const char* name;
    double xyz[3];
    double white[3];
    double la, yb;
    double J, C, h, M, Q, s;
    double tolerance, hueTolerance;
};

// CIE 159:2004 section 9; M. D. Fairchild, Color Appearance Models, worked-example spreadsheet.
// clang-format off
const Example kExamples[] = {
    {"CIE159_LA200", {19.31, 23.93, 10.14}, {98.88, 90, 32.03}, 200, 18,
     48.0314, 38.7789, 191.0452, 38.7789, 183.1240, 46.0177, 0.001, 0.002},
    {"CIE159_LA20", {19.31, 23.93, 10.14}, {98.88, 90, 32.03}, 20, 18,
     47.6856, 36.0527, 185.3445, 29.7580, 113.8401, 51.1275, 0.001, 0.002},
    // Near neutral (C 0.1): the six-digit matrices turn its hue by 0.29°, only 0.0005 in a and b.
    {"Fairchild_xls_1", {19.01, 20.00, 21.78}, {95.05, 100.0, 108.88}, 318.30988618379, 20,
     41.73109, 0.10471, 219.04841, 0.10884, 195.37131, 2.36031, 0.001, 0.3},
    {"Fairchild_xls_2", {57.06, 43.06, 31.96}, {95.05, 100.0, 108.88}, 31.830988618379, 20,
     65.95523, 48.57050, 19.55739, 41.67327, 152.67220, 52.24549, 0.001, 0.002},
    {"Fairchild_3", {3.53, 6.56, 2.14}, {109.85, 100.00, 35.58}, 318.31, 20,
     21.79, 46.94, 177.1, 48.8, 141.17, 58.79, 0.0051, 0.051},
    {"Fairchild_4", {19.01, 20.00, 21.78}, {109.85, 100.00, 35.58}, 31.83, 20,
     42.53, 51.92, 248.9, 44.54, 122.83, 60.22, 0.0051, 0.051},
};
// clang-format on

class PublishedExample : public ::testing::TestWithParam<Example> {};

TEST_P(PublishedExample, MatchesPublishedCorrelates) {
    const Example& e = GetParam();
    const double white[3] = {e.white[0] / 100, e.white[1] / 100, e.white[2] / 100};
    const double xyz[3] = {e.xyz[0] / 100, e.xyz[1] / 100, e.xyz[2] / 100};
    const Viewing viewing = {e.yb, e.la, 0.69, 1.0, 1.0, 1.0};
    const auto jch = FromXYZ(Description(CIECAM02_JCh, white, viewing), xyz);
    const auto jmh = FromXYZ(Description(CIECAM02_JMh, white, viewing), xyz);
    const auto qsh = FromXYZ(Description(CIECAM02_Qsh, white, viewing), xyz);
    EXPECT_NEAR(jch[0], e.J, e.tolerance);
    EXPECT_NEAR(jch[1], e.C, e.tolerance);
    EXPECT_NEAR(jch[2], e.h, e.hueTolerance);
    EXPECT_NEAR(jmh[1], e.M, e.tolerance);
    EXPECT_NEAR(qsh[0], e.Q, e.tolerance);
    EXPECT_NEAR(qsh[1], e.s, e.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Ciecam02, PublishedExample, ::testing::ValuesIn(kExamples),
                         [](const auto& info) { return std::string(info.param.name); });

const double kCie159White[3] = {0.9888, 0.9, 0.3203};
const double kCie159Sample[3] = {0.1931, 0.2393, 0.1014};
const Viewing kCie159Viewing = {18, 200, 0.69, 1, 1, 1};

// The rounded matrices give these figures to four decimals (h differs from the exact model).
TEST(Ciecam02, RoundedMatricesReproduceWorkedExampleToFourDecimals) {
    struct Row {
        Code code;
        int channel;
        double expected;
    } const rows[] = {{CIECAM02_JCh, 0, 48.0314}, {CIECAM02_JCh, 1, 38.7788},  {CIECAM02_JCh, 2, 191.0456},
                      {CIECAM02_JMh, 1, 38.7788}, {CIECAM02_QCh, 0, 183.1240}, {CIECAM02_Jsh, 1, 46.0177}};
    for (const Row& r : rows) {
        const auto out = FromXYZ(Description(r.code, kCie159White, kCie159Viewing), kCie159Sample);
        EXPECT_EQ(std::round(out[r.channel] * 1e4) / 1e4, r.expected)
            << "code " << CodeValue(r.code) << " channel " << r.channel;
    }
}

TEST(Ciecam02, DefaultViewingWithD50White) {
    ColorSpaceStruct d;
    d.SetType(CIECAM02_JCh);
    cColorSpaceCIECAM02_JCh node(d);
    EXPECT_NEAR(node.FL(), 1.14471, 5e-6);
    EXPECT_NEAR(node.D(), 0.99325, 5e-6);
    double jch[3];
    node.FromXYZ(d.whitePoint, jch);
    EXPECT_NEAR(jch[0], 100.0, 1e-9);
}

TEST(Ciecam02, DarkSampleHasNoLightnessAndBlackReturnsToBlack) {
    ColorSpaceStruct d;
    d.SetType(CIECAM02_Qsh);
    // Its cone responses compress below the achromatic offset.
    const double dark[3] = {0.0, 0.0, 0.001};
    const auto qsh = FromXYZ(d, dark);
    EXPECT_EQ(qsh[0], 0.0);
    EXPECT_TRUE(std::isnan(qsh[1]));

    d.SetType(CIECAM02_JCh);
    const double jch[3] = {0.0, 0.0, 0.0};
    double xyz[3];
    cColorSpaceCIECAM02::Create(d)->ToXYZ(jch, xyz);
    for (double v : xyz) EXPECT_NEAR(v, 0.0, 1e-12);
}

// The Cartesian spaces carry the same correlates as their polar partners.
TEST(Ciecam02, CartesianSpacesMatchPolarPartners) {
    const Code pairs[][2] = {{CIECAM02_JCh, CIECAM02_JChab}, {CIECAM02_JMh, CIECAM02_JMhab},
                             {CIECAM02_Jsh, CIECAM02_Jshab}, {CIECAM02_QCh, CIECAM02_QChab},
                             {CIECAM02_QMh, CIECAM02_QMhab}, {CIECAM02_Qsh, CIECAM02_Qshab}};
    for (const auto& p : pairs) {
        const auto polar = FromXYZ(Description(p[0], kCie159White, kCie159Viewing), kCie159Sample);
        const auto ab = FromXYZ(Description(p[1], kCie159White, kCie159Viewing), kCie159Sample);
        const double h = polar[2] * std::numbers::pi / 180.0;
        EXPECT_DOUBLE_EQ(ab[0], polar[0]) << CodeValue(p[1]);
        EXPECT_NEAR(ab[1], polar[1] * std::cos(h), 1e-9) << CodeValue(p[1]);
        EXPECT_NEAR(ab[2], polar[1] * std::sin(h), 1e-9) << CodeValue(p[1]);
    }
}

// Emissive descriptions take and give values as they are, so scaling sample and white by 100
// must give the same appearance as the relative description.
TEST(Ciecam02, EmissiveDescriptionIsAbsolute) {
    ColorSpaceStruct relative = Description(CIECAM02_JCh, kCie159White, kCie159Viewing);
    ColorSpaceStruct absolute = relative;
    absolute.emissive = true;
    for (int i = 0; i < 3; ++i) absolute.whitePoint[i] *= 100.0;
    const double sample[3] = {19.31, 23.93, 10.14};
    const auto a = FromXYZ(absolute, sample);
    const auto r = FromXYZ(relative, kCie159Sample);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], r[i], 1e-9);
    double back[3];
    cColorSpaceCIECAM02::Create(absolute)->ToXYZ(a.data(), back);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], sample[i], 1e-3);
}

// Linear sRGB (D50-adapted) to XYZ, so a grid of RGB values stays inside a real gamut.
std::array<double, 3> GamutColor(double r, double g, double b) {
    return {0.4360747 * r + 0.3850649 * g + 0.1430804 * b, 0.2225045 * r + 0.7168786 * g + 0.0606169 * b,
            0.0139322 * r + 0.0971045 * g + 0.7141733 * b};
}

// Little CMS implements the same model with exact matrices, so both agree closely on the same
// conditions: its surround constants as viewing values, and D given, because it computes
// F − e/3.6 where the model has F·(1 − e/3.6).
TEST(Ciecam02, AgreesWithLittleCms) {
    struct Condition {
        Viewing viewing;
        cmsUInt32Number surround;
    } const conditions[] = {{{20, 318.31, 0.69, 1, 1, 1}, AVG_SURROUND},
                            {{18, 20, 0.69, 1, 1, 1}, AVG_SURROUND},
                            {{20, 60, 0.59, 0.95, 1, 0.9}, DIM_SURROUND},
                            {{10, 5, 0.525, 0.8, 1, 0.8}, DARK_SURROUND}};
    const double white[3] = {0.9505, 1.0, 1.0888};
    for (const Condition& condition : conditions) {
        const Viewing& v = condition.viewing;
        const double d = v[5] * (1.0 - std::exp((-v[1] - 42.0) / 92.0) / 3.6);
        const cmsViewingConditions vc{
            {white[0] * 100, white[1] * 100, white[2] * 100}, v[0], v[1], condition.surround, d};
        cmsHANDLE lcms = cmsCIECAM02Init(nullptr, &vc);
        ASSERT_NE(lcms, nullptr);
        const auto node = cColorSpaceCIECAM02::Create(Description(CIECAM02_JCh, white, v));
        for (double r = 0.1; r < 1.0; r += 0.2)
            for (double g = 0.1; g < 1.0; g += 0.2)
                for (double b = 0.1; b < 1.0; b += 0.2) {
                    const auto xyz = GamutColor(r, g, b);
                    SCOPED_TRACE(::testing::Message() << "surround " << condition.surround << " rgb " << r
                                                      << " " << g << " " << b);
                    double ours[3];
                    node->FromXYZ(xyz.data(), ours);
                    const cmsCIEXYZ in{xyz[0] * 100, xyz[1] * 100, xyz[2] * 100};
                    cmsJCh theirs;
                    cmsCIECAM02Forward(lcms, &in, &theirs);
                    EXPECT_NEAR(ours[0], theirs.J, 1e-5);
                    EXPECT_NEAR(ours[1], theirs.C, 1e-3);
                    EXPECT_NEAR(ours[2], theirs.h, 0.01);

                    // Both inverses from the same correlates; the six-digit inverse matrices leave about
                    // 1e-5 of the white.
                    const double jch[3] = {theirs.J, theirs.C, theirs.h};
                    double back[3];
                    node->ToXYZ(jch, back);
                    cmsCIEXYZ lcmsBack;
                    cmsCIECAM02Reverse(lcms, &theirs, &lcmsBack);
                    EXPECT_NEAR(back[0] * 100, lcmsBack.X, 2e-3);
                    EXPECT_NEAR(back[1] * 100, lcmsBack.Y, 2e-3);
                    EXPECT_NEAR(back[2] * 100, lcmsBack.Z, 2e-3);
                }
        cmsCIECAM02Done(lcms);
    }
}

struct Space {
    Code code;
    int preset;
    bool emissive;
};

class AppearanceRoundTrip : public ::testing::TestWithParam<Space> {};

// XYZ -> appearance space -> XYZ through two engines; the six-digit inverse matrices of the model
// leave about 4e-6 of the white.
TEST_P(AppearanceRoundTrip, ReturnsTheSample) {
    const Space& space = GetParam();
    ColorSpaceStruct xyz;
    xyz.SetType(XYZ);
    ColorSpaceStruct appearance;
    appearance.SetType(space.code);
    appearance.ApplyViewingPreset(space.preset);
    appearance.emissive = space.emissive;
    const double scale = space.emissive ? 100.0 : 1.0;
    for (double& w : appearance.whitePoint) w *= scale;
    ASSERT_EQ(appearance.GetChannelCount(), 3);

    cColorTranslator forward;
    forward.SetSource(xyz);
    ASSERT_EQ(forward.SetDestination(appearance), 0);
    cColorTranslator inverse;
    inverse.SetSource(appearance);
    ASSERT_EQ(inverse.SetDestination(xyz), 0);

    for (double r = 0.05; r < 1.0; r += 0.15)
        for (double g = 0.05; g < 1.0; g += 0.15)
            for (double b = 0.05; b < 1.0; b += 0.15) {
                auto sample = GamutColor(r, g, b);
                for (double& v : sample) v *= scale;
                std::array<double, 3> correlates{};
                std::array<double, 3> back{};
                ASSERT_EQ(forward.Translate(sample.data(), correlates.data()), 0);
                ASSERT_EQ(inverse.Translate(correlates.data(), back.data()), 0);
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(back[i], sample[i], 1e-5 * scale) << "rgb " << r << " " << g << " " << b;
            }
}

std::vector<Space> AllSpaces() {
    std::vector<Space> spaces;
    for (int code = CodeValue(CIECAM02_JCh); code <= CodeValue(CIECAM02_Qshab); ++code)
        spaces.push_back({Code{code}, 0, false});
    // Other surrounds and the absolute scale exercise the rest of the viewing model.
    spaces.push_back({CIECAM02_JCh, 4, false});
    spaces.push_back({CIECAM02_Qshab, 5, false});
    spaces.push_back({CIECAM02_Qsh, 6, true});
    return spaces;
}

INSTANTIATE_TEST_SUITE_P(Ciecam02, AppearanceRoundTrip, ::testing::ValuesIn(AllSpaces()),
                         [](const auto& info) {
                             return "code" + std::to_string(CodeValue(info.param.code)) + "_preset" +
                                    std::to_string(info.param.preset) +
                                    (info.param.emissive ? "_emissive" : "");
                         });

}  // namespace
