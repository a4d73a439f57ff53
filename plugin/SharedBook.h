// Color books read once and shared by every map that holds the same unchanged file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "colorbook/ColorInformation.h"

namespace Pigmo::ColorMap {

// A color book as the reader left it: the records read (those before a failure too), whether the
// whole book was read, and the reader's message when it was not.
struct SharedBook {
    std::vector<ColorInformation> records;
    bool whole = false;
    std::string error;
};

// The book at path, read once for as long as the file stays unchanged and some map holds it: a scene
// of many maps on one book reads and keeps it once. Main thread only, as the maps are.
std::shared_ptr<const SharedBook> ReadSharedBook(const std::string& path);

}  // namespace Pigmo::ColorMap
