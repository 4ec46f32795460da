// Nodes that draw through the canvas: nine-slice, colour layer, clipping node, render texture.
#include <gtest/gtest.h>

#include "engine/render/Canvas.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Image.h"
#include "engine/render/LayerColor.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "tests/engine/render/RenderTestUtil.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using rendertest::picture;
using Picture = std::vector<std::string>;

namespace {

// Googletest builds a new fixture per test, and pictures names its folder after the running test,
// so files such as frame.png written by two tests do not mix.
class RenderNodesTest : public clinic::test::EngineTest {
protected:
    // Drops the cached textures before the engine is taken down, so a later test that asks for the
    // same file name loads its own picture.
    void TearDown() override {
        TextureCache::destroyInstance();
        EngineTest::TearDown();
    }
    // The fill has to be opaque black, which picture() prints as '.'; a transparent pixel would
    // print as '_' and the expected rows would not match.
    Canvas* blank(int w, int h) {
        Canvas* c = Canvas::create(w, h);
        c->clear(Color4B::BLACK);
        return c;
    }
    // A sprite without a texture, drawn as a plain rectangle: the texture rect gives the size and
    // the tint gives the colour. Its anchor is the middle, so tests that need a one-pixel square
    // to land on a whole pixel move the anchor first.
    Sprite* square(float size, Color3B color) {
        Sprite* s = Sprite::create();
        s->setTextureRect(Rect(0, 0, size, size));
        s->setColor(color);
        return s;
    }
    rendertest::PictureFolder pictures;
};

// With insets (1,1,1,1) on a 3x3 picture, a corner is one pixel. At 6x4 the corners therefore take
// two columns and two rows, and the centre fills the remaining 4x2, which gives the two RGGGGR
// rows.
TEST_F(RenderNodesTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
    // 3x3 picture: a red border around a green centre; the insets select the centre pixel.
    pictures.write("frame.png", 3, 3, [](int x, int y) {
        return x == 1 && y == 1 ? Color4B(0, 255, 0, 255) : Color4B(255, 0, 0, 255);
    });
    Scale9Sprite* nine = Scale9Sprite::create("frame.png", Rect::ZERO, Rect(1, 1, 1, 1));
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->getContentSize(), Size(3, 3));
    EXPECT_EQ(nine->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    nine->setContentSize(Size(6, 4));
    nine->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    Texture2D* t = TextureCache::getInstance()->getTextureForKey("frame.png");
    // Nearest sampling keeps the stretched centre from blending with the border; a blended colour
    // is not in the palette and would show as '?'.
    t->setAliasTexParameters();
    Canvas* canvas = blank(6, 4);
    nine->visit(canvas, AffineTransform::IDENTITY);
    EXPECT_EQ(picture(canvas), (Picture{"RRRRRR", "RGGGGR", "RGGGGR", "RRRRRR"}));
    // Squeezed below the corners: the corners shrink and nothing is drawn outside the box.
    canvas->clear();
    nine->setContentSize(Size(1, 1));
    nine->visit(canvas, AffineTransform::IDENTITY);
    EXPECT_EQ(canvas->getPixel(0, 0), Color4B(255, 0, 0, 255));
    EXPECT_EQ(canvas->getPixel(1, 0), Color4B::BLACK);
    EXPECT_EQ(nine->getCapInsets(), Rect(1, 1, 1, 1));
    EXPECT_EQ(Scale9Sprite::create("nowhere.png"), nullptr);
    EXPECT_EQ(Scale9Sprite::create("frame.png")->getCapInsets(), Rect(1, 1, 1, 1)) << "default: the middle third";
}

// The layer draws itself first and its children on top, without scaling their opacity by its own.
// The small layer sits at x 1 with size 2x2, so it covers columns 1 and 2, and its child lands on
// column 1 of the bottom row.
TEST_F(RenderNodesTest, ColourLayerFillsTheWindowAndItsOpacityDoesNotReachChildren) {
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 160));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getContentSize(), Size(640, 960));
    EXPECT_EQ(layer->getOpacity(), 160);
    LayerColor* small = LayerColor::create(Color4B(255, 0, 0, 255), 2, 1);
    small->setPosition(1.f, 0.f);
    small->changeHeight(2);
    EXPECT_EQ(small->getContentSize(), Size(2, 2));
    small->setOpacity(0);  // invisible tint, visible child
    Sprite* child = square(1, Color3B(0, 255, 0));
    child->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    small->addChild(child);
    Canvas* canvas = blank(4, 2);
    small->visit(canvas, AffineTransform::IDENTITY);
    EXPECT_EQ(picture(canvas), (Picture{"....", ".G.."}));
    small->setOpacity(255);
    small->visit(canvas, AffineTransform::IDENTITY);
    EXPECT_EQ(picture(canvas), (Picture{".RR.", ".GR."}));
}

