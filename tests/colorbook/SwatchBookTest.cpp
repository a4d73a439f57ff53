// Adobe swatch files and GIMP palettes: reading them, and books exported to them read back.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "colorbook/AseBook.h"
#include "colorbook/BookExport.h"
#include "colorbook/ColorBookReader.h"
#include "tests/colorbook/BookFiles.h"

namespace {

using Pigmo::ColorInformation;

// ASE bytes written by hand, field by field, big-endian.
class Ase {
public:
    // A group opens with block type 0xC001 and a name, and closes with an empty 0xC002 block.
    Ase& Group(const std::u16string& name) { return Block(0xC001, Name(name)); }
    Ase& End() { return Block(0xC002, ""); }
    // The payload is the name, a four-byte model tag, each value as the big-endian bits of a
    // float, and then the kind. In these tests kind 0 reads back as "global", 1 as "spot" and 2 as
    // "process".
    Ase& Swatch(const std::u16string& name, const std::string& model, const std::vector<float>& values,
                std::uint16_t kind) {
        std::string payload = Name(name) + model;
        for (const float value : values) payload += U32(std::bit_cast<std::uint32_t>(value));
        return Block(0x0001, payload + U16(kind));
    }
    // Each block is its type, a 32-bit payload length and the payload. The count goes into the
    // header.
    Ase& Block(std::uint16_t type, const std::string& payload) {
        blocks_ += U16(type) + U32(static_cast<std::uint32_t>(payload.size())) + payload;
        ++count_;
        return *this;
    }
    // Raw bytes are appended without raising the block count, so a test can put a malformed block
    // after the blocks the header counts.
    Ase& Raw(const std::string& bytes) {
        blocks_ += bytes;
        return *this;
    }
    // The header is 12 bytes: "ASEF", the major version, a minor version of 0, and the block
    // count.
    std::string Bytes(std::uint16_t major = 1) const {
        return "ASEF" + U16(major) + U16(0) + U32(count_) + blocks_;
    }

