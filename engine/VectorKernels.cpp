// Compiled once per instruction set Highway targets; the first call picks the best the processor has.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/VectorKernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "engine/ColorSpace.h"
#include "engine/ElementaryFunctions.h"
#include "engine/VectorElementary-inl.h"
#include "engine/VectorKernels.h"

HWY_BEFORE_NAMESPACE();
namespace VectorKernels {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// --- The nodes' steps on vectors of colors, their sums and products in the one-color order and
// rounding (the build keeps them from being fused): the sRGB matrices cancel large terms near black,
// where a fused rounding would be magnified thousands of times. ---

struct Triple {
    V v[3];
};

// Each output row is summed as (m0 t0 + m1 t1) + m2 t2 with separate Mul and Add, the one-color
// order; a MulAdd here would round differently and break the 1e-12 agreement near black.
HWY_INLINE Triple Matrix(const double* m, const Triple& t) {
    const D d;
    Triple out;
    for (int row = 0; row < 3; ++row) {
        out.v[row] = hn::Add(hn::Add(hn::Mul(hn::Set(d, m[3 * row]), t.v[0]), hn::Mul(hn::Set(d, m[3 * row + 1]), t.v[1])),
                             hn::Mul(hn::Set(d, m[3 * row + 2]), t.v[2]));
    }
    return out;
}

// The sRGB primaries' four-decimal matrices, as cColorSpaceSRGB has them.
constexpr double kLinearToXYZ[9] = {0.4124, 0.3576, 0.1805, 0.2126, 0.7152, 0.0722, 0.0193, 0.1192, 0.9505};
constexpr double kXYZToLinear[9] = {3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415, 0.0557, -0.204, 1.057};

// 16/116 is the offset of the linear segment of the Lab f, and kLabSlope its slope. At t =
// kXYZThreshold = 0.008856 the line gives 7.7867 * 0.008856 + 0.1379 ≈ 0.2069, which is also the
// cube root there, so kFThreshold is the same breakpoint seen from the f side.
constexpr double kSixteenOver116 = 16.0 / 116.0;
constexpr double kLabSlope = 7.7867;
constexpr double kFThreshold = 0.2069;
constexpr double kXYZThreshold = 0.008856;

// cColorSpaceSRGB::DecodeLevel.
HWY_INLINE V DecodeLevel(V level) {
    const D d;
    // Levels are on the 0..255 scale, so the curve starts above 0.04045 * 255 ≈ 10.3. For example,
    // level 128 gives base (128/255 + 0.055) / 1.055 ≈ 0.5279, and 0.5279^2.4 ≈ 0.2158.
    const M curved = hn::Gt(level, hn::Set(d, 0.04045 * 255.0));
    const V base = hn::Add(hn::Mul(level, hn::Set(d, 1.0 / (255.0 * 1.055))), hn::Set(d, 0.055 / 1.055));
    // Lanes on the linear segment pass 1.0 instead, which keeps them inside Power's fast range, so
    // they never force the per-lane recompute.
    const V power = Power<12, 5>(hn::IfThenElse(curved, base, hn::Set(d, 1.0)));
    return hn::IfThenElse(curved, power, hn::Mul(level, hn::Set(d, 1.0 / (255.0 * 12.92))));
}

// cColorSpaceSRGB::EncodeSRGB times 255: clamped to 0..1, NaN kept.
HWY_INLINE V EncodeLevel(V v) {
    const D d;
    const V one = hn::Set(d, 1.0);
    const V threshold = hn::Set(d, 0.0031308);
    // Lanes outside (threshold, 1] pass 1.0 to Power<5, 12> for the same reason; their curve value
    // is replaced below.
    const V base = hn::IfThenElse(hn::And(hn::Gt(v, threshold), hn::Le(v, one)), v, one);
    const V curve = hn::Sub(hn::Mul(hn::Set(d, 1.055), Power<5, 12>(base)), hn::Set(d, 0.055));
    V encoded = hn::IfThenElse(hn::Le(v, threshold), hn::Mul(hn::Set(d, 12.92), v), curve);
    // The overrides run in order: above 1 gives 1, then below 0 gives 0. A NaN lane fails every
    // comparison, so it passes both and is restored from v last. Tracing 0.2158 gives
    // 0.2158^(5/12) ≈ 0.5279, times 1.055 minus 0.055 ≈ 0.5019, times 255 ≈ 128.
    encoded = hn::IfThenElse(hn::Gt(v, one), one, encoded);
    encoded = hn::IfThenElseZero(hn::Not(hn::Lt(v, hn::Zero(d))), encoded);
    encoded = hn::IfThenElse(hn::IsNaN(v), v, encoded);
    return hn::Mul(encoded, hn::Set(d, 255.0));
}

// cColorSpaceLab's forward f of one white-relative component.
HWY_INLINE V ForwardF(V t) {
    const D d;
    const M curved = hn::Gt(t, hn::Set(d, kXYZThreshold));
    // Lanes at or below the threshold take the cube root of 1.0, which stays in CubeRoot's fast
    // range; the select then discards that result.
    const V root = CubeRoot(hn::IfThenElse(curved, t, hn::Set(d, 1.0)));
    return hn::IfThenElse(curved, root, hn::Add(hn::Mul(hn::Set(d, kLabSlope), t), hn::Set(d, kSixteenOver116)));
}

// cColorSpaceLab::InverseF.
HWY_INLINE V InverseF(V t) {
    const D d;
    // The cube is computed on every lane and chosen afterwards. The linear branch is (t - 16/116)
    // / kLabSlope, the inverse of the forward line.
    const V cube = hn::Mul(hn::Mul(t, t), t);
    return hn::IfThenElse(hn::Gt(t, hn::Set(d, kFThreshold)), cube,
                          hn::Mul(hn::Sub(t, hn::Set(d, kSixteenOver116)), hn::Set(d, 1.0 / kLabSlope)));
}

// From is fixed at compile time, so each instantiation keeps one branch. For Lab, the f values are
// scaled by the source white: L = 100 with a = b = 0 gives all three f equal to 1, InverseF(1) =
// 1, and so XYZ equals sourceWhite. Linear sRGB input is divided by 255 before the matrix.
template <End From>
HWY_INLINE Triple ToXYZ(const Chain& chain, const Triple& in) {
    const D d;
    if constexpr (From == End::Lab) {
        const V fy = hn::Mul(hn::Add(in.v[0], hn::Set(d, 16.0)), hn::Set(d, 1.0 / 116.0));
        const V f[3] = {hn::Add(hn::Mul(in.v[1], hn::Set(d, 1.0 / 500.0)), fy), fy,
                        hn::Sub(fy, hn::Mul(in.v[2], hn::Set(d, 1.0 / 200.0)))};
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

// For Lab, each XYZ component is made white-relative by multiplying by the stored reciprocal of
// the destination white, not by dividing. The sRGB branch encodes back to 0..255 levels.
template <End To>
HWY_INLINE Triple FromXYZ(const Chain& chain, const Triple& xyz) {
    const D d;
    if constexpr (To == End::Lab) {
        V f[3];
        for (int i = 0; i < 3; ++i) f[i] = ForwardF(hn::Mul(xyz.v[i], hn::Set(d, chain.destinationInverseWhite[i])));
        return Triple{{hn::Sub(hn::Mul(hn::Set(d, 116.0), f[1]), hn::Set(d, 16.0)),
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

// Only whole vectors are converted. With 4 lanes and count 10, it converts 8 and returns 8,
// leaving the last 2 colors for the caller. Each vector is loaded completely before its store to
// the same positions, so out may equal in.
template <End From, End To>
size_t Through(const Chain& chain, const double* in, double* out, size_t count) {
    const D d;
    const size_t lanes = hn::Lanes(d);
    size_t done = 0;
    for (; done + lanes <= count; done += lanes) {
        Triple t;
        hn::LoadInterleaved3(d, in + 3 * done, t.v[0], t.v[1], t.v[2]);
        t = ToXYZ<From>(chain, t);
        // Not(Lt) zeroes only negative lanes, so a NaN lane passes through. The clamp comes before
        // adaptation, as Chain documents.
        if (chain.clampNegativeXYZ) {
            for (V& v : t.v) v = hn::IfThenElseZero(hn::Not(hn::Lt(v, hn::Zero(d))), v);
        }
        if (chain.adapt) t = Matrix(chain.adaptation, t);
        t = FromXYZ<To>(chain, t);
        hn::StoreInterleaved3(t.v[0], t.v[1], t.v[2], d, out + 3 * done);
    }
    return done;
}

// The switch turns the run-time end into one of the compile-time instantiations. End::XYZ breaks
// out so that the function ends in a return even for a value the switch does not list.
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

// The source end is chosen the same way; with ThroughFrom, the two switches reach each of the
// sixteen From/To pairs.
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

// cColorSpaceSpectral::ToXYZ, each channel's sum over its own bands (so a band outside them is never
// read), vectors of bands at once and their lanes added at the end. Colors come in whole vectors, as
// the other kernels take them, so short arrays keep the one-color results.
size_t Integrate(const Integration& integration, const double* in, size_t stride, double (*xyz)[3],
                 size_t count) {
    const D d;
    const size_t lanes = hn::Lanes(d);
    // The number of colors is rounded down to a multiple of the lane count, matching the other
    // kernels, although each color here is reduced on its own.
    const size_t colors = count - count % lanes;
    for (size_t i = 0; i < colors; ++i, in += stride) {
        for (int c = 0; c < 3; ++c) {
            const Integration::Row& row = integration.rows[c];
            const double* bands = in + row.first;
            V sum = hn::Zero(d);
            size_t k = 0;
            // With 4 lanes and row.count = 10, full loads cover bands 0..7 and a FirstN(2) mask
            // covers bands 8 and 9. Masked-off lanes load zero, so no weight or band past the
            // row's count is read. This sum does use fused MulAdd.
            for (; k + lanes <= row.count; k += lanes)
                sum = hn::MulAdd(hn::LoadU(d, row.weights + k), hn::LoadU(d, bands + k), sum);
            if (k < row.count) {
                const M tail = hn::FirstN(d, row.count - k);
                sum = hn::MulAdd(hn::MaskedLoad(tail, d, row.weights + k), hn::MaskedLoad(tail, d, bands + k),
                                 sum);
            }
            // The lanes are added only once per channel, after all bands of that row, and the
            // channel's scale is applied to the total.
            xyz[i][c] = integration.scale[c] * hn::GetLane(hn::SumOfLanes(d, sum));
        }
        if (integration.emissive) {
            // The emissive factor multiplies after the scale, on all three channels alike.
            for (int c = 0; c < 3; ++c) xyz[i][c] *= integration.emissiveFactor;
        }
    }
    return colors;
}

// cColorSpace::LabToLch.
size_t LabToLch(const double* in, double* out, size_t count) {
    const D d;
    const size_t lanes = hn::Lanes(d);
    size_t done = 0;
    for (; done + lanes <= count; done += lanes) {
        V l, a, b;
        hn::LoadInterleaved3(d, in + 3 * done, l, a, b);
        // Atan2 returns a hue in -pi..pi. A negative hue is moved up by a full turn before
        // conversion to degrees: a = 0, b = -1 gives -pi/2, then 3pi/2, then 270.
        const V h = Atan2(b, a);
        const V chroma = hn::Sqrt(hn::Add(hn::Mul(a, a), hn::Mul(b, b)));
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
        // Special lanes have their hue zeroed before SinCos, so they stay inside its fast range.
        // Their a and b are then replaced from the one-color function. The vector path uses |c|,
        // as the products below show.
        const M special = hn::Or(hn::Or(hn::Lt(h, hn::Zero(d)), hn::Ge(h, hn::Set(d, 360.0))),
                                 hn::Or(hn::Eq(h, hn::Set(d, 90.0)), hn::Eq(h, hn::Set(d, 270.0))));
        V sine, cosine;
        SinCos(hn::Mul(hn::IfThenElseZero(hn::Not(special), h), hn::Set(d, std::numbers::pi / 180.0)), sine,
               cosine);
        V a = hn::Mul(hn::Abs(c), cosine);
        V b = hn::Mul(hn::Abs(c), sine);
        if (HWY_UNLIKELY(!hn::AllFalse(d, special))) {
            HWY_ALIGN double flags[kMaxLanes], ls[kMaxLanes], cs[kMaxLanes], hs[kMaxLanes], as[kMaxLanes],
                bs[kMaxLanes];
            hn::Store(hn::IfThenElseZero(special, hn::Set(d, 1.0)), d, flags);
            hn::Store(l, d, ls);
            hn::Store(c, d, cs);
            hn::Store(h, d, hs);
            hn::Store(a, d, as);
            hn::Store(b, d, bs);
            // Only flagged lanes go through cColorSpace::LchToLab. L is not taken from it, because
            // L passes through unchanged.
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
    // Unlike the conversion kernels, this covers every argument, including a final partial vector.
    for (size_t done = 0; done < count; done += lanes) {
        // The last, partial vector is padded with ones.
        const size_t n = std::min(lanes, count - done);
        HWY_ALIGN double xs[kMaxLanes], ys[kMaxLanes], first[kMaxLanes], other[kMaxLanes];
        for (size_t i = 0; i < lanes; ++i) {
            // Padding with 1.0 keeps the unused lanes inside every function's fast range. When y
            // is null, Atan2 also sees y = 1.
            xs[i] = i < n ? x[done + i] : 1.0;
            ys[i] = i < n && y != nullptr ? y[done + i] : 1.0;
        }
        const V vx = hn::Load(d, xs);
        // Both vectors start as x, so every switch path leaves them defined. For any function but
        // SinCos, second receives the arguments themselves.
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
        // Only the n real results are copied out, so the padded lanes never reach out or second.
        std::memcpy(out + done, first, n * sizeof(double));
        if (second != nullptr) std::memcpy(second + done, other, n * sizeof(double));
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace VectorKernels
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace VectorKernels {

// Each HWY_EXPORT builds a table of this function's per-target versions. HWY_DYNAMIC_DISPATCH
// below picks from it on the first call, after Enabled has had the chance to disable targets.
HWY_EXPORT(ThroughXYZ);
HWY_EXPORT(Integrate);
HWY_EXPORT(LabToLch);
HWY_EXPORT(LchToLab);
HWY_EXPORT(Evaluate);

bool Enabled() {
    // The lambda runs once, at the first call; the environment variable is not read again.
    // DisableTargets must run before the first dispatch for the "avx2" choice to take effect.
    static const bool enabled = [] {
        const char* target = std::getenv("PIGMO_SIMD_TARGET");
        // Highway numbers wider instruction sets by lower bits: disabling those below AVX2's leaves it
        // the best, so an AVX-512 machine can time what an AVX2 one runs.
        if (target != nullptr && std::strcmp(target, "avx2") == 0) hwy::DisableTargets(HWY_AVX2 - 1);
        // Any value other than "scalar" or "avx2", or no variable at all, leaves the kernels on,
        // with the best target available.
        return Elementary::kFast && !(target != nullptr && std::strcmp(target, "scalar") == 0);
    }();
    return enabled;
}

size_t ThroughXYZ(const Chain& chain, const double* in, double* out, size_t count) {
    // Returning 0 when disabled makes the caller convert every color one by one, with no separate
    // check needed.
    return Enabled() ? HWY_DYNAMIC_DISPATCH(ThroughXYZ)(chain, in, out, count) : 0;
}

size_t Integrate(const Integration& integration, const double* in, size_t stride, double (*xyz)[3],
                 size_t count) {
    return Enabled() ? HWY_DYNAMIC_DISPATCH(Integrate)(integration, in, stride, xyz, count) : 0;
}

size_t LabToLch(const double* in, double* out, size_t count) {
    return Enabled() ? HWY_DYNAMIC_DISPATCH(LabToLch)(in, out, count) : 0;
}

size_t LchToLab(const double* in, double* out, size_t count) {
    return Enabled() ? HWY_DYNAMIC_DISPATCH(LchToLab)(in, out, count) : 0;
}

void Evaluate(Function function, const double* x, const double* y, double* out, double* second, size_t count) {
    Enabled();  // for its choice of instruction set; the sweeps take vectors even where kernels are off
    HWY_DYNAMIC_DISPATCH(Evaluate)(function, x, y, out, second, count);
}

}  // namespace VectorKernels
#endif  // HWY_ONCE
