/*
 * Reads a CxF 2.1 document, whose element names carry the CxF: prefix, into color records handed
 * to a visitor one at a time. ReadCxF2Book selects the colors and names the book after the first
 * palette. For each color, ReadColorChild gathers its element children into a ColorFields, and
 * ReadColor then builds the record. Wavelength attributes travel beside the record, not inside it.
 */
#include "colorbook/CxF2Reader.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "colorbook/BookValues.h"

namespace Pigmo {

namespace {

// What one color element gives, gathered before the record is built. The has flags tell a zero
// triple read from the book apart from none, and category points into the document's text.
struct ColorFields {
    const char* category = nullptr;
    float lab[3] = {0, 0, 0};
    float rgb[3] = {0, 0, 0};
    bool hasLab = false;
    bool hasRGB = false;
    std::vector<float> curve;
    std::vector<double> wavelengths;  // one per curve value
    std::vector<std::string> tags;
};

// Only attributes named "category" or "tags" are used. A later category replaces an earlier one,
// while every tags attribute adds its string values, skipping those without text.
void ReadCustomAttribute(const pugi::xml_node& attribute, ColorFields& fields) {
    const char* name = TextOf(attribute.child("CxF:Name"));
    if (name == nullptr) return;
    const pugi::xml_node choice = attribute.child("CxF:ValueChoice");
    if (std::strcmp(name, "category") == 0) {
        if (const char* category = TextOf(choice.child("CxF:StringValue"))) fields.category = category;
    } else if (std::strcmp(name, "tags") == 0) {
        for (const pugi::xml_node value : choice.children("CxF:StringValue"))
            if (const char* tag = TextOf(value)) fields.tags.emplace_back(tag);
    }
}

void ReadColorChild(const pugi::xml_node& child, ColorFields& fields) {
    static const char* const kLabNames[3] = {"CxF:L", "CxF:A", "CxF:B"};
    static const char* const kRGBNames[3] = {"CxF:Red", "CxF:Green", "CxF:Blue"};
    const char* name = child.name();
    if (std::strcmp(name, "CxF:CustomAttribute") == 0) {
        ReadCustomAttribute(child, fields);
    } else if (std::strcmp(name, "CxF:ColorSpaceCIELab") == 0) {
        // Read into a temporary so an incomplete triple leaves an earlier one in place; of
        // several, the last complete one wins.
        float lab[3];
        if (ReadTriple(child, kLabNames, lab)) {
            std::copy(lab, lab + 3, fields.lab);
            fields.hasLab = true;
        }
    } else if (std::strcmp(name, "CxF:ColorSpaceSRGB") == 0) {
        float rgb[3];
        if (ReadTriple(child, kRGBNames, rgb)) {
            // Books hold sRGB on 0..1; records take it on 0..255.
            for (int i = 0; i < 3; ++i) fields.rgb[i] = FiniteFloat(rgb[i] * 255.0);
            fields.hasRGB = true;
        }
    } else if (std::strcmp(name, "CxF:ColorSpaceSpectral") == 0) {
        // Each point adds one value and one wavelength, so both lists stay the same length. A
        // point without text reads 0, and one without a Wavelength attribute gets NaN.
        for (const pugi::xml_node point : child.children("CxF:ReflectancePoint")) {
            fields.curve.push_back(NumberOf(point));
            const pugi::xml_attribute wavelength = point.attribute("Wavelength");
            fields.wavelengths.push_back(wavelength ? std::strtod(wavelength.value(), nullptr)
                                                    : std::numeric_limits<double>::quiet_NaN());
        }
    }
}

// The record of one color element; wavelengths receives its points' wavelength attributes.
ColorInformation ReadColor(const pugi::xml_node& color, std::vector<double>& wavelengths) {
    ColorFields fields;
    for (const pugi::xml_node child : color.children())
        if (child.type() == pugi::node_element) ReadColorChild(child, fields);
    const pugi::xml_attribute name = color.attribute("ColorName");
    const int count = static_cast<int>(fields.curve.size());
    // The caller's vector is replaced for every color, so it never carries a previous color's
    // points.
    wavelengths = std::move(fields.wavelengths);
    // A curve of fewer than two points is passed as null, so no curve is kept; the constructor
    // derives CIELAB only from exactly 36 values.
    return ColorInformation(name ? name.value() : "Unnamed", fields.category ? fields.category : "Default",
                            fields.hasLab ? fields.lab : nullptr, fields.hasRGB ? fields.rgb : nullptr,
                            count >= 2 ? fields.curve.data() : nullptr, count, &fields.tags);
}

}  // namespace

void FindPaletteName(const pugi::xml_document& document, std::string& name) {
    static const pugi::xpath_query palettes("/CxF:CxF/CxF:Palette");
    const pugi::xpath_node_set nodes = palettes.evaluate_node_set(document.document_element());
    // name is left as it is when there is no palette; a palette without the attribute gives an
    // empty name.
    if (!nodes.empty()) name = nodes.first().node().attribute("PaletteName").value();
}

void ReadCxF2Book(const pugi::xml_document& document, ColorBookVisitor& visitor) {
    // The "//" lets ColorSets sit at any depth under a palette, while Color elements must be their
    // direct children.
    static const pugi::xpath_query colors("/CxF:CxF/CxF:Palette//CxF:ColorSet/CxF:Color");
    const pugi::xpath_node_set nodes = colors.evaluate_node_set(document.document_element());
    std::string palette;
    FindPaletteName(document, palette);
    // Begin gets the number of selected nodes before any color is read.
    visitor.Begin(palette, nodes.size());
    std::vector<double> wavelengths;
    for (const pugi::xpath_node& node : nodes) {
        if (!node.node()) continue;
        const ColorInformation color = ReadColor(node.node(), wavelengths);
        visitor.Color(color, wavelengths);
    }
}

}  // namespace Pigmo
