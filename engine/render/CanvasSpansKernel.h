#pragma once

// The row kernels written once over a register type V (SSE2: four pixels, AVX2: eight), so both
// widths run the same integer formulas. Included by the kernels' own sources only; everything
// here has internal linkage, so each source keeps the code built for its own instruction set.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/render/CanvasSpans.h"

namespace engine {
namespace spans {
namespace {

using u8 = std::uint8_t;

// V gives: Reg, kPixels, and zero, set16, set8, load, store, lo8, hi8, mul16, mulhi16 (unsigned), add16,
// sub16, shr8, packus, adds8, eq8, mask8 (one bit per byte), alphas, rowMask, select, loadTexels, loadPart
// and storePart (the first n pixels), Walk (bilinear samples along a row, N a step), gatherPair (the N
// texels at x0 and at x1 of a row) and spreadLo/spreadHi (per-channel weights laid out as lo8/hi8 lay
// out pixels).
template <class V>
struct Kernel {
    using Reg = typename V::Reg;
    static constexpr int N = V::kPixels;
    Op op;
    bool modulate;
    Reg mod;  // r, g, b, a factors per pixel

    Kernel(Op o, const Mod& m) : op(o), modulate(m.active), mod(V::rgba16(m.m)) {}

    // round(c * f / 255) per 16-bit lane, c and f in 0..255: (t + (t >> 8)) >> 8 with
    // t = c * f + 128, taken as the high half of t * 257.
    static inline Reg mul255(Reg c, Reg f) {
        Reg t = V::add16(V::mul16(c, f), V::set16(128));
        return V::mulhi16(t, V::set16(257));
    }

    [[gnu::always_inline]] inline Reg blend(Reg s, Reg d) const {
        const Reg zero = V::zero();
        if (modulate)
            s = V::packus(V::shr8(V::mul16(V::lo8(s, zero), mod)), V::shr8(V::mul16(V::hi8(s, zero), mod)));
        switch (op) {
            case Op::Copy:
                return s;
            case Op::Add:
                return V::adds8(d, s);
            case Op::Over:
            case Op::Erase: {
                const Reg full = V::set16(255);
                Reg ia0 = V::sub16(full, V::alphas(V::lo8(s, zero)));
                Reg ia1 = V::sub16(full, V::alphas(V::hi8(s, zero)));
                Reg kept = V::packus(mul255(V::lo8(d, zero), ia0), mul255(V::hi8(d, zero), ia1));
                return op == Op::Over ? V::adds8(s, kept) : kept;
            }
        }
        return d;
    }

    // The N pixels d with s blended over them, where `test` (N mask bytes) keeps the pixels
    // whose byte is 0; false when they stay as they are.
    [[gnu::always_inline]] inline bool combine(Reg d, const u8* test, Reg s, Reg& out) const {
        if (op == Op::Over && !modulate) {
            // Opaque sources replace, clear ones leave the row as it is.
            if ((V::mask8(V::eq8(s, V::set8(-1))) & V::kAlphaBits) == V::kAlphaBits) {
                out = s;
            } else if (V::mask8(V::eq8(s, V::zero())) == V::kAllBits) {
                return false;
            } else {
                out = blend(s, d);
            }
        } else {
            out = blend(s, d);
        }
        if (test) {
            bool anyOpen = false;
            Reg closed = V::rowMask(test, anyOpen);
            if (!anyOpen) return false;
            out = V::select(closed, d, out);
        }
        return true;
    }

    // Blends N pixels at `dst`.
    [[gnu::always_inline]] inline void apply(u8* dst, const u8* test, Reg s) const {
        Reg out;
        if (combine(V::load(dst), test, s, out)) V::store(dst, out);
    }

