#pragma once

// The canvas's vector row kernels (internal to the rasterizer). Every kernel gives the same
// bytes as the per-pixel code in CanvasDraw.cpp: the same integer formulas, four pixels at a
// time (eight with AVX2).
#include <cstddef>
#include <cstdint>

namespace engine {
namespace spans {

// Row ops the kernels know; other blends stay on the per-pixel path.
enum class Op { Over, Add, Erase, Copy };

// Tint and opacity as factors 0..256 per channel (r, g, b, a); `active` false means none.
struct Mod {
    std::uint16_t m[4];
    bool active;
};

// Texels of a row walked by pointer (step +1 or -1, i.e. mirrored) into columns [x0, x1) of
// `dst` (a row start). `test`, when given, is the mask row: a 0 keeps that pixel.
void copyRow(Op op, std::uint8_t* dst, const std::uint8_t* test, int x0, int x1, const std::uint8_t* texel,
             int step, const Mod& mod);

// One row of a batch: texels from `texel` into columns [x0, x1) of `dst` (a row start); `test`
// as above.
struct CopyJob {
    std::uint8_t* dst;
    const std::uint8_t* test;
    const std::uint8_t* texel;
    int x0, x1;
};

// copyRow for each job, all with one op, step and modulation (the rows of one draw).
void copyRows(Op op, const CopyJob* jobs, std::size_t count, int step, const Mod& mod);

// Stencil marks from unscaled texels walked as copyRow walks them: a pixel of `mask` (marks are 0
// or 1) is set to 1 where the texel's alpha times opacity / 256 is above `threshold`; `test` as
// above.
void markRow(std::uint8_t* mask, const std::uint8_t* test, int x0, int x1, const std::uint8_t* texel,
             int step, unsigned opacity, unsigned threshold);

// The row set-up of a turned quad: its corner p00 and edges e1, e2 (device pixels), det = e1 x e2,
// the s and t steps along x, the texture coordinates u = u0 + us * s + ut * t (v likewise), the
// sampling bias and the columns the draw may touch.
struct TurnedQuad {
    double px, py, e1x, e1y, e2x, e2y, det, dsdx, dtdx;
    double u0, us, ut, v0, vs, vt, bias;
    int colA, colB;
};
// A row with pixels: columns [i0, i1) and the texture coordinates (not yet fixed point) of the
// centre of its first pixel.
struct TurnedRow {
    int row, i0, i1;
    double u, v;
};
namespace avx2 {
// The rows of [rowA, rowB) that have pixels, in order, four rows at a time with the arithmetic
// drawTexture does one row at a time (the same bytes); returns how many. Only where usesAvx2().
std::size_t turnedRows(const TurnedQuad& quad, int rowA, int rowB, TurnedRow* out);
}  // namespace avx2

// A source's texels and the inclusive region its bilinear samples are clamped to (at least two
// texels wide and high).
struct Texels {
    const std::uint8_t* pixels;
    int stride;  // pixels per row
    int minX, minY, maxX, maxY;
};

// Bilinear samples along a row from (u, v) by (du, dv), 32.32 texel coordinates of the pixel
// centres: each sample's 2 x 2 texels are clamped to the region, as the per-pixel path clamps
// them, and nothing outside it is read.
void bilinearRow(Op op, std::uint8_t* dst, const std::uint8_t* test, int x0, int x1, std::int64_t u,
                 std::int64_t v, std::int64_t du, std::int64_t dv, const Texels& src, const Mod& mod);

// Stencil marks from bilinear samples (as bilinearRow takes them): a pixel of `mask` is set to
// 1 where the sample's alpha, after `mod`, is above `threshold`; `test` as above.
void stencilRow(std::uint8_t* mask, const std::uint8_t* test, int x0, int x1, std::int64_t u, std::int64_t v,
                std::int64_t du, std::int64_t dv, const Texels& src, const Mod& mod, unsigned threshold);

// Whether the kernels run their AVX2 build (on where the processor has it). Tests turn it off
// to check the SSE2 build on the same machine; turning it on where there is no AVX2 does nothing.
bool usesAvx2();
void setAvx2(bool on);

// Bilinear samples in two passes, for quads that are not turned: `lerpAcross` lerps one texel
// row at every column (out[k] = row[x0[k]] to row[x1[k]] by weights[4k] / 256; x0, x1 and the
// weights, four per column, hold n rounded up to eight entries, the padding inside the row; `out`
// as many pixels; `readable` texels may be read from `row` on), `lerpDown` lerps two such rows by w / 256
// (exactly n pixels). Together they give the bytes of the one-pass sample.
void lerpAcross(std::uint8_t* out, const std::uint8_t* row, const std::int32_t* x0, const std::int32_t* x1,
                const std::uint16_t* weights, int n, int readable);
void lerpDown(std::uint8_t* out, const std::uint8_t* top, const std::uint8_t* bottom, unsigned w, int n);

// One premultiplied colour (packed r, g, b, a from the low byte) into columns [x0, x1).
void fillRow(Op op, std::uint8_t* dst, const std::uint8_t* test, int x0, int x1, std::uint32_t color);

}  // namespace spans
}  // namespace engine
