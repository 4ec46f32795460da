/*
 * Checks that the canvas's row kernels and kept samples produce the same bytes as its per-pixel
 * path. Pictures are drawn with the fast paths off as the reference and again with them on, and
 * the buffers are compared exactly, with no tolerance. Two tables of sprite cases feed one
 * parameterised test; fills, clears and whole scenes have tests of their own, and the sample cache
 * is also driven directly, frame by frame. The choice between SSE2 and AVX2 is shared state behind
 * spans::setAvx2, so a test that forces it reads the old value first and puts it back at its end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/CanvasSampleCache.h"
#include "engine/render/CanvasSpans.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// A sheet with every kind of texel: opaque, clear, half-clear, on a gradient.
Texture2D* sheet(bool nearest) {
    // Both sizes are odd and neither is a multiple of four, so rows of the sheet leave a remainder
    // after steps of four or eight pixels. The colour ramps stay inside a byte: the largest values
    // are 40 * 6 = 240 and 22 * 11 = 242, and the smallest blue is 255 - 200 = 55.
    const int w = 41, h = 23;
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgba[(std::size_t(y) * w + std::size_t(x)) * 4];
            p[0] = std::uint8_t(x * 6), p[1] = std::uint8_t(y * 11), p[2] = std::uint8_t(255 - x * 5);
            // The bands run diagonally, so neighbours differ in alpha both across and down. Band 0
            // is clear, 1 to 3 are opaque, and 4 to 6 give 160, 200 and 240. For example texel (3,
            // 2) has band 7 % 7 = 0 and alpha 0, while (7, 2) has band 11 % 7 = 4 and alpha 160.
            // The three partial values lie above one half, so at full opacity only band 0 closes a
            // mask with threshold 0.5.
            int band = (x + 2 * y) % 7;
            p[3] = band == 0 ? 0 : band < 4 ? 255 : std::uint8_t(40 * band);
        }
    }
    // The reference from new is handed to the autorelease pool, so callers must not release the
    // texture; whoever needs it for longer has to hold a reference of its own.
    auto* t = new Texture2D();
    EXPECT_TRUE(t->initWithData(rgba.data(), w, h));
    if (nearest) t->setAliasTexParameters();
    t->autorelease();
    return t;
}

// Mask: the sprite itself writes a stencil (alpha above one half opens), then a fill shows it;
// NestedMask: the same inside an outer stencil (a dot), which limits the marks.
enum class Clip { None, Scissor, Stencil, Mask, NestedMask };

// One sprite draw, filled in by position in the tables below. A new field belongs at the end with
// a default value: put in the middle it would shift the values of the existing rows, and without a
// default the shorter rows would leave it zero.
struct Case {
    // Not owned: the text must live as long as the tests do. It also becomes part of the test's
    // name, so it has to be unique within its table and hold only letters, digits, underscores and
    // spaces.
    const char* name;
    Vec2 position;
    float rotation;
    float scale;
    bool flipX, flipY;
    std::uint8_t opacity;
    Color3B tint;
    BlendFunc blend;
    Clip clip;
    bool nearest;
    Rect cell = Rect();  // a cell of the sheet; empty: the whole sheet
    // Read only when `cell` has a width; a case that draws the whole sheet ignores it.
    bool cellRotated = false;
    float scaleY = 0.f;  // 0: as `scale`
};

const Color3B kWhite(255, 255, 255);

// Sprites are placed by their centre, so where the edges fall follows from the position less half
// the drawn size. At scale 1 the 41 by 23 sheet at (30.5, 20.5) starts at (10, 9), on pixel
// boundaries, while at (30, 20) it starts at (9.5, 8.5), through pixel centres. Changing a
// position, a scale or the sheet's size can therefore move a case from exact texel copies to
// interpolated samples.
const Case kCases[] = {
    {"whole offset",
     {30, 20},
     0,
     1,
     false,
     false,
     255,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::None,
     false},
    {"half offset",
     {30.5f, 20.25f},
     0,
     1,
     false,
     false,
     255,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::None,
     false},
    {"mirrored", {31, 21}, 0, 1, true, false, 255, kWhite, BlendFunc::ALPHA_PREMULTIPLIED, Clip::None, false},
    {"upside down",
     {31, 21},
     0,
     1,
     false,
     true,
     255,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::None,
     false},
    {"both flips",
     {32, 19},
     0,
     1,
     true,
     true,
     200,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::None,
     false},
    {"opacity", {30, 20}, 0, 1, false, false, 128, kWhite, BlendFunc::ALPHA_PREMULTIPLIED, Clip::None, false},
    {"tint",
     {30, 20},
     0,
     1,
     false,
     false,
     255,
     Color3B(255, 128, 0),
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::None,
     false},
    {"tint and opacity",
     {30, 20},
     0,
     1,
     false,
     false,
     77,
     Color3B(10, 200, 90),
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::None,
     false},
    {"additive", {30, 20}, 0, 1, false, false, 255, kWhite, BlendFunc::ADDITIVE, Clip::None, false},
    {"erase", {30, 20}, 0, 1, false, false, 180, kWhite, BlendFunc::ERASE, Clip::None, false},
    {"copy", {30, 20}, 0, 1, true, false, 255, kWhite, BlendFunc::DISABLE, Clip::None, false},
    {"straight alpha",
     {30, 20},
     0,
     1,
     false,
     false,
     255,
     kWhite,
     BlendFunc::ALPHA_NON_PREMULTIPLIED,
     Clip::None,
     false},
    {"scissor edges",
     {30, 20},
     0,
     1,
     false,
     false,
     255,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::Scissor,
     false},
    {"stencil",
     {30, 20},
     0,
     1,
     false,
     false,
     255,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::Stencil,
     false},
    {"off the left edge",
     {5, 20},
     0,
     1,
     false,
     false,
     255,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::None,
     false},
    {"off the right edge",
     {58, 40},
     0,
     1,
     true,
     false,
     255,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::None,
     false},
    {"turned", {30, 22}, 33, 1, false, false, 255, kWhite, BlendFunc::ALPHA_PREMULTIPLIED, Clip::None, false},
    {"turned and tinted",
     {30, 22},
     201,
     1,
     false,
     true,
     150,
     Color3B(200, 60, 255),
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::None,
     false},
    {"scaled",
     {30, 22},
     0,
     1.5f,
     false,
     false,
     255,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::None,
     false},
    {"shrunk",
     {30.3f, 22.7f},
     0,
     0.6f,
     true,
     false,
     255,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::None,
     false},
    {"scaled additive",
     {30, 22},
     12,
     1.3f,
     false,
     false,
     255,
     kWhite,
     BlendFunc::ADDITIVE,
     Clip::None,
     false},
    {"scaled erase", {30, 22}, 0, 1.7f, false, false, 255, kWhite, BlendFunc::ERASE, Clip::None, false},
    {"scaled copy", {30, 22}, 5, 1.2f, false, false, 255, kWhite, BlendFunc::DISABLE, Clip::None, false},
    {"turned under a scissor",
     {30, 22},
     45,
     1.4f,
     false,
     false,
     255,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::Scissor,
     false},
    {"turned under a stencil",
     {30, 22},
     70,
     1.1f,
     true,
     false,
     220,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::Stencil,
     false},
    {"nearest scaled",
     {30, 22},
     0,
     1.5f,
     false,
     false,
     255,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::None,
     true},
    {"nearest whole offset",
     {30, 20},
     0,
     1,
     true,
     false,
     128,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::Stencil,
     true},
    // Scaled or stretched and not turned: each texel row lerped across once.
    {"scaled at a fraction",
     {30.3f, 20.6f},
     0,
     1.37f,
     false,
     false,
     255,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::None,
     false},
    {"shrunk a lot",
     {20.5f, 24.25f},
     0,
     0.3f,
     false,
     false,
     255,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::None,
     false},
    {"shrunk mirrored upside down",
     {31.5f, 23},
     0,
     0.8f,
     true,
     true,
     255,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::None,
     false},
    {"scaled tinted under a stencil",
     {30, 22.5f},
     0,
     1.25f,
     false,
     false,
     150,
     Color3B(200, 60, 255),
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::Stencil,
     false},
    {"scaled off the edges",
     {5, 44},
     0,
     1.9f,
     false,
     false,
     255,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::None,
     false},
    {"stretched down",
     {30, 22},
     0,
     1,
     false,
     false,
     255,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::None,
     false,
     Rect(),
     false,
     1.008f},
    {"stretched across",
     {30, 22},
     0,
     1.3f,
     false,
     false,
     255,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::None,
     false,
     Rect(),
     false,
     1},
    {"scaled cell",
     {30.5f, 22},
     0,
     1.6f,
     false,
     false,
     255,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::None,
     false,
     Rect(5, 3, 30, 17)},
    {"shrunk cell additive",
     {30, 22},
     0,
     0.7f,
     false,
     false,
     200,
     kWhite,
     BlendFunc::ADDITIVE,
     Clip::None,
     false,
     Rect(5, 3, 30, 17)},
    {"mask under a stencil",
     {30.5f, 20.5f},
     0,
     1,
     true,
     false,
     200,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::NestedMask,
     false},
    {"mask turned under a stencil",
     {30.5f, 20.5f},
     20,
     1.2f,
     false,
     false,
     255,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::NestedMask,
     false},
    {"mask whole offset",
     {30.5f, 20.5f},
     0,
     1,
     false,
     false,
     255,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::Mask,
     false},
    {"mask mirrored",
     {30.5f, 20.5f},
     0,
     1,
     true,
     false,
     255,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::Mask,
     false},
    {"mask translucent",
     {30.5f, 20.5f},
     0,
     1,
     false,
     false,
     160,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::Mask,
     false},
    {"mask turned",
     {31.3f, 22.6f},
     33,
     1,
     false,
     false,
     255,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::Mask,
     false},
    {"mask scaled",
     {30.5f, 20.25f},
     0,
     1.4f,
     false,
     false,
     200,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::Mask,
     false},
    {"mask nearest shrunk",
     {30, 20},
     0,
     0.7f,
     false,
     true,
     255,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::Mask,
     true},
    {"turned one texel wide cell",
     {30.4f, 22.2f},
     38,
     1.5f,
     false,
     false,
     255,
     kWhite,
     BlendFunc::ALPHA_PREMULTIPLIED,
     Clip::None,
     false,
     Rect(10, 2, 1, 15)},
};

// Turned sprites at many angles, sub-pixel offsets and scales, from the whole sheet or a cell of
// it (inside it, at its corner, two texels wide at its edge, stored turned), through every blend
// the kernels serve, with opacity or tint, free or clipped: the clamped samples at the edges.
std::vector<Case> turnedCases() {
    // Cells and scales are both picked by i % 4, so a cell meets one scale only: the whole sheet
    // is drawn at 1, the inner cell at 0.75, the corner cell at 1.6 and the narrow one at 2.3. The
    // last two end exactly at the sheet's far edge: 24 + 17 = 41 and 39 + 2 = 41.
    static const Rect cells[] = {Rect(), Rect(5, 3, 17, 11), Rect(24, 12, 17, 11), Rect(39, 0, 2, 23)};
    // Picked by i / 4 % 4, so the blend changes only after four cases, when the four cells have
    // had their turn. The first 16 cases thus pair each cell with each blend.
    static const BlendFunc blends[] = {BlendFunc::ALPHA_PREMULTIPLIED, BlendFunc::ADDITIVE, BlendFunc::ERASE,
                                       BlendFunc::DISABLE};
    static const float scales[] = {1.f, 0.75f, 1.6f, 2.3f};
    static const Clip clips[] = {Clip::None,    Clip::None, Clip::Mask,
                                 Clip::Stencil, Clip::None, Clip::Scissor};
    // The cases keep bare pointers into these strings, so the strings must outlive this call;
    // hence static. The vector gets its full size before the loop, because growing it later could
    // move short strings and leave earlier pointers dangling.
    static std::vector<std::string> names;
    const int count = 40;
    names.resize(count);
    std::vector<Case> out;
    for (int i = 0; i < count; ++i) {
        names[std::size_t(i)] = "turned " + std::to_string(i);
        // Different periods mix the features. Case 10 stands at (29.13, 21), turned 96.7 degrees
        // at scale 1.6, with no flip, opacity 140, the tint, ERASE and no clip. The angles run
        // from 3 to 368.43 degrees and none is a multiple of 90, which would not be a real turn. A
        // tinted case (i % 6 == 4) also has i % 3 == 1, so it is translucent as well.
        Case c{names[std::size_t(i)].c_str(),
               {29.f + 0.13f * float(i % 9), 21.f + 0.29f * float(i % 5)},
               3.f + 9.37f * float(i),
               scales[i % 4],
               i % 5 == 1,
               i % 7 == 2,
               std::uint8_t(i % 3 == 1 ? 140 : 255),
               i % 6 == 4 ? Color3B(200, 60, 255) : kWhite,
               blends[i / 4 % 4],
               clips[i % 6],
               false};
        c.cell = cells[i % 4];
        // A cell stored turned holds its height across.
        c.cellRotated = i % 8 == 1;
        // Case 1 starts from the cell of 17 by 11 and asks for a size of 11 by 17 instead. With
        // the height lying across, it still reads the same 17 by 11 texels of the sheet, so the
        // swap keeps the cell within the area it was chosen for.
        if (c.cellRotated) c.cell.size = Size(c.cell.size.height, c.cell.size.width);
        out.push_back(c);
    }
    return out;
}

// Takes its cases from the two instantiations below. The fixture holds no members: a draw builds
// its canvas, texture and sprite anew, so one picture cannot affect the next.
class CanvasFastPathTest : public clinic::test::EngineTest, public ::testing::WithParamInterface<Case> {
protected:
    // Draws the case on a busy background, with the row kernels or without them.
    std::vector<std::uint8_t> draw(const Case& c, bool fast) {
        RefPtr<Canvas> canvas = Canvas::create(64, 48);
        // Set before the first rectangle, so the background goes through the chosen path as well
        // and a difference in plain fills would show here too.
        canvas->setFastPaths(fast);
        canvas->clear(Color4B(20, 40, 60, 200));
        // The left half becomes opaque while the right keeps the cleared alpha of 200, and the
        // green strip from column 16 to 56 crosses both. Blends that read or write destination
        // alpha are thus compared over more than one value.
        canvas->drawSolidRect(Rect(0, 0, 32, 48), AffineTransform::IDENTITY, Color4B(250, 10, 100, 255));
        canvas->drawSolidRect(Rect(16, 10, 40, 20), AffineTransform::IDENTITY, Color4B(0, 255, 0, 90));
        // An empty cell has width 0 and selects the whole sheet. Each call makes its own texture,
        // so the reference and the fast picture do not share one.
        Sprite* sprite = c.cell.size.width > 0.f
                             ? Sprite::createWithTexture(sheet(c.nearest), c.cell, c.cellRotated)
                             : Sprite::createWithTexture(sheet(c.nearest));
        sprite->setPosition(c.position);
        sprite->setRotation(c.rotation);
        sprite->setScale(c.scale);
        // Has to follow setScale, which sets both axes and would overwrite it. "stretched across"
        // has scale 1.3 and scaleY 1, so the sheet is drawn 53.3 wide and still 23 tall.
        if (c.scaleY != 0.f) sprite->setScaleY(c.scaleY);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        sprite->setOpacity(c.opacity);
        sprite->setColor(c.tint);
        sprite->setBlendFunc(c.blend);
        if (c.clip == Clip::Scissor) canvas->pushScissor(Rect(17, 9, 23, 27));
        if (c.clip == Clip::Stencil) {
            // With threshold 1 the dot's whole shape opens the stencil. After endStencilWrite,
            // draws paint again, but only inside the dot; the matching endStencil comes after the
            // sprite.
            canvas->beginStencil(1.f, false);
            canvas->drawDot(Vec2(31, 23), 14.f, AffineTransform::IDENTITY, Color4B::WHITE);
            canvas->endStencilWrite();
        }
        if (c.clip == Clip::NestedMask) {
            // The outer level has to be written and closed for writing before the mask's own level
            // begins, so that the sprite's marks are confined to this dot.
            canvas->beginStencil(1.f, false);
            canvas->drawDot(Vec2(31, 23), 12.f, AffineTransform::IDENTITY, Color4B::WHITE);
            canvas->endStencilWrite();
        }
        // From here the sprite marks the stencil instead of painting, so visit runs the mask
        // kernels rather than the colour ones.
        if (c.clip == Clip::Mask || c.clip == Clip::NestedMask) canvas->beginStencil(0.5f, false);
        sprite->visit(canvas.get(), AffineTransform::IDENTITY);
        if (c.clip == Clip::Mask || c.clip == Clip::NestedMask) {
            canvas->endStencilWrite();
            // Marks alone leave no trace in the pixels. The white fill makes them visible: white
            // where the mask opened, background elsewhere. Without it, the two paths would compare
            // equal whatever they had marked, and the check that the sprite changed the picture
            // would fail.
            canvas->drawSolidRect(Rect(0, 0, 64, 48), AffineTransform::IDENTITY, Color4B(255, 255, 255, 255));
            canvas->endStencil();
        }
        // Clips are undone from the inside out: the mask's level is already closed above, and this
        // closes the dot around it. Each case uses one kind of clip, so at most one of these three
        // lines acts.
        if (c.clip == Clip::NestedMask) canvas->endStencil();
        if (c.clip == Clip::Stencil) canvas->endStencil();
        if (c.clip == Clip::Scissor) canvas->popScissor();
        // The pixels are copied out because the canvas is released when this function returns.
        return std::vector<std::uint8_t>(canvas->getData(), canvas->getData() + 64 * 48 * 4);
    }
};

// Fails with the first pixel that differs.
void expectSame(const Case& c, const std::vector<std::uint8_t>& general,
                const std::vector<std::uint8_t>& fast, const char* kernels) {
    // Counts the differing pixels but describes only the first, so a broken kernel gives one
    // readable message instead of thousands. Both buffers must have the same length, since `fast`
    // is indexed by the size of `general`.
    int differing = 0;
    std::string first;
    for (std::size_t i = 0; i < general.size(); i += 4) {
        if (std::memcmp(&general[i], &fast[i], 4) == 0) continue;
        if (differing++ == 0) {
            // Turns a byte offset into a column and a row for the 64 pixel wide canvas of draw();
            // the 64 must change with that width. Offset 1036 is pixel 259, reported as 3,4. Rows
            // count in buffer order, from the top of the picture.
            int px = int(i / 4);
            first = "pixel " + std::to_string(px % 64) + "," + std::to_string(px / 64) + ": general " +
                    std::to_string(general[i]) + "," + std::to_string(general[i + 1]) + "," +
                    std::to_string(general[i + 2]) + "," + std::to_string(general[i + 3]) + " fast " +
                    std::to_string(fast[i]) + "," + std::to_string(fast[i + 1]) + "," +
                    std::to_string(fast[i + 2]) + "," + std::to_string(fast[i + 3]);
        }
    }
    EXPECT_EQ(differing, 0) << c.name << " (" << kernels << "): " << first;
}

// The row kernels, in their SSE2 and their AVX2 build, give the per-pixel path's bytes, pixel
// for pixel.
TEST_P(CanvasFastPathTest, DrawsWhatThePerPixelPathDraws) {
    const Case& c = GetParam();
    // The reference is drawn once, with the kernels off, and serves both instruction sets.
    std::vector<std::uint8_t> general = draw(c, false);
    const bool avx2 = spans::usesAvx2();
    for (bool wide : {false, true}) {
        spans::setAvx2(wide);
        expectSame(c, general, draw(c, true), wide ? "AVX2" : "SSE2");
    }
    // The setting outlives the test, so the value found at the start is restored for the tests
    // that follow. expectSame uses a non-fatal check, so a mismatch still reaches this line.
    spans::setAvx2(avx2);
    // The sprite did draw something over the background.
    EXPECT_NE(
        general,
        draw(Case{c.name, {-500, -500}, 0, 1, false, false, 255, kWhite, c.blend, c.clip, c.nearest}, false))
        << c.name;
}

// GoogleTest accepts only letters, digits and underscores in a parameter name and needs them
// unique within an instantiation. "tint and opacity" becomes "tint_and_opacity".
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (ch == ' ') ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, CanvasFastPathTest, ::testing::ValuesIn(kCases), caseName);
// A separate prefix keeps these names apart from those of the table. The vector is a temporary
// whose cases are copied by ValuesIn; their name pointers stay good because the strings are static
// in turnedCases().
INSTANTIATE_TEST_SUITE_P(Turned, CanvasFastPathTest, ::testing::ValuesIn(turnedCases()), caseName);

}  // namespace

namespace {

// Solid fills: a translucent rectangle and a dot over a busy background, with the fill kernel
// or without it, under every blend it serves, free or under a stencil.
struct FillCase {
    const char* name;
    Color4B color;
    BlendFunc blend;
    bool stencil;
};

std::vector<std::uint8_t> drawFill(const FillCase& c, bool fast) {
    // A width of 37 is 4 * 9 + 1 and 8 * 4 + 5, so a full row ends in a remainder for four-pixel
    // and eight-pixel steps alike.
    RefPtr<Canvas> canvas = Canvas::create(37, 29);
    canvas->setFastPaths(fast);
    canvas->clear(Color4B(20, 40, 60, 200));
    canvas->drawSolidRect(Rect(0, 0, 20, 29), AffineTransform::IDENTITY, Color4B(250, 10, 100, 255));
    canvas->drawSolidRect(Rect(9, 5, 23, 11), AffineTransform::IDENTITY, Color4B(0, 255, 0, 90));
    if (c.stencil) {
        canvas->beginStencil(1.f, false);
        canvas->drawDot(Vec2(18, 14), 9.f, AffineTransform::IDENTITY, Color4B::WHITE);
        canvas->endStencilWrite();
    }
    // The rectangle runs from 3.5 to 33.5, so its sides pass exactly through the centres of
    // columns 3 and 33, and both paths must settle that tie alike. The dot after it lies wholly
    // inside the rectangle and so blends over the result of the first fill.
    canvas->drawSolidRect(Rect(3.5f, 2.25f, 30, 21), AffineTransform::IDENTITY, c.color, c.blend);
    canvas->drawDot(Vec2(25, 9), 6.f, AffineTransform::IDENTITY, c.color, c.blend);
    if (c.stencil) canvas->endStencil();
    return std::vector<std::uint8_t>(canvas->getData(), canvas->getData() + 37 * 29 * 4);
}

TEST(CanvasFillFastPathTest, FillsWhatThePerPixelPathFills) {
    const FillCase cases[] = {
        {"translucent over", Color4B(200, 100, 30, 77), BlendFunc::ALPHA_PREMULTIPLIED, false},
        {"opaque over", Color4B(200, 100, 30, 255), BlendFunc::ALPHA_PREMULTIPLIED, false},
        {"straight alpha", Color4B(10, 220, 130, 140), BlendFunc::ALPHA_NON_PREMULTIPLIED, false},
        {"additive", Color4B(120, 200, 90, 200), BlendFunc::ADDITIVE, false},
        {"erase", Color4B(0, 0, 0, 150), BlendFunc::ERASE, false},
        {"copy", Color4B(90, 60, 30, 100), BlendFunc::DISABLE, false},
        {"translucent over a stencil", Color4B(200, 100, 30, 77), BlendFunc::ALPHA_PREMULTIPLIED, true},
        {"additive over a stencil", Color4B(120, 200, 90, 200), BlendFunc::ADDITIVE, true},
        {"opaque over a stencil", Color4B(200, 100, 30, 255), BlendFunc::ALPHA_PREMULTIPLIED, true},
        {"erase over a stencil", Color4B(0, 0, 0, 150), BlendFunc::ERASE, true},
        {"dimmer", Color4B(0, 0, 0, 204), BlendFunc::ALPHA_PREMULTIPLIED, false},
    };
    const bool avx2 = spans::usesAvx2();
    for (const FillCase& c : cases) {
        std::vector<std::uint8_t> general = drawFill(c, false);
        for (bool wide : {false, true}) {
            spans::setAvx2(wide);
            EXPECT_EQ(general, drawFill(c, true)) << c.name << (wide ? " (AVX2)" : " (SSE2)");
        }
        spans::setAvx2(avx2);
        // A clear colour blended over leaves the background as it was, so this picture is the
        // scene without the fill, and a case whose fill changed nothing fails. The blend is fixed
        // here because DISABLE would copy the clear colour in and change the pixels.
        EXPECT_NE(
            general,
            drawFill(FillCase{c.name, Color4B(0, 0, 0, 0), BlendFunc::ALPHA_PREMULTIPLIED, c.stencil}, false))
            << c.name;
    }
}

// A clear writes the premultiplied colour into every pixel, whatever the width (tails of the
// four- and eight-pixel stores) and whatever was there.
TEST(CanvasClearTest, EveryPixelOfAnyWidthTakesThePremultipliedColour) {
    struct Size2 {
        int w, h;
    };
    // Neither the widths nor the pixel counts are multiples of four, so a tail remains whether the
    // stores go row by row or through the whole buffer. 13 by 2 is 26 pixels: three stores of
    // eight and two left over.
    const Size2 sizes[] = {{1, 1}, {3, 1}, {1, 5}, {5, 7}, {9, 3}, {13, 2}, {31, 3}, {641, 2}};
    struct Colour {
        Color4B straight;
        std::uint8_t stored[4];
    };
    // The stored bytes are colour * alpha / 255, rounded: 20 * 200 / 255 = 15.7 gives 16, 40 gives
    // 31 and 60 gives 47. At alpha 0 the colour is lost and four zero bytes remain.
    const Colour colours[] = {{Color4B(20, 40, 60, 200), {16, 31, 47, 200}},
                              {Color4B(250, 10, 100, 255), {250, 10, 100, 255}},
                              {Color4B(90, 180, 255, 0), {0, 0, 0, 0}}};
    const bool avx2 = spans::usesAvx2();
    for (bool wide : {false, true}) {
        spans::setAvx2(wide);
        for (const Size2& size : sizes) {
            RefPtr<Canvas> canvas = Canvas::create(size.w, size.h);
            ASSERT_NE(canvas.get(), nullptr);
            for (const Colour& c : colours) {
                // Puts a colour unlike the three expected ones everywhere first. Otherwise a pixel
                // that the clear skipped could still hold the right value from an earlier pass.
                canvas->drawSolidRect(Rect(0, 0, float(size.w), float(size.h)), AffineTransform::IDENTITY,
                                      Color4B(7, 8, 9, 255));
                canvas->clear(c.straight);
                const std::uint8_t* px = canvas->getData();
                std::size_t wrong = 0;
                for (std::size_t i = 0; i < std::size_t(size.w) * std::size_t(size.h); ++i)
                    wrong += std::memcmp(px + i * 4, c.stored, 4) != 0;
                EXPECT_EQ(wrong, 0u) << size.w << " x " << size.h << (wide ? " (AVX2)" : " (SSE2)");
            }
        }
    }
    spans::setAvx2(avx2);
}

// The copy fill writes columns [x0, x1) of a row, from any column to any column, and nothing
// around them.
TEST(CanvasClearTest, TheCopyFillWritesOnlyItsColumns) {
    // Covers an empty span, a single pixel, starts off a four-pixel boundary and leftovers of
    // several lengths. [5, 22) holds 17 pixels, two stores of eight and one more; [2, 33) holds
    // 31, three stores of eight and seven more.
    const int spansOf[][2] = {{0, 0}, {0, 1}, {1, 4}, {3, 12}, {5, 22}, {7, 40}, {0, 40}, {9, 10}, {2, 33}};
    // These are the bytes of 0x11223344 in memory order, lowest byte first, as the packed colour
    // passed to fillRow lands in the buffer. None equals the 0xAB guard, so both a missed and an
    // extra pixel show up.
    const std::uint8_t colour[4] = {0x44, 0x33, 0x22, 0x11};
    const bool avx2 = spans::usesAvx2();
    for (bool wide : {false, true}) {
        spans::setAvx2(wide);
        for (const auto& span : spansOf) {
            std::vector<std::uint8_t> row(40 * 4, 0xAB);
            spans::fillRow(spans::Op::Copy, row.data(), nullptr, span[0], span[1], 0x11223344u);
            for (int x = 0; x < 40; ++x) {
                const bool inside = x >= span[0] && x < span[1];
                const std::uint8_t guard[4] = {0xAB, 0xAB, 0xAB, 0xAB};
                EXPECT_EQ(std::memcmp(&row[std::size_t(x) * 4], inside ? colour : guard, 4), 0)
                    << "column " << x << " of [" << span[0] << ", " << span[1] << ")"
                    << (wide ? " (AVX2)" : " (SSE2)");
            }
        }
    }
    spans::setAvx2(avx2);
}

}  // namespace

namespace {

// Uniform alpha with uneven colour: at 255 the texture hides what is under it, while a shifted or
// stale sample still changes the picture. Red grows by 28 per pixel and wraps past 255.
Texture2D* plainTexture(int w, int h, std::uint8_t alpha) {
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = std::uint8_t(i * 7), rgba[i + 1] = std::uint8_t(i / 5), rgba[i + 2] = 90,
        rgba[i + 3] = alpha;
    }
    auto* t = new Texture2D();
    EXPECT_TRUE(t->initWithData(rgba.data(), w, h));
    t->autorelease();
    return t;
}

// Layers stacked like a treatment's scenes: clipped content, then a full-screen background (opaque
// or not, moved or not), then more clipped content and a dimmer on top.
Node* stackedScene(std::uint8_t backgroundAlpha, Vec2 backgroundAt, float backgroundScale) {
    Node* root = Node::create();
    for (int layer = 0; layer < 2; ++layer) {
        // The texture has the size of the 40 by 30 canvas used below, so unscaled at (20, 15) it
        // covers that canvas exactly. The lower layer always does; the upper one follows the
        // parameters.
        Sprite* back = Sprite::createWithTexture(plainTexture(40, 30, layer == 0 ? 255 : backgroundAlpha));
        back->setPosition(layer == 0 ? Vec2(20, 15) : backgroundAt);
        back->setScale(layer == 0 ? 1.f : backgroundScale);
        root->addChild(back);
        Sprite* lens = Sprite::createWithTexture(sheet(false));
        ClippingNode* clip = ClippingNode::create(lens);
        clip->setAlphaThreshold(0.5f);
        clip->setPosition(18, 12);
        Sprite* inside = Sprite::createWithTexture(sheet(false));
        inside->setRotation(20.f + 10.f * layer);
        clip->addChild(inside);
        root->addChild(clip);
        root->addChild(LayerColor::create(Color4B(0, 0, 0, 100), 25, 20));
    }
    return root;
}

// A scene drawn as a whole shows what drawing each call at once shows, and counts the same calls,
// whether the top background hides everything under it or not.
TEST(CanvasSceneTest, ASceneShowsWhatDrawingItCallByCallShows) {
    struct Stack {
        const char* name;
        std::uint8_t alpha;
        Vec2 at;
        float scale;
    } cases[] = {
        {"opaque cover", 255, {20, 15}, 1.f},
        {"scaled opaque cover", 255, {21.5f, 14.25f}, 1.3f},
        {"translucent background", 200, {20, 15}, 1.f},
        {"background short of an edge", 255, {20.5f, 15}, 1.f},
    };
    // Whether the upper background hides everything depends on its edges. Scaled by 1.3 it spans
    // -4.5 to 47.5 across and -5.25 to 33.75 up, covering the canvas; at x 20.5 it begins at 0.5,
    // through the centre of column 0, so what lies under it there can matter.
    for (const Stack& c : cases) {
        RefPtr<Node> scene = stackedScene(c.alpha, c.at, c.scale);
        RefPtr<Canvas> whole = Canvas::create(40, 30);
        // One canvas takes the colour as its clear colour and the other is cleared by hand, so
        // both scenes start over the same pixels.
        whole->setClearColor(Color4B(30, 60, 90, 255));
        whole->drawScene(scene.get());
        RefPtr<Canvas> byCall = Canvas::create(40, 30);
        byCall->clear(Color4B(30, 60, 90, 255));
        scene->visit(byCall.get(), AffineTransform::IDENTITY);
        EXPECT_EQ(std::vector<std::uint8_t>(whole->getData(), whole->getData() + 40 * 30 * 4),
                  std::vector<std::uint8_t>(byCall->getData(), byCall->getData() + 40 * 30 * 4))
            << c.name;
        EXPECT_EQ(whole->getDrawCallCount(), byCall->getDrawCallCount()) << c.name;
        // Four calls per layer: the background, the lens that writes the stencil, the content
        // inside it and the dimmer. Calls hidden under an opaque cover count too, so leaving out
        // their pixels must not lower the number.
        EXPECT_EQ(whole->getDrawCallCount(), 8u) << c.name;
    }
}

}  // namespace

namespace {

// Frames of a scene with still scaled and turned sprites (their samples kept from frame to frame,
// one under a stencil), one that moves down a little every frame (same columns, other texture
// rows), a turned one that starts turning, one whose texture gets new pixels, and
// one drawn twice: every frame shows what the per-pixel path shows.
TEST(CanvasKeptSamplesTest, EveryFrameShowsWhatThePerPixelPathShows) {
    Texture2D* changing = plainTexture(30, 20, 255);
    RefPtr<Node> scene = Node::create();
    scene->addChild(LayerColor::create(Color4B(40, 80, 120, 255), 64, 48));
    Sprite* still = Sprite::createWithTexture(sheet(false));
    still->setPosition(30.3f, 20.6f);
    still->setScale(1.37f);
    still->setColor(Color3B(200, 160, 255));
    scene->addChild(still);
    Sprite* moving = Sprite::createWithTexture(sheet(false));
    moving->setScale(0.8f);
    scene->addChild(moving);
    Sprite* updated = Sprite::createWithTexture(changing);
    updated->setPosition(45.5f, 30.25f);
    updated->setScale(0.7f);
    scene->addChild(updated);
    Sprite* turned = Sprite::createWithTexture(sheet(false));
    turned->setPosition(33.5f, 21.25f);
    turned->setRotation(27.f);
    turned->setScale(0.9f);
    scene->addChild(turned);
    Sprite* lens = Sprite::createWithTexture(sheet(false));
    ClippingNode* clip = ClippingNode::create(lens);
    clip->setAlphaThreshold(0.5f);  // the sheet's clear bands close the stencil
    clip->setPosition(20, 20);
    Sprite* turnedInside = Sprite::createWithTexture(sheet(false));
    turnedInside->setRotation(-50.f);
    turnedInside->setOpacity(200);
    clip->addChild(turnedInside);
    scene->addChild(clip);
    Texture2D* shared = sheet(false);
    // Both copies have the same texture, cell, place and scale, so one draw turns up twice within
    // a frame. At opacity 160 the second still changes the picture.
    for (int copy = 0; copy < 2; ++copy) {
        Sprite* twice = Sprite::createWithTexture(shared, Rect(5, 3, 30, 17));
        twice->setPosition(12.5f, 36);
        twice->setScaleY(1.2f);
        twice->setOpacity(160);
        scene->addChild(twice);
    }
    RefPtr<Canvas> fast = Canvas::create(64, 48), general = Canvas::create(64, 48);
    general->setFastPaths(false);
    for (int frame = 0; frame < 6; ++frame) {
        moving->setPosition(20.f, 25.f + 0.3f * float(frame));
        // Four frames at 27 degrees give the samples time to be kept and reused; then the angle
        // jumps to 31 and 32, and kept samples of the old angle must no longer be used.
        turned->setRotation(frame < 4 ? 27.f : 27.f + float(frame));
        // Only the pixels change here, while the sprite's place and scale stay the same. A cache
        // that looked at the geometry alone would go on showing the old texture.
        if (frame == 3) {
            std::vector<std::uint8_t> px(30 * 20 * 4, 0);
            for (std::size_t i = 0; i < px.size(); i += 4)
                px[i] = 200, px[i + 1] = std::uint8_t(i), px[i + 3] = 255;
            changing->updateWithPremultipliedData(px.data(), 30, 20);
        }
        fast->drawScene(scene.get());
        general->drawScene(scene.get());
        EXPECT_EQ(std::vector<std::uint8_t>(fast->getData(), fast->getData() + 64 * 48 * 4),
                  std::vector<std::uint8_t>(general->getData(), general->getData() + 64 * 48 * 4))
            << "frame " << frame;
    }
}

// A draw's samples: none kept the first frame it is seen, room to keep them the next frame, kept
// ones from then on; any change of its rows or key is another draw; two frames unused drop it.
TEST(SampleCacheTest, KeepsTheSamplesOfADrawSeenTwoFramesRunning) {
    SampleCache cache;
    const SampleKey key{7, 0, 0, 40, 22, std::int64_t(1) << 31, 0};
    // Two rows of four columns, 10 up to 14, at four bytes a sample: the 32 bytes expected below.
    const std::vector<CanvasRow> rows = {{3, 10, 14, 100, 200}, {4, 10, 14, 100, 300}};
    std::uint8_t* fill = nullptr;
    cache.startFrame();
    EXPECT_EQ(cache.find(key, rows, fill), nullptr);
    EXPECT_EQ(fill, nullptr);
    EXPECT_EQ(cache.find(key, rows, fill), nullptr) << "a second sight in the same frame";
    EXPECT_EQ(fill, nullptr);
    cache.startFrame();
    // A null result with `fill` set means that the caller must compute the samples and write them
    // there. Null for both, as in the first frame, means drawing without the cache.
    EXPECT_EQ(cache.find(key, rows, fill), nullptr);
    ASSERT_NE(fill, nullptr);
    for (int i = 0; i < 32; ++i) fill[i] = std::uint8_t(i + 1);
    EXPECT_EQ(cache.bytes(), 32u);
    cache.startFrame();
    const std::uint8_t* kept = cache.find(key, rows, fill);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept[0], 1);
    EXPECT_EQ(kept[31], 32);
    EXPECT_EQ(fill, nullptr);

    // One changed texture coordinate or another content number is enough to miss. Both finds are
    // first sights, so they get no room, and entries() still counts only the draw with kept
    // samples.
    std::vector<CanvasRow> moved = rows;
    moved[1].v += 1;
    SampleKey newPixels = key;
    newPixels.content = 8;
    EXPECT_EQ(cache.find(key, moved, fill), nullptr);
    EXPECT_EQ(cache.find(newPixels, rows, fill), nullptr);
    EXPECT_EQ(fill, nullptr);
    EXPECT_EQ(cache.entries(), 1u);

    cache.startFrame();
    cache.startFrame();
    EXPECT_NE(cache.find(key, rows, fill), nullptr) << "one frame unused keeps it";
    // The find above was the last use. Two whole frames then pass without one, and by the third
    // start the entry and its bytes are gone.
    cache.startFrame();
    cache.startFrame();
    cache.startFrame();
    EXPECT_EQ(cache.entries(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
}

TEST(SampleCacheTest, KeepsNothingPastItsBudget) {
    SampleCache cache;
    const SampleKey key{1, 0, 0, 9000, 9000, std::int64_t(1) << 32, 0};
    const std::vector<CanvasRow> huge = {{0, 0, 9 * 1024 * 1024, 0, 0}};  // 36 MB of samples
    std::uint8_t* fill = nullptr;
    cache.startFrame();
    // Registers the first sight. Without it the next find would return no room merely because the
    // draw was new, and the budget would not be tested.
    cache.find(key, huge, fill);
    cache.startFrame();
    EXPECT_EQ(cache.find(key, huge, fill), nullptr);
    EXPECT_EQ(fill, nullptr);
    EXPECT_EQ(cache.bytes(), 0u);
}

}  // namespace