    // The last n (< N) pixels; only they are read and written.
    inline void applyTail(u8* dst, const u8* test, Reg s, int n) const {
        u8 mask[N] = {};
        if (test) std::memcpy(mask, test, std::size_t(n));
        Reg out;
        if (combine(V::loadPart(dst, n), test ? mask : nullptr, s, out)) V::storePart(dst, out, n);
    }
};

template <class V>
inline void copyRowOf(Op op, u8* dst, const u8* test, int x0, int x1, const u8* texel, int step,
                      const Mod& mod) {
    constexpr int N = V::kPixels;
    Kernel<V> k(op, mod);
    int x = x0;
    for (; x + N <= x1; x += N, texel += std::ptrdiff_t(step) * N * 4)
        k.apply(dst + std::size_t(x) * 4, test ? test + x : nullptr, V::loadTexels(texel, step, N));
    if (x < x1) {
        int n = x1 - x;
        k.applyTail(dst + std::size_t(x) * 4, test ? test + x : nullptr, V::loadTexels(texel, step, n), n);
    }
}

// copyRowsOf with the op, the modulation and the direction fixed at compile time, so that the
// kernel's branches on them fold away.
template <class V, Op O, bool Modulate, int Step>
inline void copyRowsWith(const CopyJob* jobs, std::size_t count, const Mod& mod) {
    constexpr int N = V::kPixels;
    Mod fixed = mod;
    fixed.active = Modulate;
    const Kernel<V> k(O, fixed);
    for (const CopyJob* job = jobs; job != jobs + count; ++job) {
        u8* dst = job->dst;
        const u8* test = job->test;
        const u8* texel = job->texel;
        int x = job->x0;
        for (; x + N <= job->x1; x += N, texel += std::ptrdiff_t(Step) * N * 4)
            k.apply(dst + std::size_t(x) * 4, test ? test + x : nullptr, V::loadTexels(texel, Step, N));
        if (x < job->x1) {
            int n = job->x1 - x;
            k.applyTail(dst + std::size_t(x) * 4, test ? test + x : nullptr, V::loadTexels(texel, Step, n),
                        n);
        }
    }
}

template <class V, Op O>
inline void copyRowsOp(const CopyJob* jobs, std::size_t count, int step, const Mod& mod) {
    if (mod.active)
        return step > 0 ? copyRowsWith<V, O, true, 1>(jobs, count, mod)
                        : copyRowsWith<V, O, true, -1>(jobs, count, mod);
    return step > 0 ? copyRowsWith<V, O, false, 1>(jobs, count, mod)
                    : copyRowsWith<V, O, false, -1>(jobs, count, mod);
}

template <class V>
inline void copyRowsOf(Op op, const CopyJob* jobs, std::size_t count, int step, const Mod& mod) {
    switch (op) {
        case Op::Over:
            return copyRowsOp<V, Op::Over>(jobs, count, step, mod);
        case Op::Add:
            return copyRowsOp<V, Op::Add>(jobs, count, step, mod);
        case Op::Erase:
            return copyRowsOp<V, Op::Erase>(jobs, count, step, mod);
        case Op::Copy:
            return copyRowsOp<V, Op::Copy>(jobs, count, step, mod);
    }
}

template <class V>
inline void fillRowOf(Op op, u8* dst, const u8* test, int x0, int x1, std::uint32_t color) {
    constexpr int N = V::kPixels;
    const std::uint16_t none[4] = {256, 256, 256, 256};
    Kernel<V> k(op, Mod{{none[0], none[1], none[2], none[3]}, false});
    using Reg = typename V::Reg;
    const Reg s = V::set32(color);
    int x = x0;
    if (op == Op::Copy && !test) {
        // Nothing to read: plain wide stores (a clear).
        for (; x + N <= x1; x += N) V::store(dst + std::size_t(x) * 4, s);
    } else if (op == Op::Over || op == Op::Erase) {
        // One source for the whole row: its inverse alpha is worked out once.
        const Reg zero = V::zero();
        const Reg ia = V::set16(std::int16_t(255 - (color >> 24)));
        const Reg add = op == Op::Over ? s : zero;
        for (; x + N <= x1; x += N) {
            u8* p = dst + std::size_t(x) * 4;
            Reg d = V::load(p);
            Reg out = V::adds8(add, V::packus(Kernel<V>::mul255(V::lo8(d, zero), ia),
                                              Kernel<V>::mul255(V::hi8(d, zero), ia)));
            if (test) {
                bool anyOpen = false;
                Reg closed = V::rowMask(test + x, anyOpen);
                if (!anyOpen) continue;
                out = V::select(closed, d, out);
            }
            V::store(p, out);
        }
    }
    for (; x + N <= x1; x += N) k.apply(dst + std::size_t(x) * 4, test ? test + x : nullptr, s);
    if (x < x1) k.applyTail(dst + std::size_t(x) * 4, test ? test + x : nullptr, s, x1 - x);
}

// Whether a sample's 2 x 2 texels lie inside the region (u, v moved by half a texel).
inline bool inside(std::int64_t u, std::int64_t v, const Texels& src) {
    return unsigned(int(u >> 32) - src.minX) < unsigned(src.maxX - src.minX) &&
           unsigned(int(v >> 32) - src.minY) < unsigned(src.maxY - src.minY);
}

// Calls put(x, n, samples) for the blocks of N bilinear samples along [x0, x1) (the last one
// holding n < N); V::Walk gives the samples, next<Clamp>(u, v) N of them from the block's first at (u, v).
// Samples along a line stay in the region between its edges, so a block whose first and last samples lie
// inside it skips the clamps.
template <class V, class Put>
[[gnu::always_inline]] inline void bilinearBlocks(int x0, int x1, std::int64_t u, std::int64_t v,
                                                  std::int64_t du, std::int64_t dv, const Texels& src,
                                                  Put&& put) {
    constexpr int N = V::kPixels;
    const std::int64_t half = std::int64_t(1) << 31;
    u -= half;
    v -= half;
    typename V::Walk walk(src, u, v, du, dv);
    const std::int64_t lastU = (N - 1) * du, lastV = (N - 1) * dv;
    for (int x = x0; x < x1; x += N, u += N * du, v += N * dv) {
        int n = x1 - x < N ? x1 - x : N;
        if (n == N && inside(u, v, src) && inside(u + lastU, v + lastV, src))
            put(x, N, walk.template next<false>(u, v));
        else
            put(x, n, walk.template next<true>(u, v));
    }
}

template <class V>
inline void bilinearRowOf(Op op, u8* dst, const u8* test, int x0, int x1, std::int64_t u, std::int64_t v,
                          std::int64_t du, std::int64_t dv, const Texels& src, const Mod& mod) {
    constexpr int N = V::kPixels;
    Kernel<V> k(op, mod);
    bilinearBlocks<V>(
        x0, x1, u, v, du, dv, src, [&](int x, int n, typename V::Reg s) __attribute__((always_inline)) {
            if (n == N)
                k.apply(dst + std::size_t(x) * 4, test ? test + x : nullptr, s);
            else
                k.applyTail(dst + std::size_t(x) * 4, test ? test + x : nullptr, s, n);
        });
}

// Marks `mask` where the bilinear samples' alpha (after the modulation) is above `threshold`;
// `test`, when given, leaves the pixels whose byte is 0 unmarked.
template <class V>
inline void stencilRowOf(u8* mask, const u8* test, int x0, int x1, std::int64_t u, std::int64_t v,
                         std::int64_t du, std::int64_t dv, const Texels& src, const Mod& mod,
                         unsigned threshold) {
    constexpr int N = V::kPixels;
    Kernel<V> k(Op::Copy, mod);
    alignas(32) u8 samples[N * 4];
    bilinearBlocks<V>(
        x0, x1, u, v, du, dv, src, [&](int x, int n, typename V::Reg s) __attribute__((always_inline)) {
            V::store(samples, k.blend(s, s));
            for (int i = 0; i < n; ++i)
                if ((!test || test[x + i]) && samples[i * 4 + 3] > threshold) mask[x + i] = 1;
        });
}

// Two-pass bilinear rows (upright quads): out[k] = lerp(row[x0[k]], row[x1[k]], w[k]) per channel,
// blocks of N columns; the tables are padded to whole blocks with indices inside the row, `w`
// holds each column's weight four times (one per channel).
template <class V>
inline void lerpAcrossOf(u8* out, const u8* row, const std::int32_t* x0, const std::int32_t* x1,
                         const std::uint16_t* w, int n, int readable) {
    constexpr int N = V::kPixels;
    using Reg = typename V::Reg;
    const Reg zero = V::zero(), whole = V::set16(256);
    for (int k = 0; k < n; k += N) {
        Reg l, r;
        V::gatherPair(row, x0 + k, x1 + k, readable, l, r);
        Reg wlo = V::spreadLo(w + std::size_t(k) * 4), whi = V::spreadHi(w + std::size_t(k) * 4);
        Reg lo = V::shr8(
            V::add16(V::mul16(V::lo8(l, zero), V::sub16(whole, wlo)), V::mul16(V::lo8(r, zero), wlo)));
        Reg hi = V::shr8(
            V::add16(V::mul16(V::hi8(l, zero), V::sub16(whole, whi)), V::mul16(V::hi8(r, zero), whi)));
        V::store(out + std::size_t(k) * 4, V::packus(lo, hi));
    }
}

// out = lerp(top, bottom, w) per channel over n pixels; the last few through a buffer, so no
// row is read or written past n.
template <class V>
inline void lerpDownOf(u8* out, const u8* top, const u8* bottom, unsigned w, int n) {
    constexpr int N = V::kPixels;
    using Reg = typename V::Reg;
    const Reg zero = V::zero(), wv = V::set16(short(w)), iw = V::set16(short(256 - w));
    auto block = [&](const u8* t, const u8* b) {
        Reg tv = V::load(t), bv = V::load(b);
        Reg lo = V::shr8(V::add16(V::mul16(V::lo8(tv, zero), iw), V::mul16(V::lo8(bv, zero), wv)));
        Reg hi = V::shr8(V::add16(V::mul16(V::hi8(tv, zero), iw), V::mul16(V::hi8(bv, zero), wv)));
        return V::packus(lo, hi);
    };
    int k = 0;
    for (; k + N <= n; k += N)
        V::store(out + std::size_t(k) * 4, block(top + std::size_t(k) * 4, bottom + std::size_t(k) * 4));
    if (k < n) {
        alignas(32) u8 t[N * 4] = {}, b[N * 4] = {}, o[N * 4];
        const std::size_t bytes = std::size_t(n - k) * 4;
        std::memcpy(t, top + std::size_t(k) * 4, bytes);
        std::memcpy(b, bottom + std::size_t(k) * 4, bytes);
        V::store(o, block(t, b));
        std::memcpy(out + std::size_t(k) * 4, o, bytes);
    }
}

}  // namespace

namespace avx2 {
// The same kernels eight pixels a step; only called where the processor has AVX2.
void copyRow(Op op, std::uint8_t* dst, const std::uint8_t* test, int x0, int x1, const std::uint8_t* texel,
             int step, const Mod& mod);
void bilinearRow(Op op, std::uint8_t* dst, const std::uint8_t* test, int x0, int x1, std::int64_t u,
                 std::int64_t v, std::int64_t du, std::int64_t dv, const Texels& src, const Mod& mod);
void fillRow(Op op, std::uint8_t* dst, const std::uint8_t* test, int x0, int x1, std::uint32_t color);
void copyRows(Op op, const CopyJob* jobs, std::size_t count, int step, const Mod& mod);
void stencilRow(std::uint8_t* mask, const std::uint8_t* test, int x0, int x1, std::int64_t u, std::int64_t v,
                std::int64_t du, std::int64_t dv, const Texels& src, const Mod& mod, unsigned threshold);
void lerpAcross(std::uint8_t* out, const std::uint8_t* row, const std::int32_t* x0, const std::int32_t* x1,
                const std::uint16_t* weights, int n, int readable);
void lerpDown(std::uint8_t* out, const std::uint8_t* top, const std::uint8_t* bottom, unsigned w, int n);
}  // namespace avx2

}  // namespace spans
}  // namespace engine
