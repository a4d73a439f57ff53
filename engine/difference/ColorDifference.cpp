/*
 * Computes how far a sample color lies from a reference color in CIELAB under four formulas,
 * either one pair at a time or down the rows of two matrices. Each formula class supplies the
 * per-pair CalculateDeltaE and a Clone. The base class builds the per-row, mean and converted
 * variants on top of these. The converted variants first pass both inputs through a
 * CIELAB-to-CIELAB translator and give an empty matrix or NaN if that fails. CMC and CIE94 share
 * their chroma and hue-difference terms through a local helper, while CIEDE2000 takes its mean-hue
 * terms from a shared table.
 */
#include "engine/difference/ColorDifference.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/ColorSpaceTable.h"
#include "engine/ColorTranslator.h"
#include "engine/ElementaryFunctions.h"
#include "engine/MathEngine.h"
#include "engine/difference/MeanHueTerms.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr double kPow25To7 = 6103515625.0;  // 25^7

// x^7 from four multiplications: x², x⁴ = x²·x², x³ = x²·x, and their product.
double Pow7(double x) {
    const double x2 = x * x;
    return (x2 * x2) * (x2 * x);
}

// The first three columns of the first `rows` rows, as a CIELAB collection.
cMatrixDC LabRows(const cMatrixDC& source, int32_t rows, const ColorSpaceStruct& lab) {
    cMatrixDC out(rows, 3);
    // Only L*, a*, b* are copied, so extra columns of the source never reach the translator, and
    // the description marks the copy as CIELAB for it.
    for (int32_t i = 0; i < rows; ++i) std::copy_n(source.Row(i), 3, out.Row(i));
    out.SetDescription(&lab);
    return out;
}

// Both inputs passed through a CIELAB-to-CIELAB engine; false when the engine refuses them.
bool TranslateLabPair(const cMatrixDC& reference, const cMatrixDC& sample, int32_t rows,
                      cMatrixDC& outReference, cMatrixDC& outSample) {
    const ColorSpaceStruct lab = cColorSpaceTable::DefaultDescription(ColorSpaceCode::Lab);
    cColorTranslator translator;
    translator.SetSource(lab);
    translator.SetDestination(lab);
    outReference.SetDescription(&lab);
    outSample.SetDescription(&lab);
    // Source and destination carry the same default CIELAB description; a nonzero return from
    // either collection counts as refusal, and && skips the sample once the reference is refused.
    return translator.TranslateCollection(LabRows(reference, rows, lab), outReference) == 0 &&
           translator.TranslateCollection(LabRows(sample, rows, lab), outSample) == 0;
}

// Terms shared by CMC and CIE94; the hue difference squared is what ΔL² and ΔC² leave of ΔE76².
struct ChromaTerms {
    // C1 is the reference's chroma, the only chroma the asymmetric formulas scale by; dL and dC
    // are reference minus sample.
    double C1;
    double dL;
    double dC;
    double dH2;
};

// ΔH² comes from ΔE76² - ΔL² - ΔC² rather than from hue angles, so no atan2 is needed; reference
// (50, 3, 4) and sample (50, 0, 5) give C1 = C2 = 5, dC = 0 and dH2 = 9 + 1 = 10.
ChromaTerms ChromaDifference(const double* lab1, const double* lab2) {
    const double C1 = std::sqrt(lab1[1] * lab1[1] + lab1[2] * lab1[2]);
    const double C2 = std::sqrt(lab2[1] * lab2[1] + lab2[2] * lab2[2]);
    const double dL = lab1[0] - lab2[0];
    const double da = lab1[1] - lab2[1];
    const double db = lab1[2] - lab2[2];
    const double dC = C1 - C2;
    // Rounding can leave a tiny negative remainder.
    const double dH2 = std::max(0.0, dL * dL + da * da + db * db - dL * dL - dC * dC);
    return {C1, dL, dC, dH2};
}

}  // namespace

cDeltaEBase::~cDeltaEBase() = default;

