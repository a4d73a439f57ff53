/*
 * Writes records to a .gpl or .ase file chosen by the path's ending. Records with no color are
 * left out, and the returned warning names them.
 */
#include "colorbook/BookExport.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "colorbook/GplBook.h"
#include "colorbook/NamedColors.h"
#include "platform/SafeFile.h"

namespace Pigmo {

namespace {

bool EndsWith(const std::string& path, std::string_view extension) {
    // The path is lowered before comparing, so "Book.ASE" matches ".ase"; the extension itself
    // must be lower case.
    return path.size() >= extension.size() &&
           std::equal(extension.begin(), extension.end(),
                      path.end() - static_cast<std::ptrdiff_t>(extension.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

std::vector<std::string> ExportColorBook(const std::string& path, const std::string& bookName,
                                         const std::vector<ColorInformation>& records, AseModel model) {
    const bool gpl = EndsWith(path, ".gpl");
    // A bad ending throws before anything is written.
    if (!gpl && !EndsWith(path, ".ase"))
        throw std::runtime_error("cannot export to " + path +
                                 ": the name must end in .gpl or .ase, the format to write");
    std::vector<const ColorInformation*> colors;
    NamedColors left;
    for (const ColorInformation& record : records) {
        // colors holds pointers into records, which stays alive for the whole call.
        if (record.HasColor())
            colors.push_back(&record);
        else
            left.Add(record.GetName());
    }
    Platform::WriteFileSafely(path, gpl ? EncodeGplBook(bookName, colors) : EncodeAseBook(colors, model));
    std::vector<std::string> warnings;
    // The warning's wording follows the count: "was" for one record, "were" for more.
    if (left.Count() > 0)
        warnings.push_back(left.Text("no color to export and " +
                                     std::string(left.Count() == 1 ? "was" : "were") + " left out"));
    return warnings;
}

}  // namespace Pigmo
