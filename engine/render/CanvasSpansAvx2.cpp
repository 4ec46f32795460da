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

    // Four bilinear samples (steps ka..kd from (u, v)) as 16-bit lanes: a and b in the low half,
    // c and d in the high one.
    static Reg four(const u8* pixels, std::size_t stride, std::int64_t u, std::int64_t v, std::int64_t du,
                    std::int64_t dv, std::int64_t ka, std::int64_t kb, std::int64_t kc, std::int64_t kd) {
        const Reg zero = _mm256_setzero_si256();
        const std::int64_t ua = u + ka * du, ub = u + kb * du, uc = u + kc * du, ud = u + kd * du;
        const std::int64_t va = v + ka * dv, vb = v + kb * dv, vc = v + kc * dv, vd = v + kd * dv;
        const u8* pa = texelAt(pixels, stride, ua, va);
        const u8* pb = texelAt(pixels, stride, ub, vb);
        const u8* pc = texelAt(pixels, stride, uc, vc);
        const u8* pd = texelAt(pixels, stride, ud, vd);
        auto spread = [](unsigned wa, unsigned wb, unsigned wc, unsigned wd) {
            short sa = short(wa), sb = short(wb), sc = short(wc), sd = short(wd);
            return _mm256_setr_epi16(sa, sa, sa, sa, sb, sb, sb, sb, sc, sc, sc, sc, sd, sd, sd, sd);
        };
        Reg wx = spread(weight(ua), weight(ub), weight(uc), weight(ud));
        Reg wy = spread(weight(va), weight(vb), weight(vc), weight(vd));
        const Reg whole = _mm256_set1_epi16(256);
        Reg iwx = _mm256_sub_epi16(whole, wx), iwy = _mm256_sub_epi16(whole, wy);
        auto pair = [](const u8* x, const u8* y) {
            return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(x)),
                                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(y)));
        };
        auto row = [&](std::size_t offset) {
            Reg t = _mm256_set_m128i(pair(pc + offset, pd + offset), pair(pa + offset, pb + offset));
            t = _mm256_shuffle_epi32(t, 0xD8);  // left texels, then right ones, per half
            Reg left = _mm256_unpacklo_epi8(t, zero), right = _mm256_unpackhi_epi8(t, zero);
            return _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_mullo_epi16(left, iwx), _mm256_mullo_epi16(right, wx)), 8);
        };
        Reg top = row(0), bottom = row(stride * 4);
        return _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(top, iwy), _mm256_mullo_epi16(bottom, wy)), 8);
    }
    static Reg bilinear(const u8* pixels, std::size_t stride, std::int64_t u, std::int64_t v, std::int64_t du,
                        std::int64_t dv, int n) {
        auto k = [n](int i) { return sampleStep(i, n); };
        return _mm256_packus_epi16(four(pixels, stride, u, v, du, dv, k(0), k(1), k(4), k(5)),
                                   four(pixels, stride, u, v, du, dv, k(2), k(3), k(6), k(7)));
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

}  // namespace avx2
}  // namespace spans
}  // namespace engine
