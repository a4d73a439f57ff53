#include <gtest/gtest.h>

#include <algorithm>

#include "engine/spectral/ObserverSampler.h"

namespace {

double At(const SampledFunction& f, int index) {
    return f.values[index - f.first];
}

TEST(ObserverSampler, TrimsToThePositiveStretchAndInterpolatesOffTheGrid) {
    // Trimmed: every value kept is positive, none is dropped inside the stretch.
    for (int observer : {0, 1}) {
        for (const SampledFunction& f : SampleObserver(observer, 32, 2, 360, 1, 471, true)) {
            EXPECT_EQ(static_cast<int>(f.values.size()), f.last - f.first + 1);
            EXPECT_GT(f.values.front(), 0.0);
            EXPECT_GT(f.values.back(), 0.0);
        }
    }
    // Off the table grid: linear interpolation; beyond the end: the end segment, floored at 0.
    const SampledFunction y = SampleObserver(0, 32, 2, 554.5, 1, 1, false)[1];
    EXPECT_DOUBLE_EQ(y.values[0], (0.9997482 + 1.0) / 2);
    const SampledFunction z = SampleObserver(0, 32, 2, 640, 10, 5, false)[2];
    EXPECT_GT(z.values[0], 0.0);
    EXPECT_EQ(z.values[2], 0.0);  // 660 nm, past the tabulated end of z-bar
}

TEST(ObserverSampler, Cie2006ChangesWithAgeAndFieldSizeInThePublishedDirections) {
    // The lens yellows with age: less short-wave sensitivity relative to the z-bar peak.
    auto shortWaveRatio = [](double age) {
        const SampledFunction z = SampleObserver(2, age, 2, 390, 5, 79, false)[2];
        return At(z, 2) / *std::max_element(z.values.begin(), z.values.end());  // 400 nm
    };
    EXPECT_GT(shortWaveRatio(20), shortWaveRatio(32));
    EXPECT_GT(shortWaveRatio(32), shortWaveRatio(60));
    EXPECT_GT(shortWaveRatio(60), shortWaveRatio(80));

    // A larger field has less macular pigment: more luminous sensitivity near 460 nm.
    auto blueLuminance = [](double field) {
        const SampledFunction y = SampleObserver(2, 32, field, 390, 5, 79, false)[1];
        return At(y, 14) / *std::max_element(y.values.begin(), y.values.end());  // 460 nm
    };
    EXPECT_LT(blueLuminance(1), blueLuminance(2));
    EXPECT_LT(blueLuminance(2), blueLuminance(10));
    // The field is limited to 1 to 10 degrees.
    EXPECT_EQ(blueLuminance(10), blueLuminance(30));
    EXPECT_EQ(blueLuminance(1), blueLuminance(0.2));
}

}  // namespace
