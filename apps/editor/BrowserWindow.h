// The editor's window: a color-book browser over the scene's first map.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "apps/editor/ColorDetails.h"
#include "apps/editor/PanelView.h"
#include "apps/editor/SwatchGrid.h"
#include "hostsdk/host/PluginLibrary.h"
#include "hostsdk/host/Scene.h"
#include "pigmo/ColorMap.h"

// GLib defines TRUE and FALSE as macros; the host's headers, which declare them, come first.
#include <gtk/gtk.h>

// The header bar opens books and scenes, exports the book, saves the scene and searches; the sidebar lists
// the palettes found; the "Colors" view shows the book's swatches beside the pick's details, the "Panel" view
// the host's rollout of the same map. Closing asks first when changes are unsaved; the window's size and
// place are kept for the next run.
class BrowserWindow {
public:
    // path: where the scene was read from; empty for a scene not saved yet. The library must outlive
    // the window.
    BrowserWindow(GtkApplication* application, const Pigmo::Host::PluginLibrary& library,
                  std::unique_ptr<Pigmo::Host::Scene> scene, std::string path);
    ~BrowserWindow();
    BrowserWindow(const BrowserWindow&) = delete;
    BrowserWindow& operator=(const BrowserWindow&) = delete;

    // Shows the window with what the plug-in said while the scene loaded.
    void Present();

private:
    static void Act(GSimpleAction* action, GVariant* parameter, gpointer self);
    void Do(const std::string& action);

    Texmap& Map() const;
    Pigmo::IColorPalletteUser& Palette() const;
    const Pigmo::IColorInformation* ColorAt(int index) const;
    std::string BookPath() const;

    // The map changed (a pick, a book): the views follow.
    void MapChanged();
    void Follow();
    // The swatch pointed at, else the one selected, beside the pick.
    void ShowComparison();
    void Pick(int index);
    void OpenBook();
    // Gives the map the book, or refuses a file that is not one with its reason and changes nothing.
    bool UseBook(const std::string& path);
    void ExportBook();
    void OpenScene();
    // True when the scene was saved; false when the user cancelled or the save failed.
    bool Save();
    // True when the scene's changes may go: saved, discarded or none.
    bool MayLeaveScene();
    void Close();
    void CopyHex();

    void ListPalettes();
    void HighlightBook();
    void ShowTitle();
    void ShowStatus(const std::string& text);
    void RestorePlace();
    void RememberPlace();

    const Pigmo::Host::PluginLibrary& library_;
    std::unique_ptr<Pigmo::Host::Scene> scene_;
    std::string path_;
    bool unsaved_;
    std::string shownBook_;
    int selected_ = -1;
    int hovered_ = -1;
    // The idle call that brings the views up to the map, while one is due.
    guint following_ = 0;
    // The idle call that puts the keyboard on the pick once the window shows.
    guint starting_ = 0;
    // Path and name of each palette the sidebar lists.
    std::vector<std::pair<std::string, std::string>> palettes_;
    PanelView panel_;
    SwatchGrid grid_;
    ColorDetails details_;
    GtkWindow* window_;
    GtkWidget* title_;
    GtkWidget* views_;
    GtkWidget* search_;
    GtkWidget* sidebar_;
    GtkWidget* status_;
};
