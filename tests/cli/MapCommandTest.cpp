// "pigmo map" end to end: the built tool loads the real plug-in, keeps scenes and renders them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/cli/DecodedPng.h"
#include "tests/support/RunPigmo.h"
#include "tests/support/TempFolder.h"

namespace {

const std::string kTestBook = std::string(PIGMO_PALETTE_SOURCE_DIR) + "Test Color Samples.cxf";
const std::string kCentroidBook = std::string(PIGMO_PALETTE_SOURCE_DIR) + "ISCC-NBS Centroid Colors.cxf";

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// The sRGB transfer function of IEC 61966-2-1, to 8 bits.
int Srgb8(double linear) {
    const double v = std::clamp(linear, 0.0, 1.0);
    return static_cast<int>(
        std::lround(255.0 * (v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055)));
}

class MapCommand : public TempFolder {
protected:
    std::string Scene() const { return root_ + "/scene.json"; }
    std::string Image() const { return root_ + "/image.png"; }

    static RunResult Map(const std::string& arguments, const std::string& prefix = "") {
        return RunPigmo("map " + arguments, "", prefix);
    }
    void MustRun(const std::string& arguments) {
        const RunResult result = Map(arguments);
        ASSERT_EQ(result.exitCode, 0) << arguments << ": " << result.err;
        EXPECT_EQ(result.err, "") << arguments;
    }
    nlohmann::json Show() {
        const RunResult result = Map("show " + Quoted(Scene()) + " --json");
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return nlohmann::json::parse(result.out);
    }
    // A parameter of the scene's map, as the scene file holds it.
    nlohmann::json Parameter(const std::string& id) const {
        return nlohmann::json::parse(ReadWholeFile(Scene()))["maps"][0]["parameters"][id]["value"];
    }
    // The one color every pixel of the rendered image has; fails when they differ.
    std::array<int, 3> RenderedColor() {
        const RunResult result = Map("render " + Quoted(Scene()) + " -o " + Quoted(Image()) + " --size 16");
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const DecodedPng image = DecodePng(Image());
        EXPECT_EQ(image.width, 16);
        EXPECT_EQ(image.channels, 3);
        if (image.samples.size() != 16u * 16u * 3u) return {-1, -1, -1};
        const std::array<int, 3> first{image.samples[0], image.samples[1], image.samples[2]};
        for (std::size_t i = 0; i < image.samples.size(); ++i) EXPECT_EQ(image.samples[i], first[i % 3]) << i;
        return first;
    }
    std::string Copy(const std::string& book) {
        const std::string path = root_ + "/book.cxf";
        std::filesystem::copy_file(book, path);
        return path;
    }
};

// The picked color's own values: what the scene keeps of it.
void ExpectPixelIsThePickedColor(const std::array<int, 3>& pixel, const nlohmann::json& linear,
                                 const nlohmann::json& sRGB) {
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(pixel[c], Srgb8(linear[c].get<double>())) << c;
        EXPECT_NEAR(pixel[c], sRGB[c].get<double>(), 0.5 + 1e-3) << c;
    }
}

TEST_F(MapCommand, NewMapPickedAndRenderedIsThePickedColorEverywhere) {
    MustRun("new " + Quoted(Scene()));
    // A new map takes the first system palette and its first color.
    EXPECT_EQ(Show()["selected"], 0);
    // Colors are picked by the number pigmo book lists, from 1; the scene keeps the index.
    MustRun("pick " + Quoted(Scene()) + " 6");
    EXPECT_EQ(Parameter("1"), 5);
    ExpectPixelIsThePickedColor(RenderedColor(), Parameter("5"), Parameter("4"));
}

// What renders is what the swatch shows, also for colors a book gives only as a curve or as CIELAB.
TEST_F(MapCommand, RendersTheSwatchOfCurvesAndOfCIELABAlone) {
    MustRun("new " + Quoted(Scene()) + " --book " + Quoted(kTestBook) + " --pick 8");
    ExpectPixelIsThePickedColor(RenderedColor(), Parameter("5"), Parameter("4"));

    Write("gray.cxf", R"(<CxF:CxF xmlns:CxF="http://colorexchangeformat.com/v2"><CxF:Palette><CxF:ColorSet>)"
                      "<CxF:Color><CxF:ColorSpaceCIELab><CxF:L>50</CxF:L><CxF:A>0</CxF:A><CxF:B>0</CxF:B>"
                      "</CxF:ColorSpaceCIELab></CxF:Color></CxF:ColorSet></CxF:Palette></CxF:CxF>");
    MustRun("book " + Quoted(Scene()) + " " + Quoted(root_ + "/gray.cxf"));
    MustRun("pick " + Quoted(Scene()) + " 1");
    EXPECT_EQ(RenderedColor(), (std::array<int, 3>{119, 119, 119}));
}

