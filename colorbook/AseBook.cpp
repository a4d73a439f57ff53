/*
 * Reads Adobe Swatch Exchange bytes into a color-book visitor and encodes records back into that
 * format. Fields reads big-endian integers, floats and UTF-16 names off a byte view. AseWalk goes
 * over the blocks twice: first with no visitor, to check every block and count the swatches of
 * known models, then with the visitor, to hand each swatch on while collecting the names of
 * unknown-model and CMYK swatches for Warn. ReadAseBook keeps that order: check, Begin with the
 * count, hand on, then warn. The encoder writes a header and a flat list of group and swatch
 * blocks, with fields in the order ReadSwatch reads them.
 */
#include "colorbook/AseBook.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>

#include "colorbook/BookValues.h"
#include "colorbook/NamedColors.h"

namespace Pigmo {

namespace {

// Block types. The reader skips any other type.
constexpr std::uint16_t kSwatchBlock = 0x0001, kGroupStart = 0xC001, kGroupEnd = 0xC002;
// The header is the 4-byte signature, two 16-bit version numbers and a 32-bit block count. Each
// block header is a 16-bit type and a 32-bit payload length.
constexpr std::size_t kHeaderSize = 12, kBlockHeaderSize = 6;
constexpr std::uint16_t kGlobal = 0, kSpot = 1, kProcess = 2;
// Indexed by the kind values above, so kKinds[kSpot] is "spot".
constexpr const char* kKinds[] = {"global", "spot", "process"};
constexpr std::string_view kInvalid = "not a valid ASE swatch file: ";

struct Model {
    std::string_view id;
    int channels;
};
// Model ids are four bytes, padded with a space where the name is shorter. channels is how many
// floats follow the id.
constexpr Model kRgb{"RGB ", 3}, kLab{"LAB ", 3}, kCmyk{"CMYK", 4}, kGray{"Gray", 1};
constexpr Model kModels[] = {kRgb, kLab, kCmyk, kGray};

// Big-endian fields one after the other; each read fails, taking nothing, past the end.
class Fields {
public:
    explicit Fields(std::string_view bytes) : bytes_(bytes) {}

    bool Take(std::size_t count, std::string_view& taken) {
        if (count > bytes_.size()) return false;
        taken = bytes_.substr(0, count);
        bytes_.remove_prefix(count);
        return true;
    }
    bool U16(std::uint16_t& value) {
        std::string_view b;
        if (!Take(2, b)) return false;
        value = static_cast<std::uint16_t>(Byte(b, 0) << 8 | Byte(b, 1));
        return true;
    }
    bool U32(std::uint32_t& value) {
        std::string_view b;
        if (!Take(4, b)) return false;
        value = Byte(b, 0) << 24 | Byte(b, 1) << 16 | Byte(b, 2) << 8 | Byte(b, 3);
        return true;
    }
    bool F32(float& value) {
        std::uint32_t bits = 0;
        if (!U32(bits)) return false;
        value = FiniteFloat(std::bit_cast<float>(bits));
        return true;
    }
    // A name: its length in UTF-16 units, terminator included, then the units.
    bool Name(std::string& name) {
        std::uint16_t units = 0;
        std::string_view text;
        // The byte count is units times two, computed in size_t. A length of 3 takes 6 bytes: two
        // characters and the terminator.
        if (!U16(units) || !Take(std::size_t{units} * 2, text)) return false;
        name = Utf8(text);
        return true;
    }

private:
    static std::uint32_t Byte(std::string_view b, std::size_t i) { return static_cast<unsigned char>(b[i]); }

