/*
 * Rewrites element names so that CxF elements carry fixed prefixes whatever the file declares, and
 * reads the root element's name and binding. CanonicalizeCxFNames walks the tree depth-first
 * without recursion. At each element, Scopes first takes in that element's xmlns declarations,
 * Rename then resolves the element's prefix against them, and Scopes drops them once the walk has
 * left the element.
 */
#include "colorbook/XmlNames.h"

#include <cstring>
#include <map>
#include <string_view>
#include <vector>

namespace Pigmo {

namespace {

// The prefix an attribute declares ("" for the default namespace), or false when it declares none.
bool DeclaredPrefix(std::string_view attribute, std::string_view& prefix) {
    // A bare xmlns declares the default namespace, which is bound to the empty prefix.
    if (attribute == "xmlns") {
        prefix = {};
        return true;
    }
    if (!attribute.starts_with("xmlns:")) return false;
    // Six is the length of "xmlns:", so "xmlns:cc" yields "cc".
    prefix = attribute.substr(6);
    return true;
}

void SplitName(std::string_view name, std::string_view& prefix, std::string_view& local) {
    // Splits at the first colon, so "a:b:c" gives prefix "a" and local "b:c"; a name with no colon
    // has an empty prefix.
    const std::size_t colon = name.find(':');
    prefix = colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
    local = colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The namespace declarations in scope, one stack of URIs per prefix, so a lookup costs the same at
// any depth.
class Scopes {
public:
    // Pushes each declaration onto its prefix's stack and records how many this element made, so
    // that Leave pops exactly those.
    void Enter(const pugi::xml_node& element) {
        std::size_t count = 0;
        for (const pugi::xml_attribute attribute : element.attributes()) {
            std::string_view prefix;
            if (!DeclaredPrefix(attribute.name(), prefix)) continue;
            bindings_[std::string(prefix)].push_back(attribute.value());
            declared_.push_back(prefix);
            ++count;
        }
        counts_.push_back(count);
    }

    void Leave() {
        // Pops in the reverse order of Enter; declared_ holds the prefixes of all open elements,
        // innermost last.
        for (std::size_t i = counts_.back(); i > 0; --i) {
            const auto binding = bindings_.find(declared_.back());
            binding->second.pop_back();
            declared_.pop_back();
        }
        counts_.pop_back();
    }

    // Empty when the prefix is bound nowhere (or unbound again with xmlns="").
    std::string_view Lookup(std::string_view prefix) const {
        const auto binding = bindings_.find(prefix);
        return binding == bindings_.end() || binding->second.empty() ? std::string_view()
                                                                     : binding->second.back();
    }

private:
    std::map<std::string, std::vector<const char*>, std::less<>> bindings_;
    std::vector<std::string_view> declared_;
    std::vector<std::size_t> counts_;
};

void Rename(pugi::xml_node element, const Scopes& scopes) {
    const std::string_view name = element.name();
    std::string_view prefix, local;
    SplitName(name, prefix, local);
    const std::string_view uri = scopes.Lookup(prefix);
    const char* canonical = uri == kCxF2Namespace ? "CxF:" : uri == kCxF3Namespace ? "cc:" : nullptr;
    if (canonical != nullptr) {
        const std::string wanted = canonical + std::string(local);
        if (name != wanted) element.set_name(wanted.c_str());
    } else if (name.starts_with("CxF:") || name.starts_with("cc:")) {
        // A name no reader looks for: XML names cannot start with '-'.
        element.set_name(std::string("-").append(name).c_str());
    }
}

// Skips text, comments and other non-element nodes; a null node stays null.
pugi::xml_node NextElement(pugi::xml_node node) {
    while (node && node.type() != pugi::node_element) node = node.next_sibling();
    return node;
}

}  // namespace

RootName ReadRootName(const pugi::xml_node& root) {
    std::string_view prefix, local;
    SplitName(root.name(), prefix, local);
    // For "cc:CxF" with xmlns:cc on the root, prefix is "cc", local is "CxF", uri is the bound
    // value and declared is true; only the root's own attributes are read.
    RootName result{std::string(prefix), std::string(local), "", false};
    for (const pugi::xml_attribute attribute : root.attributes()) {
        std::string_view declared;
        if (DeclaredPrefix(attribute.name(), declared) && declared == prefix) {
            result.uri = attribute.value();
            result.declared = true;
        }
    }
    return result;
}

void CanonicalizeCxFNames(pugi::xml_node root) {
    Scopes scopes;
    pugi::xml_node node = NextElement(root);
    if (!node) return;
    for (;;) {
        // Declarations are taken in before renaming, since an element may bind the very prefix its
        // own name uses.
        scopes.Enter(node);
        Rename(node, scopes);
        if (const pugi::xml_node child = NextElement(node.first_child())) {
            node = child;
            continue;
        }
        for (;;) {
            // Climbs until a later sibling is found, closing the scope of each element it leaves;
            // arriving back at root ends the walk, so root's own siblings are never visited.
            scopes.Leave();
            if (node == root) return;
            if (const pugi::xml_node next = NextElement(node.next_sibling())) {
                node = next;
                break;
            }
            node = node.parent();
        }
    }
}

}  // namespace Pigmo