TEST_F(MapCommand, ShowGivesTheBookAndThePickedColor) {
    MustRun("new " + Quoted(Scene()) + " --book " + Quoted(kTestBook) + " --pick 3");
    const nlohmann::json shown = Show();
    const RunResult book = RunPigmo("book " + Quoted(kTestBook) + " --json");
    ASSERT_EQ(book.exitCode, 0);
    const nlohmann::json colors = nlohmann::json::parse(book.out)["colors"];
    const nlohmann::json& picked = colors[2];

    EXPECT_EQ(shown["scene"], Scene());
    EXPECT_EQ(shown["map"], "Map #1");
    EXPECT_EQ(shown["book"], std::filesystem::path(kTestBook).lexically_normal().string());
    EXPECT_EQ(shown["colors"], colors.size());
    EXPECT_EQ(shown["selected"], 2);
    EXPECT_EQ(shown["name"], picked["name"]);
    EXPECT_EQ(shown["category"], picked["category"]);
    EXPECT_EQ(shown["tags"], picked["tags"]);
    for (const char* triple : {"srgb", "linear_rgb", "lab"}) {
        ASSERT_EQ(shown[triple].size(), 3u) << triple;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(shown[triple][i].get<float>(), picked[triple][i].get<float>()) << triple << " " << i;
    }
    ASSERT_EQ(shown["reflectance"].size(), picked["reflectance"].size());
    for (std::size_t i = 0; i < shown["reflectance"].size(); ++i)
        EXPECT_EQ(shown["reflectance"][i].get<float>(), picked["reflectance"][i].get<float>()) << i;

    const RunResult text = Map("show " + Quoted(Scene()));
    ASSERT_EQ(text.exitCode, 0);
    EXPECT_NE(text.out.find("selected:     3\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("name:         " + picked["name"].get<std::string>() + "\n"), std::string::npos);

    // By its exact name the same color is picked.
    MustRun("pick " + Quoted(Scene()) + " 1");
    MustRun("pick " + Quoted(Scene()) + " " + Quoted(picked["name"].get<std::string>()));
    EXPECT_EQ(Show()["selected"], 2);

    // none clears the pick: nothing is shown and the map renders black.
    MustRun("pick " + Quoted(Scene()) + " none");
    EXPECT_EQ(Show()["name"], "");
    EXPECT_EQ(RenderedColor(), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(MapCommand, AnotherBookClearsThePickButKeepsTheRenderedColor) {
    MustRun("new " + Quoted(Scene()) + " --book " + Quoted(kTestBook) + " --pick 3");
    const nlohmann::json before = Show();
    const std::array<int, 3> pixel = RenderedColor();
    MustRun("book " + Quoted(Scene()) + " " + Quoted(kCentroidBook));
    const nlohmann::json after = Show();
    EXPECT_EQ(after["selected"], -1);
    EXPECT_EQ(after["book"], std::filesystem::path(kCentroidBook).lexically_normal().string());
    EXPECT_EQ(after["colors"], 267);
    EXPECT_EQ(after["name"], before["name"]);
    EXPECT_EQ(after["linear_rgb"], before["linear_rgb"]);
    EXPECT_EQ(RenderedColor(), pixel);
}

// A measured CxF3 object, with the device RGB its patch was printed with: the measurement is its color.
std::string MeasuredCxF3(bool withDeviceRGB) {
    std::string curve;
    for (int i = 0; i < 31; ++i) curve += std::to_string(0.1 + 0.02 * i) + " ";
    return R"(<CxF xmlns="http://colorexchangeformat.com/CxF3-core"><Resources><ObjectCollection>)"
           R"(<Object ObjectType="Target" Name="Paper" Id="1"><CreationDate>2024-01-01T00:00:00Z</CreationDate>)"
           R"(<ColorValues><ColorCIELab ColorSpecification="S"><L>95</L><A>0</A><B>-2</B></ColorCIELab></ColorValues>)"
           R"(</Object><Object ObjectType="Target" Name="Patch" Id="2"><CreationDate>2024-01-01T00:00:00Z)"
           R"(</CreationDate><ColorValues><ColorCIELab ColorSpecification="S"><L>60</L><A>30</A><B>20</B></ColorCIELab>)"
           R"(<ReflectanceSpectrum ColorSpecification="S">)" +
           curve + "</ReflectanceSpectrum>" +
           (withDeviceRGB ? R"(<ColorSRGB ColorSpecification="S"><R>0</R><G>0</G><B>255</B></ColorSRGB>)"
                          : "") +
           R"(</ColorValues></Object></ObjectCollection><ColorSpecificationCollection><ColorSpecification Id="S">)"
           R"(<MeasurementSpec><MeasurementType>Spectrum_Reflectance</MeasurementType><WavelengthRange StartWL="380")"
           R"( Increment="10"/></MeasurementSpec></ColorSpecification></ColorSpecificationCollection></Resources></CxF>)";
}

// Books of every format picked and rendered: the map renders the record's own color, which is its swatch.
TEST_F(MapCommand, BooksOfEveryFormatRenderThePickedRecord) {
    const std::string gpl = root_ + "/warm.gpl", ase = root_ + "/warm.ase", cxf = root_ + "/measured.cxf";
    std::ofstream(gpl) << "GIMP Palette\nName: Warm\n10 20 30 Dark\n200 100 50 Rust\n";
    std::ofstream(cxf) << MeasuredCxF3(true);
    std::ofstream(root_ + "/measurement.cxf") << MeasuredCxF3(false);
    ASSERT_EQ(RunPigmo("book " + Quoted(gpl) + " --export " + Quoted(ase) + " --model rgb").exitCode, 0);
    // The paper of the CxF3 book is given as CIELAB alone.
    for (const auto& [book, index] : {std::pair{gpl, 1}, {ase, 1}, {cxf, 1}, {cxf, 0}}) {
        MustRun("new " + Quoted(Scene()) + " --book " + Quoted(book) + " --pick " + std::to_string(index + 1));
        const RunResult listed = RunPigmo("book --json " + Quoted(book));
        ASSERT_EQ(listed.exitCode, 0) << listed.err;
        const nlohmann::json color = nlohmann::json::parse(listed.out)["colors"][index];
        EXPECT_EQ(Show()["name"], color["name"]) << book;
        ExpectPixelIsThePickedColor(RenderedColor(), color["linear_rgb"], color["srgb"]);
    }
    // The device blue changed nothing.
    const RunResult measurement = RunPigmo("book --json " + Quoted(root_ + "/measurement.cxf"));
    const RunResult measured = RunPigmo("book --json " + Quoted(cxf));
    EXPECT_EQ(nlohmann::json::parse(measured.out)["colors"][1]["linear_rgb"],
              nlohmann::json::parse(measurement.out)["colors"][1]["linear_rgb"]);
}

// The product's promise: a saved scene renders its color without the book.
TEST_F(MapCommand, SceneWhoseBookHasGoneStillRendersItsColor) {
    const std::string book = Copy(kTestBook);
    MustRun("new " + Quoted(Scene()) + " --book " + Quoted(book) + " --pick 1");
    nlohmann::json before = Show();
    const std::array<int, 3> pixel = RenderedColor();
    std::filesystem::remove(book);

    const RunResult render = Map("render " + Quoted(Scene()) + " -o " + Quoted(Image()) + " --size 16");
    EXPECT_EQ(render.exitCode, 0);
    EXPECT_EQ(render.err, "Pigmo Color Map: ColorBook file '" + book + "' doesn't exist\n");
    EXPECT_EQ(RenderedColor(), pixel);
    nlohmann::json after = Show();
    EXPECT_EQ(after["colors"], 0);
    before.erase("colors");
    after.erase("colors");
    EXPECT_EQ(after, before);
}

struct FailingCase {
    const char* name;
    std::string arguments;  // ROOT is the test's folder, SCENE the scene
    std::string message;
};

class FailingCommands : public MapCommand, public testing::WithParamInterface<FailingCase> {};

TEST_P(FailingCommands, ChangeNoFile) {
    MustRun("new " + Quoted(Scene()) + " --book " + Quoted(kTestBook) + " --pick 1");
    Write("not-a-book.cxf", "<nothing/>");
    Write("file", "");
    const std::string scene = ReadWholeFile(Scene());
    std::vector<std::filesystem::path> before;
    for (const auto& entry : std::filesystem::directory_iterator(root_)) before.push_back(entry.path());

    std::string arguments = GetParam().arguments, message = GetParam().message;
    for (std::string* text : {&arguments, &message}) {
        for (const auto& [word, value] :
             {std::pair<std::string, std::string>{"SCENE", Quoted(Scene())}, {"ROOT", root_}})
            for (std::size_t at; (at = text->find(word)) != std::string::npos;)
                text->replace(at, word.size(), value);
    }
    const RunResult result = Map(arguments);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
    EXPECT_EQ(ReadWholeFile(Scene()), scene);
    std::vector<std::filesystem::path> after;
    for (const auto& entry : std::filesystem::directory_iterator(root_)) after.push_back(entry.path());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingCommands,
    testing::Values(FailingCase{"MissingBook", "book SCENE ROOT/gone.cxf",
                                "Pigmo Color Map: ColorBook file 'ROOT/gone.cxf' doesn't exist\npigmo map "
                                "book: cannot use the book"},
                    FailingCase{
                        "NotABook", "book SCENE ROOT/not-a-book.cxf",
                        "Pigmo Color Map: an XML document (XML root 'nothing'): not a format Pigmo reads"},
                    FailingCase{"PickBeyondTheBook", "pick SCENE 999",
                                "pigmo map pick: no color 999 to pick: the book has"},
                    FailingCase{"PickZero", "pick SCENE 0", "no color 0 to pick: the book has"},
                    FailingCase{"PickUnknownName", "pick SCENE 'No Such Color'",
                                "no color named \"No Such Color\" in the book"},
                    FailingCase{"OutputInAFile", "render SCENE -o ROOT/file/image.png",
                                "cannot write ROOT/file/image.png: not a directory"}),
    [](const testing::TestParamInfo<FailingCase>& info) { return info.param.name; });

TEST_F(MapCommand, SaveThatCannotBeWrittenLeavesTheScene) {
    MustRun("new " + Quoted(Scene()) + " --book " + Quoted(kTestBook) + " --pick 1");
    const std::string scene = ReadWholeFile(Scene());
    // A file-size limit fails the write as a full disk would, and holds for root too. One block (512
    // bytes in sh) leaves room for the message, not for the scene.
    ASSERT_GT(scene.size(), 1024u);
    const RunResult result = Map("pick " + Quoted(Scene()) + " 2", "trap '' XFSZ; ulimit -f 1;");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "pigmo map pick: cannot write " + Scene() + ": file too large\n");
    EXPECT_EQ(ReadWholeFile(Scene()), scene);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_), {}), 1);
}