int32_t cDeltaEBase::ComparableRows(const cMatrixDC& reference, const cMatrixDC& sample) {
    // With fewer than three columns in either input no row can be compared, so every batch
    // operation gets zero rows.
    if (reference.Columns() < 3 || sample.Columns() < 3) return 0;
    return std::min(reference.Rows(), sample.Rows());
}

cMatrixDC cDeltaEBase::CalculateDeltaEPerRow(const cMatrixDC& reference, const cMatrixDC& sample) const {
    const int32_t rows = ComparableRows(reference, sample);
    cMatrixDC result(rows, 1);
    // CalculateDeltaE is virtual, so each row is measured by the formula of the dynamic type.
    for (int32_t i = 0; i < rows; ++i) result.At(i, 0) = CalculateDeltaE(reference.Row(i), sample.Row(i));
    return result;
}

cMatrixDC cDeltaEBase::CalculateDeltaEPerRowConverted(const cMatrixDC& reference,
                                                      const cMatrixDC& sample) const {
    const int32_t rows = ComparableRows(reference, sample);
    cMatrixDC convertedReference, convertedSample;
    // On refusal the result has 0 rows and 1 column, the same shape as an empty comparison.
    if (!TranslateLabPair(reference, sample, rows, convertedReference, convertedSample))
        return cMatrixDC(0, 1);
    return CalculateDeltaEPerRow(convertedReference, convertedSample);
}

double cDeltaEBase::CalculateMeanDeltaE(const cMatrixDC& reference, const cMatrixDC& sample) const {
    // The per-row call is virtual, so CIE76 goes through its matrix override here; per-row values
    // 2 and 4 give a mean of 3.
    const cMatrixDC perRow = CalculateDeltaEPerRow(reference, sample);
    double sum = 0.0;
    for (int32_t i = 0; i < perRow.Rows(); ++i) sum += perRow.At(i, 0);
    return sum / perRow.Rows();  // 0/0 = NaN without rows
}

double cDeltaEBase::CalculateMeanDeltaEConverted(const cMatrixDC& reference, const cMatrixDC& sample) const {
    const int32_t rows = ComparableRows(reference, sample);
    cMatrixDC convertedReference, convertedSample;
    if (!TranslateLabPair(reference, sample, rows, convertedReference, convertedSample)) {
        // NaN here matches what CalculateMeanDeltaE yields for an empty comparison.
        return std::numeric_limits<double>::quiet_NaN();
    }
    return CalculateMeanDeltaE(convertedReference, convertedSample);
}

double cCIE1976ColorDifference::CalculateDeltaE(const double* reference, const double* sample) const {
    const double dL = reference[0] - sample[0];
    const double da = reference[1] - sample[1];
    const double db = reference[2] - sample[2];
    return std::sqrt(dL * dL + da * da + db * db);
}

cMatrixDC cCIE1976ColorDifference::CalculateDeltaEPerRow(const cMatrixDC& reference,
                                                         const cMatrixDC& sample) const {
    const int32_t rows = ComparableRows(reference, sample);
    // The whole difference matrix is squared, then multiplied by a 3x1 column of ones so each
    // row's three squares add up; a difference row (3, 4, 0) gives squares 9, 16, 0, a sum of 25
    // and a result of 5.
    cMatrixDC difference(rows, 3);
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t k = 0; k < 3; ++k) difference.At(i, k) = reference.At(i, k) - sample.At(i, k);
    }
    cMatrixDC ones(3, 1);
    std::fill_n(ones.Values(), 3, 1.0);
    cMatrixDC squares, sums, result;
    theMathEngine.Power(difference, 2.0, squares);
    theMathEngine.Product(squares, ones, sums);  // row sums
    theMathEngine.Sqrt(sums, result);
    return result;
}

std::unique_ptr<cDeltaEBase> cCIE1976ColorDifference::Clone() const {
    return std::make_unique<cCIE1976ColorDifference>(*this);
}

