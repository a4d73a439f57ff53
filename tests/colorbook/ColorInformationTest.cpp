#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "colorbook/ColorBookReader.h"
#include "colorbook/ColorInformation.h"
#include "pigmo/bp.h"

namespace {

using Pigmo::ColorInformation;

// What a record must show and render, worked out here from published data rather than through the
// engine: CIELAB (D50) to XYZ (CIE 15), Bradford's published cone matrix to the D65 white, and the
// sRGB primaries and transfer function of IEC 61966-2-1.
namespace reference {

const double kD50[3] = {0.96422, 1.0, 0.82521};
const double kD65[3] = {0.95047, 1.0, 1.08883};
const double kBradford[3][3] = {{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}};
const double kBradfordInverse[3][3] = {
    {0.9869929, -0.1470543, 0.1599627}, {0.4323053, 0.5183603, 0.0492912}, {-0.0085287, 0.0400428, 0.9684867}};
const double kXYZToRGB[3][3] = {
    {3.2404542, -1.5371385, -0.4985314}, {-0.9692660, 1.8760108, 0.0415560}, {0.0556434, -0.2040259, 1.0572252}};

void Multiply(const double (*m)[3], const double* v, double* out) {
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
}

// Linear sRGB on 0..1, clamped as a display clamps it.
void LinearFromLab(const float* lab, double* rgb) {
    const double fy = (lab[0] + 16.0) / 116.0, f[3] = {fy + lab[1] / 500.0, fy, fy - lab[2] / 200.0};
    double xyz[3], cone[3], white50[3], white65[3], adapted[3];
    for (int i = 0; i < 3; ++i) {
        const double t = f[i] > 6.0 / 29 ? f[i] * f[i] * f[i] : 3 * (6.0 / 29) * (6.0 / 29) * (f[i] - 4.0 / 29);
        xyz[i] = t * kD50[i];
    }
    Multiply(kBradford, xyz, cone);
    Multiply(kBradford, kD50, white50);
    Multiply(kBradford, kD65, white65);
    for (int i = 0; i < 3; ++i) cone[i] *= white65[i] / white50[i];
    Multiply(kBradfordInverse, cone, adapted);
    Multiply(kXYZToRGB, adapted, rgb);
    for (int i = 0; i < 3; ++i) rgb[i] = std::clamp(rgb[i], 0.0, 1.0);
}

double Encode(double linear) {
    return 255.0 * (linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055);
}

}  // namespace reference

enum class LabFrom { Given, Curve, Nothing };

const std::vector<float> kOnes36(36, 1.0f);
// A yellowish green reflector: low in the blues, high in the greens and yellows.
const std::vector<float> kGreenish36 = [] {
    std::vector<float> curve(36);
    for (int i = 0; i < 36; ++i) curve[i] = 0.08f + 0.6f * std::exp(-std::pow((i - 17) / 6.0f, 2.0f));
    return curve;
}();
const std::vector<float> kRamp35 = [] {
    std::vector<float> ramp(35);
    for (int i = 0; i < 35; ++i) ramp[i] = 0.02f * static_cast<float>(i);
    return ramp;
}();

const float kGray50[3] = {50, 0, 0};
const float kWhite[3] = {100, 0, 0};
const float kBlack[3] = {0, 0, 0};
const float kSaturatedRed[3] = {48, 70, 52};
const float kOutOfGamutBlue[3] = {30, 40, -110};
const float kRGB[3] = {255, 127.5f, 0};
// sRGB (1, 0.5, 0) decoded: the sRGB transfer function's published midpoint 0.214041.
const float kRGBLinear[3] = {1.0f, 0.214041f, 0.0f};

struct RecordCase {
    const char* label;
    const float* lab;
    const float* rgb;
    const std::vector<float>* curve;  // null: a null pointer with curveCount values
    int curveCount;
    LabFrom labFrom;
    int storedCount;
};

class RecordConstruction : public testing::TestWithParam<RecordCase> {};

// The field shows and the map renders the Bradford-adapted color of the record's CIELAB, within half a
// level; a book's own RGB is rendered as the book gives it.
TEST_P(RecordConstruction, ShowsAndRendersItsCIELAB) {
    const RecordCase& c = GetParam();
    const ColorInformation record("n", "c", c.lab, c.rgb, c.curve ? c.curve->data() : nullptr, c.curveCount,
                                  nullptr);

    float lab[3];
    if (c.labFrom == LabFrom::Given) {
        std::copy_n(c.lab, 3, lab);
    } else if (c.labFrom == LabFrom::Nothing) {
        std::fill_n(lab, 3, 0.0f);
    } else {
        std::vector<double> curve(c.curve->begin(), c.curve->end()), out(3);
        ASSERT_EQ(BPConvert36BandSpectral2LabD502(curve.data(), out.data()), 1);
        for (int i = 0; i < 3; ++i) lab[i] = static_cast<float>(out[i]);
    }
    double linear[3];
    reference::LinearFromLab(lab, linear);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(record.GetLab()[i], lab[i], 1e-4) << "Lab " << i;
        EXPECT_NEAR(record.GetSRGB()[i], reference::Encode(linear[i]), 0.5) << "sRGB " << i;
        if (c.rgb != nullptr)
            EXPECT_NEAR(record.GetLinearRGB()[i], kRGBLinear[i], 1e-5) << "book RGB " << i;
        else
            EXPECT_NEAR(reference::Encode(record.GetLinearRGB()[i]), reference::Encode(linear[i]), 0.5) << "linear " << i;
    }
    EXPECT_EQ(record.GetSpectralReflectanceCount(), c.storedCount);
    EXPECT_EQ(record.GetSpectralReflectance() == nullptr, c.storedCount == 0);
    if (c.storedCount > 0) {
        EXPECT_EQ(record.GetSpectralReflectance()[c.storedCount - 1], c.curve->back());
    }
    EXPECT_EQ(record.GetTagCount(), 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordConstruction,
    testing::Values(
        RecordCase{"LabOnlyGray", kGray50, nullptr, nullptr, 0, LabFrom::Given, 0},
        RecordCase{"LabOnlyWhite", kWhite, nullptr, nullptr, 0, LabFrom::Given, 0},
        RecordCase{"LabOnlyBlack", kBlack, nullptr, nullptr, 0, LabFrom::Given, 0},
        RecordCase{"LabOnlySaturated", kSaturatedRed, nullptr, nullptr, 0, LabFrom::Given, 0},
        RecordCase{"LabOnlyOutOfGamutIsClamped", kOutOfGamutBlue, nullptr, nullptr, 0, LabFrom::Given, 0},
        RecordCase{"CurveOnlyWhite", nullptr, nullptr, &kOnes36, 36, LabFrom::Curve, 36},
        RecordCase{"CurveOnly", nullptr, nullptr, &kGreenish36, 36, LabFrom::Curve, 36},
        RecordCase{"LabWinsOverCurve", kSaturatedRed, nullptr, &kGreenish36, 36, LabFrom::Given, 36},
        RecordCase{"BookRGBRendersAsGiven", kGray50, kRGB, &kOnes36, 36, LabFrom::Given, 36},
        RecordCase{"Curve35DerivesNothing", nullptr, nullptr, &kRamp35, 35, LabFrom::Nothing, 35},
        RecordCase{"NullValuesCount36", nullptr, nullptr, nullptr, 36, LabFrom::Nothing, 0}),
    [](const testing::TestParamInfo<RecordCase>& info) { return info.param.label; });
// clang-format on

// Every color of the shipped books shows and renders the adapted color of its CIELAB.
TEST(Record, ShippedBooksShowAndRenderTheirCIELAB) {
    for (const char* book : {"ISCC-NBS Centroid Colors.cxf", "Test Color Samples.cxf"}) {
        std::vector<ColorInformation> records;
        const char* error = nullptr;
        ASSERT_TRUE(Pigmo::LoadColorBook((std::string(PIGMO_PALETTE_SOURCE_DIR) + book).c_str(), records, &error));
        for (const ColorInformation& record : records) {
            double linear[3];
            reference::LinearFromLab(record.GetLab(), linear);
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(record.GetSRGB()[i], reference::Encode(linear[i]), 0.5) << record.GetName() << " " << i;
                EXPECT_NEAR(reference::Encode(record.GetLinearRGB()[i]), record.GetSRGB()[i], 0.5)
                    << record.GetName() << " " << i;
            }
        }
    }
}

