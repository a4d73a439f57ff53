// Dominant colors of an 8-bit image, from groups of samples around ISCC-NBS centroids.
#pragma once

// Each sample goes to its nearest ISCC-NBS centroid, and the largest and most distinct groups give the
// colors.
namespace Pigmo {

// Pixels are 4 bytes each, the first unused, then red, green, blue (sRGB), rows top to bottom.
// Writes up to colourCount (10 when below 1) L*, a*, b* triples to labOut and their number to
// countOut; nothing for an empty image or null pointers.
void ExtractDominantLab(const unsigned char* pixels, int width, int height, int colourCount, double* labOut,
                        int* countOut);

}  // namespace Pigmo
