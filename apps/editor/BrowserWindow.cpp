/*
 * Builds the editor's main libadwaita window around a scene whose first map carries a color
 * palette. Menu items, buttons and keys all fire window actions that Act and Do route to the
 * handlers for books, scenes, search and copying. Map edits reach MapChanged through the panel
 * editor's change handler; it drops views of a replaced book and schedules one Follow on idle,
 * which rebuilds the grid and details when BookPath differs from shownBook_ and then marks the
 * pick. shownBook_, hovered_, selected_ and unsaved_ are shared by these steps, and following_ and
 * starting_ hold pending idle sources. The constructor installs a process-wide file dialog handler
 * and Present a message box handler; the destructor removes both and any pending idle source.
 */
#include "apps/editor/BrowserWindow.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "apps/common/Output.h"
#include "apps/editor/ClosePrompt.h"
#include "apps/editor/Dialogs.h"
#include "apps/editor/WindowPlace.h"
#include "hostsdk/host/FileDialog.h"
#include "pigmo/bp.h"
#include "platform/Paths.h"
#include "platform/ui/MessageBox.h"

// After the host's headers, which declare TRUE and FALSE before GLib makes them macros.
#include <adwaita.h>

#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <gdk/x11/gdkx.h>
#endif

namespace {


// The window's size without a remembered one, within the screen.
constexpr int kDefaultWidth = 1120;
constexpr int kDefaultHeight = 760;

// Offered when a book is opened, and forced onto every file request from the rollout by the
// constructor's dialog handler.
const std::vector<Pigmo::Host::FileType> kBookTypes = {
    {"Color books (*.cxf, *.ase, *.gpl)", {"*.cxf", "*.ase", "*.gpl"}},
    {"CxF color books (*.cxf)", {"*.cxf"}},
    {"Adobe swatch exchange (*.ase)", {"*.ase"}},
    {"GIMP palettes (*.gpl)", {"*.gpl"}},
    {"All files", {"*.*"}}};
// GPL comes first to match the ".gpl" name ExportBook suggests.
const std::vector<Pigmo::Host::FileType> kExportTypes = {{"GIMP palette (*.gpl)", {"*.gpl"}},
                                                         {"Adobe swatch exchange (*.ase)", {"*.ase"}}};
const std::vector<Pigmo::Host::FileType> kSceneTypes = {{"Scenes (*.json)", {"*.json"}}, {"All files", {"*.*"}}};

// The name becomes the action "win." + name, and the keys are GTK accelerator syntax.
struct Action {
    const char* name;
    const char* keys;
};
// The window's actions and their keys; Ctrl+C copies the pick's code unless text is selected.
constexpr Action kActions[] = {{"open-book", "<Control>o"},  {"open-scene", "<Control><Shift>o"},
                               {"save", "<Control>s"},       {"export", "<Control>e"},
                               {"search", "<Control>f"},     {"copy-hex", "<Control>c"},
                               {"show-colors", "<Control>1"}, {"show-panel", "<Control>2"},
                               {"quit", "<Control>q"}};

// Makes paths comparable with shownBook_ and palettes_: "./b.gpl" and "a/../b.gpl" in the same
// directory give one string. An empty path is returned as is, so "no book" stays empty.
std::string Absolute(const std::string& path) {
    return path.empty() ? path : std::filesystem::absolute(path).lexically_normal().string();
}

// The button fires the named window action, so it shares its handler with the menu item and the
// key.
GtkWidget* IconButton(const char* icon, const char* tip, const char* action) {
    GtkWidget* button = gtk_button_new_from_icon_name(icon);
    gtk_widget_set_tooltip_text(button, tip);
    gtk_actionable_set_action_name(GTK_ACTIONABLE(button), action);
    return button;
}

// The text selected in a focused entry or label, which Ctrl+C copies as usual.
bool HasSelectedText(GtkWidget* focus) {
    // Only editables and labels are checked; any other focused widget counts as having no
    // selection, so Ctrl+C copies the code.
    if (focus == nullptr) return false;
    if (GTK_IS_EDITABLE(focus)) return gtk_editable_get_selection_bounds(GTK_EDITABLE(focus), nullptr, nullptr);
    if (GTK_IS_LABEL(focus)) return gtk_label_get_selection_bounds(GTK_LABEL(focus), nullptr, nullptr);
    return false;
}

}  // namespace

