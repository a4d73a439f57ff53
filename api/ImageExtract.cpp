// Dominant colors of an image, in memory or in a file, through the C interface.
#include <cstring>
#include <stdexcept>
#include <vector>

#include "api/TextBuffer.h"
#include "engine/image/ImageExtract.h"
#include "engine/image/ImageFile.h"
#include "pigmo/bp.h"

// Forwards unchanged; this function has no status, so results are read from countOut alone.
extern "C" void BPImageExtractLab(const unsigned char* pixels, int width, int height, int colourCount,
                                  double* labOut, int* countOut) {
    Pigmo::ExtractDominantLab(pixels, width, height, colourCount, labOut, countOut);
}

extern "C" int BPImageFileExtractLab(const char* path, long long maxPixels, int colourCount, double* labOut,
                                     int* countOut, char* errorText, size_t errorTextSize) {
    // Zeroing countOut and emptying errorText first means every failure path below leaves count 0,
    // and a success leaves no text.
    if (countOut != nullptr) *countOut = 0;
    Pigmo::CopyText("", errorText, errorTextSize);
    try {
        // Bad arguments are thrown so they reach the same handler, and the same errorText, as
        // decoding failures.
        if (path == nullptr || labOut == nullptr || colourCount < 1)
            throw std::invalid_argument("no image path, no output or a count below 1");
        // maxPixels goes to the loader, which refuses an oversized image before decoding it.
        Pigmo::DecodedImage image = Pigmo::LoadImageFile(path, maxPixels, "");
        const std::vector<double> lab = Pigmo::DominantLab(image, colourCount);
        // Copies every triple DominantLab returned, without repeats, into labOut.
        std::memcpy(labOut, lab.data(), lab.size() * sizeof(double));
        // Three doubles make one color: 15 doubles give a count of 5.
        if (countOut != nullptr) *countOut = static_cast<int>(lab.size() / 3);
        return 1;
    } catch (const std::exception& error) {
        Pigmo::CopyText(error.what(), errorText, errorTextSize);
    } catch (...) {
        Pigmo::CopyText("out of memory", errorText, errorTextSize);
    }
    return 0;
}
