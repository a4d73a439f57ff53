// The CxF namespaces, the root element's name, and element names made canonical for the readers.
#pragma once

#include <pugixml.hpp>
#include <string>

namespace Pigmo {

// Namespace of every CxF version-2 book.
inline constexpr const char* kCxF2Namespace = "http://colorexchangeformat.com/v2";
// Namespace of CxF3 (ISO 17972-1) files.
inline constexpr const char* kCxF3Namespace = "http://colorexchangeformat.com/CxF3-core";

// The root element's name as written and the namespace its prefix is bound to on the root itself.
struct RootName {
    std::string prefix;  // empty for an unprefixed name
    std::string local;
    std::string uri;        // empty when the prefix is bound nowhere
    bool declared = false;  // the root binds its own prefix (xmlns or xmlns:prefix)
};
RootName ReadRootName(const pugi::xml_node& root);

// Renames the elements of the CxF version-2 and CxF3 namespaces below and including root to "CxF:" and
// "cc:" followed by their local name, whatever prefix (or default namespace) the file uses, and moves
// other elements that would read as one of those out of the way. The readers can then match names
// and paths literally, as XPath without namespaces does. One pass, whatever the depth.
void CanonicalizeCxFNames(pugi::xml_node root);

}  // namespace Pigmo
