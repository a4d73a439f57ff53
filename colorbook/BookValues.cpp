/*
 * Small readers for XML element text: a child text node's string, that string parsed as a number,
 * and three named children read together, each number narrowed to a finite float or else 0.
 */
#include "colorbook/BookValues.h"

#include <cmath>
#include <cstdlib>

namespace Pigmo {

float FiniteFloat(double value) {
    const float narrowed = static_cast<float>(value);
    return std::isfinite(narrowed) ? narrowed : 0.0f;
}

const char* TextOf(const pugi::xml_node& element) {
    const pugi::xml_node first = element.first_child();
    const pugi::xml_node_type type = first.type();
    return type == pugi::node_pcdata || type == pugi::node_cdata ? first.value() : nullptr;
}

float NumberOf(const pugi::xml_node& element) {
    const char* text = TextOf(element);
    return text != nullptr ? FiniteFloat(std::strtod(text, nullptr)) : 0.0f;
}

bool ReadTriple(const pugi::xml_node& parent, const char* const (&names)[3], float (&values)[3]) {
    pugi::xml_node parts[3];
    for (int i = 0; i < 3; ++i) {
        parts[i] = parent.child(names[i]);
        if (!parts[i]) return false;
    }
    // All three children are found before any is read, so values stays untouched when one is
    // missing.
    for (int i = 0; i < 3; ++i) values[i] = NumberOf(parts[i]);
    return true;
}

}  // namespace Pigmo
