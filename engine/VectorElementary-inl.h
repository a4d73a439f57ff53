// The elementary functions on Highway vectors; included once per target, so without #pragma once.
// The one-color algorithms of Elementary run lane by lane; lanes outside a function's fast range are
// recomputed by the one-color function, which hands them to the standard library. The files that compile
// their kernels per target include it once for each.
#if defined(PIGMO_VECTOR_ELEMENTARY_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef PIGMO_VECTOR_ELEMENTARY_INL_H_
#undef PIGMO_VECTOR_ELEMENTARY_INL_H_
#else
#define PIGMO_VECTOR_ELEMENTARY_INL_H_
#endif

#include <hwy/contrib/math/math-inl.h>
#include <hwy/highway.h>

#include <array>
#include <bit>
#include <cmath>
#include <numbers>

#include "engine/ElementaryFunctions.h"

HWY_BEFORE_NAMESPACE();
namespace VectorKernels {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;
using M = hn::Mask<D>;
constexpr size_t kMaxLanes = HWY_MAX_BYTES / sizeof(double);

template <int N>
HWY_INLINE V IntegerPower(V x) {
    if constexpr (N == 1) {
        return x;
    } else if constexpr (N % 2 == 0) {
        const V half = IntegerPower<N / 2>(x);
        return hn::Mul(half, half);
    } else {
        return hn::Mul(x, IntegerPower<N - 1>(x));
    }
}

// Estrin's scheme, as Elementary::Polynomial, with the coefficient of power j given by coefficient(j).
template <int Count, int Offset = 0, class Coefficient>
HWY_INLINE V Polynomial(const Coefficient& coefficient, V z) {
    if constexpr (Count == 1) {
        return coefficient(Offset);
    } else if constexpr (Count == 2) {
        return hn::MulAdd(coefficient(Offset + 1), z, coefficient(Offset));
    } else {
        constexpr int kLow = static_cast<int>(std::bit_floor(static_cast<unsigned>(Count - 1)));
        return hn::MulAdd(IntegerPower<kLow>(z), Polynomial<Count - kLow, Offset + kLow>(coefficient, z),
                          Polynomial<kLow, Offset>(coefficient, z));
    }
}

template <int Count>
HWY_INLINE V Polynomial(const double* c, V z) {
    const D d;
    return Polynomial<Count>([&](int j) { return hn::Set(d, c[j]); }, z);
}

// result, with the lanes where fast is false replaced by one(x) (or one(y, x)) of the lane.
template <class One>
HWY_NOINLINE V Recompute(M fast, V result, One one, V x, V y = hn::Zero(D())) {
    const D d;
    HWY_ALIGN double flags[kMaxLanes], results[kMaxLanes], xs[kMaxLanes], ys[kMaxLanes];
    hn::Store(hn::IfThenElseZero(fast, hn::Set(d, 1.0)), d, flags);
    hn::Store(result, d, results);
    hn::Store(x, d, xs);
    hn::Store(y, d, ys);
    for (size_t i = 0; i < hn::Lanes(d); ++i) {
        if (flags[i] == 0.0) {
            if constexpr (requires { one(0.0, 0.0); }) {
                results[i] = one(ys[i], xs[i]);
            } else {
                results[i] = one(xs[i]);
            }
        }
    }
    return hn::Load(d, results);
}

// Elementary::TableGuess for x in [2^-16, 2).
HWY_INLINE V TableGuess(const Elementary::GuessTables& tables, V x) {
    const D d;
    const hn::RebindToUnsigned<D> du;
    const hn::RebindToSigned<D> di;
    constexpr int kFractionBits = 52 - Elementary::kGuessCellBits;
    const auto bits = hn::BitCast(du, x);
    const auto exponentIndex =
        hn::Sub(hn::BitCast(di, hn::ShiftRight<52>(bits)), hn::Set(di, 1023 + Elementary::kGuessLowestExponent));
    const auto mantissa = hn::And(bits, hn::Set(du, (uint64_t{1} << 52) - 1));
    const auto cell = hn::BitCast(di, hn::ShiftRight<kFractionBits>(mantissa));
    const V within =
        hn::Mul(hn::ConvertTo(d, hn::BitCast(di, hn::And(mantissa, hn::Set(du, (uint64_t{1} << kFractionBits) - 1)))),
                hn::Set(d, 1.0 / static_cast<double>(uint64_t{1} << kFractionBits)));
    const V low = hn::GatherIndex(d, tables.mantissa.data(), cell);
    const V high = hn::GatherIndex(d, tables.mantissa.data() + 1, cell);
    const V scale = hn::GatherIndex(d, tables.exponent.data(), exponentIndex);
    return hn::Mul(scale, hn::MulAdd(within, hn::Sub(high, low), low));
}

HWY_INLINE M InGuessRange(V x) {
    const D d;
    return hn::And(hn::Ge(x, hn::Set(d, 0x1p-16)), hn::Lt(x, hn::Set(d, 2.0)));
}

// x^(-1/Q) for x in [2^-16, 2) to within 4e-7, without the table lookups, which as gathers cost more
// than the arithmetic: x = m 2^-n with m in [1, 2) and n = Q w + r gives m^(-1/Q) 2^w 2^(r/Q), the first
// by a polynomial in m - 1.5 (a Chebyshev fit of degree 7).
template <int Q>
struct InverseRootFit;
template <>
struct InverseRootFit<3> {
    static constexpr double kFit[8] = {0.873580382330441,    -0.19412874408631875, 0.08629126331717867,
                                       -0.04475188948477456, 0.024602090397963804, -0.014141752931061008,
                                       0.010183434997806278, -0.006322624961039204};
};
template <>
struct InverseRootFit<5> {
    static constexpr double kFit[8] = {0.922107873113605,     -0.1229476078762094, 0.049184543323713456,
                                       -0.024049684107967248, 0.01270549558497838, -0.007080693005598593,
                                       0.004930010118920897,  -0.00299619534988536};
};

// 2^(j/Q), j = 0 to Q - 1, as the one-color tables compute their roots of two.
template <int Q>
inline constexpr auto kRootsOfTwo = [] {
    std::array<double, Q> roots{};
    for (int j = 0; j < Q; ++j) roots[j] = Elementary::RootOfPower(2.0, j, Q);
    return roots;
}();

template <int Q>
HWY_INLINE V InverseRootGuess(V x) {
    using Fit = InverseRootFit<Q>;
    const D d;
    const hn::RebindToUnsigned<D> du;
    // Whole numbers below 2^52 go between bits and doubles by adding 2^52, without 64-bit integer
    // conversions and arithmetic shifts, which AVX2 lacks.
    const V magic = hn::Set(d, 0x1p52);
    const auto bits = hn::BitCast(du, x);
    const V m = hn::BitCast(d, hn::Or(hn::And(bits, hn::Set(du, (uint64_t{1} << 52) - 1)),
                                      hn::Set(du, uint64_t{1023} << 52)));
    const V biased = hn::Sub(hn::BitCast(d, hn::Or(hn::ShiftRight<52>(bits), hn::BitCast(du, magic))), magic);
    const V n = hn::Sub(hn::Set(d, 1023.0), biased);
    const V w = hn::Floor(hn::Mul(hn::Add(n, hn::Set(d, 0.5)), hn::Set(d, 1.0 / Q)));
    const V r = hn::NegMulAdd(w, hn::Set(d, Q), n);
    V rootOfTwoToR = hn::Set(d, 1.0);
    for (int j = 1; j < Q; ++j)
        rootOfTwoToR =
            hn::IfThenElse(hn::Eq(r, hn::Set(d, j)), hn::Set(d, kRootsOfTwo<Q>[j]), rootOfTwoToR);
    const V twoToW =
        hn::BitCast(d, hn::ShiftLeft<52>(hn::BitCast(du, hn::Add(w, hn::Set(d, 0x1p52 + 1023.0)))));
    return hn::Mul(hn::Mul(Polynomial<8>(Fit::kFit, hn::Sub(m, hn::Set(d, 1.5))), twoToW), rootOfTwoToR);
}

// x^(P/Q), refined as Elementary::RationalPower refines its guess.
template <int P, int Q>
HWY_INLINE V Power(V x) {
    const D d;
    const M fast = InGuessRange(x);
    const V xs = hn::IfThenElse(fast, x, hn::Set(d, 1.0));
    V y;
    if constexpr (P == 12 && Q == 5) {
        y = hn::Mul(hn::Mul(xs, xs), hn::Mul(xs, IntegerPower<3>(InverseRootGuess<5>(xs))));  // x^3 x^(-3/5)
    } else {
        y = TableGuess(Elementary::RationalPower<P, Q>::Tables(), xs);
    }
    const V xp = IntegerPower<P>(xs);
    const V yq = IntegerPower<Q>(y);
    const V step = hn::Div(hn::Mul(hn::Set(d, 2.0), hn::Sub(xp, yq)),
                           hn::MulAdd(hn::Set(d, Q + 1), yq, hn::Mul(hn::Set(d, Q - 1), xp)));
    const V result = hn::MulAdd(y, step, y);
    if (HWY_LIKELY(hn::AllTrue(d, fast))) return result;
    return Recompute(fast, result, [](double v) { return Elementary::RationalPower<P, Q>::Of(v); }, x);
}

// x^(1/3), refined as Elementary::CubeRoot refines its guess.
HWY_INLINE V CubeRoot(V x) {
    const D d;
    const M fast = InGuessRange(x);
    const V xs = hn::IfThenElse(fast, x, hn::Set(d, 1.0));
    const V z = InverseRootGuess<3>(xs);
    const V xz2 = hn::Mul(xs, hn::Mul(z, z));
    const V e = hn::NegMulAdd(xz2, z, hn::Set(d, 1.0));
    const V series = hn::Mul(e, hn::MulAdd(e, hn::Set(d, 5.0 / 9.0), hn::Set(d, 2.0 / 3.0)));
    const V result = hn::MulAdd(xz2, series, xz2);
    if (HWY_LIKELY(hn::AllTrue(d, fast))) return result;
    return Recompute(fast, result, [](double v) { return Elementary::CubeRoot(v); }, x);
}

// Sine and cosine together: a reduction to within pi/4 of a multiple of pi/2 (pi/2 in three parts) and
// the Taylor series to the 18th power.
HWY_INLINE void SinCos(V x, V& sine, V& cosine) {
    const D d;
    const hn::RebindToUnsigned<D> du;
    const M fast = hn::Lt(hn::Abs(x), hn::Set(d, 1024.0));
    const V xs = hn::IfThenElseZero(fast, x);
    const V round = hn::Set(d, 0x1.8p52);
    const V shifted = hn::Add(hn::Mul(xs, hn::Set(d, 2.0 / std::numbers::pi)), round);
    const V n = hn::Sub(shifted, round);
    const auto quadrant = hn::And(hn::BitCast(du, shifted), hn::Set(du, 3));
    const V r = hn::NegMulAdd(n, hn::Set(d, 2.0222662487959506e-21),
                              hn::NegMulAdd(n, hn::Set(d, 6.077100506303966e-11),
                                            hn::NegMulAdd(n, hn::Set(d, 1.5707963267341256), xs)));
    const V r2 = hn::Mul(r, r);
    static constexpr Elementary::TaylorTerms<8, 3> kSineTerms;
    static constexpr Elementary::TaylorTerms<8, 4> kCosineTerms;
    const V s = hn::MulAdd(hn::Mul(r, r2), Polynomial<8>(kSineTerms.c, r2), r);
    const V c = hn::NegMulAdd(hn::Mul(r2, r2), Polynomial<8>(kCosineTerms.c, r2),
                              hn::NegMulAdd(hn::Set(d, 0.5), r2, hn::Set(d, 1.0)));
    const auto one = hn::Set(du, 1);
    const M odd = hn::RebindMask(d, hn::Eq(hn::And(quadrant, one), one));
    const auto sineSign = hn::ShiftLeft<62>(hn::And(quadrant, hn::Set(du, 2)));
    const auto cosineSign = hn::ShiftLeft<62>(hn::And(hn::Add(quadrant, one), hn::Set(du, 2)));
    sine = hn::BitCast(d, hn::Xor(hn::BitCast(du, hn::IfThenElse(odd, c, s)), sineSign));
    cosine = hn::BitCast(d, hn::Xor(hn::BitCast(du, hn::IfThenElse(odd, s, c)), cosineSign));
    if (HWY_LIKELY(hn::AllTrue(d, fast))) return;
    sine = Recompute(fast, sine, [](double v) { return std::sin(v); }, x);
    cosine = Recompute(fast, cosine, [](double v) { return std::cos(v); }, x);
}

// atan2(y, x), reflected from the angle of the smaller over the larger magnitude as Elementary::Atan2.
HWY_INLINE V Atan2(V y, V x) {
    const D d;
    const V ax = hn::Abs(x);
    const V ay = hn::Abs(y);
    const V high = hn::Max(ax, ay);
    const M fast = hn::And(hn::And(hn::Lt(ax, hn::Set(d, 0x1p1000)), hn::Lt(ay, hn::Set(d, 0x1p1000))),
                           hn::Gt(high, hn::Set(d, 0x1p-1000)));
    const V t = hn::Div(hn::IfThenElseZero(fast, hn::Min(ax, ay)), hn::IfThenElse(fast, high, hn::Set(d, 1.0)));
    // Highway's polynomial for t in 0..1 rather than the one-color expansions, whose coefficients a
    // vector would gather cell by cell, and gathers are slow.
    const V angle = hn::Atan(d, t);
    constexpr double kPi = std::numbers::pi;
    constexpr double kPiLow = 1.2246467991473532e-16;
    const M steep = hn::Gt(ay, ax);
    const M left = hn::Lt(x, hn::Zero(d));
    const V reflected = hn::Add(hn::Abs(hn::Sub(hn::IfThenElseZero(steep, hn::Set(d, kPi / 2)), angle)),
                                hn::IfThenElseZero(steep, hn::Set(d, kPiLow / 2)));
    const V result = hn::CopySign(hn::Add(hn::Abs(hn::Sub(hn::IfThenElseZero(left, hn::Set(d, kPi)), reflected)),
                                          hn::IfThenElseZero(left, hn::Set(d, kPiLow))),
                                  y);
    if (HWY_LIKELY(hn::AllTrue(d, fast))) return result;
    return Recompute(fast, result, [](double b, double a) { return std::atan2(b, a); }, x, y);
}

// Elementary::SinNearZero, for |x| <= pi/2.
HWY_INLINE V SinNearZero(V x) {
    static constexpr Elementary::TaylorTerms<10, 3> kTerms;
    const V x2 = hn::Mul(x, x);
    return hn::MulAdd(hn::Mul(x, x2), Polynomial<10>(kTerms.c, x2), x);
}

}  // namespace HWY_NAMESPACE
}  // namespace VectorKernels
HWY_AFTER_NAMESPACE();

#endif  // PIGMO_VECTOR_ELEMENTARY_INL_H_
