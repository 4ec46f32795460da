// The canvas's row kernels built for AVX2: eight pixels a step. This file alone is compiled for
// AVX2; the kernels call it only where the processor has it.
#include <immintrin.h>

#include <algorithm>
#include <cmath>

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
    static Reg loadPart(const u8* p, int n) {
        const Reg first = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), first);
    }
    static void storePart(u8* p, Reg v, int n) {
        alignas(32) std::uint32_t buffer[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(buffer), v);
        for (int i = 0; i < n; ++i) std::memcpy(p + i * 4, &buffer[i], 4);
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

    // Bilinear samples along a row, eight a step. Samples 0, 1, 4, 5 and 2, 3, 6, 7 keep their
    // The eight texels at x0 and at x1 of a block; when the block's texels lie within 16 of the
    // first one and those 16 can be read, two loads and permutes pick them.
    static void gatherPair(const u8* row, const std::int32_t* x0, const std::int32_t* x1, int readable,
                           Reg& l, Reg& r) {
        const int base = std::min(x0[0], x0[7]), top = std::max(x1[0], x1[7]);
        if (top - base < 16 && base + 16 <= readable) {
            const u8* p = row + std::size_t(base) * 4;
            const Reg lowHalf = load(p), highHalf = load(p + 32), first = _mm256_set1_epi32(base),
                      seven = _mm256_set1_epi32(7);
            auto pick = [&](const std::int32_t* x) {
                Reg i = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(x)), first);
                return _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(lowHalf, i),
                                          _mm256_permutevar8x32_epi32(highHalf, i),
                                          _mm256_cmpgt_epi32(i, seven));
            };
            l = pick(x0), r = pick(x1);
            return;
        }
        l = gather(row, x0), r = gather(row, x1);
    }
    static Reg gather(const u8* row, const std::int32_t* x) {
        auto at = [&](int i) {
            int t;
            std::memcpy(&t, row + std::size_t(x[i]) * 4, 4);
            return t;
        };
        __m128i a = _mm_cvtsi32_si128(at(0)), b = _mm_cvtsi32_si128(at(4));
        a = _mm_insert_epi32(a, at(1), 1), b = _mm_insert_epi32(b, at(5), 1);
        a = _mm_insert_epi32(a, at(2), 2), b = _mm_insert_epi32(b, at(6), 2);
        a = _mm_insert_epi32(a, at(3), 3), b = _mm_insert_epi32(b, at(7), 3);
        return _mm256_set_m128i(b, a);
    }
    // Weights of pixels 0, 1 | 4, 5 (lo) and 2, 3 | 6, 7 (hi), as the unpacks lay them out.
    static Reg spreadLo(const std::uint16_t* w) {
        return _mm256_set_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 16)),
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(w)));
    }
    static Reg spreadHi(const std::uint16_t* w) {
        return _mm256_set_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 24)),
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 8)));
    }

    // 32.32 coordinates in two sets of 64-bit lanes: the halves that the final pack puts in order.
    class Walk {
    public:
        Walk(const Texels& src, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv)
            : m_ua(_mm256_setr_epi64x(u, u + du, u + 4 * du, u + 5 * du)),
              m_ub(_mm256_setr_epi64x(u + 2 * du, u + 3 * du, u + 6 * du, u + 7 * du)),
              m_va(_mm256_setr_epi64x(v, v + dv, v + 4 * dv, v + 5 * dv)),
              m_vb(_mm256_setr_epi64x(v + 2 * dv, v + 3 * dv, v + 6 * dv, v + 7 * dv)),
              m_du(_mm256_set1_epi64x(8 * du)),
              m_dv(_mm256_set1_epi64x(8 * dv)),
              m_stride(_mm256_set1_epi32(src.stride)),
              m_minX(_mm256_set1_epi32(src.minX)),
              m_minY(_mm256_set1_epi32(src.minY)),
              m_lastX(_mm256_set1_epi32(src.maxX - 1)),
              m_lastY(_mm256_set1_epi32(src.maxY - 1)),
              m_top(reinterpret_cast<const long long*>(src.pixels)),
              m_bottom(reinterpret_cast<const long long*>(src.pixels + std::size_t(src.stride) * 4)) {}

        // The next block (its first sample at (u, v): the walk keeps its own coordinates).
        template <bool Clamp>
        [[gnu::always_inline]] inline Reg next(std::int64_t, std::int64_t) {
            Reg a = four<Clamp>(m_ua, m_va), b = four<Clamp>(m_ub, m_vb);
            m_ua = _mm256_add_epi64(m_ua, m_du), m_ub = _mm256_add_epi64(m_ub, m_du);
            m_va = _mm256_add_epi64(m_va, m_dv), m_vb = _mm256_add_epi64(m_vb, m_dv);
            return _mm256_packus_epi16(a, b);
        }

    private:
        // Four coordinates with their whole parts (texel column or row, the high half of each
        // lane) clamped to [lo, last + 1] as the per-pixel path clamps: below the region both
        // texels are its first (weight 0), from its last on both are its last (the pair before,
        // weight 256).
        [[gnu::always_inline]] static inline Reg clamped(Reg c, Reg lo, Reg last, Reg& w) {
            Reg whole = _mm256_shuffle_epi32(c, 0xF5);  // signed, in both halves of the lane
            Reg below = _mm256_cmpgt_epi32(lo, whole), above = _mm256_cmpgt_epi32(whole, last);
            w = _mm256_blendv_epi8(_mm256_andnot_si256(below, w), _mm256_set1_epi16(256), above);
            return _mm256_min_epi32(_mm256_max_epi32(whole, lo), last);
        }

        // Four samples as 16-bit lanes (two in each half) from their 64-bit coordinates.
        template <bool Clamp>
        [[gnu::always_inline]] inline Reg four(Reg us, Reg vs) const {
            const char z = char(0x80);  // a zero byte
            // Weights: bits 24..31 of each coordinate, spread over the sample's four channels.
            const Reg lanes = _mm256_setr_epi8(3, z, 3, z, 3, z, 3, z, 11, z, 11, z, 11, z, 11, z, 3, z, 3, z,
                                               3, z, 3, z, 11, z, 11, z, 11, z, 11, z);
            Reg wx = _mm256_shuffle_epi8(us, lanes), wy = _mm256_shuffle_epi8(vs, lanes);
            Reg xs = us, ys = vs;
            if (Clamp) {
                xs = clamped(us, m_minX, m_lastX, wx);
                ys = clamped(vs, m_minY, m_lastY, wy);
            }
            // Texel offsets y * stride + x in the high half of each lane.
            Reg offsets = _mm256_add_epi32(_mm256_mullo_epi32(ys, m_stride), xs);
            // Each sample's left and right texel in one 64-bit lane, on its two texel rows.
            alignas(32) std::uint32_t at32[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(at32), offsets);
            const std::size_t at[4] = {at32[1], at32[3], at32[5], at32[7]};
            // Broadcast loads and blends: they keep the shuffle ports free.
            auto pairs = [&](const long long* base) {
                auto at64 = [&](int i) {
                    long long q;
                    std::memcpy(&q, reinterpret_cast<const u8*>(base) + at[i] * 4, 8);
                    return q;
                };
                Reg r = _mm256_castsi128_si256(_mm_cvtsi64_si128(at64(0)));
                r = _mm256_blend_epi32(r, _mm256_set1_epi64x(at64(1)), 0x0C);
                r = _mm256_blend_epi32(r, _mm256_set1_epi64x(at64(2)), 0x30);
                return _mm256_blend_epi32(r, _mm256_set1_epi64x(at64(3)), 0xC0);
            };
            Reg top = pairs(m_top), bottom = pairs(m_bottom);
            const Reg zero = _mm256_setzero_si256();
            const Reg whole = _mm256_set1_epi16(256);
            Reg iwx = _mm256_sub_epi16(whole, wx), iwy = _mm256_sub_epi16(whole, wy);
            auto row = [&](Reg t) {
                t = _mm256_shuffle_epi32(t, 0xD8);  // left texels, then right ones, per half
                Reg left = _mm256_unpacklo_epi8(t, zero), right = _mm256_unpackhi_epi8(t, zero);
                return _mm256_srli_epi16(
                    _mm256_add_epi16(_mm256_mullo_epi16(left, iwx), _mm256_mullo_epi16(right, wx)), 8);
            };
            Reg t = row(top), b = row(bottom);
            return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(t, iwy), _mm256_mullo_epi16(b, wy)),
                                     8);
        }

        Reg m_ua, m_ub, m_va, m_vb;
        Reg m_du, m_dv, m_stride;
        Reg m_minX, m_minY, m_lastX, m_lastY;
        const long long* m_top;
        const long long* m_bottom;
    };
};

}  // namespace

