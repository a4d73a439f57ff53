// Scenes as careless or hostile users leave them: picks the book cannot hold, and many maps.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/RunPigmo.h"
#include "tests/support/TempFolder.h"

namespace {

const std::string kTestBook = std::string(PIGMO_PALETTE_SOURCE_DIR) + "Test Color Samples.cxf";
// The larger book, without curves, so that ten thousand maps stay within the values a scene may hold.
const std::string kCentroidBook = std::string(PIGMO_PALETTE_SOURCE_DIR) + "ISCC-NBS Centroid Colors.cxf";

// Address space limits mean nothing to a sanitizer build, which reserves terabytes up front.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceLimits = false;
#else
constexpr bool kAddressSpaceLimits = true;
#endif

class LoadedScene : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        const RunResult made = RunPigmo("map new '" + Scene() + "' --book '" + kTestBook + "' --pick 3");
        ASSERT_EQ(made.exitCode, 0) << made.err;
        scene_ = nlohmann::json::parse(ReadWholeFile(Scene()));
    }
    std::string Scene() const { return root_ + "/scene.json"; }
    // The scene with its one map's parameter id set to value, copied count times.
    void Rewrite(const std::string& id, const nlohmann::json& value, int count = 1) {
        nlohmann::json map = scene_["maps"][0];
        map["parameters"][id]["value"] = value;
        scene_["maps"] = nlohmann::json::array();
        for (int i = 0; i < count; ++i) scene_["maps"].push_back(map);
        Write("scene.json", scene_.dump());
    }
    RunResult Map(const std::string& command, const std::string& options = "",
                  const std::string& prefix = "") {
        return RunPigmo("map " + command + " '" + Scene() + "' " + options, "", prefix);
    }

    nlohmann::json scene_;
};

class HostileIndex : public LoadedScene, public testing::WithParamInterface<long long> {};

// The index is dropped with a warning naming the scene; the color the scene keeps stays, and the
// panel renders (under UndefinedBehaviorSanitizer too) without the index reaching the palette.
TEST_P(HostileIndex, IsDroppedAndTheColorStays) {
    const nlohmann::json picked = nlohmann::json::parse(Map("show", "--json").out);
    Rewrite("1", GetParam());
    const std::string warning =
        "Pigmo Color Map: Scene '" + Scene() + "', Map #1: the selected color " + std::to_string(GetParam()) +
        " is not in the book (15 colors); the pick is cleared and the map keeps its color\n";
    const RunResult shown = Map("show", "--json");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.err, warning);
    nlohmann::json after = nlohmann::json::parse(shown.out);
    EXPECT_EQ(after["selected"], -1);
    for (const char* field : {"name", "lab", "linear_rgb", "tags", "reflectance"})
        EXPECT_EQ(after[field], picked[field]) << field;

    const RunResult panel = Map("rollout", "-o '" + root_ + "/panel.png'");
    EXPECT_EQ(panel.exitCode, 0) << panel.err;
    EXPECT_EQ(panel.err, warning);
}

INSTANTIATE_TEST_SUITE_P(Indexes, HostileIndex, testing::Values(2147483647LL, -5LL, -2147483648LL, 15LL));

TEST_F(LoadedScene, PickWithinTheBookIsKept) {
    Rewrite("1", 14);
    const RunResult shown = Map("show", "--json");
    EXPECT_EQ(shown.err, "");
    EXPECT_EQ(nlohmann::json::parse(shown.out)["selected"], 14);
}

// Ten thousand maps on one book read it once: far less memory than one reading per map took.
TEST_F(LoadedScene, ManyMapsOnOneBookLoadInBoundedMemory) {
    if (!kAddressSpaceLimits) GTEST_SKIP() << "address space limits do not apply under AddressSanitizer";
    ASSERT_EQ(RunPigmo("map new '" + Scene() + "' --book '" + kCentroidBook + "'").exitCode, 0);
    scene_ = nlohmann::json::parse(ReadWholeFile(Scene()));
    Rewrite("1", 266, 10000);  // the last color, which pigmo lists as 267
    const RunResult shown = Map("show", "", "ulimit -v 200000;");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.err, "");
    EXPECT_NE(shown.out.find("(267 colors)"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("selected:     267"), std::string::npos) << shown.out;
}

// One line for one message, however many maps gave it.
TEST_F(LoadedScene, ManyMapsOnAMissingBookSayItOnce) {
    const std::string missing = root_ + "/gone.cxf";
    Rewrite("0", missing, 5000);
    const RunResult shown = Map("show");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.err, "Pigmo Color Map: ColorBook file '" + missing + "' doesn't exist (5000 times)\n");
}

}  // namespace
