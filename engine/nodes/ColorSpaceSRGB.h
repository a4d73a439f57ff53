// The node of sRGB, gamma-encoded on 0..255, its XYZ relative to the D65 white of the primaries.
#pragma once

#include <cstddef>

#include "engine/ColorSpace.h"
#include "engine/ElementaryFunctions.h"

// The per-color steps are inline, so the translator's kernels compile each chain as one function.
class PIGMO_API cColorSpaceSRGB : public cColorSpace {
public:
    void ToXYZ(const double* in, double* out) override {
        ToXYZ(reinterpret_cast<const double(*)[3]>(in), reinterpret_cast<double(*)[3]>(out), 1);
    }
    // ToXYZ of many colors, each step over all of them: the colors' steps then overlap.
    void ToXYZ(const double (*in)[3], double (*xyz)[3], size_t count) const {
        for (size_t n = 0; n < count; ++n) {
            for (int i = 0; i < 3; ++i) xyz[n][i] = DecodeLevel(in[n][i]);
        }
        for (size_t n = 0; n < count; ++n) LinearToXYZ(xyz[n], xyz[n]);
    }
    void FromXYZ(const double* in, double* out) override {
        double linear[3];
        XYZToLinear(in, linear);
        for (int i = 0; i < 3; ++i) out[i] = EncodeSRGB(linear[i]) * 255.0;
    }

    // Linear value on 0..1 of one gamma-encoded level on 0..255, the two scalings in one.
    static double DecodeLevel(double level) {
        return level > 0.04045 * 255.0
                   ? Elementary::RationalPower<12, 5>::Of(level * (1.0 / (255.0 * 1.055)) + 0.055 / 1.055)
                   : level * (1.0 / (255.0 * 12.92));
    }
    // Gamma-encodes one linear value, clamped to 0..1.
    static double EncodeSRGB(double v) {
        if (v < 0.0) return 0.0;
        if (v > 1.0) return 1.0;
        if (v <= 0.0031308) return 12.92 * v;
        return 1.055 * Elementary::RationalPower<5, 12>::Of(v) - 0.055;
    }
    // The white the node reaches: XYZ of 255, 255, 255 normalised to Y = 1.
    static void White(double* white);
    // The white FromXYZ takes to equal R, G, B, normalised to Y = 1. The four-decimal matrices are
    // not each other's exact inverses, so it lies about 1e-5 from White(); adapting into sRGB aims
    // at it, so that neutral colors stay neutral.
    static void InverseWhite(double* white);
    // The primaries' matrices on linear values 0..1, shared with the linear node; four-decimal
    // coefficients, as stored colors were computed with them.
    static void LinearToXYZ(const double* rgb, double* xyz) {
        const double r = rgb[0], g = rgb[1], b = rgb[2];
        xyz[0] = 0.4124 * r + 0.3576 * g + 0.1805 * b;
        xyz[1] = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        xyz[2] = 0.0193 * r + 0.1192 * g + 0.9505 * b;
    }
    static void XYZToLinear(const double* xyz, double* rgb) {
        const double x = xyz[0], y = xyz[1], z = xyz[2];
        rgb[0] = 3.2406 * x - 1.5372 * y - 0.4986 * z;
        rgb[1] = -0.9689 * x + 1.8758 * y + 0.0415 * z;
        rgb[2] = 0.0557 * x - 0.204 * y + 1.057 * z;
    }
};