    // UTF-16BE up to the first zero unit; a lone surrogate becomes U+FFFD.
    static std::string Utf8(std::string_view units) {
        std::string text;
        // An odd trailing byte is ignored, because the loop needs two bytes per unit.
        for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
            char32_t c = Byte(units, i) << 8 | Byte(units, i + 1);
            if (c == 0) break;
            // A high surrogate joins a following low one. For D83D DE00 this gives 0x10000 + (0x3D
            // << 10) + 0x200 = 0x1F600, and i steps over both units.
            if (c >= 0xD800 && c < 0xDC00 && i + 3 < units.size()) {
                const char32_t low = Byte(units, i + 2) << 8 | Byte(units, i + 3);
                if (low >= 0xDC00 && low < 0xE000) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
            // Each code point is written as UTF-8 in one to four bytes depending on its range;
            // 0x1F600 takes the four-byte branch.
            if (c < 0x80) {
                text += static_cast<char>(c);
            } else if (c < 0x800) {
                text += static_cast<char>(0xC0 | c >> 6);
                text += static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                text += static_cast<char>(0xE0 | c >> 12);
                text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
                text += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                text += static_cast<char>(0xF0 | c >> 18);
                text += static_cast<char>(0x80 | (c >> 12 & 0x3F));
                text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
                text += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return text;
    }

    // Views the caller's bytes, and the view shrinks from the front as fields are taken.
    std::string_view bytes_;
};

struct Swatch {
    std::string name;
    // Views the payload, so it stays valid only while the walked bytes do.
    std::string_view model;
    float values[4] = {};
    std::uint16_t kind = kProcess;
};

// Goes through the blocks once to check them and count the swatches, then again to hand them on.
class AseWalk {
public:
    explicit AseWalk(std::string_view bytes) : bytes_(bytes) {}

    // With visitor null only checks; false, with error told, at the first block that breaks the file.
    bool Walk(ColorBookVisitor* visitor, BookError& error);
    std::size_t Count() const { return count_; }
    void Warn(ColorBookVisitor& visitor) const {
        if (unknown_.Count() > 0) visitor.Warning(unknown_.Text("a color model that is not read, skipped"));
        if (cmyk_.Count() > 0)
            visitor.Warning(cmyk_.Text("only CMYK values, which give no color without a printing profile"));
    }

private:
    bool Fail(BookError& error, const std::string& why) const {
        return error.Line(std::string(kInvalid) + why);
    }
    static bool ReadSwatch(std::string_view payload, Swatch& swatch);
    void Hand(const Swatch& swatch, const std::string& group, ColorBookVisitor& visitor);

    std::string_view bytes_;
    // Counts swatches of known models, and only in the checking pass.
    std::size_t count_ = 0;
    // Filled only in the handing pass; Warn reports on them.
    NamedColors unknown_, cmyk_;
};

bool AseWalk::ReadSwatch(std::string_view payload, Swatch& swatch) {
    Fields fields(payload);
    // The name comes first, then the four-byte model id. A payload too short for either fails the
    // block.
    if (!fields.Name(swatch.name) || !fields.Take(4, swatch.model)) return false;
    const auto model = std::find_if(std::begin(kModels), std::end(kModels),
                                    [&](const Model& m) { return m.id == swatch.model; });
    // An unknown model reads no values and still succeeds. The caller then leaves it out of the
    // count and names it in a warning.
    if (model == std::end(kModels)) return true;
    for (int i = 0; i < model->channels; ++i)
        if (!fields.F32(swatch.values[i])) return false;
    // Some writers leave the kind out; it is then a process color.
    if (!fields.U16(swatch.kind)) swatch.kind = kProcess;
    return true;
}

void AseWalk::Hand(const Swatch& swatch, const std::string& group, ColorBookVisitor& visitor) {
    std::vector<std::string> tags;
    // A kind above 2 gets no kind tag.
    if (swatch.kind <= kProcess) tags.emplace_back(kKinds[swatch.kind]);
    float values[3];
    const float* lab = nullptr;
    const float* rgb = nullptr;
    const float* v = swatch.values;
    if (swatch.model == kLab.id) {
        // ASE stores L* on 0..1, so 0.5 becomes 50.
        values[0] = FiniteFloat(v[0] * 100.0);
        values[1] = v[1];
        values[2] = v[2];
        lab = values;
    } else if (swatch.model == kCmyk.id) {
        char text[96];
        // Values are written as percent, so 1.0 becomes 100. The swatch gets neither Lab nor RGB,
        // so it has no display color.
        std::snprintf(text, sizeof text, "CMYK %g %g %g %g", v[0] * 100.0, v[1] * 100.0, v[2] * 100.0,
                      v[3] * 100.0);
        tags.emplace_back(text);
        cmyk_.Add(swatch.name);
    } else {
        // RGB and Gray reach this branch. Gray repeats its one channel, so 0.5 becomes 127.5 on
        // each of R, G and B.
        const bool gray = swatch.model == kGray.id;
        for (int i = 0; i < 3; ++i) values[i] = FiniteFloat(v[gray ? 0 : i] * 255.0);
        rgb = values;
    }
    // A swatch outside any group is given the category "Default".
    visitor.Color(ColorInformation(swatch.name.c_str(), group.empty() ? "Default" : group.c_str(), lab, rgb,
                                   nullptr, 0, &tags),
                  {});
}

bool AseWalk::Walk(ColorBookVisitor* visitor, BookError& error) {
    if (bytes_.size() < kHeaderSize) return Fail(error, "the file ends inside its 12-byte header");
    // The major and minor version are read past the 4-byte signature; the size check above
    // guarantees they are there.
    Fields header(bytes_.substr(4));
    std::uint16_t major = 0, minor = 0;
    header.U16(major);
    header.U16(minor);
    if (major != 1)
        return Fail(error, "it is version " + std::to_string(major) + "." + std::to_string(minor) +
                               "; version 1 is read");
    std::string group;
    std::size_t block = 0;
    // Each pass restarts at byte 12 with an empty group, so both passes see the same blocks.
    for (std::size_t at = kHeaderSize; at < bytes_.size();) {
        const std::string where = "block " + std::to_string(++block) + " at byte " + std::to_string(at);
        Fields fields(bytes_.substr(at));
        std::uint16_t type = 0;
        std::uint32_t length = 0;
        // A block with fewer than 6 bytes left fails here, which also keeps room below from
        // wrapping around.
        if (!fields.U16(type) || !fields.U32(length)) return Fail(error, where + " is cut short");
        // A 100-byte file with a block at byte 90 leaves room 4, so any length above 4 is refused.
        const std::size_t room = bytes_.size() - at - kBlockHeaderSize;
        if (length > room)
            return Fail(error, where + " says it holds " + std::to_string(length) +
                                   " bytes, past the end of the file at byte " +
                                   std::to_string(bytes_.size()));
        const std::string_view payload = bytes_.substr(at + kBlockHeaderSize, length);
        at += kBlockHeaderSize + length;
        // A group start sets the category for the swatches that follow, until a group end clears
        // it; a second start replaces it.
        if (type == kGroupStart) {
            if (!Fields(payload).Name(group)) return Fail(error, where + " is shorter than its group's name");
        } else if (type == kGroupEnd) {
            group.clear();
        } else if (type == kSwatchBlock) {
            Swatch swatch;
            if (!ReadSwatch(payload, swatch)) return Fail(error, where + " is shorter than its swatch");
            const bool known = std::any_of(std::begin(kModels), std::end(kModels),
                                           [&](const Model& m) { return m.id == swatch.model; });
            // The checking pass only counts known models. The handing pass sends each known swatch
            // on, or records an unknown model by name.
            if (visitor == nullptr) {
                count_ += known;
            } else if (known) {
                Hand(swatch, group, *visitor);
            } else {
                unknown_.Add(swatch.name, std::string(swatch.model));
            }
        }
    }
    return true;
}

void PutU16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value >> 8);
    out += static_cast<char>(value & 0xFF);
}

void PutU32(std::string& out, std::uint32_t value) {
    PutU16(out, static_cast<std::uint16_t>(value >> 16));
    PutU16(out, static_cast<std::uint16_t>(value & 0xFFFF));
}

// UTF-8 as UTF-16 units; bytes that are no UTF-8 become U+FFFD.
std::u16string Utf16(std::string_view text) {
    std::u16string units;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give how many continuation bytes follow. A continuation byte,
        // or 0xF8..0xFF, as a lead gives -1.
        const int extra = lead < 0x80             ? 0
                          : (lead & 0xE0) == 0xC0 ? 1
                          : (lead & 0xF0) == 0xE0 ? 2
                          : (lead & 0xF8) == 0xF0 ? 3
                                                  : -1;
        char32_t c = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
        // The whole sequence must fit in text. For "é", C3 A9 gives extra 1 and c = (0x03 << 6) |
        // 0x29 = 0xE9.
        bool valid = extra >= 0 && i + extra < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = c << 6 | (next & 0x3F);
        }
        // A bad sequence yields one U+FFFD and moves on by a single byte, so the next byte is
        // tried as a lead.
        if (!valid || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
            units += u'\uFFFD';
            ++i;
            continue;
        }
        i += 1 + extra;
        // Above the BMP the code point is split into a surrogate pair, so 0x1F600 becomes D83D
        // DE00.
        if (c >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
    }
    return units;
}

// The name field of a block: at most what its 16-bit length can count, terminator included.
void PutName(std::string& out, std::string_view name) {
    // 0xFFFE leaves room for the terminator in the 16-bit count, which then is at most 0xFFFF.
    constexpr std::size_t kMostUnits = 0xFFFE;
    std::u16string units = Utf16(name);
    if (units.size() > kMostUnits) {
        units.resize(kMostUnits);
        if ((units.back() & 0xFC00) == 0xD800) units.pop_back();  // half a pair
    }
    PutU16(out, static_cast<std::uint16_t>(units.size() + 1));
    for (const char16_t unit : units) PutU16(out, unit);
    PutU16(out, 0);
}

void PutBlock(std::string& out, std::uint16_t type, const std::string& payload) {
    PutU16(out, type);
    PutU32(out, static_cast<std::uint32_t>(payload.size()));
    out += payload;
}

std::uint16_t KindOf(const ColorInformation& record) {
    // Tags are scanned in order and the first "spot" or "global" decides. With neither tag the
    // kind is process.
    for (int i = 0; i < record.GetTagCount(); ++i) {
        const std::string_view tag = record.GetTag(static_cast<unsigned>(i));
        if (tag == kKinds[kSpot]) return kSpot;
        if (tag == kKinds[kGlobal]) return kGlobal;
    }
    return kProcess;
}

std::string SwatchPayload(const ColorInformation& record, AseModel model) {
    std::string payload;
    PutName(payload, record.GetName());
    const float* lab = record.GetLab();
    const float* srgb = record.GetSRGB();
    // ASE's RGB is 0..1; colors beyond sRGB's gamut are brought to its edge.
    const auto channel = [srgb](int i) { return std::clamp(srgb[i] / 255.0f, 0.0f, 1.0f); };
    const float values[3] = {model == AseModel::Lab ? lab[0] / 100.0f : channel(0),
                             model == AseModel::Lab ? lab[1] : channel(1),
                             model == AseModel::Lab ? lab[2] : channel(2)};
    // Fields follow ReadSwatch's order: name, model id, three floats, then kind.
    payload += model == AseModel::Lab ? kLab.id : kRgb.id;
    for (const float value : values) PutU32(payload, std::bit_cast<std::uint32_t>(value));
    PutU16(payload, KindOf(record));
    return payload;
}

}  // namespace