// The grid's three callbacks are its activation (a pick), its keyboard selection and its hover;
// the last two only choose what the details compare with the pick.
BrowserWindow::BrowserWindow(GtkApplication* application, const Pigmo::Host::PluginLibrary& library,
                             std::unique_ptr<Pigmo::Host::Scene> scene, std::string path)
    : library_(library),
      scene_(std::move(scene)),
      path_(std::move(path)),
      unsaved_(path_.empty()),
      grid_({[this](int index) { Pick(index); },
             [this](int index) {
                 selected_ = index;
                 ShowComparison();
             },
             [this](int index) {
                 // A hovered color wins over the selected one in ShowComparison.
                 hovered_ = index;
                 ShowComparison();
             }}),
      details_([this] { CopyHex(); }),
      window_(GTK_WINDOW(gtk_application_window_new(application))),
      title_(adw_window_title_new("", "")),
      views_(gtk_stack_new()),
      search_(gtk_search_entry_new()),
      sidebar_(gtk_list_box_new()),
      status_(gtk_label_new("")) {
    // The window's action map keeps its own reference, so the local one is dropped; the keys are
    // registered on the application under the detailed "win." name.
    for (const Action& action : kActions) {
        GSimpleAction* simple = g_simple_action_new(action.name, nullptr);
        g_signal_connect(simple, "activate", G_CALLBACK(Act), this);
        g_action_map_add_action(G_ACTION_MAP(window_), G_ACTION(simple));
        g_object_unref(simple);
        const std::string detailed = std::string("win.") + action.name;
        // GTK expects the accelerator list to end with a null pointer.
        const char* keys[] = {action.keys, nullptr};
        gtk_application_set_accels_for_action(application, detailed.c_str(), keys);
    }

    GtkWidget* header = adw_header_bar_new();
    adw_header_bar_pack_start(ADW_HEADER_BAR(header),
                              IconButton("document-open-symbolic", "Open a book (Ctrl+O)", "win.open-book"));
    adw_header_bar_pack_start(ADW_HEADER_BAR(header),
                              IconButton("document-send-symbolic", "Export the book as GPL or ASE (Ctrl+E)",
                                         "win.export"));
    GtkWidget* switcher = gtk_stack_switcher_new();
    gtk_widget_add_css_class(switcher, "views");
    gtk_stack_switcher_set_stack(GTK_STACK_SWITCHER(switcher), GTK_STACK(views_));
    adw_header_bar_pack_start(ADW_HEADER_BAR(header), switcher);
    adw_header_bar_set_title_widget(ADW_HEADER_BAR(header), title_);

    // Menu items name the same actions as the buttons and keys; the menu button keeps the model,
    // so the local reference goes.
    GMenu* menu = g_menu_new();
    g_menu_append(menu, "Open Book\u2026", "win.open-book");
    g_menu_append(menu, "Open Scene\u2026", "win.open-scene");
    g_menu_append(menu, "Save Scene", "win.save");
    g_menu_append(menu, "Export Book\u2026", "win.export");
    g_menu_append(menu, "Quit", "win.quit");
    GtkWidget* menuButton = gtk_menu_button_new();
    gtk_menu_button_set_icon_name(GTK_MENU_BUTTON(menuButton), "open-menu-symbolic");
    gtk_menu_button_set_menu_model(GTK_MENU_BUTTON(menuButton), G_MENU_MODEL(menu));
    gtk_widget_set_tooltip_text(menuButton, "Menu");
    g_object_unref(menu);
    adw_header_bar_pack_end(ADW_HEADER_BAR(header), menuButton);
    adw_header_bar_pack_end(ADW_HEADER_BAR(header),
                            IconButton("document-save-symbolic", "Save the scene (Ctrl+S)", "win.save"));
    gtk_editable_set_width_chars(GTK_EDITABLE(search_), 9);
    g_object_set(search_, "placeholder-text", "Search colors", nullptr);
    adw_header_bar_pack_end(ADW_HEADER_BAR(header), search_);
    gtk_window_set_titlebar(window_, header);
    // The view buttons as wide as their words, so that the window fits a small (or scaled) screen;
    // the picked swatch's name in bold.
    GtkCssProvider* style = gtk_css_provider_new();
    // A length of -1 means the CSS text is null-terminated.
    gtk_css_provider_load_from_data(style,
                                    "stackswitcher.views > button { min-width: 0; padding: 0 10px; }\n"
                                    "gridview label.picked { font-weight: bold; }",
                                    -1);
    // The provider applies to the whole display, not only this window; the display keeps it, so
    // the local reference is dropped.
    gtk_style_context_add_provider_for_display(gtk_widget_get_display(GTK_WIDGET(window_)), GTK_STYLE_PROVIDER(style),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(style);

    g_signal_connect_swapped(search_, "search-changed", G_CALLBACK(+[](BrowserWindow* self) {
                                 // Each change of the text filters the grid again.
                                 self->grid_.Search(gtk_editable_get_text(GTK_EDITABLE(self->search_)));
                             }),
                             this);
    // Enter in the search picks the color found (the first, or the one selected) and goes to the grid.
    g_signal_connect_swapped(search_, "activate", G_CALLBACK(+[](BrowserWindow* self) {
                                 const int index = self->grid_.Current();
                                 // A negative Current means the search found nothing, and Enter
                                 // then does nothing.
                                 if (index < 0) return;
                                 self->Pick(index);
                                 self->grid_.Select(index, true);
                             }),
                             this);
    g_signal_connect_swapped(search_, "stop-search", G_CALLBACK(+[](BrowserWindow* self) {
                                 gtk_editable_set_text(GTK_EDITABLE(self->search_), "");
                                 // Escape empties the search and puts the grid back on the pick,
                                 // passing true as Present does when the grid takes the keyboard.
                                 self->grid_.Select(self->Palette().GetSelectedIndex(), true);
                             }),
                             this);
    GtkEventController* keys = gtk_event_controller_key_new();
    g_signal_connect(keys, "key-pressed",
                     G_CALLBACK(+[](GtkEventControllerKey*, guint key, guint, GdkModifierType, gpointer data) -> gboolean {
                         // Only Down is taken; returning TRUE keeps it from the entry, and every
                         // other key goes on as usual.
                         if (key != GDK_KEY_Down) return FALSE;
                         auto* self = static_cast<BrowserWindow*>(data);
                         self->grid_.Select(self->grid_.Current(), true);
                         return TRUE;
                     }),
                     this);
    gtk_widget_add_controller(search_, keys);

    // Sidebar: the palettes found; a click opens one.
    gtk_list_box_set_selection_mode(GTK_LIST_BOX(sidebar_), GTK_SELECTION_SINGLE);
    gtk_widget_add_css_class(sidebar_, "navigation-sidebar");
    g_signal_connect_swapped(sidebar_, "row-activated",
                             G_CALLBACK(+[](BrowserWindow* self, GtkListBoxRow* row) {
                                 // Rows were appended in palettes_ order by ListPalettes, so the
                                 // row index is the palette index; when UseBook refuses the file,
                                 // HighlightBook puts the selection back on the shown book.
                                 const int index = gtk_list_box_row_get_index(row);
                                 if (index >= 0 && static_cast<std::size_t>(index) < self->palettes_.size() &&
                                     !self->UseBook(self->palettes_[static_cast<std::size_t>(index)].first))
                                     self->HighlightBook();
                             }),
                             this);
    GtkWidget* sideScroller = gtk_scrolled_window_new();
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(sideScroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(sideScroller), sidebar_);
    gtk_widget_set_size_request(sideScroller, 140, -1);

    GtkWidget* detailsScroller = gtk_scrolled_window_new();
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(detailsScroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(detailsScroller), details_.Widget());
    // Neither pane may shrink below its request, and a wider window widens only the grid, not the
    // details.
    GtkWidget* colors = gtk_paned_new(GTK_ORIENTATION_HORIZONTAL);
    gtk_paned_set_start_child(GTK_PANED(colors), grid_.Widget());
    gtk_paned_set_end_child(GTK_PANED(colors), detailsScroller);
    gtk_paned_set_shrink_start_child(GTK_PANED(colors), FALSE);
    gtk_paned_set_shrink_end_child(GTK_PANED(colors), FALSE);
    gtk_paned_set_resize_end_child(GTK_PANED(colors), FALSE);
    gtk_widget_set_size_request(grid_.Widget(), 130, 120);

    gtk_stack_add_titled(GTK_STACK(views_), colors, "colors", "Colors");
    gtk_stack_add_titled(GTK_STACK(views_), panel_.Widget(), "panel", "Panel");
    // The sidebar keeps its width when the window is resized; the views take the rest.
    GtkWidget* main = gtk_paned_new(GTK_ORIENTATION_HORIZONTAL);
    gtk_paned_set_start_child(GTK_PANED(main), sideScroller);
    gtk_paned_set_end_child(GTK_PANED(main), views_);
    gtk_paned_set_shrink_start_child(GTK_PANED(main), FALSE);
    gtk_paned_set_shrink_end_child(GTK_PANED(main), FALSE);
    gtk_paned_set_resize_start_child(GTK_PANED(main), FALSE);

    gtk_label_set_xalign(GTK_LABEL(status_), 0.0f);
    gtk_label_set_ellipsize(GTK_LABEL(status_), PANGO_ELLIPSIZE_MIDDLE);
    gtk_widget_add_css_class(status_, "dim-label");
    gtk_widget_set_margin_start(status_, 8);
    gtk_widget_set_margin_end(status_, 8);
    gtk_widget_set_margin_top(status_, 3);
    gtk_widget_set_margin_bottom(status_, 3);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_widget_set_vexpand(main, TRUE);
    gtk_box_append(GTK_BOX(box), main);
    gtk_box_append(GTK_BOX(box), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL));
    gtk_box_append(GTK_BOX(box), status_);
    gtk_window_set_child(window_, box);
    // Returning TRUE stops GTK's own close; Close asks about unsaved changes and destroys the
    // window itself when allowed.
    g_signal_connect_swapped(window_, "close-request", G_CALLBACK(+[](BrowserWindow* self) -> gboolean {
                                 self->Close();
                                 return TRUE;
                             }),
                             this);

    panel_.Open(Map());
    // The handler is set only after the panel has opened the map; Follow below shows the map's
    // state as it is then.
    panel_.Editor().SetChangeHandler([this] { MapChanged(); });
    // Every book type is offered whatever the rollout asked for, and the chosen file is opened
    // once to test it: one the library refuses shows its error and gives no choice. A cancelled
    // dialog passes through as empty.
    Pigmo::Host::SetFileDialogHandler([this](const Pigmo::Host::FileDialogRequest& request) {
        // The rollout's file button: all books may be chosen, and a file that is not one is refused.
        Pigmo::Host::FileDialogRequest books = request;
        books.types = kBookTypes;
        std::optional<std::string> chosen = ChooseFileToOpen(window_, books);
        if (chosen) {
            // Starting empty keeps the buffer a valid string when the library writes no message.
            char error[1024] = "";
            BPColorBook* book = BPColorBookOpen(chosen->c_str(), error, sizeof error);
            if (book == nullptr) {
                ShowMessage(window_, "Not a color book", error);
                return std::optional<std::string>();
            }
            BPColorBookClose(book);
        }
        return chosen;
    });
    // palettes_ must be filled before Follow, which looks the book up there for the subtitle and
    // its sidebar row; RestorePlace sets the size before Present shows the window.
    ListPalettes();
    Follow();
    ShowTitle();
    ShowStatus(path_.empty() ? "A new scene; Ctrl+S saves it" : "Opened " + path_ + "; Ctrl+S saves it");
    RestorePlace();
}

