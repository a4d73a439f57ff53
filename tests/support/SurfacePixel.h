// One pixel of a window's painted surface as the GDI color it shows.
#pragma once

// Read with memcpy, since a row need not be aligned for a 32-bit read.
#include <cairo.h>

#include <cstdint>
#include <cstring>

#include "platform/ui/Desktop.h"

inline COLORREF SurfacePixel(cairo_surface_t* surface, int x, int y) {
    cairo_surface_flush(surface);
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    std::uint32_t argb;
    std::memcpy(&argb, row + 4 * x, 4);
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}
