/*
 * Counts every color added for one warning but names only the first five, then writes the single
 * warning line.
 */
#include "colorbook/NamedColors.h"

namespace Pigmo {

void NamedColors::Add(const std::string& name, const std::string& detail) {
    // The sixth and later colors are only counted.
    if (++count_ > kNamed) return;
    named_ += (named_.empty() ? "" : "; ") + name + (detail.empty() ? "" : " (" + detail + ")");
}

std::string NamedColors::Text(const std::string& what) const {
    if (count_ == 0) return {};
    // Seven adds give "7 colors have X: A; B; C; D; E; and 2 more".
    const std::string more = count_ > kNamed ? "; and " + std::to_string(count_ - kNamed) + " more" : "";
    return std::to_string(count_) + (count_ == 1 ? " color has " : " colors have ") + what + ": " + named_ +
           more;
}

}  // namespace Pigmo
