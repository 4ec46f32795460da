// The canvas's rasterizer: spans of whole pixels, fixed-point texture walks, blend ops chosen
// once per draw (templates, no per-pixel dispatch).
#include <emmintrin.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/CanvasSpans.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

using u8 = std::uint8_t;

// round(x / 255) for x up to 255 * 255.
inline unsigned mul255(unsigned a, unsigned b) {
    unsigned t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Pixels travel packed as in memory on a little-endian machine: r in the low byte, a in the high.
inline std::uint32_t pack(unsigned r, unsigned g, unsigned b, unsigned a) {
    return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16 | std::uint32_t(a) << 24;
}
inline std::uint32_t load32(const u8* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void store32(u8* p, std::uint32_t v) {
    std::memcpy(p, &v, 4);
}

constexpr std::uint32_t LANES = 0x00FF00FF;

// Every channel times f / 255 (f in 0..255), rounded, two channels per multiply.
inline std::uint32_t scale255(std::uint32_t c, unsigned f) {
    std::uint32_t rb = (c & LANES) * f + 0x00800080;
    std::uint32_t ag = ((c >> 8) & LANES) * f + 0x00800080;
    rb = ((rb + ((rb >> 8) & LANES)) >> 8) & LANES;
    ag = ((ag + ((ag >> 8) & LANES)) >> 8) & LANES;
    return rb | ag << 8;
}

// Every channel times f / 256 (f in 0..256).
inline std::uint32_t scale256(std::uint32_t c, unsigned f) {
    std::uint32_t rb = (((c & LANES) * f) >> 8) & LANES;
    std::uint32_t ag = ((((c >> 8) & LANES) * f) >> 8) & LANES;
    return rb | ag << 8;
}

// Channel-wise a + b, saturating at 255.
inline std::uint32_t addSaturate(std::uint32_t a, std::uint32_t b) {
    std::uint32_t rb = (a & LANES) + (b & LANES);
    std::uint32_t ag = ((a >> 8) & LANES) + ((b >> 8) & LANES);
    rb |= ((rb >> 8) & 0x00010001) * 255;
    ag |= ((ag >> 8) & 0x00010001) * 255;
    return (rb & LANES) | (ag & LANES) << 8;
}

struct OpOver {
    u8* px;
    void operator()(int x, std::uint32_t s) const {
        unsigned a = s >> 24;
        if (a == 255) {
            store32(px + x * 4, s);
        } else if (s != 0) {
            u8* d = px + x * 4;
            store32(d, addSaturate(s, scale255(load32(d), 255 - a)));
        }
    }
};

struct OpAdd {
    u8* px;
    void operator()(int x, std::uint32_t s) const {
        u8* d = px + x * 4;
        store32(d, addSaturate(load32(d), s));
    }
};

struct OpErase {
    u8* px;
    void operator()(int x, std::uint32_t s) const {
        u8* d = px + x * 4;
        store32(d, scale255(load32(d), 255 - (s >> 24)));
    }
};

struct OpCopy {
    u8* px;
    void operator()(int x, std::uint32_t s) const { store32(px + x * 4, s); }
};

unsigned factor(BlendFactor f, unsigned sc, unsigned sa, unsigned dc, unsigned da) {
    switch (f) {
        case BlendFactor::Zero:
            return 0;
        case BlendFactor::One:
            return 255;
        case BlendFactor::SrcColor:
            return sc;
        case BlendFactor::OneMinusSrcColor:
            return 255 - sc;
        case BlendFactor::SrcAlpha:
            return sa;
        case BlendFactor::OneMinusSrcAlpha:
            return 255 - sa;
        case BlendFactor::DstAlpha:
            return da;
        case BlendFactor::OneMinusDstAlpha:
            return 255 - da;
        case BlendFactor::DstColor:
            return dc;
        case BlendFactor::OneMinusDstColor:
            return 255 - dc;
    }
    return 0;
}

// Any other factor pair (rare: a switch per channel).
struct OpGeneric {
    u8* px;
    BlendFactor src, dst;
    void operator()(int x, std::uint32_t packed) const {
        u8* d = px + x * 4;
        unsigned s[4] = {packed & 255, (packed >> 8) & 255, (packed >> 16) & 255, packed >> 24};
        unsigned a = s[3];
        unsigned da = d[3];
        for (int c = 0; c < 4; ++c) {
            unsigned fs = factor(src, s[c], a, d[c], da);
            unsigned fd = factor(dst, s[c], a, d[c], da);
            d[c] = u8(std::min(255u, mul255(s[c], fs) + mul255(d[c], fd)));
        }
    }
};

// Marks the stencil mask where the drawn alpha passes the threshold.
struct OpStencil {
    u8* mask;
    unsigned threshold;
    void operator()(int x, std::uint32_t s) const {
        if (threshold >= 255 || (s >> 24) > threshold) mask[x] = 1;
    }
};

enum class OpKind { Over, Add, Erase, Copy, Generic };

OpKind opKind(const BlendFunc& blend) {
    // Sources are premultiplied: SrcAlpha on the source side is One.
    BlendFactor src = blend.src == BlendFactor::SrcAlpha ? BlendFactor::One : blend.src;
    if (src == BlendFactor::One && blend.dst == BlendFactor::OneMinusSrcAlpha) return OpKind::Over;
    if (src == BlendFactor::One && blend.dst == BlendFactor::One) return OpKind::Add;
    if (src == BlendFactor::Zero && blend.dst == BlendFactor::OneMinusSrcAlpha) return OpKind::Erase;
    if (src == BlendFactor::One && blend.dst == BlendFactor::Zero) return OpKind::Copy;
    return OpKind::Generic;
}

BlendFactor sourceFactor(const BlendFunc& blend) {
    return blend.src == BlendFactor::SrcAlpha ? BlendFactor::One : blend.src;
}

// A source colour with zero alpha changes nothing under these ops.
bool transparentIsNoop(OpKind k) {
    return k == OpKind::Over || k == OpKind::Add || k == OpKind::Erase;
}

// Calls fn(op) with the op for this blend bound to a row.
template <class Fn>
void withOp(OpKind kind, const BlendFunc& blend, u8* pixels, u8* stencil, unsigned threshold, Fn&& fn) {
    if (stencil) return fn(OpStencil{stencil, threshold});
    switch (kind) {
        case OpKind::Over:
            return fn(OpOver{pixels});
        case OpKind::Add:
            return fn(OpAdd{pixels});
        case OpKind::Erase:
            return fn(OpErase{pixels});
        case OpKind::Copy:
            return fn(OpCopy{pixels});
        case OpKind::Generic:
            return fn(OpGeneric{pixels, sourceFactor(blend), blend.dst});
    }
}

// Ops under which a fully opaque source replaces what is under it.
bool opaqueOp(OpKind k) {
    return k == OpKind::Over || k == OpKind::Copy;
}

// The source lies inside the texture, so a draw samples it unclamped by the texture's edges.
bool sourceInside(const Texture2D& texture, const Rect& source, bool rotated) {
    float w = rotated ? source.size.height : source.size.width;
    float h = rotated ? source.size.width : source.size.height;
    return std::isfinite(w) && std::isfinite(h) && w > 0.f && h > 0.f && source.origin.x >= 0.f &&
           source.origin.y >= 0.f && source.origin.x + w <= float(texture.getPixelsWide()) &&
           source.origin.y + h <= float(texture.getPixelsHigh());
}

// The row kernel for an op, when there is one.
bool spanOp(OpKind kind, spans::Op& out) {
    switch (kind) {
        case OpKind::Over:
            out = spans::Op::Over;
            return true;
        case OpKind::Add:
            out = spans::Op::Add;
            return true;
        case OpKind::Erase:
            out = spans::Op::Erase;
            return true;
        case OpKind::Copy:
            out = spans::Op::Copy;
            return true;
        case OpKind::Generic:
            return false;
    }
    return false;
}

// Texture coordinates in 32.32 fixed point.
constexpr std::int64_t FIXED_ONE = std::int64_t(1) << 32;

struct TexSource {
    const u8* pixels;
    int stride;                  // pixels per row
    int height;                  // rows
    int minX, minY, maxX, maxY;  // inclusive clamp region
};

inline int clampi(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

inline std::uint32_t fetchNearest(const TexSource& t, std::int64_t u, std::int64_t v) {
    int x = clampi(int(u >> 32), t.minX, t.maxX);
    int y = clampi(int(v >> 32), t.minY, t.maxY);
    return load32(t.pixels + (std::size_t(y) * std::size_t(t.stride) + std::size_t(x)) * 4);
}

// Linear blend of two packed pixels, w in 0..256 towards b.
inline std::uint32_t lerp(std::uint32_t a, std::uint32_t b, unsigned w) {
    unsigned iw = 256 - w;
    std::uint32_t rb = (((a & LANES) * iw + (b & LANES) * w) >> 8) & LANES;
    std::uint32_t ag = ((((a >> 8) & LANES) * iw + ((b >> 8) & LANES) * w) >> 8) & LANES;
    return rb | ag << 8;
}

inline std::uint32_t fetchBilinear(const TexSource& t, std::int64_t u, std::int64_t v) {
    u -= FIXED_ONE / 2;
    v -= FIXED_ONE / 2;
    int x0 = int(u >> 32), y0 = int(v >> 32);
    unsigned fx = unsigned((u >> 24) & 255), fy = unsigned((v >> 24) & 255);
    int x1 = clampi(x0 + 1, t.minX, t.maxX), y1 = clampi(y0 + 1, t.minY, t.maxY);
    x0 = clampi(x0, t.minX, t.maxX);
    y0 = clampi(y0, t.minY, t.maxY);
    const u8* r0 = t.pixels + std::size_t(y0) * std::size_t(t.stride) * 4;
    const u8* r1 = t.pixels + std::size_t(y1) * std::size_t(t.stride) * 4;
    std::uint32_t top = lerp(load32(r0 + x0 * 4), load32(r0 + x1 * 4), fx);
    std::uint32_t bottom = lerp(load32(r1 + x0 * 4), load32(r1 + x1 * 4), fx);
    return lerp(top, bottom, fy);
}

// Bilinear samples of a quad that is not turned (no step in v along a row): every row samples
// the same columns, so their texel indices and weights are worked out once, and each texel row
// is lerped across once for all the rows that use it. The bytes are fetchBilinear's: the same
// lerps in the same order.
class AcrossSampler {
public:
    explicit AcrossSampler(const TexSource& src) : m_src(src), m_scratch(scratch()) {}

    // The n samples from (u, v) stepping du, as premultiplied pixels (valid until the next call).
    const u8* row(int n, std::int64_t u, std::int64_t du, std::int64_t v) {
        if (n != m_n || u != m_u || du != m_du) columns(n, u, du);
        const std::int64_t sv = v - FIXED_ONE / 2;
        const int y = int(sv >> 32);
        const unsigned fy = unsigned((sv >> 24) & 255);
        const int y0 = clampi(y, m_src.minY, m_src.maxY), y1 = clampi(y + 1, m_src.minY, m_src.maxY);
        const u8* top = across(y0, y1);
        if (fy == 0) return top;
        const u8* bottom = across(y1, y0);
        spans::lerpDown(samples(), top, bottom, fy, n);
        return samples();
    }

private:
    struct Scratch {
        std::vector<std::int32_t> x0, x1;
        std::vector<std::uint16_t> weights;
        std::vector<u8> rows[2], samples;
    };
    // Kept between draws (one set a thread), so a draw allocates nothing once warm.
    static Scratch& scratch() {
        thread_local Scratch s;
        return s;
    }
    u8* samples() { return m_scratch.samples.data(); }

    void columns(int n, std::int64_t u, std::int64_t du) {
        m_n = n, m_u = u, m_du = du;
        m_rowY[0] = m_rowY[1] = -1;
        Scratch& s = m_scratch;
        const std::size_t padded = (std::size_t(n) + 7) / 8 * 8;
        s.x0.resize(padded), s.x1.resize(padded), s.weights.resize(padded * 4);
        for (auto& r : s.rows) r.resize(padded * 4);
        s.samples.resize(padded * 4);
        const std::int64_t su = u - FIXED_ONE / 2;
        // A unit step from a texel centre, unclamped: the texel row itself is the lerp.
        const int first = int(su >> 32), last = int((su + (n - 1) * du) >> 32);
        m_identity = du == FIXED_ONE && ((su >> 24) & 255) == 0 && first >= m_src.minX && last <= m_src.maxX;
        m_first = first;
        if (m_identity) return;
        for (std::size_t k = 0; k < padded; ++k) {
            const std::int64_t c = su + std::int64_t(std::min<std::size_t>(k, std::size_t(n) - 1)) * du;
            const int x = int(c >> 32);
            s.x0[k] = clampi(x, m_src.minX, m_src.maxX);
            s.x1[k] = clampi(x + 1, m_src.minX, m_src.maxX);
            std::fill_n(&s.weights[k * 4], 4, std::uint16_t((c >> 24) & 255));
        }
    }

    // Texel row y lerped across, in a slot other than the one holding `keep`.
    const u8* across(int y, int keep) {
        const u8* texels = m_src.pixels + std::size_t(y) * std::size_t(m_src.stride) * 4;
        if (m_identity) return texels + std::size_t(m_first) * 4;
        for (int i = 0; i < 2; ++i)
            if (m_rowY[i] == y) return m_scratch.rows[i].data();
        const int slot = m_rowY[0] == keep && keep != y ? 1 : 0;
        Scratch& s = m_scratch;
        const int readable = (m_src.height - y) * m_src.stride;
        spans::lerpAcross(s.rows[slot].data(), texels, s.x0.data(), s.x1.data(), s.weights.data(), m_n,
                          readable);
        m_rowY[slot] = y;
        return s.rows[slot].data();
    }

    const TexSource& m_src;
    Scratch& m_scratch;
    int m_n = -1;
    std::int64_t m_u = 0, m_du = 0;
    bool m_identity = false;
    int m_first = 0;
    int m_rowY[2] = {-1, -1};
};

// Tint and opacity: factors 0..256 per channel (all equal for opacity alone).
struct Modulation {
    unsigned m[4];
    bool uniform;
    std::uint32_t operator()(std::uint32_t c) const {
        if (uniform) return scale256(c, m[0]);
        return pack(((c & 255) * m[0]) >> 8, (((c >> 8) & 255) * m[1]) >> 8, (((c >> 16) & 255) * m[2]) >> 8,
                    ((c >> 24) * m[3]) >> 8);
    }
};

template <bool Bilinear, bool Modulate, class Op>
void textureSpan(const Op& op, const u8* test, int x0, int x1, std::int64_t u, std::int64_t v,
                 std::int64_t du, std::int64_t dv, const TexSource& src, const Modulation& mod) {
    for (int x = x0; x < x1; ++x, u += du, v += dv) {
        if (test && !test[x]) continue;
        std::uint32_t c = Bilinear ? fetchBilinear(src, u, v) : fetchNearest(src, u, v);
        if (Modulate) c = mod(c);
        op(x, c);
    }
}

template <class Op>
void textureSpanDispatch(bool bilinear, bool modulate, const Op& op, const u8* test, int x0, int x1,
                         std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv,
                         const TexSource& src, const Modulation& mod) {
    if (bilinear) {
        if (modulate) {
            textureSpan<true, true>(op, test, x0, x1, u, v, du, dv, src, mod);
        } else {
            textureSpan<true, false>(op, test, x0, x1, u, v, du, dv, src, mod);
        }
    } else if (modulate) {
        textureSpan<false, true>(op, test, x0, x1, u, v, du, dv, src, mod);
    } else {
        textureSpan<false, false>(op, test, x0, x1, u, v, du, dv, src, mod);
    }
}

// a / d and b / d in one instruction: the same quotients as two divisions.
[[gnu::always_inline]] inline void divide2(double a, double b, double d, double& qa, double& qb) {
    const __m128d q = _mm_div_pd(_mm_setr_pd(a, b), _mm_set1_pd(d));
    qa = _mm_cvtsd_f64(q);
    qb = _mm_cvtsd_f64(_mm_unpackhi_pd(q, q));
}

// Narrows [lo, hi] to the x where f0 + k * x lies in [0, 1].
[[gnu::always_inline]] inline void narrowUnit(double f0, double k, double& lo, double& hi) {
    if (std::fabs(k) < 1e-12) {
        if (f0 < -1e-9 || f0 > 1.0 + 1e-9) hi = lo - 1.0;
        return;
    }
    double a, b;
    divide2(-f0, 1.0 - f0, k, a, b);
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

// ceil and floor of |x| < 2^31, without the library call.
[[gnu::always_inline]] inline int ceilInt(double x) {
    int c = int(x);
    return double(c) < x ? c + 1 : c;
}
[[gnu::always_inline]] inline int floorInt(double x) {
    int f = int(x);
    return double(f) > x ? f - 1 : f;
}

// Pixel columns whose centres lie in [lo, hi), or in [lo, hi] when `closed` (round shapes stay
// symmetric; polygons sharing an edge do not both cover it).
[[gnu::always_inline]] inline void spanColumns(double lo, double hi, int clipX0, int clipX1, int& i0, int& i1,
                                               bool closed = false) {
    const double big = 1e9;
    lo = std::max(-big, std::min(big, lo));
    hi = std::max(-big, std::min(big, hi));
    i0 = std::max(clipX0, ceilInt(lo - 0.5));
    i1 = std::min(clipX1, closed ? floorInt(hi - 0.5) + 1 : ceilInt(hi - 0.5));
}

// llround(v * 2^32), rounding halves away from zero, without the library call in range.
[[gnu::always_inline]] inline std::int64_t toFixed(double v) {
    const double x = v * double(FIXED_ONE);
    if (!(std::fabs(x) < 4e18)) return std::int64_t(std::llround(x));
    const std::int64_t whole = std::int64_t(x);  // towards zero
    const double rest = x - double(whole);       // exact at this size
    return rest >= 0.5 ? whole + 1 : (rest <= -0.5 ? whole - 1 : whole);
}

inline bool near(double a, double b) {
    return std::fabs(a - b) < 1e-7;
}

// Device coordinates beyond this are treated as damage (they would overflow pixel indices).
constexpr float MAX_DEVICE = 1e7f;

bool allFinite(const Vec2* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (!(std::fabs(p[i].x) <= MAX_DEVICE) || !(std::fabs(p[i].y) <= MAX_DEVICE)) return false;
    }
    return true;
}

// Crossings of a polygon's edges with the horizontal line y, appended to xs.
void rowCrossings(const Vec2* p, std::size_t n, double y, std::vector<double>& xs) {
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        double y0 = p[j].y, y1 = p[i].y;
        if ((y0 <= y && y1 > y) || (y1 <= y && y0 > y)) {
            xs.push_back(p[j].x + (y - y0) * (double(p[i].x) - p[j].x) / (y1 - y0));
        }
    }
}

// The x range (in device pixels) of an ellipse row: node-space circle under `inverse`
// (device to node). False when the row misses it.
bool ellipseRow(const AffineTransform& inverse, const Vec2& c, double r, double yc, double& lo, double& hi) {
    double px = double(inverse.c) * yc + inverse.tx - c.x;
    double py = double(inverse.d) * yc + inverse.ty - c.y;
    double dx = inverse.a, dy = inverse.b;
    double A = dx * dx + dy * dy;
    double B = px * dx + py * dy;
    double C = px * px + py * py - r * r;
    if (A <= 0.0) return false;
    double disc = B * B - A * C;
    if (disc < 0.0) return false;
    double s = std::sqrt(disc);
    lo = (-B - s) / A;
    hi = (-B + s) / A;
    return true;
}

}  // namespace

void Canvas::fillSpan(int row, int x0, int x1, const Color4B& color, const BlendFunc& blend) {
    if (x0 >= x1) return;
    RowTarget t = rowTarget(row);
    unsigned a = color.a;
    unsigned r = mul255(color.r, a), g = mul255(color.g, a), b = mul255(color.b, a);
    OpKind kind = opKind(blend);
    if (t.stencil) noteStencilSpan(row, x0, x1);
    if (!t.stencil && !t.test && kind == OpKind::Over && a == 255) {
        u8 px[4] = {u8(r), u8(g), u8(b), 255};
        std::uint32_t v;
        std::memcpy(&v, px, 4);
        std::uint32_t* d = reinterpret_cast<std::uint32_t*>(t.pixels) + x0;
        std::fill(d, d + (x1 - x0), v);
        return;
    }
    std::uint32_t packed = pack(r, g, b, a);
    spans::Op sop;
    if (m_fastPaths && !t.stencil && spanOp(kind, sop)) {
        spans::fillRow(sop, t.pixels, t.test, x0, x1, packed);
        return;
    }
    withOp(kind, blend, t.pixels, t.stencil, unsigned(t.threshold), [&](const auto& op) {
        for (int x = x0; x < x1; ++x) {
            if (t.test && !t.test[x]) continue;
            op(x, packed);
        }
    });
}

void Canvas::drawTexture(const Texture2D* texture, const Rect& source, bool rotated, const Rect& dest,
                         const AffineTransform& transform, const Color4B& color, const BlendFunc& blend,
                         bool flipX, bool flipY) {
    if (m_recording) {
        Command& c = record(Command::Kind::Texture);
        c.texture = const_cast<Texture2D*>(texture);
        c.source = source, c.dest = dest, c.rotated = rotated, c.flipX = flipX, c.flipY = flipY;
        c.transform = transform, c.color = color, c.blend = blend;
        if (texture && texture->isOpaque() && color.a == 255 && opaqueOp(opKind(blend)) &&
            sourceInside(*texture, source, rotated) && coversBuffer(transform, dest)) {
            m_cover = m_commands.size() - 1, m_hasCover = true;
        }
        return;
    }
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return;
    if (dest.size.width == 0.f || dest.size.height == 0.f) return;
    OpKind kind = opKind(blend);
    bool stencil = writingStencil();
    if (!stencil && color.a == 0 && transparentIsNoop(kind)) return;
    ++m_drawCalls;
    if (m_countOnly) return;
    PixelRect clip = clipRect();
    if (clip.empty()) return;

    // The stored region of the source, clamped to the texture (in doubles first: a damaged
    // sheet may give any number).
    double sw = source.size.width, sh = source.size.height;
    if (!std::isfinite(sw) || !std::isfinite(sh) || !std::isfinite(source.origin.x) ||
        !std::isfinite(source.origin.y) || sw <= 0.0 || sh <= 0.0) {
        return;
    }
    double storedW = rotated ? sh : sw, storedH = rotated ? sw : sh;
    const double texW = texture->getPixelsWide(), texH = texture->getPixelsHigh();
    auto clampEdge = [](double v, double hi) { return v < 0.0 ? 0.0 : (v > hi ? hi : v); };
    TexSource src;
    src.pixels = texture->getPremultipliedData();
    src.stride = texture->getPixelsWide();
    src.height = texture->getPixelsHigh();
    src.minX = int(std::floor(clampEdge(source.origin.x + 1e-6, texW)));
    src.minY = int(std::floor(clampEdge(source.origin.y + 1e-6, texH)));
    src.maxX = int(std::ceil(clampEdge(source.origin.x + storedW - 1e-6, texW))) - 1;
    src.maxY = int(std::ceil(clampEdge(source.origin.y + storedH - 1e-6, texH))) - 1;
    if (src.minX >= texture->getPixelsWide() || src.minY >= texture->getPixelsHigh()) return;
    if (src.maxX < src.minX || src.maxY < src.minY) return;

    AffineTransform dev = toDevice(transform);
    Vec2 p00 = dev.apply(Vec2(dest.getMinX(), dest.getMinY()));
    Vec2 p10 = dev.apply(Vec2(dest.getMaxX(), dest.getMinY()));
    Vec2 p01 = dev.apply(Vec2(dest.getMinX(), dest.getMaxY()));
    Vec2 p11 = dev.apply(Vec2(dest.getMaxX(), dest.getMaxY()));
    const Vec2 corners[4] = {p00, p10, p01, p11};
    if (!allFinite(corners, 4)) return;
    double e1x = double(p10.x) - p00.x, e1y = double(p10.y) - p00.y;
    double e2x = double(p01.x) - p00.x, e2y = double(p01.y) - p00.y;
    double det = e1x * e2y - e1y * e2x;
    if (std::fabs(det) < 1e-12) return;
    // (s, t) in [0, 1]^2 across the dest rect, as functions of the device point.
    double dsdx = e2y / det, dsdy = -e2x / det;
    double dtdx = -e1y / det, dtdy = e1x / det;
    auto sAt = [&](double x, double y) __attribute__((always_inline)) {
        return ((x - p00.x) * e2y - (y - p00.y) * e2x) / det;
    };
    auto tAt = [&](double x, double y) __attribute__((always_inline)) {
        return (e1x * (y - p00.y) - e1y * (x - p00.x)) / det;
    };
    // Texture coordinates: u = u0 + us * s + ut * t, v likewise (flips mirror s or t).
    double fs0 = flipX ? 1.0 : 0.0, fsk = flipX ? -1.0 : 1.0;
    double ft0 = flipY ? 1.0 : 0.0, ftk = flipY ? -1.0 : 1.0;
    double u0, us, ut, v0, vs, vt;
    if (!rotated) {
        u0 = source.origin.x + fs0 * sw, us = fsk * sw, ut = 0.0;
        v0 = source.origin.y + (1.0 - ft0) * sh, vs = 0.0, vt = -ftk * sh;
    } else {
        u0 = source.origin.x + ft0 * sh, us = 0.0, ut = ftk * sh;
        v0 = source.origin.y + fs0 * sw, vs = fsk * sw, vt = 0.0;
    }
    double dudx = us * dsdx + ut * dtdx, dvdx = vs * dsdx + vt * dtdx;
    double dudy = us * dsdy + ut * dtdy, dvdy = vs * dsdy + vt * dtdy;

    float minX = std::min(std::min(p00.x, p10.x), std::min(p01.x, p11.x));
    float maxX = std::max(std::max(p00.x, p10.x), std::max(p01.x, p11.x));
    float minY = std::min(std::min(p00.y, p10.y), std::min(p01.y, p11.y));
    float maxY = std::max(std::max(p00.y, p10.y), std::max(p01.y, p11.y));
    int rowA = std::max(clip.y0, int(std::floor(minY)));
    int rowB = std::min(clip.y1, int(std::ceil(maxY)));
    int colA = std::max(clip.x0, int(std::floor(minX)));
    int colB = std::min(clip.x1, int(std::ceil(maxX)));
    if (rowA >= rowB || colA >= colB) return;

    // A unit-scale, pixel-aligned copy samples texel centres exactly: bilinear equals nearest.
    bool bilinear = !texture->isNearest();
    bool axisCopy =
        near(std::fabs(dudx), 1.0) && near(std::fabs(dvdy), 1.0) && near(dvdx, 0.0) && near(dudy, 0.0);
    bool turnedCopy =
        near(std::fabs(dvdx), 1.0) && near(std::fabs(dudy), 1.0) && near(dudx, 0.0) && near(dvdy, 0.0);
    if (bilinear && (axisCopy || turnedCopy)) {
        double uc = u0 + us * sAt(colA + 0.5, rowA + 0.5) + ut * tAt(colA + 0.5, rowA + 0.5);
        double vc = v0 + vs * sAt(colA + 0.5, rowA + 0.5) + vt * tAt(colA + 0.5, rowA + 0.5);
        double fu = uc - 0.5 - std::floor(uc - 0.5), fv = vc - 0.5 - std::floor(vc - 0.5);
        if ((fu < 1e-6 || fu > 1 - 1e-6) && (fv < 1e-6 || fv > 1 - 1e-6)) bilinear = false;
    }

    Modulation mod;
    unsigned a = color.a;
    mod.m[0] = (unsigned(color.r) * a * 256 + 32512) / 65025;
    mod.m[1] = (unsigned(color.g) * a * 256 + 32512) / 65025;
    mod.m[2] = (unsigned(color.b) * a * 256 + 32512) / 65025;
    mod.m[3] = (a * 256 + 127) / 255;
    mod.uniform = mod.m[0] == mod.m[3] && mod.m[1] == mod.m[3] && mod.m[2] == mod.m[3];
    bool modulate = !(mod.uniform && mod.m[3] == 256);
    std::int64_t du = toFixed(dudx), dv = toFixed(dvdx);
    spans::Op sop = spans::Op::Over;
    const bool hasSpanOp = spanOp(kind, sop);
    spans::Mod smod{
        {std::uint16_t(mod.m[0]), std::uint16_t(mod.m[1]), std::uint16_t(mod.m[2]), std::uint16_t(mod.m[3])},
        modulate};
    // Nearest sampling of a texel centre must not round down across a texel edge.
    double bias = bilinear ? 0.0 : 1e-7;

    // An upright quad (no turn, no shear): s depends on x alone and t on y alone, so the
    // columns and s are the same on every row and are worked out once.
    const bool upright = e2x == 0.0 && e1y == 0.0;
    double uprightLo = colA, uprightHi = colB;
    if (upright) narrowUnit(sAt(0.0, rowA + 0.5), dsdx, uprightLo, uprightHi);

    // Each row's columns and texture start are worked out first, all rows in one loop (their
    // divisions overlap), then the rows are drawn.
    std::vector<CanvasRow>& starts = m_rowStarts;
    // Sized for every row first: the rows are written in place, with no growth check a row.
    starts.resize(std::size_t(rowB - rowA));
    std::size_t rowCount = 0;
    if (upright) {
        // With e1y and e2x zero, t(x, y) is t(0, y) and s(x, y) is s(x, any row), exactly: one
        // division a row.
        int i0 = 0, i1 = 0;
        if (uprightHi > uprightLo) spanColumns(uprightLo, uprightHi, colA, colB, i0, i1);
        const double xc = i0 + 0.5;
        const double s = i0 < i1 ? sAt(xc, rowA + 0.5) : 0.0;
        const double uBase = u0 + us * s, vBase = v0 + vs * s;
        for (int row = rowA; i0 < i1 && row < rowB; ++row) {
            const double t = tAt(xc, row + 0.5);
            if (t < -1e-9 || t > 1.0 + 1e-9) continue;
            starts[rowCount++] =
                CanvasRow{row, i0, i1, toFixed(uBase + ut * t + bias), toFixed(vBase + vt * t + bias)};
        }
    }
    // s and t of a point as sAt and tAt give them, the two divisions in one.
    auto stAt = [&](double x, double y, double& s, double& t) __attribute__((always_inline)) {
        divide2((x - p00.x) * e2y - (y - p00.y) * e2x, e1x * (y - p00.y) - e1y * (x - p00.x), det, s, t);
    };
    const bool fourRows = !upright && m_fastPaths && spans::usesAvx2();
    if (fourRows) {
        // Four rows at a time, with the same arithmetic as the loop below.
        const spans::TurnedQuad quad{p00.x, p00.y, e1x, e1y, e2x, e2y, det,  dsdx, dtdx,
                                     u0,    us,    ut,  v0,  vs,  vt,  bias, colA, colB};
        m_turnedRows.resize(std::size_t(rowB - rowA));
        const std::size_t n = spans::avx2::turnedRows(quad, rowA, rowB, m_turnedRows.data());
        for (std::size_t k = 0; k < n; ++k) {
            const spans::TurnedRow& r = m_turnedRows[k];
            starts[rowCount++] = CanvasRow{r.row, r.i0, r.i1, toFixed(r.u), toFixed(r.v)};
        }
    }
    for (int row = rowA; !upright && !fourRows && row < rowB; ++row) {
        double yc = row + 0.5;
        double lo = colA, hi = colB;
        double s0, t0;
        stAt(0.0, yc, s0, t0);
        narrowUnit(s0, dsdx, lo, hi);
        narrowUnit(t0, dtdx, lo, hi);
        if (hi <= lo) continue;
        int i0, i1;
        spanColumns(lo, hi, colA, colB, i0, i1);
        if (i0 >= i1) continue;
        double xc = i0 + 0.5;
        double s, t;
        stAt(xc, yc, s, t);
        double uBase = u0 + us * s, vBase = v0 + vs * s;
        starts[rowCount++] =
            CanvasRow{row, i0, i1, toFixed(uBase + ut * t + bias), toFixed(vBase + vt * t + bias)};
    }
    starts.resize(rowCount);  // both loops above wrote rows [0, rowCount)
    std::vector<spans::CopyJob>& jobs = m_copyJobs;
    jobs.resize(starts.size());  // at most one a row, written in place
    const spans::Texels texels{src.pixels, src.stride, src.minX, src.minY, src.maxX, src.maxY};
    // Blends samples laid out row after row (kept ones) in one kernel call.
    auto blendSamples = [&](const u8* samples) {
        for (std::size_t k = 0; k < starts.size(); ++k) {
            const CanvasRow& start = starts[k];
            const RowTarget target = rowTarget(start.row);
            jobs[k] = spans::CopyJob{target.pixels, target.test, samples, start.i0, start.i1};
            samples += std::size_t(start.i1 - start.i0) * 4;
        }
        spans::copyRows(sop, jobs.data(), jobs.size(), 1, smod);
    };
    if (bilinear && m_fastPaths && hasSpanOp && !writingStencil() && dv == 0 && !starts.empty()) {
        // Not turned: texel rows lerped across once; a still draw's samples kept for the next frame.
        const SampleKey key{texture->getContentId(), src.minX, src.minY, src.maxX, src.maxY, du, 0};
        std::uint8_t* fill = nullptr;
        const std::uint8_t* kept = m_replaying ? m_sampleCache.find(key, starts, fill) : nullptr;
        if (kept) return blendSamples(kept);
        AcrossSampler across(src);
        for (const CanvasRow& start : starts) {
            const int n = start.i1 - start.i0;
            const u8* samples = across.row(n, start.u, du, start.v);
            if (fill) std::memcpy(fill, samples, std::size_t(n) * 4), fill += std::size_t(n) * 4;
            RowTarget target = rowTarget(start.row);
            spans::copyRow(sop, target.pixels, target.test, start.i0, start.i1, samples, 1, smod);
        }
        return;
    }
    if (bilinear && m_fastPaths && hasSpanOp && !writingStencil() && m_replaying && src.maxX > src.minX &&
        src.maxY > src.minY && !starts.empty()) {
        // Turned: a still draw's samples are kept for the next frame, as above; when they are
        // to be kept they are sampled into the cache, then blended from there.
        const SampleKey key{texture->getContentId(), src.minX, src.minY, src.maxX, src.maxY, du, dv};
        std::uint8_t* fill = nullptr;
        const std::uint8_t* kept = m_sampleCache.find(key, starts, fill);
        if (fill) {
            const spans::Mod none{{256, 256, 256, 256}, false};
            std::uint8_t* samples = fill;
            for (const CanvasRow& start : starts) {
                const int n = start.i1 - start.i0;
                spans::bilinearRow(spans::Op::Copy, samples, nullptr, 0, n, start.u, start.v, du, dv, texels,
                                   none);
                samples += std::size_t(n) * 4;
            }
            kept = fill;
        }
        if (kept) return blendSamples(kept);
    }
    std::size_t jobCount = 0;
    // Unit copies of a row are gathered and run in one kernel call after the rows (each row
    // writes its own pixels only, so the order does not matter).
    int jobStep = 1;
    for (const CanvasRow& start : starts) {
        const int row = start.row, i0 = start.i0, i1 = start.i1;
        const std::int64_t u = start.u, v = start.v;
        RowTarget target = rowTarget(row);
        if (target.stencil) {
            noteStencilSpan(row, i0, i1);
            if (target.threshold >= 255) {
                for (int x = i0; x < i1; ++x) {
                    if (!target.test || target.test[x]) target.stencil[x] = 1;
                }
                continue;
            }
        }
        const bool vector = m_fastPaths && hasSpanOp && !target.stencil;
        if ((vector || (m_fastPaths && target.stencil)) && !bilinear && dv == 0 &&
            (du == FIXED_ONE || du == -FIXED_ONE)) {
            int tx0 = int(u >> 32), ty = int(v >> 32);
            int tx1 = tx0 + int(du >> 32) * (i1 - i0 - 1);
            if (ty >= src.minY && ty <= src.maxY && std::min(tx0, tx1) >= src.minX &&
                std::max(tx0, tx1) <= src.maxX) {
                const u8* texel =
                    src.pixels + (std::size_t(ty) * std::size_t(src.stride) + std::size_t(tx0)) * 4;
                const int step = du > 0 ? 1 : -1;
                if (target.stencil) {
                    // Marks straight from the texels' alpha (times the opacity).
                    spans::markRow(target.stencil, target.test, i0, i1, texel, step,
                                   modulate ? mod.m[3] : 256, unsigned(target.threshold));
                } else {
                    jobs[jobCount++] = spans::CopyJob{target.pixels, target.test, texel, i0, i1};
                    jobStep = step;
                }
                continue;
            }
        }
        if (bilinear && m_fastPaths && (vector || target.stencil) && src.maxX > src.minX &&
            src.maxY > src.minY) {
            // The row kernels clamp the samples at the quad's edges as fetchBilinear does.
            if (target.stencil)
                spans::stencilRow(target.stencil, target.test, i0, i1, u, v, du, dv, texels, smod,
                                  unsigned(target.threshold));
            else
                spans::bilinearRow(sop, target.pixels, target.test, i0, i1, u, v, du, dv, texels, smod);
            continue;
        }
        withOp(kind, blend, target.pixels, target.stencil, unsigned(target.threshold), [&](const auto& op) {
            textureSpanDispatch(bilinear, modulate, op, target.test, i0, i1, u, v, du, dv, src, mod);
        });
    }
    if (jobCount > 0) spans::copyRows(sop, jobs.data(), jobCount, jobStep, smod);
}

void Canvas::fillConvexDevice(const Vec2* p, std::size_t n, const Color4B& color, const BlendFunc& blend) {
    if (n < 3 || !allFinite(p, n)) return;
    PixelRect clip = clipRect();
    if (clip.empty()) return;
    float minY = p[0].y, maxY = p[0].y;
    for (std::size_t i = 1; i < n; ++i) minY = std::min(minY, p[i].y), maxY = std::max(maxY, p[i].y);
    int rowA = std::max(clip.y0, int(std::floor(minY)));
    int rowB = std::min(clip.y1, int(std::ceil(maxY)));
    std::vector<double> xs;
    for (int row = rowA; row < rowB; ++row) {
        xs.clear();
        rowCrossings(p, n, row + 0.5, xs);
        if (xs.size() < 2) continue;
        auto mm = std::minmax_element(xs.begin(), xs.end());
        int i0, i1;
        spanColumns(*mm.first, *mm.second, clip.x0, clip.x1, i0, i1);
        fillSpan(row, i0, i1, color, blend);
    }
}

void Canvas::drawSolidRect(const Rect& rect, const AffineTransform& transform, const Color4B& color,
                           const BlendFunc& blend) {
    if (m_recording) {
        Command& c = record(Command::Kind::Rect);
        c.dest = rect, c.transform = transform, c.color = color, c.blend = blend;
        if (color.a == 255 && opaqueOp(opKind(blend)) && coversBuffer(transform, rect))
            m_cover = m_commands.size() - 1, m_hasCover = true;
        return;
    }
    if (!writingStencil() && color.a == 0 && transparentIsNoop(opKind(blend))) return;
    ++m_drawCalls;
    if (m_countOnly) return;
    AffineTransform dev = toDevice(transform);
    Vec2 p[4] = {
        dev.apply(Vec2(rect.getMinX(), rect.getMinY())), dev.apply(Vec2(rect.getMaxX(), rect.getMinY())),
        dev.apply(Vec2(rect.getMaxX(), rect.getMaxY())), dev.apply(Vec2(rect.getMinX(), rect.getMaxY()))};
    fillConvexDevice(p, 4, color, blend);
}

void Canvas::drawSolidPolygon(const Vec2* points, std::size_t count, const AffineTransform& transform,
                              const Color4B& color, const BlendFunc& blend) {
    if (!points || count < 3) return;
    if (m_recording) {
        Command& c = record(Command::Kind::Polygon);
        c.transform = transform, c.color = color, c.blend = blend;
        c.first = m_points.size(), c.count = count;
        m_points.insert(m_points.end(), points, points + count);
        return;
    }
    if (!writingStencil() && color.a == 0 && transparentIsNoop(opKind(blend))) return;
    ++m_drawCalls;
    if (m_countOnly) return;
    PixelRect clip = clipRect();
    if (clip.empty()) return;
    AffineTransform dev = toDevice(transform);
    std::vector<Vec2> p(count);
    float minY = std::numeric_limits<float>::max(), maxY = std::numeric_limits<float>::lowest();
    for (std::size_t i = 0; i < count; ++i) {
        p[i] = dev.apply(points[i]);
        if (!allFinite(&p[i], 1)) return;
        minY = std::min(minY, p[i].y);
        maxY = std::max(maxY, p[i].y);
    }
    int rowA = std::max(clip.y0, int(std::floor(minY)));
    int rowB = std::min(clip.y1, int(std::ceil(maxY)));
    std::vector<double> xs;
    for (int row = rowA; row < rowB; ++row) {
        xs.clear();
        rowCrossings(p.data(), count, row + 0.5, xs);
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            int i0, i1;
            spanColumns(xs[k], xs[k + 1], clip.x0, clip.x1, i0, i1);
            fillSpan(row, i0, i1, color, blend);
        }
    }
}

