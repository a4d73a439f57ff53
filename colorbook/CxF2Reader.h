// The reader of CxF 2.1 books: their colors and their palette name.
#pragma once

#include <pugixml.hpp>
#include <string>

#include "colorbook/ColorBookReader.h"

namespace Pigmo {

// The colors of a CxF 2.1 book whose element names are canonical (CanonicalizeCxFNames): every
// "CxF:Color" of a "CxF:ColorSet" at any depth below a "CxF:Palette" child of the root, in document
// order, read as the version-2 reader always has.
void ReadCxF2Book(const pugi::xml_document& document, ColorBookVisitor& visitor);

// "PaletteName" of the first palette; name is left as it is when the book has no palette.
void FindPaletteName(const pugi::xml_document& document, std::string& name);

}  // namespace Pigmo
