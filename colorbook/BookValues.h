// Small helpers that read numbers and text from a book's XML elements.
#pragma once

#include <pugixml.hpp>

namespace Pigmo {

// A value no float can hold (inf, nan, 1e39) reads 0: it would poison every value derived from it.
float FiniteFloat(double value);

// The value of an element's first child node when that node is text; null otherwise.
const char* TextOf(const pugi::xml_node& element);

// An element's text as atof reads it; no text reads 0.
float NumberOf(const pugi::xml_node& element);

// The numbers of the first children of parent with the three names; false, with values untouched,
// when one of them is missing.
bool ReadTriple(const pugi::xml_node& parent, const char* const (&names)[3], float (&values)[3]);

}  // namespace Pigmo