// Pending idle sources and the global handlers all hold this, so they must be removed before the
// window object goes.
BrowserWindow::~BrowserWindow() {
    if (following_ != 0) g_source_remove(following_);
    if (starting_ != 0) g_source_remove(starting_);
    Pigmo::Platform::SetMessageBoxHandler({});
    Pigmo::Host::SetFileDialogHandler({});
    panel_.Editor().SetChangeHandler({});
}

// The message box handler is installed here and not in the constructor, so boxes raised before the
// window shows are queued and shown once it is up.
void BrowserWindow::Present() {
    // The grid takes the keyboard at the pick once it shows; the sidebar, focused first as the window
    // shows, would otherwise select its first row.
    g_signal_connect_swapped(grid_.Widget(), "map", G_CALLBACK(+[](BrowserWindow* self) {
                                 // Disconnecting at once makes only the first map schedule the
                                 // start.
                                 g_signal_handlers_disconnect_by_data(self->grid_.Widget(), self);
                                 // After the first layout, when the grid knows where its items lie.
                                 self->starting_ = g_idle_add_full(G_PRIORITY_LOW,
                                                 +[](gpointer data) -> gboolean {
                                                     auto* window = static_cast<BrowserWindow*>(data);
                                                     // Cleared first so the destructor does not try to
                                                     // remove a source that is already ending.
                                                     window->starting_ = 0;
                                                     window->grid_.Select(window->Palette().GetSelectedIndex(), true);
                                                     window->HighlightBook();
                                                     return G_SOURCE_REMOVE;
                                                 },
                                                 self, nullptr);
                             }),
                             this);
    gtk_window_present(window_);
    const auto show = [this](const Pigmo::Platform::ShownMessageBox& box) {
        ShowMessage(window_, box.caption, box.CountedText());
    };
    // Boxes queued before the window showed are shown now; each later box is shown at once, and
    // the handler empties the queue so nothing is shown twice.
    for (const Pigmo::Platform::ShownMessageBox& box : Pigmo::Platform::TakeMessageBoxes()) show(box);
    Pigmo::Platform::SetMessageBoxHandler([show](const Pigmo::Platform::ShownMessageBox& box) {
        Pigmo::Platform::TakeMessageBoxes();
        show(box);
    });
}

