/*
 * Renders small scenes with a ClipLayer and compares the canvas checksum with that of a reference
 * picture made of plain red LayerColor nodes, so a difference anywhere in the picture counts, not
 * just at probed points. Most scenes go through render, which draws into a canvas of its own; one
 * test attaches a canvas to the director to cover the normal frame path. The clip layer's own tint
 * is set to opacity 0 wherever its picture has to match a plain red one.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/platform/GLView.h"
#include "engine/render/Canvas.h"
#include "engine/render/LayerColor.h"
#include "engine/scene/Scene.h"
#include "libs/ClipLayer.h"
#include "tests/support/EngineTest.h"

using engine::Canvas;
using engine::Color4B;
using engine::LayerColor;
using engine::Rect;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;

namespace {

const Color4B kRed(255, 0, 0, 255);

// The member canvas holds the picture drawn last. Both render and golden replace it, so pixels of
// a clipped scene must be probed before golden is called.
class ClipLayerTest : public clinic::test::EngineTest {
protected:
    // Draws the tree into a fresh design-sized canvas (white background) and keeps it for probes.
    std::uint32_t render(engine::Node* root) {
        canvas = Canvas::create();
        canvas->setClearColor(Color4B::WHITE);
        canvas->drawScene(root);
        return canvas->checksum();
    }
    // The golden picture: red exactly inside `rect`, white elsewhere.
    std::uint32_t golden(const Rect& rect) {
        RefPtr<engine::Scene> scene = engine::Scene::create();
        // An empty rectangle adds no red layer and gives an all-white picture, which is the
        // reference for a hidden clip layer.
        if (rect.size.width > 0 && rect.size.height > 0) {
            LayerColor* red = LayerColor::create(kRed, rect.size.width, rect.size.height);
            red->setPosition(rect.origin);
            scene->addChild(red);
        }
        return render(scene.get());
    }
    // A scene with a clip layer (tint at opacity 0) over a window-sized red child.
    ClipLayer* clipOverRed(engine::Node* parent, const Size& size, const Vec2& origin) {
        ClipLayer* clip = ClipLayer::create(size, origin);
        EXPECT_TRUE(clip);
        // A visible tint would mix into the picture and break the match with the reference. The
        // red child keeps its full colour despite the parent's opacity.
        clip->setOpacity(0);
        // The child fills the window, so any white left in the picture is the work of the clip.
        clip->addChild(LayerColor::create(kRed));
        parent->addChild(clip);
        return clip;
    }

    RefPtr<Canvas> canvas;
};

TEST_F(ClipLayerTest, DrawsOnlyInsideTheCutRectangle) {
    struct Case {
        const char* what;
        Size size;
        Vec2 origin;
        int moves;  // setCutMove(10, 0) this many times
        float scale;
        Vec2 anchorPoint;  // with anchor: setCutOriginByAnchor(anchorPoint, (0.5, 0.5))
        bool byAnchor;
        Rect expected;
    };
    // Worked values: ten moves of 10 take x from 100 to 200; scale 2 turns 200 x 100 into 400 x
    // 200 and leaves the origin alone; by anchor, the origin is 320 - 0.5 * 200 = 220 and 480 -
    // 0.5 * 100 = 430. The last rectangle reaches x = 740 and y = 1000 on a 640 x 960 window, and
    // getScissorRect must report it uncut.
    const Case cases[] = {
        {"plain", {200, 100}, {100, 100}, 0, 1.f, {}, false, {100, 100, 200, 100}},
        {"moved ten times", {200, 100}, {100, 100}, 10, 1.f, {}, false, {200, 100, 200, 100}},
        {"scaled: size only", {200, 100}, {100, 100}, 0, 2.f, {}, false, {100, 100, 400, 200}},
        {"by anchor", {200, 100}, {0, 0}, 0, 1.f, {320, 480}, true, {220, 430, 200, 100}},
        {"partly off screen", {200, 100}, {540, 900}, 0, 1.f, {}, false, {540, 900, 200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<engine::Scene> scene = engine::Scene::create();
        ClipLayer* clip = clipOverRed(scene.get(), c.size, c.origin);
        for (int i = 0; i < c.moves; ++i) clip->setCutMove(Vec2(10, 0));
        clip->setScale(c.scale);
        if (c.byAnchor) clip->setCutOriginByAnchor(c.anchorPoint, Vec2(0.5f, 0.5f));
        EXPECT_EQ(clip->getScissorRect(), c.expected);
        const std::uint32_t clipped = render(scene.get());
        // The two probes sit just inside and just outside the lower left corner; the checksum
        // takes care of the other edges.
        EXPECT_EQ(canvas->getPixelAtPoint(c.expected.origin + Vec2(2, 2)), kRed);
        EXPECT_EQ(canvas->getPixelAtPoint(c.expected.origin - Vec2(2, 2)), Color4B::WHITE);
        EXPECT_EQ(clipped, golden(c.expected));
    }
}

TEST_F(ClipLayerTest, ClipsOnTheDirectorsCanvasAndRestoresTheViewScissor) {
    engine::Scene* scene = runEmptyScene();
    clipOverRed(scene, Size(200, 100), Vec2(100, 100));
    // Drawn after the clip layer: not clipped.
    LayerColor* after = LayerColor::create(kRed, 40, 40);
    after->setPosition(500, 800);
    scene->addChild(after);
    RefPtr<Canvas> screen = Canvas::create();
    screen->setClearColor(Color4B::WHITE);
    screen->attachToDirector();
    stepFrames(1);
    const std::uint32_t drawn = screen->checksum();
    // Detached before the reference is drawn, so later director frames no longer go to this
    // canvas.
    Canvas::detachFromDirector();
    // The layer at (500, 800) lies outside the cut of 100 to 300 by 100 to 200, so a scissor left
    // on would also have removed it from the picture.
    EXPECT_FALSE(view()->isScissorEnabled());

    RefPtr<engine::Scene> reference = engine::Scene::create();
    LayerColor* cut = LayerColor::create(kRed, 200, 100);
    cut->setPosition(100, 100);
    reference->addChild(cut);
    LayerColor* same = LayerColor::create(kRed, 40, 40);
    same->setPosition(500, 800);
    reference->addChild(same);
    EXPECT_EQ(drawn, render(reference.get()));
}

TEST_F(ClipLayerTest, ClipDisabledDrawsEverythingAndTheTint) {
    RefPtr<engine::Scene> scene = engine::Scene::create();
    ClipLayer* clip = clipOverRed(scene.get(), Size(200, 100), Vec2(100, 100));
    clip->setClipEnable(false);
    EXPECT_EQ(render(scene.get()), golden(Rect(0, 0, 640, 960)));

    // Without children and at its own opacity (160) the window-sized tint shows.
    RefPtr<engine::Scene> bare = engine::Scene::create();
    ClipLayer* tint = ClipLayer::create(Size(10, 10), Vec2(0, 0));
    tint->setClipEnable(false);
    bare->addChild(tint);
    render(bare.get());
    const Color4B grey = canvas->getPixelAtPoint(Vec2(600, 900));
    EXPECT_LT(grey.r, 200);
    // (5, 5) is inside the layer's 10 x 10 cut and (600, 900) far outside it; equal values show
    // that the tint ignores the cut size.
    EXPECT_EQ(grey.r, canvas->getPixelAtPoint(Vec2(5, 5)).r);

    // On again from the next draw.
    clip->setClipEnable(true);
    EXPECT_EQ(render(scene.get()), golden(Rect(100, 100, 200, 100)));
}

TEST_F(ClipLayerTest, InvisibleClipLayerDrawsNoChildren) {
    RefPtr<engine::Scene> scene = engine::Scene::create();
    ClipLayer* clip = clipOverRed(scene.get(), Size(200, 100), Vec2(100, 100));
    clip->setVisible(false);
    EXPECT_EQ(render(scene.get()), golden(Rect()));
}

TEST_F(ClipLayerTest, NestedClipLayersClipToBoth) {
    RefPtr<engine::Scene> scene = engine::Scene::create();
    ClipLayer* outer = ClipLayer::create(Size(200, 200), Vec2(100, 100));
    outer->setOpacity(0);
    scene->addChild(outer);
    // The outer cut spans 100 to 300 and the inner one 200 to 400, so they share 200 to 300: the
    // 100 x 100 square of the reference.
    clipOverRed(outer, Size(200, 200), Vec2(200, 200));
    // A sibling after the inner layer is still clipped by the outer one.
    LayerColor* late = LayerColor::create(kRed, 30, 30);
    // Covers 110 to 140, inside the outer cut but outside the inner one, so it shows only if the
    // inner cut has been lifted again.
    late->setPosition(110, 110);
    outer->addChild(late);

    RefPtr<engine::Scene> reference = engine::Scene::create();
    LayerColor* overlap = LayerColor::create(kRed, 100, 100);
    overlap->setPosition(200, 200);
    reference->addChild(overlap);
    LayerColor* corner = LayerColor::create(kRed, 30, 30);
    corner->setPosition(110, 110);
    reference->addChild(corner);
    const std::uint32_t expected = render(reference.get());
    EXPECT_EQ(render(scene.get()), expected);
}

}  // namespace
