// The palette-folder settings that cannot be used as they stand, for tools to report.
#pragma once

#include <string>
#include <vector>

#include "platform/Export.h"

namespace Pigmo::Platform {

// Settings of the palette folders that cannot be used as they stand, one sentence each, so that tools
// report them instead of silently finding no palettes: an install location longer than the uninstall
// entry's readers take, and an application-data folder that is relative or longer than MAX_PATH.
PIGMO_PLATFORM_API std::vector<std::string> UnusableSettings();

}  // namespace Pigmo::Platform
