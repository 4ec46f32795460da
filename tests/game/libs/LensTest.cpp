// The lens window, the joystick and the magnifier: geometry, touches and what is drawn.
#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/Canvas.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "libs/QZFilter.h"
#include "libs/QZJoystick.h"
#include "libs/QZMagnifier.h"
#include "libs/QZTouchableSprite.h"
#include "tests/engine/render/RenderTestUtil.h"
#include "tests/support/EngineTest.h"

using engine::Color3B;
using engine::Color4B;
using engine::Rect;
using engine::Sprite;
using engine::Vec2;
using namespace namespaceQZ;

namespace {

// A sprite with no picture behind it: the texture rectangle alone gives the size, so w by h is
// exact and no file is needed. The anchor stays in the middle, which is why a 100 x 100 lens
// placed at (320, 480) begins at (270, 430).
Sprite* box(float w, float h, Color3B color = Color3B::WHITE) {
    Sprite* s = Sprite::create();
    s->setTextureRect(Rect(0, 0, w, h));
    s->setColor(color);
    return s;
}

// Fixture for the filter tests and the base of the joystick and magnifier fixtures. It puts an
// empty scene on stage and offers a filter, a recorder of overlap reports and a folder for
// pictures the tests write themselves. A derived SetUp has to call this one first, because it adds
// its nodes to the running scene.
class LensTest : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TextureCache::getInstance()->setSynchronousForTests(true);
        runEmptyScene();
    }
    void TearDown() override {
        // The cache goes before the engine does, and with it the pictures loaded by this test, so
        // the next test can write another picture under the same name.
        engine::TextureCache::destroyInstance();
        EngineTest::TearDown();
    }
    // A 100 x 100 window over a 640 x 960 content, on stage.
    QZFilter* makeFilter() {
        QZFilter* filter = QZFilter::create(box(100, 100), box(640, 960, Color3B(255, 0, 0)));
        // A non-fatal check, because gtest's ASSERT macros return without a value and so do not
        // compile in a function that returns a pointer.
        EXPECT_NE(filter, nullptr);
        runningScene()->addChild(filter);
        return filter;
    }
    struct Report {
        std::string name;
        Rect lens;
    };
    std::vector<Report> reports;
    // Records each report in the order it arrives. With removeReported the name is taken off the
    // check list from inside the callback, so the filter must stand a change of its list while it
    // reports, and the next move can report the next covered rectangle.
    void listen(QZFilter* filter, bool removeReported = false) {
        filter->setOverlapListener([this, filter, removeReported](const std::string& name, const Rect& lens) {
            reports.push_back({name, lens});
            if (removeReported) filter->removeCheckRect(name);
        });
    }
    rendertest::PictureFolder pictures;
};

TEST_F(LensTest, FilterBuildsItsWindowAtTheScreenCentreWithAnOnScreenRange) {
    QZFilter* filter = makeFilter();
    EXPECT_EQ(filter->getClippingNode()->getParent(), filter);
    EXPECT_EQ(filter->getClippingNode()->getPosition(), Vec2(320, 480));
    EXPECT_EQ(filter->getClippingNode()->getStencil(), filter->getStencil());
    EXPECT_EQ(filter->getContent()->getParent(), filter->getClippingNode());
    EXPECT_EQ(filter->getClippingNode()->getContentSize(), engine::Size(640, 960));
    // Stencil positions are offsets from the clipping node in the screen centre, not screen
    // coordinates. Half the lens has to stay inside on each side: 320 - 50 = 270 across and 480 -
    // 50 = 430 up.
    EXPECT_EQ(filter->getMinPosition(), Vec2(-270, -430));
    EXPECT_EQ(filter->getMaxPosition(), Vec2(270, 430));
    // The recorded area starts with that of the lens itself, 100 x 100.
    EXPECT_FLOAT_EQ(filter->getMaxArea(), 10000.f);
    EXPECT_TRUE(filter->getLimitedInScreen());
    EXPECT_FALSE(filter->getOverlapEnable());
    EXPECT_EQ(filter->getFilterEffect(), nullptr);
    EXPECT_EQ(filter->getStencilWorldBox(), Rect(270, 430, 100, 100));

    filter->setAlphaThreshold(0.5f);
    filter->setInverted(true);
    EXPECT_FLOAT_EQ(filter->getClippingNode()->getAlphaThreshold(), 0.5f);
    EXPECT_TRUE(filter->getClippingNode()->isInverted());
}