void BrowserWindow::Act(GSimpleAction* action, GVariant*, gpointer self) {
    // Static trampoline: the action's own name chooses the handler in Do.
    static_cast<BrowserWindow*>(self)->Do(g_action_get_name(G_ACTION(action)));
}

void BrowserWindow::Do(const std::string& action) {
    // Nothing may leave a GTK callback by an exception.
    try {
        if (action == "open-book") OpenBook();
        else if (action == "open-scene") OpenScene();
        else if (action == "save") Save();
        else if (action == "export") ExportBook();
        else if (action == "search") gtk_widget_grab_focus(search_);
        else if (action == "copy-hex") CopyHex();
        else if (action == "show-colors") gtk_stack_set_visible_child_name(GTK_STACK(views_), "colors");
        else if (action == "show-panel") gtk_stack_set_visible_child_name(GTK_STACK(views_), "panel");
        else if (action == "quit") Close();
    } catch (const std::exception& e) {
        // Covers, for example, Palette throwing for a map with no palette and UseBook's "the map
        // took no book".
        ShowMessage(window_, "pigmo-editor", e.what());
    }
}

Texmap& BrowserWindow::Map() const {
    // The first map is the one edited; OpenScene refuses a scene with no map.
    return *scene_->Maps().front();
}

Pigmo::IColorPalletteUser& BrowserWindow::Palette() const {
    // The map is reached through Animatable and cross-cast to the palette interface; a map without
    // it throws, which Do turns into a message.
    auto* palette = dynamic_cast<Pigmo::IColorPalletteUser*>(static_cast<Animatable*>(&Map()));
    if (palette == nullptr) throw std::runtime_error("the map has no palette");
    return *palette;
}

