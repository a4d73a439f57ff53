// "pigmo book" on the formats it reads and writes: listing, warnings and export.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/RunPigmo.h"
#include "tests/support/TempFolder.h"

namespace {

// The ISCC-NBS centroid catalogue in CxF form, found under the palette source folder that the
// build defines.
const std::string kCentroids = std::string(PIGMO_PALETTE_SOURCE_DIR) + "ISCC-NBS Centroid Colors.cxf";

class BookCommand : public TempFolder {
protected:
    RunResult Book(const std::string& arguments) { return RunPigmo("book " + arguments); }
    // Lists a catalogue as JSON and parses it. The path is wrapped in single quotes because the
    // catalogue file name contains spaces.
    nlohmann::json Listed(const std::string& path) {
        const RunResult run = Book("--json '" + path + "'");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return nlohmann::json::parse(run.out);
    }
};

TEST_F(BookCommand, ExportsListAgainWithTheSameNamesGroupsAndValues) {
    const nlohmann::json source = Listed(kCentroids);
    // Three exports: ASE with its default Lab model, ASE with RGB, and GPL.
    for (const std::string arguments :
         {"--export ROOT/c.ase", "--export ROOT/c.ase --model rgb", "--export ROOT/c.gpl"}) {
        std::string command = "'" + kCentroids + "' " + arguments;
        // Only the first "ROOT" is replaced, which is enough because each argument string holds it
        // once.
        command.replace(command.find("ROOT"), 4, root_);
        const RunResult run = Book(command);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // A successful export prints nothing on either stream.
        EXPECT_EQ(run.out + run.err, "");
        const bool gpl = arguments.ends_with(".gpl");
        const nlohmann::json back = Listed(root_ + (gpl ? "/c.gpl" : "/c.ase"));
        // A read-back ASE is named after its file ("c"), while GPL keeps the source palette's
        // name.
        EXPECT_EQ(back["palette"], gpl ? source["palette"] : "c");
        ASSERT_EQ(back["colors"].size(), source["colors"].size());
        for (std::size_t i = 0; i < back["colors"].size(); ++i) {
            const nlohmann::json &was = source["colors"][i], &is = back["colors"][i];
            EXPECT_EQ(is["name"], was["name"]);
            // GPL holds no groups, so every color reads back in the "Default" category.
            EXPECT_EQ(is["category"], gpl ? "Default" : was["category"]);
            // ASE holds L* / 100 in single precision; GPL whole sRGB numbers within sRGB's gamut.
            for (int k = 0; k < 3; ++k) {
                // Only the Lab ASE is compared on Lab values. The RGB ASE is checked only for
                // names, categories and count.
                if (arguments == "--export ROOT/c.ase")
                    EXPECT_NEAR(is["lab"][k].get<double>(), was["lab"][k].get<double>(), 1e-5) << was["name"];
                if (gpl)
                    EXPECT_NEAR(is["srgb"][k].get<double>(),
                                std::clamp(was["srgb"][k].get<double>(), 0.0, 255.0), 0.51);
            }
        }
    }
}

// Each refusal must exit nonzero, with stderr holding exactly one newline and the expected message
// somewhere in it.
TEST_F(BookCommand, RefusalsEndWithOneLine) {
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"'" + kCentroids + "' --export ROOT/c.txt",
         "pigmo book: cannot export to ROOT/c.txt: the name must end in .gpl or .ase"},
        {"'" + kCentroids + "' --model rgb", "--model requires --export"},
        {"'" + kCentroids + "' --export ROOT/c.ase --model cmyk", "--model: cmyk not in {lab,rgb}"},
        {"ROOT/text.gpl",
         "pigmo book: ROOT/text.gpl: a text file starting 'GIMP palette (lowercase)': not a format Pigmo "
         "reads; "
         "supported: CxF 2.1, CxF3, ASE, GPL\n"},
    };
    Write("text.gpl", "GIMP palette (lowercase)\n1 2 3 x\n");
    // Each case is copied, so replacing every "ROOT" in its arguments and message leaves the table
    // unchanged.
    for (auto c : cases) {
        for (std::string* text : {&c.arguments, &c.message})
            for (std::size_t at; (at = text->find("ROOT")) != std::string::npos;) text->replace(at, 4, root_);
        const RunResult run = Book(c.arguments);
        EXPECT_NE(run.exitCode, 0) << c.arguments;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

// Warnings come after the listing, one line each, with control characters escaped.
TEST_F(BookCommand, ReaderWarningsGoToStandardError) {
    const std::string book = Write("swatches.gpl", "GIMP Palette\nnot a row\n300 0 0 Red\x1b[2J\n");
    const RunResult run = Book("'" + book + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The listing shows index 1, two spaces and the name, with the escape character written out as
    // \x1b.
    EXPECT_NE(run.out.find("1  Red\\x1b[2J\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.err,
              "pigmo book: warning: 1 line is not a color row (R G B name) and was skipped: line 2\n"
              "pigmo book: warning: 1 color has a value outside 0 to 255, clamped: Red\\x1b[2J\n");
}

}  // namespace