double cCMCColorDifference::CalculateDeltaE(const double* reference, const double* sample) const {
    const ChromaTerms t = ChromaDifference(reference, sample);
    const double L1 = reference[0];
    // SL, SC and SH depend only on the reference (L1, C1, H1), which makes CMC asymmetric; at L1 =
    // 50, SL = 2.04875 / 1.8825 ≈ 1.088, and below L1 = 16 it is held at 0.511.
    const double SL = L1 < 16.0 ? 0.511 : 0.040975 * L1 / (1.0 + 0.01765 * L1);
    const double SC = 0.0638 * t.C1 / (1.0 + 0.0131 * t.C1) + 0.638;
    const double C1to4 = t.C1 * t.C1 * t.C1 * t.C1;
    // F is 0 for a neutral reference and rises toward 1 as C1 grows, so with C1 = 0, SH equals SC
    // and T has no effect.
    const double F = std::sqrt(C1to4 / (C1to4 + 1900.0));
    double H1 = std::atan2(reference[2], reference[1]) * kDegreesPerRadian;
    if (H1 < 0.0) H1 += 360.0;
    constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
    // The reference hue was shifted into 0 to 360 just above so that this 164-to-345-degree test
    // also holds for negative atan2 results.
    const double T = (H1 >= 164.0 && H1 <= 345.0)
                         ? 0.56 + std::fabs(0.2 * std::cos((H1 + 168.0) * kRadiansPerDegree))
                         : 0.36 + std::fabs(0.4 * std::cos((H1 + 35.0) * kRadiansPerDegree));
    const double SH = SC * (F * T + 1.0 - F);
    // l_ and c_ divide only the lightness and chroma terms; the hue term is weighted by SH alone.
    const double lTerm = t.dL / (l_ * SL);
    const double cTerm = t.dC / (c_ * SC);
    return std::sqrt(lTerm * lTerm + cTerm * cTerm + t.dH2 / (SH * SH));
}

std::unique_ptr<cDeltaEBase> cCMCColorDifference::Clone() const {
    return std::make_unique<cCMCColorDifference>(*this);
}

double cCIE1994ColorDifference::CalculateDeltaE(const double* reference, const double* sample) const {
    const ChromaTerms t = ChromaDifference(reference, sample);
    // Both weights grow with the reference chroma only; at C1 = 20, SC = 1.9 and SH = 1.3, and
    // kL_, kC_ and kH_ then divide each term.
    const double SC = 1.0 + K1_ * t.C1;
    const double SH = 1.0 + K2_ * t.C1;
    const double lTerm = t.dL / kL_;
    const double cTerm = t.dC / (kC_ * SC);
    const double hScale = kH_ * SH;
    return std::sqrt(lTerm * lTerm + cTerm * cTerm + t.dH2 / (hScale * hScale));
}

std::unique_ptr<cDeltaEBase> cCIE1994ColorDifference::Clone() const {
    return std::make_unique<cCIE1994ColorDifference>(*this);
}

