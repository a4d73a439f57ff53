// Loading a plug-in library. The shaders and assets the Color Map asks of the host are checked through
// the plug-in and the map command.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "hostsdk/host/PluginLibrary.h"
#include "hostsdk/host/Scene.h"
#include "tests/hostsdk/FakeMap.h"
#include "tests/support/ErrorOf.h"

namespace {

using Pigmo::Host::PluginLibrary;

std::string LoadError(const std::string& path) {
    return ErrorOf([&] { PluginLibrary library(path); });
}

TEST(PluginLibrary, LoadsClassesThroughTheEntryPoints) {
    const PluginLibrary library(FAKE_PLUGIN);
    // The library says it has two classes; the second is missing.
    ASSERT_EQ(library.Classes().size(), 1u);
    EXPECT_NE(library.Find(Fake::kClassID, TEXMAP_CLASS_ID), nullptr);
    EXPECT_EQ(library.Find(Fake::kClassID, 0), nullptr);
    EXPECT_EQ(library.Find(Class_ID(0x52EA6278, 0xA76B89F1), TEXMAP_CLASS_ID), nullptr);

    // A scene of the library's maps goes before the library does.
    Pigmo::Host::Scene scene(library.Classes());
    Texmap& map = scene.NewMap(Fake::kClassID);
    EXPECT_EQ(map.GetParamBlock(0)->GetInt(Fake::kCount), 7);
}

TEST(PluginLibrary, RefusesWhatIsNotAPluginOfThisHost) {
    EXPECT_EQ(LoadError(FAKE_PLUGIN_OLD),
              std::string(FAKE_PLUGIN_OLD) +
                  ": plug-in version 0x00000001, but this host loads version 0x32C82300");
    EXPECT_EQ(LoadError("/nonexistent/libpigmo.so"),
              "cannot load the plug-in: /nonexistent/libpigmo.so: cannot open shared object file: No such "
              "file or directory");
    // The plug-in is looked for beside the host's library, which is a library but not a plug-in.
    const std::filesystem::path plugin = PluginLibrary::DefaultPath();
    EXPECT_TRUE(plugin.is_absolute());
    EXPECT_EQ(plugin.filename(), "libpigmo.so");
    const std::string host = plugin.parent_path() / "libpigmo-hostsdk.so";
    EXPECT_EQ(LoadError(host), host + ": not a plug-in of this host (no entry point LibVersion)");
}

}  // namespace
