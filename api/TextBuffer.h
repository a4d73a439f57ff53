// How the C functions hand a text back: copied into the caller's buffer, cut to fit.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace Pigmo {

// Cut to fit and always ended; nothing for a null or empty buffer. Allocates nothing, so it serves
// the handlers of a failed allocation too.
inline void CopyText(std::string_view text, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return;
    const size_t length = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = 0;
}

}  // namespace Pigmo
