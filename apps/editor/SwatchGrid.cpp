/*
 * Shows a palette's colors as a filterable, selectable grid of swatches with names. The model is a
 * string list of decimal indexes (0, 1, 2…), filtered by Shows against query_ and wrapped in a
 * single selection that the grid view displays. The factory's Setup builds one box per visible
 * cell with a swatch and a label in that order. Bind fills the box for an index and records it in
 * shown_, and the unbind handler removes it. MarkPick and keyboard focus work only through shown_,
 * so they reach only the cells that currently have widgets. Picks, selections and hovering go to
 * the handlers given at construction.
 */
#include "apps/editor/SwatchGrid.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "apps/editor/ColorSearch.h"
#include "apps/editor/Dialogs.h"
#include "apps/editor/SwatchDrawing.h"

namespace {

constexpr int kSwatchWidth = 96;
constexpr int kSwatchHeight = 56;

}  // namespace

// colors_ and filter_ get extra references here, and both are released in the destructor.
SwatchGrid::SwatchGrid(Handlers handlers)
    : handlers_(std::move(handlers)),
      colors_(gtk_string_list_new(nullptr)),
      filter_(gtk_custom_filter_new(Shows, this, nullptr)) {
    // The list and the filter are kept here; the selection model takes the filtered model.
    GtkFilterListModel* filtered =
        gtk_filter_list_model_new(G_LIST_MODEL(g_object_ref(colors_)), GTK_FILTER(g_object_ref(filter_)));
    selection_ = gtk_single_selection_new(G_LIST_MODEL(filtered));
    // With autoselect off, nothing is selected until Search or Select chooses an item.
    // can_unselect lets Select clear the selection with GTK_INVALID_LIST_POSITION.
    gtk_single_selection_set_autoselect(selection_, FALSE);
    gtk_single_selection_set_can_unselect(selection_, TRUE);
    g_signal_connect(selection_, "selection-changed", G_CALLBACK(SelectionChanged), this);

    GtkListItemFactory* factory = gtk_signal_list_item_factory_new();
    g_signal_connect(factory, "setup", G_CALLBACK(Setup), this);
    g_signal_connect(factory, "bind", G_CALLBACK(Bind), this);
    // A recycled box may already have been rebound to the same index before this runs. The entry
    // is erased only while it still points at this box, so the newer binding stays in shown_.
    g_signal_connect(factory, "unbind", G_CALLBACK(+[](GtkSignalListItemFactory*, GtkListItem* item, gpointer data) {
                         auto* self = static_cast<SwatchGrid*>(data);
                         GtkWidget* box = gtk_list_item_get_child(item);
                         const int index = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(box), "index")) - 1;
                         const auto shown = self->shown_.find(index);
                         if (shown != self->shown_.end() && shown->second == box) self->shown_.erase(shown);
                     }),
                     this);
    // Kept until this object goes, which may be after the window.
    grid_ = GTK_WIDGET(g_object_ref_sink(gtk_grid_view_new(GTK_SELECTION_MODEL(g_object_ref(selection_)), factory)));
    // Single-click activation is off, so one click only selects. "activate" then comes from a
    // double click or Enter and reaches the picked handler.
    gtk_grid_view_set_max_columns(GTK_GRID_VIEW(grid_), 32);
    gtk_grid_view_set_single_click_activate(GTK_GRID_VIEW(grid_), FALSE);
    g_signal_connect(grid_, "activate", G_CALLBACK(Activated), this);

    scroller_ = gtk_scrolled_window_new();
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller_), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scroller_), grid_);
    gtk_widget_set_hexpand(scroller_, TRUE);
    gtk_widget_set_vexpand(scroller_, TRUE);
}

SwatchGrid::~SwatchGrid() {
    // A pending focus idle would run with a dangling this, so it is removed first.
    if (focusing_ != 0) g_source_remove(focusing_);
    // The widgets may outlive this object inside the window; they must not call back.
    g_signal_handlers_disconnect_by_data(selection_, this);
    g_signal_handlers_disconnect_by_data(grid_, this);
    // The filter still sits under the filter model, which the grid may keep alive. Clearing its
    // function stops Shows from reading this object.
    gtk_custom_filter_set_filter_func(filter_, nullptr, nullptr, nullptr);
    g_object_unref(grid_);
    g_object_unref(selection_);
    g_object_unref(filter_);
    g_object_unref(colors_);
}

void SwatchGrid::ShowColors(Pigmo::IColorPalletteUser* palette) {
    palette_ = palette;
    // A new palette starts with no pick. Indexes from the old palette would name other colors.
    picked_ = -1;
    const unsigned int count = palette == nullptr ? 0 : palette->GetColorCount();
    std::vector<std::string> numbers(count);
    // items ends with a null pointer, as the splice expects. numbers keeps the strings alive until
    // the call returns.
    std::vector<const char*> items(count + 1, nullptr);
    for (unsigned int i = 0; i < count; ++i) {
        numbers[i] = std::to_string(i);
        items[i] = numbers[i].c_str();
    }
    // The splice replaces every old item at once. For example, with 3 old items and 5 new colors,
    // items 0–2 are removed and "0"…"4" are inserted.
    gtk_string_list_splice(colors_, 0, g_list_model_get_n_items(G_LIST_MODEL(colors_)), items.data());
}

