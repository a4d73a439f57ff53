// The editor's grid of the book's swatches, filtered by the search and moved through by keyboard.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "pigmo/ColorMap.h"
#include "platform/WinTypes.h"

// GLib defines TRUE and FALSE as macros; the host's headers, which declare them, come first.
#include <gtk/gtk.h>

// The book's swatches with their names in a grid that reflows with its width, filtered by the
// search. The arrows, Page Up/Down and Home/End move the selection; Enter or a double click picks.
// Colors are named by their 0-based index in the book.
class SwatchGrid {
public:
    struct Handlers {
        std::function<void(int)> picked;
        // The color selected, or -1.
        std::function<void(int)> selected;
        // The color under the pointer, or -1 when it leaves the swatches.
        std::function<void(int)> hovered;
    };
    explicit SwatchGrid(Handlers handlers);
    ~SwatchGrid();
    SwatchGrid(const SwatchGrid&) = delete;
    SwatchGrid& operator=(const SwatchGrid&) = delete;

    GtkWidget* Widget() const { return scroller_; }

    // Shows the palette's colors; null shows none. The palette's colors are read while they show.
    void ShowColors(Pigmo::IColorPalletteUser* palette);
    // Shows only the colors the search asks for (see MatchesSearch) and selects the first of them;
    // an empty query shows all.
    void Search(const std::string& query);
    // Selects the color when the search shows it, and scrolls to it; with focus, the keyboard moves on
    // from there.
    void Select(int index, bool focus);
    // Marks the picked color's swatch; -1 for none.
    void MarkPick(int index);
    // The selected color, else the first one shown, else -1.
    int Current() const;

private:
    static void Setup(GtkSignalListItemFactory* factory, GtkListItem* item, gpointer self);
    static void Bind(GtkSignalListItemFactory* factory, GtkListItem* item, gpointer self);
    static void Activated(GtkGridView* grid, guint position, gpointer self);
    static void SelectionChanged(GtkSelectionModel* model, guint position, guint count, gpointer self);
    static gboolean Shows(gpointer item, gpointer self);

    void FocusWhenShown(int index);
    static void ShowPicked(GtkWidget* box, bool picked);
    int IndexAt(guint position) const;
    std::string NameOf(int index) const;

    Handlers handlers_;
    Pigmo::IColorPalletteUser* palette_ = nullptr;
    std::string query_;
    GtkStringList* colors_;
    GtkCustomFilter* filter_;
    GtkSingleSelection* selection_;
    GtkWidget* grid_;
    GtkWidget* scroller_;
    // The widget of each color bound to one, by index.
    std::map<int, GtkWidget*> shown_;
    int picked_ = -1;
    int focusPending_ = -1;
    guint focusing_ = 0;
};
