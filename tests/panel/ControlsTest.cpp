// The palette, information and chart controls painted off screen and driven by mouse messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "pigmo/ColorMap.h"
#include "platform/ui/Desktop.h"
#include "plugin/panel/InformationControl.h"
#include "plugin/panel/PaletteControl.h"
#include "plugin/panel/SpectralChart.h"
#include "tests/support/SurfacePixel.h"
#include <maxapi.h>

namespace {

using Pigmo::IColorInformation;
using Pigmo::IColorPalletteUser;

// A color with a name, an sRGB triple and optionally a curve.
class FakeColor final : public IColorInformation {
public:
    // Stores the name and sRGB; lab and curve stay public so a test can set them after
    // construction.
    FakeColor(std::string name, float r, float g, float b) : name_(std::move(name)), sRGB_{r, g, b} {}
    const char* GetName() const override { return name_.c_str(); }
    const char* GetCategory() const override { return "Reds"; }
    const float* GetSRGB() const override { return sRGB_; }
    // Linear RGB is the same array as sRGB, so both getters report identical values.
    const float* GetLinearRGB() const override { return sRGB_; }
    const float* GetLab() const override { return lab; }
    // An empty curve reports no data at all, null with a count of 0; the chart test fills it with
    // 36 values.
    const float* GetSpectralReflectance() const override { return curve.empty() ? nullptr : curve.data(); }
    int GetSpectralReflectanceCount() const override { return static_cast<int>(curve.size()); }
    const char* GetTag(unsigned int) const override { return nullptr; }
    int GetTagCount() const override { return 0; }

    // Shown as "50.0, -3.0, 10.0" in the information test, one decimal each.
    float lab[3] = {50.0f, -3.04f, 10.0f};
    std::vector<float> curve;

private:
    std::string name_;
    float sRGB_[3];
};

class FakeBook final : public IColorPalletteUser {
public:
    // Names run C0, C1 and so on; red is i mod 256, green 40 for each whole 256 by integer
    // division, blue always 200, so color 299 is (43, 40, 200) and differs from color 43 at (43,
    // 0, 200).
    explicit FakeBook(int count) {
        // Distinct colors: the index spread over red and green.
        for (int i = 0; i < count; ++i)
            colors.emplace_back(std::to_string(i).insert(0, 1, 'C'), static_cast<float>(i % 256),
                                static_cast<float>(i / 256 * 40), 200.0f);
    }
    unsigned int GetColorCount() override { return static_cast<unsigned int>(colors.size()); }
    const IColorInformation* GetColor(unsigned int index) override { return &colors[index]; }
    void SelectColor(int index) override { selected = index; }
    int GetSelectedIndex() override { return selected; }
    // Stores the requested position as given, without clamping, and returns it, so the mouse tests
    // see exactly what the control asked for, INT_MAX and INT_MIN included.
    int SetScrollPosition(int index) override { return scroll = index; }
    int GetScrollPosition() override { return scroll; }

