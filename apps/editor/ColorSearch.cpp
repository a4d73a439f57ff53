/*
 * Decides whether a typed query matches a color. Blanks are trimmed from the query, which is then
 * searched for as a substring of the name, the category and each tag, with ASCII letters compared
 * without regard to case.
 */
#include "apps/editor/ColorSearch.h"

#include <algorithm>

namespace {

char Lower(char c) {
    // Only A to Z are folded; every other byte, including those of UTF-8 letters, must match
    // exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Contains(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char a, char b) { return Lower(a) == Lower(b); }) != text.end();
}

}  // namespace

bool MatchesSearch(std::string_view query, std::string_view name, std::string_view category,
                   const std::vector<std::string_view>& tags) {
    // Blanks typed around the words do not hide every color.
    const std::size_t first = query.find_first_not_of(" \t");
    if (first == std::string_view::npos) return true;
    // Spaces and tabs are trimmed from both ends, so "  red " searches for "red".
    query = query.substr(first, query.find_last_not_of(" \t") + 1 - first);
    if (Contains(name, query) || Contains(category, query)) return true;
    return std::any_of(tags.begin(), tags.end(), [&](std::string_view tag) { return Contains(tag, query); });
}
