/*
 * Turns each CxF3 object into one color record, plus warnings about what had to be changed or
 * assumed. CxF3Book first maps every ColorSpecification Id to a Conditions, which holds the
 * observer, the illuminant white and the wavelength range. Read is then called once per object. It
 * picks one CIELAB value, fits at most one spectrum and uses sRGB only when nothing measured
 * exists; every other value becomes a tag. Each Read adds the object's notes to the book's
 * NamedColors lists, and Warn reports those lists once, after the last color. Conditions are
 * shared by every value that refers to the same Id, and each builds its translator lazily, so
 * adapting to D50 reuses one translator across objects.
 */
#include "colorbook/CxF3Reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "colorbook/BookSpectrum.h"
#include "colorbook/BookValues.h"
#include "colorbook/NamedColors.h"
#include "engine/ColorSpaceTable.h"
#include "engine/ColorTranslator.h"

namespace Pigmo {

namespace {

// Passed as the default to as_double, so a missing or unparsable attribute becomes NaN, which the
// isfinite and "> 0" tests later reject.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// Longest tag a color value becomes; beyond it the text is cut.
constexpr std::size_t kTagLimit = 200;

// Drops everything up to the first colon, so "cc:Observer" becomes "Observer"; a name without a
// colon is returned as it is.
std::string_view LocalName(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Cut to the tag limit, at a character boundary.
std::string Limited(std::string text) {
    // Text of 200 bytes or fewer is returned unchanged, without the "...".
    if (text.size() <= kTagLimit) return text;
    // Steps back from byte 200 over UTF-8 continuation bytes (10xxxxxx), so the cut falls before a
    // lead byte and never splits a multibyte character.
    std::size_t cut = kTagLimit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "...";
}

// Counts the starts of runs of non-space characters: "  1 2  3" gives 3, and empty or all-space
// text gives 0.
std::size_t WordCount(std::string_view text) {
    std::size_t count = 0;
    bool inWord = false;
    for (const char c : text) {
        const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        count += !space && !inWord;
        inWord = !space;
    }
    return count;
}

// "Local a, Child b, ..." of an element's attributes (but its ColorSpecification reference) and children.
std::string Parts(const pugi::xml_node& element, int depth) {
    std::string parts;
    const auto add = [&parts](std::string_view part) {
        if (!parts.empty()) parts += ", ";
        parts += part;
    };
    // The limit is checked before each addition, so one attribute may carry the text past it;
    // Limited cuts it afterwards.
    for (const pugi::xml_attribute attribute : element.attributes())
        if (std::strcmp(attribute.name(), "ColorSpecification") != 0 && parts.size() <= kTagLimit)
            add(std::string(attribute.name()) + " " + attribute.value());
    if (const char* text = TextOf(element)) {
        const std::size_t words = WordCount(text);
        // A spectrum's list of values is summed up as a count, for example "36 values", instead of
        // being copied into the tag.
        add(words > 1 ? std::to_string(words) + " values" : std::string(text));
    }
    for (const pugi::xml_node child : element.children()) {
        // Stops adding children once the text is past the limit, which keeps large values cheap to
        // describe.
        if (parts.size() > kTagLimit) break;
        if (child.type() != pugi::node_element) continue;
        const std::string name(LocalName(child.name()));
        // A child with element children is expanded in parentheses only while depth is below 2, so
        // at most three levels are shown. Deeper children, and leaf children, appear as their name
        // and their own text.
        if (child.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; }) &&
            depth < 2)
            add(name + " (" + Parts(child, depth + 1) + ")");
        else
            add(name + " " + (TextOf(child) != nullptr ? TextOf(child) : ""));
    }
    return parts;
}

// A color value the record does not take, kept as a tag.
std::string ValueTag(const pugi::xml_node& value) {
    // For example, a ColorCMYK with children Cyan 0 and Magenta 100 becomes "ColorCMYK: Cyan 0,
    // Magenta 100". A value with no attributes, text or children is reduced to its local name.
    const std::string parts = Parts(value, 0);
    return Limited(std::string(LocalName(value.name())) + (parts.empty() ? "" : ": " + parts));
}

// How the values that refer to one ColorSpecification were measured.
class Conditions {
public:
    Conditions() = default;  // D50, 2 degrees, no wavelength range

