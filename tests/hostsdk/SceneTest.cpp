// Scenes: what a saved scene holds, how it loads, the kinds of scene the host refuses, and saves that
// fail.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "hostsdk/host/Scene.h"
#include "tests/hostsdk/FakeMap.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TempFolder.h"

namespace {

using Pigmo::Host::Scene;

std::vector<ClassDesc*> Classes() {
    return {&Fake::Class()};
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Gives every parameter of a fake map a value other than its default.
void FillIn(Texmap& map) {
    IParamBlock2& b = *map.GetParamBlock(0);
    b.SetValue(Fake::kFile, 0, "/books/one.cxf");
    b.SetValue(Fake::kCount, 0, -5);
    b.SetValue(Fake::kLabel, 0, "gr\xC3\xBCn \"quoted\"\n\ttab");
    b.SetValue(Fake::kPosition, 0, Point3(0.1f, -2.5f, 1e-7f));
    b.SetValue(Fake::kWeight, 0, 0.1f);
    b.SetValue(Fake::kTint, 0, AColor(1.0f, 0.0f, 0.25f, 0.5f));
    b.SetCount(Fake::kCurve, 3);
    b.SetValue(Fake::kCurve, 0, 0.3f, 2);
    b.SetCount(Fake::kTags, 2);
    b.SetValue(Fake::kTags, 0, "warm", 0);
    b.SetValue(Fake::kTags, 0, "", 1);
    b.SetValue(Fake::kShade, 0, Color(3.0f, 0.0f, -1.0f));
    b.SetValue(Fake::kEnabled, 0, 0);
    map.SetGBufID(3);
}

class Scenes : public TempFolder {
protected:
    void TearDown() override {
        EXPECT_EQ(Fake::LiveMaps(), 0);
        TempFolder::TearDown();
    }
    std::string Path(const std::string& name = "scene.json") const { return root_ + "/" + name; }
};

TEST_F(Scenes, RoundTripKeepsEveryValueNameAndId) {
    std::vector<std::string> saved;
    {
        Scene scene(Classes());
        Texmap& first = scene.NewMap(Fake::kClassID);
        FillIn(first);
        Texmap& second = scene.NewMap(Fake::kClassID);
        EXPECT_STREQ(second.GetName(), "Map #2");
        second.SetName("Second");
        scene.Save(Path());
        for (Texmap* map : scene.Maps()) saved.push_back(Fake::Describe(*map->GetParamBlock(0)));
    }
    const Scene loaded = Scene::Load(Path(), Classes());
    ASSERT_EQ(loaded.Maps().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        auto* map = static_cast<Fake::Map*>(loaded.Maps()[i]);
        EXPECT_TRUE(map->loading);
        EXPECT_EQ(Fake::Describe(*map->GetParamBlock(0)), saved[i]);
    }
    EXPECT_STREQ(loaded.Maps()[0]->GetName(), "Map #1");
    EXPECT_EQ(loaded.Maps()[0]->GetGBufID(), 3);
    EXPECT_STREQ(loaded.Maps()[1]->GetName(), "Second");
    EXPECT_NE(loaded.Maps()[0]->GetParamBlock(0)->GetAssetUser(Fake::kFile).GetId(),
              MaxSDK::AssetManagement::kInvalidId);
}

// Other programs read scenes; this is the layout they rely on.
TEST_F(Scenes, FileHoldsEachValueWithItsType) {
    {
        Scene scene(Classes());
        scene.NewMap(Fake::kClassID).GetParamBlock(0)->SetValue(Fake::kWeight, 0, 0.1f);
        scene.Save(Path());
    }
    const nlohmann::json root = nlohmann::json::parse(ReadFile(Path()));
    EXPECT_EQ(root, nlohmann::json::parse(R"({"format": "pigmo-scene", "version": 1, "maps": [{
        "class": [252645940, 2694862456], "name": "Map #1", "gbufID": 0, "parameters": {
            "0": {"type": "filename", "value": ""}, "1": {"type": "int", "value": 7},
            "2": {"type": "string", "value": "none"}, "3": {"type": "point3", "value": [1, 2, 3]},
            "4": {"type": "float", "value": 0.1}, "5": {"type": "frgba", "value": [0.25, 0.5, 0.75, 1]},
            "6": {"type": "float_tab", "value": [0.25, 0.25]}, "7": {"type": "string_tab", "value": []},
            "12": {"type": "rgb", "value": [0.125, 0.5, 1]}, "9": {"type": "bool", "value": 1}}}]})"));
    // Floats are written as the shortest decimal that reads back as the same float: 0.1, not 0.100000001.
    EXPECT_EQ(root["maps"][0]["parameters"]["4"]["value"].get<double>(), 0.1);
}

