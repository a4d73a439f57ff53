// The Color Map against the host SDK stand-in: entry points, descriptor, parameters, shading,
// viewport, cloning, loading, assets and the mental ray translation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "colorbook/ColorBookReader.h"
#include "hostsdk/host/ViewportTextures.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/ui/MessageBox.h"
#include "plugin/Descriptor.h"
#include "plugin/Map.h"
#include "tests/colorbook/BookFiles.h"

extern "C" {
int LibNumberClasses();
ClassDesc* LibClassDesc(int i);
ULONG LibVersion();
}

namespace {

using Pigmo::ColorMap::Descriptor;
using Pigmo::ColorMap::Map;
using Pigmo::Platform::RegistryStore;
namespace CM = Pigmo::ColorMap;

Descriptor& TheDescriptor() {
    return *static_cast<Descriptor*>(LibClassDesc(0));
}

// What the host looks for before it loads the class: the version it checks, one class, and the
// controls' window classes registered for the module.
TEST(EntryPoints, AnswerAsTheHostExpects) {
    EXPECT_EQ(LibVersion(), 0x32C82300u);
    EXPECT_EQ(LibNumberClasses(), 1);
    EXPECT_EQ(LibClassDesc(1), nullptr);
    WNDCLASSA windowClass{};
    for (const char* name : {"ColorPallette", "ColorInformation", "SpectralChart"}) {
        ASSERT_EQ(GetClassInfoA(nullptr, name, &windowClass), TRUE) << name;
        EXPECT_EQ(windowClass.hInstance, CM::ModuleInstance());
    }
    // Both texts come through the one shared buffer, so a caller must copy the first.
    Descriptor& descriptor = TheDescriptor();
    EXPECT_EQ(descriptor.ClassName(), descriptor.Category());
    auto* compatibility = static_cast<IMtlRender_Compatibility_MtlBase*>(
        descriptor.GetInterface(IMTLRENDER_COMPATIBILITY_MTLBASE_INTERFACEID));
    ASSERT_NE(compatibility, nullptr);
    EXPECT_TRUE(compatibility->IsCompatibleWithRenderer(descriptor));
    EXPECT_NE(descriptor.GetInterface(IMRSHADERTRANSLATION_CLASSINFO_INTERFACE_ID), nullptr);
}

// The host's viewport textures, counting the handles made so a test sees when the texture is rebuilt.
class CountingMaker final : public TexHandleMaker {
public:
    int Size() override { return textures.Size(); }
    TexHandle* CreateHandle(BITMAPINFO* dib) override {
        ++made;
        return textures.CreateHandle(dib);
    }
    BITMAPINFO* BitmapToDIB(Bitmap* bitmap, int flags, BOOL forceWidth, BOOL forceHeight) override {
        return textures.BitmapToDIB(bitmap, flags, forceWidth, forceHeight);
    }
    Pigmo::Host::ViewportTextures textures{4};
    int made = 0;
};

// A host loading a scene: one value store and the callbacks it runs at the end.
class SceneLoad final : public ILoad {
public:
    IOResult ReadString(const MCHAR*, MSTR&) override { return IO_OK; }
    IOResult ReadInt(const MCHAR*, int&) override { return IO_OK; }
    void RegisterPostLoadCallback(PostLoadCallback* callback) override { callbacks.push_back(callback); }
    void Finish() {
        for (PostLoadCallback* callback : callbacks) callback->proc(this);
        callbacks.clear();
    }
    std::vector<PostLoadCallback*> callbacks;
};

// A map in a scene of its own, with books in the test's folder and no palettes but those it writes.
class ColorMap : public PaletteFolders {
protected:
    void SetUp() override {
        PaletteFolders::SetUp();
        Pigmo::Platform::TakeMessageBoxes();
    }
    void TearDown() override {
        for (Map* map : maps_) map->DeleteThis();
        PaletteFolders::TearDown();
    }

    Map& NewMap(bool loading = false) {
        auto* map = static_cast<Map*>(static_cast<Texmap*>(TheDescriptor().Create(loading ? TRUE : FALSE)));
        maps_.push_back(map);
        return *map;
    }
    // Two colors with Lab and sRGB given, the second with two tags and a curve.
    std::string ThreeColorBook(const std::string& name) {
        std::string curve;
        for (int i = 0; i < 36; ++i) curve += "<CxF:ReflectancePoint>0.5</CxF:ReflectancePoint>";
        return Write(name,
                     Book(ColorSet(
                         R"(<CxF:Color ColorName="Red"><CxF:ColorSpaceSRGB><CxF:Red>1</CxF:Red>)"
                         "<CxF:Green>0</CxF:Green><CxF:Blue>0</CxF:Blue></CxF:ColorSpaceSRGB></CxF:Color>"
                         R"(<CxF:Color ColorName="Grey"><CxF:ColorSpaceSpectral>)" +
                         curve +
                         "</CxF:ColorSpaceSpectral><CxF:CustomAttribute><CxF:Name>tags</CxF:Name>"
                         "<CxF:ValueChoice><CxF:StringValue>a</CxF:StringValue><CxF:StringValue>b"
                         "</CxF:StringValue></CxF:ValueChoice></CxF:CustomAttribute></CxF:Color>"
                         R"(<CxF:Color ColorName="Blue"><CxF:ColorSpaceSRGB><CxF:Red>0</CxF:Red>)"
                         "<CxF:Green>0</CxF:Green><CxF:Blue>1</CxF:Blue></CxF:ColorSpaceSRGB></CxF:Color>")));
    }
    void InstallSystemPalette(const std::string& content) {
        System("first.cxf", content);
        RegistryStore::Instance().SetString(Pigmo::Platform::kSuiteUninstallKey, "InstallLocation",
                                            root_ + "/suite/");
    }
    static AColor Shade(Map& map, BOOL maps = TRUE) {
        ShadeContext sc;
        sc.doMaps = maps;
        return map.EvalColor(sc);
    }

