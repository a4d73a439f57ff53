/*
 * Window procedure for the palette control. It paints a vertical strip of every color in the
 * owner's book, with triangle markers at the scroll and picked indices. Beside it, it paints up to
 * seven named swatch rows starting at the scroll position. Presses and drags become
 * SetScrollPosition or SelectColor calls on the owner. The owner is read from user data for each
 * message. All geometry comes from AreasOf on the current client rectangle, so painting and hit
 * tests agree. Drag state lives in two file-wide flags: set on button down, used on mouse move,
 * cleared on button up. Mouse capture keeps moves arriving outside the window.
 */
#include "plugin/panel/PaletteControl.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "pigmo/ColorMap.h"
#include "plugin/Descriptor.h"
#include "plugin/panel/Truncate.h"
#include "resources/Resource.h"

namespace Pigmo::ColorMap {

namespace {

// The rows shown at once. This count is used both to draw the rows and to turn a click height into
// a row.
constexpr int kRows = 7;

// Host interface colors by id.
enum : ColorId { kBackground = 0, kText = 1, kLabelBackground = 7, kSelection = 61 };

// Shared by every palette window, as a press in one and a move in another would share them.
bool stripDragging = false;
// Set only by a press over the swatches and cleared by any button release.
bool swatchPicking = false;

// The drawn rectangles stop 3 pixels above the bottom, while the hit rectangles reach it, so a
// press on the bottom edge still counts.
struct Areas {
    RECT client;
    RECT stripDrawn, stripHit, swatchesDrawn, swatchesHit;
};

Areas AreasOf(HWND window) {
    Areas a{};
    GetClientRect(window, &a.client);
    const RECT& c = a.client;
    // The strip is 40 pixels wide, from 50 to 10 pixels left of the right edge. The swatches run
    // from the left edge to 70 pixels left of the right edge, leaving a 20-pixel gap for the
    // markers.
    a.stripDrawn = {c.right - 50, c.top, c.right - 10, c.bottom - 3};
    a.stripHit = {c.right - 50, c.top, c.right - 10, c.bottom};
    a.swatchesDrawn = {c.left, c.top, c.right - 70, c.bottom - 3};
    a.swatchesHit = {c.left, c.top, c.right - 70, c.bottom};
    return a;
}

// Edges included.
bool Inside(const RECT& r, int x, int y) {
    // With edges included, x equal to right or y equal to bottom still counts as inside.
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

IColorPalletteUser* OwnerOf(HWND window) {
    return reinterpret_cast<IColorPalletteUser*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// Each sRGB channel truncated, its low byte kept.
COLORREF ColorOf(const IColorInformation& color) {
    const float* sRGB = color.GetSRGB();
    // For example, a channel of 254.9 gives 254.
    return RGB(Truncate(sRGB[0]) & 0xFF, Truncate(sRGB[1]) & 0xFF, Truncate(sRGB[2]) & 0xFF);
}

void Marker(HDC dc, const RECT& band) {
    // The tip sits 3.5 pixels below the band top, truncated, so each triangle is 7 pixels tall and
    // points at the band.
    const LONG middle = static_cast<LONG>(band.top + 3.5);
    // One triangle stands 10 pixels out from the strip's left side and the other 10 pixels out
    // from its right side, so both sit outside the colored bands.
    const POINT points[6] = {{band.left - 10, band.top},      {band.left - 10, band.top + 7},
                             {band.left - 1, middle},         {band.right + 10, band.top},
                             {band.right + 10, band.top + 7}, {band.right + 1, middle}};
    // Two polygons of three points each.
    const int counts[2] = {3, 3};
    PolyPolygon(dc, points, counts, 2);
}

void Paint(HWND window, IColorPalletteUser& owner) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    IColorManager* colors = GetColorManager();
    const Areas a = AreasOf(window);
    const RECT& c = a.client;
    const HBRUSH background = CreateSolidBrush(colors->GetColor(kBackground));
    const HFONT font = CreateFontA(12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Times New Roman");
    const HGDIOBJ oldFont = SelectObject(dc, font);
    const HGDIOBJ oldBrush = SelectObject(dc, background);
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    FillRect(dc, &c, background);

    const unsigned int count = owner.GetColorCount();
    // These stay null on the empty path, and the cleanup below skips nulls.
    HBRUSH labelBrush = nullptr, textBrush = nullptr, selectionBrush = nullptr;
    HPEN textPen = nullptr, framePen = nullptr, selectionPen = nullptr;
    // An empty book draws only a centered message whose top is at the vertical middle. A missing
    // resource string gives "-  -".
    if (count == 0) {
        SetTextColor(dc, colors->GetColor(kText));
        SetBkMode(dc, TRANSPARENT);
        RECT message = c;
        message.top = c.top + (c.bottom - c.top) / 2;
        const MCHAR* none = GetString(IDS_NO_COLORS_PRESENT);
        const std::string text = "- " + std::string(none != nullptr ? none : "") + " -";
        DrawTextA(dc, text.c_str(), -1, &message, DT_CENTER);
    } else {
        labelBrush = CreateSolidBrush(colors->GetColor(kLabelBackground));
        textBrush = CreateSolidBrush(colors->GetColor(kText));
        selectionBrush = CreateSolidBrush(colors->GetColor(kSelection));
        textPen = CreatePen(PS_SOLID, 1, colors->GetColor(kText));
        framePen = CreatePen(PS_SOLID, 3, colors->GetColor(kSelection));
        selectionPen = CreatePen(PS_SOLID, 1, colors->GetColor(kSelection));
        const int scroll = owner.GetScrollPosition();
        const int selected = owner.GetSelectedIndex();

        SelectObject(dc, background);
        SelectObject(dc, textPen);
        const RECT& strip = a.stripDrawn;
        Rectangle(dc, strip.left, strip.top, strip.right, strip.bottom);
        // Every color as a band; with more colors than pixels the bands overlap, later ones on top.
        const float step = static_cast<float>(strip.bottom - c.top - 3) / static_cast<float>(count);
        // Starting at 1 and adding 1 to the floor puts the first band at 2, inside the strip's
        // 1-pixel frame.
        float y = 1.0f;
        for (unsigned int i = 0; i < count; ++i) {
            RECT band;
            band.top = static_cast<LONG>(std::floor(y)) + 1;
            band.bottom = static_cast<LONG>(static_cast<float>(band.top) + step + 1.0f);
            band.left = strip.left + 1;
            band.right = strip.right - 1;
            const HBRUSH brush = CreateSolidBrush(ColorOf(*owner.GetColor(i)));
            FillRect(dc, &band, brush);
            DeleteObject(brush);
            y += step;
            if (static_cast<int>(i) == scroll) {
                SelectObject(dc, textPen);
                SelectObject(dc, textBrush);
                Marker(dc, band);
            }
            // The pick's marker is drawn after the scroll marker, so it covers it when both are on
            // the same color.
            if (static_cast<int>(i) == selected) {
                SelectObject(dc, selectionPen);
                SelectObject(dc, selectionBrush);
                Marker(dc, band);
            }
        }

        SelectObject(dc, background);
        SelectObject(dc, textPen);
        const RECT& swatches = a.swatchesDrawn;
        Rectangle(dc, swatches.left, swatches.top, swatches.right, c.bottom - 2);
        // Wide enough that no scroll position overflows.
        const long long first = std::max(scroll, 0);
        // Near the end of the book fewer than seven rows are drawn.
        const long long last = std::min<long long>(first + kRows, count);
        // For example, 197 pixels split into seven rows gives about 28.1 pixels per row.
        const double rowHeight = (swatches.bottom - c.top - 3) / static_cast<double>(kRows);
        for (long long i = first; i < last; ++i) {
            const IColorInformation& color = *owner.GetColor(static_cast<unsigned int>(i));
            const int t = static_cast<int>((i - first) * rowHeight);
            RECT swatch;
            swatch.top = c.top + t + 1;
            // Twelve pixels under each swatch are left for its name. The min keeps the swatch
            // inside the frame.
            swatch.bottom = std::min(swatches.bottom - 1, static_cast<LONG>(swatch.top + rowHeight - 12.0));
            swatch.left = c.left + 1;
            swatch.right = swatches.right - 1;
            const HBRUSH brush = CreateSolidBrush(ColorOf(color));
            FillRect(dc, &swatch, brush);
            RECT label = {swatch.left, swatch.bottom, swatch.right, swatch.bottom + 12};
            FillRect(dc, &label, labelBrush);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, colors->GetColor(kText));
            DrawTextA(dc, color.GetName(), -1, &label, DT_CENTER);
            // The picked row gets a 3-pixel frame around its swatch and label, with a null brush
            // so the inside stays visible.
            if (i == selected) {
                SelectObject(dc, GetStockObject(NULL_BRUSH));
                SelectObject(dc, framePen);
                Rectangle(dc, c.left + 1, c.top + t, swatches.right - 1,
                          static_cast<int>(c.top + t + rowHeight + 1.0));
            }
            DeleteObject(brush);
        }
    }

    SelectObject(dc, oldFont);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    // Objects are deleted only after the originals are back in the DC. Nulls from the empty path
    // are skipped.
    for (const HGDIOBJ object :
         {background, labelBrush, textBrush, selectionBrush, textPen, framePen, selectionPen, font})
        if (object != nullptr) DeleteObject(object);
    EndPaint(window, &paint);
}

// index within 0 .. count - 1, computed wide so that no owner's scroll position or count overflows.
int IndexWithin(double index, unsigned int count) {
    // The value is truncated, then clamped. For example, 12.7 with a count of 10 gives 9, and -0.4
    // gives 0. The INT_MAX cap keeps the cast in range.
    const double highest = std::min<double>(count - 1.0, INT_MAX);
    return static_cast<int>(std::clamp(std::trunc(index), 0.0, highest));
}

void ScrollTo(HWND window, IColorPalletteUser& owner, int x, int y) {
    const Areas a = AreasOf(window);
    if (!Inside(a.stripHit, x, y)) return;
    const unsigned int count = owner.GetColorCount();
    const double height = a.client.bottom - a.client.top;
    // The height maps linearly onto the book. For example, with 100 colors, a height of 203 and y
    // of 101, the index is 49.75, which becomes 49.
    owner.SetScrollPosition(IndexWithin(static_cast<double>(count) * (y - a.client.top) / height, count));
    InvalidateRect(window, nullptr, FALSE);
}

void PickAt(HWND window, IColorPalletteUser& owner, int x, int y) {
    const Areas a = AreasOf(window);
    if (!Inside(a.swatchesHit, x, y)) return;
    const unsigned int count = owner.GetColorCount();
    const double height = a.client.bottom - a.client.top;
    // For example, y of 60 with a height of 203 gives 7 × 60 / 203 ≈ 2.07, so row 2. The row is
    // added to the scroll position and clamped to the book.
    const int row = static_cast<int>(kRows * (y - a.client.top) / height);
    owner.SelectColor(IndexWithin(static_cast<double>(owner.GetScrollPosition()) + row, count));
    InvalidateRect(window, nullptr, FALSE);
}

}  // namespace

LRESULT CALLBACK ColorPalletteProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Read for every message, so a changed or cleared owner takes effect at once.
    IColorPalletteUser* owner = OwnerOf(window);
    // The owner is asked only for what a message needs: it may be gone by the time the window is.
    const auto active = [owner] { return owner != nullptr && owner->GetColorCount() > 0; };
    // Decoded for every message but used only by the mouse messages.
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    switch (message) {
        case WM_PAINT:
            // With no owner, BeginPaint and EndPaint still validate the area, so WM_PAINT is not
            // sent again.
            if (owner != nullptr) {
                Paint(window, *owner);
            } else {
                PAINTSTRUCT paint;
                BeginPaint(window, &paint);
                EndPaint(window, &paint);
            }
            return 0;
        case WM_LBUTTONDOWN:
            if (!active()) return 0;
            // Capture keeps mouse moves and the release coming here even outside the window.
            SetCapture(window);
            if (Inside(AreasOf(window).stripHit, x, y)) {
                stripDragging = true;
                ScrollTo(window, *owner, x, y);
            } else if (Inside(AreasOf(window).swatchesHit, x, y)) {
                swatchPicking = true;
                PickAt(window, *owner, x, y);
            }
            return 0;
        case WM_MOUSEMOVE:
            if (!active()) return 0;
            // The flag set at press decides the action. Points outside the matching hit rectangle
            // are then ignored by ScrollTo and PickAt.
            if (stripDragging)
                ScrollTo(window, *owner, x, y);
            else if (swatchPicking)
                PickAt(window, *owner, x, y);
            return 0;
        case WM_LBUTTONUP:
            // Released whatever the book holds now, so a book emptied during a drag keeps no capture.
            if (GetCapture() == window) ReleaseCapture();
            stripDragging = swatchPicking = false;
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace Pigmo::ColorMap
