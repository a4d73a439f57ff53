#include "apps/editor/SwatchDrawing.h"

#include <algorithm>
#include <cmath>

std::optional<std::array<int, 3>> SwatchRGB(const Pigmo::IColorInformation* color) {
    if (color == nullptr) return std::nullopt;
    const float* srgb = color->GetSRGB();
    std::array<int, 3> rgb{};
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(srgb[i])) return std::nullopt;
        rgb[i] = static_cast<int>(std::lround(std::clamp(srgb[i], 0.0f, 255.0f)));
    }
    return rgb;
}

void SetSwatchColor(GtkWidget* area, const Pigmo::IColorInformation* color) {
    const std::optional<std::array<int, 3>> rgb = SwatchRGB(color);
    // 24 bits of color and a 25th that says there is one.
    const guint packed = rgb ? 0x1000000u | ((*rgb)[0] << 16) | ((*rgb)[1] << 8) | (*rgb)[2] : 0u;
    g_object_set_data(G_OBJECT(area), "rgb", GUINT_TO_POINTER(packed));
    gtk_widget_queue_draw(area);
}

void DrawSwatch(GtkDrawingArea* area, cairo_t* cr, int width, int height, gpointer) {
    const guint packed = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(area), "rgb"));
    GdkRGBA frame;
    gtk_style_context_get_color(gtk_widget_get_style_context(GTK_WIDGET(area)), &frame);
    if (packed != 0) {
        // Whole channels over 255 give the exact 8-bit value on screen.
        cairo_set_source_rgb(cr, ((packed >> 16) & 0xFF) / 255.0, ((packed >> 8) & 0xFF) / 255.0,
                             (packed & 0xFF) / 255.0);
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_fill(cr);
    }
    // A thin frame keeps a swatch of the background's color visible.
    cairo_set_source_rgba(cr, frame.red, frame.green, frame.blue, 0.25);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, 0.5, 0.5, width - 1.0, height - 1.0);
    cairo_stroke(cr);
}
