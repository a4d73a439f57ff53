// Feeds arbitrary bytes to the GIMP palette reader, and checks what it read and its exports.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/FuzzBooks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    volatile std::size_t sink = Pigmo::GplBookName(bytes, "stem").size();
    (void)sink;
    fuzz::CheckedBook book;
    Pigmo::ReadGplBook(bytes, "stem", book);
    book.Check();
    fuzz::CheckExports(book.book, false);
    return 0;
}