    std::vector<FakeColor> colors;
    int selected = -1;
    int scroll = 0;
};

// The top-level host needs only default handling; the behavior under test lives in the child
// control's procedure.
LRESULT CALLBACK PlainHost(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

COLORREF Scheme(ColorId id) {
    return GetColorManager()->GetColor(id);
}

// One control of a class in a top-level window of its size, painted off screen.
class Control : public testing::Test {
protected:
    // Registers the control's class with the given procedure and a host class, then creates a
    // popup of the given size holding the control as a child that fills it from the origin.
    void Open(const char* className, WNDPROC procedure, int width, int height, const void* owner) {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.lpszClassName = className;
        RegisterClassA(&windowClass);  // a second registration of the same class is refused, harmlessly
        windowClass.lpfnWndProc = PlainHost;
        windowClass.lpszClassName = "ControlTestHost";
        RegisterClassA(&windowClass);
        top_ = CreateWindowExA(0, "ControlTestHost", "", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                               nullptr, nullptr);
        control_ = CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE, 0, 0, width, height, top_,
                                   reinterpret_cast<HMENU>(std::uintptr_t{1}), nullptr, nullptr);
        // The owner, a book, a color or null, reaches the control only through its user data, set
        // once the window exists.
        SetWindowLongPtrA(control_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
        // Records every text the platform layer draws; the hook captures this, which is why
        // TearDown clears it before the fixture goes away.
        Pigmo::Platform::SetTextHook(
            [this](const Pigmo::Platform::DrawnText& text) { texts_.push_back(text); });
    }
    void TearDown() override {
        Pigmo::Platform::SetTextHook({});
        // Destroying the top-level window also destroys its child control.
        DestroyWindow(top_);
    }
    void Paint() {
        // Clears the record first so Texts() and texts_ hold only what this paint drew.
        texts_.clear();
        // Invalidating with erase set makes the paint redraw the background as well as the
        // content.
        InvalidateRect(control_, nullptr, TRUE);
        Pigmo::Platform::PaintWindows(top_);
    }
    // Coordinates are on the top-level surface, which match the control's own because it sits at
    // the origin.
    COLORREF Pixel(int x, int y) const { return SurfacePixel(Pigmo::Platform::WindowSurface(top_), x, y); }
    void Mouse(UINT message, int x, int y) { Pigmo::Platform::ForwardMouse(top_, message, x, y); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> all;
        for (const auto& text : texts_) all.push_back(text.text);
        return all;
    }

    HWND top_ = nullptr;
    HWND control_ = nullptr;
    std::vector<Pigmo::Platform::DrawnText> texts_;
};

// Truncates each channel; FakeBook colors are whole numbers, so nothing is lost for them.
COLORREF ColorOf(const FakeColor& color) {
    const float* c = color.GetSRGB();
    return RGB(static_cast<int>(c[0]), static_cast<int>(c[1]), static_cast<int>(c[2]));
}

// A 200 x 126 palette: the strip is x 150..190, the swatches x 0..130; 120 pixels of height to share.
constexpr int kWidth = 200, kHeight = 126;

using Palette = Control;

TEST_F(Palette, EmptyBookSaysSoInTheLowerHalf) {
    FakeBook book(0);
    Open("ColorPallette", Pigmo::ColorMap::ColorPalletteProc, kWidth, kHeight,
         static_cast<IColorPalletteUser*>(&book));
    Paint();
    ASSERT_EQ(texts_.size(), 1u);
    EXPECT_EQ(texts_[0].text, "- No Colors Present -");
    // The message sits at the vertical middle, 126 / 2 = 63.
    EXPECT_EQ(texts_[0].rect.top, kHeight / 2);
    EXPECT_EQ(texts_[0].format, DT_CENTER);
    EXPECT_EQ(texts_[0].face, "Times New Roman");
    EXPECT_EQ(Pixel(5, 5), Scheme(0));
    EXPECT_EQ(Pixel(170, 60), Scheme(0));  // no strip
    // The mouse does nothing.
    Mouse(WM_LBUTTONDOWN, 170, 100);
    // A press in the strip of an empty book leaves the scroll at 0 and takes no mouse capture.
    EXPECT_EQ(book.scroll, 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Palette, ThreeColorsThreeRowsBandsAndMarkers) {
    FakeBook book(3);
    book.selected = 1;
    Open("ColorPallette", Pigmo::ColorMap::ColorPalletteProc, kWidth, kHeight,
         static_cast<IColorPalletteUser*>(&book));
    Paint();
    // Bands of 40 pixels: 2..42, 42..82, 82..122.
    for (const auto& [y, i] : {std::pair{20, 0}, {60, 1}, {100, 2}})
        EXPECT_EQ(Pixel(170, y), ColorOf(book.colors[i])) << y;
    // The scroll marker beside band 0 in the text color, the pick's beside band 1.
    EXPECT_EQ(Pixel(143, 5), Scheme(1));
    EXPECT_EQ(Pixel(196, 5), Scheme(1));
    EXPECT_EQ(Pixel(143, 45), Scheme(61));
    // Rows of 120 / 7 pixels: three swatches with their labels, then nothing.
    EXPECT_EQ(Pixel(60, 3), ColorOf(book.colors[0]));
    EXPECT_EQ(Pixel(60, 20), ColorOf(book.colors[1]));
    EXPECT_EQ(Pixel(60, 37), ColorOf(book.colors[2]));
    EXPECT_EQ(Pixel(60, 80), Scheme(0));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"C0", "C1", "C2"}));
    // The thick frame around the picked row.
    EXPECT_EQ(Pixel(60, 17), Scheme(61));
}

