// The Color Map's rollout as the host builds it from the library's resources, with the file button
// bound to the book parameter.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hostsdk/host/FileDialog.h"
#include "hostsdk/host/MaterialEditor.h"
#include "hostsdk/host/PluginLibrary.h"
#include "hostsdk/host/Scene.h"
#include "pigmo/ColorMap.h"
#include "plugin/Descriptor.h"

namespace {

using Pigmo::Host::FileDialogRequest;

const std::string kTestBook = std::string(PIGMO_PALETTE_SOURCE_DIR) + "Test Color Samples.cxf";

// The real plug-in, loaded as the host loads it, with a new map on its default book.
class ColorMapRollout : public testing::Test {
protected:
    void SetUp() override {
        map_ = &scene_.NewMap(Pigmo::ColorMap::kColorMapClassID);
        editor_->Open(*map_);
    }
    void TearDown() override {
        Pigmo::Host::SetFileDialogHandler({});
        editor_.reset();
    }

    Pigmo::IColorPalletteUser& Palette() {
        return *dynamic_cast<Pigmo::IColorPalletteUser*>(static_cast<Animatable*>(map_));
    }
    std::string Text(int id) {
        char text[MAX_PATH] = "";
        GetWindowTextA(GetDlgItem(editor_->Rollout(), id), text, sizeof text);
        return text;
    }

    Pigmo::Host::PluginLibrary library_{Pigmo::Host::PluginLibrary::DefaultPath()};
    Pigmo::Host::Scene scene_{library_.Classes()};
    Texmap* map_ = nullptr;
    std::optional<Pigmo::Host::MaterialEditor> editor_{std::in_place};
};

TEST_F(ColorMapRollout, FileButtonTakesTheChosenBook) {
    IParamBlock2& parameters = *map_->GetParamBlock(0);
    const std::string before = parameters.GetStr(0);
    const unsigned int colorsBefore = Palette().GetColorCount();
    std::vector<FileDialogRequest> requests;
    Pigmo::Host::SetFileDialogHandler([&](const FileDialogRequest& request) {
        requests.push_back(request);
        return std::optional<std::string>(kTestBook);
    });
    RECT button{4, 12, 4 + 207, 12 + 14};
    MapDialogRect(editor_->Rollout(), &button);
    const int x = (button.left + button.right) / 2, y = (button.top + button.bottom) / 2;
    editor_->Mouse(WM_LBUTTONDOWN, x, y);
    editor_->Mouse(WM_LBUTTONUP, x, y);

    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].caption, "Select Location of a ColorBook File");
    ASSERT_EQ(requests[0].types.size(), 2u);
    EXPECT_EQ(requests[0].types[0].patterns, (std::vector<std::string>{"*.cxf", "*.ase", "*.gpl"}));
    // The dialog opens at the book the map has, whose path palette discovery wrote the Windows way.
    std::string native = before;
    std::replace(native.begin(), native.end(), '\\', '/');
    EXPECT_EQ(requests[0].initialPath, native);

    // The host stored the file; the map read the new book and cleared its pick.
    EXPECT_EQ(std::string(parameters.GetStr(0)), kTestBook);
    EXPECT_NE(Palette().GetColorCount(), colorsBefore);
    EXPECT_GT(Palette().GetColorCount(), 0u);
    EXPECT_EQ(Palette().GetSelectedIndex(), -1);
    EXPECT_EQ(Text(1005), "Test Color Samples.cxf");
}

}  // namespace