    // The high byte is written first.
    static std::string U16(std::uint16_t v) {
        return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
    }
    static std::string U32(std::uint32_t v) {
        return U16(static_cast<std::uint16_t>(v >> 16)) + U16(v & 0xFFFF);
    }

private:
    // The length counts UTF-16 units including the closing zero. A character outside the BMP, such
    // as the emoji below, takes two units.
    static std::string Name(const std::u16string& name) {
        std::string field = U16(static_cast<std::uint16_t>(name.size() + 1));
        for (const char16_t unit : name) field += U16(unit);
        return field + U16(0);
    }
    std::string blocks_;
    std::uint32_t count_ = 0;
};

std::vector<std::string> TagsOf(const ColorInformation& color) {
    std::vector<std::string> tags;
    for (int i = 0; i < color.GetTagCount(); ++i) tags.emplace_back(color.GetTag(i));
    return tags;
}

// A record made from what the reader should pass: its derived values are the reader's to match.
void ExpectSameColor(const ColorInformation& color, const float* lab, const float* rgb) {
    // The expected record is built from the same Lab or sRGB input with the other side null. Its
    // derived values are whatever the constructor computes, so the reader must build its records
    // the same way.
    const ColorInformation expected("", "", lab, rgb, nullptr, 0, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(color.GetLab()[i], expected.GetLab()[i], 1e-4) << color.GetName() << " " << i;
        EXPECT_NEAR(color.GetLinearRGB()[i], expected.GetLinearRGB()[i], 1e-6) << color.GetName() << " " << i;
    }
}

using SwatchFiles = BookFolder;

// RGB and Gray values from 0 to 1 are read as 0 to 255, so 0.5 gives 127.5. LAB L from 0 to 1 is
// read as 0 to 100, and a and b are kept as they are. A swatch outside any group goes to
// "Default". The XYZ swatch is dropped with a warning. The CMYK swatch is kept with no color and a
// tag holding its values times 100.
TEST_F(SwatchFiles, AseGroupsBecomeCategoriesInEveryModel) {
    const std::string bytes = Ase()
                                  .Group(u"Brights")
                                  .Swatch(u"Red", "RGB ", {1, 0, 0.5f}, 1)
                                  .Swatch(u"Caf\u00e9 \U0001F600", "LAB ", {0.5f, 20, -30}, 0)
                                  .End()
                                  .Swatch(u"Mid", "Gray", {0.5f}, 2)
                                  .Swatch(u"Odd", "XYZ ", {0.1f, 0.2f, 0.3f}, 2)
                                  .Group(u"Print")
                                  .Swatch(u"Cyan", "CMYK", {1, 0, 0.25f, 0}, 1)
                                  .End()
                                  .Bytes();
    Pigmo::ColorBook book;
    // The book's name is the file name without its extension.
    ASSERT_TRUE(Pigmo::ReadColorBook(Write("Brand Colors.ase", bytes).c_str(), book, nullptr));
    EXPECT_EQ(book.name, "Brand Colors");
    ASSERT_EQ(book.colors.size(), 4u);
    const std::vector<std::string> names = {"Red", "Caf\xc3\xa9 \xf0\x9f\x98\x80", "Mid", "Cyan"};
    const std::vector<std::string> categories = {"Brights", "Brights", "Default", "Print"};
    const std::vector<std::vector<std::string>> tags = {
        {"spot"}, {"global"}, {"process"}, {"spot", "CMYK 100 0 25 0"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(book.colors[i].GetName(), names[i]);
        EXPECT_EQ(book.colors[i].GetCategory(), categories[i]);
        EXPECT_EQ(TagsOf(book.colors[i]), tags[i]);
    }
    const float red[3] = {255, 0, 127.5f}, lab[3] = {50, 20, -30}, mid[3] = {127.5f, 127.5f, 127.5f};
    ExpectSameColor(book.colors[0], nullptr, red);
    ExpectSameColor(book.colors[1], lab, nullptr);
    ExpectSameColor(book.colors[2], nullptr, mid);
    EXPECT_FALSE(book.colors[3].HasColor());
    EXPECT_EQ(book.warnings, (std::vector<std::string>{
                                 "1 color has a color model that is not read, skipped: Odd (XYZ )",
                                 "1 color has only CMYK values, which give no color without a printing "
                                 "profile: Cyan"}));
}

// The label names the test instance; the message is what follows the common "not a valid ASE
// swatch file: " prefix.
struct BrokenAse {
    const char* label;
    std::string bytes;
    std::string message;
};

class BrokenAseFile : public BookFolder, public testing::WithParamInterface<BrokenAse> {};

TEST_P(BrokenAseFile, FailsWithOneLineAndNothingRead) {
    // Either visitor call fails the test, so a broken file must be rejected before any book or
    // color is passed on.
    struct Refuse final : Pigmo::ColorBookVisitor {
        void Begin(const std::string&, std::size_t) override { ADD_FAILURE(); }
        void Color(const ColorInformation&, const std::vector<double>&) override { ADD_FAILURE(); }
    } refuse;
    const char* error = nullptr;
    Pigmo::ColorBookFailure failure;
    EXPECT_FALSE(Pigmo::ReadColorBook(Write("b.ase", GetParam().bytes).c_str(), refuse, &error, &failure));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(std::string(error), "not a valid ASE swatch file: " + GetParam().message);
    EXPECT_EQ(failure.cause, "");
}

// A valid 12-byte header that counts no blocks.
const std::string kHeader = Ase().Bytes();

// In LengthPastTheEnd, block 1 takes a 6-byte header plus a 24-byte payload (name 6, model 4,
// three floats 12, kind 2), so it spans bytes 12 to 42. The raw block then adds 9 bytes, making
// the file 51 bytes. SwatchShorterThanItsName claims 40 units (80 bytes) in a 4-byte payload.
// SwatchWithoutItsValues has room for only one of LAB's three floats and no kind.
// GroupShorterThanItsName claims 3 units but has none.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenAseFile,
    testing::Values(
        BrokenAse{"ShortHeader", "ASEF" + Ase::U16(1), "the file ends inside its 12-byte header"},
        BrokenAse{"OtherVersion", Ase().Bytes(2), "it is version 2.0; version 1 is read"},
        BrokenAse{"CutBlockHeader", kHeader + std::string("\x00\x01\x00", 3),
                  "block 1 at byte 12 is cut short"},
        BrokenAse{
            "LengthPastTheEnd",
            Ase().Swatch(u"A", "RGB ", {0, 0, 0}, 2).Raw(Ase::U16(1) + Ase::U32(0xFFFFFFF0u) + "abc").Bytes(),
            "block 2 at byte 42 says it holds 4294967280 bytes, past the end of the file at byte 51"},
        BrokenAse{"SwatchShorterThanItsName", Ase().Block(1, Ase::U16(40) + "ab").Bytes(),
                  "block 1 at byte 12 is shorter than its swatch"},
        BrokenAse{"SwatchWithoutItsValues",
                  Ase().Block(1, Ase::U16(1) + Ase::U16(0) + "LAB " + Ase::U32(0)).Bytes(),
                  "block 1 at byte 12 is shorter than its swatch"},
        BrokenAse{"GroupShorterThanItsName", Ase().Block(0xC001, Ase::U16(3)).Bytes(),
                  "block 1 at byte 12 is shorter than its group's name"}),
    [](const testing::TestParamInfo<BrokenAse>& info) { return info.param.label; });

// One GIMP palette text, its expected name, and each color's name and sRGB from 0 to 255. Warnings
// default to none.
struct PaletteCase {
    const char* label;
    std::string text;
    std::string name;
    std::vector<std::string> colors;
    std::vector<std::vector<float>> rgb;
    std::vector<std::string> warnings = {};
};

class GimpPalette : public BookFolder, public testing::WithParamInterface<PaletteCase> {};

// The file is named "Stem Name.gpl" so that a palette without a name falls back to "Stem Name".
// ReadPaletteName must give the same name as the full read.
TEST_P(GimpPalette, ReadsItsNameAndRows) {
    const PaletteCase& c = GetParam();
    const std::string path = Write("Stem Name.gpl", c.text);
    Pigmo::ColorBook book;
    ASSERT_TRUE(Pigmo::ReadColorBook(path.c_str(), book, nullptr));
    EXPECT_EQ(book.name, c.name);
    std::string listed;
    ASSERT_TRUE(Pigmo::ReadPaletteName(path.c_str(), listed, nullptr));
    EXPECT_EQ(listed, c.name);
    ASSERT_EQ(book.colors.size(), c.colors.size());
    for (std::size_t i = 0; i < c.colors.size(); ++i) {
        EXPECT_EQ(book.colors[i].GetName(), c.colors[i]);
        EXPECT_STREQ(book.colors[i].GetCategory(), "Default");
        ExpectSameColor(book.colors[i], nullptr, c.rgb[i].data());
    }
    EXPECT_EQ(book.warnings, c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GimpPalette,
    testing::Values(
        PaletteCase{
            "NameColumnsAndSpacedNames",
            "GIMP Palette\nName: Warm Tones\nColumns: 4\n#\n255   0   0\tRed\n  0 128\t255   Sky  Blue  \n",
            "Warm Tones",
            {"Red", "Sky  Blue"},
            {{255, 0, 0}, {0, 128, 255}}},
        PaletteCase{"CommentNameBlankLinesAndNoColorName",
                    "GIMP Palette\n#Palette Name: Old Style\n# 10 20 30 not a color\n\n\n10 20 30\n",
                    "Old Style",
                    {""},
                    {{10, 20, 30}}},
        PaletteCase{"NoNameTakesTheFileName", "GIMP Palette\n1 2 3 A\n", "Stem Name", {"A"}, {{1, 2, 3}}},
        PaletteCase{"ByteOrderMarkAndCarriageReturns",
                    "\xEF\xBB\xBFGIMP Palette\r\nName: X\r\n1 2 3 A\r\n",
                    "X",
                    {"A"},
                    {{1, 2, 3}}},
        PaletteCase{"BadRowsSkippedValuesClamped",
                    "GIMP Palette\n1 2\nabc\n300 -5 7 Over\n1.5 2 3 Half\n4 5 6\n",
                    "Stem Name",
                    {"Over", ""},
                    {{255, 0, 7}, {4, 5, 6}},
                    {"3 lines are not color rows (R G B name) and were skipped: lines 2, 3, 5",
                     "1 color has a value outside 0 to 255, clamped: Over"}}),
    [](const testing::TestParamInfo<PaletteCase>& info) { return info.param.label; });

// A book exported and read back keeps its names, and its values within the format's precision:
// CIELAB exactly in ASE, sRGB to float precision in ASE and to whole numbers in GPL.
TEST_F(SwatchFiles, ExportsReadBackWithTheirNamesAndValues) {
    // The first color becomes a spot color with only CIELAB and a tab in its name. A color with no
    // values at all is appended.
    Pigmo::ColorBook source;
    ASSERT_TRUE(
        Pigmo::ReadColorBook(PIGMO_PALETTE_SOURCE_DIR "ISCC-NBS Centroid Colors.cxf", source, nullptr));
    const std::vector<std::string> spot = {"spot"};
    source.colors[0] =
        ColorInformation("Spot\tInk", "Red/Pink", source.colors[0].GetLab(), nullptr, nullptr, 0, &spot);
    source.colors.emplace_back("Nothing", "Extra", nullptr, nullptr, nullptr, 0, nullptr);
    struct Export {
        const char* file;
        Pigmo::AseModel model;
    };
    // The GPL export is given the Lab model too; the later checks treat every .gpl file alike.
    for (const Export e : {Export{"book.gpl", Pigmo::AseModel::Lab}, Export{"book.ase", Pigmo::AseModel::Lab},
                           Export{"rgb.ase", Pigmo::AseModel::Rgb}}) {
        const std::string path = root_ + "/" + e.file;
        const std::vector<std::string> warnings =
            Pigmo::ExportColorBook(path, source.name, source.colors, e.model);
        // The color with no values is warned about and left out, so one fewer color reads back.
        EXPECT_EQ(warnings,
                  std::vector<std::string>{"1 color has no color to export and was left out: Nothing"});
        Pigmo::ColorBook back;
        ASSERT_TRUE(Pigmo::ReadColorBook(path.c_str(), back, nullptr)) << e.file;
        EXPECT_TRUE(back.warnings.empty()) << e.file;
        ASSERT_EQ(back.colors.size(), source.colors.size() - 1) << e.file;
        const bool gpl = std::string(e.file).ends_with(".gpl");
        // A GPL file keeps the book's name; an ASE file reads back with its file stem as the name.
        EXPECT_EQ(back.name, gpl ? source.name : (e.model == Pigmo::AseModel::Lab ? "book" : "rgb"));
        for (std::size_t i = 0; i < back.colors.size(); ++i) {
            const ColorInformation &was = source.colors[i], &is = back.colors[i];
            // In GPL the tab reads back as a space, and since GPL holds no categories every color
            // comes back as "Default".
            EXPECT_STREQ(is.GetName(), i == 0 && gpl ? "Spot Ink" : was.GetName());
            EXPECT_STREQ(is.GetCategory(), gpl ? "Default" : was.GetCategory());
            for (int k = 0; k < 3; ++k) {
                // Both formats hold sRGB only within its gamut; the round trip through CIELAB
                // costs up to 0.04 near 0.
                const float srgb = std::clamp(was.GetSRGB()[k], 0.0f, 255.0f);
                if (e.model == Pigmo::AseModel::Lab && !gpl)
                    EXPECT_NEAR(is.GetLab()[k], was.GetLab()[k], 1e-4) << was.GetName();
                else
                    EXPECT_NEAR(is.GetSRGB()[k], srgb, gpl ? 0.5 + 0.05 : 0.05) << was.GetName();
            }
        }
        // Tags survive only in ASE.
        if (!gpl) EXPECT_EQ(TagsOf(back.colors[0]), std::vector<std::string>{"spot"});
    }
}

TEST_F(SwatchFiles, AnExportThatCannotBeMadeLeavesTheFile) {
    const std::string path = Write("keep.txt", "old bytes");
    const std::vector<ColorInformation> colors = {
        ColorInformation("A", "B", nullptr, nullptr, nullptr, 0, nullptr)};
    // When ExportColorBook throws, the file at the path must keep its old bytes.
    EXPECT_THROW(Pigmo::ExportColorBook(path, "n", colors, Pigmo::AseModel::Lab), std::runtime_error);
    std::ifstream file(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "old bytes");
}

}  // namespace
