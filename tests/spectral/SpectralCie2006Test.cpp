// The CIE 2006 observer against the functions and matrices CIE 170-2 publishes for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/data/Cie2006Inputs.h"
#include "engine/spectral/Cie2006Observer.h"

namespace {

struct PublishedRow {
    int wavelength;
    double x, y, z;
};

// clang-format off
// CIE 170-2:2015, cone-fundamental-based x-bar, y-bar, z-bar of the 2-degree observer
constexpr PublishedRow kTwoDegrees[] = {
    {400, 2.214302e-02, 2.452194e-03, 1.096090e-01}, {420, 2.035729e-01, 2.027369e-02, 1.051821e+00},
    {440, 3.482554e-01, 5.033657e-02, 1.917479e+00}, {460, 2.485254e-01, 8.514816e-02, 1.522157e+00},
    {480, 8.182895e-02, 1.788048e-01, 7.552379e-01}, {500, 2.461588e-03, 3.483536e-01, 2.376753e-01},
    {520, 7.962917e-02, 7.180890e-01, 5.650407e-02}, {540, 3.098117e-01, 9.544675e-01, 9.846470e-03},
    {560, 6.133784e-01, 9.967737e-01, 1.432128e-03}, {580, 9.638388e-01, 8.963613e-01, 2.117772e-04},
    {600, 1.151033e+00, 6.918553e-01, 3.549661e-05}, {620, 9.142877e-01, 4.229897e-01, 0},
    {640, 4.731224e-01, 1.943124e-01, 0},            {660, 1.707914e-01, 6.671045e-02, 0},
    {680, 4.710606e-02, 1.807939e-02, 0},            {700, 1.096778e-02, 4.195941e-03, 0},
    {720, 2.464821e-03, 9.447269e-04, 0},            {740, 5.758303e-04, 2.217445e-04, 0},
    {760, 1.438270e-04, 5.578862e-05, 0},            {780, 3.806114e-05, 1.487243e-05, 0}};

// CIE 170-2:2015, cone-fundamental-based x-bar, y-bar, z-bar of the 10-degree observer
constexpr PublishedRow kTenDegrees[] = {
    {400, 1.879338e-02, 2.589775e-03, 8.508254e-02}, {420, 2.077647e-01, 2.576133e-02, 9.933444e-01},
    {440, 4.026189e-01, 7.468288e-02, 2.075946e+00}, {460, 3.013112e-01, 1.414586e-01, 1.768440e+00},
    {480, 7.593120e-02, 2.682271e-01, 7.516389e-01}, {500, 5.652072e-03, 4.780482e-01, 2.078158e-01},
    {520, 1.201511e-01, 7.788199e-01, 3.784916e-02}, {540, 3.841856e-01, 9.665325e-01, 6.083223e-03},
    {560, 7.123849e-01, 9.944304e-01, 8.779264e-04}, {580, 1.034327e+00, 8.775360e-01, 1.298230e-04},
    {600, 1.148163e+00, 6.629035e-01, 2.175998e-05}, {620, 8.629581e-01, 3.950755e-01, 0},
    {640, 4.323126e-01, 1.776882e-01, 0},            {660, 1.538163e-01, 6.033976e-02, 0},
    {680, 4.221473e-02, 1.628841e-02, 0},            {700, 9.816228e-03, 3.776140e-03, 0},
    {720, 2.205568e-03, 8.499903e-04, 0},            {740, 5.153113e-04, 1.994949e-04, 0},
    {760, 1.287394e-04, 5.018934e-05, 0},            {780, 3.407653e-05, 1.337946e-05, 0}};
// clang-format on

struct Peaks {
    double of[3] = {0.0, 0.0, 0.0};
};

Peaks PeaksOf(const std::vector<double>& xyz) {
    Peaks p;
    for (size_t i = 0; i < xyz.size(); ++i) p.of[i % 3] = std::max(p.of[i % 3], xyz[i]);
    return p;
}

struct StandardCase {
    const char* name;
    double field;
    const PublishedRow* rows;
    size_t rowCount;
    const double* matrix;
};

class Cie2015Observer : public testing::TestWithParam<StandardCase> {};

TEST_P(Cie2015Observer, MatchesThePublishedFunctionsWithinATenThousandthOfTheirPeaks) {
    const StandardCase& c = GetParam();
    const std::vector<double> xyz = Cie2006ColorMatchingFunctions(32, c.field);
    const Peaks peaks = PeaksOf(xyz);
    for (size_t r = 0; r < c.rowCount; ++r) {
        const PublishedRow& row = c.rows[r];
        const double* at = &xyz[3 * static_cast<size_t>(row.wavelength - kCie2006TableStart)];
        EXPECT_NEAR(at[0], row.x, 1e-4 * peaks.of[0]) << row.wavelength;
        EXPECT_NEAR(at[1], row.y, 1e-4 * peaks.of[1]) << row.wavelength;
        EXPECT_NEAR(at[2], row.z, 1e-4 * peaks.of[2]) << row.wavelength;
    }
}

TEST_P(Cie2015Observer, DerivationReproducesThePublishedMatrix) {
    const StandardCase& c = GetParam();
    double m[9];
    DeriveCie2006Transformation(32, c.field, m);
    EXPECT_NEAR(m[3], c.matrix[3], 1e-5);  // y-bar: the luminous efficiency
    EXPECT_NEAR(m[4], c.matrix[4], 1e-5);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(m[k], c.matrix[k], 1.5e-4) << k;  // x-bar: fitted
    // z-bar: s-bar's area leans on the lens densities at 390 and 395 nm, which the inputs
    // extrapolate from 400 to 405 nm.
    EXPECT_NEAR(m[8], c.matrix[8], 3e-4 * c.matrix[8]);
    EXPECT_EQ(m[5], 0.0);
    EXPECT_EQ(m[6], 0.0);
    EXPECT_EQ(m[7], 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Standard, Cie2015Observer,
    testing::Values(StandardCase{"two", 2.0, kTwoDegrees, std::size(kTwoDegrees), kCie2015Matrix2},
                    StandardCase{"ten", 10.0, kTenDegrees, std::size(kTenDegrees), kCie2015Matrix10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cie2006Observer, EveryObserverMeetsTheConditionsOfTheDerivation) {
    // Equal energy gives equal X, Y and Z over the functions' own range: the derived matrices are
    // made to, the published ones miss by the lens difference at 390 and 395 nm. y-bar peaks at 1
    // on a 0.1-nm grid, so the 1-nm table comes just below; x-bar stays positive.
    const struct {
        double age, field, whiteTolerance;
    } cases[] = {{32, 2, 3e-4},  {32, 10, 3e-4},   {50, 5, 1e-12},
                 {70, 1, 1e-12}, {20, 8.5, 1e-12}, {80, 3, 1e-12}};
    for (const auto& c : cases) {
        const std::vector<double> xyz = Cie2006ColorMatchingFunctions(c.age, c.field);
        double sums[3] = {0.0, 0.0, 0.0};
        for (size_t i = 0; i < xyz.size(); ++i) sums[i % 3] += xyz[i];
        EXPECT_NEAR(sums[0] / sums[1], 1.0, c.whiteTolerance) << c.age << " " << c.field;
        EXPECT_NEAR(sums[2] / sums[1], 1.0, c.whiteTolerance) << c.age << " " << c.field;
        const double yPeak = PeaksOf(xyz).of[1];
        EXPECT_LE(yPeak, 1.0 + 1e-12) << c.age << " " << c.field;
        EXPECT_GT(yPeak, 1.0 - 1e-4) << c.age << " " << c.field;
        for (size_t i = 0; i < xyz.size(); i += 3)
            ASSERT_GT(xyz[i], 0.0) << c.age << " " << c.field << " " << i / 3;
    }
}

TEST(Cie2006Observer, DerivedFunctionsTakeOverSmoothlyNextToTheStandardFieldSizes) {
    // Next to 2 and 10 degrees the derived matrix replaces the published one: the functions move
    // by no more than the two matrices differ.
    const struct { double standard, near; } cases[] = {{2.0, 2.001}, {10.0, 9.999}};
    for (const auto& c : cases) {
        const std::vector<double> published = Cie2006ColorMatchingFunctions(32, c.standard);
        const std::vector<double> derived = Cie2006ColorMatchingFunctions(32, c.near);
        const Peaks peaks = PeaksOf(published);
        for (size_t i = 0; i < published.size(); ++i) {
            ASSERT_NEAR(derived[i], published[i], 3e-4 * peaks.of[i % 3]) << c.near << " row " << i / 3;
        }
    }
}

}  // namespace
