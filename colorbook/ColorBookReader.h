// Opening and reading color books of every format, one color at a time or whole.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "colorbook/ColorInformation.h"
#include "engine/Export.h"

namespace Pigmo {

// Capacity of the "doesn't exist" message, terminator included; longer paths are cut.
inline constexpr std::size_t kColorBookMessageCapacity = 512;

// What a tool can say beyond the string-table text when a book does not open. The texts stay as the
// map shows them; the cause is for tools that have room to say more.
struct ColorBookFailure {
    std::string cause;  // "permission denied", "is a directory", "XML error at byte 12: ...", or empty
    bool outOfMemory = false;
};

// Receives a book read in one pass: its name and color count, then each color in order, then what the
// reader had to say about the book as a whole.
class PIGMO_API ColorBookVisitor {
public:
    // paletteName is the book's name: a CxF 2.1 book's first "PaletteName" (empty when it has no
    // palette), a CxF3 file's description, a GIMP palette's "Name:", else the file name without its
    // extension.
    virtual void Begin(const std::string& paletteName, std::size_t colorCount) = 0;
    // For a CxF 2.1 book, wavelengths holds the "Wavelength" attribute of each reflectance point, in the
    // order the record keeps their values; NaN where a point has none. The values are read in document
    // order whatever these say. Other formats give no wavelengths: their curves are read onto the
    // record's 36 bands.
    virtual void Color(const ColorInformation& color, const std::vector<double>& wavelengths) = 0;
    // One line about colors the reader had to change or could not give a color, naming them, e.g. how
    // many spectra were resampled. Comes after the last color.
    virtual void Warning(const std::string& text) { (void)text; }

protected:
    ~ColorBookVisitor() = default;
};

// The reader reports through shared buffers; callers on several threads hold this lock from the call
// until they have copied its text.
PIGMO_API std::mutex& ColorBookReaderLock();

// One line for a book that did not open: the reader's text, led by the path unless the text names it
// already, then the cause where the failure gives one.
PIGMO_API std::string ColorBookFailureText(const char* path, const char* errorMessage,
                                           const ColorBookFailure& failure);

// Opens the book once, whatever its format (CxF 2.1, CxF3, ASE or GPL, told from its content), and hands
// its colors to visitor one at a time, so a caller can use each record and let it go. On failure returns
// false, with nothing visited, and points *errorMessage (when not null) at a text valid until the next
// error or string load: the string-table texts of the CxF reader (also for a file that cannot be read
// or parsed as XML), else one line of the reader's own, such as what an unread format looks like.
PIGMO_API bool ReadColorBook(const char* path, ColorBookVisitor& visitor, const char** errorMessage,
                   ColorBookFailure* failure = nullptr);

// A whole book in memory, as ReadColorBook hands it over.
struct ColorBook {
    std::string name;
    std::vector<ColorInformation> colors;
    std::vector<std::string> warnings;
};

// Reads the whole book into book, replacing what it held; fails as ReadColorBook does.
PIGMO_API bool ReadColorBook(const char* path, ColorBook& book, const char** errorMessage,
                   ColorBookFailure* failure = nullptr);

// Appends one record per color of the book to records (which is not cleared first). True when the
// book opened, also when it holds no color; false with *errorMessage as OpenColorBook sets it.
PIGMO_API bool LoadColorBook(const char* path, std::vector<ColorInformation>& records,
                             const char** errorMessage);

// The book's display name, as ColorBookVisitor::Begin receives it. name is left as it is when a CxF 2.1
// book has no palette or the book does not open. Only the start of the book is read, in bounded memory
// (for CxF 2.1 up to the first palette's tag); damage further on is found when the book is loaded.
PIGMO_API bool ReadPaletteName(const char* path, std::string& name, const char** errorMessage);

}  // namespace Pigmo
