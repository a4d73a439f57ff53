// The browser's search and the file that keeps its window's place, without a display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/editor/ColorSearch.h"
#include "apps/editor/WindowPlace.h"
#include "tests/support/TempFolder.h"

namespace {

// One query, a color's name, category and tags, and whether the query should match.
struct SearchCase {
    const char* query;
    const char* name;
    const char* category;
    std::vector<std::string_view> tags;
    bool matches;
};

class Search : public testing::TestWithParam<SearchCase> {};

TEST_P(Search, FindsTheQueryInNameCategoryOrTags) {
    const SearchCase& c = GetParam();
    EXPECT_EQ(MatchesSearch(c.query, c.name, c.category, c.tags), c.matches)
        << '"' << c.query << "\" in " << c.name << " / " << c.category;
}

// The query is trimmed and compared without ASCII case, as one run of text within a single field.
// "medium g" fails against "Medium Reddish Orange", its category and its "medium" tag. An empty or
// blank query matches everything. "\xc3\x89" is not folded to "\xc3\xa9".
INSTANTIATE_TEST_SUITE_P(
    Queries, Search,
    testing::Values(SearchCase{"medium g", "Medium Gray", "White/Gray/Black", {}, true},
                    SearchCase{"MEDIUM GRAY", "Medium Gray", "", {}, true},
                    SearchCase{"  medium g ", "Medium Gray", "", {}, true},
                    // The words in their order: a phrase, not any of its words.
                    SearchCase{"gray medium", "Medium Gray", "", {}, false},
                    SearchCase{"medium g", "Medium Reddish Orange", "Orange", {"medium"}, false},
                    SearchCase{"white/", "Light Gray", "White/Gray/Black", {}, true},
                    SearchCase{"centroid 265", "Medium Gray", "", {"medium", "centroid 265"}, true},
                    SearchCase{"centroid 266", "Medium Gray", "", {"medium", "centroid 265"}, false},
                    SearchCase{"", "Anything", "", {}, true},
                    SearchCase{"   ", "Anything", "", {}, true},
                    // Bytes beyond ASCII are compared as they are.
                    SearchCase{"\xc3\xa9", "Caf\xc3\xa9", "", {}, true},
                    SearchCase{"\xc3\x89", "Caf\xc3\xa9", "", {}, false}));

// One window-place file text, whether it should parse, the size, and whether a position is given
// with its values.
struct PlaceCase {
    const char* text;
    bool valid;
    int width, height;
    bool placed;
    int x, y;
};

class PlaceText : public testing::TestWithParam<PlaceCase> {};

// A file that parses must survive a format-and-parse round trip with the same text.
TEST_P(PlaceText, ReadsOnlyAWholeSaneFile) {
    const PlaceCase& c = GetParam();
    const std::optional<WindowPlace> place = ParseWindowPlace(c.text);
    ASSERT_EQ(place.has_value(), c.valid) << c.text;
    if (!place) return;
    EXPECT_EQ(place->width, c.width);
    EXPECT_EQ(place->height, c.height);
    ASSERT_EQ(place->x.has_value() && place->y.has_value(), c.placed);
    if (c.placed) {
        EXPECT_EQ(*place->x, c.x);
        EXPECT_EQ(*place->y, c.y);
    }
    // What is written reads back the same.
    const std::optional<WindowPlace> again = ParseWindowPlace(FormatWindowPlace(*place));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(FormatWindowPlace(*again), FormatWindowPlace(*place));
}

// Lines may come in any order, and the final newline is optional. The size is required and the
// position is not, and a negative position is kept. Refused: a width of 100, a height of 99999, an
// extra or missing number, "8e2", a position beyond int range, an unknown line, and an empty file.
INSTANTIATE_TEST_SUITE_P(
    Files, PlaceText,
    testing::Values(PlaceCase{"size 1120 760\nposition 40 30\n", true, 1120, 760, true, 40, 30},
                    PlaceCase{"size 800 600\n", true, 800, 600, false, 0, 0},
                    PlaceCase{"position -20 0\nsize 400 400", true, 400, 400, true, -20, 0},
                    PlaceCase{"position 40 30\n", false, 0, 0, false, 0, 0},
                    PlaceCase{"size 100 600\n", false, 0, 0, false, 0, 0},
                    PlaceCase{"size 800 99999\n", false, 0, 0, false, 0, 0},
                    PlaceCase{"size 800 600 2\n", false, 0, 0, false, 0, 0},
                    PlaceCase{"size 800\n", false, 0, 0, false, 0, 0},
                    PlaceCase{"size 8e2 600\n", false, 0, 0, false, 0, 0},
                    PlaceCase{"size 800 600\nposition 99999999999 0\n", false, 0, 0, false, 0, 0},
                    PlaceCase{"size 800 600\ncolor red\n", false, 0, 0, false, 0, 0},
                    PlaceCase{"", false, 0, 0, false, 0, 0}));

class PlaceFile : public TempFolder {};

// Writing creates the missing "config/pigmo" folders, and reading a file that does not exist gives
// no value.
TEST_F(PlaceFile, IsWrittenWithItsFolderAndReadBack) {
    const std::string path = root_ + "/config/pigmo/editor-window";
    WindowPlace place;
    place.width = 900;
    place.height = 700;
    place.x = 12;
    place.y = 34;
    WriteWindowPlace(path, place);
    const std::optional<WindowPlace> read = ReadWindowPlace(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->width, 900);
    EXPECT_EQ(read->height, 700);
    EXPECT_EQ(read->x, 12);
    EXPECT_EQ(read->y, 34);
    EXPECT_FALSE(ReadWindowPlace(root_ + "/missing").has_value());
    // A folder where the file should be: written nowhere, said clearly.
    Write("blocked/pigmo", "a file, not a folder");
    // Here "pigmo" is a file, so the folder cannot be made and the write throws.
    EXPECT_THROW(WriteWindowPlace(root_ + "/blocked/pigmo/editor-window", place), std::runtime_error);
}

// The environment is saved first and restored at the end. An absolute XDG_CONFIG_HOME is used;
// otherwise HOME/.config is; with neither set, the name is empty.
TEST(PlaceFileName, FollowsXdgConfigHomeThenHome) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const std::string savedConfig = config ? config : "", savedHome = home ? home : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(WindowPlaceFile(), "/cfg/pigmo/editor-window");
    // A relative XDG_CONFIG_HOME is ignored, as the base directory rules say.
    setenv("XDG_CONFIG_HOME", "cfg", 1);
    EXPECT_EQ(WindowPlaceFile(), "/home/someone/.config/pigmo/editor-window");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    EXPECT_EQ(WindowPlaceFile(), "");
    if (config) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    if (home) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