void SwatchGrid::Search(const std::string& query) {
    query_ = query;
    // GTK_FILTER_CHANGE_DIFFERENT makes every item be tested again against the new query.
    gtk_filter_changed(GTK_FILTER(filter_), GTK_FILTER_CHANGE_DIFFERENT);
    // selection_ counts only the items that passed the filter. Position 0 is therefore the first
    // match, and selecting it fires selection-changed.
    if (!query.empty() && g_list_model_get_n_items(G_LIST_MODEL(selection_)) > 0) {
        gtk_single_selection_set_selected(selection_, 0);
        gtk_widget_activate_action(grid_, "list.scroll-to-item", "u", 0u);
    }
}

void SwatchGrid::Select(int index, bool focus) {
    const guint count = g_list_model_get_n_items(G_LIST_MODEL(selection_));
    // The search is a linear walk over filtered positions, because a color's position changes with
    // each query.
    for (guint position = 0; position < count; ++position) {
        if (IndexAt(position) != index) continue;
            gtk_single_selection_set_selected(selection_, position);
        gtk_widget_activate_action(grid_, "list.scroll-to-item", "u", position);
        if (focus) FocusWhenShown(index);
        return;
    }
    // The color is filtered out, so the selection is cleared rather than left on another color.
    gtk_single_selection_set_selected(selection_, GTK_INVALID_LIST_POSITION);
    if (focus) gtk_widget_grab_focus(grid_);
}

void SwatchGrid::FocusWhenShown(int index) {
    // The keyboard's place in the grid is the item that has the focus; an item scrolled to gets its
    // widget at the next layout.
    const auto shown = shown_.find(index);
    // A bound box is focused through its parent, the grid's own cell widget, which is what
    // keyboard movement starts from.
    if (shown != shown_.end()) {
        gtk_widget_grab_focus(gtk_widget_get_parent(shown->second));
        return;
    }
    // The grid takes the focus meanwhile, and only the latest request stays pending.
    gtk_widget_grab_focus(grid_);
    if (focusing_ != 0) g_source_remove(focusing_);
    focusPending_ = index;
    // The idle runs at low priority, after the layout that binds the scrolled-to cell. If that
    // cell is still unbound, the grid simply keeps the focus.
    focusing_ = g_idle_add_full(G_PRIORITY_LOW,
                                +[](gpointer data) -> gboolean {
                                    auto* self = static_cast<SwatchGrid*>(data);
                                    self->focusing_ = 0;
                                    const auto item = self->shown_.find(self->focusPending_);
                                    if (item != self->shown_.end()) gtk_widget_grab_focus(gtk_widget_get_parent(item->second));
                                    return G_SOURCE_REMOVE;
                                },
                                this, nullptr);
}

void SwatchGrid::MarkPick(int index) {
    picked_ = index;
    // Only bound boxes are updated here. A cell bound later gets the mark in Bind through picked_.
    for (const auto& [shown, box] : shown_) ShowPicked(box, shown == picked_);
}

void SwatchGrid::ShowPicked(GtkWidget* box, bool picked) {
    // The picked swatch's name in bold, wherever the selection is.
    GtkWidget* label = gtk_widget_get_next_sibling(gtk_widget_get_first_child(box));
    if (picked)
        gtk_widget_add_css_class(label, "picked");
    else
        gtk_widget_remove_css_class(label, "picked");
}

int SwatchGrid::Current() const {
    const guint selected = gtk_single_selection_get_selected(selection_);
    if (selected != GTK_INVALID_LIST_POSITION) return IndexAt(selected);
    // With nothing selected, the first shown color is used. IndexAt returns -1 when the filter
    // shows none.
    return IndexAt(0);
}

int SwatchGrid::IndexAt(guint position) const {
    // The returned item carries a reference of its own, and it is released after its string is
    // read.
    GObject* item = static_cast<GObject*>(g_list_model_get_item(G_LIST_MODEL(selection_), position));
    if (item == nullptr) return -1;
    const int index = std::atoi(gtk_string_object_get_string(GTK_STRING_OBJECT(item)));
    g_object_unref(item);
    return index;
}

std::string SwatchGrid::NameOf(int index) const {
    // Out-of-range and negative indexes give an empty name instead of calling GetColor.
    if (palette_ == nullptr || index < 0 || static_cast<unsigned int>(index) >= palette_->GetColorCount())
        return {};
    return palette_->GetColor(static_cast<unsigned int>(index))->GetName();
}

gboolean SwatchGrid::Shows(gpointer item, gpointer data) {
    const auto* self = static_cast<const SwatchGrid*>(data);
    // With an empty query or no palette, every item passes.
    if (self->query_.empty() || self->palette_ == nullptr) return TRUE;
    const int index = std::atoi(gtk_string_object_get_string(GTK_STRING_OBJECT(item)));
    const Pigmo::IColorInformation* color = self->palette_->GetColor(static_cast<unsigned int>(index));
    std::vector<std::string_view> tags;
    // The tags are gathered as views for MatchesSearch along with the name and category.
    for (int i = 0; i < color->GetTagCount(); ++i) tags.emplace_back(color->GetTag(static_cast<unsigned int>(i)));
    return MatchesSearch(self->query_, color->GetName(), color->GetCategory(), tags);
}

