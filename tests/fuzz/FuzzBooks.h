// What every book reader's fuzz target checks: announced colors, readable records, exports that read back.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "colorbook/AseBook.h"
#include "colorbook/BookError.h"
#include "colorbook/ColorBookReader.h"
#include "colorbook/GplBook.h"

namespace fuzz {

// Keeps a book, aborting when the reader breaks its promises to a visitor.
class CheckedBook final : public Pigmo::ColorBookVisitor {
public:
    void Begin(const std::string& name, std::size_t colorCount) override {
        if (begun_) std::abort();
        begun_ = true;
        book.name = name;
        announced_ = colorCount;
    }
    void Color(const Pigmo::ColorInformation& color, const std::vector<double>&) override {
        if (!begun_ || ended_) std::abort();
        volatile float sink = color.GetLab()[0] + color.GetSRGB()[1] + color.GetLinearRGB()[2];
        for (int i = 0; i < color.GetSpectralReflectanceCount(); ++i)
            sink = sink + color.GetSpectralReflectance()[i];
        for (int i = 0; i < color.GetTagCount(); ++i) sink = sink + static_cast<float>(color.GetTag(i)[0]);
        sink = sink + static_cast<float>(color.GetName()[0] + color.GetCategory()[0]);
        book.colors.push_back(color);
    }
    void Warning(const std::string& text) override {
        if (text.empty()) std::abort();
        ended_ = true;
        book.warnings.push_back(text);
    }
    // Every announced color came.
    void Check() const {
        if (!begun_ || announced_ != book.colors.size()) std::abort();
    }

    Pigmo::ColorBook book;

private:
    bool begun_ = false;
    bool ended_ = false;
    std::size_t announced_ = 0;
};

inline bool Near(float a, float b) {
    return std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(a));
}

// The book's colors written as ASE (CIELAB) and GPL read back: the same colors, values within each
// format's precision, and in ASE the same names and categories when they are UTF-8 to begin with, as
// an ASE file's are.
inline void CheckExports(const Pigmo::ColorBook& book, bool utf8Texts) {
    std::vector<const Pigmo::ColorInformation*> colors;
    for (const Pigmo::ColorInformation& color : book.colors)
        if (color.HasColor()) colors.push_back(&color);
    Pigmo::BookError error(nullptr, nullptr);
    CheckedBook ase, gpl;
    if (!Pigmo::ReadAseBook(Pigmo::EncodeAseBook(colors, Pigmo::AseModel::Lab), "x", ase, error))
        std::abort();
    Pigmo::ReadGplBook(Pigmo::EncodeGplBook(book.name, colors), "x", gpl);
    ase.Check();
    gpl.Check();
    if (ase.book.colors.size() != colors.size() || gpl.book.colors.size() != colors.size()) std::abort();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const Pigmo::ColorInformation &was = *colors[i], &is = ase.book.colors[i];
        const std::string_view category = was.GetCategory();
        if (utf8Texts && (std::string_view(was.GetName()) != is.GetName() ||
                          (category.empty() ? "Default" : category) != std::string_view(is.GetCategory())))
            std::abort();
        for (int k = 0; k < 3; ++k) {
            if (!Near(was.GetLab()[k], is.GetLab()[k])) std::abort();
            // Whole numbers, plus what the way back through CIELAB costs.
            const float srgb = std::clamp(was.GetSRGB()[k], 0.0f, 255.0f);
            if (std::fabs(gpl.book.colors[i].GetSRGB()[k] - srgb) > 0.6f) std::abort();
        }
    }
}

}  // namespace fuzz