TEST_F(LensTest, FilterCreatorsRefuseMissingPictures) {
    EXPECT_EQ(QZFilter::create(nullptr, box(10, 10)), nullptr);
    EXPECT_EQ(QZFilter::create(box(10, 10), nullptr), nullptr);
    EXPECT_EQ(QZFilter::createWithPath("nowhere/lens.png", "nowhere/content.png"), nullptr);
    EXPECT_EQ(QZFilter::createWithFrameName("no_lens.png", "no_content.png"), nullptr);
    EXPECT_TRUE(logContains("QZFilter: the pictures nowhere/lens.png and nowhere/content.png are needed"));

    pictures.writeSolid("lens.png", 8, 8, Color4B::WHITE);
    pictures.writeSolid("slide.png", 64, 64, Color4B(0, 0, 255, 255));
    QZFilter* filter = QZFilter::createWithPath("lens.png", "slide.png");
    ASSERT_NE(filter, nullptr);
    // The range follows the size of the loaded picture: an 8 x 8 lens leaves 320 - 4 = 316 and 480
    // - 4 = 476.
    EXPECT_EQ(filter->getMaxPosition(), Vec2(316, 476));
}

TEST_F(LensTest, LimitedMoveStopsAtTheScreenEdgeAndTheFrameFollowsTheActualStep) {
    QZFilter* filter = makeFilter();
    Sprite* frame = box(120, 120);
    frame->setPosition(5, 5);
    filter->addFilterEffect(frame);
    // A null effect is ignored and leaves the frame set before it in place.
    filter->addFilterEffect(nullptr);
    EXPECT_EQ(filter->getFilterEffect(), frame);
    EXPECT_EQ(frame->getParent(), filter->getClippingNode());
    EXPECT_EQ(frame->getLocalZOrder(), 10);

    // The step asked for is cut to what the range allows, here (270, -40). The frame gets that cut
    // step added to its own position, (5, 5) + (270, -40) = (275, -35), so its distance from the
    // lens stays the same. Passing it the full 1000 would tear the two apart at the edge.
    filter->move(Vec2(1000, -40));
    EXPECT_EQ(filter->getStencil()->getPosition(), Vec2(270, -40));
    EXPECT_EQ(frame->getPosition(), Vec2(275, -35));
    // The lens can go down by 390 only, from -40 to -430, and the frame follows by the same
    // amount, from -35 to -425.
    filter->move(Vec2(50, -2000));  // already at the right edge: only y moves
    EXPECT_EQ(filter->getStencil()->getPosition(), Vec2(270, -430));
    EXPECT_EQ(frame->getPosition(), Vec2(275, -425));

    // Without the limit the full step counts again, from where the lens stands: 270 + 1000 = 1270.
    filter->setLimitedInScreen(false);
    filter->move(Vec2(1000, 0));
    EXPECT_EQ(filter->getStencil()->getPosition(), Vec2(1270, -430));
    EXPECT_EQ(frame->getPosition(), Vec2(1275, -425));
}

// Covered rectangles are taken in the order of their names, not in the order they were added:
// cell_b goes in first, yet cell_a is reported first. One check gives at most one report, even
// when two cells lie under the lens.
TEST_F(LensTest, OverlapReportsOnlyTheFirstCoveredRectangleByNamePerMove) {
    QZFilter* filter = makeFilter();
    // The lens box starts at world (270, 430) - (370, 530).
    filter->addCheckRect("cell_b", Rect(300, 460, 20, 20));
    filter->addCheckRect("cell_a", Rect(330, 470, 20, 20));
    filter->addCheckRect("cell_a", Rect(0, 0, 500, 500));  // a known name keeps its rectangle
    filter->addCheckRect("cell_far", Rect(10, 10, 20, 20));
    EXPECT_EQ(filter->getCheckCount(), 3);
    // Had the second cell_a replaced the first, its 500 x 500 would have raised this to 250000.
    // The cells that were kept have 400 each, less than the lens.
    EXPECT_FLOAT_EQ(filter->getMaxArea(), 10000.f);

    filter->move(Vec2(0, 0));  // no listener yet: no check
    EXPECT_TRUE(reports.empty());
    listen(filter, /*removeReported=*/true);
    // Setting a listener is enough to turn the check on; the test never calls
    // setOverlapEnable(true).
    EXPECT_TRUE(filter->getOverlapEnable());
    // A move by nothing still runs the check, which lets the test repeat it without shifting the
    // lens.
    filter->move(Vec2(0, 0));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "cell_a");
    EXPECT_EQ(reports[0].lens, Rect(270, 430, 100, 100));
    // The callback removed cell_a, so cell_b is now the first covered name. Without that removal
    // cell_a would be reported again.
    filter->move(Vec2(0, 0));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].name, "cell_b");
    filter->move(Vec2(0, 0));
    EXPECT_EQ(reports.size(), 2u) << "the far cell is not under the lens";

    // Moving the lens over the far cell reports it.
    filter->move(Vec2(-260, -420));  // lens box (10, 10) - (110, 110)
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2].name, "cell_far");
    EXPECT_TRUE(filter->isCheckListEmpty());
    filter->removeCheckRect("cell_far");  // gone already: nothing happens
    // With the list empty the recorded area is still that of the lens.
    EXPECT_FLOAT_EQ(filter->getMaxArea(), 10000.f);

    // Turning the check off keeps the listener but reports nothing.
    filter->addCheckRect("again", Rect(30, 30, 10, 10));
    filter->setOverlapEnable(false);
    filter->move(Vec2(0, 0));
    EXPECT_EQ(reports.size(), 3u);
}

