// SSE2 row kernels of the canvas: four pixels a step, the last few through a small buffer.
// Channels are widened to 16 bits, so every product and sum of the per-pixel formulas fits
// and the results match them exactly.
#include "engine/render/CanvasSpans.h"

#include <emmintrin.h>

#include <cstring>

namespace engine {
namespace spans {

namespace {

using u8 = std::uint8_t;

// round(c * f / 255) per 16-bit lane, c and f in 0..255.
inline __m128i mul255(__m128i c, __m128i f) {
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(c, f), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Each pixel's alpha copied to its four 16-bit lanes (two pixels per register).
inline __m128i alphas(__m128i wide) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xFF), 0xFF);
}

struct Kernel {
    Op op;
    bool modulate;
    __m128i mod;  // r, g, b, a factors, twice

    explicit Kernel(Op o, const Mod& m) : op(o), modulate(m.active) {
        mod = _mm_setr_epi16(short(m.m[0]), short(m.m[1]), short(m.m[2]), short(m.m[3]), short(m.m[0]),
                             short(m.m[1]), short(m.m[2]), short(m.m[3]));
    }

    // Four premultiplied source pixels onto four destination pixels.
    inline __m128i blend(__m128i s, __m128i d) const {
        const __m128i zero = _mm_setzero_si128();
        if (modulate) {
            __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), mod), 8);
            __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), mod), 8);
            s = _mm_packus_epi16(lo, hi);
        }
        switch (op) {
            case Op::Copy:
                return s;
            case Op::Add:
                return _mm_adds_epu8(d, s);
            case Op::Over:
            case Op::Erase: {
                const __m128i full = _mm_set1_epi16(255);
                __m128i ia0 = _mm_sub_epi16(full, alphas(_mm_unpacklo_epi8(s, zero)));
                __m128i ia1 = _mm_sub_epi16(full, alphas(_mm_unpackhi_epi8(s, zero)));
                __m128i d0 = mul255(_mm_unpacklo_epi8(d, zero), ia0);
                __m128i d1 = mul255(_mm_unpackhi_epi8(d, zero), ia1);
                __m128i kept = _mm_packus_epi16(d0, d1);
                return op == Op::Over ? _mm_adds_epu8(s, kept) : kept;
            }
        }
        return d;
    }

    // Blends four pixels at `dst`; `test` (four mask bytes) keeps the pixels whose byte is 0.
    inline void apply(u8* dst, const u8* test, __m128i s) const {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
        __m128i out;
        if (op == Op::Over && !modulate) {
            // Opaque sources replace, clear ones leave the row as it is.
            int alpha = _mm_movemask_epi8(_mm_cmpeq_epi8(s, _mm_set1_epi8(-1))) & 0x8888;
            if (alpha == 0x8888) {
                out = s;
            } else if (_mm_movemask_epi8(_mm_cmpeq_epi8(s, _mm_setzero_si128())) == 0xFFFF) {
                return;
            } else {
                out = blend(s, d);
            }
        } else {
            out = blend(s, d);
        }
        if (test) {
            std::uint32_t bytes;
            std::memcpy(&bytes, test, 4);
            if (bytes == 0) return;
            __m128i m = _mm_cvtsi32_si128(int(bytes));
            m = _mm_unpacklo_epi8(m, m);
            m = _mm_unpacklo_epi16(m, m);
            __m128i closed = _mm_cmpeq_epi32(m, _mm_setzero_si128());
            out = _mm_or_si128(_mm_and_si128(closed, d), _mm_andnot_si128(closed, out));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out);
    }

    // The last n (< 4) pixels through a four-pixel buffer.
    inline void applyTail(u8* dst, const u8* test, __m128i s, int n) const {
        alignas(16) u8 buffer[16] = {};
        u8 mask[4] = {};
        std::memcpy(buffer, dst, std::size_t(n) * 4);
        if (test) std::memcpy(mask, test, std::size_t(n));
        apply(buffer, test ? mask : nullptr, s);
        std::memcpy(dst, buffer, std::size_t(n) * 4);
    }
};

inline __m128i loadTexels(const u8* texel, int step, int n) {
    if (n == 4) {
        if (step > 0) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(texel));
        return _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(texel - 12)), 0x1B);
    }
    alignas(16) u8 buffer[16] = {};
    for (int i = 0; i < n; ++i) std::memcpy(buffer + i * 4, texel + std::ptrdiff_t(i) * step * 4, 4);
    return _mm_load_si128(reinterpret_cast<const __m128i*>(buffer));
}

