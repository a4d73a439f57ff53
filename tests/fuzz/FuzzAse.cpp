// Feeds arbitrary bytes to the ASE reader, and checks what it read and its exports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tests/fuzz/FuzzBooks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* message = nullptr;
    Pigmo::BookError error(&message, nullptr);
    fuzz::CheckedBook book;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!Pigmo::ReadAseBook(bytes, "stem", book, error)) {
        if (message == nullptr) std::abort();  // a failure always says why
        return 0;
    }
    book.Check();
    fuzz::CheckExports(book.book, true);
    return 0;
}
