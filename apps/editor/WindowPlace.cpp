/*
 * Stores an editor window's size and optional position as a small text file under the user's
 * configuration folder. Each line is a key followed by two integers. Parsing rejects the whole
 * text on any unknown key, wrong token count or out-of-range value. The size is required, so a
 * file without one gives nothing. Writing first creates the folder, then hands the formatted text
 * to the platform's file writer.
 */
#include "apps/editor/WindowPlace.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/SafeFile.h"

namespace {

// Positions may be negative (a window partly off the left of a screen) but stay near a screen.
constexpr int kMaxOffset = 1 << 16;

}  // namespace

std::string WindowPlaceFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path folder;
    // Only an absolute XDG_CONFIG_HOME counts. Otherwise, for HOME=/home/u, the file is
    // /home/u/.config/pigmo/editor-window, and with no HOME there is no file at all.
    if (config != nullptr && config[0] == '/') {
        folder = config;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        folder = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return (folder / "pigmo" / "editor-window").string();
}

std::optional<WindowPlace> ParseWindowPlace(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    WindowPlace place;
    bool sized = false;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string key, rest;
        long long a = 0, b = 0;
        // Values are read as long long, so that a number beyond int fails the range checks below
        // rather than being narrowed. A third word on a line rejects the file.
        if (!(words >> key >> a >> b) || (words >> rest)) return std::nullopt;
        if (key == "size") {
            if (a < kMinWindowSide || b < kMinWindowSide || a > kMaxWindowSide || b > kMaxWindowSide)
                return std::nullopt;
            place.width = static_cast<int>(a);
            place.height = static_cast<int>(b);
            sized = true;
        } else if (key == "position") {
            if (std::llabs(a) > kMaxOffset || std::llabs(b) > kMaxOffset) return std::nullopt;
            place.x = static_cast<int>(a);
            place.y = static_cast<int>(b);
        } else {
            return std::nullopt;
        }
    }
    // A later line overrides an earlier one with the same key.
    if (!sized) return std::nullopt;
    return place;
}

std::string FormatWindowPlace(const WindowPlace& place) {
    std::string text = "size " + std::to_string(place.width) + " " + std::to_string(place.height) + "\n";
    // A position is written only when both coordinates are known.
    if (place.x && place.y) text += "position " + std::to_string(*place.x) + " " + std::to_string(*place.y) + "\n";
    return text;
}

std::optional<WindowPlace> ReadWindowPlace(const std::string& path) {
    std::ifstream file(path);
    if (!file) return std::nullopt;
    // Only the first 4096 bytes of the file are read and parsed.
    std::string text(4096, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    return ParseWindowPlace(text);
}

void WriteWindowPlace(const std::string& path, const WindowPlace& place) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    // A folder that cannot be created is reported as a runtime_error naming the path.
    if (error) throw std::runtime_error("cannot write " + path + ": " + error.message());
    Pigmo::Platform::WriteFileSafely(path, FormatWindowPlace(place));
}
