/*
 * Tests the CxF3 reader: string helpers build a CxF3 document from objects, ColorSpecification
 * elements and values, the BookFolder fixture's Write puts it in a file, and Pigmo::ReadColorBook
 * parses that file into a ColorBook of ColorInformation records plus grouped warnings. Each
 * parameterized case states only what the reader should hand a record (CIELAB, sRGB, 36-band
 * curve, tags) and which warning it should raise. The test rebuilds a ColorInformation from those
 * inputs, so the derived sRGB and linear values are checked against the record's own derivation
 * rather than recomputed here. Further tests cover Bradford adaptation from D65, naming by Id,
 * namespace prefixes, how warnings are grouped, and CIELAB recovered from 31-band curves of a
 * shipped book.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "colorbook/ColorBookReader.h"
#include "pigmo/bp.h"
#include "tests/colorbook/BookFiles.h"

namespace {

using Pigmo::ColorInformation;

// A CxF3 file of the given objects and ColorSpecification elements, its elements written with prefix
// ("" for the default namespace).
std::string CxF3(const std::string& objects, const std::string& conditions, const std::string& prefix = "cc",
                 const std::string& information =
                     "<cc:FileInformation><cc:Description>Measured</cc:Description>"
                     "</cc:FileInformation>") {
    // The document is always assembled with the "cc" prefix, including the caller's objects and
    // conditions, and is rewritten to the requested prefix afterwards, so every helper can write
    // "cc:" regardless of the prefix under test.
    std::string text =
        "<?xml version=\"1.0\"?>\n<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">" +
        information + "<cc:Resources><cc:ObjectCollection>" + objects +
        "</cc:ObjectCollection><cc:ColorSpecificationCollection>" + conditions +
        "</cc:ColorSpecificationCollection></cc:Resources></cc:CxF>";
    // For prefix "" an element such as "<cc:L>" becomes "<L>" and "xmlns:cc=" becomes "xmlns=",
    // which declares the default namespace; for "x" they become "<x:L>" and "xmlns:x=".
    const std::string to = prefix.empty() ? "" : prefix + ":";
    // Opening and closing tags need separate patterns because "<cc:" does not match inside
    // "</cc:".
    const std::pair<std::string, std::string> replacements[] = {
        {"<cc:", "<" + to},
        {"</cc:", "</" + to},
        {"xmlns:cc=", prefix.empty() ? "xmlns=" : "xmlns:" + prefix + "="}};
    // The search resumes after the inserted text, so a replacement that itself contains the
    // pattern, as with prefix "cc", is never scanned again and the loop ends.
    for (const auto& [from, replacement] : replacements)
        for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += replacement.size())
            text.replace(at, from.size(), replacement);
    return text;
}

// The illuminant argument is inserted verbatim into TristimulusSpec, so callers pass an element
// built by Illuminant(). An empty range leaves out the WavelengthRange, which the
// NoRangeReadsFrom380By10 case depends on.
std::string Conditions(const std::string& id, const std::string& illuminant = "D50",
                       const std::string& observer = "2_Degree", const std::string& range = "") {
    return "<cc:ColorSpecification Id=\"" + id + "\"><cc:TristimulusSpec>" + illuminant + "<cc:Observer>" +
           observer +
           "</cc:Observer><cc:Method>E308_Table5</cc:Method></cc:TristimulusSpec><cc:MeasurementSpec>"
           "<cc:MeasurementType>Spectrum_Reflectance</cc:MeasurementType>" +
           range +
           "</cc:MeasurementSpec>"
           "</cc:ColorSpecification>";
}
std::string Illuminant(const std::string& name) {
    return "<cc:Illuminant>" + name + "</cc:Illuminant>";
}
// kD65 paired with the CS1 reference makes the reader adapt the given CIELAB to D50.
const std::string kD50 = Illuminant("D50"), kD65 = Illuminant("D65");
const std::string kRange10 = "<cc:WavelengthRange StartWL=\"380\" Increment=\"10\"/>";
// Records use 36 bands from 380 nm in steps of 10. kStandard declares that grid under D50 with the
// 2-degree observer, so a 36-value spectrum read against it needs no resampling and raises no
// warning.
const std::string kStandard = Conditions("CS1", kD50, "2_Degree", kRange10);

// Name and Id both take the name. ObjectType becomes the record's category, and an empty type
// reads as "Default". The extra content is placed before the values.
std::string Object(const std::string& name, const std::string& values, const std::string& type = "Standard",
                   const std::string& more = "") {
    return "<cc:Object ObjectType=\"" + type + "\" Name=\"" + name + "\" Id=\"" + name +
           "\"><cc:CreationDate>2024-01-01T00:00:00Z</cc:CreationDate>" + more + values + "</cc:Object>";
}
std::string ColorValues(const std::string& values) {
    return "<cc:ColorValues>" + values + "</cc:ColorValues>";
}
// The stream's default precision of 6 significant digits is enough for the whole-number values the
// cases pass.
std::string Lab(double l, double a, double b, const std::string& reference = "CS1") {
    std::ostringstream text;
    text << "<cc:ColorCIELab ColorSpecification=\"" << reference << "\"><cc:L>" << l << "</cc:L><cc:A>" << a
         << "</cc:A><cc:B>" << b << "</cc:B></cc:ColorCIELab>";
    return text.str();
}
// Precision 17 lets every double round-trip through the text. The default attributes carry no
// StartWL, so the ColorSpecification's range decides where the spectrum starts.
std::string Reflectance(const std::vector<double>& values,
                        const std::string& attributes = "ColorSpecification=\"CS1\"") {
    std::ostringstream text;
    text.precision(17);
    text << "<cc:ReflectanceSpectrum " << attributes << ">";
    for (const double value : values) text << value << "\n ";
    text << "</cc:ReflectanceSpectrum>";
    return text.str();
}

// Values of f at start, start + step, ... for count points.
std::vector<double> Sampled(double start, double step, int count, double (*f)(double)) {
    std::vector<double> values;
    for (int i = 0; i < count; ++i) values.push_back(f(start + step * i));
    return values;
}
double Ramp(double nm) {
    return 0.2 + 0.001 * (nm - 400.0);
}
// The ramp on the records' bands, flat below its first wavelength, 400 nm.
std::vector<double> RampOnBands() {
    return Sampled(380, 10, 36, [](double nm) { return Ramp(std::max(nm, 400.0)); });
}
// The wave stays between 0.1 and 0.7, inside the reflectance range, and varies enough that a
// shifted or misordered band changes the curve.
double Wave(double nm) {
    return 0.4 + 0.3 * std::sin(nm / 40.0);
}

// What the reader hands the record, which derives the rest.
struct ObjectCase {
    const char* label;
    std::string values;  // the object's content after its creation date
    std::string conditions = kStandard;
    std::vector<float> lab = {};     // CIELAB (D50), empty for none
    std::vector<float> rgb = {};     // sRGB on 0..255, empty for none
    std::vector<double> curve = {};  // the 36 bands, empty for none
    std::vector<std::string> tags = {};
    std::string warning = "";  // part of the book's one warning, "" for none
};

// The static vector is built on the first call, which happens while the suite is instantiated, and
// the local curves are copied into it.
const std::vector<ObjectCase>& ObjectCases() {
    const std::vector<double> wave36 = Sampled(380, 10, 36, Wave);
    // The points appear in the order 5, 0, 35, 7, then the rest, with each band from 380 to 730 nm
    // given exactly once, so the reader has to sort them.
    std::string shuffled;
    for (int i : {5,  0,  35, 7,  1,  2,  3,  4,  6,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                  17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34})
        shuffled += "<cc:SpectralPoint WL=\"" + std::to_string(380 + 10 * i) + "\">" +
                    std::to_string(Wave(380 + 10 * i)) + "</cc:SpectralPoint>";
    std::vector<double> shuffledCurve;
    // std::to_string writes six decimals, and the expectation parses that same text back so that
    // it equals what the reader sees.
    for (int i = 0; i < 36; ++i) shuffledCurve.push_back(std::stod(std::to_string(Wave(380 + 10 * i))));
    // 31 bands end at 680 nm; held repeats the 680 nm value for the five bands up to 730 nm.
    std::vector<double> wave31 = Sampled(380, 10, 31, Wave), held = wave31;
    held.resize(36, wave31.back());
    // Worked cases: duplicates at 500 nm (0.5 and 0.7) average to 0.6, so the curve runs from 0.2
    // at 400 nm through 0.4 at 450 nm to 0.6, held flat on both sides. A MaxRange of 1023 scales R
    // 1023 to 255 and B 511.5 to 127.5. A reference differing only in case ("cs1") does not match
    // CS1, so the D65 conditions are not applied. A Lab under another observer or reference
    // becomes a tag when a usable value exists.
    static const std::vector<ObjectCase> cases = {
        {.label = "MeasurementWinsOverDeviceRGB",
         .values = ColorValues(
             Lab(50, 20, -10) + Reflectance(wave36, "StartWL=\"380\" ColorSpecification=\"CS1\"") +
             "<cc:ColorSRGB ColorSpecification=\"CS1\"><cc:R>255</cc:R><cc:G>0</cc:G><cc:B>0</cc:B>"
             "</cc:ColorSRGB>"),
         .lab = {50, 20, -10},
         .curve = wave36,
         .tags = {"ColorSRGB: R 255, G 0, B 0"}},
        {.label = "ThirtyOneBandsStartFromTheRange",
         .values = ColorValues(Reflectance(wave31)),
         .curve = held,
         .warning = "resampled"},
        {.label = "FortyOneBandsAreCut",
         .values = ColorValues(Reflectance(Sampled(380, 10, 41, Wave))),
         .curve = wave36,
         .warning = "resampled"},
        {.label = "TwentyBandsAreInterpolated",
         .values = ColorValues(Reflectance(Sampled(400, 20, 20, Ramp))),
         .conditions =
             Conditions("CS1", kD50, "2_Degree", "<cc:WavelengthRange StartWL=\"400\" Increment=\"20\"/>"),
         .curve = RampOnBands(),
         .warning = "resampled"},
        {.label = "StartWLOnTheSpectrumWins",
         .values = ColorValues(
             Reflectance(Sampled(400, 10, 36, Ramp), "StartWL=\"400\" ColorSpecification=\"CS1\"")),
         .curve = RampOnBands(),
         .warning = "resampled"},
        {.label = "NoRangeReadsFrom380By10",
         .values = ColorValues(Reflectance(wave36)),
         .conditions = Conditions("CS1"),
         .curve = wave36,
         .warning = "without its wavelength range"},
        {.label = "CustomSpectrumOutOfOrder",
         .values = ColorValues("<cc:CustomSpectrum ColorSpecification=\"CS1\">" + shuffled +
                               "</cc:CustomSpectrum>"),
         .curve = shuffledCurve},
        {.label = "CustomSpectrumDuplicatesAveraged",
         .values = ColorValues(
             "<cc:CustomSpectrum ColorSpecification=\"CS1\"><cc:SpectralPoint WL=\"500\">0.5"
             "</cc:SpectralPoint><cc:SpectralPoint WL=\"400\">0.2</cc:SpectralPoint><cc:SpectralPoint "
             "WL=\"500\">0.7</cc:SpectralPoint></cc:CustomSpectrum>"),
         .curve = Sampled(380, 10, 36,
                          [](double nm) { return 0.2 + 0.4 * std::clamp((nm - 400.0) / 100.0, 0.0, 1.0); }),
         .warning = "averaged"},
        {.label = "UnusableSpectrumIsATag",
         .values = ColorValues(Reflectance({0.5})),
         .tags = {"ReflectanceSpectrum: 0.5"},
         .warning = "cannot be used"},
        {.label = "DanglingReferenceIsD50",
         .values = ColorValues(Lab(40, 5, 5, "Missing")),
         .lab = {40, 5, 5},
         .warning = "not in the file, taken as D50, 2 degrees: x (ColorSpecification 'Missing')"},
        {.label = "ReferenceCaseMatters",
         .values = ColorValues(Lab(40, 5, 5, "cs1")),
         .conditions = Conditions("CS1", kD65),
         .lab = {40, 5, 5},
         .warning = "x (ColorSpecification 'cs1', not 'CS1')"},
        {.label = "NeutralUnderD65StaysNeutral",
         .values = ColorValues(Lab(100, 0, 0)),
         .conditions = Conditions("CS1", kD65),
         .lab = {100, 0, 0},
         .warning = "adapted to D50 with Bradford: x (D65)"},
        {.label = "TheD50LabIsChosen",
         .values = ColorValues(Lab(10, 1, 1, "Ten") + Lab(20, 2, 2)),
         .conditions = kStandard + Conditions("Ten", kD50, "10_Degree"),
         .lab = {20, 2, 2},
         .tags = {"ColorCIELab: L 10, A 1, B 1"}},
        {.label = "TenDegreesWithoutSpectrumKept",
         .values = ColorValues(Lab(60, -20, 30)),
         .conditions = Conditions("CS1", kD65, "10_Degree"),
         .lab = {60, -20, 30},
         .warning = "another observer than 2 degrees"},
        {.label = "TenDegreesWithSpectrumFromTheCurve",
         .values = ColorValues(Lab(60, -20, 30, "Ten") + Reflectance(wave36)),
         .conditions = kStandard + Conditions("Ten", kD50, "10_Degree"),
         .curve = wave36,
         .tags = {"ColorCIELab: L 60, A -20, B 30"}},
        {.label = "UnknownIlluminantKept",
         .values = ColorValues(Lab(30, 3, 3)),
         .conditions = Conditions("CS1", Illuminant("TL84")),
         .lab = {30, 3, 3},
         .warning = "illuminant of unknown white, taken as D50: x (TL84)"},
        {.label = "WhiteFromTheIlluminantsAttributes",
         .values = ColorValues(Lab(100, 0, 0)),
         .conditions =
             Conditions("CS1", "<cc:Illuminant X=\"95.047\" Y=\"100\" Z=\"108.883\">Custom</cc:Illuminant>"),
         .lab = {100, 0, 0},
         .warning = "adapted to D50 with Bradford: x (Custom)"},
        {.label = "RGBOnItsMaxRange",
         .values =
             ColorValues("<cc:ColorSRGB ColorSpecification=\"CS1\"><cc:MaxRange>1023</cc:MaxRange><cc:R>1023"
                         "</cc:R><cc:G>0</cc:G><cc:B>511.5</cc:B></cc:ColorSRGB>"),
         .rgb = {255, 0, 127.5}},
        {.label = "OtherValuesCommentAndTagsAreTags",
         .values =
             "<cc:Comment>Batch 7</cc:Comment>" +
             ColorValues(
                 "<cc:ColorCIEXYZ ColorSpecification=\"CS1\"><cc:X>1</cc:X><cc:Y>2</cc:Y><cc:Z>3</cc:Z>"
                 "</cc:ColorCIEXYZ>") +
             "<cc:DeviceColorValues><cc:ColorCMYK "
             "ColorSpecification=\"CS1\"><cc:Cyan>0</cc:Cyan><cc:Magenta>100"
             "</cc:Magenta><cc:Yellow>100</cc:Yellow><cc:Black>0</cc:Black></cc:ColorCMYK><cc:ColorCustom "
             "Name="
             "\"Ink\" ColorSpecification=\"CS1\"><cc:SpotColor><cc:Name>Red 032</cc:Name><cc:Percentage>40"
             "</cc:Percentage></cc:SpotColor></cc:ColorCustom></cc:DeviceColorValues><cc:TagCollection "
             "Name=\"t\">"
             "<cc:Tag Name=\"Lot\" Value=\"42\"/></cc:TagCollection>",
         .tags = {"Batch 7", "Lot: 42", "ColorCIEXYZ: X 1, Y 2, Z 3",
                  "ColorCMYK: Cyan 0, Magenta 100, Yellow 100, Black 0",
                  "ColorCustom: Name Ink, SpotColor (Name Red 032, Percentage 40)"},
         .warning = "no CIELAB, sRGB or reflectance spectrum, so no display color: x"},
        {.label = "NoValues", .values = "", .warning = "no display color"},
    };
    return cases;
}

// BookFolder provides Write and root_; the parameter interface adds the ObjectCase.
class CxF3Object : public BookFolder, public testing::WithParamInterface<ObjectCase> {};

TEST_P(CxF3Object, ReadsAsDocumented) {
    const ObjectCase& c = GetParam();
    Pigmo::ColorBook book;
    // Write is expected to return the path of the file it wrote inside the fixture's folder.
    ASSERT_TRUE(Pigmo::ReadColorBook(Write("b.cxf", CxF3(Object("x", c.values), c.conditions)).c_str(), book,
                                     nullptr));
    ASSERT_EQ(book.colors.size(), 1u);
    const ColorInformation& color = book.colors[0];
    EXPECT_STREQ(color.GetName(), "x");
    EXPECT_STREQ(color.GetCategory(), "Standard");
    // The reader always stores either 36 bands or none, whatever grid the file used.
    ASSERT_EQ(color.GetSpectralReflectanceCount(), c.curve.empty() ? 0 : 36);
    for (std::size_t i = 0; i < c.curve.size(); ++i)
        EXPECT_FLOAT_EQ(color.GetSpectralReflectance()[i], static_cast<float>(c.curve[i])) << i;
    std::vector<std::string> tags;
    for (int i = 0; i < color.GetTagCount(); ++i) tags.emplace_back(color.GetTag(i));
    EXPECT_EQ(tags, c.tags);

    const std::vector<float> curve(c.curve.begin(), c.curve.end());
    // Built with the same constructor the reader feeds, so the comparisons below check only the
    // inputs the reader chose, not the color math.
    const ColorInformation expected(
        "x", "Standard", c.lab.empty() ? nullptr : c.lab.data(), c.rgb.empty() ? nullptr : c.rgb.data(),
        curve.empty() ? nullptr : curve.data(), static_cast<int>(curve.size()), nullptr);
    EXPECT_EQ(color.HasColor(), expected.HasColor());
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(color.GetLab()[i], expected.GetLab()[i], 2e-4) << i;
        EXPECT_NEAR(color.GetSRGB()[i], expected.GetSRGB()[i], 2e-3) << i;
        EXPECT_NEAR(color.GetLinearRGB()[i], expected.GetLinearRGB()[i], 1e-5) << i;
    }

    if (c.warning.empty()) {
        // The streamed message is evaluated only when the check fails, and then the list is
        // non-empty, so front() is valid.
        EXPECT_TRUE(book.warnings.empty()) << book.warnings.front();
    } else {
        // A case names just part of its warning, so any warning containing that text passes.
        EXPECT_TRUE(std::any_of(book.warnings.begin(), book.warnings.end(), [&](const std::string& w) {
            return w.find(c.warning) != std::string::npos;
        })) << testing::PrintToString(book.warnings);
    }
}

// Each test is named by its case's label.
INSTANTIATE_TEST_SUITE_P(Cases, CxF3Object, testing::ValuesIn(ObjectCases()),
                         [](const testing::TestParamInfo<ObjectCase>& info) { return info.param.label; });

using CxF3Book = BookFolder;

// A color under D65 reaches D50 as Bradford's von Kries transform takes it (the cone matrix as published).
TEST_F(CxF3Book, CIELABUnderD65IsAdaptedWithBradford) {
    const double d65[3] = {0.95047, 1.0, 1.08883}, d50[3] = {0.96422, 1.0, 0.82521};
    const double m[3][3] = {{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}};
    const double given[3] = {52.0, 40.0, -25.0};
    // The forward CIELAB function, with 216/24389 as its threshold and 24389/27 for the linear
    // segment near black.
    const auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    const auto inverse = [](double t) {
        return t > 6.0 / 29.0 ? t * t * t : (116.0 * t - 16.0) / (24389.0 / 27.0);
    };
    const double fy = (given[0] + 16.0) / 116.0;
    // XYZ is relative to the D65 white, with Y normalized to 1.
    const double xyz[3] = {d65[0] * inverse(fy + given[1] / 500.0), inverse(fy),
                           d65[2] * inverse(fy - given[2] / 200.0)};
    double cone[3] = {}, source[3] = {}, target[3] = {};
    // One pass projects the color and both whites into cone space with the same matrix.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            cone[r] += m[r][k] * xyz[k];
            source[r] += m[r][k] * d65[k];
            target[r] += m[r][k] * d50[k];
        }
    // Back from cone space: the inverse of m, by Cramer's rule.
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    const double inv[3][3] = {
        {(m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det, (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det,
         (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det},
        {(m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det, (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det,
         (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det},
        {(m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det, (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det,
         (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det}};
    double adapted[3] = {};
    // Von Kries: each cone channel is scaled by the ratio of the D50 white to the D65 white, then
    // brought back to XYZ with the inverse matrix.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) adapted[r] += inv[r][k] * cone[k] * target[k] / source[k];
    // CIELAB is then computed relative to the D50 white.
    const double expected[3] = {116.0 * f(adapted[1]) - 16.0,
                                500.0 * (f(adapted[0] / d50[0]) - f(adapted[1])),
                                200.0 * (f(adapted[1]) - f(adapted[2] / d50[2]))};

    Pigmo::ColorBook book;
    ASSERT_TRUE(Pigmo::ReadColorBook(
        Write("d65.cxf",
              CxF3(Object("x", ColorValues(Lab(given[0], given[1], given[2]))), Conditions("CS1", kD65)))
            .c_str(),
        book, nullptr));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(book.colors[0].GetLab()[i], expected[i], 2e-3) << i;
    // Guards against a reader that passes the values through unchanged, which could otherwise fall
    // within the tolerance for a near-neutral color.
    EXPECT_GT(std::fabs(book.colors[0].GetLab()[1] - given[1]), 1.0);  // the adaptation did something
}

// An object may leave its name empty; the Id the schema requires names it then.
TEST_F(CxF3Book, AnObjectWithoutANameIsKnownByItsId) {
    Pigmo::ColorBook book;
    ASSERT_TRUE(Pigmo::ReadColorBook(
        Write("b.cxf", CxF3("<cc:Object ObjectType=\"Target\" Name=\"\" Id=\"patch-7\">" +
                                ColorValues(Lab(50, 0, 0)) + "</cc:Object>",
                            Conditions("CS1")))
            .c_str(),
        book, nullptr));
    ASSERT_EQ(book.colors.size(), 1u);
    EXPECT_STREQ(book.colors[0].GetName(), "patch-7");
}

// The same objects, whatever prefix the file uses or none, in document order with their types.
TEST_F(CxF3Book, NamespaceNotPrefixAndTheFilesDescription) {
    const std::string objects = Object("One", ColorValues(Lab(10, 1, 2)), "Target") +
                                Object("Two", ColorValues(Lab(20, 3, 4)), "") +
                                Object("Three", ColorValues(Lab(30, 5, 6)), "Colorant");
    // The same objects are read under "cc", under "x" and under the default namespace, so matching
    // has to go by namespace and not by prefix text.
    for (const std::string prefix : {"cc", "x", ""}) {
        Pigmo::ColorBook book;
        ASSERT_TRUE(Pigmo::ReadColorBook(Write("Book Name.cxf", CxF3(objects, kStandard, prefix)).c_str(),
                                         book, nullptr))
            << prefix;
        // The book's name comes from FileInformation's Description, and ReadPaletteName reads that
        // same name without loading the colors.
        EXPECT_EQ(book.name, "Measured");
        ASSERT_EQ(book.colors.size(), 3u) << prefix;
        const char* categories[] = {"Target", "Default", "Colorant"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_STREQ(book.colors[i].GetCategory(), categories[i]);
            EXPECT_FLOAT_EQ(book.colors[i].GetLab()[0], 10.0f * (i + 1));
        }
        std::string name;
        ASSERT_TRUE(Pigmo::ReadPaletteName((root_ + "/Book Name.cxf").c_str(), name, nullptr));
        EXPECT_EQ(name, "Measured");
    }

    Pigmo::ColorBook empty;
    // An empty information argument drops FileInformation, so the name falls back to the file name
    // without its extension.
    const std::string path = Write("Empty Book.cxf", CxF3("", kStandard, "cc", ""));
    ASSERT_TRUE(Pigmo::ReadColorBook(path.c_str(), empty, nullptr));
    EXPECT_EQ(empty.name, "Empty Book");
    EXPECT_TRUE(empty.colors.empty());
    EXPECT_TRUE(empty.warnings.empty());
}

TEST_F(CxF3Book, OneWarningPerKindNamesTheFirstFive) {
    std::string objects;
    // Seven objects with 31-band spectra each need resampling, and they should share one warning.
    for (int i = 1; i <= 7; ++i)
        objects += Object("c" + std::to_string(i), ColorValues(Reflectance(Sampled(380, 10, 31, Wave))));
    Pigmo::ColorBook book;
    ASSERT_TRUE(Pigmo::ReadColorBook(
        Write("seven.cxf", CxF3(objects + Object("plain", ""), kStandard)).c_str(), book, nullptr));
    // Two kinds of problem give two warnings. The first warning names five colors and counts the
    // rest, and the single color without values is reported in the singular.
    ASSERT_EQ(book.warnings.size(), 2u);
    EXPECT_TRUE(book.warnings[0].starts_with("7 colors have a reflectance spectrum on another grid"))
        << book.warnings[0];
    EXPECT_TRUE(book.warnings[0].ends_with(": c1; c2; c3; c4; c5; and 2 more")) << book.warnings[0];
    EXPECT_TRUE(book.warnings[1].starts_with("1 color has no CIELAB")) << book.warnings[1];
}

// A measured book: the CIE test-color samples as an instrument reports them, 31 bands from 380 to
// 680 nm, with the CIELAB of their whole 36-band curves. Without that CIELAB, the curves (held flat
// beyond 680 nm) give it back within 0.2 CIEDE2000.
TEST_F(CxF3Book, ThirtyOneBandBookGivesItsOwnCIELABFromTheCurves) {
    std::vector<ColorInformation> samples;
    ASSERT_TRUE(Pigmo::LoadColorBook(PIGMO_PALETTE_SOURCE_DIR "Test Color Samples.cxf", samples, nullptr));
    ASSERT_EQ(samples.size(), 15u);
    std::vector<std::vector<double>> labs;
    std::string measured, curvesOnly;
    for (const ColorInformation& sample : samples) {
        // Each shipped sample is read as its full 36-band curve.
        const std::vector<double> curve(sample.GetSpectralReflectance(),
                                        sample.GetSpectralReflectance() + 36);
        double lab[3];
        ASSERT_EQ(BPConvert36BandSpectral2LabD502(curve.data(), lab), 1);
        labs.push_back({lab[0], lab[1], lab[2]});
        // Only the first 31 bands, 380 to 680 nm, are written, as the instrument would report
        // them.
        const std::string spectrum = Reflectance({curve.begin(), curve.begin() + 31});
        // The measured book pairs the cut spectrum with the CIELAB of the whole curve; the
        // curves-only book leaves the reader to derive CIELAB from the 31 bands, held flat beyond
        // 680 nm.
        measured += Object(sample.GetName(), ColorValues(Lab(lab[0], lab[1], lab[2]) + spectrum), "Target");
        curvesOnly += Object(sample.GetName(), ColorValues(spectrum), "Target");
    }
    Pigmo::ColorBook withLab, withoutLab;
    ASSERT_TRUE(
        Pigmo::ReadColorBook(Write("measured.cxf", CxF3(measured, kStandard)).c_str(), withLab, nullptr));
    ASSERT_TRUE(
        Pigmo::ReadColorBook(Write("curves.cxf", CxF3(curvesOnly, kStandard)).c_str(), withoutLab, nullptr));
    ASSERT_EQ(withoutLab.colors.size(), samples.size());
    double worst = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double given[3] = {withLab.colors[i].GetLab()[0], withLab.colors[i].GetLab()[1],
                                 withLab.colors[i].GetLab()[2]};
        const double fromCurve[3] = {withoutLab.colors[i].GetLab()[0], withoutLab.colors[i].GetLab()[1],
                                     withoutLab.colors[i].GetLab()[2]};
        // A given CIELAB must be kept unchanged even when a spectrum is present.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(given[k], labs[i][k], 1e-4);
        // CIEDE2000 with unit weights for lightness, chroma and hue.
        worst = std::max(worst, BPCalculateDeltaE2000(given, fromCurve, 1.0, 1.0, 1.0));
    }
    EXPECT_LT(worst, 0.2);
    EXPECT_GT(worst, 0.0);  // the cut curves do lose something
}

}  // namespace
