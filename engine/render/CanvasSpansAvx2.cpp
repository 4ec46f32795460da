// The canvas's row kernels built for AVX2: eight pixels a step. This file alone is compiled for
// AVX2; the kernels call it only where the processor has it.
#include <immintrin.h>

#include "engine/render/CanvasSpansKernel.h"

namespace engine {
namespace spans {

namespace {

struct Avx2 {
    using Reg = __m256i;
    static constexpr int kPixels = 8;
    static constexpr unsigned kAlphaBits = 0x88888888u;
    static constexpr unsigned kAllBits = 0xFFFFFFFFu;

    static Reg zero() { return _mm256_setzero_si256(); }
    static Reg set16(short v) { return _mm256_set1_epi16(v); }
    static Reg set8(char v) { return _mm256_set1_epi8(v); }
    static Reg set32(std::uint32_t v) { return _mm256_set1_epi32(int(v)); }
    static Reg rgba16(const std::uint16_t m[4]) {
        __m128i four = _mm_setr_epi16(short(m[0]), short(m[1]), short(m[2]), short(m[3]), short(m[0]),
                                      short(m[1]), short(m[2]), short(m[3]));
        return _mm256_broadcastsi128_si256(four);
    }
    static Reg load(const u8* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void store(u8* p, Reg v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    // Unpacks and packs work within each 128-bit half, and so the pixels keep their order.
    static Reg lo8(Reg a, Reg b) { return _mm256_unpacklo_epi8(a, b); }
    static Reg hi8(Reg a, Reg b) { return _mm256_unpackhi_epi8(a, b); }
    static Reg mul16(Reg a, Reg b) { return _mm256_mullo_epi16(a, b); }
    static Reg mulhi16(Reg a, Reg b) { return _mm256_mulhi_epu16(a, b); }
    static Reg add16(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
    static Reg sub16(Reg a, Reg b) { return _mm256_sub_epi16(a, b); }
    static Reg shr8(Reg a) { return _mm256_srli_epi16(a, 8); }
    static Reg packus(Reg a, Reg b) { return _mm256_packus_epi16(a, b); }
    static Reg adds8(Reg a, Reg b) { return _mm256_adds_epu8(a, b); }
    static Reg eq8(Reg a, Reg b) { return _mm256_cmpeq_epi8(a, b); }
    static unsigned mask8(Reg a) { return unsigned(_mm256_movemask_epi8(a)); }
    static Reg alphas(Reg wide) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(wide, 0xFF), 0xFF); }
    static Reg rowMask(const u8* test, bool& anyOpen) {
        std::uint64_t bytes;
        std::memcpy(&bytes, test, 8);
        anyOpen = bytes != 0;
        Reg m = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(bytes)));
        return _mm256_cmpeq_epi32(m, _mm256_setzero_si256());
    }
    static Reg select(Reg closed, Reg ifClosed, Reg ifOpen) {
        return _mm256_blendv_epi8(ifOpen, ifClosed, closed);
    }
    static Reg loadTexels(const u8* texel, int step, int n) {
        if (n == 8) {
            if (step > 0) return load(texel);
            return _mm256_permutevar8x32_epi32(load(texel - 28), _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
        }
        alignas(32) u8 buffer[32] = {};
        for (int i = 0; i < n; ++i) std::memcpy(buffer + i * 4, texel + std::ptrdiff_t(i) * step * 4, 4);
        return _mm256_load_si256(reinterpret_cast<const __m256i*>(buffer));
    }

    // 16-bit lanes [a a a a b b b b | c c c c d d d d] from four values.
    [[gnu::always_inline]] static inline Reg spread(unsigned a, unsigned b, unsigned c, unsigned d) {
        const Reg lanes = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 8, 9, 8, 9, 8, 9, 8, 9, 0, 1, 0, 1, 0, 1,
                                           0, 1, 8, 9, 8, 9, 8, 9, 8, 9);
        __m128i four = _mm_setr_epi32(int(a), int(b), int(c), int(d));
        return _mm256_shuffle_epi8(_mm256_cvtepu32_epi64(four), lanes);
    }

