// Finger drawing: dots and strokes from touches, the canvas, clearing, and the clip to the
// canvas shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/Canvas.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "libs/QZDrawView.h"
#include "tests/engine/render/RenderTestUtil.h"
#include "tests/support/EngineTest.h"

using engine::Color4B;
using engine::Color4F;
using engine::Vec2;
using namespaceQZ::_DrawPoint;
using namespaceQZ::QZDrawView;
using Picture = std::vector<std::string>;

namespace {

// Gives each test an empty running scene and a folder of generated pictures. Views are placed in
// world coordinates, so touches and sampled pixels can be worked out from the view's position.
class DrawViewTest : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The tests ask a view for its canvas right after create, with no frame stepped in
        // between, so the texture must not arrive later.
        engine::TextureCache::getInstance()->setSynchronousForTests(true);
        runEmptyScene();
        // 40 x 40 paper whose top-right quarter is cut away (transparent).
        pictures.write("paper.png", 40, 40, [](int x, int y) {
            // Picture rows count from the top while world y grows upwards, so for a view at (300,
            // 300) the cut covers x and y from 300 to 320.
            return x >= 20 && y < 20 ? Color4B(0, 0, 0, 0) : Color4B(255, 255, 255, 255);
        });
        pictures.writeSolid("paper_blue.png", 40, 40, Color4B(0, 0, 255, 255));
    }
    void TearDown() override {
        // Drops the cached pictures and the synchronous setting with the instance, so neither
        // reaches the next test.
        engine::TextureCache::destroyInstance();
        EngineTest::TearDown();
    }
    // The view centred at (300, 300): its canvas covers (280..320, 280..320).
    QZDrawView* makeView() {
        QZDrawView* view = QZDrawView::create("paper.png");
        EXPECT_NE(view, nullptr);
        view->setPosition(300, 300);
        // A view starts with a transparent colour, so without this the strokes would count but not
        // show.
        view->setDrawColor(Color4F(1, 0, 0, 1));
        runningScene()->addChild(view);
        return view;
    }
    // Each dot and each segment adds one primitive, which lets tests count strokes without drawing
    // a frame.
    std::size_t strokes(QZDrawView* view) const { return view->getDrawNode()->getPrimitiveCount(); }
    rendertest::PictureFolder pictures;
};

TEST_F(DrawViewTest, BuildsTheCanvasBelowTheClippedStrokes) {
    QZDrawView* view = makeView();
    EXPECT_EQ(view->getCanvas()->getParent(), view);
    // The negative order puts the paper behind the clipping node, which is its sibling.
    EXPECT_EQ(view->getCanvas()->getLocalZOrder(), -1);
    EXPECT_EQ(view->getClippingNode()->getParent(), view);
    EXPECT_EQ(view->getDrawNode()->getParent(), view->getClippingNode());
    EXPECT_EQ(view->getClippingNode()->getStencil(), view->getStencil());
    // The clip shape is a sprite of its own, so the visible paper can change without changing
    // where strokes may show.
    EXPECT_NE(view->getStencil(), view->getCanvas());
    EXPECT_EQ(view->getClippingNode()->getContentSize(), engine::Size(40, 40));
    EXPECT_TRUE(view->getDrawEnable());
    EXPECT_FLOAT_EQ(view->getPointSize(), 4.f);
    EXPECT_FLOAT_EQ(view->getLineWidth(), 4.f);
    EXPECT_FALSE(view->isDrawBegin());

    QZDrawView* bare = QZDrawView::create();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getCanvas(), nullptr);
    EXPECT_EQ(bare->getDrawColor().a, 0.f) << "transparent until a colour is set";
}

