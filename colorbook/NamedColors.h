// A list of the colors one warning is about, named so the warning stays one line.
#pragma once

#include <cstddef>
#include <string>

#include "engine/Export.h"

namespace Pigmo {

// The colors one warning is about: all counted, the first few named, so the warning stays one line
// however many there are.
class PIGMO_API NamedColors {
public:
    // detail, when not empty, follows the name in parentheses.
    void Add(const std::string& name, const std::string& detail = "");
    std::size_t Count() const { return count_; }
    // "2 colors have <what>: A; B (detail)" (singular for one color, "; and N more" beyond five), or
    // empty when no color was added.
    std::string Text(const std::string& what) const;

private:
    static constexpr std::size_t kNamed = 5;
    std::size_t count_ = 0;
    std::string named_;
};

}  // namespace Pigmo