TEST_F(MapCommand, NewWithABookThatCannotBeReadWritesNothing) {
    const RunResult result = Map("new " + Quoted(Scene()) + " --book " + Quoted(root_ + "/gone.cxf"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Pigmo Color Map: ColorBook file"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(Scene()));
}

TEST_F(MapCommand, RefusedSceneIsNamedWithItsLine) {
    Write("scene.json", "{\n  \"format\": \"pigmo-scene\",\n  \"version\": 1,\n  \"maps\": [\n");
    const RunResult result = Map("show " + Quoted(Scene()));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err.rfind("pigmo map show: " + Scene() + ": line 5, column 1: syntax error", 0), 0u)
        << result.err;
}

TEST_F(MapCommand, ViewportImageIsTheClampedColorIn16Bits) {
    MustRun("new " + Quoted(Scene()) + " --book " + Quoted(kTestBook) + " --pick 4");
    MustRun("viewport " + Quoted(Scene()) + " -o " + Quoted(Image()));
    const DecodedPng image = DecodePng(Image(), true);
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 64);
    ASSERT_EQ(image.channels, 4);
    const nlohmann::json linear = Parameter("5");
    std::array<int, 4> expected{0, 0, 0, 65535};
    for (int c = 0; c < 3; ++c)
        expected[c] = static_cast<int>(std::clamp(linear[c].get<float>(), 0.0f, 1.0f) * 65535.0);
    for (std::size_t i = 0; i < image.samples.size(); ++i) EXPECT_EQ(image.samples[i], expected[i % 4]) << i;
}

TEST_F(MapCommand, MentalRayShaderGetsTheLinearColor) {
    MustRun("new " + Quoted(Scene()) + " --book " + Quoted(kTestBook) + " --pick 1");
    const RunResult result = Map("mr " + Quoted(Scene()) + " --json");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const nlohmann::json shader = nlohmann::json::parse(result.out);
    EXPECT_EQ(shader["shader"], "adsk_Utility_ColorPassThrough");
    EXPECT_EQ(shader["name"], "Map #1 (Pigmo Kromalo Plug-in)");
    nlohmann::json color = Parameter("5");
    color.push_back(1.0);
    EXPECT_EQ(shader["color"], color);
}

}  // namespace
