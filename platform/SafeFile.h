// The one way the programs write a file: a temporary file beside it, renamed into place.
#pragma once

#include <string>
#include <string_view>

#include "platform/Export.h"

namespace Pigmo::Platform {

// A regular file (or a new one) is written to a temporary file beside it, flushed and renamed into place, so
// it holds either its old bytes or all of the new ones whatever happens; it keeps its mode, and its owner
// where the process may set it. Symbolic links are followed and stay links: their target is what gets
// replaced. A character device, a FIFO, or an open descriptor named through /dev/stdout or /dev/fd/N is
// written in place, never renamed over; block devices and sockets are refused. Nothing is written where the
// user may not write.
//
// Throws std::runtime_error with one line: "no output file given" for an empty path, else
// "cannot write PATH: why" ("permission denied", "folder F is not writable", "is a directory", ...).
PIGMO_PLATFORM_API void WriteFileSafely(const std::string& path, std::string_view bytes);

}  // namespace Pigmo::Platform
