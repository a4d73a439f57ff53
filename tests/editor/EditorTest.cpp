// pigmo-editor as a person uses it: started without a display, and in an X server without a screen
// (Xvfb), typed at with xdotool, its clipboard read with xclip and its window photographed.
#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/RunPigmo.h"
#include "tests/support/TempFolder.h"

namespace {

const std::string kEditor = PIGMO_EDITOR;
const std::string kTestBook = std::string(PIGMO_PALETTE_SOURCE_DIR) + "Test Color Samples.cxf";
const std::string kBigBook = std::string(PIGMO_PALETTE_SOURCE_DIR) + "ISCC-NBS Centroid Colors.cxf";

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

// A color of a book as "pigmo book --json" lists it.
nlohmann::json BookColor(const std::string& book, const std::string& name) {
    const RunResult listed = RunPigmo("book '" + book + "' --json");
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    std::istringstream lines(listed.out);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t start = line.find('{');
        if (start == std::string::npos || line.find("\"name\"") == std::string::npos) continue;
        std::string record = line.substr(start);
        while (!record.empty() && record.back() != '}') record.pop_back();
        const nlohmann::json color = nlohmann::json::parse(record, nullptr, false);
        if (!color.is_discarded() && color.value("name", "") == name) return color;
    }
    ADD_FAILURE() << "no " << name << " in " << book;
    return {};
}

// The editor on a scene of the test book with color 0 picked, in Xvfb (1280 x 1024), driven by a
// shell script: the script's steps run once the window ($window) shows, with the pointer over its
// header bar; $DIR is the test's folder and $editor the editor's process. The window's place is kept
// in the test's folder.
class EditorUnderXvfb : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        for (const char* program : {"xvfb-run", "xdotool", "xclip", "import", "python3"})
            if (!Installed(program))
                GTEST_SKIP() << program << " is not installed, so the editor cannot be driven";
        const RunResult made = RunPigmo("map new '" + Scene() + "' --book '" + kTestBook + "' --pick 1");
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }
    std::string Scene() const { return root_ + "/scene.json"; }

    // Runs steps with the variables ("NAME=value ...") set; fails the test when the script fails.
    void Drive(const std::string& steps, const std::string& variables = "") {
        const std::string script = Write("drive.sh", R"sh(set -eu
export GSK_RENDERER=cairo NO_AT_BRIDGE=1 GTK_A11Y=none GSETTINGS_BACKEND=memory XDG_CONFIG_HOME="$DIR/config"
# GTK keeps its allocations until the process ends; the host's code is checked by the headless tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$EDITOR" "$DIR/scene.json" >"$DIR/editor.out" 2>"$DIR/editor.err" &
editor=$!
trap 'kill $editor 2>/dev/null || true' EXIT
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^scene\.json - pigmo-editor$' | head -n 1)
sleep 1.5
# Without a window manager the keyboard goes where the pointer is.
xdotool mousemove --window "$window" 200 8
sleep 0.3
# Waits for a window called $1 and puts the pointer over it; back waits for it to go and puts the
# pointer over the editor's window again.
over() {
  shown=$1
  found=$(timeout 20 xdotool search --sync --onlyvisible --name "$shown" | head -n 1)
  sleep 0.8
  xdotool mousemove --window "$found" 30 30
  sleep 0.3
}
back() {
  for i in $(seq 100); do xdotool search --onlyvisible --name "$shown" >/dev/null || break; sleep 0.1; done
  xdotool mousemove --window "$window" 200 8
  sleep 0.3
}
)sh" + steps);
        const RunResult run = RunShell("EDITOR='" + kEditor + "' DIR='" + root_ + "' " + variables +
                                       " timeout 180 xvfb-run -a -s '-screen 0 1280x1024x24' sh '" + script + "'");
        ASSERT_EQ(run.exitCode, 0) << run.err << ReadWholeFile(root_ + "/editor.err");
    }
    nlohmann::json Shown() const {
        const RunResult shown = RunPigmo("map show '" + Scene() + "' --json");
        EXPECT_EQ(shown.exitCode, 0) << shown.err;
        return nlohmann::json::parse(shown.out, nullptr, false);
    }
};

// From the keyboard alone: open a book, find a color, pick it, copy its code, export the book, save,
// and photograph the window; at scale 1 and 2 on the same screen.
class BrowsingTheBook : public EditorUnderXvfb, public testing::WithParamInterface<int> {};

TEST_P(BrowsingTheBook, FindsPicksCopiesExportsAndSavesFromTheKeyboard) {
    const int scale = GetParam();
    const nlohmann::json gray = BookColor(kBigBook, "Medium Gray");
    ASSERT_TRUE(gray.contains("srgb"));
    std::string rgb = "rgb(";
    for (int i = 0; i < 3; ++i)
        rgb += std::to_string(std::lround(gray["srgb"][i].get<double>())) + (i < 2 ? "," : ")");
    Drive(R"sh(xdotool key ctrl+o
over '^Open a Color Book$'
xdotool type "$BOOK"
# The chooser completes what is typed before it takes Return.
sleep 0.5
xdotool key Return
back
xdotool key ctrl+f
xdotool type 'medium g'
sleep 0.5
xdotool key Return
sleep 0.5
xdotool key ctrl+c
sleep 0.3
xclip -o -selection clipboard >"$DIR/clipboard"
xdotool key ctrl+e
over '^Export the Book$'
xdotool key ctrl+a
xdotool type "$DIR/book.gpl"
sleep 0.5
xdotool key Return
back
xdotool key ctrl+s
for i in $(seq 100); do
  case "$(xdotool getwindowname "$window")" in '*'*) sleep 0.1 ;; *) break ;; esac