const Pigmo::IColorInformation* BrowserWindow::ColorAt(int index) const {
    Pigmo::IColorPalletteUser& palette = Palette();
    // A negative or too-large index gives nullptr, so hovered_ and selected_ may be -1: with 12
    // colors, index 12 gives nullptr.
    if (index < 0 || static_cast<unsigned int>(index) >= palette.GetColorCount()) return nullptr;
    return palette.GetColor(static_cast<unsigned int>(index));
}

std::string BrowserWindow::BookPath() const {
    IParamBlock2* block = Map().GetParamBlock(0);
    // Parameter block 0 holds the book path; a missing block or string gives an empty path, which
    // equals shownBook_ when no book is shown.
    const MCHAR* book = block == nullptr ? nullptr : block->GetStr(Pigmo::ColorMap::colorBookFilePath);
    // The map may keep a path written the Windows way, as palette discovery gives it.
    return book == nullptr ? std::string() : Pigmo::Platform::NativePath(book);
}

void BrowserWindow::MapChanged() {
    // Only the first change after a save updates the title.
    if (!unsaved_) {
        unsaved_ = true;
        ShowTitle();
    }
    // The map tells of a new book before and after it reads it: what was read of the old one goes at
    // once, and the views follow when the map is done.
    details_.Compare(nullptr);
    // A new book path means the grid and details may point at colors the map has already dropped,
    // so they let go at once.
    if (BookPath() != shownBook_) {
        details_.Show(nullptr);
        grid_.ShowColors(nullptr);
    }
    // A run of changes schedules a single Follow: following_ stays nonzero until the idle callback
    // runs.
    if (following_ == 0)
        following_ = g_idle_add_full(G_PRIORITY_HIGH_IDLE,
                                     +[](gpointer self) -> gboolean {
                                         static_cast<BrowserWindow*>(self)->following_ = 0;
                                         static_cast<BrowserWindow*>(self)->Follow();
                                         return G_SOURCE_REMOVE;
                                     },
                                     this, nullptr);
}

void BrowserWindow::Follow() {
    const std::string book = BookPath();
    Pigmo::IColorPalletteUser& palette = Palette();
    // On a new book, hover and selection reset, the grid takes the palette and the current search
    // is applied again. The subtitle is the listed palette's name when the path is in palettes_,
    // else the file name: an unlisted "/x/warm.gpl" shows "warm.gpl".
    if (book != shownBook_) {
        // The old book's colors go; nothing may read them any more.
        hovered_ = selected_ = -1;
        details_.Compare(nullptr);
        details_.Show(nullptr);
        shownBook_ = book;
        grid_.ShowColors(&palette);
        grid_.Search(gtk_editable_get_text(GTK_EDITABLE(search_)));
        std::string name = std::filesystem::path(book).filename().string();
        for (const auto& [path, listed] : palettes_)
            if (path == book && !listed.empty()) name = listed;
        adw_window_title_set_subtitle(ADW_WINDOW_TITLE(title_), DisplayText(name).c_str());
        HighlightBook();
    }
    const int pick = palette.GetSelectedIndex();
    // The map itself describes the picked color; with no pick (-1) the details show nothing.
    const auto* current = dynamic_cast<const Pigmo::IColorInformation*>(static_cast<Animatable*>(&Map()));
    details_.Show(pick >= 0 ? current : nullptr);
    ShowComparison();
    grid_.MarkPick(pick);
    // false here, where Present and the search's Enter pass true.
    if (pick >= 0) grid_.Select(pick, false);
}