// A color the book gives only as sRGB takes its CIELAB from it, so its field shows the book's sRGB again.
TEST(Record, SRGBOnlyShowsTheBooksSRGB) {
    const ColorInformation record("n", "c", nullptr, kRGB, nullptr, 0, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(record.GetSRGB()[i], kRGB[i], 0.5) << i;
        EXPECT_NEAR(record.GetLinearRGB()[i], kRGBLinear[i], 1e-5) << i;
    }
}

TEST(Record, TagsAndCopiesAreOwned) {
    const std::vector<std::string> tags = {"first", "second"};
    const float curve[3] = {0.1f, 0.2f, 0.3f};
    auto original = std::make_unique<ColorInformation>("name", "category", kGray50, kRGB, curve, 3, &tags);
    ColorInformation copy = *original;
    ColorInformation assigned("x", "y", nullptr, nullptr, nullptr, 0, nullptr);
    assigned = copy;
    EXPECT_EQ(copy.GetTagCount(), 2);
    EXPECT_STREQ(copy.GetTag(1), "second");
    EXPECT_EQ(copy.GetTag(2), nullptr);
    EXPECT_NE(copy.GetName(), original->GetName());
    EXPECT_NE(copy.GetSpectralReflectance(), original->GetSpectralReflectance());
    const std::vector<float> lab(original->GetLab(), original->GetLab() + 3);
    original.reset();  // the copies must not share its storage
    for (const ColorInformation* record : {&copy, &assigned}) {
        EXPECT_STREQ(record->GetName(), "name");
        EXPECT_STREQ(record->GetCategory(), "category");
        EXPECT_STREQ(record->GetTag(0), "first");
        EXPECT_EQ(record->GetSpectralReflectance()[2], 0.3f);
        EXPECT_EQ(std::vector<float>(record->GetLab(), record->GetLab() + 3), lab);
    }
}

}  // namespace
