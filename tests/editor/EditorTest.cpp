// pigmo-editor as a person uses it: started without a display, and in an X server without a screen
// (Xvfb), clicked and typed at with xdotool.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "MaterialEditor.h"
#include "PluginLibrary.h"
#include "RunPigmo.h"
#include "Scene.h"
#include "TempFolder.h"
#include "Window.h"

namespace {

const std::string kEditor = PIGMO_EDITOR;
const std::string kTestBook = std::string(PIGMO_PALETTE_SOURCE_DIR) + "Test Color Samples.cxf";

bool Installed(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(Editor, SaysInOneLineThatThereIsNoDisplay) {
    const RunResult result = RunShell("env -u DISPLAY -u WAYLAND_DISPLAY '" + kEditor + "'");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "pigmo-editor: cannot open a display (DISPLAY and WAYLAND_DISPLAY are not set)\n");
}

TEST(Editor, HelpNeedsNoDisplay) {
    const RunResult result = RunShell("env -u DISPLAY -u WAYLAND_DISPLAY '" + kEditor + "' --help");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("SCENE"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Ctrl+S"), std::string::npos) << result.out;
}

// Where in the window a click picks a row of the palette: the palette control (1003) lies at 4, 88
// and is 208 x 119 dialog units; seven rows share its height, and its right 70 pixels are the strip.
POINT PaletteRow(const std::string& scene, int row) {
    Pigmo::Host::PluginLibrary library(Pigmo::Host::PluginLibrary::DefaultPath());
    Pigmo::Host::Scene loaded = Pigmo::Host::Scene::Load(scene, library.Classes());
    Pigmo::Host::MaterialEditor editor;
    editor.Open(*loaded.Maps().front());
    RECT palette{4, 88, 4 + 208, 88 + 119};
    MapDialogRect(editor.Rollout(), &palette);
    const double height = palette.bottom - palette.top;
    return {palette.left + (palette.right - palette.left - 70) / 2,
            palette.top + static_cast<LONG>((row + 0.5) * height / 7)};
}

// The editor on a scene of the test book with color 0 picked, in Xvfb, driven by a shell script: the
// script's steps run once the window ($window) shows, with the pointer over palette row 3 ($X, $Y);
// $DIR is the test's folder and $editor the editor's process.
class EditorUnderXvfb : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        for (const char* program : {"xvfb-run", "xdotool", "python3"})
            if (!Installed(program))
                GTEST_SKIP() << program << " is not installed, so the editor cannot be driven";
        const RunResult made = RunPigmo("map new '" + Scene() + "' --book '" + kTestBook + "' --pick 1");
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }
    std::string Scene() const { return root_ + "/scene.json"; }

    // Runs steps with the variables ("NAME=value ...") set; fails the test when the script fails.
    void Drive(const std::string& steps, const std::string& variables = "") {
        const POINT click = PaletteRow(Scene(), 3);
        const std::string script = Write("drive.sh", R"sh(set -eu
export GSK_RENDERER=cairo NO_AT_BRIDGE=1 GTK_A11Y=none
# GTK keeps its allocations until the process ends; the host's code is checked by the headless tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$EDITOR" "$DIR/scene.json" >"$DIR/editor.out" 2>"$DIR/editor.err" &
editor=$!
trap 'kill $editor 2>/dev/null || true' EXIT
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^scene\.json - pigmo-editor$' | head -n 1)
sleep 1
xdotool mousemove --window "$window" "$X" "$Y"
sleep 0.3
)sh" + steps);
        const RunResult run =
            RunShell("EDITOR='" + kEditor + "' DIR='" + root_ + "' X=" + std::to_string(click.x) +
                     " Y=" + std::to_string(click.y) + " " + variables +
                     " timeout 180 xvfb-run -a -s '-screen 0 800x700x24' sh '" + script + "'");
        ASSERT_EQ(run.exitCode, 0) << run.err << ReadWholeFile(root_ + "/editor.err");
    }
    nlohmann::json Saved() const {
        return nlohmann::json::parse(ReadWholeFile(Scene()))["maps"][0]["parameters"];
    }
};