void BrowserWindow::ShowComparison() {
    // Comparing the pick with itself shows no comparison; with nothing hovered or selected,
    // ColorAt(-1) gives nullptr as well.
    const int other = hovered_ >= 0 ? hovered_ : selected_;
    details_.Compare(other == Palette().GetSelectedIndex() ? nullptr : ColorAt(other));
}

void BrowserWindow::Pick(int index) {
    // The same pick again changes nothing.
    if (index == Palette().GetSelectedIndex()) return;
    Palette().SelectColor(index);
    const Pigmo::IColorInformation* color = ColorAt(index);
    // The status counts from one: index 0 of 12 colors reads "1 of 12".
    if (color != nullptr)
        ShowStatus("Picked " + std::string(color->GetName()) + " (" + std::to_string(index + 1) + " of " +
                   std::to_string(Palette().GetColorCount()) + ")");
}

void BrowserWindow::OpenBook() {
    Pigmo::Host::FileDialogRequest request;
    request.caption = "Open a Color Book";
    request.types = kBookTypes;
    // The dialog opens at the shown book.
    request.initialPath = shownBook_;
    if (const std::optional<std::string> chosen = ChooseFileToOpen(window_, request)) UseBook(*chosen);
}

bool BrowserWindow::UseBook(const std::string& file) {
    // The path is made absolute so the same book given two ways is found equal to shownBook_ and
    // is not opened again.
    const std::string path = Absolute(file);
    if (path == shownBook_) return true;
    char error[1024] = "";
    // The book is opened only to test it and closed at once; the map reads the file itself once
    // the path is set.
    BPColorBook* book = BPColorBookOpen(path.c_str(), error, sizeof error);
    if (book == nullptr) {
        ShowMessage(window_, "Not a color book", std::string(error) + "\n\nThe scene keeps its book and pick.");
        ShowStatus("Not opened: " + std::string(error));
        return false;
    }
    BPColorBookClose(book);
    IParamBlock2* block = Map().GetParamBlock(0);
    // A refused path throws, and Do shows the message.
    if (block == nullptr || !block->SetValue(Pigmo::ColorMap::colorBookFilePath, 0, path.c_str()))
        throw std::runtime_error("the map took no book");
    ShowStatus("Opened the book " + path + "; Enter or a double click picks a color");
    return true;
}

void BrowserWindow::ExportBook() {
    // The suggested name is the shown book's stem, or "colors.gpl" when no book is shown.
    const std::string stem = std::filesystem::path(shownBook_).stem().string();
    const std::optional<std::string> chosen =
        ChooseFileToSave(window_, "Export the Book", (stem.empty() ? "colors" : stem) + ".gpl", kExportTypes);
    if (!chosen) return;
    char message[4096] = "";
    BPColorBook* book = BPColorBookOpen(shownBook_.c_str(), message, sizeof message);
    // The book is opened again from shownBook_; a result of 1 is success, and Lab is the color
    // model for an ASE file.
    const bool done = book != nullptr && BPColorBookExport(book, chosen->c_str(), BP_ASE_MODEL_LAB, message,
                                                           sizeof message) == 1;
    BPColorBookClose(book);
    if (!done) {
        ShowMessage(window_, "Not exported", message);
        ShowStatus("Not exported: " + std::string(message));
        return;
    }
    ShowStatus("Exported the book to " + *chosen);
    // The message buffer is also filled on success when there were warnings, which then show in a
    // second dialog.
    if (message[0] != '\0') ShowMessage(window_, "Exported, with warnings", message);
}

