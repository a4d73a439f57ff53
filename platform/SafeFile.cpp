#include "platform/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <memory>
#include <random>
#include <stdexcept>
#include <utility>

#include "platform/RegularFile.h"

namespace Pigmo::Platform {

namespace {

constexpr int kMaxLinks = 40;
// Leaves room in a file name of 255 bytes for the dot and the mark.
constexpr std::size_t kMaxNameInTemporary = 200;
constexpr std::string_view kTemporaryMark = ".pigmo-";
constexpr int kRandomLetters = 6;

[[noreturn]] void Fail(const std::string& path, const std::string& problem) {
    throw std::runtime_error("cannot write " + path + ": " + problem);
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (fd_ >= 0) close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        return *this;
    }
    int Get() const { return fd_; }
    bool Close() { return close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder as a person reads it in a message.
std::string Shown(const std::string& folder) {
    if (folder != ".") return folder;
    const std::unique_ptr<char, void (*)(void*)> current(getcwd(nullptr, 0), std::free);
    return current ? current.get() : folder;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Where the bytes go once every symbolic link on the way is followed.
struct Target {
    std::string path;
    bool inPlace = false;    // a link of /proc names an open file, not a path to replace
    int ownDescriptor = -1;  // this process's own descriptor, when the link is one of /proc/self/fd
};

// This process's descriptor that a link in folder names, or -1.
int OwnDescriptor(const std::string& folder, const std::string& name) {
    const std::unique_ptr<char, void (*)(void*)> real(realpath(folder.c_str(), nullptr), std::free);
    if (!real || std::string(real.get()) != "/proc/" + std::to_string(getpid()) + "/fd") return -1;
    int fd = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), fd);
    return error == std::errc() && end == name.data() + name.size() ? fd : -1;
}

Target Follow(const std::string& path) {
    Target target{path};
    for (int links = 0;; ++links) {
        struct stat status {};
        if (lstat(target.path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return target;
        if (links == kMaxLinks) Fail(path, SystemErrorText(ELOOP));
        const std::string folder = FolderOf(target.path);
        struct statfs fileSystem {};
        if (statfs(folder.c_str(), &fileSystem) == 0 && fileSystem.f_type == PROC_SUPER_MAGIC) {
            target.inPlace = true;
            target.ownDescriptor = OwnDescriptor(folder, NameOf(target.path));
            return target;
        }
        std::string next(PATH_MAX, '\0');
        const ssize_t length = readlink(target.path.c_str(), next.data(), next.size());
        if (length < 0) Fail(path, SystemErrorText(errno));
        next.resize(static_cast<std::size_t>(length));
        target.path = next.starts_with('/') ? next : folder + "/" + next;
    }
}

void WriteInPlace(const std::string& path, const Target& target, bool regular, std::string_view bytes) {
    if (target.ownDescriptor >= 0) {
        // Through the descriptor itself, so its offset and append mode hold.
        if (!WriteAll(target.ownDescriptor, bytes)) Fail(path, SystemErrorText(errno));
        return;
    }
    Descriptor file(open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (regular ? O_TRUNC : 0)));
    if (file.Get() < 0) Fail(path, SystemErrorText(errno));
    if (!WriteAll(file.Get(), bytes) || !file.Close()) Fail(path, SystemErrorText(errno));
}

std::string TemporaryPrefix(const std::string& name) {
    std::string prefix = ".";
    prefix.append(name, 0, kMaxNameInTemporary);
    prefix.append(kTemporaryMark);
    return prefix;
}

std::string TemporaryName(const std::string& prefix) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters) - 2);
    std::string name = prefix;
    for (int i = 0; i < kRandomLetters; ++i) name += kLetters[pick(random)];
    return name;
}