    // Any part the specification lacks keeps its default: D50, 2_Degree, a known white and a NaN
    // range. A CustomIlluminant wins over a named Illuminant. If no white can be found for a
    // non-D50 illuminant, knownWhite_ turns false and Read keeps that CIELAB unconverted.
    explicit Conditions(const pugi::xml_node& conditions) {
        const pugi::xml_node tristimulus = conditions.child("cc:TristimulusSpec");
        if (const pugi::xml_node observer = tristimulus.child("cc:Observer")) observer_ = Named(observer);
        if (const pugi::xml_node custom = tristimulus.child("cc:CustomIlluminant")) {
            // A custom illuminant gets its white only from its X, Y, Z attributes; there is no
            // name to look up.
            illuminant_ = "CustomIlluminant";
            knownWhite_ = WhiteFromAttributes(custom);
        } else if (const pugi::xml_node illuminant = tristimulus.child("cc:Illuminant")) {
            illuminant_ = Named(illuminant);
            // D50 keeps the default white. Any other name tries the element's own X, Y, Z first,
            // then the engine's table.
            if (illuminant_ != "D50") knownWhite_ = WhiteFromAttributes(illuminant) || WhiteFromName();
        }
        const pugi::xml_node range = conditions.child("cc:MeasurementSpec").child("cc:WavelengthRange");
        // The wavelength range is optional; a missing attribute leaves NaN, and ReadSpectrum
        // replaces NaN with 380 nm by 10 nm.
        if (const pugi::xml_attribute start = range.attribute("StartWL")) start_ = start.as_double(kNoValue);
        if (const pugi::xml_attribute step = range.attribute("Increment"))
            increment_ = step.as_double(kNoValue);
    }

    // Both tests compare the exact, case-sensitive text, so "2_degree" or an unnamed observer does
    // not count as two degrees.
    bool TwoDegrees() const { return observer_ == "2_Degree"; }
    bool D50() const { return illuminant_ == "D50"; }
    bool KnownWhite() const { return knownWhite_; }
    const std::string& Illuminant() const { return illuminant_; }
    const std::string& Observer() const { return observer_; }
    double Start() const { return start_; }
    double Increment() const { return increment_; }

    // CIELAB relative to this illuminant's white, adapted to D50 with Bradford through the engine.
    void ToD50(float (&lab)[3]) {
        // D50 values are left as they are, and no translator is ever built for them, so standard_
        // never builds one.
        if (D50()) return;
        // Built on the first non-D50 call and kept, so later values and objects referring to the
        // same specification reuse it.
        if (!translator_) {
            ColorSpaceStruct source, destination;
            source.SetType(ColorSpaceCode::Lab);
            destination.SetType(ColorSpaceCode::Lab);  // its default white is D50
            // white_ holds X/Y, 1 and Z/Y, the white of this specification's illuminant.
            std::copy(white_, white_ + 3, source.whitePoint);
            translator_ = std::make_unique<cColorTranslator>();
            translator_->SetAdaptation(AdaptationMethod::Bradford);
            translator_->SetSource(source);
            translator_->SetDestination(destination);
        }
        const double in[3] = {lab[0], lab[1], lab[2]};
        double out[3];
        // When Translate fails, lab keeps the unadapted values it came in with.
        if (translator_->Translate(in, out) != 0) return;
        for (int i = 0; i < 3; ++i) lab[i] = FiniteFloat(out[i]);
    }

private:
    // An empty or missing name becomes "unnamed". Illuminant() and Observer() are therefore never
    // empty, so the notes Read sets from them always produce a warning.
    static std::string Named(const pugi::xml_node& element) {
        const char* text = TextOf(element);
        return text != nullptr && *text != 0 ? text : "unnamed";
    }

    // A white point the file gives itself, in any scale of Y.
    bool WhiteFromAttributes(const pugi::xml_node& illuminant) {
        // Dividing by Y makes any scale work: X 96, Y 100, Z 82 gives 0.96, 1, 0.82. On any
        // failure white_ is left untouched and false is returned.
        const double x = illuminant.attribute("X").as_double(kNoValue);
        const double y = illuminant.attribute("Y").as_double(kNoValue);
        const double z = illuminant.attribute("Z").as_double(kNoValue);
        if (!(x > 0.0 && y > 0.0 && z > 0.0) || !std::isfinite(x / y) || !std::isfinite(z / y)) return false;
        white_[0] = x / y;
        white_[2] = z / y;
        return true;
    }