void SwatchGrid::Setup(GtkSignalListItemFactory*, GtkListItem* item, gpointer data) {
    auto* self = static_cast<SwatchGrid*>(data);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
    gtk_widget_set_margin_start(box, 4);
    gtk_widget_set_margin_end(box, 4);
    gtk_widget_set_margin_top(box, 4);
    gtk_widget_set_margin_bottom(box, 4);
    GtkWidget* swatch = gtk_drawing_area_new();
    gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(swatch), kSwatchWidth);
    gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(swatch), kSwatchHeight);
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(swatch), DrawSwatch, nullptr, nullptr);
    GtkWidget* name = gtk_label_new("");
    gtk_label_set_wrap(GTK_LABEL(name), TRUE);
    gtk_label_set_wrap_mode(GTK_LABEL(name), PANGO_WRAP_WORD_CHAR);
    gtk_label_set_lines(GTK_LABEL(name), 2);
    gtk_label_set_ellipsize(GTK_LABEL(name), PANGO_ELLIPSIZE_END);
    gtk_label_set_justify(GTK_LABEL(name), GTK_JUSTIFY_CENTER);
    gtk_label_set_max_width_chars(GTK_LABEL(name), 12);
    gtk_label_set_width_chars(GTK_LABEL(name), 12);
    gtk_widget_add_css_class(name, "caption");
    gtk_box_append(GTK_BOX(box), swatch);
    gtk_box_append(GTK_BOX(box), name);

    // The swatch under the pointer is the one compared with the pick.
    GtkEventController* motion = gtk_event_controller_motion_new();
    g_signal_connect(motion, "enter", G_CALLBACK(+[](GtkEventControllerMotion* controller, double, double, gpointer d) {
                         auto* grid = static_cast<SwatchGrid*>(d);
                         GtkWidget* widget = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(controller));
                         // The controller's widget is the box, so an unbound box has no data and
                         // reports -1.
                         const int index = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), "index")) - 1;
                         if (grid->handlers_.hovered) grid->handlers_.hovered(index);
                     }),
                     self);
    g_signal_connect(motion, "leave", G_CALLBACK(+[](GtkEventControllerMotion*, gpointer d) {
                         auto* grid = static_cast<SwatchGrid*>(d);
                         if (grid->handlers_.hovered) grid->handlers_.hovered(-1);
                     }),
                     self);
    gtk_widget_add_controller(box, motion);
    gtk_list_item_set_child(item, box);
}

void SwatchGrid::Bind(GtkSignalListItemFactory*, GtkListItem* item, gpointer data) {
    auto* self = static_cast<SwatchGrid*>(data);
    GtkWidget* box = gtk_list_item_get_child(item);
    GtkWidget* swatch = gtk_widget_get_first_child(box);
    GtkWidget* label = gtk_widget_get_next_sibling(swatch);
    // The item's string is the color's index in the palette, as ShowColors wrote it.
    const int index = std::atoi(gtk_string_object_get_string(GTK_STRING_OBJECT(gtk_list_item_get_item(item))));
    const Pigmo::IColorInformation* color =
        self->palette_ == nullptr ? nullptr : self->palette_->GetColor(static_cast<unsigned int>(index));
    // Index + 1, so that no data means no color.
    g_object_set_data(G_OBJECT(box), "index", GINT_TO_POINTER(index + 1));
    // A recycled box may have shown another index before. The entry for the new index now points
    // at it, so MarkPick and focus reach this box.
    self->shown_[index] = box;
    ShowPicked(box, index == self->picked_);
    SetSwatchColor(swatch, color);
    const std::string name = DisplayText(self->NameOf(index));
    gtk_label_set_text(GTK_LABEL(label), name.c_str());
    // Numbers a person reads start at 1, as "pigmo book" lists them.
    const std::string tip = name + " (" + std::to_string(index + 1) + ")";
    gtk_widget_set_tooltip_text(box, tip.c_str());
    gtk_widget_queue_draw(swatch);
}

void SwatchGrid::Activated(GtkGridView*, guint position, gpointer data) {
    auto* self = static_cast<SwatchGrid*>(data);
    const int index = self->IndexAt(position);
    if (index >= 0 && self->handlers_.picked) self->handlers_.picked(index);
}

void SwatchGrid::SelectionChanged(GtkSelectionModel*, guint, guint, gpointer data) {
    auto* self = static_cast<SwatchGrid*>(data);
    const guint selected = gtk_single_selection_get_selected(self->selection_);
    // A cleared selection reports -1. Otherwise the filtered position is turned back into the
    // color's index.
    if (self->handlers_.selected)
        self->handlers_.selected(selected == GTK_INVALID_LIST_POSITION ? -1 : self->IndexAt(selected));
}