bool ReadAseBook(std::string_view bytes, const std::string& stem, ColorBookVisitor& visitor,
                 BookError& error) {
    AseWalk walk(bytes);
    // The checking pass runs first, so a broken file fails before Begin and before any color
    // reaches the visitor.
    if (!walk.Walk(nullptr, error)) return false;
    visitor.Begin(stem, walk.Count());
    // Its result is not checked, because the same bytes already passed the checking pass.
    walk.Walk(&visitor, error);
    // Warn must come after the handing pass, which is what fills its name lists.
    walk.Warn(visitor);
    return true;
}

std::string EncodeAseBook(const std::vector<const ColorInformation*>& records, AseModel model) {
    std::string blocks;
    std::uint32_t count = 0;
    // One group per run of records in a category, so the swatches keep their order.
    for (std::size_t first = 0; first < records.size();) {
        const std::string_view category = records[first]->GetCategory();
        std::size_t end = first;
        while (end < records.size() && records[end]->GetCategory() == category) ++end;
        // Ungrouped swatches read back as "Default".
        const bool grouped = category != "Default";
        if (grouped) {
            std::string name;
            PutName(name, category);
            PutBlock(blocks, kGroupStart, name);
        }
        for (std::size_t i = first; i < end; ++i)
            PutBlock(blocks, kSwatchBlock, SwatchPayload(*records[i], model));
        if (grouped) PutBlock(blocks, kGroupEnd, "");
        // The header counts blocks, group starts and ends included. Categories A, A, Default give
        // 2 + 2 + 1 = 5.
        count += static_cast<std::uint32_t>(end - first) + (grouped ? 2 : 0);
        first = end;
    }
    // The header is the signature, version 1.0 and the block count, followed by the blocks.
    std::string file = "ASEF";
    PutU16(file, 1);
    PutU16(file, 0);
    PutU32(file, count);
    return file + blocks;
}

}  // namespace Pigmo
