// The editor's view of the picked color in detail, with its difference from a second color.
#pragma once

#include <functional>
#include <string>

#include "colorbook/IColorInformation.h"
#include "platform/WinTypes.h"

// GLib defines TRUE and FALSE as macros; the host's headers, which declare them, come first.
#include <gtk/gtk.h>

// The picked color at length: a large swatch, name, category, L*a*b*, sRGB, #RRGGBB with a copy
// button, linear RGB, tags and the reflectance chart; below, the CIEDE2000 difference from a second
// color. The colors are read anew at every drawing, so they must stay valid until replaced.
class ColorDetails {
public:
    explicit ColorDetails(std::function<void()> copyHex);
    GtkWidget* Widget() const { return box_; }

    // The pick; null when nothing is picked.
    void Show(const Pigmo::IColorInformation* color);
    // The color compared with the pick; null for none.
    void Compare(const Pigmo::IColorInformation* other);
    // "#RRGGBB" of the pick; empty without one.
    std::string Hex() const;

private:
    static void DrawChart(GtkDrawingArea* area, cairo_t* cr, int width, int height, gpointer self);
    void ShowDifference();

    std::function<void()> copyHex_;
    const Pigmo::IColorInformation* color_ = nullptr;
    const Pigmo::IColorInformation* other_ = nullptr;
    GtkWidget* box_;
    GtkWidget* swatch_;
    GtkWidget* name_;
    GtkWidget* category_;
    GtkWidget* lab_;
    GtkWidget* srgb_;
    GtkWidget* hex_;
    GtkWidget* copy_;
    GtkWidget* linear_;
    GtkWidget* tags_;
    GtkWidget* chart_;
    GtkWidget* otherSwatch_;
    GtkWidget* difference_;
};
