/*
 * Window procedure for a text panel that shows the current color's name, category, L*a*b*, sRGB
 * and HTML code. The IColorInformation is read from the window's user data at each paint. A null
 * pointer draws "N/A" and asterisk placeholders instead. Each paint creates its brush, pen and
 * four fonts and deletes them all before returning.
 */
#include "plugin/panel/InformationControl.h"

#include <cstdio>
#include <string>

#include "colorbook/ColorInformation.h"
#include "plugin/Descriptor.h"

namespace Pigmo::ColorMap {

namespace {

// Ids into the host's interface color manager.
enum : ColorId { kBackground = 0, kText = 1, kSecondaryText = 20 };

template <typename... Values>
std::string Format(const char* format, Values... values) {
    // snprintf cuts output longer than 95 characters and always ends the text with a terminator.
    char text[96];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

HFONT Font(int height, int weight) {
    // The height is in logical units. A weight of 0 gives the font's default weight.
    return CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, "Times New Roman");
}

void Paint(HWND window, const IColorInformation* color) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    IColorManager* colors = GetColorManager();
    RECT client;
    GetClientRect(window, &client);
    const HBRUSH background = CreateSolidBrush(colors->GetColor(kBackground));
    const HPEN pen = CreatePen(PS_SOLID, 1, colors->GetColor(kText));
    const HFONT title = Font(20, FW_BOLD), category = Font(16, FW_BOLD), label = Font(14, 0),
                value = Font(14, FW_BOLD);
    // The original objects are saved so they can be selected back in before the created ones are
    // deleted, because GDI does not free an object still selected into a DC.
    const HGDIOBJ oldBrush = SelectObject(dc, background);
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    const HGDIOBJ oldFont = SelectObject(dc, label);
    FillRect(dc, &client, background);
    SetBkMode(dc, TRANSPARENT);

    // Text stops 10 pixels short of the right edge.
    RECT box = {client.left, client.top, client.right - 10, client.bottom};
    const auto draw = [&](HFONT font, ColorId textColor, const std::string& text) {
        SelectObject(dc, font);
        SetTextColor(dc, colors->GetColor(textColor));
        DrawTextA(dc, text.c_str(), -1, &box, 0);
    };
    // A label, then its value 50 pixels to the right.
    const auto line = [&](const char* name, const std::string& text) {
        draw(label, kSecondaryText, name);
        box.left += 50;
        draw(value, kText, text);
        box.left -= 50;
    };
    draw(title, kText, color != nullptr ? color->GetName() : "N/A");
    // The lines step down 24 pixels after the title, 20 after the category and 17 after each value
    // line.
    box.top += 24;
    draw(category, kSecondaryText, color != nullptr ? color->GetCategory() : "N/A");
    box.top += 20;
    const float* lab = color != nullptr ? color->GetLab() : nullptr;
    // One decimal each, for example "53.2, -4.0, 18.7".
    line("L*a*b*", lab != nullptr ? Format("%.1f, %.1f, %.1f", lab[0], lab[1], lab[2]) : "*, *, *");
    box.top += 17;
    const float* sRGB = color != nullptr ? color->GetSRGB() : nullptr;
    // Whole numbers only, so 127.6 is shown as "128".
    line("sRGB", sRGB != nullptr ? Format("%.0f, %.0f, %.0f", sRGB[0], sRGB[1], sRGB[2]) : "*, *, *");
    box.top += 17;
    line("HTML", sRGB != nullptr ? HtmlColorCode(sRGB[0], sRGB[1], sRGB[2]) : "#*");

    // The originals are restored before the loop below deletes the objects that were selected.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    for (const HGDIOBJ object : {background, pen, title, category, label, value}) DeleteObject(object);
    EndPaint(window, &paint);
}

}  // namespace

LRESULT CALLBACK ColorInformationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint(window,
                  reinterpret_cast<const IColorInformation*>(GetWindowLongPtrA(window, GWLP_USERDATA)));
            return 0;
        // Mouse moves are swallowed here rather than passed to DefWindowProcA.
        case WM_MOUSEMOVE:
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace Pigmo::ColorMap
