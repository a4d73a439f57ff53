// The base of the conversion nodes, which meet in the connection space CIE XYZ.
#pragma once

#include <cmath>
#include <numbers>

#include "engine/ElementaryFunctions.h"
#include "engine/Export.h"

// A conversion node: converts one color between its space and the connection space,
// CIE XYZ relative to a white of Y = 1, or directly between two spaces (Convert).
// Operations that a node does not implement leave the output untouched.
class PIGMO_API cColorSpace {
public:
    virtual ~cColorSpace();
    virtual void ToXYZ(const double* in, double* out) = 0;
    virtual void FromXYZ(const double* in, double* out) = 0;
    virtual void ToSpectral(const double* in, double* out);
    virtual void FromSpectral(const double* in, double* out);
    virtual void ToComponents(const double* in, double* out);
    virtual void FromComponents(const double* in, double* out);
    virtual void Convert(const double* in, double* out);

    // Shared by the LCh node, the direct nodes and the appearance nodes; both may work in place.
    static void LabToLch(const double* in, double* out) {
        const double l = in[0], a = in[1], b = in[2];
        const double h = Elementary::Atan2(b, a);
        out[0] = l;
        out[1] = std::sqrt(a * a + b * b);
        out[2] = Elementary::Select(h < 0.0, h + 2.0 * std::numbers::pi, h) * (180.0 / std::numbers::pi);
    }
    static void LchToLab(const double* in, double* out) {
        const double l = in[0], c = in[1];
        double h = in[2];
        // Hues outside one turn are brought into 0..360 so the quadrant signs stay right (-135 is 225).
        if (h < 0.0 || h >= 360.0) [[unlikely]] {
            h = std::fmod(h, 360.0);
            if (h < 0.0) h += 360.0;
            if (h >= 360.0) h = 0.0;
        }
        double a, b;
        // Stored colors were computed by the tangent, A = C / sqrt(tan^2 h + 1) and B = A tan h, with
        // the quadrant taken from the hue. C |cos h| and C |sin h| are those magnitudes to within a few
        // units in the last place of C, without the division and root; the signs still come from the hue,
        // so a negative chroma gives the color of its magnitude. The vertical axes are exact.
        if (h == 90.0 || h == 270.0) [[unlikely]] {
            a = 0.0;
            b = h == 90.0 ? c : -c;
        } else {
            double sine, cosine;
            Elementary::SinCosDegrees(h, sine, cosine);
            a = std::fabs(c) * cosine;
            b = std::fabs(c) * sine;
        }
        out[0] = l;
        out[1] = a;
        out[2] = b;
    }
};
