// The color a swatch in the editor shows, and the Cairo drawing that fills it.
#pragma once

#include <array>
#include <optional>

#include "colorbook/IColorInformation.h"
#include "platform/WinTypes.h"

// GLib defines TRUE and FALSE as macros; the host's headers, which declare them, come first.
#include <gtk/gtk.h>

// The color a swatch shows: the record's sRGB rounded to whole numbers, as the panel prints it;
// nothing when there is no color or a channel is not a number.
std::optional<std::array<int, 3>> SwatchRGB(const Pigmo::IColorInformation* color);

// A drawing area as a swatch: the color given last (none draws an empty frame), filled with Cairo at
// the widget's scale so it stays sharp on any display.
void SetSwatchColor(GtkWidget* area, const Pigmo::IColorInformation* color);
void DrawSwatch(GtkDrawingArea* area, cairo_t* cr, int width, int height, gpointer unused);
