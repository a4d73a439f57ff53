// The node of CIELAB, relative to the white of its description.
#pragma once

#include <cstddef>

#include "engine/ColorSpace.h"
#include "engine/ColorSpaceStruct.h"
#include "engine/ElementaryFunctions.h"

// The per-color steps are inline, so the translator's kernels compile each chain as one function.
class PIGMO_API cColorSpaceLab : public cColorSpace {
public:
    explicit cColorSpaceLab(const ColorSpaceStruct& description);
    void ToXYZ(const double* in, double* out) override {
        double f[3];
        LabToF(in, f);
        for (int i = 0; i < 3; ++i) out[i] = white_[i] * InverseF(f[i], f[i] * f[i] * f[i]);
    }
    void FromXYZ(const double* in, double* out) override {
        FromXYZ(reinterpret_cast<const double(*)[3]>(in), reinterpret_cast<double(*)[3]>(out), 1);
    }
    // FromXYZ of many colors, each step over all of them: the colors' steps then overlap.
    void FromXYZ(const double (*xyz)[3], double (*lab)[3], size_t count) const {
        for (size_t n = 0; n < count; ++n) {
            for (int i = 0; i < 3; ++i) lab[n][i] = ForwardF(xyz[n][i] * inverseWhite_[i]);
        }
        for (size_t n = 0; n < count; ++n) {
            const double fx = lab[n][0], fy = lab[n][1], fz = lab[n][2];
            lab[n][0] = 116.0 * fy - 16.0;
            lab[n][1] = 500.0 * (fx - fy);
            lab[n][2] = 200.0 * (fy - fz);
        }
    }

    const double* White() const { return white_; }
    const double* InverseWhite() const { return inverseWhite_; }
    // fx, fy, fz of an L*, a*, b* triple.
    static void LabToF(const double* lab, double* f) {
        const double fy = (lab[0] + 16.0) * (1.0 / 116.0);
        f[0] = lab[1] * (1.0 / 500.0) + fy;
        f[1] = fy;
        f[2] = fy - lab[2] * (1.0 / 200.0);
    }
    // White-relative component of one f value; the caller supplies t cubed, as the nodes cube differently.
    static double InverseF(double t, double cube) {
        return Elementary::Select(t > kFThreshold, cube, (t - kSixteenOver116) * (1.0 / kSlope));
    }

private:
    static constexpr double kSixteenOver116 = 16.0 / 116.0;
    static constexpr double kSlope = 7.7867;
    // The long-established rounded constants, not 6/29 and (6/29)^3: stored colors depend on them.
    static constexpr double kFThreshold = 0.2069;
    static constexpr double kXYZThreshold = 0.008856;

    static double ForwardF(double t) {
        return t > kXYZThreshold ? Elementary::CubeRoot(t) : kSlope * t + kSixteenOver116;
    }

    double white_[3];
    double inverseWhite_[3];
};
