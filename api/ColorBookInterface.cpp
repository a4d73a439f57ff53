// The color-book part of the C interface: a book read whole into a handle that never changes after.

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "api/TextBuffer.h"
#include "colorbook/BookExport.h"
#include "colorbook/ColorBookReader.h"
#include "pigmo/bp.h"

// The opaque handle is the reader's book itself, so a BPColorBook* binds to the Pigmo::ColorBook&
// that ReadColorBook fills, with no copy or wrapper object.
struct BPColorBook : Pigmo::ColorBook {};

namespace {

using Pigmo::CopyText;

// Every per-color getter goes through this one bounds test. A null book, a negative index or one
// at or past the end gives null, which each caller turns into its empty value (null text, 0 count,
// 0 status).
const Pigmo::ColorInformation* ColorAt(const BPColorBook* book, int index) {
    if (book == nullptr || index < 0 || static_cast<size_t>(index) >= book->colors.size()) return nullptr;
    return &book->colors[static_cast<size_t>(index)];
}

// Saturates at INT_MAX so a vector larger than an int can count does not wrap to a negative number
// in the int return.
int CountOf(size_t size) {
    return static_cast<int>(std::min<size_t>(size, std::numeric_limits<int>::max()));
}

// Widens the book's three floats to the caller's doubles. A null out reports 0, and the source
// triple is taken as always present.
int CopyTriple(const float* values, double* out) {
    if (out == nullptr) return 0;
    for (int i = 0; i < 3; ++i) out[i] = values[i];
    return 1;
}

}  // namespace

