/*
 * Checks the placing of nodes on screens of differing shapes: the adapter's design resolution and
 * offset, positions measured from borders or from another node, the visible rectangle, and touch
 * hits. The tests resize the view's frame and compare the results with values worked out by hand.
 * The adapter keeps the offset from its last set-up, while the visible rectangle follows the view,
 * and one test sets the two apart on purpose to tell which of them a rule uses.
 */
#include "libs/AdapterScreen.h"

#include <gtest/gtest.h>

#include "engine/events/Touch.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Node.h"
#include "libs/TouchUtils.h"
#include "libs/VisibleRect.h"
#include "tests/support/EngineTest.h"

using engine::Node;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;

namespace {

class AdapterScreenTest : public clinic::test::EngineTest {
protected:
    // A shared instance whose offset stays until the next set-up, so a test that reads the offset
    // calls frame() first.
    AdapterScreen* adapter = AdapterScreen::getInstance();
    // The frame size has to be set before the adapter runs, because the design resolution is
    // worked out from the frame's aspect.
    void frame(float w, float h) {
        view()->setFrameSize(w, h);
        adapter->setUpScreenAdapter(640, 960);
    }
};

// The tolerance of 0.01 leaves room for expected values rounded to two decimals, such as 88.89;
// `what` names the failing case.
void expectNear(const Vec2& a, const Vec2& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-2f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-2f) << what;
}

TEST_F(AdapterScreenTest, DesignResolutionKeepsTheFramesAspectAndStoresTheOffset) {
    struct Case {
        Size frame;
        Size design;
        Vec2 offset;
    };
    // The side that is too short for the frame's aspect grows, and the offset is half the growth.
    // For 1080x1920 the width stays 640, the height becomes 640 * 1920 / 1080 = 1137.78, and
    // (1137.78 - 960) / 2 = 88.89. For 1536x2048 the width grows to 720, giving (720 - 640) / 2 =
    // 40.
    const Case cases[] = {
        {{1080, 1920}, {640, 1137.78f}, {0, 88.89f}},
        {{1536, 2048}, {720, 960}, {40, 0}},
        {{640, 960}, {640, 960}, {0, 0}},
        {{1280, 1920}, {640, 960}, {0, 0}},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.frame.width) + "x" + std::to_string(c.frame.height);
        frame(c.frame.width, c.frame.height);
        EXPECT_EQ(view()->getResolutionPolicy(), engine::ResolutionPolicy::NO_BORDER);
        EXPECT_NEAR(director()->getWinSize().width, c.design.width, 1e-2) << what;
        EXPECT_NEAR(director()->getWinSize().height, c.design.height, 1e-2) << what;
        expectNear(adapter->m_offset, c.offset, what);
        // Stays the size that was asked for, even when the window's design resolution has grown.
        EXPECT_EQ(adapter->m_designSize, Size(640, 960));
        // The whole design area is visible: the visible rect is the window.
        expectNear(director()->getVisibleOrigin(), Vec2(0, 0), what);
    }
}

TEST_F(AdapterScreenTest, GetPositionAppliesTheFirstBitOfEachAxis) {
    frame(1080, 1920);  // offset (0, 88.89), visible 640 x 1137.78 at (0, 0)
    // A visible origin off zero tells the edge rules apart from the design rule.
    view()->setDesignResolutionSize(640, 960, engine::ResolutionPolicy::NO_BORDER);  // origin (50, 0), 540 wide
    struct Case {
        const char* what;
        int bx, by;
        Vec2 expected;
    };
    // Still (1137.78 - 960) / 2 from frame(), since changing the view directly does not set the
    // adapter up again.
    const float oy = 88.8889f;
    const Case cases[] = {
        {"design on both", BORDER_DESIGN, BORDER_DESIGN, {10, 20 + oy}},
        {"left / bottom", BORDER_LEFT, BORDER_BOTTOM, {60, 20}},
        {"right / top", BORDER_RIGHT, BORDER_TOP, {50 + 540 - 10, 960 - 20}},
        {"no bits: absolute", 0, 0, {10, 20}},
        {"1 and 4 on x: only 1", BORDER_DESIGN | BORDER_RIGHT, 0, {10, 20}},
        {"2 and 4 on x: only 2", BORDER_LEFT | BORDER_RIGHT, 0, {60, 20}},
        {"16 and 8 on y: only 16", 0, BORDER_BOTTOM | BORDER_TOP, {10, 20}},
        {"other axis bits ignored", BORDER_TOP | BORDER_BOTTOM, BORDER_LEFT | BORDER_RIGHT, {10, 20}},
    };
    // Left adds to the visible origin, 50 + 10 = 60, and right subtracts from the far edge, 590 -
    // 10 = 580. Where two bits meet on x, design wins over right and left over right; on y, bottom
    // wins over top, giving 20 and not 940. Bits meant for the other axis count as none.
    for (const Case& c : cases) expectNear(_G_GetPosition(10, 20, c.bx, c.by), c.expected, c.what);

    RefPtr<Node> n = Node::create();
    n->setAnchorPoint(Vec2(0.3f, 0.3f));
    _G_SetPosition(n.get(), 0, 0, BORDER_RIGHT, BORDER_BOTTOM);
    expectNear(n->getPosition(), Vec2(590, 0), "anchor on the visible right edge");
    EXPECT_EQ(n->getAnchorPoint(), Vec2(0.3f, 0.3f)) << "the anchor is not touched";
    // Unlike _G_SetPosition, this call also sets the anchor it is given.
    adapter->setExactPosition(n.get(), 10, 20, Vec2(1, 0), BORDER_LEFT, BORDER_BOTTOM);
    EXPECT_EQ(n->getAnchorPoint(), Vec2(1, 0));
    expectNear(n->getPosition(), Vec2(60, 20), "exact position");
}