    std::vector<Map*> maps_;
};

TEST_F(ColorMap, WithoutSystemPaletteStartsEmptyAndRendersBlack) {
    Map& map = NewMap();
    IParamBlock2* block = map.GetParamBlock(0);
    EXPECT_STREQ(block->GetStr(CM::colorBookFilePath), "");
    EXPECT_EQ(block->GetInt(CM::selectedColorIndex), -1);
    EXPECT_EQ(map.GetColorCount(), 0u);
    EXPECT_EQ(Shade(map), AColor(0, 0, 0, 1));
    EXPECT_TRUE(Pigmo::Platform::TakeMessageBoxes().empty());
}

TEST_F(ColorMap, NewMapTakesTheFirstSystemPaletteAndItsFirstColor) {
    InstallSystemPalette(
        Book(ColorSet(R"(<CxF:Color ColorName="Only"><CxF:ColorSpaceCIELab><CxF:L>50</CxF:L>)"
                      "<CxF:A>0</CxF:A><CxF:B>0</CxF:B></CxF:ColorSpaceCIELab></CxF:Color>")));
    Map& map = NewMap();
    EXPECT_EQ(Pigmo::Platform::NativePath(map.GetParamBlock(0)->GetStr(CM::colorBookFilePath)),
              root_ + "/suite/Resources/System Palettes/first.cxf");
    EXPECT_EQ(map.GetSelectedIndex(), 0);
    EXPECT_STREQ(map.GetName(), "Only");
    // A map made for loading waits for its post-load callback.
    Map& loading = NewMap(true);
    EXPECT_STREQ(loading.GetParamBlock(0)->GetStr(CM::colorBookFilePath), "");
    EXPECT_EQ(loading.GetColorCount(), 0u);
}

// What a pick copies is checked end to end by "pigmo map show"; here the edges of picking.
TEST_F(ColorMap, PickShadesWithTheLinearColorAndMinusOneClearsIt) {
    Map& map = NewMap();
    map.SetColorBookPath(ThreeColorBook("book.cxf").c_str());
    ASSERT_EQ(map.GetColorCount(), 3u);
    EXPECT_STREQ(map.GetName(), "Red");
    map.SelectColor(1);
    ASSERT_EQ(map.GetTagCount(), 2);
    EXPECT_EQ(map.GetTag(2), nullptr);
    const Point3 linear = map.GetParamBlock(0)->GetPoint3(CM::currentColorLinearRGB);
    EXPECT_EQ(Shade(map), AColor(linear.x, linear.y, linear.z, 1.0f));

    // Beyond the book nothing changes.
    map.SelectColor(3);
    map.SelectColor(-2);
    EXPECT_EQ(map.GetSelectedIndex(), 1);

    map.SetScrollPosition(2);
    map.SelectColor(-1);
    EXPECT_EQ(map.GetSelectedIndex(), -1);
    EXPECT_STREQ(map.GetName(), "");
    EXPECT_EQ(map.GetSpectralReflectance(), nullptr);
    EXPECT_EQ(map.GetTagCount(), 0);
    EXPECT_EQ(map.GetScrollPosition(), 0);
}

TEST_F(ColorMap, BookThatCannotBeReadIsReportedOnce) {
    Map& map = NewMap();
    const std::string missing = root_ + "/gone.cxf";
    map.SetColorBookPath(missing.c_str());
    const std::vector<Pigmo::Platform::ShownMessageBox> boxes = Pigmo::Platform::TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Pigmo Color Map");
    EXPECT_EQ(boxes[0].text, "ColorBook file '" + missing + "' doesn't exist");
    EXPECT_EQ(boxes[0].type, MB_OK);
    EXPECT_EQ(map.GetColorCount(), 0u);
}

TEST_F(ColorMap, CloneNeedsNoSecondReadOfTheBook) {
    Map& map = NewMap();
    const std::string book = ThreeColorBook("book.cxf");
    map.SetColorBookPath(book.c_str());
    map.SelectColor(1);
    map.SetName("Map #1");
    std::filesystem::remove(book);
    RemapDir* remap = NewRemapDir();
    auto* clone = static_cast<Map*>(map.Clone(*remap));
    remap->DeleteThis();
    maps_.push_back(clone);
    EXPECT_EQ(static_cast<MtlBase*>(clone)->GetName(), static_cast<MtlBase&>(map).GetName());
    EXPECT_EQ(clone->GetColorCount(), 3u);
    EXPECT_EQ(Shade(*clone), Shade(map));
    EXPECT_NE(clone->GetParamBlock(0), map.GetParamBlock(0));
    EXPECT_EQ(clone->GetSelectedIndex(), 1);
    EXPECT_TRUE(Pigmo::Platform::TakeMessageBoxes().empty());
}

TEST_F(ColorMap, TextureIsRebuiltAfterAnyParameterChange) {
    Map& map = NewMap();
    map.SetColorBookPath(ThreeColorBook("book.cxf").c_str());
    CountingMaker maker;
    const DWORD_PTR first = map.GetActiveTexHandle(0, maker);
    EXPECT_EQ(map.GetActiveTexHandle(0, maker), first);
    EXPECT_EQ(maker.made, 1);
    map.GetParamBlock(0)->SetValue(CM::currentColorName, 0, "Renamed");
    map.GetActiveTexHandle(0, maker);
    EXPECT_EQ(maker.made, 2);
    map.ActivateTexDisplay(FALSE);
    map.GetActiveTexHandle(0, maker);
    EXPECT_EQ(maker.made, 3);
}

struct ViewportCase {
    Point3 linear;
    BMM_Color_64 pixel;
};

class ViewportPixels : public ColorMap, public testing::WithParamInterface<ViewportCase> {};

// Clamped to 0..1, then the truncation of value x 65535.
TEST_P(ViewportPixels, AreTheClampedColorIn16Bits) {
    Map& map = NewMap();
    map.GetParamBlock(0)->SetValue(CM::currentColorLinearRGB, 0, GetParam().linear);
    CountingMaker maker;
    Interval valid = NEVER;
    BITMAPINFO* dib = map.GetVPDisplayDIB(0, maker, valid, FALSE, FALSE, FALSE);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(valid, FOREVER);
    EXPECT_EQ(dib->bmiHeader.biWidth, 4);
    const auto* pixels = reinterpret_cast<const BMM_Color_64*>(dib + 1);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(pixels[i], GetParam().pixel) << i;
    std::free(dib);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewportPixels,
                         testing::Values(ViewportCase{{0.5f, 1.0f, 0.0f}, {32767, 65535, 0, 65535}},
                                         ViewportCase{{1.5f, -0.25f, 0.25f}, {65535, 0, 16383, 65535}}));

TEST_F(ColorMap, LoadedMapReadsItsBookAfterTheSceneAndScrollsToThePick) {
    const std::string book = ThreeColorBook("book.cxf");
    Map& map = NewMap(true);
    SceneLoad load;
    EXPECT_EQ(map.Load(&load), IO_OK);
    ASSERT_EQ(load.callbacks.size(), 1u);
    EXPECT_EQ(load.callbacks[0]->Priority(), 5);
    // The host restores the saved parameters before the callbacks run.
    IParamBlock2* block = map.GetParamBlock(0);
    block->SetValue(CM::colorBookFilePath, 0, book.c_str());
    block->SetValue(CM::selectedColorIndex, 0, 2);
    block->SetValue(CM::currentColorLinearRGB, 0, Point3(0.1f, 0.2f, 0.3f));
    load.Finish();
    EXPECT_EQ(map.GetColorCount(), 3u);
    EXPECT_EQ(map.GetScrollPosition(), 2);
    EXPECT_EQ(Shade(map), AColor(0.1f, 0.2f, 0.3f, 1.0f));
}

// Collects what the map declares.
class Declarations final : public MaxSDK::AssetManagement::IEnumAuxAssetsCallback {
public:
    void RecordAsset(const MaxSDK::AssetManagement::AssetUser& asset) override {
        recorded.emplace_back(asset.GetFileName());
    }
    void DeclareAsset(MaxSDK::AssetManagement::IAssetAccessor& accessor) override {
        EXPECT_EQ(accessor.GetAssetType(), MaxSDK::AssetManagement::kBitmapAsset);
        declared.emplace_back(accessor.GetAsset().GetFileName());
    }
    std::vector<std::string> recorded, declared;
};

TEST_F(ColorMap, DeclaresItsBookAsAnAsset) {
    Map& map = NewMap();
    const std::string book = ThreeColorBook("book.cxf");
    map.SetColorBookPath(book.c_str());
    Declarations declarations;
    map.EnumAuxFiles(declarations, FILE_ENUM_ACCESSOR_INTERFACE);
    EXPECT_EQ(declarations.declared, std::vector<std::string>{book});

    // A map already visited is passed over.
    Declarations again;
    map.SetAFlag(A_WORK1);
    map.EnumAuxFiles(again, FILE_ENUM_ACCESSOR_INTERFACE | FILE_ENUM_CHECK_AWORK1);
    EXPECT_TRUE(again.declared.empty());
    EXPECT_TRUE(again.recorded.empty());
}

}  // namespace
