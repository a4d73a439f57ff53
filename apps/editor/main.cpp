// pigmo-editor: a color-book browser over a scene's Color Map. The program is a host: it loads
// libpigmo.so as the 3D program does, picks through the map's own interface and shows the map's
// rollout through the host's material editor.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "apps/common/CommandLine.h"
#include "apps/common/Output.h"
#include "apps/editor/BrowserWindow.h"
#include "hostsdk/host/PluginLibrary.h"
#include "hostsdk/host/Scene.h"
#include "pigmo/ColorMap.h"

// GLib defines TRUE and FALSE as macros; the host's headers, which declare them, come first.
#include <adwaita.h>
#include <gtk/gtk.h>

namespace {

bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

int Run(int argc, char** argv) {
    CLI::App app{"pigmo-editor: a color-book browser for the Color Map"};
    SetUpCommandLine(app, "pigmo-editor");
    std::string scenePath;
    app.add_option("SCENE", scenePath, "the scene file (JSON) whose first Color Map to edit");
    app.footer(
        "Browses the books the scene's Color Map picks from. The sidebar lists the palettes found; Open "
        "(Ctrl+O) reads any CxF, ASE or GPL book, and a file that is not a book is refused with the reason, "
        "the scene unchanged. The swatches reflow with the window: the arrows, Page Up/Down and Home/End "
        "move, Enter or a double click picks; Ctrl+F searches names, categories and tags (Enter picks the "
        "color found). The details show the pick's L*a*b*, sRGB, #RRGGBB (Ctrl+C copies it), linear RGB, "
        "tags and reflectance, and the CIEDE2000 difference to the swatch selected or pointed at. Export "
        "(Ctrl+E) writes the book as GPL or ASE. The Panel view (Ctrl+2; Ctrl+1 goes back) is the map's "
        "panel as the 3D program shows it. Ctrl+S saves the scene (through a temporary file, renamed into "
        "place), Ctrl+Shift+O opens another; the title shows '*' while changes are unsaved, and closing the "
        "window or Ctrl+Q then asks whether to save them. Without SCENE the editor starts a new scene with "
        "a new map (the first system palette, its first color) and Ctrl+S asks where to save it. The "
        "window's size and place are kept in $XDG_CONFIG_HOME/pigmo/editor-window.\n"
        "Example: pigmo-editor scene.json\n" +
        std::string(kExitStatusHelp));
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::reverse(arguments.begin(), arguments.end());
    if (const std::optional<int> done = ParseCommandLine(app, arguments)) return *done;

    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        std::fputs("pigmo-editor: cannot open a display (DISPLAY and WAYLAND_DISPLAY are not set)\n", stderr);
        return kExitFailed;
    }
    if (!gtk_init_check()) {
        const char* display =
            Set("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : std::getenv("DISPLAY");
        std::fprintf(stderr, "pigmo-editor: cannot open a display (GTK cannot open \"%s\")\n",
                     Printable(display).c_str());
        return kExitFailed;
    }

    const std::string pluginPath = Pigmo::Host::PluginLibrary::DefaultPath();
    Pigmo::Host::PluginLibrary library(pluginPath);
    if (library.Find(Pigmo::ColorMap::kColorMapClassID, TEXMAP_CLASS_ID) == nullptr)
        throw std::runtime_error(pluginPath + " holds no Color Map");
    auto scene = std::make_unique<Pigmo::Host::Scene>(
        scenePath.empty() ? Pigmo::Host::Scene(library.Classes()) : Pigmo::Host::Scene::Load(scenePath, library.Classes()));
    // A new map takes the first system palette and picks its first color itself.
    if (scenePath.empty()) scene->NewMap(Pigmo::ColorMap::kColorMapClassID);
    if (scene->Maps().empty()) throw std::runtime_error(scenePath + " holds no map");

    // One window per run, so no other instance is looked for.
    struct Start {
        const Pigmo::Host::PluginLibrary& library;
        std::unique_ptr<Pigmo::Host::Scene> scene;
        std::string path;
        std::unique_ptr<BrowserWindow> window;
        std::exception_ptr failure;
    } start{library, std::move(scene), scenePath, nullptr, nullptr};
    AdwApplication* application = adw_application_new("org.pigmo.Editor", G_APPLICATION_NON_UNIQUE);
    g_signal_connect(application, "activate", G_CALLBACK(+[](GtkApplication* app, Start* start) {
                         if (start->window) return;
                         try {
                             start->window = std::make_unique<BrowserWindow>(app, start->library, std::move(start->scene),
                                                                             start->path);
                             start->window->Present();
                         } catch (...) {
                             start->failure = std::current_exception();
                             g_application_quit(G_APPLICATION(app));
                         }
                     }),
                     &start);
    char* programOnly[] = {argv[0], nullptr};
    g_application_run(G_APPLICATION(application), 1, programOnly);
    start.window.reset();
    g_object_unref(application);
    if (start.failure) std::rethrow_exception(start.failure);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("pigmo-editor: out of memory\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pigmo-editor: %s\n", Printable(e.what()).c_str());
    }
    return kExitFailed;
}