// The node sits at x 3, so a stencil offset of 2 moves the opening from columns 2..3 to 4..5,
// while inverting shows the content around the opening instead. The stencil runs from the moment
// the node joins the running scene until the node is removed.
TEST_F(RenderNodesTest, ClippingNodeShowsChildrenOnlyThroughItsStencil) {
    Scene* scene = runEmptyScene();
    ClippingNode* clip = ClippingNode::create(square(2, Color3B::WHITE));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getAlphaThreshold(), 1.f);
    EXPECT_FALSE(clip->isInverted());
    clip->setPosition(3.f, 1.f);  // the stencil (anchor middle) covers x 2..3
    Sprite* content = square(6, Color3B(255, 0, 0));
    content->setPosition(0.f, 0.f);  // covers x -3..2 in the clip's space: x 0..5 on the canvas
    clip->addChild(content);
    scene->addChild(clip);
    EXPECT_TRUE(clip->getStencil()->isRunning()) << "the stencil enters with the clipping node";
    Canvas* canvas = blank(6, 2);
    clip->visit(canvas, AffineTransform::IDENTITY);
    EXPECT_EQ(picture(canvas), (Picture{"..RR..", "..RR.."}));
    clip->setInverted(true);
    // A visit paints over what is already there, so without this clear the red columns of the last
    // picture would remain.
    canvas->clear();
    clip->visit(canvas, AffineTransform::IDENTITY);
    EXPECT_EQ(picture(canvas), (Picture{"RR..RR", "RR..RR"}));
    // Moving the stencil moves the window.
    clip->setInverted(false);
    clip->getStencil()->setPosition(2.f, 0.f);
    canvas->clear();
    clip->visit(canvas, AffineTransform::IDENTITY);
    EXPECT_EQ(picture(canvas), (Picture{"....RR", "....RR"}));
    // A hidden stencil opens nothing.
    clip->getStencil()->setVisible(false);
    canvas->clear();
    clip->visit(canvas, AffineTransform::IDENTITY);
    EXPECT_EQ(picture(canvas), (Picture{"......", "......"}));
    clip->removeFromParent();
    EXPECT_FALSE(clip->getStencil()->isRunning());
}

// A stroke of radius 0.5 along a line of pixel centres is one row high: y 3.5 covers the top row
// and y 0.5 the bottom one, both across six columns. The stencil is four wide and in the top row
// opaque just in columns 0 and 1, so RR and RRRR remain.
TEST_F(RenderNodesTest, DrawNodeStrokesClippedToACanvasShape) {
    // A drawing view: strokes drawn by a draw node inside a clipping node whose stencil is the
    // canvas picture with a transparent corner, cut out at threshold 0.
    pictures.write("paper.png", 4, 4, [](int x, int y) {
        return x >= 2 && y < 2 ? Color4B(0, 0, 0, 0) : Color4B(255, 255, 255, 255);
    });
    Sprite* stencil = Sprite::create("paper.png");
    ASSERT_NE(stencil, nullptr);
    stencil->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.f);
    DrawNode* strokes = DrawNode::create();
    strokes->drawSegment(Vec2(0.5f, 3.5f), Vec2(5.5f, 3.5f), 0.5f, Color4F(1, 0, 0, 1));
    strokes->drawSegment(Vec2(0.5f, 0.5f), Vec2(5.5f, 0.5f), 0.5f, Color4F(1, 0, 0, 1));
    clip->addChild(strokes);
    Canvas* canvas = blank(6, 4);
    clip->visit(canvas, AffineTransform::IDENTITY);
    EXPECT_EQ(picture(canvas), (Picture{"RR....", "......", "......", "RRRR.."}));
}