// Removes what a save of this name left when it was killed between naming its temporary file and
// renaming it. A live save holds a lock on its temporary file, so only orphans are removed.
void RemoveOrphans(int folder, const std::string& prefix) {
    const int listed = dup(folder);
    DIR* entries = listed >= 0 ? fdopendir(listed) : nullptr;
    if (entries == nullptr) {
        if (listed >= 0) close(listed);
        return;
    }
    while (const dirent* entry = readdir(entries)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix) || name.size() != prefix.size() + kRandomLetters) continue;
        Descriptor orphan(openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        // A save may have given its file a mode without read permission.
        if (orphan.Get() < 0)
            orphan =
                Descriptor(openat(folder, entry->d_name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {
        }, named{};
        if (orphan.Get() < 0 || flock(orphan.Get(), LOCK_EX | LOCK_NB) != 0 ||
            fstat(orphan.Get(), &opened) != 0 ||
            fstatat(folder, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
            opened.st_ino != named.st_ino || opened.st_dev != named.st_dev)
            continue;
        unlinkat(folder, entry->d_name, 0);
    }
    closedir(entries);
}

// A temporary file being written in a folder. It has no name until Name() (O_TMPFILE) where the file
// system allows, so a save killed while writing leaves nothing behind; elsewhere it is named at once.
// Its lock tells RemoveOrphans that its writer is alive.
class TemporaryFile {
public:
    TemporaryFile(int folder, std::string prefix) : folder_(folder), prefix_(std::move(prefix)) {
        file_ = Descriptor(openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        if (file_.Get() < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return;
        if (file_.Get() < 0) {
            for (int attempt = 0; attempt < 100 && file_.Get() < 0; ++attempt) {
                name_ = TemporaryName(prefix_);
                file_ = Descriptor(openat(folder_, name_.c_str(),
                                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
                if (file_.Get() < 0 && errno != EEXIST) break;
            }
            if (file_.Get() < 0) name_.clear();
        }
        if (file_.Get() >= 0) flock(file_.Get(), LOCK_EX);
    }
    ~TemporaryFile() {
        if (!name_.empty()) unlinkat(folder_, name_.c_str(), 0);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int Fd() const { return file_.Get(); }

    // Gives the file its temporary name, if it has none yet.
    bool Link() {
        if (!name_.empty()) return true;
        const std::string self = "/proc/self/fd/" + std::to_string(file_.Get());
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = TemporaryName(prefix_);
            // Without /proc, only a process allowed to open files by handle may link by descriptor.
            if (linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
                (errno == ENOENT && linkat(file_.Get(), "", folder_, name.c_str(), AT_EMPTY_PATH) == 0)) {
                name_ = std::move(name);
                return true;
            }
            if (errno != EEXIST) return false;
        }
        return false;
    }
    const std::string& Name() const { return name_; }
    // After the rename: nothing of it to remove any more.
    void Renamed() { name_.clear(); }
    bool Close() { return file_.Close(); }

private:
    int folder_;
    std::string prefix_;
    Descriptor file_;
    std::string name_;
};

void Replace(const std::string& path, const std::string& file, const struct stat* existing,
             std::string_view bytes) {
    const std::string folderPath = FolderOf(file);
    const std::string name = NameOf(file);
    if (name.empty() || name == "." || name == "..") Fail(path, SystemErrorText(EISDIR));
    // Refused before anything is written: a file the user may not write, or a folder where no file
    // can be made.
    if (existing != nullptr && faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0)
        Fail(path, SystemErrorText(errno));
    Descriptor folder(open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0) {
        if (errno == ENOENT) Fail(path, "folder " + Shown(folderPath) + " does not exist");
        Fail(path, SystemErrorText(errno));
    }
    if (faccessat(folder.Get(), ".", W_OK | X_OK, AT_EACCESS) != 0) {
        if (errno == EACCES) Fail(path, "folder " + Shown(folderPath) + " is not writable");
        Fail(path, SystemErrorText(errno));
    }

    const std::string prefix = TemporaryPrefix(name);
    RemoveOrphans(folder.Get(), prefix);
    TemporaryFile temporary(folder.Get(), prefix);
    const auto fail = [&] { Fail(path, SystemErrorText(errno)); };
    if (temporary.Fd() < 0 || !WriteAll(temporary.Fd(), bytes)) fail();
    if (existing != nullptr) {
        // The owner first: a change of owner clears the set-id bits that the mode then restores.
        if (fchown(temporary.Fd(), existing->st_uid, existing->st_gid) != 0) {
            // Another user's file, group-writable: it keeps at least its group where that is ours.
            [[maybe_unused]] const int ignored =
                fchown(temporary.Fd(), static_cast<uid_t>(-1), existing->st_gid);
        }
        if (fchmod(temporary.Fd(), existing->st_mode & 07777) != 0) fail();
    }
    if (fsync(temporary.Fd()) != 0 || !temporary.Link() ||
        renameat(folder.Get(), temporary.Name().c_str(), folder.Get(), name.c_str()) != 0)
        fail();
    temporary.Renamed();
    if (!temporary.Close()) fail();
    // The rename lasts once the folder is on the disk too; it has happened, so a folder that cannot
    // be flushed is no failure of the write.
    fsync(folder.Get());
}

}  // namespace

void WriteFileSafely(const std::string& path, std::string_view bytes) {
    if (path.empty()) throw std::runtime_error("no output file given");
    const Target target = Follow(path);
    struct stat status {};
    const bool exists = stat(path.c_str(), &status) == 0;
    if (!exists && errno != ENOENT) Fail(path, SystemErrorText(errno));
    if (exists) {
        if (S_ISDIR(status.st_mode)) Fail(path, SystemErrorText(EISDIR));
        if (S_ISBLK(status.st_mode)) Fail(path, "is a block device, which is not written");
        if (S_ISSOCK(status.st_mode)) Fail(path, "is a socket, which cannot be written");
    }
    if (target.inPlace || (exists && !S_ISREG(status.st_mode))) {
        WriteInPlace(path, target, exists && S_ISREG(status.st_mode), bytes);
        return;
    }
    Replace(path, target.path, exists ? &status : nullptr, bytes);
}

}  // namespace Pigmo::Platform
