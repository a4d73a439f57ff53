/*
 * Passes a failure's message text and cause to pointers the caller owns, either of which may be
 * null. Each public call ends in Report and returns false.
 */
#include "colorbook/BookError.h"

#include <cstdio>

#include "resources/StringTable.h"

namespace Pigmo {

namespace {

// Shared by Missing and Line so that the message pointer stays valid after they return; each such
// call overwrites the previous text.
char messageBuffer[kColorBookMessageCapacity];

}  // namespace

BookError::BookError(const char** message, ColorBookFailure* failure) : message_(message), failure_(failure) {
    // The failure starts cleared, so a read that succeeds leaves no stale cause.
    if (failure_ != nullptr) *failure_ = {};
}

bool BookError::Report(const char* text, std::string cause, bool outOfMemory) {
    if (message_ != nullptr) *message_ = text;
    if (failure_ != nullptr) {
        failure_->cause = std::move(cause);
        failure_->outOfMemory = outOfMemory;
    }
    return false;
}

bool BookError::Missing(const char* path, std::string cause) {
    const char* format = LoadResourceString(IDS_COLORBOOK_MISSING);
    // Without the format no message is given, only the cause.
    if (format == nullptr) return Report(nullptr, std::move(cause));
    // The format is our own table's text with one %s; a long path is cut to the buffer.
    std::snprintf(messageBuffer, sizeof messageBuffer, format, path != nullptr ? path : "");
    return Report(messageBuffer, std::move(cause));
}

bool BookError::Invalid(std::string cause, bool outOfMemory) {
    return Report(LoadResourceString(IDS_COLORBOOK_INVALID), std::move(cause), outOfMemory);
}

bool BookError::Version(std::string cause) {
    return Report(LoadResourceString(IDS_COLORBOOK_VERSION), std::move(cause));
}

bool BookError::Line(const std::string& text) {
    // Formatting through "%s" keeps any percent sign in text literal. Text longer than the buffer
    // is cut.
    std::snprintf(messageBuffer, sizeof messageBuffer, "%s", text.c_str());
    return Report(messageBuffer, "");
}

}  // namespace Pigmo