// Two bilinear samples (pixels a and b) as 16-bit lanes.
struct Sampler {
    const u8* pixels;
    std::size_t stride;

    inline __m128i two(std::int64_t ua, std::int64_t va, std::int64_t ub, std::int64_t vb) const {
        const __m128i zero = _mm_setzero_si128();
        const u8* a0 = pixels + (std::size_t(va >> 32) * stride + std::size_t(ua >> 32)) * 4;
        const u8* b0 = pixels + (std::size_t(vb >> 32) * stride + std::size_t(ub >> 32)) * 4;
        const u8* a1 = a0 + stride * 4;
        const u8* b1 = b0 + stride * 4;
        unsigned fxa = unsigned((ua >> 24) & 255), fxb = unsigned((ub >> 24) & 255);
        unsigned fya = unsigned((va >> 24) & 255), fyb = unsigned((vb >> 24) & 255);
        __m128i wx = _mm_cvtsi32_si128(int(fxa | fxb << 16));
        wx = _mm_unpacklo_epi16(wx, wx);
        wx = _mm_unpacklo_epi32(wx, wx);  // a a a a b b b b
        __m128i wy = _mm_cvtsi32_si128(int(fya | fyb << 16));
        wy = _mm_unpacklo_epi16(wy, wy);
        wy = _mm_unpacklo_epi32(wy, wy);
        const __m128i whole = _mm_set1_epi16(256);
        __m128i iwx = _mm_sub_epi16(whole, wx), iwy = _mm_sub_epi16(whole, wy);
        auto row = [&](const u8* pa, const u8* pb) {
            __m128i t = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pa)),
                                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pb)));
            t = _mm_shuffle_epi32(t, 0xD8);  // a0 b0 a1 b1
            __m128i left = _mm_unpacklo_epi8(t, zero), right = _mm_unpackhi_epi8(t, zero);
            return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, iwx), _mm_mullo_epi16(right, wx)), 8);
        };
        __m128i top = row(a0, b0), bottom = row(a1, b1);
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, iwy), _mm_mullo_epi16(bottom, wy)), 8);
    }
};

}  // namespace

void copyRow(Op op, u8* dst, const u8* test, int x0, int x1, const u8* texel, int step, const Mod& mod) {
    Kernel k(op, mod);
    int x = x0;
    for (; x + 4 <= x1; x += 4, texel += std::ptrdiff_t(step) * 16)
        k.apply(dst + std::size_t(x) * 4, test ? test + x : nullptr, loadTexels(texel, step, 4));
    if (x < x1) {
        int n = x1 - x;
        k.applyTail(dst + std::size_t(x) * 4, test ? test + x : nullptr, loadTexels(texel, step, n), n);
    }
}

void fillRow(Op op, u8* dst, const u8* test, int x0, int x1, std::uint32_t color) {
    Kernel k(op, Mod{{256, 256, 256, 256}, false});
    const __m128i s = _mm_set1_epi32(int(color));
    int x = x0;
    for (; x + 4 <= x1; x += 4) k.apply(dst + std::size_t(x) * 4, test ? test + x : nullptr, s);
    if (x < x1) k.applyTail(dst + std::size_t(x) * 4, test ? test + x : nullptr, s, x1 - x);
}

void bilinearRow(Op op, u8* dst, const u8* test, int x0, int x1, std::int64_t u, std::int64_t v,
                 std::int64_t du, std::int64_t dv, const u8* pixels, int stride, const Mod& mod) {
    Kernel k(op, mod);
    Sampler sampler{pixels, std::size_t(stride)};
    const std::int64_t half = std::int64_t(1) << 31;
    u -= half;
    v -= half;
    int x = x0;
    for (; x < x1; x += 4) {
        int n = x1 - x < 4 ? x1 - x : 4;
        std::int64_t us[4], vs[4];
        for (int i = 0; i < 4; ++i) {
            // Past the end, repeat the last sample: it is read, never written.
            us[i] = u;
            vs[i] = v;
            if (i + 1 < n) u += du, v += dv;
        }
        u += du, v += dv;
        __m128i lo = sampler.two(us[0], vs[0], us[1], vs[1]);
        __m128i hi = sampler.two(us[2], vs[2], us[3], vs[3]);
        __m128i s = _mm_packus_epi16(lo, hi);
        if (n == 4)
            k.apply(dst + std::size_t(x) * 4, test ? test + x : nullptr, s);
        else
            k.applyTail(dst + std::size_t(x) * 4, test ? test + x : nullptr, s, n);
    }
}

}  // namespace spans
}  // namespace engine