TEST_F(Palette, ManyColorsOverlapLaterOnTopAndOnlyVisibleRowsAreFramed) {
    FakeBook book(300);
    book.scroll = 299;
    book.selected = 3;
    Open("ColorPallette", Pigmo::ColorMap::ColorPalletteProc, kWidth, kHeight,
         static_cast<IColorPalletteUser*>(&book));
    Paint();
    // 300 bands in 120 pixels overlap, later ones on top: down the strip the colors come in book order.
    int previous = -1;
    // Samples every fourth row from 2 to 118, 30 in all; since FakeBook colors are distinct,
    // find_if names the one color each sample shows.
    for (int y = 2; y < 120; y += 4) {
        const auto shown = std::find_if(book.colors.begin(), book.colors.end(),
                                        [&](const FakeColor& c) { return ColorOf(c) == Pixel(170, y); });
        ASSERT_NE(shown, book.colors.end()) << y;
        // Strictly increasing indices down the strip show that later bands cover earlier ones
        // where they overlap.
        EXPECT_GT(shown - book.colors.begin(), previous) << y;
        previous = static_cast<int>(shown - book.colors.begin());
    }
    // The lowest sample must show one of the last nine colors.
    EXPECT_GT(previous, 290);
    // Scrolled to the last color: one row, and no frame for the pick above it.
    EXPECT_EQ(Texts(), std::vector<std::string>{"C299"});
    EXPECT_EQ(Pixel(60, 3), ColorOf(book.colors[299]));
    // y 30 lies in the second row, which stays empty because the book ends at C299.
    EXPECT_EQ(Pixel(60, 30), Scheme(0));
}

// One mouse scenario: a book of count colors, a starting scroll, messages at points in control
// coordinates, and the scroll and pick expected afterwards.
struct MouseCase {
    const char* name;
    int count;
    int scroll;
    std::vector<std::pair<UINT, POINT>> moves;
    int expectedScroll;
    int expectedPick;
};

class PaletteMouse : public Control, public testing::WithParamInterface<MouseCase> {};

TEST_P(PaletteMouse, ScrollsInTheStripAndPicksOverTheSwatches) {
    const MouseCase& c = GetParam();
    FakeBook book(c.count);
    book.scroll = c.scroll;
    Open("ColorPallette", Pigmo::ColorMap::ColorPalletteProc, kWidth, kHeight,
         static_cast<IColorPalletteUser*>(&book));
    Paint();
    // Messages are replayed in order, each at its own point.
    for (const auto& [message, point] : c.moves) Mouse(message, point.x, point.y);
    // In the drag case, y 63, halfway down 126 pixels, is expected to give 25 of 50 colors, and
    // that value must survive the later move out to x 300 at y 90.
    EXPECT_EQ(book.scroll, c.expectedScroll);
    EXPECT_EQ(book.selected, c.expectedPick);
    // Each scenario ends with a button-up, after which no window may keep the mouse capture.
    EXPECT_EQ(GetCapture(), nullptr);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PaletteMouse, testing::Values(
    MouseCase{"StripTopScrollsToTheFirst", 50, 10, {{WM_LBUTTONDOWN, {150, 0}}, {WM_LBUTTONUP, {150, 0}}}, 0, -1},
    MouseCase{"StripBottomScrollsToTheLast", 50, 0, {{WM_LBUTTONDOWN, {190, 125}}, {WM_LBUTTONUP, {190, 125}}}, 49, -1},
    MouseCase{"DragAlongTheStrip", 50, 0, {{WM_LBUTTONDOWN, {170, 0}}, {WM_MOUSEMOVE, {170, 63}},
                                           {WM_MOUSEMOVE, {300, 90}}, {WM_LBUTTONUP, {300, 90}}}, 25, -1},
    MouseCase{"LowRowsOfAShortBookPickTheLast", 3, 0, {{WM_LBUTTONDOWN, {60, 120}}, {WM_LBUTTONUP, {60, 120}}}, 0, 2},
    MouseCase{"RowOffTheScrollPosition", 50, 10, {{WM_LBUTTONDOWN, {0, 40}}, {WM_LBUTTONUP, {0, 40}}}, 10, 12},
    MouseCase{"NegativeScrollStillPicksFromZero", 50, -5, {{WM_LBUTTONDOWN, {130, 0}}, {WM_LBUTTONUP, {130, 0}}}, -5, 0},
    MouseCase{"GapBetweenSwatchesAndStripDoesNothing", 50, 0, {{WM_LBUTTONDOWN, {140, 60}}, {WM_LBUTTONUP, {140, 60}}}, 0, -1},
    // No scroll position overflows the arithmetic, painting or picking.
    MouseCase{"LargestScrollPicksTheLast", 50, INT_MAX, {{WM_LBUTTONDOWN, {60, 120}}, {WM_LBUTTONUP, {60, 120}}}, INT_MAX, 49},
    MouseCase{"SmallestScrollPicksTheFirst", 50, INT_MIN, {{WM_LBUTTONDOWN, {60, 120}}, {WM_LBUTTONUP, {60, 120}}}, INT_MIN, 0}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

using Information = Control;

TEST_F(Information, ShowsPlaceholdersWithoutAColor) {
    // A null owner means no color, so each field shows its placeholder.
    Open("ColorInformation", Pigmo::ColorMap::ColorInformationProc, 198, 38, nullptr);
    Paint();
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"N/A", "N/A", "L*a*b*", "*, *, *", "sRGB", "*, *, *", "HTML", "#*"}));
    EXPECT_EQ(Pixel(190, 30), Scheme(0));
}

