/*
 * Tests WriteFileSafely against the kinds of target it must write and the ones it must refuse.
 * Written cases build a target, write kBytes and read them back from the file, a FIFO, a pipe or
 * nowhere, then check that the path kept its file type and that no ".pigmo-" entry remains.
 * Refused cases compare the exact error message and the folder listing before and after. Under
 * root, the permission cases run in a forked child that drops to kNobody and sends its message
 * back through a pipe. Further tests cover replacement keeping mode and owner, a write killed
 * midway, and leftover temporaries.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/SafeFile.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using Pigmo::Platform::WriteFileSafely;

namespace {

// These bytes are shorter than what Old writes, so a write that did not replace the whole file
// would leave the old tail and fail the comparison.
constexpr const char* kBytes = "new bytes\n";
// Root may write anything; the refusals are checked as this user instead.
constexpr uid_t kNobody = 65534;

bool IsRoot() {
    return geteuid() == 0;
}

// Sorted so that listings taken before and after a write compare equal whatever order the
// directory yields; only the top level is listed.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Reads everything from a descriptor until its writers are gone; closes it.
std::string Drain(int fd) {
    std::string bytes;
    char buffer[256];
    // A read error ends the loop the same way as end of file, so an invalid descriptor, such as
    // one from a failed open, yields an empty string.
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(got));
    close(fd);
    return bytes;
}

// The message of WriteFileSafely(path), called as a user who owns none of the test's files when the
// test runs as root (in a child process, which then drops its privileges).
std::string ErrorAsUser(const std::string& path) {
    // Without root, the process already lacks root's override on permissions, so the call runs
    // here directly.
    if (!IsRoot()) return ErrorOf([&] { WriteFileSafely(path, kBytes); });
    int channel[2];
    // Setup failures come back as messages that no expected text matches, so the test fails
    // instead of hanging.
    if (pipe(channel) != 0) return "(no pipe)";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // The group is dropped before the user, because once setuid has made the process non-root,
        // setgid would be refused.
        const std::string what = setgid(kNobody) == 0 && setuid(kNobody) == 0
                                     ? ErrorOf([&] { WriteFileSafely(path, kBytes); })
                                     : "(cannot drop privileges)";
        [[maybe_unused]] const ssize_t written = write(channel[1], what.data(), what.size());
        // _exit skips the forked copy's atexit handlers and static destructors.
        _exit(0);
    }
    // The parent closes its own write end first; otherwise Drain would never see end of file and
    // would block.
    close(channel[1]);
    const std::string what = Drain(channel[0]);
    // Reaps the child once its whole message has been read.
    waitpid(child, nullptr, 0);
    return what;
}

class SafeFile : public TempFolder {
protected:
    std::string Path(const std::string& name) const { return root_ + "/" + name; }
};

// Where the bytes are read back after the write.
enum class ReadBack { File, Fifo, Pipe, Nowhere };

// Each row builds its target through make and names where the bytes are expected; rows marked
// needsRoot are skipped without root.
struct WrittenCase {
    const char* name;
    std::function<std::string(const std::string& root)> make;  // makes the target; returns what to write
    ReadBack from;
    const char* readFrom;  // below the folder: the file that must hold the bytes, or the FIFO
    int typeAfter;         // what the given path is afterwards (lstat's S_IFMT bits)
    bool needsRoot;
};

class Written : public SafeFile, public testing::WithParamInterface<WrittenCase> {};

TEST_P(Written, BytesArriveAndThePathKeepsItsKind) {
    const WrittenCase& c = GetParam();
    if (c.needsRoot && !IsRoot()) GTEST_SKIP() << "making a device node needs root";
    const std::string path = c.make(root_);
    std::string arrived;
    std::thread reader;
    int pipeEnds[2] = {-1, -1};
    if (c.from == ReadBack::Fifo)
        reader = std::thread([&] { arrived = Drain(open(Path(c.readFrom).c_str(), O_RDONLY)); });
    std::string target = path;
    if (c.from == ReadBack::Pipe) {
        ASSERT_EQ(pipe(pipeEnds), 0);
        // The pipe is reached through its /dev/fd name, so the path returned by make is neither
        // written nor checked with lstat.
        target = "/dev/fd/" + std::to_string(pipeEnds[1]);
    }
    EXPECT_EQ(ErrorOf([&] { WriteFileSafely(target, kBytes); }), "(no error)");
    if (reader.joinable()) reader.join();
    if (c.from == ReadBack::Pipe) {
        // Closing the write end lets Drain reach end of file; the written bytes already sit in the
        // pipe.
        close(pipeEnds[1]);
        arrived = Drain(pipeEnds[0]);
    }
    if (c.from == ReadBack::File) arrived = Contents(Path(c.readFrom));
    if (c.from != ReadBack::Nowhere) {
        EXPECT_EQ(arrived, kBytes);
    }
    struct stat status {};
    if (c.from != ReadBack::Pipe) {
        // lstat is used rather than stat, so a symlink must still be a symlink afterwards and not
        // a regular file put in its place.
        ASSERT_EQ(lstat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & S_IFMT, static_cast<mode_t>(c.typeAfter));
    }
    for (const std::string& entry : Entries(root_))
        EXPECT_EQ(entry.find(".pigmo-"), std::string::npos) << entry;
}

// The target is stored as given, so a relative target resolves against the folder that holds the
// link.
std::string Link(const std::string& root, const std::string& name, const std::string& to) {
    fs::create_symlink(to, root + "/" + name);
    return root + "/" + name;
}

// Creates any missing parent folders, then leaves text longer than kBytes in the file.
std::string Old(const std::string& root, const std::string& name) {
    fs::create_directories(fs::path(root + "/" + name).parent_path());
    std::ofstream(root + "/" + name) << "old bytes, longer than the new ones\n";
    return root + "/" + name;
}

// A dangling link must get its missing target created as the file that receives the bytes, while
// the link itself stays a link.
INSTANTIATE_TEST_SUITE_P(
    Targets, Written,
    testing::Values(WrittenCase{"NewFile", [](const std::string& r) { return r + "/new.png"; },
                                ReadBack::File, "new.png", S_IFREG, false},
                    WrittenCase{"ReplacedFile", [](const std::string& r) { return Old(r, "old.json"); },
                                ReadBack::File, "old.json", S_IFREG, false},
                    WrittenCase{
                        "Symlink",
                        [](const std::string& r) { return Link(r, "link.json", Old(r, "real/scene.json")); },
                        ReadBack::File, "real/scene.json", S_IFLNK, false},
                    WrittenCase{"RelativeLinkChain",
                                [](const std::string& r) {
                                    // first points at second, which points at real/scene.json;
                                    // both targets are relative and must be followed in turn to
                                    // reach the file.
                                    Old(r, "real/scene.json");
                                    Link(r, "second", "real/scene.json");
                                    return Link(r, "first", "second");
                                },
                                ReadBack::File, "real/scene.json", S_IFLNK, false},
                    WrittenCase{"DanglingSymlink",
                                [](const std::string& r) { return Link(r, "link.json", "not-yet.json"); },
                                ReadBack::File, "not-yet.json", S_IFLNK, false},
                    WrittenCase{"Fifo",
                                [](const std::string& r) {
                                    mkfifo((r + "/fifo").c_str(), 0600);
                                    return r + "/fifo";
                                },
                                ReadBack::Fifo, "fifo", S_IFIFO, false},
                    WrittenCase{"OwnDescriptor", [](const std::string&) { return std::string(); },
                                ReadBack::Pipe, "", 0, false},
                    WrittenCase{"CharacterDevice",
                                [](const std::string& r) {
                                    // Making a device node needs root, so this row sets needsRoot.
                                    mknod((r + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3));
                                    return r + "/null";
                                },
                                ReadBack::Nowhere, "", S_IFCHR, true}),
    [](const testing::TestParamInfo<WrittenCase>& info) { return info.param.name; });

// Every ROOT in message is replaced by the folder's path before comparing; asAnotherUser sends the
// call through ErrorAsUser.
struct RefusedCase {
    const char* name;
    std::function<std::string(const std::string& root)> make;  // makes the target; returns what to write
    const char* message;                                       // ROOT stands for the folder
    bool asAnotherUser;
    bool needsRoot;
};

class Refused : public SafeFile, public testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, SaysWhyAndWritesNothing) {
    const RefusedCase& c = GetParam();
    if (c.needsRoot && !IsRoot()) GTEST_SKIP() << "making a device node needs root";
    // The other user must reach the folder.
    ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
    const std::string path = c.make(root_);
    const std::vector<std::string> before = Entries(root_);
    std::string expected = c.message;
    // Every occurrence is replaced, since MissingFolder names the folder twice.
    for (std::size_t at; (at = expected.find("ROOT")) != std::string::npos;) expected.replace(at, 4, root_);
    EXPECT_EQ(c.asAnotherUser ? ErrorAsUser(path) : ErrorOf([&] { WriteFileSafely(path, kBytes); }),
              expected);
    // A refusal must leave the folder listing unchanged, with no temporary and no new file.
    EXPECT_EQ(Entries(root_), before);
    std::error_code notAFile;
    // The error_code form keeps a missing path or a link loop from throwing. A regular file that
    // is still there must not hold the new bytes.
    if (fs::is_regular_file(path, notAFile)) {
        EXPECT_NE(Contents(path), kBytes);
    }
    // So that the folder can be removed by a user other than root.
    for (const auto& entry : fs::recursive_directory_iterator(root_))
        if (fs::is_directory(entry.symlink_status()))
            fs::permissions(entry, fs::perms::owner_all, fs::perm_options::add);
}

// A file the other user may write, as the test runs: given away by root, else our own.
std::string Writable(const std::string& path) {
    // Old writes the file as the current user, and root then hands it to kNobody so the child that
    // drops to that user owns it.
    Old(fs::path(path).parent_path(), fs::path(path).filename());
    if (IsRoot()) {
        EXPECT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    Targets, Refused,
    testing::Values(
        RefusedCase{"EmptyPath", [](const std::string&) { return std::string(); }, "no output file given",
                    false, false},
        RefusedCase{"Folder",
                    [](const std::string& r) {
                        fs::create_directory(r + "/folder");
                        return r + "/folder";
                    },
                    "cannot write ROOT/folder: is a directory", false, false},
        RefusedCase{"MissingFolder", [](const std::string& r) { return r + "/gone/x.png"; },
                    "cannot write ROOT/gone/x.png: folder ROOT/gone does not exist", false, false},
        RefusedCase{"FileAsFolder", [](const std::string& r) { return Old(r, "file") + "/x.png"; },
                    "cannot write ROOT/file/x.png: not a directory", false, false},
        RefusedCase{"LinkLoop",
                    [](const std::string& r) {
                        // a points at b and b points at a, so resolving either never ends.
                        Link(r, "b", "a");
                        return Link(r, "a", "b");
                    },
                    "cannot write ROOT/a: too many levels of symbolic links", false, false},
        RefusedCase{"Socket",
                    [](const std::string& r) {
                        // Binding creates the socket's file, which stays in place after the
                        // descriptor is closed.
                        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
                        sockaddr_un address{};
                        address.sun_family = AF_UNIX;
                        // strncpy stops one byte short of the array, so the zeroed last byte still
                        // ends the path.
                        std::strncpy(address.sun_path, (r + "/socket").c_str(), sizeof address.sun_path - 1);
                        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
                        close(fd);
                        return r + "/socket";
                    },
                    "cannot write ROOT/socket: is a socket, which cannot be written", false, false},
        RefusedCase{"ReadOnlyFileInWritableFolder",
                    [](const std::string& r) {
                        // The folder is open to everyone, so a temporary could be made there and
                        // renamed over the file. The refusal shows that the file's own permissions
                        // are checked as well.
                        const std::string path = Old(r, "open/scene.json");
                        chmod((r + "/open").c_str(), 0777);
                        chmod(path.c_str(), 0444);
                        return path;
                    },
                    "cannot write ROOT/open/scene.json: permission denied", true, false},
        RefusedCase{"WritableFileInReadOnlyFolder",
                    [](const std::string& r) {
                        // The file could be written in place, but with its folder at 0555 no
                        // temporary can be made beside it, and the write is refused.
                        fs::create_directory(r + "/closed");
                        const std::string path = Writable(r + "/closed/scene.json");
                        chmod((r + "/closed").c_str(), 0555);
                        return path;
                    },
                    "cannot write ROOT/closed/scene.json: folder ROOT/closed is not writable", true, false},
        RefusedCase{"BlockDevice",
                    [](const std::string& r) {
                        // This row also needs root, which mknod requires for a device node.
                        mknod((r + "/disk").c_str(), S_IFBLK | 0600, makedev(7, 0));
                        return r + "/disk";
                    },
                    "cannot write ROOT/disk: is a block device, which is not written", false, true}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(SafeFile, ReplacedFileKeepsModeAndOwnerAndIsNeverHalfWritten) {
    const std::string path = Old(root_, "scene.json");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    // Only root may give a file to another owner; without root, the owner check compares the test
    // user with itself.
    if (IsRoot()) {
        ASSERT_EQ(chown(path.c_str(), 1234, 5678), 0);
    }
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    WriteFileSafely(path, kBytes);
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // Masking with 07777 compares the permission bits only, leaving out the type bits.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    // A new file, not the old one overwritten.
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(Contents(path), kBytes);
}

TEST_F(SafeFile, SaveKilledWhileWritingLeavesTheOldFileAndNoTemporary) {
    const std::string path = Old(root_, "scene.json");
    const std::string old = Contents(path);
    // The child sets its own file size limit, so the parent and the test runner keep theirs.
    const pid_t child = fork();
    if (child == 0) {
        // The default action of SIGXFSZ kills the writer in the middle of its write.
        const rlimit small{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
        // One megabyte passes the 4096-byte limit, so the child should die by signal; reaching
        // _exit means it was not killed.
        WriteFileSafely(path, std::string(1 << 20, 'x'));
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Afterwards the folder must hold only the original name, with nothing left from the
    // interrupted write.
    EXPECT_EQ(Entries(root_), std::vector<std::string>{"scene.json"});
    EXPECT_EQ(Contents(path), old);
}

TEST_F(SafeFile, OrphanedTemporariesOfTheSameNameAreRemovedLiveOnesKept) {
    // These names are "." plus the target's name, then ".pigmo-" and six characters. The three in
    // others differ in suffix length, base name or leading dot, and must be left alone.
    const std::string orphan = Write(".scene.json.pigmo-Ab12Cd", "left by a killed save");
    const std::string live = Write(".scene.json.pigmo-Xy34Zw", "being written");
    const std::string others[] = {Write(".scene.json.pigmo-short", "x"),
                                  Write(".other.json.pigmo-Ab12Cd", "x"),
                                  Write("scene.json.pigmo-Ab12Cd", "x")};
    // An exclusive flock marks this temporary as still in use; the lock is held across the write
    // and released only afterwards.
    const int held = open(live.c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    WriteFileSafely(Path("scene.json"), kBytes);
    close(held);
    // The unlocked temporary with the same name is removed, while the locked one stays.
    EXPECT_FALSE(fs::exists(orphan));
    EXPECT_TRUE(fs::exists(live));
    for (const std::string& other : others) {
        EXPECT_TRUE(fs::exists(other)) << other;
    }
}

}  // namespace