namespace avx2 {

void copyRow(Op op, u8* dst, const u8* test, int x0, int x1, const u8* texel, int step, const Mod& mod) {
    copyRowOf<Avx2>(op, dst, test, x0, x1, texel, step, mod);
}

void copyRows(Op op, const CopyJob* jobs, std::size_t count, int step, const Mod& mod) {
    copyRowsOf<Avx2>(op, jobs, count, step, mod);
}

void fillRow(Op op, u8* dst, const u8* test, int x0, int x1, std::uint32_t color) {
    fillRowOf<Avx2>(op, dst, test, x0, x1, color);
}

void bilinearRow(Op op, u8* dst, const u8* test, int x0, int x1, std::int64_t u, std::int64_t v,
                 std::int64_t du, std::int64_t dv, const Texels& src, const Mod& mod) {
    bilinearRowOf<Avx2>(op, dst, test, x0, x1, u, v, du, dv, src, mod);
}

void stencilRow(u8* mask, const u8* test, int x0, int x1, std::int64_t u, std::int64_t v, std::int64_t du,
                std::int64_t dv, const Texels& src, const Mod& mod, unsigned threshold) {
    stencilRowOf<Avx2>(mask, test, x0, x1, u, v, du, dv, src, mod, threshold);
}

void lerpAcross(u8* out, const u8* row, const std::int32_t* x0, const std::int32_t* x1,
                const std::uint16_t* w, int n, int readable) {
    lerpAcrossOf<Avx2>(out, row, x0, x1, w, n, readable);
}

void lerpDown(u8* out, const u8* top, const u8* bottom, unsigned w, int n) {
    lerpDownOf<Avx2>(out, top, bottom, w, n);
}

std::size_t turnedRows(const TurnedQuad& q, int rowA, int rowB, TurnedRow* out) {
    using D = __m256d;
    const D px = _mm256_set1_pd(q.px), py = _mm256_set1_pd(q.py), e1x = _mm256_set1_pd(q.e1x),
            e1y = _mm256_set1_pd(q.e1y), e2x = _mm256_set1_pd(q.e2x), e2y = _mm256_set1_pd(q.e2y),
            det = _mm256_set1_pd(q.det), one = _mm256_set1_pd(1.0), half = _mm256_set1_pd(0.5);
    const D big = _mm256_set1_pd(1e9), minusBig = _mm256_set1_pd(-1e9);
    const D colA = _mm256_set1_pd(double(q.colA)), colB = _mm256_set1_pd(double(q.colB));
    // (x - px) * e2y - (y - py) * e2x over det, and e1x * (y - py) - e1y * (x - px) over det.
    auto sAt = [&](D x, D y) {
        return _mm256_div_pd(
            _mm256_sub_pd(_mm256_mul_pd(_mm256_sub_pd(x, px), e2y), _mm256_mul_pd(_mm256_sub_pd(y, py), e2x)),
            det);
    };
    auto tAt = [&](D x, D y) {
        return _mm256_div_pd(
            _mm256_sub_pd(_mm256_mul_pd(e1x, _mm256_sub_pd(y, py)), _mm256_mul_pd(e1y, _mm256_sub_pd(x, px))),
            det);
    };
    // Narrows [lo, hi] to where f0 + k * x lies in [0, 1]; a step below 1e-12 only tests f0.
    auto narrow = [&](D f0, double kValue, D& lo, D& hi, D& empty) {
        if (std::fabs(kValue) < 1e-12) {
            const D out1 = _mm256_cmp_pd(f0, _mm256_set1_pd(-1e-9), _CMP_LT_OQ);
            const D out2 = _mm256_cmp_pd(f0, _mm256_set1_pd(1.0 + 1e-9), _CMP_GT_OQ);
            empty = _mm256_or_pd(empty, _mm256_or_pd(out1, out2));
            return;
        }
        const D k = _mm256_set1_pd(kValue);
        D a = _mm256_div_pd(_mm256_xor_pd(f0, _mm256_set1_pd(-0.0)), k),
          b = _mm256_div_pd(_mm256_sub_pd(one, f0), k);
        const D swap = _mm256_cmp_pd(a, b, _CMP_GT_OQ);
        const D a2 = _mm256_blendv_pd(a, b, swap), b2 = _mm256_blendv_pd(b, a, swap);
        lo = _mm256_blendv_pd(lo, a2, _mm256_cmp_pd(lo, a2, _CMP_LT_OQ));  // max(lo, a)
        hi = _mm256_blendv_pd(hi, b2, _mm256_cmp_pd(b2, hi, _CMP_LT_OQ));  // min(hi, b)
    };
    auto clampBig = [&](D v) {
        v = _mm256_blendv_pd(big, v, _mm256_cmp_pd(v, big, _CMP_LT_OQ));               // min(big, v)
        return _mm256_blendv_pd(minusBig, v, _mm256_cmp_pd(minusBig, v, _CMP_LT_OQ));  // max(-big, v)
    };
    const __m128i firstCol = _mm_set1_epi32(q.colA), lastCol = _mm_set1_epi32(q.colB);
    std::size_t count = 0;
    for (int row = rowA; row < rowB; row += 4) {
        const D yc = _mm256_add_pd(_mm256_setr_pd(row, row + 1, row + 2, row + 3), half);
        D lo = colA, hi = colB, empty = _mm256_setzero_pd();
        const D zero = _mm256_setzero_pd();
        narrow(sAt(zero, yc), q.dsdx, lo, hi, empty);
        narrow(tAt(zero, yc), q.dtdx, lo, hi, empty);
        empty = _mm256_or_pd(empty, _mm256_cmp_pd(hi, lo, _CMP_LE_OQ));
        const D ceilLo =
            _mm256_round_pd(_mm256_sub_pd(clampBig(lo), half), _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC);
        const D ceilHi =
            _mm256_round_pd(_mm256_sub_pd(clampBig(hi), half), _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC);
        const __m128i i0 = _mm_max_epi32(firstCol, _mm256_cvttpd_epi32(ceilLo));
        const __m128i i1 = _mm_min_epi32(lastCol, _mm256_cvttpd_epi32(ceilHi));
        const D xc = _mm256_add_pd(_mm256_cvtepi32_pd(i0), half);
        const D s = sAt(xc, yc), t = tAt(xc, yc);
        const D uBase = _mm256_add_pd(_mm256_set1_pd(q.u0), _mm256_mul_pd(_mm256_set1_pd(q.us), s));
        const D vBase = _mm256_add_pd(_mm256_set1_pd(q.v0), _mm256_mul_pd(_mm256_set1_pd(q.vs), s));
        const D bias = _mm256_set1_pd(q.bias);
        const D u = _mm256_add_pd(_mm256_add_pd(uBase, _mm256_mul_pd(_mm256_set1_pd(q.ut), t)), bias);
        const D v = _mm256_add_pd(_mm256_add_pd(vBase, _mm256_mul_pd(_mm256_set1_pd(q.vt), t)), bias);
        alignas(32) double us[4], vs[4];
        alignas(16) int starts[4], ends[4];
        _mm256_store_pd(us, u);
        _mm256_store_pd(vs, v);
        _mm_store_si128(reinterpret_cast<__m128i*>(starts), i0);
        _mm_store_si128(reinterpret_cast<__m128i*>(ends), i1);
        const int skipped = _mm256_movemask_pd(empty);
        for (int k = 0; k < 4 && row + k < rowB; ++k) {
            if ((skipped >> k & 1) || starts[k] >= ends[k]) continue;
            out[count++] = TurnedRow{row + k, starts[k], ends[k], us[k], vs[k]};
        }
    }
    return count;
}

}  // namespace avx2
}  // namespace spans
}  // namespace engine
