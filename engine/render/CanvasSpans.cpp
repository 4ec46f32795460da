// SSE2 row kernels of the canvas: four pixels a step, the last few through a small buffer; the
// AVX2 build of the same kernels takes over where the processor has it.
// Channels are widened to 16 bits, so every product and sum of the per-pixel formulas fits
// and the results match them exactly.
#include "engine/render/CanvasSpans.h"

#include <emmintrin.h>

#include "engine/render/CanvasSpansKernel.h"

namespace engine {
namespace spans {

namespace {

// The SSE2 operations handed as a template argument to the shared row kernels, so that copyRowOf
// and the others are written once and work on whatever register width the argument provides.
struct Sse2 {
    using Reg = __m128i;
    static constexpr int kPixels = 4;
    // mask8 yields one bit per byte, so these are bits 3, 7, 11 and 15: the alpha bytes of the
    // four pixels.
    static constexpr unsigned kAlphaBits = 0x8888u;
    static constexpr unsigned kAllBits = 0xFFFFu;

    static Reg zero() { return _mm_setzero_si128(); }
    static Reg set16(short v) { return _mm_set1_epi16(v); }
    static Reg set8(char v) { return _mm_set1_epi8(v); }
    static Reg set32(std::uint32_t v) { return _mm_set1_epi32(int(v)); }
    static Reg rgba16(const std::uint16_t m[4]) {
        return _mm_setr_epi16(short(m[0]), short(m[1]), short(m[2]), short(m[3]), short(m[0]), short(m[1]),
                              short(m[2]), short(m[3]));
    }
    static Reg load(const u8* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void store(u8* p, Reg v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static Reg lo8(Reg a, Reg b) { return _mm_unpacklo_epi8(a, b); }
    static Reg hi8(Reg a, Reg b) { return _mm_unpackhi_epi8(a, b); }
    static Reg mul16(Reg a, Reg b) { return _mm_mullo_epi16(a, b); }
    static Reg mulhi16(Reg a, Reg b) { return _mm_mulhi_epu16(a, b); }
    static Reg add16(Reg a, Reg b) { return _mm_add_epi16(a, b); }
    static Reg sub16(Reg a, Reg b) { return _mm_sub_epi16(a, b); }
    static Reg shr8(Reg a) { return _mm_srli_epi16(a, 8); }
    static Reg packus(Reg a, Reg b) { return _mm_packus_epi16(a, b); }
    static Reg adds8(Reg a, Reg b) { return _mm_adds_epu8(a, b); }
    static Reg eq8(Reg a, Reg b) { return _mm_cmpeq_epi8(a, b); }
    static unsigned mask8(Reg a) { return unsigned(_mm_movemask_epi8(a)); }
    // Each pixel's alpha copied to its four 16-bit lanes (two pixels per register).
    static Reg alphas(Reg wide) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xFF), 0xFF); }
    // All lanes set for the pixels whose mask byte is 0.
    static Reg rowMask(const u8* test, bool& anyOpen) {
        // Each test byte is doubled twice until it fills its pixel's 32-bit lane, then compared
        // with 0. Bytes 0, 1, 0, 0 give closed, open, closed, closed. Four bytes are read whatever
        // the row's length, so a shorter tail has to be padded before it comes here.
        std::uint32_t bytes;
        std::memcpy(&bytes, test, 4);
        anyOpen = bytes != 0;
        __m128i m = _mm_cvtsi32_si128(int(bytes));
        m = _mm_unpacklo_epi8(m, m);
        m = _mm_unpacklo_epi16(m, m);
        return _mm_cmpeq_epi32(m, _mm_setzero_si128());
    }
    // Works bit by bit, so closed must be all ones or all zeros across a pixel, as rowMask makes
    // it.
    static Reg select(Reg closed, Reg ifClosed, Reg ifOpen) {
        return _mm_or_si128(_mm_and_si128(closed, ifClosed), _mm_andnot_si128(closed, ifOpen));
    }
    // Reads exactly n pixels, so a row's tail never touches memory past its end; the remaining
    // lanes are 0.
    static Reg loadPart(const u8* p, int n) {
        alignas(16) std::uint32_t buffer[4] = {};
        for (int i = 0; i < n; ++i) std::memcpy(&buffer[i], p + i * 4, 4);
        return _mm_load_si128(reinterpret_cast<const __m128i*>(buffer));
    }
    static void storePart(u8* p, Reg v, int n) {
        alignas(16) std::uint32_t buffer[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(buffer), v);
        for (int i = 0; i < n; ++i) std::memcpy(p + i * 4, &buffer[i], 4);
    }
    // Texels for n pixels in drawing order, where texel belongs to the first pixel and a negative
    // step walks left. With n == 4 only the sign of step is looked at, so that path holds for
    // steps of 1 and -1.
    static Reg loadTexels(const u8* texel, int step, int n) {
        if (n == 4) {
            if (step > 0) return load(texel);
            // The four texels end at texel, so the load starts three texels (12 bytes) earlier and
            // 0x1B reverses the lanes to put the first pixel back in front.
            return _mm_shuffle_epi32(load(texel - 12), 0x1B);
        }
        alignas(16) u8 buffer[16] = {};
        for (int i = 0; i < n; ++i) std::memcpy(buffer + i * 4, texel + std::ptrdiff_t(i) * step * 4, 4);
        return _mm_load_si128(reinterpret_cast<const __m128i*>(buffer));
    }