    // The 2-degree white of a named illuminant ("D65", "F11"), as the engine tabulates or computes it.
    bool WhiteFromName() {
        // The table is searched in lower case, so "D65" and "d65" both match.
        std::string name = illuminant_;
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const NamedIlluminant* known = cColorSpaceTable::FindIlluminant(name);
        // Illuminants that the table defines by a colour temperature are not looked up here; they
        // count as an unknown white.
        if (known == nullptr || known->ByTemperature()) return false;
        IlluminantStruct illuminant;
        illuminant.SetIlluminant(known->kind, known->temperature);
        std::copy(illuminant.relativeWhite, illuminant.relativeWhite + 3, white_);
        return illuminant.kind != 0;
    }

    std::string illuminant_ = "D50";
    std::string observer_ = "2_Degree";
    bool knownWhite_ = true;
    // D50's white with Y scaled to 1. Because white_[1] is never written, it stays 1 for every
    // illuminant.
    double white_[3] = {0.96422, 1.0, 0.82521};
    double start_ = kNoValue;
    double increment_ = kNoValue;
    std::unique_ptr<cColorTranslator> translator_;
};

// conditions points into the book's conditions_ map or at standard_. Map entries do not move when
// others are inserted, so the pointer stays valid for as long as the book exists.
struct LabValue {
    float lab[3];
    Conditions* conditions;
    std::string tag;
};

// What one object needed, for the warnings.
struct ObjectNotes {
    std::string dangling;  // the first missing or unknown reference
    // These flags come from ReadSpectrum; unusable is set by any spectrum of the object that fails
    // to fit, even when a later one succeeds.
    bool resampled = false;
    bool averaged = false;
    bool unranged = false;
    bool unusable = false;
    std::string illuminant;  // of CIELAB kept at D50 for want of a white
    std::string adapted;     // of CIELAB adapted to D50
    std::string observer;    // of CIELAB kept for another observer
};

class CxF3Book {
public:
    explicit CxF3Book(const pugi::xml_node& resources) {
        for (const pugi::xml_node conditions :
             resources.child("cc:ColorSpecificationCollection").children("cc:ColorSpecification")) {
            // try_emplace keeps the first ColorSpecification for a duplicated Id and ignores the
            // later ones.
            conditions_.try_emplace(conditions.attribute("Id").value(), conditions);
        }
    }

    ColorInformation Read(const pugi::xml_node& object);
    void Warn(ColorBookVisitor& visitor) const;

private:
    Conditions& ConditionsOf(const pugi::xml_node& value, ObjectNotes& notes);
    bool ReadSpectrum(const pugi::xml_node& value, ObjectNotes& notes, std::vector<float>& curve);
    void Note(const std::string& name, const ObjectNotes& notes);