// The box around the lens and the cell beside it is 135 x 100 = 13500, well under the 90000
// recorded for the big rectangle, so comparing with the recorded area cannot tell the two
// situations apart. Coverage has to mean that one box contains the other, whichever of them is
// larger.
TEST_F(LensTest, OverlapNeedsOneBoxInsideTheOther) {
    // A large rectangle raises the recorded area; a small one beside the lens must still not
    // count as covered, while a lens inside the large one does.
    struct Case {
        const char* what;
        Rect rect;
        bool reported;
    };
    const Case cases[] = {
        {"inside the lens", Rect(280, 440, 30, 30), true},
        {"exactly the lens box", Rect(270, 430, 100, 100), true},
        {"beside the lens", Rect(375, 440, 30, 30), false},
        {"half under the lens", Rect(350, 440, 40, 40), false},
        {"around the lens", Rect(200, 400, 300, 300), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reports belong to the fixture and outlive one case, while the filter is made anew,
        // so that rectangles of an earlier case cannot be reported in a later one.
        reports.clear();
        QZFilter* filter = makeFilter();
        // The name sorts before "cell" and the box ends at x = 100, left of the lens. If it were
        // wrongly taken as covered, it would come first and reports[0] would show it.
        filter->addCheckRect("big", Rect(0, 0, 100, 900));  // area 90000, far from the lens
        filter->addCheckRect("cell", c.rect);
        listen(filter);
        // Runs the check directly, with the lens still at its starting place.
        filter->checkOverlap();
        EXPECT_EQ(!reports.empty() && reports[0].name == "cell", c.reported);
        filter->removeFromParent();
    }
}

// After a move by fractions the corners of the lens box are rounded floats. A rectangle equal to
// that box must still count as inside it, so the comparison has to bear small rounding
// differences.
TEST_F(LensTest, OverlapWorksAtFractionalPositions) {
    QZFilter* filter = makeFilter();
    filter->move(Vec2(12.3f, -7.7f));
    const Rect lens = filter->getStencilWorldBox();
    filter->addCheckRect("same", lens);
    listen(filter);
    filter->checkOverlap();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "same");
}

// The corner comes from the node's world position, holder (300, 450) plus cell (10, 20), and the
// size from its scaled box, 20 x 10 times 2. Leaving out the parent would put the cell at (10,
// 20), far from the lens; leaving out the scale would halve it.
TEST_F(LensTest, AddCheckObjectUsesTheNodesWorldCornerAndBoundingSize) {
    QZFilter* filter = makeFilter();
    engine::Node* holder = engine::Node::create();
    holder->setPosition(300, 450);
    runningScene()->addChild(holder);
    Sprite* cell = box(20, 10);
    cell->setAnchorPoint(Vec2(0, 0));
    cell->setPosition(10, 20);
    cell->setScale(2.f);
    holder->addChild(cell);
    filter->addCheckObject("cell", cell);
    // A null node adds no entry, so the count below stays at one.
    filter->addCheckObject("nothing", nullptr);
    EXPECT_EQ(filter->getCheckCount(), 1);
    listen(filter);
    filter->checkOverlap();  // (310, 470) 40 x 20 lies in (270, 430) 100 x 100
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "cell");
}