void Canvas::drawDot(const Vec2& center, float radius, const AffineTransform& transform, const Color4B& color,
                     const BlendFunc& blend) {
    drawSegment(center, center, radius, transform, color, blend);
}

void Canvas::drawSegment(const Vec2& from, const Vec2& to, float radius, const AffineTransform& transform,
                         const Color4B& color, const BlendFunc& blend) {
    if (m_recording) {
        Command& c = record(Command::Kind::Segment);
        c.dest.origin = from, c.to = to, c.radius = radius;
        c.transform = transform, c.color = color, c.blend = blend;
        return;
    }
    if (!(radius > 0.f) || !std::isfinite(radius)) return;
    if (!writingStencil() && color.a == 0 && transparentIsNoop(opKind(blend))) return;
    ++m_drawCalls;
    if (m_countOnly) return;
    PixelRect clip = clipRect();
    if (clip.empty()) return;
    AffineTransform dev = toDevice(transform);
    float det = dev.a * dev.d - dev.b * dev.c;
    if (std::fabs(det) < 1e-12f) return;
    AffineTransform inverse = dev.inverse();
    Rect box(std::min(from.x, to.x) - radius, std::min(from.y, to.y) - radius,
             std::fabs(to.x - from.x) + 2 * radius, std::fabs(to.y - from.y) + 2 * radius);
    Rect devBox = dev.apply(box);
    const Vec2 boxCorners[2] = {devBox.origin, Vec2(devBox.getMaxX(), devBox.getMaxY())};
    if (!allFinite(boxCorners, 2)) return;
    int rowA = std::max(clip.y0, int(std::floor(devBox.getMinY())));
    int rowB = std::min(clip.y1, int(std::ceil(devBox.getMaxY())) + 1);
    // The body of the capsule (a parallelogram in device space), when the ends differ.
    Vec2 dir = to - from;
    bool hasBody = dir.length() > 0.f;
    Vec2 body[4];
    if (hasBody) {
        Vec2 n = Vec2(-dir.y, dir.x).normalized() * radius;
        body[0] = dev.apply(from + n), body[1] = dev.apply(to + n);
        body[2] = dev.apply(to - n), body[3] = dev.apply(from - n);
    }
    std::vector<double> xs;
    for (int row = rowA; row < rowB; ++row) {
        double yc = row + 0.5;
        double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
        double a, b;
        if (ellipseRow(inverse, from, radius, yc, a, b)) lo = std::min(lo, a), hi = std::max(hi, b);
        if (hasBody) {
            if (ellipseRow(inverse, to, radius, yc, a, b)) lo = std::min(lo, a), hi = std::max(hi, b);
            xs.clear();
            rowCrossings(body, 4, yc, xs);
            if (xs.size() >= 2) {
                auto mm = std::minmax_element(xs.begin(), xs.end());
                lo = std::min(lo, *mm.first), hi = std::max(hi, *mm.second);
            }
        }
        if (hi < lo) continue;
        int i0, i1;
        spanColumns(lo, hi, clip.x0, clip.x1, i0, i1, true);
        fillSpan(row, i0, i1, color, blend);
    }
}

void Canvas::fillScreen(const Color4B& color, const BlendFunc& blend) {
    if (m_recording) {
        Command& c = record(Command::Kind::Screen);
        c.color = color, c.blend = blend;
        if (color.a == 255 && opaqueOp(opKind(blend)) && m_recordScissors == 0 && m_recordStencils == 0 &&
            !c.viewClipped)
            m_cover = m_commands.size() - 1, m_hasCover = true;
        return;
    }
    if (!writingStencil() && color.a == 0 && transparentIsNoop(opKind(blend))) return;
    ++m_drawCalls;
    if (m_countOnly) return;
    PixelRect clip = clipRect();
    for (int row = clip.y0; row < clip.y1; ++row) fillSpan(row, clip.x0, clip.x1, color, blend);
}

}  // namespace engine
