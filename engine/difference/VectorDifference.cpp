// Compiled once per instruction set Highway targets; the first call picks the best the processor has.
#undef HWY_TARGET_INCLUDE
// foreach_target includes this file again once per enabled target, so the code between
// HWY_BEFORE_NAMESPACE and HWY_AFTER_NAMESPACE is compiled several times under different
// HWY_NAMESPACE names.
#define HWY_TARGET_INCLUDE "engine/difference/VectorDifference.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include <cmath>
#include <numbers>

#include "engine/VectorElementary-inl.h"
#include "engine/VectorKernels.h"
#include "engine/difference/ColorDifference.h"
#include "engine/difference/MeanHueTerms.h"
#include "engine/difference/VectorDifference.h"

HWY_BEFORE_NAMESPACE();
namespace VectorKernels {
namespace HWY_NAMESPACE {

// Hue angle in 0..2 pi; 0 for a neutral.
HWY_INLINE V Hue(V ap, V b) {
    const D d;
    const V h = Atan2(b, ap);
    // Negative angles are turned by 2 pi, and lanes where |a'| + |b| is zero are forced to 0, as
    // the scalar hue does for a neutral.
    const V turned = hn::IfThenElse(hn::Lt(h, hn::Zero(d)), hn::Add(h, hn::Set(d, 2.0 * std::numbers::pi)), h);
    return hn::IfThenElseZero(hn::Ne(hn::Add(hn::Abs(ap), hn::Abs(b)), hn::Zero(d)), turned);
}

HWY_INLINE V Pow7(V x) {
    const V x2 = hn::Mul(x, x);
    return hn::Mul(hn::Mul(x2, x2), hn::Mul(x2, x));
}

// cCIEDE2000::CalculateDeltaE step by step. Pairs it decides apart (hues opposite to within rounding,
// a neutral, hues beyond one turn or NaN) take the one-color function.
size_t DeltaE2000(const double* reference, const double* sample, double* out, size_t count, double kL, double kC,
                  double kH) {
    const D d;
    const hn::RebindToSigned<D> di;
    // Only whole vectors are processed, so a count below the lane count returns 0 and leaves the
    // tail to the caller.
    const size_t lanes = hn::Lanes(d);
    constexpr double kPi = std::numbers::pi;
    const V half = hn::Set(d, 0.5), one = hn::Set(d, 1.0), zero = hn::Zero(d), twoPi = hn::Set(d, 2.0 * kPi);
    const V pow25To7 = hn::Set(d, 6103515625.0);
    const MeanHueTerms& meanHue = MeanHueTerms::Shared();
    const double* cells = meanHue.Coefficients();
    constexpr int kTerms = MeanHueTerms::kTerms;
    // The gather below treats the table as consecutive 20-double cells, 10 weight then 10 rotation
    // coefficients, which this assertion pins down.
    static_assert(sizeof(MeanHueTerms::Cell) == 2 * kTerms * sizeof(double));
    // Lanes the vector path does not decide are recomputed by this scalar object with the same
    // constants.
    const cCIEDE2000 oneColor(kL, kC, kH);
    size_t done = 0;
    for (; done + lanes <= count; done += lanes) {
        V L1, a1, b1, L2, a2, b2;
        // Rows are stored as L, a, b triples; the interleaved loads split them into one vector per
        // component.
        hn::LoadInterleaved3(d, reference + 3 * done, L1, a1, b1);
        hn::LoadInterleaved3(d, sample + 3 * done, L2, a2, b2);
        const V Cm = hn::Mul(half, hn::Add(hn::Sqrt(hn::MulAdd(a1, a1, hn::Mul(b1, b1))),
                                           hn::Sqrt(hn::MulAdd(a2, a2, hn::Mul(b2, b2)))));
        const V Cm7 = Pow7(Cm);
        const V G = hn::Mul(half, hn::Sub(one, hn::Sqrt(hn::Div(Cm7, hn::Add(Cm7, pow25To7)))));
        const V a1p = hn::Mul(hn::Add(one, G), a1);
        const V a2p = hn::Mul(hn::Add(one, G), a2);
        const V C1p = hn::Sqrt(hn::MulAdd(a1p, a1p, hn::Mul(b1, b1)));
        const V C2p = hn::Sqrt(hn::MulAdd(a2p, a2p, hn::Mul(b2, b2)));
        const V h1p = Hue(a1p, b1);
        const V h2p = Hue(a2p, b2);
        const V dLp = hn::Sub(L2, L1);
        const V dCp = hn::Sub(C2p, C1p);
        const V CpProduct = hn::Mul(C1p, C2p);
        const V cross = hn::Sub(hn::Mul(a1p, b2), hn::Mul(b1, a2p));
        const M apart = hn::Or(hn::And(hn::Lt(cross, zero), hn::Gt(h2p, h1p)),
                               hn::And(hn::Gt(cross, zero), hn::Lt(h2p, h1p)));
        // opposite marks the lanes where the scalar code would redo the apart decision with
        // std::atan2; those lanes are left to it.
        const M opposite = hn::And(hn::Le(hn::Abs(cross), hn::Mul(hn::Set(d, 1e-9), CpProduct)),
                                   hn::Lt(hn::MulAdd(a1p, a2p, hn::Mul(b1, b2)), zero));
        V dhp = hn::Sub(h2p, h1p);
        dhp = hn::IfThenElse(apart, hn::Sub(dhp, hn::CopySign(twoPi, dhp)), dhp);
        const V dHp = hn::Mul(hn::Mul(hn::Set(d, 2.0), hn::Sqrt(CpProduct)), SinNearZero(hn::Mul(half, dhp)));
        const V Lmp = hn::Mul(half, hn::Add(L1, L2));
        const V Cmp = hn::Mul(half, hn::Add(C1p, C2p));
        V hmp = hn::Mul(half, hn::Add(h1p, h2p));
        hmp = hn::IfThenElse(apart, hn::Sub(hmp, hn::Set(d, kPi)), hmp);
        hmp = hn::IfThenElse(hn::Lt(hmp, zero), hn::Add(hmp, twoPi), hmp);
        // Pairs the one-color function decides: NaN or a mean hue outside one turn fails this too.
        const M inTurn = hn::And(hn::Ge(hmp, zero), hn::Le(hmp, twoPi));
        // fast also excludes a zero CpProduct, where the scalar code sets dhp to 0 and sums the
        // hues instead of averaging them, steps this loop does not take.
        const M fast = hn::And(hn::And(inTurn, hn::Not(opposite)), hn::Gt(CpProduct, zero));
        // Lanes outside fast use hue 0, so their gather indices stay in cell 0 even when hmp is
        // NaN.
        const V hue = hn::IfThenElseZero(fast, hmp);
        // As with static_cast in MeanHueTerms::Of, ConvertTo truncates, so adding 0.5 rounds to
        // the nearest cell; a hue of 2 pi gives 128.5 and index 128, the extra last cell.
        const auto nearest = hn::ConvertTo(di, hn::MulAdd(hue, hn::Set(d, 1.0 / MeanHueTerms::kCell), half));
        static_assert(2 * kTerms == 20);
        // nearest·16 + nearest·4 = nearest·20, the cell's start in doubles; cell 3 starts at 60.
        const auto row = hn::Add(hn::ShiftLeft<4>(nearest), hn::ShiftLeft<2>(nearest));  // 20 per cell
        const V offset = hn::NegMulAdd(hn::ConvertTo(d, nearest), hn::Set(d, MeanHueTerms::kCell), hue);
        // Coefficient j is gathered per lane from that lane's own cell, and the polynomial in
        // offset then runs as the scalar Of does.
        const V T = Polynomial<kTerms>([&](int j) { return hn::GatherIndex(d, cells + j, row); }, offset);
        const V rotation =
            Polynomial<kTerms>([&](int j) { return hn::GatherIndex(d, cells + kTerms + j, row); }, offset);
        const V Lm50 = hn::Mul(hn::Sub(Lmp, hn::Set(d, 50.0)), hn::Sub(Lmp, hn::Set(d, 50.0)));
        const V SL = hn::Add(one, hn::Div(hn::Mul(hn::Set(d, 0.015), Lm50), hn::Sqrt(hn::Add(hn::Set(d, 20.0), Lm50))));
        const V SC = hn::MulAdd(hn::Set(d, 0.045), Cmp, one);
        const V SH = hn::MulAdd(hn::Mul(hn::Set(d, 0.015), Cmp), T, one);
        const V Cmp7 = Pow7(Cmp);
        const V RC = hn::Mul(hn::Set(d, 2.0), hn::Sqrt(hn::Div(Cmp7, hn::Add(Cmp7, pow25To7))));
        const V RT = hn::Neg(hn::Mul(rotation, RC));
        const V l = hn::Div(dLp, hn::Mul(hn::Set(d, kL), SL));
        const V c = hn::Div(dCp, hn::Mul(hn::Set(d, kC), SC));
        const V h = hn::Div(dHp, hn::Mul(hn::Set(d, kH), SH));
        // The sum follows the scalar order l² + c² + h² + RT·c·h, built as nested multiply-adds.
        const V sum = hn::MulAdd(hn::Mul(RT, c), h, hn::MulAdd(h, h, hn::MulAdd(c, c, hn::Mul(l, l))));
        hn::StoreU(hn::Sqrt(sum), d, out + done);
        // Every lane is stored first; only the lanes outside fast are then overwritten one by one
        // with the scalar result.
        if (HWY_UNLIKELY(!hn::AllTrue(d, fast))) {
            HWY_ALIGN double flags[kMaxLanes];
            // The mask is turned into 1 or 0 per lane in memory so the scalar loop can read it.
            hn::Store(hn::IfThenElseZero(fast, one), d, flags);
            for (size_t i = 0; i < lanes; ++i) {
                if (flags[i] == 0.0)
                    out[done + i] = oneColor.CalculateDeltaE(reference + 3 * (done + i), sample + 3 * (done + i));
            }
        }
    }
    // done is a multiple of the lane count; pairs from done to count are not written.
    return done;
}

}  // namespace HWY_NAMESPACE
}  // namespace VectorKernels
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace VectorKernels {

// HWY_EXPORT builds the table of per-target versions that HWY_DYNAMIC_DISPATCH chooses from.
HWY_EXPORT(DeltaE2000);

size_t DeltaE2000(const double* reference, const double* sample, double* out, size_t count, double kL, double kC,
                  double kH) {
    // When vector support is not enabled nothing is computed and 0 is returned, leaving every pair
    // to the caller.
    return Enabled() ? HWY_DYNAMIC_DISPATCH(DeltaE2000)(reference, sample, out, count, kL, kC, kH) : 0;
}

}  // namespace VectorKernels
#endif  // HWY_ONCE