// The points are chosen close to the edges: (272, 432) is two units inside the window's corner at
// (270, 430), and (375, 480) is five units beyond its right edge at 370. The scene is drawn again
// after each change, since the canvas holds the pixels of the last drawing.
TEST_F(LensTest, FilterShowsTheContentOnlyThroughTheWindow) {
    QZFilter* filter = makeFilter();
    auto* canvas = engine::Canvas::create();
    canvas->setClearColor(Color4B::BLACK);
    canvas->drawScene(runningScene());
    const Color4B red(255, 0, 0, 255);
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(320, 480)), red);
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(272, 432)), red);
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(375, 480)), Color4B::BLACK);
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(100, 100)), Color4B::BLACK);

    filter->move(Vec2(-220, -380));  // window now over (50..150, 50..150)
    canvas->drawScene(runningScene());
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(100, 100)), red);
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(320, 480)), Color4B::BLACK);

    // Inverting swaps the two areas: the window becomes a hole in the content, and the rest of the
    // content shows.
    filter->setInverted(true);
    canvas->drawScene(runningScene());
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(100, 100)), Color4B::BLACK);
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(320, 480)), red);
}

// --- joystick ---

class JoystickTest : public LensTest {
protected:
    // The stick is a base of 100 with a knob of 40, centred on (320, 200), so it covers 270 to 370
    // across and 150 to 250 up. It takes touches only after setActive, by which time the handler
    // is in place, so the first touch is already recorded.
    void SetUp() override {
        LensTest::SetUp();
        pictures.writeSolid("stick_base.png", 100, 100, Color4B(0, 0, 255, 255));
        pictures.writeSolid("stick_knob.png", 40, 40, Color4B::WHITE);
        stick = QZJoystick::createWithPath("stick_base.png", "stick_knob.png");
        ASSERT_NE(stick, nullptr);
        stick->setPosition(320, 200);
        runningScene()->addChild(stick);
        stick->setJoystickPositionChangeHandler(
            [this](const Vec2& now, const Vec2& before, QZJoystickEnum d) {
                calls.push_back({now, before, d});
            });
        stick->setActive();
    }
    // One call of the handler with its arguments. Offsets are measured from the middle of the
    // base, and y grows upwards.
    struct Call {
        Vec2 offset, previous;
        QZJoystickEnum direction;
    };
    std::vector<Call> calls;
    QZJoystick* stick = nullptr;
    const Vec2 centre{320, 200};
};

TEST_F(JoystickTest, BuildsTheKnobInTheMiddle) {
    EXPECT_EQ(stick->getKnob()->getParent(), stick);
    EXPECT_EQ(stick->getKnob()->getPosition(), Vec2(50, 50));
    // The knob's middle may travel over the base's diameter less the knob's own, 100 - 40 = 60,
    // which keeps the knob's rim inside the base.
    EXPECT_FLOAT_EQ(stick->getControlDiameter(), 60.f);
    EXPECT_EQ(stick->getVelocity(), Vec2(0, 0));
    EXPECT_EQ(stick->getDirection(), JOYSTICK_NONE);
    EXPECT_EQ(QZJoystick::createWithPath("stick_base.png", "missing_knob.png"), nullptr);
    EXPECT_EQ(QZJoystick::createWithFrameName("no_base.png", "no_knob.png"), nullptr);

    // Hiding the stick sets the knob's own flag as well as the stick's.
    stick->setVisibleJoystick(false);
    EXPECT_FALSE(stick->isVisible());
    EXPECT_FALSE(stick->getKnob()->isVisible());
}

