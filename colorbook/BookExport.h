// Export of a book's records as a GIMP palette or Adobe swatches, chosen by the file's extension.
#pragma once

#include <string>
#include <vector>

#include "colorbook/AseBook.h"
#include "colorbook/ColorInformation.h"
#include "engine/Export.h"

namespace Pigmo {

// Writes the records as the file at path asks by its extension: a GIMP palette (".gpl", the book's
// name and each color's sRGB) or Adobe swatches (".ase", categories as groups, colors in model). The
// file goes through the one safe save, so an existing file is replaced only by a complete new one.
// Records without a color are left out and named in the returned warnings. Throws std::runtime_error
// with one line naming the file.
PIGMO_API std::vector<std::string> ExportColorBook(const std::string& path, const std::string& bookName,
                                         const std::vector<ColorInformation>& records, AseModel model);

}  // namespace Pigmo
