/*
 * Reads, names and writes GIMP palettes. Scan is the single line parser behind both reading and
 * naming: it skips the first line, remembers the name lines and passes each valid row to a
 * callback. ReadGplBook runs Scan twice, first to count rows and find the name so that Begin comes
 * before any color, then to emit the colors. Its warnings come from the first pass's counts.
 * EncodeGplBook writes the same format back out, one row per record.
 */
#include "colorbook/GplBook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "colorbook/NamedColors.h"

namespace Pigmo {

namespace {

// '\n' is left out because Scan splits lines on it, and '\r' is included so that CRLF files trim
// cleanly.
constexpr std::string_view kBlank = " \t\v\f\r";

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

// A whole number at the start of text, after blank space and before blank space or the line's end;
// text is left after it. Larger magnitudes than any channel needs stop growing.
bool TakeNumber(std::string_view& text, long& value) {
    // For "  12 34", value becomes 12 and text becomes " 34". A sign may only come first, and the
    // digits must end at a blank or at the end, so "12abc" and "+-5" fail.
    const std::size_t start = text.find_first_not_of(kBlank);
    if (start == std::string_view::npos) return false;
    text.remove_prefix(start);
    std::size_t at = text[0] == '-' || text[0] == '+' ? 1 : 0;
    const bool negative = text[0] == '-';
    if (at == text.size() || text[at] < '0' || text[at] > '9') return false;
    value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min(value * 10 + (text[at] - '0'), 100000L);
    if (at < text.size() && kBlank.find(text[at]) == std::string_view::npos) return false;
    if (negative) value = -value;
    text.remove_prefix(at);
    return true;
}

// What a pass over the palette found besides its rows.
struct GplScan {
    // A later "Name:" line replaces an earlier one.
    std::string name;         // "Name:"
    std::string commentName;  // "#Palette Name:"
    std::size_t rows = 0;
    std::size_t skipped = 0;
    std::string skippedLines;  // the first few
    NamedColors clamped;
};

// Goes through the lines after the header, handing each color row to row(rgb, name).
template <class Row>
void Scan(std::string_view bytes, GplScan& scan, Row&& row) {
    constexpr std::size_t kListedLines = 5;
    std::size_t number = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        // When no newline is found, the line runs to the end of the bytes, so a last line without
        // a newline is still read.
        const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
        const std::string_view line = bytes.substr(at, end - at);
        at = end + 1;
        // The first line is skipped whatever it says; the header's text is not checked.
        if (++number == 1) continue;  // the header
        const std::string_view text = Trimmed(line);
        if (text.empty() || text.starts_with("Columns:")) continue;
        if (text.starts_with("Name:")) {
            scan.name = Trimmed(text.substr(5));
            continue;
        }
        // Only the exact prefix "#Palette Name:" names the palette; "# Palette Name:" is treated
        // as an ordinary comment.
        if (text.starts_with("#")) {
            if (text.starts_with("#Palette Name:")) scan.commentName = Trimmed(text.substr(14));
            continue;
        }
        std::string_view rest = text;
        long values[3];
        // A line with fewer than three whole numbers is counted as skipped. Whatever follows the
        // third number, trimmed and possibly empty, is the color's name.
        if (!TakeNumber(rest, values[0]) || !TakeNumber(rest, values[1]) || !TakeNumber(rest, values[2])) {
            if (++scan.skipped <= kListedLines)
                scan.skippedLines += (scan.skippedLines.empty() ? "" : ", ") + std::to_string(number);
            continue;
        }
        const std::string name(Trimmed(rest));
        float rgb[3];
        bool clamped = false;
        for (int i = 0; i < 3; ++i) {
            // For example, 300 becomes 255 and -4 becomes 0, and the row's name is added to the
            // clamped list once, however many channels were out of range.
            clamped |= values[i] < 0 || values[i] > 255;
            rgb[i] = static_cast<float>(std::clamp(values[i], 0L, 255L));
        }
        if (clamped) scan.clamped.Add(name);
        ++scan.rows;
        row(rgb, name);
    }
}

std::string BookName(const GplScan& scan, const std::string& stem) {
    // "Name:" wins over "#Palette Name:", which wins over stem.
    return !scan.name.empty() ? scan.name : !scan.commentName.empty() ? scan.commentName : stem;
}

// Control characters would break the line a name stands on.
std::string OneLine(const std::string& text) {
    std::string line = text;
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return std::string(Trimmed(line));
}

}  // namespace

void ReadGplBook(std::string_view bytes, const std::string& stem, ColorBookVisitor& visitor) {
    GplScan scan;
    Scan(bytes, scan, [](const float*, const std::string&) {});
    visitor.Begin(BookName(scan, stem), scan.rows);
    // The second pass's own findings are thrown away; the warnings use the first pass, which saw
    // the same bytes.
    GplScan again;
    Scan(bytes, again, [&visitor](const float* rgb, const std::string& colorName) {
        visitor.Color(ColorInformation(colorName.c_str(), "Default", nullptr, rgb, nullptr, 0, nullptr), {});
    });
    if (scan.skipped > 0) {
        const bool one = scan.skipped == 1;
        // With seven skipped lines, the message lists five line numbers, then "and 2 more".
        const std::string more = scan.skipped > 5 ? " and " + std::to_string(scan.skipped - 5) + " more" : "";
        visitor.Warning(std::to_string(scan.skipped) +
                        (one ? " line is not a color row (R G B name) and was skipped: line "
                             : " lines are not color rows (R G B name) and were skipped: lines ") +
                        scan.skippedLines + more);
    }
    if (scan.clamped.Count() > 0) visitor.Warning(scan.clamped.Text("a value outside 0 to 255, clamped"));
}

std::string GplBookName(std::string_view start, const std::string& stem) {
    GplScan scan;
    // Only the lines present in start are seen, so a name line after the given bytes is missed.
    Scan(start, scan, [](const float*, const std::string&) {});
    return BookName(scan, stem);
}

std::string EncodeGplBook(const std::string& name, const std::vector<const ColorInformation*>& records) {
    std::string text = "GIMP Palette\n";
    if (const std::string line = OneLine(name); !line.empty()) text += "Name: " + line + "\n";
    text += "#\n";
    for (const ColorInformation* record : records) {
        long channels[3];
        for (int i = 0; i < 3; ++i) {
            const float value = record->GetSRGB()[i];
            // NaN channels are written as 0. Others are clamped, then rounded half away from zero,
            // so 127.5 becomes 128.
            channels[i] = std::isnan(value) ? 0 : std::lround(std::clamp(value, 0.0f, 255.0f));
        }
        char values[48];
        // Each value is right-aligned in three columns, for example " 12 255   0".
        std::snprintf(values, sizeof values, "%3ld %3ld %3ld", channels[0], channels[1], channels[2]);
        text += values;
        const std::string colorName = OneLine(record->GetName());
        // A color with an empty name gets no tab, so the row is just its three numbers.
        text += (colorName.empty() ? "" : "\t" + colorName) + "\n";
    }
    return text;
}

}  // namespace Pigmo
