/*
 * Tells a book file's storage format from its first bytes and builds the message for files that
 * are not read. IdentifyBookFormat checks the ASE signature on the raw bytes, then the GIMP header
 * after an optional UTF-8 mark. Anything else whose first significant byte is '<' counts as XML,
 * and its root decides the CxF version. UnreadFileText and UnreadXmlText say what an unread file
 * or XML root looks like, and both end with the shared list of supported formats.
 */
#include "colorbook/BookFormat.h"

#include <algorithm>

namespace Pigmo {

namespace {

constexpr std::string_view kSupported = ": not a format Pigmo reads; supported: CxF 2.1, CxF3, ASE, GPL";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// After a byte-order mark of any width, the first byte that is not blank space or the zero half of a
// wide character.
char FirstSignificant(std::string_view start) {
    if (start.starts_with(kUtf8Mark)) start.remove_prefix(kUtf8Mark.size());
    for (const char c : start)
        if (c != 0 && c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\xFE' && c != '\xFF') return c;
    // Returns 0 when start is empty or holds only skipped bytes, which IdentifyBookFormat reads as
    // Unknown.
    return 0;
}

struct Signature {
    std::string_view bytes;
    std::string_view at;  // what a file starting with them is
};

constexpr Signature kSignatures[] = {
    {"8BCB", "an Adobe color book (.acb)"},
    {"JASC-PAL", "a Paint Shop Pro palette"},
    {"PK\x03\x04", "a ZIP archive (such as a Krita palette)"},
    {"\x89PNG", "a PNG image"},
    {"\xFF\xD8\xFF", "a JPEG image"},
    {"%PDF", "a PDF document"},
    {"GIF8", "a GIF image"},
};

struct XmlRoot {
    std::string_view local;
    std::string_view is;
};

constexpr XmlRoot kXmlRoots[] = {
    {"colorBook", "an Autodesk color book"},
    {"SCRIBUSCOLORS", "a Scribus color palette"},
    {"svg", "an SVG image"},
    {"html", "an HTML page"},
};

// The first line of a text, cut short enough for a message.
std::string FirstLine(std::string_view text) {
    text = text.substr(0, text.find_first_of("\r\n"));
    return text.size() > 40 ? std::string(text.substr(0, 40)) + "..." : std::string(text);
}

}  // namespace

BookFormat IdentifyBookFormat(std::string_view start) {
    if (start.starts_with("ASEF")) return BookFormat::Ase;
    std::string_view text = start;
    if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
    if (text.starts_with("GIMP Palette")) return BookFormat::Gpl;
    // Passes the unstripped start, since FirstSignificant drops the mark itself. For example, a
    // UTF-16 file "\xFF\xFE<\0" yields '<' and so Xml.
    return FirstSignificant(start) == '<' ? BookFormat::Xml : BookFormat::Unknown;
}

std::string UnreadFileText(std::string_view start) {
    // Signatures are tried in table order, and the first match wins.
    for (const Signature& signature : kSignatures)
        if (start.starts_with(signature.bytes)) return std::string(signature.at) + std::string(kSupported);
    // The size guard keeps substr(8, 4) inside start; the palette tag sits in bytes 8 to 11.
    if (start.size() >= 12 && start.starts_with("RIFF") && start.substr(8, 4) == "PAL ")
        return "a RIFF palette (.pal)" + std::string(kSupported);
    // Photoshop swatches start with a 16-bit version, 1 or 2, and carry no signature.
    if (start.size() >= 4 && start[0] == 0 && (start[1] == 1 || start[1] == 2))
        return "perhaps an Adobe Photoshop swatch file (.aco)" + std::string(kSupported);
    // Any NUL in the sniffed bytes marks the file as binary.
    const bool binary = std::find(start.begin(), start.end(), '\0') != start.end();
    if (binary || start.empty()) return "a binary file of no format Pigmo knows" + std::string(kSupported);
    return "a text file starting '" + FirstLine(start) + "'" + std::string(kSupported);
}

std::string UnreadXmlText(const RootName& root) {
    std::string_view is = "an XML document";
    for (const XmlRoot& known : kXmlRoots)
        if (root.local == known.local) is = known.is;
    const std::string name = root.prefix.empty() ? root.local : root.prefix + ":" + root.local;
    return std::string(is) + " (XML root '" + name + "')" + std::string(kSupported);
}

}  // namespace Pigmo
