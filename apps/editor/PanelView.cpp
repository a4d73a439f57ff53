/*
 * Hosts the material editor's rollout in a GTK drawing area inside a scrolled window. The area is
 * sized to the rollout and painted from the editor's Cairo surface. Primary-button drags on it
 * become the host's button and move messages at whole-pixel positions. Each redraw the host asks
 * for through the platform's invalidation handler becomes a queued GTK draw. The constructor
 * registers every callback with this object as its data, and the destructor unhooks both handlers
 * before closing the editor.
 */
#include "apps/editor/PanelView.h"

#include <cmath>

#include "apps/editor/Dialogs.h"
#include "platform/ui/Desktop.h"

PanelView::PanelView() : area_(gtk_drawing_area_new()), scroller_(gtk_scrolled_window_new()) {
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(area_), Draw, this, nullptr);
    GtkGesture* drag = gtk_gesture_drag_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(drag), GDK_BUTTON_PRIMARY);
    g_signal_connect(drag, "drag-begin", G_CALLBACK(Pressed), this);
    g_signal_connect(drag, "drag-update", G_CALLBACK(Dragged), this);
    g_signal_connect(drag, "drag-end", G_CALLBACK(Released), this);
    gtk_widget_add_controller(area_, GTK_EVENT_CONTROLLER(drag));
    gtk_widget_set_has_tooltip(area_, TRUE);
    g_signal_connect(area_, "query-tooltip", G_CALLBACK(QueryToolTip), this);
    // The rollout keeps its own size, at the top of the view.
    gtk_widget_set_halign(area_, GTK_ALIGN_CENTER);
    gtk_widget_set_valign(area_, GTK_ALIGN_START);
    gtk_widget_set_margin_top(area_, 12);
    gtk_widget_set_margin_bottom(area_, 12);
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scroller_), area_);
    // The handler ignores the window handle and redraws the whole area, since the area shows only
    // this one rollout.
    Pigmo::Platform::SetInvalidationHandler([this](HWND) { gtk_widget_queue_draw(area_); });
}

PanelView::~PanelView() {
    // Both handlers are cleared first, so that nothing Close triggers can reach this
    // half-destroyed object.
    Pigmo::Platform::SetInvalidationHandler({});
    editor_.SetChangeHandler({});
    editor_.Close();
}

void PanelView::Open(Texmap& map) {
    editor_.Open(map);
    // The content size follows the rollout opened, so a taller rollout makes the scroller scroll
    // rather than clip it.
    gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(area_), editor_.Width());
    gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(area_), editor_.Height());
    gtk_widget_queue_draw(area_);
}

void PanelView::Draw(GtkDrawingArea*, cairo_t* cr, int, int, gpointer self) {
    cairo_surface_t* surface = static_cast<PanelView*>(self)->editor_.Paint();
    cairo_set_source_surface(cr, surface, 0, 0);
    // The rollout is the host's pixels; a display that scales repeats them rather than blurring them.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
}

void PanelView::Mouse(GtkGestureDrag* gesture, UINT message, double dx, double dy) {
    double x = 0, y = 0;
    gtk_gesture_drag_get_start_point(gesture, &x, &y);
    // The start point plus the offset is the pointer's place in the area, floored to whole pixels:
    // a start of 10.7 and an offset of 3.6 give 14.
    editor_.Mouse(message, static_cast<int>(std::floor(x + dx)), static_cast<int>(std::floor(y + dy)));
}

void PanelView::Pressed(GtkGestureDrag* gesture, double, double, gpointer self) {
    // At the press the offset is zero, so the host gets the start point itself.
    static_cast<PanelView*>(self)->Mouse(gesture, WM_LBUTTONDOWN, 0, 0);
}

void PanelView::Dragged(GtkGestureDrag* gesture, double dx, double dy, gpointer self) {
    static_cast<PanelView*>(self)->Mouse(gesture, WM_MOUSEMOVE, dx, dy);
}

void PanelView::Released(GtkGestureDrag* gesture, double dx, double dy, gpointer self) {
    static_cast<PanelView*>(self)->Mouse(gesture, WM_LBUTTONUP, dx, dy);
}

gboolean PanelView::QueryToolTip(GtkWidget*, int x, int y, gboolean, GtkTooltip* tooltip, gpointer self) {
    const std::string text = static_cast<PanelView*>(self)->editor_.ToolTipAt(x, y);
    // Returning FALSE shows no tooltip where the rollout has no text.
    if (text.empty()) return FALSE;
    gtk_tooltip_set_text(tooltip, DisplayText(text).c_str());
    return TRUE;
}
