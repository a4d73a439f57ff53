#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "pigmo/bp.h"
#include "tests/support/BatchBound.h"

namespace {

using Conversion = int (*)(const double*, double*);

struct ConversionCase {
    const char* name;
    Conversion convert;
    std::vector<double> in;
    std::array<double, 3> expected;
    double tolerance;
};

const std::vector<double> kWhiteReflector(36, 1.0);

const ConversionCase kConversionCases[] = {
    // sRGB's D65 white seen against the D50 white, without adaptation.
    {"srgb_white", BPConvertsRGB2Lab, {255, 255, 255}, {100.0, -2.3829, -19.3737}, 5e-5},
    {"srgb_black", BPConvertsRGB2Lab, {0, 0, 0}, {0, 0, 0}, 1e-12},
    {"linear_white", BPConvertsLinearRGB2Lab, {255, 255, 255}, {100.0, -2.3829, -19.3737}, 5e-5},
    {"lab_white", BPConvertLab2sRGB, {100, 0, 0}, {255.0, 252.27, 220.85}, 5e-3},
    {"lab_black", BPConvertLab2sRGB, {0, 0, 0}, {0, 0, 0}, 1e-12},
    {"lab_grey", BPConvertLab2sRGB, {50, 0, 0}, {128.20, 117.56, 102.04}, 5e-3},
    {"lab_white_linear", BPConvertLab2LinearsRGB, {100, 0, 0}, {1.17600, 0.97581, 0.72195}, 5e-6},
    // Only XYZ is clamped at zero, so blue stays negative.
    {"lab_negative_z", BPConvertLab2LinearsRGB, {10, 0, 100}, {0.017875, 0.010602, -0.0016923}, 5e-7},
    {"lab_to_lch", BPConvertLab2LCh, {50, 0, -10}, {50, 10, 270}, 1e-12},
    {"lch_to_lab", BPConvertLCh2Lab, {50, 10, 90}, {50, 0, 10}, 0},
    {"reflector_lab", BPConvert36BandSpectral2LabD502, kWhiteReflector, {100, 0, 0}, 1e-9},
    {"reflector_linear",
     BPConvert36BandSpectral2LinearsRGB,
     kWhiteReflector,
     {1 / 255.0, 1 / 255.0, 1 / 255.0},
     2e-5},
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

class Conversions : public testing::TestWithParam<ConversionCase> {};

TEST_P(Conversions, GiveTheReferenceValue) {
    const ConversionCase& c = GetParam();
    double out[3] = {};
    ASSERT_EQ(c.convert(c.in.data(), out), 1);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k], c.expected[k], c.tolerance) << "channel " << k;
}

TEST_P(Conversions, NullPointersFailWithTheDiagnosticLine) {
    const ConversionCase& c = GetParam();
    double out[3] = {-7, -7, -7};
    testing::internal::CaptureStdout();
    const int nullOut = c.convert(c.in.data(), nullptr);
    const int nullIn = c.convert(nullptr, out);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "translate status: 1\ntranslate status: 1\n");
    EXPECT_EQ(nullOut, 0);
    EXPECT_EQ(nullIn, 0);
    for (double v : out) EXPECT_EQ(v, -7);
}

INSTANTIATE_TEST_SUITE_P(Exports, Conversions, testing::ValuesIn(kConversionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Conversions, InputsAreNotClampedExceptBySRGBEncoding) {
    const double bright[3] = {150, 0, 0};
    double rgb[3], linear[3];
    ASSERT_EQ(BPConvertLab2sRGB(bright, rgb), 1);
    for (double v : rgb) EXPECT_EQ(v, 255.0);
    ASSERT_EQ(BPConvertLab2LinearsRGB(bright, linear), 1);
    EXPECT_GT(linear[1], 1.5);
}

// Threads start together, so they also race to build the engines, and convert varied colors many
// times; every result must equal the one the main thread gets afterwards, bit for bit.
TEST(Conversions, ConcurrentCallsReproduceSingleThreadResults) {
    constexpr int kVariants = 7, kThreads = 8;
    const size_t caseCount = std::size(kConversionCases);
    auto convert = [](size_t k, int variant) {  // NaN on failure, which never compares equal
        std::vector<double> in = kConversionCases[k].in;
        for (double& v : in) v += variant * 0.25;
        std::array<double, 3> out{};
        if (kConversionCases[k].convert(in.data(), out.data()) != 1) out.fill(std::nan(""));
        return out;
    };
    // Each thread's first round, by variant and case, in its own order; later rounds must repeat it.
    std::vector<std::vector<std::array<double, 3>>> seen(kThreads);
    std::atomic<int> changed{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            for (int round = 0; round < 400; ++round) {
                for (size_t i = 0; i < kVariants * caseCount; ++i) {
                    const size_t k = (i + t) % caseCount;
                    const std::array<double, 3> out = convert(k, static_cast<int>(i / caseCount));
                    if (round == 0) seen[t].push_back(out);
                    changed += round > 0 && out != seen[t][i];
                }
            }
        });
    }
    go = true;
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(changed.load(), 0);
    for (int t = 0; t < kThreads; ++t)
        for (size_t i = 0; i < kVariants * caseCount; ++i)
            EXPECT_EQ(seen[t][i], convert((i + t) % caseCount, static_cast<int>(i / caseCount)))
                << t << " " << i;
}

using Batch = int (*)(const double*, double*, size_t);

struct FunctionPair {
    const char* name;
    Conversion single;
    Batch batch;
    size_t width;
    double low, high;  // of every input value
};

