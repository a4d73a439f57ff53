// The mean-hue terms of CIEDE2000 from Taylor expansions, in place of cosines, exponential and sine.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ElementaryFunctions.h"

// The two terms of CIEDE2000 that depend on the mean hue h alone, T = 1 - 0.17 cos(h - 30)
// + 0.24 cos 2h + 0.32 cos(3h + 6) - 0.20 cos(4h - 63) and the rotation's sin(2 dTheta) with
// dTheta = 30 exp(-((h - 275) / 25)^2) degrees, by their Taylor expansions about the 129 hues k pi / 64
// around the circle to the ninth power (within 1e-13): one lookup and two polynomials where cosines, an
// exponential and a sine would lengthen the longest chain of the difference.
class MeanHueTerms {
public:
    MeanHueTerms() {
        for (int k = 0; k <= kCells; ++k) Expand(k * kCell, cells_[k].weight, cells_[k].rotation);
    }
    static const MeanHueTerms& Shared() {
        static const MeanHueTerms terms;
        return terms;
    }

    // T and sin(2 dTheta) of a mean hue in radians; outside 0 to 2 pi (NaN) by the formulas.
    void Of(double hue, double& weight, double& rotation) const {
        if (!(hue >= 0.0 && hue <= 2.0 * std::numbers::pi)) {
            double w[kTerms], r[kTerms];
            Expand(hue, w, r);
            weight = w[0];
            rotation = r[0];
            return;
        }
        const int nearest = static_cast<int>(hue * (1.0 / kCell) + 0.5);
        const Cell& cell = cells_[nearest];
        const double offset = hue - nearest * kCell;
        weight = Elementary::Polynomial<kTerms>(cell.weight, offset);
        rotation = Elementary::Polynomial<kTerms>(cell.rotation, offset);
    }

    static constexpr int kCells = 128, kTerms = 10;
    static constexpr double kCell = 2.0 * std::numbers::pi / kCells;
    struct Cell {
        double weight[kTerms];
        double rotation[kTerms];
    };
    // Cell k's weight coefficients, then its rotation coefficients, for lookups by index.
    const double* Coefficients() const { return cells_[0].weight; }

private:

    // Taylor coefficients about a hue: T's from its cosines' derivatives (that of w cos(m h + p) is
    // w m^n cos(m h + p + n pi/2)), sin(2 dTheta)'s by power-series arithmetic.
    static void Expand(double hue, double* weight, double* rotation) {
        constexpr double kDegree = std::numbers::pi / 180.0;
        constexpr struct {
            double weight, multiple, phase;
        } kCosines[] = {{1.0, 0, 0.0},
                        {-0.17, 1, -30 * kDegree},
                        {0.24, 2, 0.0},
                        {0.32, 3, 6 * kDegree},
                        {-0.20, 4, -63 * kDegree}};
        for (int n = 0; n < kTerms; ++n) {
            double sum = 0.0;
            for (const auto& term : kCosines) {
                sum += term.weight * Elementary::IntegerPower(term.multiple, n) *
                       std::cos(term.multiple * hue + term.phase + n * std::numbers::pi / 2);
            }
            weight[n] = sum / Elementary::Factorial(n);
        }
        // v = -((h - 275) / 25)^2 in degrees, a quadratic in the offset; g = exp v from g' = v' g;
        // then sin and cos of 2 dTheta = 60 g degrees from s' = c f', c' = -s f'.
        const double u0 = (hue / kDegree - 275.0) / 25.0, u1 = 1.0 / (25.0 * kDegree);
        const double v[3] = {-u0 * u0, -2.0 * u0 * u1, -u1 * u1};
        double f[kTerms], cosine[kTerms];
        f[0] = std::exp(v[0]);
        for (int n = 1; n < kTerms; ++n) {
            f[n] = 0.0;
            for (int k = 1; k <= std::min(n, 2); ++k) f[n] += k * v[k] * f[n - k] / n;
        }
        // 30 degrees as this difference has always taken it, a little above pi / 6.
        constexpr double kThirtyDegrees = 0.5235987756087708;
        for (double& term : f) term *= 2.0 * kThirtyDegrees;
        rotation[0] = std::sin(f[0]);
        cosine[0] = std::cos(f[0]);
        for (int n = 1; n < kTerms; ++n) {
            rotation[n] = cosine[n] = 0.0;
            for (int k = 1; k <= n; ++k) {
                rotation[n] += k * f[k] * cosine[n - k] / n;
                cosine[n] -= k * f[k] * rotation[n - k] / n;
            }
        }
    }

    // The rotation is not periodic: it jumps where the hue returns to 0, so 2 pi has its own cell.
    Cell cells_[kCells + 1];
};
