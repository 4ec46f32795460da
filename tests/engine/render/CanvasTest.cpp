// Golden pictures of small scenes: transforms, tint and opacity, blending, scissors, stencils,
// primitives. Each picture is a few pixels wide so a failure shows exactly what was drawn.
#include <gtest/gtest.h>

#include "engine/platform/GLView.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/RenderTestUtil.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using rendertest::picture;
using Picture = std::vector<std::string>;

namespace {

class CanvasTest : public clinic::test::EngineTest {
protected:
    // Four blocks of 2 by 2 texels: red and green on top, blue and yellow below, so a flip or a
    // quarter turn gives a different picture. Nearest sampling keeps the colours pure, since
    // interpolated edges would match no letter in the expected pictures.
    Texture2D* quadrants() {
        std::vector<std::uint8_t> rgba(4 * 4 * 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                Color4B c = rendertest::quadrant(x, y);
                std::uint8_t* p = &rgba[(y * 4 + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        }
        auto* t = new Texture2D();
        EXPECT_TRUE(t->initWithData(rgba.data(), 4, 4));
        t->setAliasTexParameters();
        t->autorelease();
        return t;
    }
    // Starts from opaque black, which the expected pictures show as a dot. A black result of a
    // draw therefore looks the same as an untouched pixel.
    Canvas* blank(int w, int h) {
        Canvas* c = Canvas::create(w, h);
        c->clear(Color4B::BLACK);
        return c;
    }
};

TEST_F(CanvasTest, SpriteTransformsMapDesignPointsBottomLeftUp) {
    struct Case {
        const char* what;
        std::function<void(Sprite*)> setup;
        Picture expected;
    };
    // The sprite is 4 by 4 around (3, 3) and so covers 1 to 5 both ways, leaving a border of one
    // pixel. The pictures list the top row first although y grows upwards: moved to (1, 1), the
    // sprite covers -1 to 3, and its upper part is seen in the fourth line.
    const std::vector<Case> cases = {
        {"plain, centred at (3, 3)", [](Sprite*) {},
         {"......", ".RRGG.", ".RRGG.", ".BBYY.", ".BBYY.", "......"}},
        {"rotated 90 degrees clockwise", [](Sprite* s) { s->setRotation(90.f); },
         {"......", ".BBRR.", ".BBRR.", ".YYGG.", ".YYGG.", "......"}},
        {"mirrored by flipX", [](Sprite* s) { s->setFlippedX(true); },
         {"......", ".GGRR.", ".GGRR.", ".YYBB.", ".YYBB.", "......"}},
        {"mirrored by a negative x scale", [](Sprite* s) { s->setScaleX(-1.f); },
         {"......", ".GGRR.", ".GGRR.", ".YYBB.", ".YYBB.", "......"}},
        {"flipY", [](Sprite* s) { s->setFlippedY(true); },
         {"......", ".BBYY.", ".BBYY.", ".RRGG.", ".RRGG.", "......"}},
        {"half size", [](Sprite* s) { s->setScale(0.5f); },
         {"......", "......", "..RG..", "..BY..", "......", "......"}},
        {"anchor bottom-left: the lower-left corner at (3, 3)",
         [](Sprite* s) { s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT); },
         {"...RRG", "...BBY", "...BBY", "......", "......", "......"}},
        {"moved to (1, 1), partly off the canvas", [](Sprite* s) { s->setPosition(1.f, 1.f); },
         {"......", "......", "......", "RGG...", "RGG...", "BYY..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite* s = Sprite::createWithTexture(quadrants());
        ASSERT_NE(s, nullptr);
        s->setPosition(3.f, 3.f);
        // Runs after the default position is set, so a case may replace it, as the one moved to
        // (1, 1) does. The sprite is new for each case, so no transform carries over.
        c.setup(s);
        Canvas* canvas = blank(6, 6);
        s->visit(canvas, AffineTransform::IDENTITY);
        EXPECT_EQ(picture(canvas), c.expected);
    }
}

TEST_F(CanvasTest, ParentTransformsComposeAndTintAndOpacityStayOnTheNode) {
    Node* parent = Node::create();
    parent->setPosition(2.f, 0.f);
    // The scale applies to the children's positions as well as their sizes. The child at (4, 4)
    // lands at (4 * 0.5 + 2, 4 * 0.5 + 0) = (4, 2) and covers 2 by 2 pixels from there.
    parent->setScale(0.5f);
    Sprite* tinted = Sprite::createWithTexture(quadrants());
    tinted->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    tinted->setColor(Color3B(255, 0, 0));  // keeps the red channel only
    parent->addChild(tinted);
    Sprite* child = Sprite::createWithTexture(quadrants());
    child->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    child->setPosition(4.f, 4.f);  // in the tinted sprite's space: (2, 2) more in the canvas
    tinted->addChild(child);
    Canvas* canvas = blank(6, 6);
    parent->visit(canvas, AffineTransform::IDENTITY);
    // The child keeps its own colours although its parent is tinted.
    // The tinted sprite (half size at x 2..3, y 0..1) keeps only its red: red stays, green and
    // blue turn black, yellow turns red.
    EXPECT_EQ(picture(canvas), (Picture{"......", "......", "....RG", "....BY", "..R...", "...R.."}));
}

TEST_F(CanvasTest, OpacityBlendsOverWhatIsThere) {
    Canvas* canvas = blank(2, 1);
    canvas->clear(Color4B(0, 0, 255, 255));
    canvas->drawSolidRect(Rect(0, 0, 1, 1), AffineTransform::IDENTITY, Color4B(255, 0, 0, 128));
    Color4B mixed = canvas->getPixel(0, 0);
    // Red is 255 * 128 / 255 = 128, and blue keeps 255 * 127 / 255 = 127. The tolerance of 1
    // leaves room for rounding, but alpha must remain exactly 255.
    EXPECT_NEAR(mixed.r, 128, 1);
    EXPECT_EQ(mixed.g, 0);
    EXPECT_NEAR(mixed.b, 127, 1);
    EXPECT_EQ(mixed.a, 255);
    EXPECT_EQ(canvas->getPixel(1, 0), Color4B(0, 0, 255, 255));
}

TEST_F(CanvasTest, BlendModes) {
    struct Case {
        const char* what;
        BlendFunc blend;
        Color4B dst, src, expected;
    };
    // Colours go in and come out with straight alpha. White at alpha 51 adds 255 * 51 / 255 = 51
    // over black. The half erase leaves 127 of both red and alpha in premultiplied form, which
    // reads back as full red at alpha 127. Copying green at alpha 0 gives four zeros, because the
    // premultiplied colour is zero. Multiply takes 255 * 128 / 255 = 128.
    const std::vector<Case> cases = {
        {"normal over", BlendFunc::ALPHA_PREMULTIPLIED, {0, 0, 255, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}},
        {"straight-alpha files look the same", BlendFunc::ALPHA_NON_PREMULTIPLIED, {0, 0, 0, 255},
         {255, 255, 255, 51}, {51, 51, 51, 255}},
        {"additive adds and saturates", BlendFunc::ADDITIVE, {200, 100, 0, 255}, {100, 100, 100, 255},
         {255, 200, 100, 255}},
        {"erase removes coverage", BlendFunc::ERASE, {255, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 0}},
        {"half erase", BlendFunc::ERASE, {255, 0, 0, 255}, {9, 9, 9, 128}, {255, 0, 0, 127}},
        {"disabled copies, alpha too", BlendFunc::DISABLE, {255, 0, 0, 255}, {0, 255, 0, 0}, {0, 0, 0, 0}},
        {"multiply (generic factors)", BlendFunc(BlendFactor::DstColor, BlendFactor::Zero), {255, 128, 0, 255},
         {128, 255, 255, 255}, {128, 128, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas* canvas = Canvas::create(1, 1);
        canvas->clear(c.dst);
        canvas->drawSolidRect(Rect(0, 0, 1, 1), AffineTransform::IDENTITY, c.src, c.blend);
        Color4B got = canvas->getPixel(0, 0);
        EXPECT_NEAR(got.r, c.expected.r, 1);
        EXPECT_NEAR(got.g, c.expected.g, 1);
        EXPECT_NEAR(got.b, c.expected.b, 1);
        EXPECT_NEAR(got.a, c.expected.a, 1);
    }
}

TEST_F(CanvasTest, BilinearSamplingCopiesAlignedPixelsExactlyAndInterpolatesWhenStretched) {
    std::uint8_t rgba[8] = {0, 0, 0, 255, 255, 255, 255, 255};  // black, white
    auto* t = new Texture2D();
    ASSERT_TRUE(t->initWithData(rgba, 2, 1));
    t->autorelease();
    Canvas* canvas = blank(8, 1);
    // At scale 1 the pixel centres fall on texel centres, so even linear sampling must return the
    // texels unchanged.
    canvas->drawTexture(t, Rect(0, 0, 2, 1), false, Rect(0, 0, 2, 1), AffineTransform::IDENTITY);
    EXPECT_EQ(canvas->getPixel(0, 0), Color4B::BLACK);
    EXPECT_EQ(canvas->getPixel(1, 0), Color4B::WHITE);
    // Stretched 4x: the middle pixels are between black and white, and never leave the source.
    canvas->clear(Color4B(255, 0, 0, 255));
    // Pixel x samples at (x + 0.5) / 4 texels, with the texel centres at 0.5 and 1.5. Pixel 0
    // samples at 0.125 and pixel 7 at 1.875, both beyond the outer centres, so they are held at
    // pure black and white. Pixel 3 samples at 0.875, which is 0.375 of the way to white, or about
    // 96.
    canvas->drawTexture(t, Rect(0, 0, 2, 1), false, Rect(0, 0, 8, 1), AffineTransform::IDENTITY);
    EXPECT_EQ(canvas->getPixel(0, 0), Color4B::BLACK);
    EXPECT_EQ(canvas->getPixel(7, 0), Color4B::WHITE);
    // Starts below the range of a channel, so the first pixel passes even when it is 0.
    int previous = -1;
    for (int x = 0; x < 8; ++x) {
        Color4B c = canvas->getPixel(x, 0);
        EXPECT_EQ(c.r, c.g);
        EXPECT_GE(c.r, previous);
        previous = c.r;
    }
    EXPECT_GT(canvas->getPixel(3, 0).r, 60);
    EXPECT_LT(canvas->getPixel(3, 0).r, 200);
}

TEST_F(CanvasTest, SamplingStaysInsideTheSourceRectOfASheet) {
    // A sheet of two 2x2 frames side by side: red | green. Stretching the red frame must not
    // bleed green in, even with bilinear sampling.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            Color4B c = x < 2 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    auto* t = new Texture2D();
    ASSERT_TRUE(t->initWithData(rgba.data(), 4, 2));
    t->autorelease();
    Canvas* canvas = blank(7, 7);
    // The last column samples at 6.5 * 2 / 7 = 1.86, past the centre of the last red texel at 1.5.
    // Clamping only to the texture would mix in about a third of the green neighbour; the clamp
    // has to be to the source rectangle.
    canvas->drawTexture(t, Rect(0, 0, 2, 2), false, Rect(0, 0, 7, 7), AffineTransform::IDENTITY);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) EXPECT_EQ(canvas->getPixel(x, y), Color4B(255, 0, 0, 255)) << x << "," << y;
    }
    // A source rect past the texture's edge is clamped, never read outside the pixels.
    canvas->drawTexture(t, Rect(3, 1, 50, 50), false, Rect(0, 0, 7, 7), AffineTransform::IDENTITY);
    // The middle pixel would sample at column 3 + 3.5 * 50 / 7 = 28, far outside the four columns,
    // and must take the last texel, which is green. The red left by the first draw would show if
    // nothing had been drawn.
    EXPECT_EQ(canvas->getPixel(3, 3), Color4B(0, 255, 0, 255));
}

TEST_F(CanvasTest, RotatedSheetFramesAreTurnedBack) {
    // The 4x4 quadrant picture stored turned 90 degrees clockwise, as sheet packers do.
    std::vector<std::uint8_t> rgba(4 * 4 * 4);
    // For example stored (0, 0) holds original (0, 3): the lower left corner has moved to the
    // upper left, as in a clockwise quarter turn.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // stored (x, y) holds original (y, 3 - x)
            Color4B c = rendertest::quadrant(y, 3 - x);
            std::uint8_t* p = &rgba[(y * 4 + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    auto* t = new Texture2D();
    ASSERT_TRUE(t->initWithData(rgba.data(), 4, 4));
    t->setAliasTexParameters();
    t->autorelease();
    Canvas* canvas = blank(4, 4);
    // The `true` says that the source is stored turned. Drawn without it, the picture would show
    // blue in the upper left instead of red.
    canvas->drawTexture(t, Rect(0, 0, 4, 4), true, Rect(0, 0, 4, 4), AffineTransform::IDENTITY);
    EXPECT_EQ(picture(canvas), (Picture{"RRGG", "RRGG", "BBYY", "BBYY"}));
}

TEST_F(CanvasTest, NestedScissorsIntersectAndPoppingRestoresTheOuterOne) {
    Canvas* canvas = blank(6, 1);
    canvas->pushScissor(Rect(1, 0, 4, 1));
    // The inner range [3, 6) is cut by the outer [1, 5) to [3, 5). Had it replaced the outer one,
    // the red fill would reach column 5, which the later green, limited to columns 1 to 4, would
    // not cover.
    canvas->pushScissor(Rect(3, 0, 3, 1));
    canvas->fillScreen(Color4B(255, 0, 0, 255));
    canvas->popScissor();
    canvas->drawSolidRect(Rect(0, 0, 6, 1), AffineTransform::IDENTITY, Color4B(0, 255, 0, 255));
    EXPECT_EQ(picture(canvas), (Picture{".GGGG."}));
    canvas->clear();
    canvas->fillScreen(Color4B(255, 0, 0, 255));
    canvas->popScissor();
    // Column 0 lay outside the last scissor, so blue there shows that no scissor is left after the
    // second pop.
    canvas->drawSolidRect(Rect(0, 0, 1, 1), AffineTransform::IDENTITY, Color4B(0, 0, 255, 255));
    EXPECT_EQ(picture(canvas), (Picture{"BRRRR."}));
    EXPECT_FALSE(canvas->hasScissor());
    canvas->popScissor();  // unbalanced: logged, harmless
    EXPECT_TRUE(logContains("popScissor without a scissor"));
}

TEST_F(CanvasTest, FollowsTheViewScissorWhileItIsEnabled) {
    Canvas* canvas = blank(4, 1);
    canvas->setFollowViewScissor(true);
    view()->setScissorInPoints(1, 0, 2, 1);
    view()->enableScissor();
    canvas->fillScreen(Color4B(255, 0, 0, 255));
    // The view's scissor is looked up when something is drawn, not when following is switched on:
    // after this the draw at column 3, outside the scissor, goes through.
    view()->disableScissor();
    canvas->drawSolidRect(Rect(3, 0, 1, 1), AffineTransform::IDENTITY, Color4B(0, 255, 0, 255));
    EXPECT_EQ(picture(canvas), (Picture{".RRG"}));
}

TEST_F(CanvasTest, StencilOpensWhereTheShapeIsAboveTheThreshold) {
    // Stencil picture: alpha 0 on the left half, alpha 200 on the right half.
    std::uint8_t rgba[4 * 4 * 2];
    for (int i = 0; i < 8; ++i) {
        // i % 4 is the column, so both rows get the same pattern. Alpha 200 is 0.784 of full,
        // which puts it between the thresholds 0 and 0.9 used below.
        std::uint8_t a = (i % 4) < 2 ? 0 : 200;
        rgba[i * 4 + 0] = 255, rgba[i * 4 + 1] = 255, rgba[i * 4 + 2] = 255, rgba[i * 4 + 3] = a;
    }
    auto* stencilTexture = new Texture2D();
    ASSERT_TRUE(stencilTexture->initWithData(rgba, 4, 2));
    stencilTexture->autorelease();
    struct Case {
        float threshold;
        bool inverted;
        Picture expected;
    };
    // The texture is drawn from column 1, so its right half lands on columns 3 and 4. Threshold 1
    // is a case of its own: even texels with alpha 0 open the stencil, which a plain comparison
    // with the threshold would not allow.
    const std::vector<Case> cases = {
        {1.f, false, {".RRRR.", ".RRRR."}},   // the default: the stencil's whole rectangle
        {0.f, false, {"...RR.", "...RR."}},   // only where alpha > 0
        {0.9f, false, {"......", "......"}},  // 200 / 255 is below 0.9
        {0.f, true, {"RRR..R", "RRR..R"}},    // inverted: everything but the opaque part
        {1.f, true, {"R....R", "R....R"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << (c.inverted ? " inverted" : ""));
        Canvas* canvas = blank(6, 2);
        // The order matters: draws between beginStencil and endStencilWrite only mark, draws after
        // that are clipped by the marks, and endStencil removes the level. The canvas must be back
        // at depth 0 at the end.
        canvas->beginStencil(c.threshold, c.inverted);
        canvas->drawTexture(stencilTexture, Rect(0, 0, 4, 2), false, Rect(1, 0, 4, 2), AffineTransform::IDENTITY);
        canvas->endStencilWrite();
        EXPECT_EQ(picture(canvas), (Picture{"......", "......"})) << "the stencil paints nothing";
        canvas->fillScreen(Color4B(255, 0, 0, 255));
        canvas->endStencil();
        EXPECT_EQ(picture(canvas), c.expected);
        EXPECT_EQ(canvas->getStencilDepth(), 0);
    }
}

TEST_F(CanvasTest, NestedStencilsOpenOnlyInsideTheOuterOne) {
    Canvas* canvas = blank(6, 1);
    canvas->beginStencil(1.f, false);
    canvas->drawSolidRect(Rect(0, 0, 4, 1), AffineTransform::IDENTITY, Color4B::WHITE);
    canvas->endStencilWrite();
    canvas->beginStencil(1.f, false);
    canvas->drawSolidRect(Rect(2, 0, 4, 1), AffineTransform::IDENTITY, Color4B::WHITE);
    canvas->endStencilWrite();
    // The open part is where [0, 4) and [2, 6) overlap, columns 2 and 3. Later fills stay inside
    // the outer stencil, so red leaking into columns 4 and 5 would survive to the final picture.
    canvas->fillScreen(Color4B(255, 0, 0, 255));
    canvas->endStencil();
    canvas->drawSolidRect(Rect(0, 0, 1, 1), AffineTransform::IDENTITY, Color4B(0, 255, 0, 255));
    canvas->beginStencil(1.f, true);  // inverted inside the outer: the outer minus [1, 2)
    canvas->drawSolidRect(Rect(1, 0, 1, 1), AffineTransform::IDENTITY, Color4B::WHITE);
    canvas->endStencilWrite();
    // The inverted level opens columns 0, 2 and 3. Blue covers the earlier green and red there,
    // and column 1 stays black because it was marked.
    canvas->drawSolidRect(Rect(0, 0, 6, 1), AffineTransform::IDENTITY, Color4B(0, 0, 255, 255));
    canvas->endStencil();
    canvas->endStencil();
    EXPECT_EQ(picture(canvas), (Picture{"B.BB.."}));
}

TEST_F(CanvasTest, PrimitivesCoverPixelCentresOnce) {
    Canvas* canvas = blank(9, 9);
    // A half-transparent stroke with round ends: its body and caps overlap, yet every pixel is
    // blended once.
    canvas->drawSegment(Vec2(2.5f, 4.5f), Vec2(6.5f, 4.5f), 1.f, AffineTransform::IDENTITY, Color4B(255, 0, 0, 128));
    for (int x = 2; x <= 6; ++x) EXPECT_EQ(canvas->getPixel(x, 4), canvas->getPixel(4, 4)) << x;
    EXPECT_NEAR(canvas->getPixel(4, 4).r, 128, 1);
    EXPECT_NE(canvas->getPixel(1, 4), Color4B(0, 0, 0, 255));  // the round end reaches x 1.5
    EXPECT_EQ(canvas->getPixel(0, 4), Color4B(0, 0, 0, 255));
    EXPECT_NE(canvas->getPixel(4, 5), Color4B(0, 0, 0, 255));  // within the radius above
    EXPECT_EQ(canvas->getPixel(4, 6), Color4B(0, 0, 0, 255));

    canvas->clear();
    // Centred on pixel 4, the dot takes a pixel when dx * dx + dy * dy is at most 4. An offset of
    // (2, 0) gives 4 and is in, (1, 1) gives 2 and is in, (2, 1) gives 5 and is out; hence the
    // diamond.
    canvas->drawDot(Vec2(4.5f, 4.5f), 2.f, AffineTransform::IDENTITY, Color4B(255, 255, 255, 255));
    EXPECT_EQ(picture(canvas), (Picture{".........", ".........", "....W....", "...WWW...", "..WWWWW..",
                                        "...WWW...", "....W....", ".........", "........."}));

    // A concave polygon (an L) is filled even-odd, the notch left empty.
    canvas->clear();
    const Vec2 ell[] = {{1, 1}, {7, 1}, {7, 3}, {3, 3}, {3, 7}, {1, 7}};
    canvas->drawSolidPolygon(ell, 6, AffineTransform::IDENTITY, Color4B(0, 255, 0, 255));
    // Pixel (2, 6) lies in the upright arm and (6, 2) in the foot, with y counted from the bottom.
    // (5, 5) is inside the bounding box but in the notch.
    EXPECT_EQ(canvas->getPixel(2, 6).g, 255);
    EXPECT_EQ(canvas->getPixel(6, 2).g, 255);
    EXPECT_EQ(canvas->getPixel(5, 5), Color4B::BLACK);
}

TEST_F(CanvasTest, DrawNodeKeepsItsPrimitivesUntilCleared) {
    DrawNode* node = DrawNode::create();
    node->setPosition(1.f, 0.f);
    node->drawDot(Vec2(0.5f, 0.5f), 0.6f, Color4F(1, 0, 0, 1));
    node->drawSegment(Vec2(2.5f, 0.5f), Vec2(3.5f, 0.5f), 0.4f, Color4F(0, 1, 0, 1));
    const Vec2 square[] = {{5, 0}, {6, 0}, {6, 1}, {5, 1}};
    // The border has width 0 and a clear colour, so only the blue fill is seen. With the node at x
    // 1, the square covers column 6, while the dot falls on column 1 and the segment on columns 3
    // and 4.
    node->drawPolygon(square, 4, Color4F(0, 0, 1, 1), 0.f, Color4F(0, 0, 0, 0));
    Canvas* canvas = blank(8, 1);
    node->visit(canvas, AffineTransform::IDENTITY);
    // The second visit shows that drawing does not use up the list. The colours are opaque, so
    // painting them twice gives the same picture.
    node->visit(canvas, AffineTransform::IDENTITY);
    EXPECT_EQ(picture(canvas), (Picture{".R.GG.B."}));
    node->clear();
    canvas->clear();
    node->visit(canvas, AffineTransform::IDENTITY);
    EXPECT_EQ(picture(canvas), (Picture{"........"}));
}

TEST_F(CanvasTest, BadGeometryDrawsNothingAndNeverCrashes) {
    Canvas* canvas = blank(4, 4);
    // All four factors are zero, so the transform squeezes the picture to a single point and has
    // no inverse to map pixels back to texels.
    AffineTransform collapsed(0, 0, 0, 0, 1, 1);
    canvas->drawTexture(quadrants(), Rect(0, 0, 4, 4), false, Rect(0, 0, 4, 4), collapsed);
    canvas->drawTexture(nullptr, Rect(0, 0, 4, 4), false, Rect(0, 0, 4, 4), AffineTransform::IDENTITY);
    canvas->drawTexture(quadrants(), Rect(10, 10, 4, 4), false, Rect(0, 0, 4, 4), AffineTransform::IDENTITY);
    canvas->drawTexture(quadrants(), Rect(1e30f, 0, 1, 1), false, Rect(0, 0, 4, 4), AffineTransform::IDENTITY);
    canvas->drawTexture(quadrants(), Rect(0, 0, 4, 4), false, Rect(0, 0, 4, 4), AffineTransform::scale(1e30f, 1.f));
    canvas->drawSegment(Vec2(0, 0), Vec2(1, 1), -3.f, AffineTransform::IDENTITY, Color4B::WHITE);
    canvas->drawDot(Vec2(0, 0), 1e30f, AffineTransform::IDENTITY, Color4B::WHITE);
    canvas->drawSolidRect(Rect(0, 0, 1e30f, 1e30f), AffineTransform::IDENTITY, Color4B::WHITE);
    const float inf = std::numeric_limits<float>::infinity();
    // Infinite corners make edge slopes and bounds that are not finite, and converting those to
    // pixel numbers unchecked would be undefined behaviour.
    const Vec2 wild[] = {{0, 0}, {inf, 2}, {2, -inf}};
    canvas->drawSolidPolygon(wild, 3, AffineTransform::IDENTITY, Color4B::WHITE);
    // Very large but finite geometry must still be cut to the canvas and painted. It covers
    // whatever the calls above left, so the red pixels show that the canvas still works after
    // them.
    canvas->drawSolidRect(Rect(-1e6f, -1e6f, 2e6f, 2e6f), AffineTransform::IDENTITY, Color4B(255, 0, 0, 255));
    EXPECT_EQ(canvas->getPixel(0, 0), Color4B(255, 0, 0, 255));
    EXPECT_EQ(canvas->getPixel(3, 3), Color4B(255, 0, 0, 255));
    EXPECT_EQ(Canvas::create(0, 10), nullptr);
    // A position outside the canvas reads as transparent instead of touching memory beyond the
    // buffer.
    EXPECT_EQ(canvas->getPixel(-1, 0), Color4B::TRANSPARENT);
}

TEST_F(CanvasTest, AttachedCanvasDrawsTheRunningSceneEveryFrame) {
    Canvas* canvas = Canvas::create();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->getWidth(), 640);
    EXPECT_EQ(canvas->getHeight(), 960);
    canvas->attachToDirector();
    EXPECT_EQ(Canvas::getAttached(), canvas);
    Scene* scene = runEmptyScene();
    Sprite* square = Sprite::create();
    // The sprite has no texture, so the rectangle gives only its size and it is drawn as a solid
    // block in its colour. Centred at (100, 900), it covers 95 to 105 across and 895 to 905 up.
    square->setTextureRect(Rect(0, 0, 10, 10));
    square->setColor(Color3B(0, 255, 0));
    square->setPosition(100.f, 900.f);
    scene->addChild(square);
    stepFrames(1);
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(100, 900)), Color4B(0, 255, 0, 255));
    // The top of the screen is the buffer's first row.
    const std::uint8_t* top = canvas->getData() + (std::size_t(960 - 900) * 640 + 100) * 4;
    // Row 960 - 900 = 60 from the top is the strip from y 899 to 900, inside the square. Byte 1 of
    // a pixel is green.
    EXPECT_EQ(top[1], 255);
    square->setPosition(300.f, 300.f);
    stepFrames(1);
    // The old place is black again, so the canvas is cleared between frames and does not draw over
    // the last picture.
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(100, 900)), Color4B::BLACK);
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(300, 300)), Color4B(0, 255, 0, 255));
    // The attachment is static and would outlast this test, so it is undone here before other
    // tests step frames.
    Canvas::detachFromDirector();
    EXPECT_EQ(Canvas::getAttached(), nullptr);
}

