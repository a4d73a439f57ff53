// The editor's view of the host's rollout of a map, as the material editor draws it.
#pragma once

#include <string>

#include "hostsdk/host/MaterialEditor.h"

// GLib defines TRUE and FALSE as macros; the host's headers, which declare them, come first.
#include <gtk/gtk.h>

// The host's rollout of a map, as the 3D program's material editor shows it: drawn by the host's
// material editor, given the mouse, with the rollout's tooltips.
class PanelView {
public:
    PanelView();
    ~PanelView();
    PanelView(const PanelView&) = delete;
    PanelView& operator=(const PanelView&) = delete;

    GtkWidget* Widget() const { return scroller_; }
    Pigmo::Host::MaterialEditor& Editor() { return editor_; }
    // Shows map's rollout in place of the one shown.
    void Open(Texmap& map);

private:
    static void Draw(GtkDrawingArea* area, cairo_t* cr, int width, int height, gpointer self);
    static void Pressed(GtkGestureDrag* gesture, double x, double y, gpointer self);
    static void Dragged(GtkGestureDrag* gesture, double dx, double dy, gpointer self);
    static void Released(GtkGestureDrag* gesture, double dx, double dy, gpointer self);
    static gboolean QueryToolTip(GtkWidget* widget, int x, int y, gboolean keyboard, GtkTooltip* tooltip,
                                 gpointer self);
    void Mouse(GtkGestureDrag* gesture, UINT message, double dx, double dy);

    Pigmo::Host::MaterialEditor editor_;
    GtkWidget* area_;
    GtkWidget* scroller_;
};
