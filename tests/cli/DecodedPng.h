// An 8-bit or 16-bit PNG file's samples as the file holds them, row by row.
#pragma once

#include <stb/stb_image.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

// Each sample is one int, stored row by row with the channels of a pixel next to each other. When
// decoding fails, width, height and channels keep whatever the loader left and samples stays
// empty.
struct DecodedPng {
    int width = 0, height = 0, channels = 0;
    std::vector<int> samples;

    std::array<int, 3> At(int x, int y) const {
        // At reads the first three channels only, so it needs at least three channels and x, y
        // inside the image. For example, pixel (2, 1) of a 16-wide RGB image starts at (1 * 16 +
        // 2) * 3 = 54.
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * channels;
        return {samples[at], samples[at + 1], samples[at + 2]};
    }
};

// sixteen selects stbi_load_16, so samples run 0..65535 instead of 0..255. Asking for 0 channels
// keeps the file's own channel count.
inline DecodedPng DecodePng(const std::string& path, bool sixteen = false) {
    DecodedPng image;
    // The generic lambda takes both the 8-bit and the 16-bit pointer types. It copies width *
    // height * channels values before the buffer is freed.
    const auto keep = [&](auto* data) {
        if (data) image.samples.assign(data, data + image.width * image.height * image.channels);
        stbi_image_free(data);
    };
    if (sixteen)
        keep(stbi_load_16(path.c_str(), &image.width, &image.height, &image.channels, 0));
    else
        keep(stbi_load(path.c_str(), &image.width, &image.height, &image.channels, 0));
    return image;
}