TEST_F(DrawViewTest, ATapDrawsADotAndAClosingSegment) {
    QZDrawView* view = makeView();
    tap(Vec2(290, 305));
    EXPECT_TRUE(view->isDrawBegin());
    // Touch down draws the dot and touch up draws a segment, even when the finger has not moved.
    // The drawing flag stays set after the finger lifts.
    EXPECT_EQ(strokes(view), 2u);
    // The dot's radius is the point size and the stroke's is the line width.
    view->clear();
    view->setPointSize(6.f);
    view->setLineWidth(1.f);
    drag(Vec2(285, 300), Vec2(315, 300), 0.1);  // down, 6 moves, up
    // One dot, six move segments and one closing segment; clear had brought the count back to 0.
    EXPECT_EQ(strokes(view), 8u);
}

TEST_F(DrawViewTest, DrawPointDispatchesByTypeAndKeepsTheStrokeEnd) {
    QZDrawView* view = makeView();
    view->setPointSize(2.f);
    view->setLineWidth(1.f);
    const Color4F green(0, 1, 0, 1);
    // Points are relative to the view's centre: (-15, 10) in a view at (300, 300) is world (285,
    // 310).
    view->drawPoint(_DrawPoint(Vec2(-15, 10), _DrawPoint::BEGAN, green));
    view->drawPoint(_DrawPoint(Vec2(-5, 10), _DrawPoint::MOVED, green));
    // The unknown type must not move the stroke end either. If it did, the next segment would
    // start at (0, 10) and pass close to the pixel (298, 305), which is checked below to be still
    // white.
    view->drawPoint(_DrawPoint(Vec2(0, 10), 7, green));  // unknown type: nothing
    view->drawPoint(_DrawPoint(Vec2(-5, -10), _DrawPoint::ENDED, green));
    // An end point does not become the new stroke end, so this segment runs from (-5, 10) to (-15,
    // -10). Its middle, (-10, 0), is the green pixel expected at (290, 300).
    view->drawPoint(_DrawPoint(Vec2(-15, -10), _DrawPoint::ENDED, green));  // from the same end
    // One dot, one move and two ends.
    EXPECT_EQ(strokes(view), 4u);

    auto* canvas = engine::Canvas::create();
    canvas->setClearColor(Color4B::BLACK);
    canvas->drawScene(runningScene());
    const Color4B g(0, 255, 0, 255);
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(285, 310)), g);  // the dot
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(290, 310)), g);  // began to moved
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(295, 300)), g);  // moved to the first end
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(290, 300)), g);  // the second end starts at the same point
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(298, 305)), Color4B::WHITE);  // never reached
}

TEST_F(DrawViewTest, StrokesAreClippedToTheCanvasShape) {
    // A 4 x 4 paper (top-right quarter cut away) at world (2..6, 1..5), on an 8 x 6 screen.
    pictures.write("small_paper.png", 4, 4, [](int x, int y) {
        // The same cut as in the large paper, scaled down so that the whole result can be compared
        // pixel by pixel.
        return x >= 2 && y < 2 ? Color4B(0, 0, 0, 0) : Color4B(255, 255, 255, 255);
    });
    QZDrawView* view = QZDrawView::create("small_paper.png");
    ASSERT_NE(view, nullptr);
    view->setPosition(4, 3);
    view->setDrawColor(Color4F(1, 0, 0, 1));
    // Half a unit around y = 4.5 keeps the dot and the stroke within the single pixel row from 4
    // to 5.
    view->setPointSize(0.5f);
    view->setLineWidth(0.5f);
    runningScene()->addChild(view);

    // Across the whole screen: left of the paper, over it, over the cut, right of it.
    touchDown(Vec2(0.5f, 4.5f));
    touchMove(Vec2(3.f, 4.5f));
    touchMove(Vec2(7.5f, 4.5f));
    touchUp(Vec2(7.5f, 4.5f));
    // Starting outside the canvas leaves the flag unset, yet the stroke is still drawn, as the red
    // pixels below show.
    EXPECT_FALSE(view->isDrawBegin()) << "the stroke began beside the paper";

    auto* canvas = engine::Canvas::create(8, 6);
    canvas->setClearColor(Color4B::BLACK);
    canvas->drawScene(runningScene());
    // Rows run from the top, so the second one is y 4 to 5. The stroke crosses the full width but
    // shows at x 2 and 3 alone: the paper begins at 2 and the cut begins at 4.
    EXPECT_EQ(rendertest::picture(canvas), (Picture{
                                               "........",
                                               "..RR....",
                                               "..WW....",
                                               "..WWWW..",
                                               "..WWWW..",
                                               "........",
                                           }));
}

