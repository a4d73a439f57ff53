// The editor window's size and place, and the per-user file that keeps them between runs.
#pragma once

#include <optional>
#include <string>

// Where the browser's window was and how large, kept per user between runs.
struct WindowPlace {
    int width = 0;
    int height = 0;
    // Absent where the window system does not tell (Wayland).
    std::optional<int> x, y;
};

// The smallest and largest window the place may give; beyond them a file is taken as damaged.
inline constexpr int kMinWindowSide = 360;
inline constexpr int kMaxWindowSide = 16384;

// $XDG_CONFIG_HOME/pigmo/editor-window, else ~/.config/pigmo/editor-window; empty without either.
std::string WindowPlaceFile();

// The place in a file's text ("size W H" and optionally "position X Y", one a line); nothing when
// the text holds no size within the limits, so a damaged file only loses the place.
std::optional<WindowPlace> ParseWindowPlace(const std::string& text);
std::string FormatWindowPlace(const WindowPlace& place);

// Reads the file; nothing when it is missing or damaged.
std::optional<WindowPlace> ReadWindowPlace(const std::string& path);
// Writes the file (and its folder) through the one safe writer; throws std::runtime_error naming it.
void WriteWindowPlace(const std::string& path, const WindowPlace& place);