TEST_F(Scenes, LoadRestoresQuietlyThenRunsCallbacksByPriority) {
    {
        Scene scene(Classes());
        const std::tuple<const char*, int, int> maps[] = {{"A", 7, 1}, {"B", 3, 2}, {"C", 7, 3}};
        for (const auto& [name, priority, count] : maps) {
            Texmap& map = scene.NewMap(Fake::kClassID);
            map.SetName(name);
            map.SetGBufID(priority);
            map.GetParamBlock(0)->SetValue(Fake::kCount, 0, count);
        }
        scene.Save(Path());
    }
    Fake::PostLoadLog().clear();
    const Scene loaded = Scene::Load(Path(), Classes());
    // Each callback saw its map complete, and no change message came from restoring the values.
    EXPECT_EQ(Fake::PostLoadLog(), (std::vector<std::string>{"B count=2 changes=0", "A count=1 changes=0",
                                                             "C count=3 changes=0"}));
}

std::string SceneOf(const std::string& maps) {
    return R"({"format": "pigmo-scene", "version": 1, "maps": [)" + maps + "]}";
}

std::string MapWith(const std::string& parameters) {
    return R"({"class": [252645940, 2694862456], "name": "M", "gbufID": 0, "parameters": {)" + parameters +
           "}}";
}

std::string Repeated(const std::string& item, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += (i > 0 ? "," : "") + item;
    return text;
}

struct RefusedCase {
    const char* name;
    std::string content;
    std::string message;  // what the message says after "FILE: "
};

