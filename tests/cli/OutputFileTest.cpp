// Every file "pigmo map" writes, against what a careless or hostile user may name as the output.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/RunPigmo.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The palette book every scene in this file is made from; commands take it inside single quotes,
// so the path must not contain one.
const std::string kTestBook = std::string(PIGMO_PALETTE_SOURCE_DIR) + "Test Color Samples.cxf";
// Root may write anything; refusals are checked as this user instead.
constexpr const char* kAsNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

// One "pigmo map" command that writes a file, described so that each kind of output target can be
// tried against it.
struct Writer {
    const char* name;
    const char* arguments;  // after "pigmo map "; OUT is the output, SCENE a scene to read
    const char* starts;     // what the written file begins with
    // Cases() uses this flag to drop targets that cannot hold a scene, because such a command
    // would fail on reading before it reached writing.
    bool readsOutput;       // the output is a scene the command reads first
};

// Two scene readers keep 3 targets each and the other four writers keep all 7, which gives 34
// cases.
const Writer kWriters[] = {
    {"New", "new OUT --book BOOK --pick 2", "{", false},
    {"Pick", "pick OUT 2", "{", true},
    {"Book", "book OUT BOOK", "{", true},
    {"Render", "render SCENE -o OUT --size 8", "\x89PNG", false},
    {"Viewport", "viewport SCENE -o OUT", "\x89PNG", false},
    {"Rollout", "rollout SCENE -o OUT", "\x89PNG", false},
};

// Cases() counts from 0 up to NoName, so NoName must stay the last enumerator.
enum class Target { Symlink, DanglingSymlink, CharacterDevice, Fifo, ReadOnlyFile, ReadOnlyFolder, NoName };

const char* Name(Target target) {
    // Indexed by the enumerator's value, so this order must follow Target's. The two read-only
    // names say which of file and folder is read-only, and these strings end up in test names.
    constexpr const char* kNames[] = {"Symlink",
                                      "DanglingSymlink",
                                      "CharacterDevice",
                                      "Fifo",
                                      "ReadOnlyFileInWritableFolder",
                                      "WritableFileInReadOnlyFolder",
                                      "EmptyName"};
    return kNames[static_cast<int>(target)];
}

using Case = std::pair<Writer, Target>;

// A command that reads its output first needs a scene there; devices and FIFOs are never scenes.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const Writer& writer : kWriters)
        for (int t = 0; t <= static_cast<int>(Target::NoName); ++t) {
            const auto target = static_cast<Target>(t);
            // Besides devices and FIFOs, a dangling link and an empty name give a scene reader
            // nothing to read, so those pairs are not generated either.
            if (writer.readsOutput &&
                (target == Target::DanglingSymlink || target == Target::CharacterDevice ||
                 target == Target::Fifo || target == Target::NoName))
                continue;
            cases.emplace_back(writer, target);
        }
    return cases;
}

class OutputFile : public TempFolder, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        // Readable by the other user, who runs the refused cases.
        ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
        // Every case needs scene.json: SCENE names it, and the symlink and given-away targets are
        // copies of it.
        const RunResult made = RunPigmo("map new " + Path("scene.json") + " --book '" + kTestBook + "'");
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }
    void TearDown() override {
        // The read-only folder case leaves a folder at 0555. Owner rights are added back on every
        // directory, judged by symlink_status so links are not followed, so that TempFolder can
        // remove the tree.
        for (const auto& entry : fs::recursive_directory_iterator(root_))
            if (fs::is_directory(entry.symlink_status()))
                fs::permissions(entry, fs::perms::owner_all, fs::perm_options::add);
        TempFolder::TearDown();
    }
    // Path quotes the result for the shell, while File gives the bare path for C++ calls.
    std::string Path(const std::string& name) const { return "'" + root_ + "/" + name + "'"; }
    std::string File(const std::string& name) const { return root_ + "/" + name; }

    // The command with OUT, SCENE and BOOK filled in.
    std::string Command(const Writer& writer, const std::string& out) const {
        std::string command = writer.arguments;
        // Replaces OUT, then SCENE, then BOOK, each everywhere it occurs. For example "render
        // SCENE -o OUT --size 8" becomes "render '<root>/scene.json' -o '<root>/link' --size 8".
        for (const auto& [word, value] : {std::pair<std::string, std::string>{"OUT", out},
                                          {"SCENE", Path("scene.json")},
                                          {"BOOK", "'" + kTestBook + "'"}})
            for (std::size_t at; (at = command.find(word)) != std::string::npos;)
                command.replace(at, word.size(), value);
        return command;
    }
    // The file the other user may write, in a folder they may or may not write.
    std::string GivenAway(const std::string& name) {
        // A copy of a real scene, so scene readers find one at OUT. Under root it is handed to
        // user 65534, who runs the refused cases, so the file's owner is the one being refused.
        fs::copy_file(File("scene.json"), File(name));
        if (geteuid() == 0) {
            EXPECT_EQ(chown(File(name).c_str(), 65534, 65534), 0);
        }
        return File(name);
    }
};

bool StartsWith(const std::string& path, const std::string& start) {
    // rfind from position 0 matches only at the very start, so a longer file whose first bytes
    // differ gives false.
    return ReadWholeFile(path).rfind(start, 0) == 0;
}