TEST_F(JoystickTest, KnobStaysInsideTheBaseAndReportsTheDirection) {
    // R = 50, r = 20: the knob goes at most 30 from the middle.
    const float d = 30.f / std::sqrt(2.f);
    struct Case {
        Vec2 touch;  // from the middle
        Vec2 knob;
        QZJoystickEnum direction;
    };
    // A touch farther out than 30 is pulled back along its own line: (-45, 1) is 45.01 long, and
    // times 30 / 45.01 it becomes (-30, 0.67). Nearer touches are kept as they are. The last three
    // rows pin the sectors: (10, 3) at about 17 degrees is still right, (10, 6) at 31 is already
    // diagonal, and (4, 12) at 72 is up.
    const Case cases[] = {
        {{45, 0}, {30, 0}, JOYSTICK_RIGHT},         {{0, 45}, {0, 30}, JOYSTICK_UP},
        {{0, -45}, {0, -30}, JOYSTICK_DOWN},        {{-45, 1}, {-30, 0.67f}, JOYSTICK_LEFT},
        {{-40, -40}, {-d, -d}, JOYSTICK_LEFT_DOWN}, {{40, 40}, {d, d}, JOYSTICK_RIGHT_UP},
        {{-40, 40}, {-d, d}, JOYSTICK_LEFT_UP},     {{40, -40}, {d, -d}, JOYSTICK_RIGHT_DOWN},
        {{10, 3}, {10, 3}, JOYSTICK_RIGHT},         {{4, 12}, {4, 12}, JOYSTICK_UP},
        {{10, 6}, {10, 6}, JOYSTICK_RIGHT_UP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "touch " << c.touch.x << ", " << c.touch.y);
        // The release that ends a case is reported too, so it has to be cleared before the next
        // touch is counted. It also puts the offset back to zero, which is why every case starts
        // with a previous offset of (0, 0).
        calls.clear();
        touchDown(centre + c.touch);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_TRUE(calls[0].offset.fuzzyEquals(c.knob, 0.01f));
        EXPECT_EQ(calls[0].previous, Vec2(0, 0));
        EXPECT_EQ(calls[0].direction, c.direction);
        EXPECT_TRUE(stick->getVelocity().fuzzyEquals(c.knob, 0.01f));
        touchUp(centre + c.touch);
    }
}

TEST_F(JoystickTest, ADragReportsEachOffsetWithThePreviousOneAndTheReleaseResets) {
    touchDown(centre + Vec2(10, 0));
    touchMove(centre + Vec2(100, 0));  // far outside the base: still followed
    touchMove(centre + Vec2(0, 20));
    touchUp(centre + Vec2(0, 20));
    // One call for the touch, two for the moves and one for the release.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_TRUE(calls[1].offset.fuzzyEquals(Vec2(30, 0), 1e-4f));
    EXPECT_EQ(calls[1].previous, Vec2(10, 0));
    EXPECT_EQ(calls[2].offset, Vec2(0, 20));
    EXPECT_TRUE(calls[2].previous.fuzzyEquals(Vec2(30, 0), 1e-4f));
    EXPECT_EQ(calls[2].direction, JOYSTICK_UP);
    EXPECT_EQ(calls[3].offset, Vec2(0, 0));
    // On release the offset is reset before the handler is called, so the previous offset reads
    // (0, 0) too and not the last dragged (0, 20).
    EXPECT_EQ(calls[3].previous, Vec2(0, 0));
    EXPECT_EQ(calls[3].direction, JOYSTICK_NONE);
    EXPECT_EQ(stick->getKnob()->getPosition(), Vec2(50, 50));
    EXPECT_FALSE(stick->isTouching());
}

// A direction is changed only by an offset that falls clearly inside a sector. On a border, or in
// the middle where there is no angle, the handler gets the new offset together with the direction
// it had before.
TEST_F(JoystickTest, BordersAndTheMiddleKeepThePreviousDirection) {
    touchDown(centre);  // no angle yet
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].direction, JOYSTICK_NONE);
    touchMove(centre + Vec2(0, 20));
    touchMove(centre + Vec2(-20, 0));  // exactly 180 degrees: a border
    touchMove(centre);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].direction, JOYSTICK_UP);
    EXPECT_EQ(calls[2].offset, Vec2(-20, 0));
    EXPECT_EQ(calls[3].direction, JOYSTICK_UP);
    touchUp(centre);
    // The negative zero matters: it puts the angle at -180 degrees instead of 180, the other end
    // of the range, and that is a border as well. A y just below zero, as in the next line, is
    // already inside the left sector.
    EXPECT_EQ(QZJoystick::directionForOffset(Vec2(-1, -0.f), JOYSTICK_DOWN), JOYSTICK_DOWN) << "-180 degrees";
    EXPECT_EQ(QZJoystick::directionForOffset(Vec2(-1, -0.001f), JOYSTICK_DOWN), JOYSTICK_LEFT);
    EXPECT_EQ(QZJoystick::directionForOffset(Vec2(0, 0), JOYSTICK_LEFT_UP), JOYSTICK_LEFT_UP);
}

