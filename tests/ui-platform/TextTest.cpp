#include "tests/ui-platform/UiTest.h"

namespace {

// Draws text in a font on the canvas; answers what DrawTextA returned.
int DrawIn(UiTest::Canvas& canvas, HFONT font, const char* text, RECT rect, UINT format) {
    int result = 0;
    canvas.Paint([&](HDC dc) {
        SelectObject(dc, font);
        result = DrawTextA(dc, text, -1, &rect, format);
    });
    return result;
}

struct CellCase {
    const char* face;
    int height;
    int weight;
    int cell;
};

class FontCells : public testing::TestWithParam<CellCase> {};

// What the text hook reports (face, weight, color, rectangle) is checked by the controls' own tests.

// DrawTextA answers lines times the cell: a positive height is the cell, a negative one the em, whose
// cell follows from the face's ascent and descent (2288 and 2268 per 2048 for Liberation Sans and Serif).
TEST_P(FontCells, AreTheHeightGdiGives) {
    const CellCase& c = GetParam();
    UiTest::Canvas canvas(60, 80);
    const HFONT font = UiTest::Font(c.face, c.height, c.weight);
    EXPECT_EQ(DrawIn(canvas, font, "Ag", {0, 0, 60, 80}, DT_LEFT), c.cell);
    EXPECT_EQ(DrawIn(canvas, font, "Ag\nAg\r\nAg", {0, 0, 60, 80}, DT_LEFT), 3 * c.cell);
    EXPECT_EQ(DrawIn(canvas, font, "Ag\nAg", {0, 0, 60, 80}, DT_SINGLELINE), c.cell);
    EXPECT_EQ(DeleteObject(font), TRUE);
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontCells,
                         testing::Values(CellCase{"Times New Roman", 20, FW_BOLD, 20},
                                         CellCase{"Times New Roman", -16, 0, 17}));

struct PlacementCase {
    UINT format;
    int horizontal;  // the share of the free width left of the text, in halves: 0 left, 1 centre, 2 right
    int down;        // pixels below the top-aligned text
    int returned;
};

class Placement : public testing::TestWithParam<PlacementCase> {};

// A rectangle 100 wide and 30 high, a cell of 18: 12 pixels to spare below.
TEST_P(Placement, FollowsTheFormatFlags) {
    const PlacementCase& c = GetParam();
    const RECT rect{10, 5, 110, 35};
    const HFONT font = UiTest::Font("Arial", 18);
    UiTest::Canvas canvas(120, 40);
    DrawIn(canvas, font, "Wg", rect, DT_RIGHT);
    const RECT right = UiTest::InkBounds(canvas.Window());
    DrawIn(canvas, font, "Wg", rect, DT_LEFT);
    const RECT left = UiTest::InkBounds(canvas.Window());
    const LONG spare = right.left - left.left;
    EXPECT_GT(spare, 0);
    EXPECT_LE(right.right, rect.right);
    EXPECT_GE(left.left, rect.left);
    EXPECT_EQ(DrawIn(canvas, font, "Wg", rect, c.format), c.returned);
    const RECT ink = UiTest::InkBounds(canvas.Window());
    EXPECT_EQ(ink.left - left.left, spare * c.horizontal / 2);
    EXPECT_EQ(ink.top - left.top, c.down);
    DeleteObject(font);
}

INSTANTIATE_TEST_SUITE_P(DrawText, Placement,
                         testing::Values(PlacementCase{DT_CENTER, 1, 0, 18},
                                         // Without DT_SINGLELINE the vertical flags do nothing.
                                         PlacementCase{DT_BOTTOM, 0, 0, 18},
                                         // With it they answer the offset from the top to the text's bottom.
                                         PlacementCase{DT_SINGLELINE | DT_BOTTOM, 0, 12, 30},
                                         PlacementCase{DT_SINGLELINE | DT_VCENTER | DT_RIGHT, 2, 6, 24}));

}  // namespace
