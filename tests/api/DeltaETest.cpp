#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/difference/ColorDifference.h"
#include "pigmo/bp.h"
#include "tests/api/SharmaPairs.h"
#include "tests/support/BatchBound.h"

namespace {

class Ciede2000Published : public testing::TestWithParam<LabPair> {};

TEST_P(Ciede2000Published, MatchesToFourDecimalsInBothOrders) {
    const LabPair& p = GetParam();
    EXPECT_NEAR(BPCalculateDeltaE2000(p.lab1, p.lab2, 1, 1, 1), p.expected, 5e-5);
    EXPECT_NEAR(BPCalculateDeltaE2000(p.lab2, p.lab1, 1, 1, 1), p.expected, 5e-5);
}

INSTANTIATE_TEST_SUITE_P(Sharma2005, Ciede2000Published, testing::ValuesIn(kSharmaPairs));

// The weighted formulas, with reference and sample in the order given.
struct WeightedCase {
    const char* name;
    std::function<double(const double*, const double*)> metric;
    double lab1[3];
    double lab2[3];
    double expected;
    double tolerance;
};

using Metric = std::function<double(const double*, const double*)>;

Metric Cmc(double l, double c) {
    return [=](const double* x, const double* y) { return BPCalculateDeltaECMC(x, y, l, c); };
}
Metric E94(double kL) {
    return [=](const double* x, const double* y) { return BPCalculateDeltaE94(x, y, kL, 1, 1); };
}
Metric E2000() {
    return [](const double* x, const double* y) { return BPCalculateDeltaE2000(x, y, 1, 1, 1); };
}

const WeightedCase kWeightedCases[] = {
    {"cie76", BPCalculateDeltaE, {50, 0, 0}, {50, 3, 4}, 5.0, 1e-12},
    {"squared", BPCalculateDistanceSquared, {50, 0, 0}, {50, 3, 4}, 25.0, 1e-12},
    {"cie94_neutral_reference", E94(1), {50, 0, 0}, {50, 3, 4}, 5.0, 1e-12},
    {"cmc_2_1", Cmc(2, 1), {50, 20, -30}, {55, 18, -25}, 3.42184, 5e-6},
    {"cmc_2_1_exchanged", Cmc(2, 1), {55, 18, -25}, {50, 20, -30}, 3.50099, 5e-6},
    {"cie94", E94(1), {50, 20, -30}, {55, 18, -25}, 5.44188, 5e-6},
    {"cie94_exchanged", E94(1), {55, 18, -25}, {50, 20, -30}, 5.52394, 5e-6},
    {"ciede2000", E2000(), {50, 20, -30}, {55, 18, -25}, 5.50085, 5e-6},
    // Weights scale their term: only lightness differs, so kL = 2 halves ΔE94.
    {"cie94_lightness_weight", E94(2), {40, 10, 10}, {50, 10, 10}, 5.0, 1e-12},
};

void PrintTo(const WeightedCase& c, std::ostream* os) {
    *os << c.name;
}

class WeightedMetrics : public testing::TestWithParam<WeightedCase> {};

TEST_P(WeightedMetrics, GiveTheReferenceValue) {
    const WeightedCase& c = GetParam();
    EXPECT_NEAR(c.metric(c.lab1, c.lab2), c.expected, c.tolerance);
}

TEST_P(WeightedMetrics, IdenticalColorsDifferByZero) {
    const WeightedCase& c = GetParam();
    for (const double* lab : {c.lab1, c.lab2}) EXPECT_EQ(c.metric(lab, lab), 0.0);
    const double neutral[3] = {35, 0, 0};
    EXPECT_EQ(c.metric(neutral, neutral), 0.0);
}

TEST_P(WeightedMetrics, NullColorGivesMinusOne) {
    const WeightedCase& c = GetParam();
    EXPECT_EQ(c.metric(nullptr, c.lab2), -1.0);
    EXPECT_EQ(c.metric(c.lab1, nullptr), -1.0);
}

INSTANTIATE_TEST_SUITE_P(Exports, WeightedMetrics, testing::ValuesIn(kWeightedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A chroma-30 color whose hue angle, as atan2 in degrees, is exactly the given value.
std::array<double, 3> LabAtExactHue(double hueDegrees) {
    const double h = hueDegrees * std::numbers::pi / 180;
    std::array<double, 3> lab = {50, 30 * std::cos(h), 30 * std::sin(h)};
    for (int step = 0; step < 1000; ++step) {
        double hue = std::atan2(lab[2], lab[1]) * 57.29577951308232;
        if (hue < 0) hue += 360;
        if (hue == hueDegrees) break;
        lab[2] = std::nextafter(lab[2], hue < hueDegrees ? lab[2] + std::copysign(1.0, lab[1])
                                                         : lab[2] - std::copysign(1.0, lab[1]));
    }
    return lab;
}

// Branch edges of CMC weighting: L1 = 16 takes the formula, hues 164 and 345 degrees the 0.56
// branch. Expected values from the published formula; the other side differs by about 1e-3.
TEST(CmcBranches, BoundariesUseTheDocumentedSide) {
    const double atSixteen[3] = {16, 0, 0}, lighter[3] = {17, 0, 0};
    EXPECT_NEAR(BPCalculateDeltaECMC(atSixteen, lighter, 1, 1), 1.956070775, 1e-9);
    for (const auto& [hueDegrees, expected] : {std::pair{164.0, 1.0115979165}, {345.0, 1.0093926986}}) {
        const std::array<double, 3> ref = LabAtExactHue(hueDegrees);
        // The sample turns 0.05 rad in hue only, so only the SH term counts.
        const double h2 = std::atan2(ref[2], ref[1]) + 0.05;
        const double sample[3] = {50, 30 * std::cos(h2), 30 * std::sin(h2)};
        EXPECT_NEAR(BPCalculateDeltaECMC(ref.data(), sample, 1, 1), expected, 1e-9) << hueDegrees;
    }
}

cMatrixDC Colors(std::vector<std::vector<double>> rows) {
    cMatrixDC m(static_cast<int32_t>(rows.size()), static_cast<int32_t>(rows.empty() ? 3 : rows[0].size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t k = 0; k < rows[i].size(); ++k) m.At(int32_t(i), int32_t(k)) = rows[i][k];
    }
    return m;
}

std::vector<std::unique_ptr<cDeltaEBase>> AllMetrics() {
    std::vector<std::unique_ptr<cDeltaEBase>> metrics;
    metrics.push_back(std::make_unique<cCIE1976ColorDifference>());
    metrics.push_back(std::make_unique<cCMCColorDifference>(2, 1));
    metrics.push_back(std::make_unique<cCIE1994ColorDifference>(1, 2, 1));
    metrics.push_back(std::make_unique<cCIEDE2000>(1, 1, 2));
    return metrics;
}

TEST(BatchMetrics, RowsMatchSinglePairsAndStopAtTheShorterInput) {
    // Extra columns are ignored; the sample has one row fewer than the reference.
    const cMatrixDC reference = Colors({{50, 20, -30, 9}, {60, -10, 5, 9}, {20, 0, 0, 9}, {70, 5, 5, 9}});
    const cMatrixDC sample = Colors({{55, 18, -25}, {61, -12, 8}, {22, 1, -1}});
    for (const auto& metric : AllMetrics()) {
        for (const bool converted : {false, true}) {
            const cMatrixDC perRow = converted ? metric->CalculateDeltaEPerRowConverted(reference, sample)
                                               : metric->CalculateDeltaEPerRow(reference, sample);
            ASSERT_EQ(perRow.Rows(), 3);
            ASSERT_EQ(perRow.Columns(), 1);
            double sum = 0;
            for (int32_t i = 0; i < 3; ++i) {
                const double single = metric->CalculateDeltaE(reference.Row(i), sample.Row(i));
                EXPECT_NEAR(perRow.At(i, 0), single, 1e-9) << i;
                sum += single;
            }
            const double mean = converted ? metric->CalculateMeanDeltaEConverted(reference, sample)
                                          : metric->CalculateMeanDeltaE(reference, sample);
            EXPECT_NEAR(mean, sum / 3, 1e-9);
        }
    }
}

TEST(BatchMetrics, NoComparableRowsGiveAnEmptyResultAndNaNMean) {
    const cMatrixDC empty(0, 3);
    const cMatrixDC narrow = Colors({{50, 1}});  // two columns: no triple to read
    const cMatrixDC one = Colors({{50, 1, 1}});
    for (const auto& metric : AllMetrics()) {
        EXPECT_EQ(metric->CalculateDeltaEPerRow(empty, one).Rows(), 0);
        EXPECT_EQ(metric->CalculateDeltaEPerRow(narrow, one).Rows(), 0);
        EXPECT_TRUE(std::isnan(metric->CalculateMeanDeltaE(one, empty)));
        EXPECT_TRUE(std::isnan(metric->CalculateMeanDeltaEConverted(one, narrow)));
    }
}

// The C array functions over all the published pairs at once, in both orders, and with each
// formula's weights equal to its single-pair function.
TEST(ArrayDifferences, MatchThePublishedPairsAndTheSinglePairFunctions) {
    std::vector<double> first, second;
    for (const LabPair& p : kSharmaPairs) {
        first.insert(first.end(), p.lab1, p.lab1 + 3);
        second.insert(second.end(), p.lab2, p.lab2 + 3);
    }
    const size_t count = std::size(kSharmaPairs);
    std::vector<double> out(count + 1, 42.0);
    ASSERT_EQ(BPCalculateDeltaE2000Array(second.data(), first.data(), out.data(), count, 1, 1, 1), 1);
    for (size_t i = 0; i < count; ++i) EXPECT_NEAR(out[i], kSharmaPairs[i].expected, 5e-5) << i;
    EXPECT_EQ(out[count], 42.0);

    const std::function<int(double*)> arrays[] = {
        [&](double* o) { return BPCalculateDeltaEArray(first.data(), second.data(), o, count); },
        [&](double* o) { return BPCalculateDeltaECMCArray(first.data(), second.data(), o, count, 2, 1); },
        [&](double* o) { return BPCalculateDeltaE94Array(first.data(), second.data(), o, count, 2, 1, 1); },
        [&](double* o) { return BPCalculateDeltaE2000Array(first.data(), second.data(), o, count, 1, 2, 1); },
    };
    const Metric singles[] = {BPCalculateDeltaE, Cmc(2, 1), E94(2), [](const double* x, const double* y) {
                                  return BPCalculateDeltaE2000(x, y, 1, 2, 1);
                              }};
    for (size_t m = 0; m < std::size(arrays); ++m) {
        ASSERT_EQ(arrays[m](out.data()), 1);
        for (size_t i = 0; i < count; ++i)
            EXPECT_TRUE(AgreesWithOneColor(out[i], singles[m](&first[3 * i], &second[3 * i]))) << m;
    }
}

// CIEDE2000 arrays, a vector of pairs at a time, agree with the single-pair function across the
// CIELAB range and where the formula decides by cases: neutrals, hues opposite to within rounding,
// hues on either side of the a* axis, identical colors, NaN and infinity.
TEST(ArrayDifferences, Ciede2000ArraysAgreeWithSinglePairs) {
    std::vector<double> first, second;
    for (int i = 0; i < 3001; ++i) {
        const double u = std::fmod(i * 0.618034, 1.0), v = std::fmod(i * 0.414214, 1.0), w = std::fmod(i * 0.732051, 1.0);
        first.insert(first.end(), {100 * u, 240 * v - 120, 240 * w - 120});
        // Alternately near the first color and anywhere.
        if (i % 2) {
            second.insert(second.end(), {first[3 * i] + 4 * w - 2, first[3 * i + 1] + 4 * u - 2, first[3 * i + 2] + 4 * v - 2});
        } else {
            second.insert(second.end(), {100 * w, 240 * u - 120, 240 * v - 120});
        }
    }
    const double nan = std::nan(""), inf = HUGE_VAL;
    const std::vector<std::array<double, 6>> edges = {
        {50, 0, 0, 60, 0, 0},     {50, 0, 0, 60, 10, -3},   {50, 20, 0, 50, -20, 0},  {50, 20, 1e-12, 50, -20, 0},
        {50, 3, -0.0, 50, 3, 0},  {50, -3, 1, 50, -3, -1},  {50, 10, 10, 50, 10, 10}, {50, 0, 5, 50, 0, -5},
        {nan, 1, 1, 50, 1, 1},    {50, inf, 1, 50, 1, 1},   {50, 1, 1, 50, 1, nan}};
    for (const auto& e : edges) {
        first.insert(first.end(), e.begin(), e.begin() + 3);
        second.insert(second.end(), e.begin() + 3, e.end());
    }
    const size_t count = first.size() / 3;
    for (const std::array<double, 3>& weights : {std::array<double, 3>{1, 1, 1}, std::array<double, 3>{2, 1, 1.5}}) {
        std::vector<double> out(count);
        ASSERT_EQ(BPCalculateDeltaE2000Array(first.data(), second.data(), out.data(), count, weights[0], weights[1],
                                             weights[2]),
                  1);
        for (size_t i = 0; i < count; ++i) {
            const double one = BPCalculateDeltaE2000(&first[3 * i], &second[3 * i], weights[0], weights[1], weights[2]);
            ASSERT_TRUE(AgreesWithOneColor(out[i], one)) << "pair " << i << " weights " << weights[0];
        }
    }
}

TEST(ArrayDifferences, NullPointersWriteNothing) {
    const double lab[3] = {50, 0, 0};
    double out = 42.0;
    EXPECT_EQ(BPCalculateDeltaEArray(nullptr, lab, &out, 1), 0);
    EXPECT_EQ(BPCalculateDeltaECMCArray(lab, nullptr, &out, 1, 2, 1), 0);
    EXPECT_EQ(BPCalculateDeltaE94Array(lab, lab, nullptr, 1, 1, 1, 1), 0);
    EXPECT_EQ(BPCalculateDeltaE2000Array(nullptr, nullptr, &out, 1, 1, 1, 1), 0);
    EXPECT_EQ(out, 42.0);
    EXPECT_EQ(BPCalculateDeltaE2000Array(lab, lab, &out, 0, 1, 1, 1), 1);
    EXPECT_EQ(out, 42.0);
}

}  // namespace