// Follows one 3x2 picture from drawing to read-back, to a new texture and to erasing. Canvas y
// counts up while image rows count down, so red at (0, 1) is image pixel (0, 0) and green at (2,
// 0) is image pixel (2, 1).
TEST_F(RenderNodesTest, RenderTextureReadsBackTopRowFirst) {
    RenderTexture* rt = RenderTexture::create(3, 2);
    ASSERT_NE(rt, nullptr);
    Sprite* red = square(1, Color3B(255, 0, 0));
    red->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    red->setPosition(0.f, 1.f);  // top-left pixel
    Sprite* green = square(1, Color3B(0, 255, 0));
    green->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    green->setPosition(2.f, 0.f);  // bottom-right pixel
    rt->beginWithClear(0, 0, 1, 1);
    rt->drawNode(red);
    rt->drawNode(green);
    rt->end();
    Image* image = rt->newImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getWidth(), 3);
    ASSERT_EQ(image->getHeight(), 2);
    auto px = [&](int x, int y) {
        const std::uint8_t* p = image->getData() + (y * 3 + x) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(px(0, 0), Color4B(255, 0, 0, 255));
    EXPECT_EQ(px(1, 0), Color4B(0, 0, 255, 255));
    EXPECT_EQ(px(2, 1), Color4B(0, 255, 0, 255));
    image->release();
    // Without the flip, row 0 is the bottom row, BBG: its first red byte is 0, and the green byte
    // of its third pixel, at offset 9, is 255.
    Image* upsideDown = rt->newImage(false);
    EXPECT_EQ(upsideDown->getData()[0], 0);
    EXPECT_EQ(upsideDown->getData()[(0 * 3 + 2) * 4 + 1], 255);
    upsideDown->release();

    // The texture follows the drawing, and a sprite made from a read-back image shows it.
    EXPECT_EQ(rt->getTexture()->getPremultipliedData()[0], 255);
    Image* again = rt->newImage();
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithImage(again));
    texture->setAliasTexParameters();
    Sprite* copy = Sprite::createWithTexture(texture);
    // The sprite holds its own reference, so the one from new can go here and the later visit
    // still finds the texture.
    texture->release();
    again->release();
    copy->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    Canvas* canvas = blank(3, 2);
    copy->visit(canvas, AffineTransform::IDENTITY);
    EXPECT_EQ(picture(canvas), (Picture{"RBB", "BBG"}));

    // Erasing paints transparency into the target.
    rt->begin();
    Sprite* eraser = square(1, Color3B::WHITE);
    eraser->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    eraser->setBlendFunc(BlendFunc::ERASE);
    rt->drawNode(eraser);
    rt->end();
    Image* erased = rt->newImage();
    EXPECT_EQ(erased->getData()[(1 * 3 + 0) * 4 + 3], 0);
    EXPECT_EQ(erased->getData()[(1 * 3 + 1) * 4 + 3], 255);
    erased->release();
}

// The relative names end up in the writable folder, which the full paths below confirm. PNG must
// return the red exactly, while JPEG is lossy and gets a tolerance of 4.
TEST_F(RenderNodesTest, RenderTextureSavesPngAndJpegIntoTheWritableFolder) {
    FileUtils::getInstance()->setWritablePath(pictures.dir() + "writable/");
    RenderTexture* rt = RenderTexture::create(4, 4);
    rt->beginWithClear(1, 0, 0, 1);
    rt->end();
    ASSERT_TRUE(rt->saveToFile("shot.png"));
    ASSERT_TRUE(rt->saveToFile("shot.jpg"));
    Image png, jpg;
    ASSERT_TRUE(png.initWithImageFile(pictures.dir() + "writable/shot.png"));
    ASSERT_TRUE(jpg.initWithImageFile(pictures.dir() + "writable/shot.jpg"));
    EXPECT_EQ(png.getData()[0], 255);
    EXPECT_NEAR(jpg.getData()[0], 255, 4);
    EXPECT_EQ(RenderTexture::create(0, 4), nullptr);
}

// A 2x2 picture centred on (2, 1) covers columns 1 and 2 and both rows.
TEST_F(RenderNodesTest, RenderTextureShowsItsPictureCentredOnItsPosition) {
    RenderTexture* rt = RenderTexture::create(2, 2);
    rt->beginWithClear(0, 1, 0, 1);
    rt->end();
    rt->setPosition(2.f, 1.f);
    Canvas* canvas = blank(4, 2);
    rt->visit(canvas, AffineTransform::IDENTITY);
    EXPECT_EQ(picture(canvas), (Picture{".GG.", ".GG."}));
}

}  // namespace

namespace {

class FadeOverlayTest : public clinic::test::EngineTest {};

// The layer fills the window with white, and both scenes of the fade test look the same, so a
// darker pixel can come from nothing but the transition.
Scene* whiteScene() {
    Scene* s = Scene::create();
    s->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
    return s;
}

// The canvas maps 640x960 points to 64x96 pixels, so the sampled point is pixel (32, 48). The fade
// lasts 1 second: the samples fall at 0.25 s, at 0.5 s where it is darkest, and at 1.1 s, after
// its end.
TEST_F(FadeOverlayTest, FadeDarkensTowardsItsMiddleAndClearsAtTheEnd) {
    Canvas* canvas = Canvas::create(64, 96, 640, 960);
    canvas->attachToDirector();
    runScene(whiteScene());
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(320, 480)).r, 255);

    director()->replaceScene(TransitionFade::create(1.0f, whiteScene()));
    step(0.25);
    const int quarter = canvas->getPixelAtPoint(Vec2(320, 480)).r;
    step(0.25);
    const int middle = canvas->getPixelAtPoint(Vec2(320, 480)).r;
    EXPECT_LT(quarter, 255);
    EXPECT_LT(middle, quarter);
    EXPECT_LE(middle, 10);
    step(0.6);
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(320, 480)).r, 255);
    director()->setDrawHook(nullptr);
}

}  // namespace