    // The unnamed int goes unused because gather reads just the four bytes of each column it is
    // given.
    static void gatherPair(const u8* row, const std::int32_t* x0, const std::int32_t* x1, int, Reg& l,
                           Reg& r) {
        l = gather(row, x0), r = gather(row, x1);
    }
    static Reg gather(const u8* row, const std::int32_t* x) {
        std::uint32_t t[4];
        for (int i = 0; i < 4; ++i) std::memcpy(&t[i], row + std::size_t(x[i]) * 4, 4);
        return _mm_setr_epi32(int(t[0]), int(t[1]), int(t[2]), int(t[3]));
    }
    static Reg spreadLo(const std::uint16_t* w) { return load(reinterpret_cast<const u8*>(w)); }
    static Reg spreadHi(const std::uint16_t* w) { return load(reinterpret_cast<const u8*>(w + 8)); }

    // Bilinear samples along a row, four a step, their texels found one by one.
    class Walk {
    public:
        // next receives u and v on each call, so a Walk stores only the step and the two unnamed
        // arguments are dropped.
        Walk(const Texels& src, std::int64_t, std::int64_t, std::int64_t du, std::int64_t dv)
            : m_src(src), m_du(du), m_dv(dv) {}

        template <bool Clamp>
        [[gnu::always_inline]] inline Reg next(std::int64_t u, std::int64_t v) const {
            // Pixels 0 and 1 come from (u, v) and pixels 2 and 3 from two steps further. Lanes are
            // at most 255 here, so the saturating pack changes nothing.
            Reg a = two<Clamp>(u, v);
            return _mm_packus_epi16(a, two<Clamp>(u + 2 * m_du, v + 2 * m_dv));
        }

    private:
        // A sample's texel column or row and its weight towards the next one, clamped as the
        // per-pixel path clamps: below the region both texels are its first (weight 0), from
        // its last on both are its last (the pair before, weight 256).
        static void clamp(int& c, unsigned& w, int lo, int last) {
            // Example with a region of 0 to 7: column 7 with weight 100 becomes column 6 with
            // weight 256, which is texel 7 alone. The neighbour c + 1, which is read in any case,
            // thus stays within the region.
            if (c < lo)
                c = lo, w = 0;
            else if (c >= last)
                c = last - 1, w = 256;
        }

        // A sample's top-left texel and weights.
        template <bool Clamp>
        [[gnu::always_inline]] inline const u8* sample(std::int64_t u, std::int64_t v, unsigned& wx,
                                                       unsigned& wy) const {
            // The shift rounds towards minus infinity and the weight is the top 8 bits of the
            // fraction. 2.5 gives texel 2 with weight 128; -0.25 gives texel -1 with weight 192,
            // which clamping to a region starting at 0 turns into texel 0 with weight 0.
            int x = int(u >> 32), y = int(v >> 32);
            wx = unsigned((u >> 24) & 255), wy = unsigned((v >> 24) & 255);
            // Without Clamp the caller must make sure that the texel, its right neighbour and the
            // row below all exist, since two reads them even when a weight is 0.
            if (Clamp) {
                clamp(x, wx, m_src.minX, m_src.maxX);
                clamp(y, wy, m_src.minY, m_src.maxY);
            }
            return m_src.pixels + (std::size_t(y) * std::size_t(m_src.stride) + std::size_t(x)) * 4;
        }