void BrowserWindow::OpenScene() {
    // Unsaved changes are dealt with first; a scene that fails to load leaves the current one in
    // place.
    if (!MayLeaveScene()) return;
    Pigmo::Host::FileDialogRequest request;
    request.caption = "Open a Scene";
    request.types = kSceneTypes;
    request.initialPath = path_;
    const std::optional<std::string> chosen = ChooseFileToOpen(window_, request);
    if (!chosen) return;
    std::unique_ptr<Pigmo::Host::Scene> scene;
    try {
        scene = std::make_unique<Pigmo::Host::Scene>(Pigmo::Host::Scene::Load(*chosen, library_.Classes()));
        if (scene->Maps().empty()) throw std::runtime_error(*chosen + " holds no map");
    } catch (const std::exception& e) {
        ShowMessage(window_, "Not a scene", e.what());
        return;
    }
    // The rollout leaves the old map before the old scene goes.
    panel_.Open(*scene->Maps().front());
    // After the swap the local holds the old scene, so reset destroys it only once the panel has
    // left its map; path_ and unsaved_ change only after a successful load.
    std::swap(scene_, scene);
    scene.reset();
    path_ = *chosen;
    unsaved_ = false;
    // The old map's colors are gone; the new map's book is shown afresh.
    shownBook_.clear();
    grid_.ShowColors(nullptr);
    Follow();
    grid_.Select(Palette().GetSelectedIndex(), true);
    ShowTitle();
    ShowStatus("Opened " + path_);
}

bool BrowserWindow::Save() {
    // An untitled scene asks for a path; path_ changes only after a successful save, so a failed
    // first save leaves the scene untitled.
    std::string path = path_;
    if (path.empty()) {
        const std::optional<std::string> chosen = ChooseFileToSave(window_, "Save the Scene", "scene.json", kSceneTypes);
        if (!chosen) return false;
        path = *chosen;
    }
    try {
        scene_->Save(path);
        path_ = path;
        unsaved_ = false;
        ShowStatus("Saved " + path_);
    } catch (const std::exception& e) {
        ShowStatus(std::string("Not saved: ") + e.what());
        ShowMessage(window_, "Not saved", e.what());
    }
    ShowTitle();
    // true only when saved; a cancelled dialog gives false, so MayLeaveScene stops the close.
    return !unsaved_;
}

bool BrowserWindow::MayLeaveScene() {
    // Cancel stays, Save leaves only when the save succeeds, Discard leaves; the final return
    // covers a value outside the enum.
    if (!unsaved_) return true;
    switch (AskBeforeClosing(window_, DisplayText(path_.empty() ? "Untitled" : std::filesystem::path(path_).filename().string()))) {
        case CloseChoice::Cancel:
            return false;
        case CloseChoice::Save:
            return Save();
        case CloseChoice::Discard:
            return true;
    }
    return false;
}

void BrowserWindow::Close() {
    if (!MayLeaveScene()) return;
    // The place is read before the window is destroyed, while it still has a size and an X11
    // surface.
    RememberPlace();
    gtk_window_destroy(window_);
}

void BrowserWindow::CopyHex() {
    GtkWidget* focus = gtk_root_get_focus(GTK_ROOT(window_));
    // Ctrl+C is bound to copy-hex on the application, so a selected text is copied through the
    // widget's own clipboard.copy action instead.
    if (HasSelectedText(focus)) {
        gtk_widget_activate_action(focus, "clipboard.copy", nullptr);
        return;
    }
    const std::string hex = details_.Hex();
    // An empty code means no pick, as the status says.
    if (hex.empty()) {
        ShowStatus("Nothing is picked, so there is no code to copy");
        return;
    }
    gdk_clipboard_set_text(gtk_widget_get_clipboard(GTK_WIDGET(window_)), hex.c_str());
    ShowStatus("Copied " + hex);
}

void BrowserWindow::ListPalettes() {
    palettes_.clear();
    // The sidebar rows and palettes_ are appended in the same order, so a row index is a palette
    // index. Paths are made native then absolute to compare with BookPath; an empty name falls
    // back to the file's stem, and the list is freed after its strings are copied.
    BPPaletteList* list = BPPaletteListFind();
    for (int i = 0; i < BPPaletteListGetCount(list); ++i) {
        const std::string path = Pigmo::Platform::NativePath(BPPaletteListGetPath(list, i));
        std::string name = BPPaletteListGetName(list, i);
        if (name.empty()) name = std::filesystem::path(path).stem().string();
        palettes_.emplace_back(Absolute(path), name);
        GtkWidget* label = gtk_label_new(DisplayText(name).c_str());
        gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
        gtk_label_set_wrap(GTK_LABEL(label), TRUE);
        gtk_widget_set_tooltip_text(label, DisplayText(path + (BPPaletteListIsUser(list, i) == 1 ? " (yours)" : "")).c_str());
        gtk_list_box_append(GTK_LIST_BOX(sidebar_), label);
    }
    BPPaletteListFree(list);
}

