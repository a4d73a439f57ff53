/*
 * Turns arbitrary bytes into text that is safe to show on a terminal, checks numeric results
 * before they are printed, writes to standard output and prints JSON on one line. Printable walks
 * the text byte by byte, keeping printable ASCII, writing control bytes as escapes and asking
 * Utf8Sequence whether a high byte starts a valid sequence.
 */
#include "apps/common/Output.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

// Length of the UTF-8 sequence starting at text[i] and its code point; 0 when it is not valid UTF-8.
std::size_t Utf8Sequence(std::string_view text, std::size_t i, char32_t& code) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is treated as invalid, so its bytes show as \xHH.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, length 2.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char escape[8];
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c == '\n' || c == '\t' || c == '\r') {
            out += c == '\n' ? "\\n" : c == '\t' ? "\\t" : "\\r";
            ++i;
            continue;
        }
        char32_t code = 0;
        // ASCII control bytes and DEL skip the UTF-8 check and fall to \xHH; an invalid high byte
        // is escaped alone and the next byte is tried afresh.
        const std::size_t length = c >= 0x80 ? Utf8Sequence(text, i, code) : 0;
        if (length == 0) {
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            out += escape;
            ++i;
        } else if (code <= 0x9F) {
            // C1 controls: some terminals act on them as on ESC sequences.
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(code));
            out += escape;
            i += length;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

void RequireFinite(const double* values, std::size_t count) {
    std::string shown;
    bool finite = true;
    char number[32];
    for (std::size_t i = 0; i < count; ++i) {
        finite = finite && std::isfinite(values[i]);
        // Every value is formatted, not only the bad one, so the message shows the whole result,
        // e.g. "0.5 nan 1".
        std::snprintf(number, sizeof number, "%.10g", values[i]);
        shown += (i > 0 ? " " : "") + std::string(number);
    }
    if (!finite) throw std::runtime_error("the result is not a finite number (" + shown + ")");
}

void WriteOut(std::string_view text) {
    // A short write counts as a failure, so output cut off by a full disk or a closed pipe is
    // reported.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        throw std::runtime_error("cannot write the output");
}

std::string JsonText(const nlohmann::ordered_json& value) {
    // Indent -1 gives one line; ensure_ascii false keeps UTF-8 as is, and replace turns invalid
    // bytes into U+FFFD instead of throwing.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
