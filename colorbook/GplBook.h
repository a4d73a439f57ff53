// GIMP palettes (.gpl): the reader, the name a palette gives itself and the encoder for export.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "colorbook/ColorBookReader.h"

namespace Pigmo {

// A GIMP palette (also Krita's and Inkscape's): the "GIMP Palette" header line, then "Name:",
// "Columns:" and "#" comment lines (a "#Palette Name:" comment names a palette without "Name:") and
// color rows "R G B name", sRGB on 0..255 separated by any blank space, the name being the rest of
// the line. Every color is in category "Default". Lines that are not rows are skipped, and values
// outside 0..255 clamped, each said in one warning.
void ReadGplBook(std::string_view bytes, const std::string& stem, ColorBookVisitor& visitor);

// The palette's name from its start: "Name:", else "#Palette Name:", else stem.
std::string GplBookName(std::string_view start, const std::string& stem);

// A palette of the records' sRGB, rounded to whole numbers, under the name (left out when empty).
// Control characters in names become spaces, so each color stays one line.
std::string EncodeGplBook(const std::string& name, const std::vector<const ColorInformation*>& records);

}  // namespace Pigmo
