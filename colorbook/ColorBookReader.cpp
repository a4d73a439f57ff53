#include "colorbook/ColorBookReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <pugixml.hpp>
#include <string_view>

#include "colorbook/AseBook.h"
#include "colorbook/BookError.h"
#include "colorbook/BookFormat.h"
#include "colorbook/BookHead.h"
#include "colorbook/CxF2Reader.h"
#include "colorbook/CxF3Reader.h"
#include "colorbook/GplBook.h"
#include "colorbook/PaletteDiscovery.h"
#include "colorbook/XmlNames.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"

namespace Pigmo {

namespace {

struct PugiFree {
    void operator()(char* buffer) const { pugi::get_memory_deallocation_function()(buffer); }
};
using PugiBuffer = std::unique_ptr<char, PugiFree>;

// The path as the file system takes it, or false with the "doesn't exist" text when it has no status.
bool Locate(const char* path, std::string& native, BookError& error) {
    native = Platform::NativePath(path != nullptr ? path : "");
    struct stat status {};
    if (path != nullptr && stat(native.c_str(), &status) == 0) return true;
    const int code = path != nullptr ? errno : ENOENT;
    // "Doesn't exist" says it all only when nothing is there.
    return error.Missing(path, code == ENOENT ? "" : Platform::SystemErrorText(code));
}

// Reads a regular file whole, into a buffer a document can take over. Anything else (a directory, a
// device, a pipe) would block or never end, so it counts as unreadable.
bool ReadRegularFile(const std::string& path, PugiBuffer& content, std::size_t& size, BookError& error) {
    std::string problem;
    const int fd = Platform::OpenRegularFile(path, problem);
    if (fd < 0) return error.Invalid(problem);
    struct stat status {};
    bool ok = fstat(fd, &status) == 0;
    // What the file holds at this moment; a file that shrinks meanwhile gives what is left.
    const std::size_t capacity = ok ? static_cast<std::size_t>(status.st_size) : 0;
    if (ok && capacity > 0) {
        content.reset(static_cast<char*>(pugi::get_memory_allocation_function()(capacity)));
        if (!content) {
            close(fd);
            return error.Invalid("out of memory", true);
        }
    }
    size = 0;
    while (ok && size < capacity) {
        const ssize_t count = read(fd, content.get() + size, capacity - size);
        if (count == 0) break;
        if (count < 0)
            ok = errno == EINTR;
        else
            size += static_cast<std::size_t>(count);
    }
    const int code = errno;
    close(fd);
    if (!ok) return error.Invalid(Platform::SystemErrorText(code));
    if (size == 0) return error.Invalid("the file is empty");
    return true;
}

// Up to limit bytes from the start of an open file.
bool ReadStart(int fd, std::size_t limit, std::string& start) {
    start.resize(limit);
    std::size_t size = 0;
    while (size < limit) {
        const ssize_t count = pread(fd, start.data() + size, limit - size, static_cast<off_t>(size));
        if (count == 0) break;
        if (count < 0 && errno != EINTR) return false;
        if (count > 0) size += static_cast<std::size_t>(count);
    }
    start.resize(size);
    return true;
}

constexpr unsigned int kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_trim_pcdata;

bool Parsed(const pugi::xml_parse_result& result, BookError& error) {
    if (result) return true;
    if (result.status == pugi::status_out_of_memory) return error.Invalid("out of memory", true);
    return error.Invalid("XML error at byte " + std::to_string(result.offset) + ": " + result.description());
}

// Which CxF version a document is, by the namespace of its root, and its names made canonical.
bool CheckRoot(pugi::xml_document& document, BookFormat& format, BookError& error) {
    const pugi::xml_node root = document.document_element();
    if (!root) return error.Invalid("no root element");
    const RootName name = ReadRootName(root);
    const std::string qualified = name.prefix.empty() ? "CxF" : name.prefix + ":CxF";
    if (name.uri == kCxF2Namespace) {
        if (name.local != "CxF")
            return error.Invalid("the root element is '" + std::string(root.name()) + "', not '" + qualified +
                                 "'");
        format = BookFormat::CxF2;
    } else if (name.local == "CxF" && name.uri == kCxF3Namespace) {
        format = BookFormat::CxF3;
    } else if (name.local == "CxF") {
        const std::string attribute = name.prefix.empty() ? "xmlns" : "xmlns:" + name.prefix;
        return error.Version(name.declared ? attribute + " is '" + name.uri + "'"
                                           : "the root has no " + attribute);
    } else {
        return error.Line(UnreadXmlText(name));
    }
    CanonicalizeCxFNames(root);
    return true;
}

// The file name without its extension: the name of a book that gives none.
std::string Stem(const std::string& path) {
    const std::string name = FileNameOf(path.c_str());
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// A book file read whole and told apart by its content.
struct BookSource {
    BookFormat format = BookFormat::Unknown;
    std::string stem;
    PugiBuffer bytes;  // the binary and text formats
    std::size_t size = 0;
    pugi::xml_document document;  // CxF, with canonical names

    std::string_view Bytes() const { return {bytes.get(), size}; }
};

// The checking step every reading shares: the file exists, is read whole, is a format read here and,
// for CxF, parses with a root of a version read here.
bool OpenColorBook(const char* path, BookSource& source, BookError& error) {
    std::string native;
    if (!Locate(path, native, error) || !ReadRegularFile(native, source.bytes, source.size, error))
        return false;
    source.stem = Stem(native);
    const std::string_view bytes = source.Bytes();
    source.format = IdentifyBookFormat(bytes.substr(0, kBookSniffSize));
    if (source.format == BookFormat::Unknown)
        return error.Line(UnreadFileText(bytes.substr(0, kBookSniffSize)));
    if (source.format != BookFormat::Xml) return true;
    return Parsed(source.document.load_buffer_inplace_own(source.bytes.release(), source.size, kParseOptions,
                                                          pugi::encoding_auto),
                  error) &&
           CheckRoot(source.document, source.format, error);
}

// Collects the records of a book in a list.
class RecordAppender final : public ColorBookVisitor {
public:
    explicit RecordAppender(std::vector<ColorInformation>& records) : records_(records) {}
    void Begin(const std::string&, std::size_t colorCount) override {
        records_.reserve(records_.size() + colorCount);
    }
    void Color(const ColorInformation& color, const std::vector<double>&) override {
        records_.push_back(color);
    }

private:
    std::vector<ColorInformation>& records_;
};

// Keeps all of a book.
class BookKeeper final : public ColorBookVisitor {
public:
    explicit BookKeeper(ColorBook& book) : book_(book) {}
    void Begin(const std::string& name, std::size_t colorCount) override {
        book_.name = name;
        book_.colors.reserve(colorCount);
    }
    void Color(const ColorInformation& color, const std::vector<double>&) override {
        book_.colors.push_back(color);
    }
    void Warning(const std::string& text) override { book_.warnings.push_back(text); }

private:
    ColorBook& book_;
};

// A CxF book's name from its start: the first palette's of version 2.1, the description of CxF3.
bool ReadXmlBookName(int fd, const std::string& stem, std::string& name, BookError& error) {
    std::string head;
    pugi::xml_document document;
    BookFormat format = BookFormat::Xml;
    if (!ReadBookHead(fd, head, BookHeadEnd::Root)) return error.Invalid("");
    if (!Parsed(document.load_buffer(head.data(), head.size(), kParseOptions, pugi::encoding_auto), error) ||
        !CheckRoot(document, format, error))
        return false;
    if (format == BookFormat::CxF3) {
        // The description comes first in the file; a truncated parse still holds it.
        std::string start;
        if (!ReadStart(fd, kBookHeadTagLimit, start)) return error.Invalid("");
        const pugi::xml_parse_result whole =
            document.load_buffer(start.data(), start.size(), kParseOptions, pugi::encoding_auto);
        CanonicalizeCxFNames(document.document_element());
        name = CxF3BookName(document, stem, static_cast<bool>(whole));
        return true;
    }
    if (lseek(fd, 0, SEEK_SET) != 0 || !ReadBookHead(fd, head, BookHeadEnd::Palette))
        return error.Invalid("");
    if (!Parsed(document.load_buffer(head.data(), head.size(), kParseOptions, pugi::encoding_auto), error) ||
        !CheckRoot(document, format, error))
        return false;
    FindPaletteName(document, name);
    return true;
}

}  // namespace

bool ReadColorBook(const char* path, ColorBookVisitor& visitor, const char** errorMessage,
                   ColorBookFailure* failure) {
    BookError error(errorMessage, failure);
    BookSource source;
    if (!OpenColorBook(path, source, error)) return false;
    if (source.format == BookFormat::CxF2) {
        ReadCxF2Book(source.document, visitor);
        return true;
    }
    if (source.format == BookFormat::CxF3) {
        ReadCxF3Book(source.document, source.stem, visitor);
        return true;
    }
    if (source.format == BookFormat::Ase) return ReadAseBook(source.Bytes(), source.stem, visitor, error);
    ReadGplBook(source.Bytes(), source.stem, visitor);
    return true;
}

std::mutex& ColorBookReaderLock() {
    static std::mutex lock;
    return lock;
}

std::string ColorBookFailureText(const char* path, const char* errorMessage,
                                 const ColorBookFailure& failure) {
    const std::string where = path != nullptr ? path : "";
    std::string text = errorMessage != nullptr ? errorMessage : "cannot read the book";
    if (text.find(where) == std::string::npos) text = where + ": " + text;
    if (!failure.cause.empty()) text += " (" + failure.cause + ")";
    return text;
}

bool ReadColorBook(const char* path, ColorBook& book, const char** errorMessage, ColorBookFailure* failure) {
    book = {};
    BookKeeper keeper(book);
    return ReadColorBook(path, keeper, errorMessage, failure);
}

bool LoadColorBook(const char* path, std::vector<ColorInformation>& records, const char** errorMessage) {
    RecordAppender appender(records);
    return ReadColorBook(path, appender, errorMessage);
}

bool ReadPaletteName(const char* path, std::string& name, const char** errorMessage) {
    BookError error(errorMessage, nullptr);
    std::string native;
    if (!Locate(path, native, error)) return false;
    std::string problem;
    const int fd = Platform::OpenRegularFile(native, problem);
    if (fd < 0) return error.Invalid(problem);
    std::string start;
    bool named = ReadStart(fd, kBookSniffSize, start) || error.Invalid("");
    if (named) {
        const std::string stem = Stem(native);
        switch (IdentifyBookFormat(start)) {
            case BookFormat::Xml:
                named = ReadXmlBookName(fd, stem, name, error);
                break;
            case BookFormat::Gpl:
                // The header comes before the colors; a name further on is no header's.
                named = ReadStart(fd, kBookHeadTagLimit, start) || error.Invalid("");
                if (named) name = GplBookName(start, stem);
                break;
            case BookFormat::Ase:
                name = stem;
                break;
            default:
                named =
                    start.empty() ? error.Invalid("the file is empty") : error.Line(UnreadFileText(start));
        }
    }
    close(fd);
    return named;
}

}  // namespace Pigmo