    // The transparent comparator lets ConditionsOf look up an Id by string_view without building a
    // string.
    std::map<std::string, Conditions, std::less<>> conditions_;
    // Holds the default D50, 2-degree conditions, shared by every value whose reference cannot be
    // resolved.
    Conditions standard_;
    // One list per warning line in Warn; colorless_ is filled by Read itself rather than by Note.
    NamedColors resampled_, averaged_, unranged_, unusable_, dangling_, illuminant_, adapted_, observer_,
        colorless_;
};

Conditions& CxF3Book::ConditionsOf(const pugi::xml_node& value, ObjectNotes& notes) {
    const pugi::xml_attribute reference = value.attribute("ColorSpecification");
    const auto found = conditions_.find(std::string_view(reference.value()));
    if (found != conditions_.end()) return found->second;
    // Only the first unresolved reference of an object is described; later ones still get
    // standard_ but add no detail.
    if (notes.dangling.empty()) {
        if (!reference) {
            notes.dangling = "no ColorSpecification";
        } else {
            notes.dangling = "ColorSpecification '" + std::string(reference.value()) + "'";
            // References are case-sensitive; say so when only the case is wrong.
            const auto sameLetters = [&](const auto& entry) {
                return entry.first.size() == std::strlen(reference.value()) &&
                       std::equal(entry.first.begin(), entry.first.end(), reference.value(),
                                  [](char a, char b) {
                                      return std::tolower(static_cast<unsigned char>(a)) ==
                                             std::tolower(static_cast<unsigned char>(b));
                                  });
            };
            // Finds an Id that differs only in ASCII case. For example, "spec1" against a stored
            // "Spec1" gives the detail "ColorSpecification 'spec1', not 'Spec1'".
            const auto similar = std::find_if(conditions_.begin(), conditions_.end(), sameLetters);
            if (similar != conditions_.end()) notes.dangling += ", not '" + similar->first + "'";
        }
    }
    return standard_;
}

bool CxF3Book::ReadSpectrum(const pugi::xml_node& value, ObjectNotes& notes, std::vector<float>& curve) {
    std::vector<SpectralPoint> points;
    // A CustomSpectrum carries its own wavelength for each point. A ReflectanceSpectrum is a list
    // of values placed on a grid taken from its own StartWL, or else the specification's StartWL,
    // with the specification's Increment as the step.
    if (std::strcmp(value.name(), "cc:CustomSpectrum") == 0) {
        for (const pugi::xml_node point : value.children("cc:SpectralPoint")) {
            const char* text = TextOf(point);
            char* end = nullptr;
            const double reflectance = text != nullptr ? std::strtod(text, &end) : kNoValue;
            points.push_back({point.attribute("WL").as_double(kNoValue),
                              end != nullptr && *end == 0 && end != text ? reflectance : kNoValue});
        }
    } else {
        const Conditions& conditions = ConditionsOf(value, notes);
        const pugi::xml_attribute startAttribute = value.attribute("StartWL");
        double start = startAttribute ? startAttribute.as_double(kNoValue) : conditions.Start();
        double step = conditions.Increment();
        // When the start or step is unusable, the spectrum is still read from 380 nm in 10 nm
        // steps and flagged as unranged.
        if (!std::isfinite(start) || !(step > 0.0) || !std::isfinite(step)) {
            notes.unranged = true;
            if (!std::isfinite(start)) start = 380.0;
            if (!(step > 0.0) || !std::isfinite(step)) step = 10.0;
        }
        const char* text = TextOf(value);
        for (const char* at = text != nullptr ? text : ""; *at != 0;) {
            char* end = nullptr;
            const double reflectance = std::strtod(at, &end);
            // A token counts only when a blank or the end follows it. With start 400 and step 20,
            // "0.1 0.2 x" gives points at 400 and 420, then a NaN point at 440, and reading stops
            // there.
            const bool number = end != at && (*end == 0 || std::isspace(static_cast<unsigned char>(*end)));
            points.push_back(
                {start + step * static_cast<double>(points.size()), number ? reflectance : kNoValue});
            if (!number) break;
            at = end;
            while (std::isspace(static_cast<unsigned char>(*at))) ++at;
        }
    }
    SpectrumFit fit;
    // FitToBookBands fills curve with the record's bands. When it fails, the spectrum is noted as
    // unusable, and Read treats the value as a tag and may try a later spectrum.
    if (!FitToBookBands(std::move(points), curve, fit)) {
        notes.unusable = true;
        return false;
    }
    notes.resampled |= fit.resampled;
    notes.averaged |= fit.averaged;
    return true;
}

ColorInformation CxF3Book::Read(const pugi::xml_node& object) {
    static const char* const kLabNames[3] = {"cc:L", "cc:A", "cc:B"};
    static const char* const kRGBNames[3] = {"cc:R", "cc:G", "cc:B"};
    ObjectNotes notes;
    std::vector<std::string> tags;
    if (const char* comment = TextOf(object.child("cc:Comment")); comment != nullptr && *comment != 0)
        tags.push_back(Limited(comment));
    for (const pugi::xml_node collection : object.children("cc:TagCollection"))
        for (const pugi::xml_node tag : collection.children("cc:Tag"))
            tags.push_back(
                Limited(std::string(tag.attribute("Name").value()) + ": " + tag.attribute("Value").value()));

    std::vector<LabValue> labs;
    std::vector<float> curve;
    bool hasCurve = false, hasRGB = false;
    float rgb[3] = {0, 0, 0};
    std::string rgbTag;
    // Every readable ColorCIELab is kept as a candidate. Only the first spectrum that fits and the
    // first sRGB that reads are taken. Values of any other kind, values that fail to read, and
    // later spectra or sRGB values all become tags.
    for (const pugi::xml_node value : object.child("cc:ColorValues").children()) {
        if (value.type() != pugi::node_element) continue;
        const std::string_view name = value.name();
        LabValue lab{};
        if (name == "cc:ColorCIELab" && ReadTriple(value, kLabNames, lab.lab)) {
            lab.conditions = &ConditionsOf(value, notes);
            lab.tag = ValueTag(value);
            labs.push_back(std::move(lab));
        } else if ((name == "cc:ReflectanceSpectrum" || name == "cc:CustomSpectrum") && !hasCurve &&
                   ReadSpectrum(value, notes, curve)) {
            hasCurve = true;
        } else if (name == "cc:ColorSRGB" && !hasRGB && ReadTriple(value, kRGBNames, rgb)) {
            // Channels are rescaled to 0..255: R 0.5 with MaxRange 1 becomes 127.5. A MaxRange
            // that is not above zero, including NaN, sets every channel to 0.
            const double range = value.child("cc:MaxRange") ? NumberOf(value.child("cc:MaxRange")) : 255.0;
            for (float& channel : rgb) channel = range > 0.0 ? FiniteFloat(channel / range * 255.0) : 0.0f;
            hasRGB = true;
            rgbTag = ValueTag(value);
        } else {
            tags.push_back(ValueTag(value));
        }
    }
    // Device values are never used as the color; each one only becomes a tag.
    for (const pugi::xml_node value : object.child("cc:DeviceColorValues").children())
        if (value.type() == pugi::node_element) tags.push_back(ValueTag(value));

    // The CIELAB measured for D50 and 2 degrees, else the first for 2 degrees, else the first.
    auto chosen = std::find_if(labs.begin(), labs.end(), [](const LabValue& v) {
        return v.conditions->D50() && v.conditions->TwoDegrees();
    });
    if (chosen == labs.end())
        chosen = std::find_if(labs.begin(), labs.end(),
                              [](const LabValue& v) { return v.conditions->TwoDegrees(); });
    if (chosen == labs.end()) chosen = labs.begin();
    bool hasLab = chosen != labs.end();
    if (hasLab) {
        Conditions& conditions = *chosen->conditions;
        // There are four outcomes. A 2-degree value with a known white is adapted to D50.
        // Otherwise a spectrum, if there is one, replaces the CIELAB. Without a spectrum, another
        // observer's value is kept and noted. A 2-degree value with an unknown white is kept as if
        // it were D50 and noted.
        const bool convertible = conditions.TwoDegrees() && conditions.KnownWhite();
        if (convertible) {
            // Adapts in place, so the record receives the adapted L*, a*, b*.
            conditions.ToD50(chosen->lab);
            if (!conditions.D50()) notes.adapted = conditions.Illuminant();
        } else if (hasCurve) {
            hasLab = false;  // the curve gives it for D50 and 2 degrees
        } else if (!conditions.TwoDegrees()) {
            notes.observer = conditions.Observer();
        } else {
            notes.illuminant = conditions.Illuminant();
        }
    }
    // All unchosen CIELAB values become tags, and so does the chosen one when the spectrum
    // replaced it.
    for (auto lab = labs.begin(); lab != labs.end(); ++lab)
        if (lab != chosen || !hasLab) tags.push_back(lab->tag);
    // Beside a measurement, RGB is only the device value a patch was printed with.
    const bool useRGB = hasRGB && !hasLab && !hasCurve;
    if (hasRGB && !useRGB) tags.push_back(rgbTag);

    // An object without a name is known by its Id, which the schema requires.
    const char* name = object.attribute("Name").value();
    // When Name is empty the Id is used instead, and "Unnamed" only when both are empty.
    if (*name == 0) name = object.attribute("Id").value();
    const std::string category = object.attribute("ObjectType").value();
    const ColorInformation color(
        *name != 0 ? name : "Unnamed", category.empty() ? "Default" : category.c_str(),
        hasLab ? chosen->lab : nullptr, useRGB ? rgb : nullptr, hasCurve ? curve.data() : nullptr,
        hasCurve ? ColorInformation::kBandCount : 0, &tags);
    // Notes are filed under the record's final name, so each warning names the color the way the
    // book lists it.
    Note(color.GetName(), notes);
    // An object with no CIELAB, no spectrum and no sRGB in use goes to the colorless warning.
    if (!hasLab && !hasCurve && !useRGB) colorless_.Add(color.GetName());
    return color;
}

void CxF3Book::Note(const std::string& name, const ObjectNotes& notes) {
    // Each non-empty note adds the color to its list once. The string notes become the detail
    // shown in parentheses.
    if (!notes.dangling.empty()) dangling_.Add(name, notes.dangling);
    if (notes.resampled) resampled_.Add(name);
    if (notes.averaged) averaged_.Add(name);
    if (notes.unranged) unranged_.Add(name);
    if (notes.unusable) unusable_.Add(name);
    if (!notes.illuminant.empty()) illuminant_.Add(name, notes.illuminant);
    if (!notes.adapted.empty()) adapted_.Add(name, notes.adapted);
    if (!notes.observer.empty()) observer_.Add(name, notes.observer);
}

void CxF3Book::Warn(ColorBookVisitor& visitor) const {
    // Warnings are emitted in this fixed order, and a line appears only for a list that has at
    // least one color.
    const std::pair<const NamedColors*, const char*> warnings[] = {
        {&resampled_,
         "a reflectance spectrum on another grid than 36 bands from 380 to 730 nm by 10 nm, resampled onto "
         "it "
         "(interpolated, the ends extended with the nearest measured value)"},
        {&averaged_, "several spectral points at one wavelength, averaged"},
        {&unranged_, "a reflectance spectrum without its wavelength range, read as from 380 nm by 10 nm"},
        {&unusable_,
         "a spectrum that cannot be used (fewer than two points, or a value that is not a number)"},
        {&dangling_, "a value whose ColorSpecification is not in the file, taken as D50, 2 degrees"},
        {&illuminant_, "CIELAB under an illuminant of unknown white, taken as D50"},
        {&adapted_, "CIELAB measured under another illuminant than D50, adapted to D50 with Bradford"},
        {&observer_,
         "CIELAB for another observer than 2 degrees and no spectrum, kept as it is: it cannot be converted"},
        {&colorless_, "no CIELAB, sRGB or reflectance spectrum, so no display color"},
    };
    for (const auto& [colors, what] : warnings)
        if (colors->Count() > 0) visitor.Warning(colors->Text(what));
}

}  // namespace