const FunctionPair kFunctionPairs[] = {
    {"srgb_to_lab", BPConvertsRGB2Lab, BPConvertsRGB2LabArray, 3, 0, 255},
    {"lab_to_srgb", BPConvertLab2sRGB, BPConvertLab2sRGBArray, 3, -100, 100},
    {"linear_to_lab", BPConvertsLinearRGB2Lab, BPConvertsLinearRGB2LabArray, 3, 0, 255},
    {"lab_to_linear", BPConvertLab2LinearsRGB, BPConvertLab2LinearsRGBArray, 3, -100, 100},
    {"lch_to_lab", BPConvertLCh2Lab, BPConvertLCh2LabArray, 3, 0, 360},
    {"lab_to_lch", BPConvertLab2LCh, BPConvertLab2LChArray, 3, -100, 100},
    {"spectrum_to_lab", BPConvert36BandSpectral2LabD502, BPConvert36BandSpectral2LabD502Array, 36, 0, 1},
    {"spectrum_to_linear", BPConvert36BandSpectral2LinearsRGB, BPConvert36BandSpectral2LinearsRGBArray, 36, 0,
     1},
};

// count inputs spread over the function's range.
std::vector<double> Inputs(const FunctionPair& f, size_t count) {
    std::vector<double> in(count * f.width);
    for (size_t i = 0; i < in.size(); ++i) in[i] = f.low + std::fmod(i * 0.618034, 1.0) * (f.high - f.low);
    return in;
}

void PrintTo(const FunctionPair& f, std::ostream* os) {
    *os << f.name;
}

class FunctionPairs : public testing::TestWithParam<FunctionPair> {};

bool Finite(const double* values) {
    return std::isfinite(values[0]) && std::isfinite(values[1]) && std::isfinite(values[2]);
}

// NaN, infinity, and finite input too large to convert: each fails alone, and fails an array without
// keeping it from converting its other colors.
TEST_P(FunctionPairs, ResultsThatAreNotFiniteFail) {
    const FunctionPair& f = GetParam();
    const double nan = std::nan(""), inf = HUGE_VAL;
    const std::vector<double> good = Inputs(f, 1);
    std::vector<std::vector<double>> bad = {good, std::vector<double>(f.width, inf)};
    bad[0][1] = nan;  // one channel suffices
    if (f.width == 36) bad.push_back(std::vector<double>(36, 1e308));
    double expected[3];
    ASSERT_EQ(f.single(good.data(), expected), 1);
    for (const std::vector<double>& in : bad) {
        double out[3] = {-7, -7, -7};
        testing::internal::CaptureStdout();
        EXPECT_EQ(f.single(in.data(), out), 0) << in[0];
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "translate status: 1\n");
        for (double v : out) EXPECT_EQ(v, -7);

        std::vector<double> rows = good;
        rows.insert(rows.end(), in.begin(), in.end());
        rows.insert(rows.end(), good.begin(), good.end());
        std::vector<double> results(9, -7);
        testing::internal::CaptureStdout();
        EXPECT_EQ(f.batch(rows.data(), results.data(), 3), 0) << in[0];
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "translate status: 1\n");
        EXPECT_FALSE(Finite(&results[3])) << "the failed color is left to be found";
        for (size_t row : {0, 2})
            for (int k = 0; k < 3; ++k) EXPECT_EQ(results[3 * row + k], expected[k]) << row;
    }
}

// The output may be the input itself; the results are those of separate arrays.
TEST_P(FunctionPairs, OutputMayBeTheInput) {
    const FunctionPair& f = GetParam();
    constexpr size_t kColors = 40;
    const std::vector<double> in = Inputs(f, kColors);
    std::vector<double> expected(3 * kColors);
    ASSERT_EQ(f.batch(in.data(), expected.data(), kColors), 1);
    std::vector<double> shared = in;
    ASSERT_EQ(f.batch(shared.data(), shared.data(), kColors), 1);
    EXPECT_EQ(std::vector<double>(shared.begin(), shared.begin() + 3 * kColors), expected);
    shared.assign(in.begin(), in.begin() + f.width);
    ASSERT_EQ(f.single(shared.data(), shared.data()), 1);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(AgreesWithOneColor(expected[k], shared[k])) << k;
}

INSTANTIATE_TEST_SUITE_P(Exports, FunctionPairs, testing::ValuesIn(kFunctionPairs),
                         [](const auto& info) { return std::string(info.param.name); });

// Whole arrays on several threads at once, through the plain engine path and the one with a
// destination range; each result must agree with the single-color function's.
TEST(Conversions, ArraysOnSeveralThreadsGiveTheSingleColorResults) {
    constexpr size_t kColors = 500;
    for (const FunctionPair& c : kFunctionPairs) {
        const std::vector<double> in = Inputs(c, kColors);
        std::vector<double> expected(3 * kColors);
        for (size_t k = 0; k < kColors; ++k) ASSERT_EQ(c.single(&in[k * c.width], &expected[3 * k]), 1);
        std::atomic<int> mismatches{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&] {
                std::vector<double> out(3 * kColors);
                for (int round = 0; round < 50; ++round) {
                    mismatches += c.batch(in.data(), out.data(), kColors) != 1;
                    for (size_t k = 0; k < out.size(); ++k) mismatches += !AgreesWithOneColor(out[k], expected[k]);
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
        EXPECT_EQ(mismatches.load(), 0);
    }
}

}  // namespace
