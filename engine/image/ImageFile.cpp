/*
 * Loads an image file through stb_image and prepares it for dominant-color extraction.
 * LoadImageFile checks the declared size against the pixel limit before decoding and always yields
 * 4 bytes per pixel. DominantLab is meant to follow it: it rewrites that buffer in place, so a
 * second call on the same image rotates the bytes again.
 */
#include "engine/image/ImageFile.h"

#include <stb/stb_image.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "engine/image/ImageExtract.h"
#include "platform/RegularFile.h"

namespace Pigmo {

DecodedImage LoadImageFile(const std::string& path, long long maxPixels, const std::string& limitName) {
    std::string problem;
    const int fd = Platform::OpenRegularFile(path, problem);
    if (fd < 0) throw std::runtime_error("cannot open image '" + path + "': " + problem);
    // The FILE now owns the descriptor and fclose closes both; if fdopen fails nothing owns it,
    // hence the close below.
    const std::unique_ptr<FILE, int (*)(FILE*)> file(fdopen(fd, "rb"), std::fclose);
    if (!file) {
        close(fd);
        throw std::runtime_error("cannot open image '" + path + "': " + Platform::SystemErrorText(errno));
    }
    DecodedImage image;
    image.rgba = {nullptr, stbi_image_free};
    int channels = 0;
    // Only the header is read here. When it cannot be parsed, rgba stays null and the check below
    // reports stb's reason.
    if (stbi_info_from_file(file.get(), &image.width, &image.height, &channels) != 0) {
        // Multiplied in long long so a header such as 50000 x 50000 gives 2.5e9 instead of
        // overflowing int.
        const long long pixels = static_cast<long long>(image.width) * static_cast<long long>(image.height);
        if (pixels > maxPixels) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "is %d x %d pixels (%.1f megapixels), above the limit of %lld pixels", image.width,
                          image.height, static_cast<double>(pixels) / 1e6, maxPixels);
            throw std::runtime_error("image '" + path + "' " + text +
                                     (limitName.empty() ? "" : " (" + limitName + ")"));
        }
        // Asking for 4 channels makes any file, grey or RGB included, decode to RGBA.
        image.rgba.reset(stbi_load_from_file(file.get(), &image.width, &image.height, &channels, 4));
    }
    if (!image.rgba) {
        const char* reason = stbi_failure_reason();
        throw std::runtime_error("cannot decode image '" + path +
                                 "': " + (reason ? reason : "unknown error"));
    }
    return image;
}

std::vector<double> DominantLab(DecodedImage& image, int count) {
    // The extraction reads byte 0 as padding and then red, green, blue: turn RGBA into ARGB in place.
    unsigned char* pixel = image.rgba.get();
    const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    // For example R, G, B, A in bytes 0 to 3 become A, R, G, B.
    for (size_t i = 0; i < pixels; ++i, pixel += 4) {
        const unsigned char alpha = pixel[3];
        pixel[3] = pixel[2];
        pixel[2] = pixel[1];
        pixel[1] = pixel[0];
        pixel[0] = alpha;
    }
    // Below 1 the extraction gives its default of 10 colors.
    std::vector<double> lab(3 * static_cast<size_t>(count < 1 ? 10 : count));
    int found = 0;
    ExtractDominantLab(image.rgba.get(), image.width, image.height, count, lab.data(), &found);
    // Once no group stands apart the last pick repeats; the repeats say nothing new.
    int distinct = found > 0 ? 1 : 0;
    // Stops at the first pick equal to the one before, so picks P, Q, Q, Q keep 2. The repeats are
    // copies of the same mean, so an exact byte comparison finds them.
    while (distinct < found &&
           std::memcmp(&lab[3 * distinct], &lab[3 * (distinct - 1)], 3 * sizeof(double)) != 0)
        ++distinct;
    lab.resize(3 * static_cast<size_t>(distinct));
    return lab;
}

}  // namespace Pigmo
