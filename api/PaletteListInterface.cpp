// The palette part of the C interface: a snapshot of the palettes found, as the palette list shows them.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "colorbook/ColorBookReader.h"
#include "colorbook/PaletteDiscovery.h"
#include "pigmo/bp.h"
#include "platform/Paths.h"

// A snapshot of the palettes found: each entry keeps its display name, its native path and whether
// it came from the user's palettes, all copied when the list is made.
struct BPPaletteList {
    struct Entry {
        std::string name;
        std::string path;
        bool user;
    };
    std::vector<Entry> entries;
};

namespace {

// One bounds test for every entry getter: a null list or an index outside 0..size-1 gives null.
const BPPaletteList::Entry* EntryAt(const BPPaletteList* list, int index) {
    if (list == nullptr || index < 0 || static_cast<size_t>(index) >= list->entries.size()) return nullptr;
    return &list->entries[static_cast<size_t>(index)];
}

}  // namespace

extern "C" {

BPPaletteList* BPPaletteListFind(void) {
    try {
        auto list = std::make_unique<BPPaletteList>();
        // Filled by CollectPalettePaths with how many leading paths are system palettes. With 4
        // system paths out of 6, entries 4 and 5 are marked as the user's.
        size_t systemCount = 0;
        // Reading names goes through the reader's shared buffers.
        std::lock_guard guard(Pigmo::ColorBookReaderLock());
        // The lock is held across every display-name read, since reading a name uses the reader's
        // shared buffers.
        const std::vector<std::string> paths = Pigmo::CollectPalettePaths(&systemCount);
        for (size_t i = 0; i < paths.size(); ++i)
            list->entries.push_back({Pigmo::PaletteDisplayName(paths[i].c_str()),
                                     Pigmo::Platform::NativePath(paths[i]), i >= systemCount});
        return list.release();
    } catch (...) {
        // Any exception, allocation failure included, gives null; the partial list is freed by the
        // unique_ptr.
        return nullptr;
    }
}

void BPPaletteListFree(BPPaletteList* list) {
    delete list;
}

int BPPaletteListGetCount(const BPPaletteList* list) {
    return list != nullptr ? static_cast<int>(list->entries.size()) : 0;
}

const char* BPPaletteListGetName(const BPPaletteList* list, int index) {
    const BPPaletteList::Entry* entry = EntryAt(list, index);
    return entry != nullptr ? entry->name.c_str() : nullptr;
}

const char* BPPaletteListGetPath(const BPPaletteList* list, int index) {
    const BPPaletteList::Entry* entry = EntryAt(list, index);
    return entry != nullptr ? entry->path.c_str() : nullptr;
}

int BPPaletteListIsUser(const BPPaletteList* list, int index) {
    const BPPaletteList::Entry* entry = EntryAt(list, index);
    // Returns -1 for a missing entry so it cannot be mistaken for 0, a system palette.
    return entry != nullptr ? static_cast<int>(entry->user) : -1;
}

}  // extern "C"
