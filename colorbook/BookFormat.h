// Which format a book file is stored in, told from its first bytes, and the text for unread ones.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "colorbook/XmlNames.h"

namespace Pigmo {

// How a book file is stored, told from its first bytes, never from its name.
enum class BookFormat {
    Xml,   // an XML document, CxF of either version when its root says so
    CxF2,  // the root in the CxF version-2 namespace
    CxF3,  // the root in the CxF3 namespace
    Ase,   // Adobe Swatch Exchange: the "ASEF" signature
    Gpl,   // GIMP palette: the "GIMP Palette" header line
    Unknown,
};

// Bytes a file's start must hold for IdentifyBookFormat to see past a byte-order mark and blank space.
inline constexpr std::size_t kBookSniffSize = 4096;

// The format of a file whose first bytes (up to kBookSniffSize) are start: Xml, Ase, Gpl or Unknown.
BookFormat IdentifyBookFormat(std::string_view start);

// What an unread file looks like and that it is not read, e.g. "a PNG image: not a format Pigmo reads;
// supported: CxF 2.1, CxF3, ASE, GPL".
std::string UnreadFileText(std::string_view start);
std::string UnreadXmlText(const RootName& root);

}  // namespace Pigmo
