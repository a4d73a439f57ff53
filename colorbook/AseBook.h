// Adobe Swatch Exchange (.ase) books: the reader and the encoder of exported swatches.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "colorbook/BookError.h"
#include "colorbook/ColorBookReader.h"

namespace Pigmo {

// Adobe Swatch Exchange: "ASEF", version 1, then blocks (big-endian), each a 16-bit type and a 32-bit
// length: group starts and ends, and swatches with a UTF-16 name, a color model and its values.
// - Groups become categories; a swatch outside every group is in "Default".
// - RGB (0..1) and Gray (0..1, 1 white) are sRGB; LAB gives L* on 0..1 and a*, b* as they are (D50).
// - CMYK has no color without a printing profile: such a swatch keeps its values as a tag
//   ("CMYK 0 100 100 0", percent) and has no display color, named in one warning.
// - The kind becomes a tag: "global", "spot" or "process".
// The whole file is checked before the first color is handed on; a block whose length reaches past
// the file's end is refused before anything is made of it. Fails with one line saying where and why.
bool ReadAseBook(std::string_view bytes, const std::string& stem, ColorBookVisitor& visitor,
                 BookError& error);

// How an exported swatch gives its color.
enum class AseModel {
    Lab,  // exact: the record's CIELAB
    Rgb,  // the record's sRGB
};

// Swatches of the records in the given model and in their order, each run of records of one category
// in a group of that name ("Default" outside every group); a "spot" or "global" tag sets the kind,
// else "process".
std::string EncodeAseBook(const std::vector<const ColorInformation*>& records, AseModel model);

}  // namespace Pigmo