TEST_F(AdapterScreenTest, SetPositionByNodeAndCentres) {
    RefPtr<Node> ref = Node::create();
    ref->setContentSize(Size(100, 40));
    ref->setAnchorPoint(Vec2(0.5f, 0.5f));
    ref->setPosition(300, 400);
    RefPtr<Node> n = Node::create();
    n->setContentSize(Size(20, 10));
    n->setAnchorPoint(Vec2(0, 0));
    struct Case {
        int type;
        Vec2 expected;
    };
    // The reference reaches 50 to each side and 20 up and down from its centre, and the node lies
    // wholly right of and above its own anchor. On the left its full width counts, 300 - 50 - 20 -
    // 5 = 225; on the right none of it does, 300 + 50 + 5 = 355. Left wins over right, and no bits
    // at all yield the origin.
    const Case cases[] = {
        {kRelativeLocationLeft, {300 - 50 - 20 - 5, 400}},
        {kRelativeLocationTop, {300, 400 + 20 + 0 + 5}},
        {kRelativeLocationRight, {300 + 50 + 0 + 5, 400}},
        {kRelativeLocationBottom, {300, 400 - 20 - 10 - 5}},
        {kRelativeLocationLeft | kRelativeLocationRight, {300 - 50 - 20 - 5, 400}},
        {0, {0, 0}},
    };
    for (const Case& c : cases) {
        // Moves the node off the last result, so the case without bits proves that it is really
        // put at (0, 0) and not left alone.
        n->setPosition(1, 1);
        const Vec2 got = adapter->setPositionByNode(n.get(), ref.get(), 5, c.type);
        expectNear(got, c.expected, std::to_string(c.type));
        expectNear(n->getPosition(), c.expected, std::to_string(c.type));
    }
    // Half of 20x10 plus (2, -1) is (12, 4); with the scale counted it would be (32, 14).
    n->setScale(3.f);
    EXPECT_EQ(_G_GetCenterOfNode(n.get(), 2, -1), Vec2(12, 4)) << "unscaled content size";
    EXPECT_EQ(adapter->getCenterFromNode(n.get(), 2, -1), Vec2(12, 4));
}

TEST_F(AdapterScreenTest, VisibleRectFollowsTheView) {
    // The view scales by the larger ratio, 1920 / 960 = 2, so 1080 / 2 = 540 of the 640 units
    // show, starting at (640 - 540) / 2 = 50.
    view()->setFrameSize(1080, 1920);
    view()->setDesignResolutionSize(640, 960, engine::ResolutionPolicy::NO_BORDER);
    EXPECT_EQ(VisibleRect::getVisibleRect(), engine::Rect(50, 0, 540, 960));
    expectNear(VisibleRect::left(), Vec2(50, 480), "left");
    expectNear(VisibleRect::right(), Vec2(590, 480), "right");
    expectNear(VisibleRect::top(), Vec2(320, 960), "top");
    expectNear(VisibleRect::bottom(), Vec2(320, 0), "bottom");
    expectNear(VisibleRect::center(), Vec2(320, 480), "center");
    expectNear(VisibleRect::leftTop(), Vec2(50, 960), "leftTop");
    expectNear(VisibleRect::rightTop(), Vec2(590, 960), "rightTop");
    expectNear(VisibleRect::leftBottom(), Vec2(50, 0), "leftBottom");
    expectNear(VisibleRect::rightBottom(), Vec2(590, 0), "rightBottom");
    // Only the frame changes here; the design size and policy stay, and at this aspect nothing is
    // cut off.
    view()->setFrameSize(640, 960);
    EXPECT_EQ(VisibleRect::visibleSize(), Size(640, 960));
    EXPECT_EQ(VisibleRect::s_visibleRect, engine::Rect(0, 0, 640, 960));
}

TEST_F(AdapterScreenTest, TouchInNodeIncludesTheEdges) {
    RefPtr<Node> n = Node::create();
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(200, 200);
    n->setScale(2.f);  // world box (100, 150) to (300, 250)
    struct Case {
        Vec2 at;
        bool inside;
    };
    // The first three points are the centre and two opposite corners, which count as inside; the
    // last two lie half a unit beyond the left and top edges.
    const Case cases[] = {{{200, 200}, true},  {{100, 150}, true},  {{300, 250}, true},
                          {{99.5f, 200}, false}, {{200, 250.5f}, false}};
    for (const Case& c : cases) {
        engine::Touch touch;
        touch.setTouchInfo(0, c.at);
        EXPECT_EQ(TouchUtils::checkTouchInNode(&touch, n.get()), c.inside) << c.at.x << "," << c.at.y;
    }
    // A null touch is a plain miss, not an error.
    EXPECT_FALSE(TouchUtils::checkTouchInNode(nullptr, n.get()));
}

}  // namespace