double cCIEDE2000::CalculateDeltaE(const double* reference, const double* sample) const {
    constexpr double kPi = std::numbers::pi;
    const double L1 = reference[0], a1 = reference[1], b1 = reference[2];
    const double L2 = sample[0], a2 = sample[1], b2 = sample[2];

    const double Cm = 0.5 * (std::sqrt(a1 * a1 + b1 * b1) + std::sqrt(a2 * a2 + b2 * b2));
    const double Cm7 = Pow7(Cm);
    // G raises a' for low mean chroma: at Cm = 0 it is 0.5, so a' = 1.5 a; at Cm = 25 the root is
    // sqrt(0.5) and G ≈ 0.146; it falls toward 0 as Cm grows.
    const double G = 0.5 * (1.0 - std::sqrt(Cm7 / (Cm7 + kPow25To7)));
    const double a1p = (1.0 + G) * a1;
    const double a2p = (1.0 + G) * a2;
    const double C1p = std::sqrt(a1p * a1p + b1 * b1);
    const double C2p = std::sqrt(a2p * a2p + b2 * b2);

    // The adjustments below select rather than branch: they depend on random hues.
    using Elementary::Select;
    auto hue = [](double ap, double b, auto atan2) {
        // A neutral (a' and b both zero) gets hue 0, which the sum of hues taken for the mean
        // below relies on.
        if (std::fabs(ap) + std::fabs(b) == 0.0) return 0.0;
        const double h = atan2(b, ap);
        return Select(h < 0.0, h + kTwoPi, h);
    };
    const auto fast = [](double y, double x) { return Elementary::Atan2(y, x); };
    const double h1p = hue(a1p, b1, fast);
    const double h2p = hue(a2p, b2, fast);

    const double dLp = L2 - L1;
    const double dCp = C2p - C1p;
    const double CpProduct = C1p * C2p;
    // Whether the hues lie more than pi apart: the sign of the cross product tells, except for hues
    // opposite to within rounding, where the formula jumps and the decision stays with the
    // standard library's correctly rounded angles (the published boundary pairs rely on them).
    const double cross = a1p * b2 - b1 * a2p;
    // cross equals C1'·C2'·sin(h2' - h1'), so its sign tells which way the shorter arc turns; h1'
    // = 10° and h2' = 350° give a negative cross with h2' > h1', hence apart, and dhp = 340° -
    // 360° = -20°.
    bool apart = ((cross < 0.0) & (h2p > h1p)) | ((cross > 0.0) & (h2p < h1p));
    if (std::fabs(cross) <= 1e-9 * CpProduct && a1p * a2p + b1 * b2 < 0.0) {
        const auto rounded = [](double y, double x) { return std::atan2(y, x); };
        apart = std::fabs(hue(a1p, b1, rounded) - hue(a2p, b2, rounded)) > kPi;
    }
    double dhp = h2p - h1p;
    dhp = Select(apart, dhp - std::copysign(kTwoPi, dhp), dhp);
    // With either chroma zero the hue difference is taken as 0, so dHp is 0 as well.
    if (CpProduct == 0.0) dhp = 0.0;
    // 2·sqrt(C1'C2')·sin(dhp / 2) is the chord between the two hue points at the geometric-mean
    // chroma.
    const double dHp = 2.0 * std::sqrt(CpProduct) * Elementary::SinNearZero(0.5 * dhp);

    const double Lmp = 0.5 * (L1 + L2);
    const double Cmp = 0.5 * (C1p + C2p);
    double hmp;
    if (CpProduct == 0.0) {
        // One hue is then the neutral's 0, so the sum is the other color's hue, or 0 when both are
        // neutral.
        hmp = h1p + h2p;
    } else {
        hmp = 0.5 * (h1p + h2p);
        // For 10° and 350° the half sum is 180°, and apart moves it to 0°; a mean pushed below
        // zero is brought back by adding 2 pi.
        hmp = Select(apart, hmp - kPi, hmp);
        hmp = Select(hmp < 0.0, hmp + kTwoPi, hmp);
    }

    double T, rotation;
    // T and the rotation sine come from the shared Taylor table rather than from cosines and an
    // exponential.
    MeanHueTerms::Shared().Of(hmp, T, rotation);

    const double Lm50 = (Lmp - 50.0) * (Lmp - 50.0);
    // SL is 1 at a mean lightness of 50 and grows away from it: at 70, 6 / sqrt(420) ≈ 0.293 gives
    // SL ≈ 1.293.
    const double SL = 1.0 + 0.015 * Lm50 / std::sqrt(20.0 + Lm50);
    const double SC = 1.0 + 0.045 * Cmp;
    const double SH = 1.0 + 0.015 * Cmp * T;

    const double Cmp7 = Pow7(Cmp);
    const double RC = 2.0 * std::sqrt(Cmp7 / (Cmp7 + kPow25To7));
    // RC approaches 2 for large mean chroma and is 0 for neutrals, so the rotation term vanishes
    // when both colors are gray.
    const double RT = -rotation * RC;

    const double l = dLp / (kL_ * SL);
    const double c = dCp / (kC_ * SC);
    const double h = dHp / (kH_ * SH);
    // dLp, dCp and dhp are sample minus reference, the reverse of CMC and CIE94; the squares hide
    // that, and the cross term is unchanged because c and h change sign together.
    return std::sqrt(l * l + c * c + h * h + RT * c * h);
}

std::unique_ptr<cDeltaEBase> cCIEDE2000::Clone() const {
    return std::make_unique<cCIEDE2000>(*this);
}
