#include "tests/ui-platform/UiTest.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Drawn with a red pen of the given width (0: the stock null pen) and a blue brush.
struct ShapeCase {
    const char* name;
    int penWidth;
    std::function<void(HDC)> draw;
    std::vector<std::string> expected;
};

class Shapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, CoverExactlyThePixelsGdiCovers) {
    const ShapeCase& c = GetParam();
    UiTest::Canvas canvas(static_cast<int>(c.expected[0].size()), static_cast<int>(c.expected.size()));
    canvas.Paint([&](HDC dc) {
        const HPEN pen = c.penWidth > 0 ? CreatePen(PS_SOLID, c.penWidth, kRed) : GetStockObject(NULL_PEN);
        const HBRUSH brush = CreateSolidBrush(kBlue);
        const HGDIOBJ oldPen = SelectObject(dc, pen);
        const HGDIOBJ oldBrush = SelectObject(dc, brush);
        c.draw(dc);
        EXPECT_EQ(SelectObject(dc, oldPen), pen);
        EXPECT_EQ(SelectObject(dc, oldBrush), brush);
        DeleteObject(pen);
        DeleteObject(brush);
    });
    const std::map<COLORREF, char> legend{
        {RGB(255, 255, 255), '.'}, {kRed, 'R'}, {kBlue, 'B'}, {GetSysColor(COLOR_HIGHLIGHT), 'H'}};
    EXPECT_EQ(UiTest::Picture(canvas.Window(), legend), c.expected) << c.name;
}

const POINT kSquares[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}, {3, 3}, {7, 3}, {7, 7}, {3, 7}};
const int kFours[] = {4, 4};

void Lines(HDC dc) {
    const POINT lines[][2] = {{{1, 1}, {5, 1}}, {{7, 1}, {7, 5}}, {{1, 3}, {4, 6}}, {{8, 6}, {5, 6}}};
    for (const auto& line : lines) {
        MoveToEx(dc, line[0].x, line[0].y, nullptr);
        LineTo(dc, line[1].x, line[1].y);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Gdi, Shapes, testing::Values(
    ShapeCase{"FillRect with a system color, right and bottom left out", 0, [](HDC dc) {
                  const RECT rect{2, 1, 6, 4};
                  FillRect(dc, &rect, reinterpret_cast<HBRUSH>(std::uintptr_t{COLOR_HIGHLIGHT + 1}));
              }, {"........", "..HHHH..", "..HHHH..", "..HHHH..", "........"}},
    ShapeCase{"Rectangle, one-pixel pen", 1, [](HDC dc) { Rectangle(dc, 1, 1, 7, 6); },
              {"........", ".RRRRRR.", ".RBBBBR.", ".RBBBBR.", ".RBBBBR.", ".RRRRRR.", "........"}},
    ShapeCase{"Rectangle, three-pixel pen centred on the outline", 3, [](HDC dc) { Rectangle(dc, 2, 2, 9, 9); },
              {"...........", ".RRRRRRRRR.", ".RRRRRRRRR.", ".RRRRRRRRR.", ".RRRBBBRRR.", ".RRRBBBRRR.",
               ".RRRBBBRRR.", ".RRRRRRRRR.", ".RRRRRRRRR.", ".RRRRRRRRR.", "..........."}},
    ShapeCase{"Rectangle, null pen fills one pixel less", 0, [](HDC dc) { Rectangle(dc, 1, 1, 6, 5); },
              {".......", ".BBBB..", ".BBBB..", ".BBBB..", ".......", "......."}},
    ShapeCase{"LineTo leaves out the end pixel, any direction", 1, Lines,
              {".........", ".RRRR..R.", ".......R.", ".R.....R.", "..R....R.", "...R.....", "......RRR"}},
    ShapeCase{"PolyPolygon fills by the alternate rule", 0,
              [](HDC dc) { EXPECT_EQ(PolyPolygon(dc, kSquares, kFours, 2), TRUE); },
              {"........", ".BBBB...", ".BBBB...", ".BB..BB.", ".BB..BB.", "...BBBB.", "...BBBB.", "........"}}));
// clang-format on

TEST(Gdi, DeletedOrStockObjectsAndEndedContextsAreHandledAsWindowsDoes) {
    UiTest::Canvas canvas(4, 4);
    HDC ended = nullptr;
    canvas.Paint([&](HDC dc) {
        ended = dc;
        const HBRUSH blue = CreateSolidBrush(kBlue);
        const HGDIOBJ white = SelectObject(dc, blue);
        EXPECT_EQ(white, GetStockObject(WHITE_BRUSH));
        EXPECT_EQ(DeleteObject(blue), TRUE);  // still selected: it draws until replaced
        EXPECT_EQ(DeleteObject(blue), FALSE);
        EXPECT_EQ(SelectObject(dc, blue), nullptr);
        SelectObject(dc, GetStockObject(NULL_PEN));
        Rectangle(dc, 0, 0, 3, 3);
        EXPECT_EQ(SelectObject(dc, white), blue);
        EXPECT_EQ(DeleteObject(GetStockObject(WHITE_BRUSH)), TRUE);  // stock objects stay
        EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), white);
    });
    EXPECT_EQ(UiTest::Pixel(canvas.Window(), 1, 1), kBlue);
    RECT rect{0, 0, 2, 2};
    EXPECT_EQ(SelectObject(ended, GetStockObject(WHITE_BRUSH)), nullptr);
    EXPECT_EQ(FillRect(ended, &rect, GetStockObject(WHITE_BRUSH)), 0);
    EXPECT_EQ(LineTo(ended, 1, 1), FALSE);
    EXPECT_EQ(DrawTextA(ended, "x", -1, &rect, DT_LEFT), 0);
    PAINTSTRUCT paint{ended, FALSE, {}};
    EXPECT_EQ(EndPaint(canvas.Window(), &paint), FALSE);
    EXPECT_EQ(GetStockObject(4), nullptr);  // BLACK_BRUSH is not in the subset
}

}  // namespace
