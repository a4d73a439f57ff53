/*
 * Runs the map's rollout dialog and keeps it up to date. At WM_INITDIALOG the window is recorded
 * in a file-wide handle, the controls are filled from the map, and a tooltip is added.
 * RefreshRollout then pushes the map's state into that recorded rollout: the owner pointers that
 * the custom controls read when they paint, the text fields, the book button and the swatch. A
 * change of selection in the palette list passes the chosen path to the map. The rollout handle,
 * tooltip and tooltip text are shared by every instance, so only the last-opened rollout is
 * refreshed.
 */
#include "plugin/panel/MapDlgProc.h"

#include <cstdio>
#include <string>

#include "colorbook/PaletteDiscovery.h"
#include "platform/Paths.h"
#include "plugin/Map.h"
#include "plugin/PaletteList.h"
#include "plugin/panel/Truncate.h"
#include "resources/Resource.h"

namespace Pigmo::ColorMap {

namespace {

// One rollout at a time: the last one opened is the one the map refreshes.
HWND rolloutWindow = nullptr;
// Created at WM_INITDIALOG and destroyed at WM_DESTROY.
HWND toolTipWindow = nullptr;
// The text the tooltip points at, rebuilt for every request.
std::string toolTipText;

template <typename... Values>
std::string Format(const char* format, Values... values) {
    // snprintf cuts output longer than 127 characters and always terminates it.
    char text[128];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

void SetOwner(int id, const void* owner) {
    const HWND control = GetDlgItem(rolloutWindow, id);
    // The control procedures read this user data back as their owner each time they handle a
    // message.
    SetWindowLongPtrA(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    // The owner changes what the control shows, so it repaints at once.
    InvalidateRect(control, nullptr, FALSE);
}

void SetField(int id, const std::string& text) {
    SetWindowTextA(GetDlgItem(rolloutWindow, id), text.c_str());
}

// A tooltip over the rollout's own surface that names the current color.
void CreateToolTip(HWND rollout) {
    toolTipWindow = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                                    nullptr, ModuleInstance(), nullptr);
    // Raised to topmost without moving, resizing or activating it.
    SetWindowPos(toolTipWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    TOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    // TTF_IDISHWND makes uId a window handle, so the whole rollout is the tool. TTF_SUBCLASS lets
    // the tooltip watch the rollout's mouse messages itself.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = rollout;
    tool.uId = reinterpret_cast<UINT_PTR>(rollout);
    // No text is stored. The tooltip asks for it through TTN_GETDISPINFOA each time it shows, and
    // WM_NOTIFY answers.
    tool.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(toolTipWindow, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

// The swatch's color: each sRGB channel over 255 as a float, back to a byte rounded half up.
COLORREF SwatchColor(const Color& sRGB) {
    const auto byte = [](float channel) {
        const float fraction = static_cast<float>(channel / 255.0);
        return Truncate(fraction * 255.0 + 0.5) & 0xFF;
    };
    return RGB(byte(sRGB.r), byte(sRGB.g), byte(sRGB.b));
}

}  // namespace

void MapDlgProc::SetThing(ReferenceTarget* m) {
    // Switches the map this dialog serves. The static_cast relies on the host only handing over a
    // Map.
    map_ = static_cast<Map*>(m);
}

INT_PTR MapDlgProc::DlgProc(TimeValue, IParamMap2*, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            rolloutWindow = hWnd;
            // Called even with a null map, so the custom controls lose any stale owner.
            RefreshRollout(map_);
            if (map_ != nullptr) PopulatePaletteList(*map_, hWnd);
            CreateToolTip(hWnd);
            return 0;
        case WM_DESTROY:
            // Only cleared when this is still the recorded rollout, so closing an older rollout
            // does not detach a newer one.
            if (rolloutWindow == hWnd) rolloutWindow = nullptr;
            // The tooltip goes with the rollout it describes.
            DestroyWindow(toolTipWindow);
            toolTipWindow = nullptr;
            return 0;
        case WM_NOTIFY: {
            auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
            // Only tooltip text requests are answered. Other notifications and a missing map
            // return at once.
            if (info == nullptr || info->hdr.code != TTN_GETDISPINFOA || map_ == nullptr) return 0;
            // Kept in the file-wide string, so the pointer handed back stays valid after this call
            // returns.
            toolTipText = std::string(map_->GetName()) + " (" + map_->GetCategory() + ")";
            info->lpszText = toolTipText.data();
            return 0;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDC_PALETTE_LIST && HIWORD(wParam) == LBN_SELCHANGE && map_ != nullptr) {
                const HWND list = GetDlgItem(hWnd, IDC_PALETTE_LIST);
                const LRESULT selection = SendMessageA(list, LB_GETCURSEL, 0, 0);
                if (selection == LB_ERR) return 0;
                // Item data is read as a C string path. Null and LB_ERR are rejected before the
                // path reaches the map.
                const auto* path = reinterpret_cast<const char*>(
                    SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(selection), 0));
                if (path != nullptr && path != reinterpret_cast<const char*>(LB_ERR))
                    map_->SetColorBookPath(path);
            }
            return 0;
        default:
            return 0;
    }
}

void RefreshRollout(Map* map) {
    if (rolloutWindow == nullptr) return;
    // The palette's owner is the map itself, seen through its IColorPalletteUser base.
    SetOwner(IDC_COLOR_PALLETTE, map != nullptr ? static_cast<IColorPalletteUser*>(map) : nullptr);
    // The text panel and chart get the map only while a color is picked. With index -1 they
    // receive null and draw placeholders or an empty chart.
    const IColorInformation* current =
        map != nullptr && map->GetSelectedIndex() != -1 ? static_cast<IColorInformation*>(map) : nullptr;
    SetOwner(IDC_COLOR_INFORMATION, current);
    SetOwner(IDC_SPECTRAL_CHART, current);
    // With no map, the fields, button and swatch keep whatever they last showed.
    if (map == nullptr) return;

    const float* lab = map->GetLab();
    // L*a*b* is shown with one decimal, sRGB with none and linear RGB with two.
    SetField(IDC_LAB_FIELD, Format("%.1f, %.1f, %.1f", lab[0], lab[1], lab[2]));
    const float* sRGB = map->GetSRGB();
    SetField(IDC_SRGB_FIELD, Format("%.0f, %.0f, %.0f", sRGB[0], sRGB[1], sRGB[2]));
    const float* linear = map->GetLinearRGB();
    SetField(IDC_LINEAR_RGB_FIELD, Format("%.2f, %.2f, %.2f", linear[0], linear[1], linear[2]));
    std::string tags;
    // Tags are joined with ", ", for example "warm, matte". No tags leaves the field empty.
    for (int i = 0; i < map->GetTagCount(); ++i)
        tags += (i > 0 ? ", " : "") + std::string(map->GetTag(static_cast<unsigned int>(i)));
    SetField(IDC_TAGS_FIELD, tags);

    IParamBlock2* block = map->GetParamBlock(0);
    if (ICustButton* button = GetICustButton(GetDlgItem(rolloutWindow, IDC_COLORBOOK_BUTTON))) {
        // A null or empty path shows "None" and turns the button's tooltip off.
        const MCHAR* path = block->GetStr(colorBookFilePath);
        if (path != nullptr && path[0] != 0) {
            // The button shows only the file name. The full path appears in its tooltip.
            button->SetText(FileNameOf(path));
            // Shown with this system's separators; the parameter keeps the path as it was given.
            button->SetTooltip(TRUE, Platform::NativePath(path).c_str());
            // The file dialog opens at the current book next time.
            block->GetParamDef(colorBookFilePath).init_file = path;
        } else {
            button->SetText("None");
            button->SetTooltip(FALSE, "");
        }
        // Each GetICustButton is paired with a release.
        ReleaseICustButton(button);
    }
    // The swatch interface is fetched with the block's current sRGB, converted by SwatchColor, and
    // released at once. Nothing else is done with it.
    if (IColorSwatch* swatch =
            GetIColorSwatch(GetDlgItem(rolloutWindow, IDC_COLOR_SWATCH),
                            SwatchColor(block->GetColor(currentColorSRGB)), "Current Color"))
        ReleaseIColorSwatch(swatch);
}

}  // namespace Pigmo::ColorMap
