// Feeds arbitrary bytes to the CxF3 reader as a parsed document, and checks what it read and its exports.
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>

#include "colorbook/CxF3Reader.h"
#include "colorbook/XmlNames.h"
#include "tests/fuzz/FuzzBooks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr unsigned int kOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_trim_pcdata;
    pugi::xml_document document;
    // A document cut short is read for its name as listing reads it.
    const bool whole = document.load_buffer(data, size, kOptions, pugi::encoding_auto);
    Pigmo::CanonicalizeCxFNames(document.document_element());
    volatile std::size_t sink = Pigmo::CxF3BookName(document, "stem", whole).size();
    (void)sink;
    if (!whole) return 0;
    fuzz::CheckedBook book;
    Pigmo::ReadCxF3Book(document, "stem", book);
    book.Check();
    fuzz::CheckExports(book.book, false);
    return 0;
}
