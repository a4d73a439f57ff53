// Finding the palette files of the system and user folders, and the names a palette list shows.
#pragma once

#include <string>
#include <vector>

#include "engine/Export.h"
#include "platform/FileSearch.h"

namespace Pigmo {

// Starts the search for palette files ("*.cxf", "*.ase", "*.gpl", in name order) in the suite's
// "Resources\System Palettes\" folder, found through its uninstall entry; found is the first of them. True
// when the entry was read and a file found; folder and search are written only when the entry was read (the
// search may then be INVALID_HANDLE_VALUE).
PIGMO_API bool FindFirstSystemPalette(std::string& folder, WIN32_FIND_DATAA& found, HANDLE& search);

// Starts the search for palette files in the user's "\Pigmo\Tintora\User\" application-data folder.
// True when that folder's parent is known; the caller must still test search.
PIGMO_API bool FindFirstUserPalette(std::string& folder, WIN32_FIND_DATAA& found, HANDLE& search);

// The text after the last '/' or '\', or the whole path when it has neither.
PIGMO_API const char* FileNameOf(const char* path);

// Full paths of every palette file: the system ones, then the user's, each in search order.
// systemCount, when given, receives how many of them are system palettes.
PIGMO_API std::vector<std::string> CollectPalettePaths(std::size_t* systemCount = nullptr);

// The first system palette, the book a new map starts with; false when there is none.
PIGMO_API bool FindDefaultPalettePath(std::string& path);

// The name a palette list shows (ReadPaletteName), empty when the file cannot be read as a book.
PIGMO_API std::string PaletteDisplayName(const char* path);

}  // namespace Pigmo