TEST_F(Information, WritesTheColorWithItsFonts) {
    // The sRGB field rounds, 254.6 to 255 and 128.6 to 129, while the HTML code #FE0080 is 254, 0,
    // 128, each channel truncated.
    FakeColor color("Red 032", 254.6f, 0.4f, 128.6f);
    Open("ColorInformation", Pigmo::ColorMap::ColorInformationProc, 198, 200,
         static_cast<IColorInformation*>(&color));
    Paint();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Red 032", "Reds", "L*a*b*", "50.0, -3.0, 10.0", "sRGB",
                                                 "255, 0, 129", "HTML", "#FE0080"}));
    // The name stands out from the labels; the values from their labels.
    ASSERT_EQ(texts_.size(), 8u);
    EXPECT_EQ(texts_[0].weight, FW_BOLD);
    EXPECT_GT(texts_[0].height, texts_[2].height);
    EXPECT_NE(texts_[2].weight, texts_[3].weight);
    EXPECT_NE(texts_[2].color, texts_[3].color);
    // A label and its value share a top, and the next value line sits lower.
    EXPECT_EQ(texts_[2].rect.top, texts_[3].rect.top);
    EXPECT_LT(texts_[3].rect.top, texts_[5].rect.top);
}

using Chart = Control;

// A 314 x 110 chart: the plot spans x 24..290 and y 1..109.
TEST_F(Chart, LabelsTheGridAndPlotsTheCurve) {
    FakeColor color("Grey", 128, 128, 128);
    // 36 values at 0.5 with 1.0 first and 0.0 last put one marker at the top, one at the bottom
    // and one at half height.
    color.curve.assign(36, 0.5f);
    color.curve[0] = 1.0f;
    color.curve[35] = 0.0f;
    Open("SpectralChart", Pigmo::ColorMap::SpectralChartProc, 314, 110,
         static_cast<IColorInformation*>(&color));
    Paint();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1", "0.89", "0.78", "0.67", "0.56", "0.44", "0.33", "0.22",
                                                 "0.11", "0"}));
    // Each label on its grid line, a tenth of the 108-pixel plot apart.
    for (std::size_t i = 0; i < texts_.size(); ++i) EXPECT_EQ(texts_[i].rect.top, 1 + int(i * 10.8)) << i;
    // y 11 is also the top of label 1, so the grid line and its label meet.
    EXPECT_EQ(Pixel(150, 11), Scheme(59));  // the second grid line
    EXPECT_EQ(Pixel(150, 30), Scheme(39));
    // Markers: the first at the left edge and height 0, the last at the right edge, 0.5 at half height.
    EXPECT_EQ(Pixel(24, 1), Scheme(60));
    // The last marker is one pixel inside the plot's right end at 290, with value 0 near the
    // bottom at y 107.
    EXPECT_EQ(Pixel(290 - 1, 107), Scheme(60));
    // Band 17 of 35 steps across 266 pixels: 266 x 17 / 35 = 129.2, truncated to 129, so x = 153;
    // y 54 is half of the 108-pixel plot, where its 0.5 belongs.
    const int middleX = 24 + static_cast<int>(266.0 * 17 / 35);
    EXPECT_EQ(Pixel(middleX, 54), Scheme(60));
}

}  // namespace
