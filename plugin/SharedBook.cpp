/*
 * Reads color books through one process-wide cache keyed by path, so every caller gets the same
 * shared book while the file's stat-based version is unchanged and someone still holds the book.
 * The cache keeps only weak pointers, so it never keeps a book alive by itself. Expired entries
 * are swept once the entry count reaches a threshold, which is then reset to twice the survivors,
 * with a floor of 64. A failed read is cached and returned like any other, with the records read
 * so far and the reader's message.
 */
#include "plugin/SharedBook.h"

#include <sys/stat.h>

#include <algorithm>
#include <unordered_map>

#include "colorbook/ColorBookReader.h"

namespace Pigmo::ColorMap {

namespace {

// What tells one version of a file from another (or from no file).
struct FileVersion {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    // Both times are folded into one nanosecond count each, so equal versions need equal seconds
    // and equal fractions.
    long long modified = 0, changed = 0;  // nanoseconds
    bool operator==(const FileVersion&) const = default;
};

FileVersion VersionOf(const std::string& path) {
    struct stat status {};
    // When stat fails, the default value is returned with exists false. It compares equal to any
    // other failed stat, so a path that stays missing still hits the cache while its book is held.
    if (stat(path.c_str(), &status) != 0) return {};
    // For example, 2 s and 5 ns give 2000000005. The math is done in long long so large second
    // counts do not overflow.
    const auto nanoseconds = [](const timespec& t) { return t.tv_sec * 1000000000LL + t.tv_nsec; };
    return {true,
            status.st_dev,
            status.st_ino,
            status.st_size,
            nanoseconds(status.st_mtim),
            nanoseconds(status.st_ctim)};
}

struct Entry {
    FileVersion version;
    std::weak_ptr<const SharedBook> book;
};

struct Cache {
    std::unordered_map<std::string, Entry> entries;
    // Books no map holds any more are let go when the cache has doubled since the last look.
    std::size_t sweepAt = 64;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

std::shared_ptr<const SharedBook> ReadSharedBook(const std::string& path) {
    Cache& cache = TheCache();
    const FileVersion version = VersionOf(path);
    // A hit needs both a matching version and a weak pointer that still locks. Otherwise the file
    // is read again and the entry is overwritten below.
    if (const auto found = cache.entries.find(path);
        found != cache.entries.end() && found->second.version == version)
        if (std::shared_ptr<const SharedBook> book = found->second.book.lock()) return book;

    auto book = std::make_shared<SharedBook>();
    const char* error = nullptr;
    book->whole = LoadColorBook(path.c_str(), book->records, &error);
    // A null message from the reader becomes an empty string.
    if (!book->whole) book->error = error != nullptr ? error : "";
    // For example, at 64 entries with 10 expired, 54 stay and the next sweep comes at 108. If
    // every entry had expired, the threshold falls back to 64.
    if (cache.entries.size() >= cache.sweepAt) {
        std::erase_if(cache.entries, [](const auto& entry) { return entry.second.book.expired(); });
        cache.sweepAt = std::max<std::size_t>(64, 2 * cache.entries.size());
    }
    // Replaces any stale or expired entry for the same path.
    cache.entries[path] = {version, book};
    return book;
}

}  // namespace Pigmo::ColorMap