TEST_F(EditorUnderXvfb, ClickOnASwatchPicksItAndCtrlSSavesTheScene) {
    Drive(R"sh(xdotool click 1
sleep 0.5
xdotool getwindowname "$window" >"$DIR/title-after-click"
xdotool key ctrl+s
for i in $(seq 100); do
  case "$(xdotool getwindowname "$window")" in '*'*) sleep 0.1 ;; *) break ;; esac
done
xdotool getwindowname "$window" >"$DIR/title-after-save"
if command -v import >/dev/null; then import -window root "$DIR/screen.png"; fi
)sh");
    EXPECT_EQ(ReadWholeFile(root_ + "/title-after-click"), "*scene.json - pigmo-editor\n");
    EXPECT_EQ(ReadWholeFile(root_ + "/title-after-save"), "scene.json - pigmo-editor\n");
    EXPECT_EQ(Saved()["1"]["value"], 3);
    EXPECT_EQ(Saved()["2"]["value"], "TCS04");
}

// What a window manager sends when the user closes a window: WM_DELETE_WINDOW, through Xlib from
// Python, as no window manager runs under Xvfb.
constexpr const char* kCloseWindow = R"py(import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
x.XFlush.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = int(sys.argv[1])
event.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(display, event.xclient.window, 0, 0, ctypes.byref(event))
x.XFlush(display)
)py";

struct CloseCase {
    const char* name;
    bool pick;           // click a swatch first, leaving a change unsaved
    const char* close;   // "window" (as a window manager closes it) or "ctrl+q"
    const char* answer;  // the key that answers the question, or "" when none must come
    bool ends;           // the editor ends; otherwise it keeps its window
    int savedPick;       // the pick in the scene file afterwards
};

class ClosingTheEditor : public EditorUnderXvfb, public testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingTheEditor, AsksBeforeLosingAPick) {
    const CloseCase& c = GetParam();
    Write("close.py", kCloseWindow);
    Drive(R"sh(if [ "$PICK" = 1 ]; then xdotool click 1; sleep 0.5; fi
if [ "$CLOSE" = window ]; then python3 "$DIR/close.py" "$window"; else xdotool key ctrl+q; fi
if [ -n "$ANSWER" ]; then
  prompt=$(timeout 20 xdotool search --sync --onlyvisible --name '^Unsaved changes - pigmo-editor$' | head -n 1)
  sleep 0.5
  # Without a window manager the keyboard goes where the pointer is.
  xdotool mousemove --window "$prompt" 10 10
  sleep 0.3
  xdotool key "$ANSWER"
fi
for i in $(seq 50); do kill -0 $editor 2>/dev/null || break; sleep 0.1; done
if kill -0 $editor 2>/dev/null; then
  echo running >"$DIR/state"
  xdotool getwindowname "$window" >"$DIR/title"
else
  status=0
  wait $editor || status=$?
  echo "ended $status" >"$DIR/state"
fi
)sh",
          std::string("PICK=") + (c.pick ? "1" : "0") + " CLOSE=" + c.close + " ANSWER='" + c.answer + "'");
    EXPECT_EQ(ReadWholeFile(root_ + "/state"), c.ends ? "ended 0\n" : "running\n")
        << ReadWholeFile(root_ + "/editor.err");
    if (!c.ends) {
        EXPECT_EQ(ReadWholeFile(root_ + "/title"), "*scene.json - pigmo-editor\n");
    }
    EXPECT_EQ(Saved()["1"]["value"], c.savedPick);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ClosingTheEditor,
    testing::Values(CloseCase{"NothingUnsavedClosesAtOnce", false, "window", "", true, 0},
                    CloseCase{"SaveThenClose", true, "window", "Return", true, 3},
                    CloseCase{"DiscardThenClose", true, "window", "alt+d", true, 0},
                    CloseCase{"CancelKeepsTheWindow", true, "ctrl+q", "Escape", false, 0},
                    CloseCase{"CtrlQAsksToo", true, "ctrl+q", "Return", true, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
