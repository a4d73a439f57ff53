// The reader of CxF3 files: their colors, with warnings on what was changed, and their name.
#pragma once

#include <pugixml.hpp>
#include <string>

#include "colorbook/ColorBookReader.h"

namespace Pigmo {

// The colors of a CxF3 file whose element names are canonical (CanonicalizeCxFNames): one per "Object"
// of its object collection, whatever its ObjectType, in document order.
// - Name from the object's Name, category from its ObjectType ("Default" when it has none), tags from
//   its Comment, its tags ("Name: Value") and every color value the record does not take, such as
//   "ColorCMYK: Cyan 0, Magenta 100, Yellow 100, Black 0".
// - CIELAB from ColorCIELab (the one measured for D50 and 2 degrees first), adapted to D50 with Bradford
//   when measured under another illuminant. A reflectance spectrum (ReflectanceSpectrum or
//   CustomSpectrum) is fitted onto the record's 36 bands (FitToBookBands) and gives CIELAB when the
//   file gives none that can be brought to D50 and 2 degrees.
// - sRGB (ColorSRGB, R G B on 0..MaxRange, 255 unless it says otherwise) only for an object with
//   neither CIELAB nor a spectrum: beside measurements it is the device value a patch was printed with.
// A value whose ColorSpecification is missing or not in the file is taken as D50, 2 degrees. What had
// to be changed, assumed or left out is said after the colors in warnings, one line per kind.
void ReadCxF3Book(const pugi::xml_document& document, const std::string& stem, ColorBookVisitor& visitor);

// The file's description, else stem. A document cut short (complete false) gives its description only
// when the file information ended before the cut.
std::string CxF3BookName(const pugi::xml_document& document, const std::string& stem, bool complete = true);

}  // namespace Pigmo
