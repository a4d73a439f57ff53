// What the host makes of a map's shading: flat renders and the sample sphere in 8-bit sRGB. The
// viewport's 16-bit bitmaps and PNGs are pinned end to end by the map command's viewport test.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "hostsdk/host/Render.h"
#include "tests/hostsdk/FakeMap.h"

namespace {

using Pigmo::Host::Image;

class Rendering : public testing::Test {
protected:
    void SetUp() override { map_ = Fake::NewMap(); }
    void TearDown() override { map_->DeleteThis(); }
    void Tint(float r, float g, float b) {
        map_->GetParamBlock(0)->SetValue(Fake::kTint, 0, AColor(r, g, b, 1.0f));
    }
    static const std::uint8_t* Pixel(const Image& image, int x, int y) {
        return &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
    }

    Fake::Map* map_ = nullptr;
};

struct EncodingCase {
    float linear;
    std::uint8_t encoded;  // IEC 61966-2-1 sRGB, rounded
};

class Encoding : public Rendering, public testing::WithParamInterface<EncodingCase> {};

TEST_P(Encoding, EveryPixelIsTheShadedColorInSrgb) {
    const float v = GetParam().linear;
    Tint(v, 0.0f, 1.0f);
    const Image image = Pigmo::Host::RenderFlat(*map_, 3);
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.rgb.size(), 27u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(image.rgb[i * 3], GetParam().encoded);
        EXPECT_EQ(image.rgb[i * 3 + 1], 0);
        EXPECT_EQ(image.rgb[i * 3 + 2], 255);
    }
    EXPECT_EQ(map_->shadings, 9);
}

INSTANTIATE_TEST_SUITE_P(Cases, Encoding,
                         testing::Values(EncodingCase{0.0031308f, 10}, EncodingCase{0.2f, 124},
                                         EncodingCase{0.5f, 188}, EncodingCase{2.0f, 255},
                                         EncodingCase{-1.0f, 0}));

TEST_F(Rendering, SizesOutsideTheRangeAreRefused) {
    for (const int size : {0, Pigmo::Host::kMaxRenderSize + 1}) {
        EXPECT_THROW(Pigmo::Host::RenderFlat(*map_, size), std::invalid_argument);
        EXPECT_THROW(Pigmo::Host::RenderSphere(*map_, size), std::invalid_argument);
    }
}

TEST_F(Rendering, SphereIsLitFromTheUpperLeftOverAChecker) {
    Tint(1.0f, 0.0f, 0.0f);
    const int n = 64;
    const Image image = Pigmo::Host::RenderSphere(*map_, n);
    // The checker: a dark square at the corner, a light one beside it (linear 0.05 and 0.25).
    EXPECT_EQ(Pixel(image, 1, 1)[0], 63);
    EXPECT_EQ(Pixel(image, n / 8 + 1, 1)[0], 137);
    EXPECT_EQ(Pixel(image, n / 8 + 1, 1)[1], 137);
    // The sphere has the map's color: red only, brightest towards the light, and on the side turned
    // away lit by the ambient light alone (linear 0.15).
    const std::uint8_t* lit = Pixel(image, n / 2 - 9, n / 2 - 11);
    const std::uint8_t* centre = Pixel(image, n / 2, n / 2);
    const std::uint8_t* away = Pixel(image, n / 2 + 16, n / 2 + 16);
    for (const std::uint8_t* pixel : {lit, centre, away}) {
        EXPECT_EQ(pixel[1], 0);
        EXPECT_EQ(pixel[2], 0);
    }
    EXPECT_GT(lit[0], centre[0]);
    EXPECT_GT(centre[0], away[0]);
    EXPECT_EQ(away[0], 108);
    EXPECT_GT(map_->shadings, 0);
}

}  // namespace
