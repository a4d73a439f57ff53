// What the browser's search matches: a query within a color's name, category or tags.
#pragma once

#include <string_view>
#include <vector>

// Whether a color is one the browser's search asks for: the query, as typed and ignoring ASCII case,
// appears within the name, the category or one of the tags. An empty query (or one of blanks) asks
// for every color.
bool MatchesSearch(std::string_view query, std::string_view name, std::string_view category,
                   const std::vector<std::string_view>& tags);