TEST_F(JoystickTest, TouchesOutsideTheBaseGoOnToOtherListeners) {
    int below = 0;
    auto* other = engine::EventListenerTouchOneByOne::create();
    other->onTouchBegan = [&below](engine::Touch*, engine::Event*) {
        ++below;
        return true;
    };
    // This listener comes after the stick, so it counts just the touches that the stick lets pass.
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(other, 1);
    // 55 is beyond the base's half width of 50. In the second touch both coordinates are below 50,
    // although the point is about 64 from the middle, so the base's square decides who gets the
    // touch, not its circle.
    touchDown(centre + Vec2(55, 0));
    touchUp(centre + Vec2(55, 0));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(below, 1);
    touchDown(centre + Vec2(45, 45));  // inside the square base, outside its circle: claimed
    touchUp(centre + Vec2(45, 45));
    EXPECT_EQ(below, 1);
    EXPECT_EQ(calls.size(), 2u);
    // The listener writes to a local variable of this test and has to be gone before that variable
    // is.
    director()->getEventDispatcher()->removeEventListener(other);
}

// Disabling in the middle of a drag acts like a release: the handler is told once of the zero
// offset and no direction. The rest of the same drag and a fresh touch then add no calls, so the
// count stays at two.
TEST_F(JoystickTest, DisableDuringADragReleasesTheKnobAndStopsListening) {
    touchDown(centre + Vec2(20, 0));
    stick->setDisable();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].offset, Vec2(0, 0));
    EXPECT_EQ(calls[1].direction, JOYSTICK_NONE);
    EXPECT_EQ(stick->getVelocity(), Vec2(0, 0));
    EXPECT_FALSE(stick->isActive());
    touchMove(centre + Vec2(25, 0));
    touchUp(centre + Vec2(25, 0));
    touchDown(centre + Vec2(20, 0));
    touchUp(centre + Vec2(20, 0));
    EXPECT_EQ(calls.size(), 2u);

    stick->setActive();
    stick->setActive();  // once only: a touch is reported once
    touchDown(centre + Vec2(20, 0));
    EXPECT_EQ(calls.size(), 3u);
    touchUp(centre + Vec2(20, 0));
}

// --- magnifier ---

class MagnifierTest : public LensTest {
protected:
    // The handle is a white 60 x 60 sprite and the content is green and as large as the screen, so
    // one colour tells whether a pixel shows the content.
    void SetUp() override {
        LensTest::SetUp();
        QZTouchableSprite* handle = QZTouchableSprite::create();
        handle->setTextureRect(Rect(0, 0, 60, 60));
        magnifier = QZMagnifier::create(handle, box(100, 100), box(640, 960, Color3B(0, 255, 0)));
        ASSERT_NE(magnifier, nullptr);
        runningScene()->addChild(magnifier);
    }
    QZMagnifier* magnifier = nullptr;
};

TEST_F(MagnifierTest, BuildsAnUnlimitedLensAtTwiceTheSizeAndTheHandleAtTheCentre) {
    QZFilter* filter = magnifier->getFilter();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->getParent(), magnifier);
    // The lens follows the handle, which may be dragged up to the edge, so the filter's own limit
    // is switched off here.
    EXPECT_FALSE(filter->getLimitedInScreen());
    EXPECT_EQ(magnifier->getHandShank()->getParent(), magnifier);
    EXPECT_EQ(magnifier->getHandShank()->getPosition(), Vec2(320, 480));
    EXPECT_FLOAT_EQ(filter->getContent()->getScale(), 2.f);
    EXPECT_EQ(magnifier->getZoomPosition(), Vec2(0.5f, 0.5f));
    magnifier->setZoomSize(3.f);
    EXPECT_FLOAT_EQ(filter->getContent()->getScale(), 3.f);

    EXPECT_EQ(QZMagnifier::create(nullptr, box(1, 1), box(1, 1)), nullptr);
    EXPECT_EQ(QZMagnifier::createWithPath("no_handle.png", "no_lens.png", "no_content.png"), nullptr);
    EXPECT_EQ(QZMagnifier::createWithFrameName("no_handle.png", "no_lens.png", "no_content.png"), nullptr);
}