    // Four bilinear samples as 16-bit lanes: a and b in the low half, c and d in the high one.
    // p are the samples' top-left texels; wx, wy their weights spread as above.
    [[gnu::always_inline]] static inline Reg four(const u8* const p[4], std::size_t rowBytes, Reg wx,
                                                  Reg wy) {
        const Reg zero = _mm256_setzero_si256();
        const Reg whole = _mm256_set1_epi16(256);
        Reg iwx = _mm256_sub_epi16(whole, wx), iwy = _mm256_sub_epi16(whole, wy);
        auto pair = [](const u8* x, const u8* y) {
            return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(x)),
                                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(y)));
        };
        auto row = [&](std::size_t offset) {
            Reg t = _mm256_set_m128i(pair(p[2] + offset, p[3] + offset), pair(p[0] + offset, p[1] + offset));
            t = _mm256_shuffle_epi32(t, 0xD8);  // left texels, then right ones, per half
            Reg left = _mm256_unpacklo_epi8(t, zero), right = _mm256_unpackhi_epi8(t, zero);
            return _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_mullo_epi16(left, iwx), _mm256_mullo_epi16(right, wx)), 8);
        };
        Reg top = row(0), bottom = row(rowBytes);
        return _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(top, iwy), _mm256_mullo_epi16(bottom, wy)), 8);
    }

    // Each sample's weight (bits 24..31 of its 32.32 coordinate) spread as above, from 64-bit
    // lanes holding samples a, b | c, d.
    [[gnu::always_inline]] static inline Reg weights(Reg coords) {
        const char z = char(0x80);  // a zero byte
        const Reg lanes = _mm256_setr_epi8(3, z, 3, z, 3, z, 3, z, 11, z, 11, z, 11, z, 11, z, 3, z, 3, z, 3,
                                           z, 3, z, 11, z, 11, z, 11, z, 11, z);
        return _mm256_shuffle_epi8(coords, lanes);
    }

    // Four samples k0..k3 steps along the row, their texel offsets and weights in vectors.
    [[gnu::always_inline]] static inline Reg fourAlong(const u8* pixels, std::size_t stride, std::int64_t u,
                                                       std::int64_t v, std::int64_t du, std::int64_t dv,
                                                       int k0, int k1, int k2, int k3) {
        Reg us = _mm256_setr_epi64x(u + k0 * du, u + k1 * du, u + k2 * du, u + k3 * du);
        Reg vs = _mm256_setr_epi64x(v + k0 * dv, v + k1 * dv, v + k2 * dv, v + k3 * dv);
        // Coordinates are not negative inside the image, so the whole parts are a logical shift.
        Reg offsets = _mm256_add_epi64(
            _mm256_mul_epu32(_mm256_srli_epi64(vs, 32), _mm256_set1_epi64x(static_cast<long long>(stride))),
            _mm256_srli_epi64(us, 32));
        offsets = _mm256_slli_epi64(offsets, 2);
        __m128i low = _mm256_castsi256_si128(offsets), high = _mm256_extracti128_si256(offsets, 1);
        const u8* p[4] = {pixels + _mm_cvtsi128_si64(low), pixels + _mm_extract_epi64(low, 1),
                          pixels + _mm_cvtsi128_si64(high), pixels + _mm_extract_epi64(high, 1)};
        return four(p, stride * 4, weights(us), weights(vs));
    }

    [[gnu::always_inline]] static inline Reg bilinear(const u8* pixels, std::size_t stride, std::int64_t u,
                                                      std::int64_t v, std::int64_t du, std::int64_t dv,
                                                      int n) {
        if (n == 8)
            return _mm256_packus_epi16(fourAlong(pixels, stride, u, v, du, dv, 0, 1, 4, 5),
                                       fourAlong(pixels, stride, u, v, du, dv, 2, 3, 6, 7));
        // Samples in register order: 0, 1, 4, 5 in the first four, 2, 3, 6, 7 in the second.
        static constexpr int kOrder[8] = {0, 1, 4, 5, 2, 3, 6, 7};
        std::int64_t us[8], vs[8];
        const u8* p[8];
        for (int i = 0; i < 8; ++i) {
            std::int64_t k = sampleStep(kOrder[i], n);
            us[i] = u + k * du;
            vs[i] = v + k * dv;
        }
        Reg wy0, wy1;
        if (dv == 0) {
            // One texel row for the whole block (a sprite that is only scaled).
            const u8* row = pixels + std::size_t(v >> 32) * stride * 4;
            for (int i = 0; i < 8; ++i) p[i] = row + std::size_t(us[i] >> 32) * 4;
            wy0 = wy1 = _mm256_set1_epi16(short(weight(v)));
        } else {
            for (int i = 0; i < 8; ++i) p[i] = texelAt(pixels, stride, us[i], vs[i]);
            wy0 = spread(weight(vs[0]), weight(vs[1]), weight(vs[2]), weight(vs[3]));
            wy1 = spread(weight(vs[4]), weight(vs[5]), weight(vs[6]), weight(vs[7]));
        }
        Reg wx0 = spread(weight(us[0]), weight(us[1]), weight(us[2]), weight(us[3]));
        Reg wx1 = spread(weight(us[4]), weight(us[5]), weight(us[6]), weight(us[7]));
        return _mm256_packus_epi16(four(p, stride * 4, wx0, wy0), four(p + 4, stride * 4, wx1, wy1));
    }
};

}  // namespace

namespace avx2 {

void copyRow(Op op, u8* dst, const u8* test, int x0, int x1, const u8* texel, int step, const Mod& mod) {
    copyRowOf<Avx2>(op, dst, test, x0, x1, texel, step, mod);
}

void fillRow(Op op, u8* dst, const u8* test, int x0, int x1, std::uint32_t color) {
    fillRowOf<Avx2>(op, dst, test, x0, x1, color);
}

void bilinearRow(Op op, u8* dst, const u8* test, int x0, int x1, std::int64_t u, std::int64_t v,
                 std::int64_t du, std::int64_t dv, const u8* pixels, int stride, const Mod& mod) {
    bilinearRowOf<Avx2>(op, dst, test, x0, x1, u, v, du, dv, pixels, stride, mod);
}

void stencilRow(u8* mask, const u8* test, int x0, int x1, std::int64_t u, std::int64_t v, std::int64_t du,
                std::int64_t dv, const u8* pixels, int stride, const Mod& mod, unsigned threshold) {
    stencilRowOf<Avx2>(mask, test, x0, x1, u, v, du, dv, pixels, stride, mod, threshold);
}

}  // namespace avx2
}  // namespace spans
}  // namespace engine
