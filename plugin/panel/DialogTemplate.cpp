/*
 * Describes the Color Map's rollout as a fixed in-memory dialog template and hands it out by
 * resource id. The template is a table of controls, each with a class name, id, text, position,
 * size and style, all in dialog units.
 */
#include "plugin/panel/DialogTemplate.h"

#include <iterator>

#include "resources/Resource.h"

namespace Pigmo {

namespace {

// WS_GROUP makes each label start a new control group, and SS_LEFT left-aligns its text.
constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;
constexpr DWORD kControl = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// Display controls keep the tab-stop style but are disabled, so they show data without taking
// mouse or keyboard input.
constexpr DWORD kDisplay = kControl | WS_DISABLED;
// LBS_NOTIFY makes the list box send the LBN_SELCHANGE notifications the dialog procedure reacts
// to. LBS_NOINTEGRALHEIGHT keeps the exact given height.
constexpr DWORD kList = kControl | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY;
// Fields are read-only and scroll sideways, so long values fit in a narrow box.
constexpr DWORD kField = kControl | ES_READONLY | ES_AUTOHSCROLL;
// Labels share this id because nothing looks them up.
constexpr int kNoId = -1;

// The Color Map's rollout, in dialog units.
constexpr DialogItemTemplate kRolloutItems[] = {
    {"Static", kNoId, "ColorBook File:", 5, 2, 48, 8, kLabel},
    {"Static", kNoId, "Select a Color from the ColorBook File:", 7, 78, 124, 8, kLabel},
    {"Static", kNoId, "Measured Spectral Reflectance:", 5, 300, 103, 8, kLabel},
    {"ColorPallette", IDC_COLOR_PALLETTE, "ColorPallette", 4, 88, 208, 119, kControl},
    {"ColorInformation", IDC_COLOR_INFORMATION, "ColorInfo", 80, 222, 132, 25, kDisplay},
    {"Static", kNoId, "Selected Color Information:", 5, 210, 89, 8, kLabel},
    {"SpectralChart", IDC_SPECTRAL_CHART, "Custom1", 3, 312, 209, 73, kDisplay},
    {"CustButton", IDC_COLORBOOK_BUTTON, "None", 4, 12, 207, 14, kControl},
    {"ColorSwatch", IDC_COLOR_SWATCH, "Custom1", 7, 224, 67, 69, kDisplay},
    {"ListBox", IDC_PALETTE_LIST, "", 4, 30, 207, 45, kList},
    {"Static", kNoId, "L*a*b*", 83, 249, 24, 8, kLabel},
    {"Edit", IDC_LAB_FIELD, "", 121, 249, 89, 12, kField},
    {"Static", kNoId, "sRGB", 83, 260, 18, 8, kLabel},
    {"Edit", IDC_SRGB_FIELD, "", 121, 260, 89, 12, kField},
    {"Static", kNoId, "Tags", 82, 283, 16, 8, kLabel},
    {"Edit", IDC_TAGS_FIELD, "", 121, 283, 89, 12, kField},
    {"Static", kNoId, "Linear RGB", 83, 272, 36, 8, kLabel},
    {"Edit", IDC_LINEAR_RGB_FIELD, "", 121, 272, 89, 12, kField},
};

// A child-style template with DS_SETFONT, so the given face and point size apply to its controls.
// The item count comes from std::size, so it always matches the table.
constexpr DialogTemplate kRollout = {
    WS_CHILD | WS_SYSMENU | DS_FIXEDSYS | DS_SETFONT,
    0,
    217,
    405,
    "MS Shell Dlg",
    8,
    kRolloutItems,
    std::size(kRolloutItems),
};

}  // namespace

// Only IDD_COLORMAP_PARAMS is known. Any other id yields null.
const DialogTemplate* FindResourceDialog(int id) {
    return id == IDD_COLORMAP_PARAMS ? &kRollout : nullptr;
}

}  // namespace Pigmo
