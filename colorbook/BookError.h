// How the book readers say why a book failed to open or read.
#pragma once

#include <string>

#include "colorbook/ColorBookReader.h"

namespace Pigmo {

// Where opening or reading a book says why it failed: a text for the map's message box, and the
// cause a tool may add. Every failing call returns false, so readers can "return error.Invalid(...)".
class BookError {
public:
    BookError(const char** message, ColorBookFailure* failure);

    // The "doesn't exist" text with the path; cause as the file system gives it, when it says more.
    bool Missing(const char* path, std::string cause);
    // String-table text 107, that the file is no valid CxF book.
    bool Invalid(std::string cause, bool outOfMemory = false);
    // String-table text 108, that the book is CxF of another version.
    bool Version(std::string cause);
    // A line of the reader's own, for formats the string table has no text for.
    bool Line(const std::string& text);

private:
    bool Report(const char* text, std::string cause, bool outOfMemory = false);

    const char** message_;
    ColorBookFailure* failure_;
};

}  // namespace Pigmo
