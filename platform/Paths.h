// Paths written as on Windows, turned into the ones the file system takes.
#pragma once

#include <string>
#include <string_view>

#include "platform/Export.h"

namespace Pigmo::Platform {

// Paths may be written with backslashes, as on Windows; the file system wants slashes.
PIGMO_PLATFORM_API std::string NativePath(std::string_view path);

}  // namespace Pigmo::Platform
