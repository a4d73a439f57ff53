// "ListBox": a single-selection list of text items with item data, in the dialog font. The vertical
// bar appears while the items do not fit.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/GdiObjects.h"
#include "platform/ui/WindowTree.h"

namespace Pigmo::Platform::Ui {

namespace {

// One row of the list: its text, copied out of the caller's string by LB_ADDSTRING, and the value
// LB_SETITEMDATA stores, zero until it is set.
struct ListItem {
    std::string text;
    LPARAM data = 0;
};

// selected is an index into items, or -1 for none; top is the index of the item drawn in the first
// row, and Scroll keeps it in range.
struct ListBoxData : ControlData {
    std::vector<ListItem> items;
    int selected = -1;
    int top = 0;
};

// A row is as tall as the window font's cell; the floor of 1 keeps RowsShown and the click test in
// WM_LBUTTONDOWN from dividing by zero.
int ItemHeight(const Window& window) {
    return std::max(FontOf(window.font).CellHeight(), 1);
}

// Whole rows only, so a 100-pixel client with 16-pixel rows shows 6. The floor of 1 lets a client
// shorter than one row still scroll a row at a time.
int RowsShown(const Window& window) {
    return std::max<int>(ClientRect(window).bottom / ItemHeight(window), 1);
}

int Count(const ListBoxData& list) {
    return static_cast<int>(list.items.size());
}

// Keeps the first row in range and the scroll bar in step with it.
void Scroll(Window& window, ListBoxData& list, int top) {
    const int rows = RowsShown(window);
    // With 10 items and 6 rows, top is clamped to 0..4, so the last row never runs past the last
    // item; with fewer items than rows, top stays 0.
    list.top = std::clamp(top, 0, std::max(Count(list) - rows, 0));
    // The range is 0 to the last item's index with a page of one screen of rows, so the scroll
    // position always equals top.
    SetVerticalScroll(window, Count(list) - 1, rows, list.top);
    InvalidateRect(window.handle, nullptr, TRUE);
}

// Scrolls as little as it can: an item above the view becomes the first row, one below becomes the
// last. With top 0, 6 rows and index 8, top becomes 3; an item already in view only repaints for
// the new highlight.
void ScrollIntoView(Window& window, ListBoxData& list, int index) {
    if (index < list.top)
        Scroll(window, list, index);
    else if (index >= list.top + RowsShown(window))
        Scroll(window, list, index - RowsShown(window) + 1);
    else
        InvalidateRect(window.handle, nullptr, TRUE);
}

void Paint(HWND handle, const Window& window, const ListBoxData& list) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(handle, &paint);
    // With no context there is nothing to end, so EndPaint is skipped too.
    if (dc == nullptr) return;
    const RECT client = ClientRect(window);
    FillRect(dc, &client, SysColorBrush(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    const int height = ItemHeight(window);
    constexpr LONG kTextIndent = 1;
    // Rows are drawn from top until the items or the client height run out; the last row may be
    // cut off at the bottom edge.
    for (int i = list.top, y = 0; i < Count(list) && y < client.bottom; ++i, y += height) {
        const RECT row{0, y, client.right, y + height};
        const bool selected = i == list.selected;
        if (selected) FillRect(dc, &row, SysColorBrush(COLOR_HIGHLIGHT));
        // The transparent background mode lets the highlight fill under a selected row show
        // through its text.
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT text{row.left + kTextIndent, row.top, row.right, row.bottom};
        DrawTextA(dc, list.items[i].text.c_str(), -1, &text, DT_LEFT | DT_SINGLELINE);
    }
    EndPaint(handle, &paint);
}

}  // namespace

LRESULT CALLBACK ListBoxProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = WindowFromHandle(handle);
    if (message == WM_CREATE) {
        // The list data is made before anything else so later messages find it; Scroll(0) then
        // sets the range for an empty list.
        window->control = std::make_unique<ListBoxData>();
        Scroll(*window, static_cast<ListBoxData&>(*window->control), 0);
        return 0;
    }
    // Messages that come before WM_CREATE, or to a window without list data, go to the default
    // procedure.
    auto* list = window != nullptr ? dynamic_cast<ListBoxData*>(window->control.get()) : nullptr;
    if (list == nullptr) return DefWindowProcA(handle, message, wParam, lParam);
    // wParam is the item index for most LB_ messages; valid is worked out once here and simply
    // goes unused by messages that do not take an index.
    const int index = static_cast<int>(wParam);
    const bool valid = index >= 0 && index < Count(*list);
    switch (message) {
        case LB_ADDSTRING:
            if (lParam == 0) return LB_ERR;
            // Items are appended in the order they come and never sorted; the answer is the new
            // item's index.
            list->items.push_back({reinterpret_cast<LPCSTR>(lParam), 0});
            // Scrolling to the current top refreshes the scroll range for the longer list without
            // moving the view.
            Scroll(*window, *list, list->top);
            return Count(*list) - 1;
        case LB_RESETCONTENT:
            list->items.clear();
            list->selected = -1;
            Scroll(*window, *list, 0);
            return 0;
        case LB_SETCURSEL:
            // -1 clears the selection and still answers LB_ERR, as Windows does.
            if (!valid && index != -1) return LB_ERR;
            list->selected = index;
            if (valid)
                ScrollIntoView(*window, *list, index);
            else
                InvalidateRect(handle, nullptr, TRUE);
            return valid ? index : LB_ERR;
        case LB_GETCURSEL:
            return list->selected >= 0 ? list->selected : LB_ERR;
        case LB_GETTEXT:
            if (!valid || lParam == 0) return LB_ERR;
            // The caller's buffer must hold the text plus its terminating null, LB_GETTEXTLEN + 1
            // bytes; the answer leaves the null out of the count.
            std::memcpy(reinterpret_cast<char*>(lParam), list->items[index].text.c_str(),
                        list->items[index].text.size() + 1);
            return static_cast<LRESULT>(list->items[index].text.size());
        case LB_GETTEXTLEN:
            return valid ? static_cast<LRESULT>(list->items[index].text.size()) : LB_ERR;
        case LB_GETCOUNT:
            return Count(*list);
        case LB_GETITEMDATA:
            return valid ? list->items[index].data : LB_ERR;
        case LB_SETITEMDATA:
            if (!valid) return LB_ERR;
            list->items[index].data = lParam;
            return TRUE;
        case WM_VSCROLL: {
            const int rows = RowsShown(*window);
            // The steps are indexed by the scroll code; with 6 rows SB_PAGEDOWN moves top by 6,
            // and Scroll clamps the result.
            const int steps[] = {-1, 1, -rows, rows};  // SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN
            // LOWORD is unsigned, so only codes past SB_PAGEDOWN need refusing; other codes, thumb
            // ones included, move nothing.
            if (LOWORD(wParam) <= SB_PAGEDOWN) Scroll(*window, *list, list->top + steps[LOWORD(wParam)]);
            return 0;
        }
        case WM_LBUTTONDOWN: {
            const int y = GET_Y_LPARAM(lParam);
            // With y 40, 16-pixel rows and top 3, the click picks item 3 + 40 / 16 = 5. Clicks
            // above the client or below the last item leave the selection as it was.
            const int item = list->top + y / ItemHeight(*window);
            if (y < 0 || item >= Count(*list)) return 0;
            list->selected = item;
            InvalidateRect(handle, nullptr, TRUE);
            // A click notifies even on the item already selected, as Windows does.
            if ((window->style & LBS_NOTIFY) != 0 && window->parent != nullptr)
                SendMessageA(window->parent->handle, WM_COMMAND,
                             MAKEWPARAM(static_cast<WORD>(window->id), LBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(handle));
            return 0;
        }
        case WM_PAINT:
            Paint(handle, *window, *list);
            return 0;
        default:
            return DefWindowProcA(handle, message, wParam, lParam);
    }
}

}  // namespace Pigmo::Platform::Ui