void BrowserWindow::HighlightBook() {
    for (std::size_t i = 0; i < palettes_.size(); ++i) {
        // Selects the row of the shown book; when none matches, as for an unlisted file, the
        // sidebar selection is cleared.
        if (palettes_[i].first != shownBook_) continue;
        gtk_list_box_select_row(GTK_LIST_BOX(sidebar_), gtk_list_box_get_row_at_index(GTK_LIST_BOX(sidebar_), static_cast<int>(i)));
        return;
    }
    gtk_list_box_unselect_all(GTK_LIST_BOX(sidebar_));
}

void BrowserWindow::ShowTitle() {
    const std::string name = path_.empty() ? "Untitled" : std::filesystem::path(path_).filename().string();
    // "*" marks unsaved changes: an unsaved "/a/scene.json" gives the window title "*scene.json -
    // pigmo-editor".
    const std::string shown = DisplayText((unsaved_ ? "*" : "") + name);
    adw_window_title_set_title(ADW_WINDOW_TITLE(title_), shown.c_str());
    gtk_window_set_title(window_, (shown + " - pigmo-editor").c_str());
}

void BrowserWindow::ShowStatus(const std::string& text) {
    gtk_label_set_text(GTK_LABEL(status_), DisplayText(text).c_str());
}

void BrowserWindow::RestorePlace() {
    // The remembered size, or 1120 by 760, is kept 24 pixels inside the first monitor: on a 1366
    // by 768 screen the default becomes 1120 by 744.
    int width = kDefaultWidth, height = kDefaultHeight;
    const std::optional<WindowPlace> place = ReadWindowPlace(WindowPlaceFile());
    if (place) {
        width = place->width;
        height = place->height;
    }
    // Never larger than the screen, so the whole window shows.
    GListModel* monitors = gdk_display_get_monitors(gtk_widget_get_display(GTK_WIDGET(window_)));
    // g_list_model_get_item returns a new reference, dropped after reading the geometry.
    if (GdkMonitor* monitor = GDK_MONITOR(g_list_model_get_item(monitors, 0))) {
        GdkRectangle area;
        gdk_monitor_get_geometry(monitor, &area);
        width = std::min(width, area.width - 24);
        height = std::min(height, area.height - 24);
        g_object_unref(monitor);
    }
    gtk_window_set_default_size(window_, width, height);
#ifdef GDK_WINDOWING_X11
    // The position is used only on X11 and only when both coordinates were remembered.
    if (place && place->x && place->y && GDK_IS_X11_DISPLAY(gtk_widget_get_display(GTK_WIDGET(window_)))) {
        // GTK places no window itself; on X11 the window is moved once it is mapped.
        const int x = *place->x, y = *place->y;
        // The map handler takes no data, so the coordinates ride on the window object.
        g_object_set_data(G_OBJECT(window_), "x", GINT_TO_POINTER(x));
        g_object_set_data(G_OBJECT(window_), "y", GINT_TO_POINTER(y));
        g_signal_connect(window_, "map", G_CALLBACK(+[](GtkWidget* widget, gpointer) {
                             GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(widget));
                             XMoveWindow(gdk_x11_display_get_xdisplay(gtk_widget_get_display(widget)),
                                         gdk_x11_surface_get_xid(surface),
                                         GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), "x")),
                                         GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), "y")));
                         }),
                         nullptr);
    }
#endif
}

void BrowserWindow::RememberPlace() {
    const std::string file = WindowPlaceFile();
    // Without a place file nothing is saved, and a size below kMinWindowSide is not saved either.
    if (file.empty()) return;
    WindowPlace place;
    gtk_window_get_default_size(window_, &place.width, &place.height);
    if (place.width < kMinWindowSide || place.height < kMinWindowSide) return;
#ifdef GDK_WINDOWING_X11
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
    // On X11, once mapped, the window's origin is translated to root-window coordinates; elsewhere
    // only the size is saved.
    if (GDK_IS_X11_DISPLAY(display) && gtk_widget_get_mapped(GTK_WIDGET(window_))) {
        Display* x11 = gdk_x11_display_get_xdisplay(display);
        const Window xid = gdk_x11_surface_get_xid(gtk_native_get_surface(GTK_NATIVE(window_)));
        int x = 0, y = 0;
        Window child = 0;
        if (XTranslateCoordinates(x11, xid, DefaultRootWindow(x11), 0, 0, &x, &y, &child)) {
            place.x = x;
            place.y = y;
        }
    }
#endif
    try {
        WriteWindowPlace(file, place);
    } catch (const std::exception& e) {
        // The place is a convenience: the window closes all the same.
        std::fprintf(stderr, "pigmo-editor: %s\n", Printable(e.what()).c_str());
    }
}
