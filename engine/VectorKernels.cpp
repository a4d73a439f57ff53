// Compiled once per instruction set Highway targets; the first call picks the best the processor has.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "VectorKernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "ColorSpace.h"
#include "ElementaryFunctions.h"
#include "VectorKernels.h"

HWY_BEFORE_NAMESPACE();
namespace VectorKernels {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;
using M = hn::Mask<D>;
constexpr size_t kMaxLanes = HWY_MAX_BYTES / sizeof(double);

// --- Elementary functions: the one-color algorithms lane by lane; lanes outside their fast range
// are recomputed by the one-color function, which hands them to the standard library. ---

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

// x^(P/Q), as Elementary::RationalPower.
template <int P, int Q>
HWY_INLINE V Power(V x) {
    const D d;
    const M fast = InGuessRange(x);
    const V xs = hn::IfThenElse(fast, x, hn::Set(d, 1.0));
    const V y = TableGuess(Elementary::RationalPower<P, Q>::Tables(), xs);
    const V xp = IntegerPower<P>(xs);
    const V yq = IntegerPower<Q>(y);
    const V step = hn::Div(hn::Mul(hn::Set(d, 2.0), hn::Sub(xp, yq)),
                           hn::MulAdd(hn::Set(d, Q + 1), yq, hn::Mul(hn::Set(d, Q - 1), xp)));
    const V result = hn::MulAdd(y, step, y);
    if (HWY_LIKELY(hn::AllTrue(d, fast))) return result;
    return Recompute(fast, result, [](double v) { return Elementary::RationalPower<P, Q>::Of(v); }, x);
}

// x^(1/3), as Elementary::CubeRoot.
HWY_INLINE V CubeRoot(V x) {
    const D d;
    const M fast = InGuessRange(x);
    const V xs = hn::IfThenElse(fast, x, hn::Set(d, 1.0));
    const V z = TableGuess(Elementary::kInverseCubeRootTables, xs);
    const V xz2 = hn::Mul(xs, hn::Mul(z, z));
    const V e = hn::NegMulAdd(xz2, z, hn::Set(d, 1.0));
    const V series = hn::Mul(e, hn::MulAdd(e, hn::Set(d, 5.0 / 9.0), hn::Set(d, 2.0 / 3.0)));
    const V result = hn::MulAdd(xz2, series, xz2);
    if (HWY_LIKELY(hn::AllTrue(d, fast))) return result;
    return Recompute(fast, result, [](double v) { return Elementary::CubeRoot(v); }, x);
}

// Sine and cosine together, as Elementary::SinCos.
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

// atan2(y, x), as Elementary::Atan2: the expansions' coefficients gathered by cell.
HWY_INLINE V Atan2(V y, V x) {
    const D d;
    const hn::RebindToSigned<D> di;
    const V ax = hn::Abs(x);
    const V ay = hn::Abs(y);
    const V high = hn::Max(ax, ay);
    const M fast = hn::And(hn::And(hn::Lt(ax, hn::Set(d, 0x1p1000)), hn::Lt(ay, hn::Set(d, 0x1p1000))),
                           hn::Gt(high, hn::Set(d, 0x1p-1000)));
    const V t = hn::Div(hn::IfThenElseZero(fast, hn::Min(ax, ay)), hn::IfThenElse(fast, high, hn::Set(d, 1.0)));
    const auto k = hn::ConvertTo(di, hn::MulAdd(t, hn::Set(d, 32.0), hn::Set(d, 0.5)));
    const auto row = hn::Add(hn::ShiftLeft<3>(k), hn::ShiftLeft<1>(k));  // k * 10 coefficients
    static_assert(Elementary::AtanExpansions::kTerms == 10);
    const double* table = Elementary::kAtanExpansions.About(0);
    const V offset = hn::NegMulAdd(hn::ConvertTo(d, k), hn::Set(d, 1.0 / 32), t);
    const V angle = Polynomial<Elementary::AtanExpansions::kTerms>(
        [&](int j) { return hn::GatherIndex(d, table + j, row); }, offset);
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

// --- The nodes' steps on vectors of colors ---

struct Triple {
    V v[3];
};

HWY_INLINE Triple Matrix(const double* m, const Triple& t) {
    const D d;
    Triple out;
    for (int row = 0; row < 3; ++row) {
        out.v[row] = hn::MulAdd(hn::Set(d, m[3 * row + 2]), t.v[2],
                                hn::MulAdd(hn::Set(d, m[3 * row + 1]), t.v[1], hn::Mul(hn::Set(d, m[3 * row]), t.v[0])));
    }
    return out;
}

// The sRGB primaries' four-decimal matrices, as cColorSpaceSRGB has them.
constexpr double kLinearToXYZ[9] = {0.4124, 0.3576, 0.1805, 0.2126, 0.7152, 0.0722, 0.0193, 0.1192, 0.9505};
constexpr double kXYZToLinear[9] = {3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415, 0.0557, -0.204, 1.057};

constexpr double kSixteenOver116 = 16.0 / 116.0;
constexpr double kLabSlope = 7.7867;
constexpr double kFThreshold = 0.2069;
constexpr double kXYZThreshold = 0.008856;

// cColorSpaceSRGB::DecodeLevel.
HWY_INLINE V DecodeLevel(V level) {
    const D d;
    const M curved = hn::Gt(level, hn::Set(d, 0.04045 * 255.0));
    const V base = hn::MulAdd(level, hn::Set(d, 1.0 / (255.0 * 1.055)), hn::Set(d, 0.055 / 1.055));
    const V power = Power<12, 5>(hn::IfThenElse(curved, base, hn::Set(d, 1.0)));
    return hn::IfThenElse(curved, power, hn::Mul(level, hn::Set(d, 1.0 / (255.0 * 12.92))));
}

// cColorSpaceSRGB::EncodeSRGB times 255: clamped to 0..1, NaN kept.
HWY_INLINE V EncodeLevel(V v) {
    const D d;
    const V one = hn::Set(d, 1.0);
    const V threshold = hn::Set(d, 0.0031308);
    const V base = hn::IfThenElse(hn::And(hn::Gt(v, threshold), hn::Le(v, one)), v, one);
    const V curve = hn::MulSub(hn::Set(d, 1.055), Power<5, 12>(base), hn::Set(d, 0.055));
    V encoded = hn::IfThenElse(hn::Le(v, threshold), hn::Mul(hn::Set(d, 12.92), v), curve);
    encoded = hn::IfThenElse(hn::Gt(v, one), one, encoded);
    encoded = hn::IfThenElseZero(hn::Not(hn::Lt(v, hn::Zero(d))), encoded);
    encoded = hn::IfThenElse(hn::IsNaN(v), v, encoded);
    return hn::Mul(encoded, hn::Set(d, 255.0));
}

// cColorSpaceLab's forward f of one white-relative component.
HWY_INLINE V ForwardF(V t) {
    const D d;
    const M curved = hn::Gt(t, hn::Set(d, kXYZThreshold));
    const V root = CubeRoot(hn::IfThenElse(curved, t, hn::Set(d, 1.0)));
    return hn::IfThenElse(curved, root, hn::MulAdd(hn::Set(d, kLabSlope), t, hn::Set(d, kSixteenOver116)));
}

// cColorSpaceLab::InverseF.
HWY_INLINE V InverseF(V t) {
    const D d;
    const V cube = hn::Mul(hn::Mul(t, t), t);
    return hn::IfThenElse(hn::Gt(t, hn::Set(d, kFThreshold)), cube,
                          hn::Mul(hn::Sub(t, hn::Set(d, kSixteenOver116)), hn::Set(d, 1.0 / kLabSlope)));
}

template <End From>
HWY_INLINE Triple ToXYZ(const Chain& chain, const Triple& in) {
    const D d;
    if constexpr (From == End::Lab) {
        const V fy = hn::Mul(hn::Add(in.v[0], hn::Set(d, 16.0)), hn::Set(d, 1.0 / 116.0));
        const V f[3] = {hn::MulAdd(in.v[1], hn::Set(d, 1.0 / 500.0), fy), fy,
                        hn::NegMulAdd(in.v[2], hn::Set(d, 1.0 / 200.0), fy)};
        Triple xyz;
        for (int i = 0; i < 3; ++i) xyz.v[i] = hn::Mul(hn::Set(d, chain.sourceWhite[i]), InverseF(f[i]));
        return xyz;
    } else if constexpr (From == End::SRGB) {
        return Matrix(kLinearToXYZ, Triple{{DecodeLevel(in.v[0]), DecodeLevel(in.v[1]), DecodeLevel(in.v[2])}});
    } else if constexpr (From == End::LinearSRGB) {
        const V scale = hn::Set(d, 1.0 / 255.0);
        return Matrix(kLinearToXYZ, Triple{{hn::Mul(in.v[0], scale), hn::Mul(in.v[1], scale), hn::Mul(in.v[2], scale)}});
    } else {
        return in;
    }
}

template <End To>
HWY_INLINE Triple FromXYZ(const Chain& chain, const Triple& xyz) {
    const D d;
    if constexpr (To == End::Lab) {
        V f[3];
        for (int i = 0; i < 3; ++i) f[i] = ForwardF(hn::Mul(xyz.v[i], hn::Set(d, chain.destinationInverseWhite[i])));
        return Triple{{hn::MulSub(hn::Set(d, 116.0), f[1], hn::Set(d, 16.0)),
                       hn::Mul(hn::Set(d, 500.0), hn::Sub(f[0], f[1])),
                       hn::Mul(hn::Set(d, 200.0), hn::Sub(f[1], f[2]))}};
    } else if constexpr (To == End::SRGB) {
        const Triple linear = Matrix(kXYZToLinear, xyz);
        return Triple{{EncodeLevel(linear.v[0]), EncodeLevel(linear.v[1]), EncodeLevel(linear.v[2])}};
    } else if constexpr (To == End::LinearSRGB) {
        return Matrix(kXYZToLinear, xyz);
    } else {
        return xyz;
    }
}

template <End From, End To>
size_t Through(const Chain& chain, const double* in, double* out, size_t count) {
    const D d;
    const size_t lanes = hn::Lanes(d);
    size_t done = 0;
    for (; done + lanes <= count; done += lanes) {
        Triple t;
        hn::LoadInterleaved3(d, in + 3 * done, t.v[0], t.v[1], t.v[2]);
        t = ToXYZ<From>(chain, t);
        if (chain.clampNegativeXYZ) {
            for (V& v : t.v) v = hn::IfThenElseZero(hn::Not(hn::Lt(v, hn::Zero(d))), v);
        }
        if (chain.adapt) t = Matrix(chain.adaptation, t);
        t = FromXYZ<To>(chain, t);
        hn::StoreInterleaved3(t.v[0], t.v[1], t.v[2], d, out + 3 * done);
    }
    return done;
}

template <End From>
size_t ThroughFrom(const Chain& chain, const double* in, double* out, size_t count) {
    switch (chain.to) {
        case End::Lab:
            return Through<From, End::Lab>(chain, in, out, count);
        case End::SRGB:
            return Through<From, End::SRGB>(chain, in, out, count);
        case End::LinearSRGB:
            return Through<From, End::LinearSRGB>(chain, in, out, count);
        case End::XYZ:
            break;
    }
    return Through<From, End::XYZ>(chain, in, out, count);
}

size_t ThroughXYZ(const Chain& chain, const double* in, double* out, size_t count) {
    switch (chain.from) {
        case End::Lab:
            return ThroughFrom<End::Lab>(chain, in, out, count);
        case End::SRGB:
            return ThroughFrom<End::SRGB>(chain, in, out, count);
        case End::LinearSRGB:
            return ThroughFrom<End::LinearSRGB>(chain, in, out, count);
        case End::XYZ:
            break;
    }
    return ThroughFrom<End::XYZ>(chain, in, out, count);
}

// cColorSpace::LabToLch.
size_t LabToLch(const double* in, double* out, size_t count) {
    const D d;
    const size_t lanes = hn::Lanes(d);
    size_t done = 0;
    for (; done + lanes <= count; done += lanes) {
        V l, a, b;
        hn::LoadInterleaved3(d, in + 3 * done, l, a, b);
        const V h = Atan2(b, a);
        const V chroma = hn::Sqrt(hn::MulAdd(a, a, hn::Mul(b, b)));
        const V turn = hn::IfThenElse(hn::Lt(h, hn::Zero(d)), hn::Add(h, hn::Set(d, 2.0 * std::numbers::pi)), h);
        hn::StoreInterleaved3(l, chroma, hn::Mul(turn, hn::Set(d, 180.0 / std::numbers::pi)), d, out + 3 * done);
    }
    return done;
}

// cColorSpace::LchToLab; hues outside 0..360 and on the vertical axes take the one-color path.
size_t LchToLab(const double* in, double* out, size_t count) {
    const D d;
    const size_t lanes = hn::Lanes(d);
    size_t done = 0;
    for (; done + lanes <= count; done += lanes) {
        V l, c, h;
        hn::LoadInterleaved3(d, in + 3 * done, l, c, h);
        const M special = hn::Or(hn::Or(hn::Lt(h, hn::Zero(d)), hn::Ge(h, hn::Set(d, 360.0))),
                                 hn::Or(hn::Eq(h, hn::Set(d, 90.0)), hn::Eq(h, hn::Set(d, 270.0))));
        V sine, cosine;
        SinCos(hn::Mul(hn::IfThenElseZero(hn::Not(special), h), hn::Set(d, std::numbers::pi / 180.0)), sine,
               cosine);
        const V t = hn::Div(sine, cosine);
        const V aa = hn::Div(c, hn::Sqrt(hn::MulAdd(t, t, hn::Set(d, 1.0))));
        V a = hn::CopySign(hn::Abs(aa), cosine);
        V b = hn::CopySign(hn::Abs(hn::Mul(t, aa)), sine);
        if (HWY_UNLIKELY(!hn::AllFalse(d, special))) {
            HWY_ALIGN double flags[kMaxLanes], ls[kMaxLanes], cs[kMaxLanes], hs[kMaxLanes], as[kMaxLanes],
                bs[kMaxLanes];
            hn::Store(hn::IfThenElseZero(special, hn::Set(d, 1.0)), d, flags);
            hn::Store(l, d, ls);
            hn::Store(c, d, cs);
            hn::Store(h, d, hs);
            hn::Store(a, d, as);
            hn::Store(b, d, bs);
            for (size_t i = 0; i < lanes; ++i) {
                if (flags[i] == 0.0) continue;
                const double one[3] = {ls[i], cs[i], hs[i]};
                double lab[3];
                cColorSpace::LchToLab(one, lab);
                as[i] = lab[1];
                bs[i] = lab[2];
            }
            a = hn::Load(d, as);
            b = hn::Load(d, bs);
        }
        hn::StoreInterleaved3(l, a, b, d, out + 3 * done);
    }
    return done;
}

void Evaluate(Function function, const double* x, const double* y, double* out, double* second, size_t count) {
    const D d;
    const size_t lanes = hn::Lanes(d);
    for (size_t done = 0; done < count; done += lanes) {
        // The last, partial vector is padded with ones.
        const size_t n = std::min(lanes, count - done);
        HWY_ALIGN double xs[kMaxLanes], ys[kMaxLanes], first[kMaxLanes], other[kMaxLanes];
        for (size_t i = 0; i < lanes; ++i) {
            xs[i] = i < n ? x[done + i] : 1.0;
            ys[i] = i < n && y != nullptr ? y[done + i] : 1.0;
        }
        const V vx = hn::Load(d, xs);
        V result = vx, cosine = vx;
        switch (function) {
            case Function::CubeRoot:
                result = CubeRoot(vx);
                break;
            case Function::Power5Over12:
                result = Power<5, 12>(vx);
                break;
            case Function::Power12Over5:
                result = Power<12, 5>(vx);
                break;
            case Function::Atan2:
                result = Atan2(hn::Load(d, ys), vx);
                break;
            case Function::SinCos:
                SinCos(vx, result, cosine);
                break;
        }
        hn::Store(result, d, first);
        hn::Store(cosine, d, other);
        std::memcpy(out + done, first, n * sizeof(double));
        if (second != nullptr) std::memcpy(second + done, other, n * sizeof(double));
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace VectorKernels
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace VectorKernels {

HWY_EXPORT(ThroughXYZ);
HWY_EXPORT(LabToLch);
HWY_EXPORT(LchToLab);
HWY_EXPORT(Evaluate);

bool Enabled() {
    static const bool enabled = [] {
        const char* target = std::getenv("PIGMO_SIMD_TARGET");
        return Elementary::kFast && !(target != nullptr && std::strcmp(target, "scalar") == 0);
    }();
    return enabled;
}

size_t ThroughXYZ(const Chain& chain, const double* in, double* out, size_t count) {
    return Enabled() ? HWY_DYNAMIC_DISPATCH(ThroughXYZ)(chain, in, out, count) : 0;
}

size_t LabToLch(const double* in, double* out, size_t count) {
    return Enabled() ? HWY_DYNAMIC_DISPATCH(LabToLch)(in, out, count) : 0;
}

size_t LchToLab(const double* in, double* out, size_t count) {
    return Enabled() ? HWY_DYNAMIC_DISPATCH(LchToLab)(in, out, count) : 0;
}

void Evaluate(Function function, const double* x, const double* y, double* out, double* second, size_t count) {
    HWY_DYNAMIC_DISPATCH(Evaluate)(function, x, y, out, second, count);
}

}  // namespace VectorKernels
#endif  // HWY_ONCE