// The zoom position is the lens's place as a fraction of the screen: 0.5 + 64 / 640 and 0.5 + 96 /
// 960 both give 0.6. It becomes the content's anchor, so that scaling happens about the point
// under the lens.
TEST_F(MagnifierTest, DraggingTheHandleMovesTheLensAndReanchorsTheContentUnderIt) {
    drag(Vec2(320, 480), Vec2(384, 576), 0.5);  // (+64, +96): a tenth of the screen each way
    EXPECT_EQ(magnifier->getHandShank()->getPosition(), Vec2(384, 576));
    QZFilter* filter = magnifier->getFilter();
    EXPECT_EQ(filter->getStencil()->getPosition(), Vec2(64, 96));
    const Vec2 z = magnifier->getZoomPosition();
    EXPECT_NEAR(z.x, 0.6f, 1e-5);
    EXPECT_NEAR(z.y, 0.6f, 1e-5);
    Sprite* content = filter->getContent();
    EXPECT_TRUE(content->getAnchorPoint().fuzzyEquals(Vec2(0.6f, 0.6f), 1e-5f));
    // Position q + (z - a) * c from (0, 0) and anchor (0.5, 0.5).
    EXPECT_TRUE(content->getPosition().fuzzyEquals(Vec2(64, 96), 1e-3f));

    // The green content, twice its size about the lens point, shows through the lens only.
    auto* canvas = engine::Canvas::create();
    canvas->setClearColor(Color4B::BLACK);
    // The handle has its middle at the very point whose colour is read next.
    magnifier->getHandShank()->setVisible(false);
    canvas->drawScene(runningScene());
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(384, 576)), Color4B(0, 255, 0, 255));
    // The lens now covers 334 to 434 across and 526 to 626 up, which leaves this point outside.
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(320, 460)), Color4B::BLACK);
}

TEST_F(MagnifierTest, TheMagnifierTakesEveryTouchAndOnlyTheHandleMovesIt) {
    int below = 0;
    auto* other = engine::EventListenerTouchOneByOne::create();
    other->onTouchBegan = [&below](engine::Touch*, engine::Event*) {
        ++below;
        return true;
    };
    // The layer lies beneath the magnifier in the scene, so its listener is asked after the
    // magnifier's own.
    engine::Layer* under = engine::Layer::create();
    runningScene()->addChild(under, -1);
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(other, under);

    drag(Vec2(100, 100), Vec2(150, 150), 0.2);  // away from the handle
    EXPECT_EQ(below, 0);
    EXPECT_EQ(magnifier->getHandShank()->getPosition(), Vec2(320, 480));

    magnifier->getHandShank()->setVisible(false);  // a hidden handle is not dragged
    drag(Vec2(320, 480), Vec2(350, 480), 0.2);
    EXPECT_EQ(magnifier->getHandShank()->getPosition(), Vec2(320, 480));
    EXPECT_EQ(below, 0);

    // With the magnifier gone the same kind of touch arrives below, which shows that the zeros
    // above came from the magnifier and not from a listener that was deaf.
    magnifier->removeFromParent();
    tap(Vec2(100, 100));
    EXPECT_EQ(below, 1);
}

// Each call adds its step to where the handle then stands, so two steps of (-20, 10) sum up to
// (-40, 20), and the lens moves by the same sum.
TEST_F(MagnifierTest, MoveMagnifierIsRelativeToTheHandle) {
    magnifier->moveMagnifier(Vec2(-20, 10));
    magnifier->moveMagnifier(Vec2(-20, 10));
    EXPECT_EQ(magnifier->getHandShank()->getPosition(), Vec2(280, 500));
    EXPECT_EQ(magnifier->getFilter()->getStencil()->getPosition(), Vec2(-40, 20));
}

TEST_F(MagnifierTest, SnapshotCopiesTheRunningSceneAtTheVisibleSize) {
    // Taken off the stage so that its content does not cover the red layer being copied.
    magnifier->removeFromParent();
    auto* red = engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 320, 960);
    runningScene()->addChild(red);
    Sprite* copy = magnifier->snapshot();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getContentSize(), engine::Size(640, 960));
    // The copy is drawn on its own, without a parent, so its lower left corner has to be its
    // origin for the pixels to match the scene's coordinates.
    copy->setAnchorPoint(Vec2(0, 0));
    auto* canvas = engine::Canvas::create();
    canvas->setClearColor(Color4B(0, 0, 255, 255));
    canvas->drawScene(copy);
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(100, 100)), Color4B(255, 0, 0, 255));
    // The red layer is 320 wide and ends left of this point.
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(500, 900)).r, 0);
}

}  // namespace