mode_t Kind(const std::string& path) {
    struct stat status {};
    // lstat reports a symlink itself rather than its target. A path that does not exist gives 0.
    return lstat(path.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

TEST_P(OutputFile, IsWrittenThroughOrRefusedUnchanged) {
    const auto& [writer, target] = GetParam();
    const bool root = geteuid() == 0;
    // Root passes every permission check, so the refused cases run as user 65534 through setpriv.
    // Without root the prefix is empty and the test user is refused directly.
    const std::string prefix = root ? kAsNobody : "";
    switch (target) {
        case Target::Symlink: {
            fs::copy_file(File("scene.json"), File("real.json"));
            // The link is relative, so it resolves inside the temporary folder.
            fs::create_symlink("real.json", File("link"));
            const RunResult result = RunPigmo("map " + Command(writer, Path("link")));
            ASSERT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(Kind(File("link")), S_IFLNK);
            EXPECT_TRUE(StartsWith(File("real.json"), writer.starts));
            // Only a command that does not read OUT is sure to replace the copied scene with
            // different bytes; a scene reader is checked by its first byte alone.
            if (!writer.readsOutput) {
                EXPECT_NE(ReadWholeFile(File("real.json")), ReadWholeFile(File("scene.json")));
            }
            break;
        }
        case Target::DanglingSymlink: {
            // Nothing exists at not-yet yet, so the command must create it next to the link, where
            // the relative link points, and must leave the link itself in place.
            fs::create_symlink("not-yet", File("link"));
            const RunResult result = RunPigmo("map " + Command(writer, Path("link")));
            ASSERT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(Kind(File("link")), S_IFLNK);
            EXPECT_TRUE(StartsWith(File("not-yet"), writer.starts));
            break;
        }
        case Target::CharacterDevice: {
            // The node must still be a character device afterwards, so the command writes into it
            // instead of replacing it with a regular file.
            if (!root) GTEST_SKIP() << "making a device node needs root";
            ASSERT_EQ(mknod(File("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
            const RunResult result = RunPigmo("map " + Command(writer, Path("null")));
            EXPECT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(Kind(File("null")), S_IFCHR);
            break;
        }
        case Target::Fifo: {
            ASSERT_EQ(mkfifo(File("fifo").c_str(), 0644), 0);
            // Opening a FIFO for writing blocks until a reader opens it, so cat runs in the
            // background and copies into "read". The shell keeps pigmo's status and waits for cat,
            // so "read" is complete before it is checked.
            const RunResult result = RunShell(
                "{ cat " + Path("fifo") + " > " + Path("read") + " & reader=$!; '" + PIGMO_CLI + "' map " +
                Command(writer, Path("fifo")) + "; status=$?; wait $reader; exit $status; }");
            ASSERT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(Kind(File("fifo")), S_IFIFO);
            EXPECT_TRUE(StartsWith(File("read"), writer.starts));
            break;
        }
        case Target::ReadOnlyFile:
        case Target::ReadOnlyFolder: {
            // Both cases put a file owned by the other user in folder/. It is 0444 in a 0777
            // folder when the file is read-only, and 0644 in a 0555 folder when the folder is.
            const bool file = target == Target::ReadOnlyFile;
            fs::create_directory(File("folder"));
            const std::string out = GivenAway("folder/out");
            ASSERT_EQ(chmod(out.c_str(), file ? 0444 : 0644), 0);
            ASSERT_EQ(chmod(File("folder").c_str(), file ? 0777 : 0555), 0);
            const std::string before = ReadWholeFile(out);
            const RunResult result = RunPigmo("map " + Command(writer, Path("folder/out")), "", prefix);
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_NE(result.err.find(file ? "cannot write " + out + ": permission denied"
                                           : "folder " + File("folder") + " is not writable"),
                      std::string::npos)
                << result.err;
            EXPECT_EQ(ReadWholeFile(out), before);
            // The folder must still hold only out, so no temporary or partial file was left beside
            // it.
            EXPECT_EQ(std::distance(fs::directory_iterator(File("folder")), {}), 1);
            break;
        }
        case Target::NoName: {
            // The two quote marks pass an empty argument as OUT.
            const RunResult result = RunPigmo("map " + Command(writer, "''"));
            EXPECT_EQ(result.exitCode, 1);
            const std::string command = writer.arguments;
            // The whole of stderr must be this one line, and it names the subcommand as the first
            // word of the arguments, e.g. "pigmo map new: no output file given".
            EXPECT_EQ(result.err,
                      "pigmo map " + command.substr(0, command.find(' ')) + ": no output file given\n");
            break;
        }
    }
}

// Standard output is an open file, written where it stands, whatever it is.
TEST_F(OutputFile, StandardOutputIsWrittenInPlace) {
    // /dev/stdout is the captured pipe, so the image arrives in result.out instead of a file.
    const RunResult result = RunPigmo("map render " + Path("scene.json") + " -o /dev/stdout --size 8");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.rfind("\x89PNG", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Writers, OutputFile, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             // Gives names such as "RenderToFifo" or
                             // "PickToReadOnlyFileInWritableFolder".
                             return std::string(info.param.first.name) + "To" + Name(info.param.second);
                         });

}  // namespace