extern "C" {

// The byte count was checked above, so code[0] is writable here. Clearing it keeps a failed call
// from leaving stale text behind.
int BPGetHtmlColorCode(const double* sRGB, char* code, size_t codeSize) {
    if (sRGB == nullptr || code == nullptr || codeSize == 0) return 0;
    try {
        CopyText(Pigmo::HtmlColorCode(sRGB[0], sRGB[1], sRGB[2]), code, codeSize);
        return 1;
    } catch (...) {
        code[0] = 0;
        return 0;
    }
}

// errorText is emptied first so that a successful open leaves it empty rather than holding an
// earlier message.
BPColorBook* BPColorBookOpen(const char* path, char* errorText, size_t errorTextSize) {
    CopyText("", errorText, errorTextSize);
    try {
        auto book = std::make_unique<BPColorBook>();
        const char* error = nullptr;
        Pigmo::ColorBookFailure failure;
        // The reader's shared lock is held for the whole read, so two opens at once take turns. It
        // is taken after the book is allocated, keeping that allocation out of the locked section.
        std::lock_guard guard(Pigmo::ColorBookReaderLock());
        // Ownership passes to the caller only on success. On failure the unique_ptr deletes the
        // half-filled book when the function leaves.
        if (Pigmo::ReadColorBook(path, *book, &error, &failure)) return book.release();
        CopyText(Pigmo::ColorBookFailureText(path, error, failure), errorText, errorTextSize);
    } catch (...) {
        // Only allocation throws here; the text is formatted without allocating.
        if (errorText != nullptr && errorTextSize > 0)
            std::snprintf(errorText, errorTextSize, "%s: out of memory", path != nullptr ? path : "");
    }
    // Reached after a failed read or an allocation failure; the reason is already in errorText.
    return nullptr;
}

// Deleting null does nothing, so closing a null handle is harmless.
void BPColorBookClose(BPColorBook* book) {
    delete book;
}

const char* BPColorBookGetName(const BPColorBook* book) {
    return book != nullptr ? book->name.c_str() : nullptr;
}

int BPColorBookGetColorCount(const BPColorBook* book) {
    return book != nullptr ? CountOf(book->colors.size()) : 0;
}

const char* BPColorBookGetColorName(const BPColorBook* book, int index) {
    const Pigmo::ColorInformation* color = ColorAt(book, index);
    return color != nullptr ? color->GetName() : nullptr;
}

const char* BPColorBookGetColorCategory(const BPColorBook* book, int index) {
    const Pigmo::ColorInformation* color = ColorAt(book, index);
    return color != nullptr ? color->GetCategory() : nullptr;
}

int BPColorBookGetColorLab(const BPColorBook* book, int index, double* lab) {
    const Pigmo::ColorInformation* color = ColorAt(book, index);
    return color != nullptr ? CopyTriple(color->GetLab(), lab) : 0;
}

int BPColorBookGetColorSRGB(const BPColorBook* book, int index, double* sRGB) {
    const Pigmo::ColorInformation* color = ColorAt(book, index);
    return color != nullptr ? CopyTriple(color->GetSRGB(), sRGB) : 0;
}

int BPColorBookGetColorLinearRGB(const BPColorBook* book, int index, double* linearRGB) {
    const Pigmo::ColorInformation* color = ColorAt(book, index);
    return color != nullptr ? CopyTriple(color->GetLinearRGB(), linearRGB) : 0;
}

int BPColorBookGetColorTagCount(const BPColorBook* book, int index) {
    const Pigmo::ColorInformation* color = ColorAt(book, index);
    return color != nullptr ? color->GetTagCount() : 0;
}

// A negative tag is refused before the cast to unsigned, where it would turn into a very large
// index.
const char* BPColorBookGetColorTag(const BPColorBook* book, int index, int tag) {
    const Pigmo::ColorInformation* color = ColorAt(book, index);
    return color != nullptr && tag >= 0 ? color->GetTag(static_cast<unsigned>(tag)) : nullptr;
}

int BPColorBookGetWarningCount(const BPColorBook* book) {
    return book != nullptr ? CountOf(book->warnings.size()) : 0;
}

// Warnings have their own bounds test because they live outside the colors vector that ColorAt
// checks.
const char* BPColorBookGetWarning(const BPColorBook* book, int index) {
    if (book == nullptr || index < 0 || static_cast<size_t>(index) >= book->warnings.size()) return nullptr;
    return book->warnings[static_cast<size_t>(index)].c_str();
}

// messageText carries either the export warnings or the failure reason; it is emptied first so a
// clean export leaves it empty.
int BPColorBookExport(const BPColorBook* book, const char* path, int model, char* messageText,
                      size_t messageTextSize) {
    CopyText("", messageText, messageTextSize);
    if (book == nullptr || path == nullptr) {
        CopyText("no book or no path to export to", messageText, messageTextSize);
        return 0;
    }
    try {
        // Any model value other than BP_ASE_MODEL_RGB exports Lab, so an unknown number falls back
        // to the exact model rather than failing.
        const std::vector<std::string> warnings =
            Pigmo::ExportColorBook(path, book->name, book->colors,
                                   model == BP_ASE_MODEL_RGB ? Pigmo::AseModel::Rgb : Pigmo::AseModel::Lab);
        std::string text;
        // Joins the warnings with newlines and no trailing one: {"a", "b"} becomes "a\nb", and no
        // warnings leave the text empty.
        for (const std::string& warning : warnings) text += (text.empty() ? "" : "\n") + warning;
        CopyText(text, messageText, messageTextSize);
        return 1;
    } catch (const std::exception& problem) {
        // An exception's own text becomes the failure reason; any other throw is reported as out
        // of memory.
        CopyText(problem.what(), messageText, messageTextSize);
    } catch (...) {
        CopyText("out of memory", messageText, messageTextSize);
    }
    return 0;
}

int BPColorBookGetColorReflectanceCount(const BPColorBook* book, int index) {
    const Pigmo::ColorInformation* color = ColorAt(book, index);
    return color != nullptr ? color->GetSpectralReflectanceCount() : 0;
}

// Writes min(capacity, stored count) values: a 36-band curve with capacity 40 writes 36, with
// capacity 10 only the first 10. The return value tells the caller how many values are valid.
int BPColorBookGetColorReflectance(const BPColorBook* book, int index, double* values, int capacity) {
    const Pigmo::ColorInformation* color = ColorAt(book, index);
    if (color == nullptr || values == nullptr || capacity <= 0) return 0;
    const int count = std::min(capacity, color->GetSpectralReflectanceCount());
    const float* curve = color->GetSpectralReflectance();
    for (int i = 0; i < count; ++i) values[i] = curve[i];
    return count;
}

}  // extern "C"
