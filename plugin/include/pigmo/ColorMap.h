// The Color Map's public face for the host side (programs, tests).
#pragma once

// Its class id, its parameter ids, and the interfaces its maps offer: the current color (IColorInformation,
// which the book's records share), the palette and whether the book loaded.
#include <max.h>

#include "colorbook/IColorInformation.h"

namespace Pigmo {

namespace ColorMap {

inline constexpr Class_ID kColorMapClassID(0x52EA6278, 0xA76B89F1);

// Parameter ids of the map's block; scenes store the values under these numbers.
enum ParameterId : ParamID {
    colorBookFilePath = 0,
    selectedColorIndex = 1,
    currentColorName = 2,
    currentColorCategory = 3,
    currentColorSRGB = 4,
    currentColorLinearRGB = 5,
    currentColorLAB = 6,
    currentColorSpectralReflectance = 7,
    currentTags = 8,
};

}  // namespace ColorMap

// The palette control's view of its owner: the colors of a book, the pick and the scroll position.
// Nothing is deleted through it.
class IColorPalletteUser {
public:
    virtual unsigned int GetColorCount() = 0;
    // The color at index, valid until the owner's colors change; index must be below the count.
    virtual const IColorInformation* GetColor(unsigned int index) = 0;
    // Picks a color; -1 clears the pick.
    virtual void SelectColor(int index) = 0;
    virtual int GetSelectedIndex() = 0;
    virtual int SetScrollPosition(int index) = 0;
    virtual int GetScrollPosition() = 0;

protected:
    ~IColorPalletteUser() = default;
};

// Whether the map could read the book it was last given, so the host side need not guess from the
// messages shown. Nothing is deleted through it.
class IColorBookStatus {
public:
    // True when the map has no book or read its book whole.
    virtual bool IsBookLoaded() const = 0;
    // Why the last book could not be read, as the map reported it; empty when it loaded.
    virtual const char* GetBookProblem() const = 0;

protected:
    ~IColorBookStatus() = default;
};

}  // namespace Pigmo