        // Two samples (pixels a at (u, v) and b a step on) as 16-bit lanes.
        template <bool Clamp>
        [[gnu::always_inline]] inline Reg two(std::int64_t u, std::int64_t v) const {
            unsigned wxa, wya, wxb, wyb;
            const u8* a0 = sample<Clamp>(u, v, wxa, wya);
            const u8* b0 = sample<Clamp>(u + m_du, v + m_dv, wxb, wyb);
            const std::size_t rowBytes = std::size_t(m_src.stride) * 4;
            const __m128i zero = _mm_setzero_si128();
            // Both weights travel in one 32-bit value, a in the low half and b in the high half.
            // Clamping can make a weight 256, which would not fit a byte.
            __m128i wx = _mm_cvtsi32_si128(int(wxa | wxb << 16));
            wx = _mm_unpacklo_epi16(wx, wx);
            wx = _mm_unpacklo_epi32(wx, wx);  // a a a a b b b b
            __m128i wy = _mm_cvtsi32_si128(int(wya | wyb << 16));
            wy = _mm_unpacklo_epi16(wy, wy);
            wy = _mm_unpacklo_epi32(wy, wy);
            // The two weights of a pair add up to 256, so a weighted sum is at most 255 * 256 =
            // 65280 and fits an unsigned lane. It can set the top bit, hence the logical shift
            // afterwards.
            const __m128i whole = _mm_set1_epi16(256);
            __m128i iwx = _mm_sub_epi16(whole, wx), iwy = _mm_sub_epi16(whole, wy);
            auto row = [&](const u8* pa, const u8* pb) {
                // Each 8-byte load takes a texel and its right neighbour, giving a0 a1 b0 b1. The
                // shuffle brings both left texels into the low half and both right ones into the
                // high half, ready for widening.
                __m128i t = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pa)),
                                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pb)));
                t = _mm_shuffle_epi32(t, 0xD8);  // a0 b0 a1 b1
                __m128i left = _mm_unpacklo_epi8(t, zero), right = _mm_unpackhi_epi8(t, zero);
                return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, iwx), _mm_mullo_epi16(right, wx)),
                                      8);
            };
            // Across first, then down, each rounding down to 8 bits: 10 and 20 at weight 128 give
            // 15. Doing it in another order or rounding once would change some results.
            __m128i top = row(a0, b0), bottom = row(a0 + rowBytes, b0 + rowBytes);
            return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, iwy), _mm_mullo_epi16(bottom, wy)), 8);
        }

        Texels m_src;
        std::int64_t m_du, m_dv;
    };
};

// Starts as what the processor supports and is returned by reference, so that setAvx2 can change
// the value that the dispatching functions below read on each call.
bool& avx2Flag() {
    static bool on = __builtin_cpu_supports("avx2");
    return on;
}

}  // namespace

bool usesAvx2() {
    return avx2Flag();
}

// Asking for AVX2 on a processor without it leaves the flag false, so usesAvx2 reports what is
// really in effect.
void setAvx2(bool on) {
    avx2Flag() = on && __builtin_cpu_supports("avx2");
}

void copyRow(Op op, u8* dst, const u8* test, int x0, int x1, const u8* texel, int step, const Mod& mod) {
    if (avx2Flag()) return avx2::copyRow(op, dst, test, x0, x1, texel, step, mod);
    copyRowOf<Sse2>(op, dst, test, x0, x1, texel, step, mod);
}