// Walks the object collections twice. The first pass only counts objects, so Begin receives the
// total before any Color. Only "cc:Object" children of a "cc:ObjectCollection" directly under
// "cc:Resources" are read, and warnings follow the last color.
void ReadCxF3Book(const pugi::xml_document& document, const std::string& stem, ColorBookVisitor& visitor) {
    const pugi::xml_node resources = document.document_element().child("cc:Resources");
    CxF3Book book(resources);
    std::size_t count = 0;
    for (const pugi::xml_node collection : resources.children("cc:ObjectCollection")) {
        const auto objects = collection.children("cc:Object");
        count += static_cast<std::size_t>(std::distance(objects.begin(), objects.end()));
    }
    visitor.Begin(CxF3BookName(document, stem), count);
    for (const pugi::xml_node collection : resources.children("cc:ObjectCollection"))
        for (const pugi::xml_node object : collection.children("cc:Object"))
            visitor.Color(book.Read(object), {});
    book.Warn(visitor);
}

std::string CxF3BookName(const pugi::xml_document& document, const std::string& stem, bool complete) {
    const pugi::xml_node information = document.document_element().child("cc:FileInformation");
    const char* description = TextOf(information.child("cc:Description"));
    // When the document was cut short, the description is trusted only if FileInformation has a
    // following sibling, that is, if parsing got past its end; otherwise the description could be
    // truncated, and stem is used.
    if (description == nullptr || *description == 0 || (!complete && !information.next_sibling()))
        return stem;
    return description;
}

}  // namespace Pigmo
