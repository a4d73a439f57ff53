#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ExportedSymbol {
    char type;
    std::string name;
};

// Dynamic symbols the library defines, as `nm -D --defined-only` lists them.
std::vector<ExportedSymbol> DefinedDynamicSymbols(const std::string& library) {
    const std::string command = "nm -D --defined-only '" + library + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<ExportedSymbol> symbols;
    if (!pipe) return symbols;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (!(fields >> address >> type >> name)) continue;
        name = name.substr(0, name.find('@'));  // drop the version node
        symbols.push_back({type[0], name});
    }
    return symbols;
}

std::string Demangled(const std::string& name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 ? std::string(text.get()) : name;
}

// The public surface: C functions, plug-in entry points, engine classes with their vtables and typeinfo,
// and the programs' own calls.
bool IsAllowed(const ExportedSymbol& symbol) {
    static const std::set<std::string> entryPoints = {"LibDescription", "LibNumberClasses", "LibClassDesc",
                                                      "LibVersion", "CanAutoDefer"};
    if (symbol.type == 'A') return true;  // version node
    if (entryPoints.count(symbol.name) != 0) return true;
    if (symbol.name.rfind("BP", 0) == 0) return true;
    static const std::regex engineClass(
        "^((vtable|typeinfo|typeinfo name|VTT|construction vtable) for |(non-)?virtual thunk to )?"
        "(cColor\\w*|cMatrixDC|cDataCollection|cMathEngine|cDeltaEBase|cCIE\\w*|cCMC\\w*|ChromaticAdaptation|"
        "[A-Z]\\w*Struct)"
        "(<.*>)?(::|$)|^theMathEngine$");
    // What pigmo and pigmo-editor call beside the C interface: the color books, image files and three
    // platform functions.
    static const std::regex programsSurface(
        "^((vtable|typeinfo|typeinfo name) for )?Pigmo::("
        "ColorBookVisitor|ColorBookFailureText|ColorBookReaderLock|ReadColorBook|LoadColorBook|ReadPaletteName|"
        "ExportColorBook|NamedColors|ColorInformation|HtmlColorCode|FindFirstSystemPalette|FindFirstUserPalette|"
        "FileNameOf|CollectPalettePaths|FindDefaultPalettePath|PaletteDisplayName|LoadImageFile|DominantLab|"
        "Platform::(NativePath|UnusableSettings|WriteFileSafely))\\b");
    const std::string name = Demangled(symbol.name);
    return std::regex_search(name, engineClass) || std::regex_search(name, programsSurface);
}

TEST(Exports, OnlyThePublicSurfaceLeavesTheLibrary) {
    const std::vector<ExportedSymbol> symbols = DefinedDynamicSymbols(PIGMO_LIBRARY);
    ASSERT_FALSE(symbols.empty()) << "nm found no symbols in " << PIGMO_LIBRARY;
    for (const ExportedSymbol& symbol : symbols) {
        EXPECT_TRUE(IsAllowed(symbol)) << "unexpected export: " << Demangled(symbol.name);
    }
}

// Every function the public header declares leaves the library under its C name.
TEST(Exports, EveryCFunctionOfTheHeaderIsExportedUnmangled) {
    std::set<std::string> names;
    for (const ExportedSymbol& symbol : DefinedDynamicSymbols(PIGMO_LIBRARY)) names.insert(symbol.name);
    std::ifstream header(PIGMO_PUBLIC_HEADER);
    const std::regex declaration(R"(^PIGMO_BP_API\s.*\b(BP\w+)\()");
    int declared = 0;
    for (std::string line; std::getline(header, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, declaration)) continue;
        ++declared;
        EXPECT_EQ(names.count(match[1].str()), 1u) << match[1];
    }
    ASSERT_GT(declared, 0) << "no declaration found in " << PIGMO_PUBLIC_HEADER;
}

}  // namespace