// Sets the mask byte of each pixel in [x0, x1) whose scaled alpha exceeds the threshold, if test
// is null or its byte is nonzero. Alpha 200 at opacity 128 scales to 100, so it is marked at
// threshold 99 but not at 100. There is no AVX2 branch here.
void markRow(u8* mask, const u8* test, int x0, int x1, const u8* texel, int step, unsigned opacity,
             unsigned threshold) {
    const __m128i factor = _mm_set1_epi32(int(opacity)), limit = _mm_set1_epi32(int(threshold));
    const __m128i one = _mm_set1_epi8(1), zero = _mm_setzero_si128();
    auto marks = [&](const u8* t, int n) {
        __m128i px = Sse2::loadTexels(t, step, n);
        // alpha * opacity fits the low 16 bits of each lane; the high half stays 0.
        __m128i a = _mm_srli_epi32(_mm_mullo_epi16(_mm_srli_epi32(px, 24), factor), 8);
        __m128i m = _mm_cmpgt_epi32(a, limit);
        // A true lane is -1, and signed packing keeps it -1 at each narrower width, so the final
        // AND leaves exactly 1.
        m = _mm_packs_epi32(m, m);
        return _mm_and_si128(_mm_packs_epi16(m, m), one);  // the first four bytes: 0 or 1
    };
    auto apply = [&](int x, __m128i m, int n) {
        // Pixel x sits in the lowest byte. With no test row, open stays all ones and lets every
        // mark through.
        std::uint32_t bits = std::uint32_t(_mm_cvtsi128_si32(m)), open = 0xFFFFFFFFu, old = 0;
        if (test) {
            std::uint32_t t = 0;
            std::memcpy(&t, test + x, std::size_t(n));
            // The comparison finds the closed pixels (test byte 0); the XOR flips that into 0xFF
            // for the open ones.
            open = std::uint32_t(_mm_cvtsi128_si32(_mm_cmpeq_epi8(_mm_cvtsi32_si128(int(t)), zero))) ^
                   0xFFFFFFFFu;
        }
        std::memcpy(&old, mask + x, std::size_t(n));
        // OR keeps marks already in the mask: a pixel that fails here is left as it was, not
        // cleared.
        old |= bits & open;
        std::memcpy(mask + x, &old, std::size_t(n));
    };
    int x = x0;
    for (; x + 4 <= x1; x += 4, texel += std::ptrdiff_t(step) * 16) apply(x, marks(texel, 4), 4);
    // One to three pixels are left. Their count limits every read and write, so bytes from x1 on
    // are untouched.
    if (x < x1) apply(x, marks(texel, x1 - x), x1 - x);
}

// The flag is read once per batch, so all jobs of a call go through the same kernels.
void copyRows(Op op, const CopyJob* jobs, std::size_t count, int step, const Mod& mod) {
    if (avx2Flag()) return avx2::copyRows(op, jobs, count, step, mod);
    copyRowsOf<Sse2>(op, jobs, count, step, mod);
}

void fillRow(Op op, u8* dst, const u8* test, int x0, int x1, std::uint32_t color) {
    if (avx2Flag()) return avx2::fillRow(op, dst, test, x0, x1, color);
    fillRowOf<Sse2>(op, dst, test, x0, x1, color);
}

// The position is passed by value and nothing is handed back, so the caller works out u and v for
// each row itself.
void bilinearRow(Op op, u8* dst, const u8* test, int x0, int x1, std::int64_t u, std::int64_t v,
                 std::int64_t du, std::int64_t dv, const Texels& src, const Mod& mod) {
    if (avx2Flag()) return avx2::bilinearRow(op, dst, test, x0, x1, u, v, du, dv, src, mod);
    bilinearRowOf<Sse2>(op, dst, test, x0, x1, u, v, du, dv, src, mod);
}

void stencilRow(u8* mask, const u8* test, int x0, int x1, std::int64_t u, std::int64_t v, std::int64_t du,
                std::int64_t dv, const Texels& src, const Mod& mod, unsigned threshold) {
    if (avx2Flag()) return avx2::stencilRow(mask, test, x0, x1, u, v, du, dv, src, mod, threshold);
    stencilRowOf<Sse2>(mask, test, x0, x1, u, v, du, dv, src, mod, threshold);
}

void lerpAcross(u8* out, const u8* row, const std::int32_t* x0, const std::int32_t* x1,
                const std::uint16_t* w, int n, int readable) {
    if (avx2Flag()) return avx2::lerpAcross(out, row, x0, x1, w, n, readable);
    lerpAcrossOf<Sse2>(out, row, x0, x1, w, n, readable);
}

// One weight serves the whole row, where lerpAcross takes an array of them.
void lerpDown(u8* out, const u8* top, const u8* bottom, unsigned w, int n) {
    if (avx2Flag()) return avx2::lerpDown(out, top, bottom, w, n);
    lerpDownOf<Sse2>(out, top, bottom, w, n);
}

}  // namespace spans
}  // namespace engine