class RefusedScenes : public Scenes, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedScenes, SayWhyAndLoadNothing) {
    std::ofstream(Path(), std::ios::binary) << GetParam().content;
    const std::string what = ErrorOf([&] { Scene::Load(Path(), Classes()); });
    EXPECT_EQ(what.rfind(Path() + ": ", 0), 0u) << what;
    EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
    EXPECT_EQ(what.find('\n'), std::string::npos) << what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedScenes,
    testing::Values(
        RefusedCase{"Empty", "", "empty file, not a scene"},
        RefusedCase{"NotAnObject", "[1, 2]", "not a scene (the document is not a JSON object)"},
        RefusedCase{"OtherFormat", R"({"format": "other", "version": 1, "maps": []})", "not a Pigmo scene"},
        RefusedCase{"LaterVersion", R"({"format": "pigmo-scene", "version": 2, "maps": []})",
                    "scene version 2; this host reads version 1"},
        RefusedCase{"UnknownClass",
                    SceneOf(R"({"class": [1, 2], "name": "M", "gbufID": 0, "parameters": {}})"),
                    "map 1: no map class (0x00000001, 0x00000002) is known"},
        RefusedCase{"UnknownParameter", SceneOf(MapWith(R"("99": {"type": "int", "value": 1})")),
                    "map 1: unknown parameter \"99\""},
        RefusedCase{"WrongType", SceneOf(MapWith(R"("1": {"type": "float", "value": 1})")),
                    "map 1: parameter 1 (count): type \"float\" where the map keeps \"int\""},
        RefusedCase{"TooFewNumbers", SceneOf(MapWith(R"("3": {"type": "point3", "value": [1, 2]})")),
                    "parameter 3 (position): not a list of 3 numbers"},
        RefusedCase{
            "TableTooLarge",
            SceneOf(MapWith(R"("6": {"type": "float_tab", "value": [)" + Repeated("0", 65537) + "]}")),
            "a table of 65537 entries; a table holds at most 65536"},
        RefusedCase{"NulInText", SceneOf(MapWith(R"("2": {"type": "string", "value": "a\u0000b"})")),
                    "a text holding a NUL character"},
        RefusedCase{"SecondMapBad",
                    SceneOf(MapWith("") + "," + MapWith(R"("1": {"type": "int", "value": "x"})")),
                    "map 2: parameter 1 (count): not an integer"},
        RefusedCase{"NestedTooDeep", SceneOf(std::string(40, '[') + std::string(40, ']')),
                    "nested more than 16 deep"},
        RefusedCase{"TooManyValues", SceneOf(Repeated("0", (1 << 20) + 1)), "more than 1048576 values"},
        RefusedCase{"DuplicateKey", R"({"format": "pigmo-scene", "version": 1, "format": "x", "maps": []})",
                    "duplicate key 'format'"},
        RefusedCase{"DuplicateParameter",
                    SceneOf(MapWith(R"("1": {"type": "int", "value": 1}, "1": {"type": "int", "value": 2})")),
                    "duplicate key '1'"},
        RefusedCase{
            "TextTooLong",
            SceneOf(MapWith(R"("2": {"type": "string", "value": ")" + std::string(4097, 'x') + "\"}")),
            "parameter 2 (label): a text of 4097 bytes; a text holds at most 4096 bytes (4 KiB)"},
        RefusedCase{
            "FileNameTooLong",
            SceneOf(MapWith(R"("0": {"type": "filename", "value": "/)" + std::string(5000, 'x') + "\"}")),
            "parameter 0 (file): a text of 5001 bytes"},
        RefusedCase{"NameTooLong",
                    SceneOf(R"({"class": [252645940, 2694862456], "gbufID": 0, "parameters": {}, "name": ")" +
                            std::string(1 << 20, 'n') + "\"}"),
                    "map 1: \"name\": a text of 1048576 bytes"},
        RefusedCase{
            "TooManyTexts",
            SceneOf(MapWith(R"("7": {"type": "string_tab", "value": [)" + Repeated("\"t\"", 257) + "]}")),
            "parameter 7 (tags): a table of 257 texts; a table of texts holds at most 256"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// Up to the limits a scene saves and loads; beyond them it is not saved, so every saved scene loads.
TEST_F(Scenes, TextsUpToTheLimitsSaveAndLoadLongerOnesAreNotSaved) {
    Scene scene(Classes());
    IParamBlock2& block = *scene.NewMap(Fake::kClassID).GetParamBlock(0);
    const std::string longest(Pigmo::Host::kMaxTextBytes, 'x');
    block.SetValue(Fake::kLabel, 0, longest.c_str());
    block.SetCount(Fake::kTags, static_cast<int>(Pigmo::Host::kMaxTexts));
    scene.Save(Path());
    const Scene loaded = Scene::Load(Path(), Classes());
    EXPECT_EQ(loaded.Maps()[0]->GetParamBlock(0)->GetStr(Fake::kLabel), longest);
    EXPECT_EQ(GetCOREInterface()->GetCurFilePath(), MSTR(Path()));

    const std::string before = ReadFile(Path());
    block.SetValue(Fake::kLabel, 0, (longest + "x").c_str());
    EXPECT_EQ(
        ErrorOf([&] { scene.Save(Path()); }),
        "cannot save " + Path() +
            ": map 1 parameter 2 (label): a text of 4097 bytes; a text holds at most 4096 bytes (4 KiB)");
    block.SetValue(Fake::kLabel, 0, "short");
    block.SetCount(Fake::kTags, static_cast<int>(Pigmo::Host::kMaxTexts) + 1);
    EXPECT_NE(ErrorOf([&] { scene.Save(Path()); }).find("a table of 257 texts"), std::string::npos);
    EXPECT_EQ(ReadFile(Path()), before);
}

TEST_F(Scenes, FilesThatCannotBeReadAreNamed) {
    std::filesystem::create_directory(Path("folder.json"));
    std::ofstream(Path("huge.json")) << "{";
    // Sparse: large to the reader, nothing on the disk.
    ASSERT_EQ(truncate(Path("huge.json").c_str(), (64LL << 20) + 1), 0);
    const std::pair<std::string, std::string> cases[] = {
        {Path("missing.json"), "cannot read " + Path("missing.json") + ": no such file or directory"},
        {Path("folder.json"), "cannot read " + Path("folder.json") + ": is a directory"},
        {Path("huge.json"), Path("huge.json") + ": larger than 64 MiB, the most a scene may hold"},
    };
    for (const auto& [path, message] : cases)
        EXPECT_EQ(ErrorOf([&] { Scene::Load(path, Classes()); }), message);
}

// A save that fails partway. Run as root, a folder cannot be made unwritable, but a file-size limit
// stops any writer: the write fails as it would on a full disk.
class FileSizeLimit {
public:
    FileSizeLimit() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tight = saved_;
        tight.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST_F(Scenes, FailedSaveLeavesTheOldSceneByteForByte) {
    Scene scene(Classes());
    Texmap& map = scene.NewMap(Fake::kClassID);
    scene.Save(Path());
    const std::string before = ReadFile(Path());
    FillIn(map);
    EXPECT_EQ(ErrorOf([&] {
                  const FileSizeLimit limit;
                  scene.Save(Path());
              }),
              "cannot write " + Path() + ": file too large");
    EXPECT_EQ(ReadFile(Path()), before);
    EXPECT_EQ(FolderEntries(root_), std::vector<std::string>{"scene.json"});
}

TEST_F(Scenes, ReplacedSceneKeepsItsPermissionsAndTextMustBeUtf8) {
    Scene scene(Classes());
    Texmap& map = scene.NewMap(Fake::kClassID);
    scene.Save(Path());
    ASSERT_EQ(chmod(Path().c_str(), 0640), 0);
    scene.Save(Path());
    struct stat status {};
    ASSERT_EQ(stat(Path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    const std::string before = ReadFile(Path());
    map.GetParamBlock(0)->SetValue(Fake::kLabel, 0, "\xFF");
    EXPECT_EQ(ErrorOf([&] { scene.Save(Path()); }),
              "cannot save " + Path() + ": a text of the scene is not valid UTF-8");
    EXPECT_EQ(ReadFile(Path()), before);
}

}  // namespace