TEST_F(CanvasTest, RenderSceneScalesTheDesignSizeIntoThePicture) {
    Scene* scene = Scene::create();
    Sprite* corner = Sprite::create();
    corner->setTextureRect(Rect(0, 0, 320, 480));
    corner->setAnchorPoint(Vec2::ANCHOR_TOP_RIGHT);
    corner->setPosition(640.f, 960.f);
    corner->setColor(Color3B(255, 0, 0));
    scene->addChild(corner);
    // 640 by 960 shrinks to 4 by 6, a factor of 160 both ways. The red quarter covers 320 to 640
    // across and 480 to 960 up, so it fills the right two columns of the top three rows.
    Image* shot = Canvas::renderScene(scene, 4, 6);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->getWidth(), 4);
    ASSERT_EQ(shot->getHeight(), 6);
    const std::uint8_t* p = shot->getData();
    // The index is (row * 4 + column) * 4 + channel, with row 0 at the top. The last check reads
    // channel 3 of the empty corner: the background must be opaque black, not transparent.
    EXPECT_EQ(p[(0 * 4 + 3) * 4 + 0], 255) << "top-right pixel is red";
    EXPECT_EQ(p[(5 * 4 + 0) * 4 + 0], 0) << "bottom-left pixel is black";
    EXPECT_EQ(p[(5 * 4 + 0) * 4 + 3], 255);
}

}  // namespace