done
xdotool getwindowname "$window" >"$DIR/title"
# Away from the swatches, so no tooltip covers them.
xdotool mousemove 1279 1023
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "$X $Y $WIDTH $HEIGHT" >"$DIR/geometry"
import -window root "$DIR/screen.png"
# How many pixels have exactly the pick's color.
convert "$DIR/screen.png" -fill black +opaque "$RGB" -fill white -opaque "$RGB" -format '%[fx:round(mean*w*h)]' info: >"$DIR/picked"
)sh",
          "GDK_SCALE=" + std::to_string(scale) + " BOOK='" + kBigBook + "' RGB='" + rgb + "'");
    EXPECT_EQ(ReadWholeFile(root_ + "/clipboard"), gray["html"].get<std::string>());
    EXPECT_EQ(ReadWholeFile(root_ + "/title"), "scene.json - pigmo-editor\n");
    const nlohmann::json shown = Shown();
    EXPECT_EQ(shown["name"], "Medium Gray");
    EXPECT_EQ(std::filesystem::path(shown["book"].get<std::string>()), std::filesystem::path(kBigBook));
    EXPECT_NE(ReadWholeFile(root_ + "/book.gpl").find("Medium Gray"), std::string::npos);

    // The window lies whole on the 1280 x 1024 screen.
    int x = -1, y = -1, width = 0, height = 0;
    std::istringstream(ReadWholeFile(root_ + "/geometry")) >> x >> y >> width >> height;
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + width, 1280);
    EXPECT_LE(y + height, 1024);
    // The large swatch of the details (at least 240 x 100 at scale 1) shows the pick's sRGB exactly,
    // filling scale x scale times the pixels.
    EXPECT_GE(std::stoi("0" + ReadWholeFile(root_ + "/picked")), 240 * 100 * scale * scale) << rgb;
    const std::string keep = std::string(PIGMO_BUILD_DIR) + "/editor-screen-" + std::to_string(scale) + ".png";
    std::filesystem::copy_file(root_ + "/screen.png", keep, std::filesystem::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(Scales, BrowsingTheBook, testing::Values(1, 2),
                         [](const auto& info) { return "Scale" + std::to_string(info.param); });

TEST_F(EditorUnderXvfb, RefusesAFileThatIsNotABookAndKeepsTheScene) {
    const std::string notABook = Write("notes.gpl", "these are notes, not a palette\n");
    Drive(R"sh(xdotool key ctrl+o
over '^Open a Color Book$'
xdotool type "$NOT_A_BOOK"
sleep 0.5
xdotool key Return
over '^Not a color book$'
xdotool key Return
sleep 0.5
back
xdotool getwindowname "$window" >"$DIR/title"
xdotool key ctrl+s
sleep 1
)sh",
          "NOT_A_BOOK='" + notABook + "'");
    EXPECT_EQ(ReadWholeFile(root_ + "/title"), "scene.json - pigmo-editor\n");
    const nlohmann::json shown = Shown();
    EXPECT_EQ(std::filesystem::path(shown["book"].get<std::string>()), std::filesystem::path(kTestBook));
    EXPECT_EQ(shown["selected"], 0);
    EXPECT_EQ(shown["colors"], 15);
}

TEST_F(EditorUnderXvfb, KeepsTheWindowsSizeAndPlace) {
    Write("config/pigmo/editor-window", "size 700 500\nposition 40 30\n");
    Drive(R"sh(eval "$(xdotool getwindowgeometry --shell "$window")"
echo "$X $Y $WIDTH $HEIGHT" >"$DIR/geometry"
xdotool windowsize "$window" 760 520
sleep 1
xdotool key ctrl+q
for i in $(seq 50); do kill -0 $editor 2>/dev/null || break; sleep 0.1; done
)sh");
    EXPECT_EQ(ReadWholeFile(root_ + "/geometry"), "40 30 700 500\n");
    EXPECT_EQ(ReadWholeFile(root_ + "/config/pigmo/editor-window"), "size 760 520\nposition 40 30\n");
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
    bool pick;           // pick the next swatch first, leaving a change unsaved
    const char* close;   // "window" (as a window manager closes it) or "ctrl+q"
    const char* answer;  // the key that answers the question, or "" when none must come
    bool ends;           // the editor ends; otherwise it keeps its window
    int savedPick;       // the pick in the scene file afterwards
};

class ClosingTheEditor : public EditorUnderXvfb, public testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingTheEditor, AsksBeforeLosingAPick) {
    const CloseCase& c = GetParam();
    Write("close.py", kCloseWindow);
    Drive(R"sh(if [ "$PICK" = 1 ]; then xdotool key Right Return; sleep 0.5; fi
if [ "$CLOSE" = window ]; then python3 "$DIR/close.py" "$window"; else xdotool key ctrl+q; fi
if [ -n "$ANSWER" ]; then
  over '^Unsaved changes - pigmo-editor$'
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
    EXPECT_EQ(Shown()["selected"], c.savedPick);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ClosingTheEditor,
    testing::Values(CloseCase{"NothingUnsavedClosesAtOnce", false, "window", "", true, 0},
                    CloseCase{"SaveThenClose", true, "window", "Return", true, 1},
                    CloseCase{"DiscardThenClose", true, "window", "alt+d", true, 0},
                    CloseCase{"CancelKeepsTheWindow", true, "ctrl+q", "Escape", false, 0},
                    CloseCase{"CtrlQAsksToo", true, "ctrl+q", "Return", true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
