#include "colorbook/PaletteDiscovery.h"

#include "colorbook/ColorBookReader.h"
#include "platform/Registry.h"
#include "platform/ShellFolder.h"

namespace Pigmo {

namespace {

constexpr const char* kSystemPaletteFolder = "Resources\\System Palettes\\";
constexpr const char* kUserPaletteFolder = "\\Pigmo\\Tintora\\User\\";
// The book formats read, as files name them; the reader goes by content, these only pick files.
constexpr const char* kPalettePatterns[] = {"*.cxf", "*.ase", "*.gpl"};

bool IsPaletteFile(const char* name) {
    for (const char* pattern : kPalettePatterns)
        if (Platform::MatchesWildcard(pattern, name)) return true;
    return false;
}

// Moves the search on to the next palette file, or closes it when there is none.
bool NextPalette(HANDLE search, WIN32_FIND_DATAA& found) {
    while (FindNextFileA(search, &found))
        if (IsPaletteFile(found.cFileName)) return true;
    FindClose(search);
    return false;
}

// Searches the folder for every file, moved on to the first palette file: one search in name order
// for every format.
HANDLE FindFirstPalette(const std::string& folder, WIN32_FIND_DATAA& found) {
    const HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE || IsPaletteFile(found.cFileName)) return search;
    return NextPalette(search, found) ? search : INVALID_HANDLE_VALUE;
}

// Appends folder + name for the found file and every further one; the search ends closed.
void CollectSearch(const std::string& folder, WIN32_FIND_DATAA& found, HANDLE search,
                   std::vector<std::string>& paths) {
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        paths.push_back(folder + found.cFileName);
    } while (NextPalette(search, found));
}

}  // namespace

bool FindFirstSystemPalette(std::string& folder, WIN32_FIND_DATAA& found, HANDLE& search) {
    HKEY key = nullptr;
    if (RegOpenKeyA(HKEY_LOCAL_MACHINE, Platform::kSuiteUninstallKeyWow64, &key) != ERROR_SUCCESS &&
        RegOpenKeyA(HKEY_LOCAL_MACHINE, Platform::kSuiteUninstallKey, &key) != ERROR_SUCCESS)
        return false;
    char location[Platform::kInstallLocationCapacity] = {};
    DWORD size = sizeof location;
    DWORD type = REG_SZ;
    if (RegQueryValueExA(key, "InstallLocation", nullptr, &type, reinterpret_cast<LPBYTE>(location), &size) !=
        ERROR_SUCCESS) {
        RegCloseKey(key);
        return false;
    }
    // No separator is added: the suite writes the value with its trailing one.
    folder = std::string(location) + kSystemPaletteFolder;
    search = FindFirstPalette(folder, found);
    RegCloseKey(key);
    return search != INVALID_HANDLE_VALUE;
}

bool FindFirstUserPalette(std::string& folder, WIN32_FIND_DATAA& found, HANDLE& search) {
    char appData[MAX_PATH] = {};
    if (SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData) != S_OK) return false;
    folder = std::string(appData) + kUserPaletteFolder;
    search = FindFirstPalette(folder, found);
    return true;
}

const char* FileNameOf(const char* path) {
    if (path == nullptr) return nullptr;
    const char* name = path;
    for (const char* c = path; *c != 0; ++c)
        if (*c == '/' || *c == '\\') name = c + 1;
    return name;
}

std::vector<std::string> CollectPalettePaths(std::size_t* systemCount) {
    std::vector<std::string> paths;
    std::string folder;
    WIN32_FIND_DATAA found{};
    HANDLE search = INVALID_HANDLE_VALUE;
    if (FindFirstSystemPalette(folder, found, search)) CollectSearch(folder, found, search, paths);
    if (systemCount != nullptr) *systemCount = paths.size();
    if (FindFirstUserPalette(folder, found, search)) CollectSearch(folder, found, search, paths);
    return paths;
}

bool FindDefaultPalettePath(std::string& path) {
    std::string folder;
    WIN32_FIND_DATAA found{};
    HANDLE search = INVALID_HANDLE_VALUE;
    if (!FindFirstSystemPalette(folder, found, search)) return false;
    path = folder + found.cFileName;
    FindClose(search);
    return true;
}

std::string PaletteDisplayName(const char* path) {
    std::string name;
    const char* ignored = nullptr;
    ReadPaletteName(path, name, &ignored);
    return name;
}

}  // namespace Pigmo