TEST_F(DrawViewTest, DisabledOrWithoutCanvasTouchesPassThrough) {
    int below = 0;
    engine::Layer* under = engine::Layer::create();
    // The lower order places this layer behind the view, so it is offered a touch after the view
    // and its counter shows which touches got past.
    runningScene()->addChild(under, -1);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [&below](engine::Touch*, engine::Event*) {
        ++below;
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, under);

    QZDrawView* view = makeView();
    view->setDrawEnable(false);
    tap(Vec2(300, 300));
    EXPECT_EQ(below, 1);
    EXPECT_EQ(strokes(view), 0u);
    EXPECT_FALSE(view->isDrawBegin());

    view->setDrawEnable(true);
    tap(Vec2(300, 300));
    EXPECT_EQ(below, 1) << "an enabled view claims and swallows the touch";
    tap(Vec2(10, 10));  // far from the canvas: still claimed, drawn (and clipped away)
    EXPECT_EQ(below, 1);
    // Two taps at two primitives each; the far one counts although the clip hides it.
    EXPECT_EQ(strokes(view), 4u);

    QZDrawView* bare = QZDrawView::create("missing_paper.png");
    ASSERT_NE(bare, nullptr) << "a missing picture leaves a view without canvas";
    EXPECT_TRUE(logContains("QZDrawView: the canvas missing_paper.png could not be made"));
    // An enabled view left in the scene would swallow the next tap before it reached the layer
    // below.
    view->removeFromParent();
    runningScene()->addChild(bare);
    tap(Vec2(300, 300));
    // A view without a canvas does not claim touches, even though it is enabled.
    EXPECT_EQ(below, 2);
}

TEST_F(DrawViewTest, ASecondCanvasChangesThePictureButNotTheClipShape) {
    QZDrawView* view = makeView();
    engine::Sprite* stencil = view->getStencil();
    // The first picture's texture serves as the reference: the stencil has to keep it while the
    // canvas moves on to another.
    engine::Texture2D* first = stencil->getTexture();
    view->setCanvas("paper_blue.png");
    EXPECT_EQ(view->getStencil(), stencil);
    EXPECT_EQ(view->getStencil()->getTexture(), first);
    EXPECT_NE(view->getCanvas()->getTexture(), first);
    view->setCanvas("missing_paper.png");  // logged; the blue picture stays
    EXPECT_NE(view->getCanvas()->getTexture(), first);

    auto* canvas = engine::Canvas::create();
    canvas->setClearColor(Color4B::BLACK);
    tap(Vec2(315, 315));  // on the cut-away corner
    canvas->drawScene(runningScene());
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(300, 290)), Color4B(0, 0, 255, 255));
    // The blue paper has no cut, but the stencil still has the first picture's shape. The red dot
    // at this point is therefore hidden and the paper shows through.
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(315, 315)), Color4B(0, 0, 255, 255))
        << "the stroke is clipped away";
}

TEST_F(DrawViewTest, ClearErasesTheStrokesUntilATouchBeginsOnTheCanvasAgain) {
    QZDrawView* view = makeView();
    drag(Vec2(290, 290), Vec2(300, 300), 0.1);
    EXPECT_TRUE(view->isDrawBegin());
    view->clear();
    EXPECT_EQ(strokes(view), 0u);
    EXPECT_FALSE(view->isDrawBegin());
    // Off the canvas, so the flag that clear has reset stays off.
    tap(Vec2(100, 100));
    EXPECT_FALSE(view->isDrawBegin());
    // The view is centred at 300 with half a size of 20, so 320 is the very edge and the bounds
    // include it.
    tap(Vec2(320, 320));  // the canvas's corner counts
    EXPECT_TRUE(view->isDrawBegin());
}

}  // namespace
