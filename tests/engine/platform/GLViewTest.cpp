/*
 * Checks how a view turns a frame size, a design size and a resolution policy into scales, a
 * visible size and a visible origin. A table of cases sets the frame first and the design second
 * on a new view and compares the results within small tolerances. Other tests check that the
 * director passes on the values of its view, that bad sizes change nothing, and that the scissor
 * rectangle is stored.
 */
#include "engine/platform/GLView.h"

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "tests/support/EngineTest.h"

using engine::GLView;
using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;

namespace clinic {
namespace test {
namespace {

class GLViewTest : public EngineTest {};

TEST_F(GLViewTest, DefaultsAndCreateWithRect) {
    GLView* v = GLView::create("My Game");
    EXPECT_EQ(v->getViewName(), "My Game");
    EXPECT_EQ(v->getFrameSize(), Size(640, 960));
    EXPECT_EQ(v->getDesignResolutionSize(), Size(640, 960));
    EXPECT_EQ(v->getVisibleSize(), Size(640, 960));
    EXPECT_EQ(v->getVisibleOrigin(), Vec2(0, 0));
    GLView* r = GLView::createWithRect("r", engine::Rect(0, 0, 320, 480), 2.f);
    EXPECT_EQ(r->getFrameSize(), Size(640, 960));
}

TEST_F(GLViewTest, ResolutionPolicies) {
    // The design field is what a case requests and expectDesign what the view then reports; the
    // two differ where a fixed policy recomputes one side.
    struct Case {
        const char* what;
        Size frame, design;
        ResolutionPolicy policy;
        Size expectDesign, visible;
        Vec2 origin;
        float scaleX, scaleY;
    };
    // A 640 x 960 design on a 1080 x 1920 frame scales by 1080 / 640 = 1.6875 across and 1920 /
    // 960 = 2 down. NO_BORDER takes the larger, so 1080 / 2 = 540 units stay visible and the
    // origin moves in by (640 - 540) / 2 = 50. SHOW_ALL takes the smaller and EXACT_FIT keeps
    // both. FIXED_WIDTH keeps 640 and derives the height, 1920 / 1.6875 = 1137.78, reported as
    // 1138.
    const Case cases[] = {
        // The launch adaptation: design (fw / s, fh / s) with s = min(fw / 640, fh / 960).
        {"tall phone", {1080, 1920}, {1080 / 1.6875f, 1920 / 1.6875f}, ResolutionPolicy::NO_BORDER,
         {640, 1137.7778f}, {640, 1137.7778f}, {0, 0}, 1.6875f, 1.6875f},
        {"tablet", {1536, 2048}, {1536 / 2.1333333f, 2048 / 2.1333333f}, ResolutionPolicy::NO_BORDER, {720, 960},
         {720, 960}, {0, 0}, 2.1333333f, 2.1333333f},
        {"no border cuts the short side", {1080, 1920}, {640, 960}, ResolutionPolicy::NO_BORDER, {640, 960},
         {540, 960}, {50, 0}, 2.f, 2.f},
        {"show all", {1080, 1920}, {640, 960}, ResolutionPolicy::SHOW_ALL, {640, 960}, {640, 960}, {0, 0}, 1.6875f,
         1.6875f},
        {"exact fit", {1080, 1920}, {640, 960}, ResolutionPolicy::EXACT_FIT, {640, 960}, {640, 960}, {0, 0}, 1.6875f,
         2.f},
        {"fixed width", {1080, 1920}, {640, 960}, ResolutionPolicy::FIXED_WIDTH, {640, 1138}, {640, 1138}, {0, 0},
         1.6875f, 1.6875f},
        {"fixed height", {1080, 1920}, {640, 960}, ResolutionPolicy::FIXED_HEIGHT, {540, 960}, {540, 960}, {0, 0},
         2.f, 2.f},
    };
    for (const Case& c : cases) {
        GLView* v = GLView::create("v");
        v->setFrameSize(c.frame.width, c.frame.height);
        v->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        EXPECT_NEAR(v->getDesignResolutionSize().width, c.expectDesign.width, 1e-3) << c.what;
        EXPECT_NEAR(v->getDesignResolutionSize().height, c.expectDesign.height, 1e-3) << c.what;
        EXPECT_NEAR(v->getVisibleSize().width, c.visible.width, 1e-3) << c.what;
        EXPECT_NEAR(v->getVisibleSize().height, c.visible.height, 1e-3) << c.what;
        EXPECT_NEAR(v->getVisibleOrigin().x, c.origin.x, 1e-3) << c.what;
        EXPECT_NEAR(v->getVisibleOrigin().y, c.origin.y, 1e-3) << c.what;
        EXPECT_NEAR(v->getScaleX(), c.scaleX, 1e-4) << c.what;
        EXPECT_NEAR(v->getScaleY(), c.scaleY, 1e-4) << c.what;
    }
}

TEST_F(GLViewTest, TheDirectorReportsTheViewsSizes) {
    GLView* v = view();
    v->setFrameSize(1080, 1920);
    v->setDesignResolutionSize(640, 960, ResolutionPolicy::NO_BORDER);
    // The window size is the design size, not the 1080 x 1920 frame.
    EXPECT_EQ(director()->getWinSize(), Size(640, 960));
    EXPECT_NEAR(director()->getVisibleSize().width, 540, 1e-3);
    EXPECT_NEAR(director()->getVisibleOrigin().x, 50, 1e-3);
    // A frame change re-applies the policy.
    v->setFrameSize(640, 960);
    EXPECT_EQ(director()->getVisibleSize(), Size(640, 960));
}

TEST_F(GLViewTest, BadSizesAreRefusedAndScissorIsKept) {
    GLView* v = GLView::create("v");
    // One zero or negative side is enough to refuse the call; the earlier sizes stay in force and
    // the refusal is logged.
    v->setDesignResolutionSize(0, 960, ResolutionPolicy::NO_BORDER);
    v->setFrameSize(-1, 10);
    EXPECT_EQ(v->getDesignResolutionSize(), Size(640, 960));
    EXPECT_EQ(v->getFrameSize(), Size(640, 960));
    EXPECT_TRUE(logContains("invalid"));

    EXPECT_FALSE(v->isScissorEnabled());
    v->setScissorInPoints(10, 20, 30, 40);
    v->enableScissor();
    EXPECT_TRUE(v->isScissorEnabled());
    EXPECT_EQ(v->getScissorRect(), engine::Rect(10, 20, 30, 40));
    v->disableScissor();
    EXPECT_FALSE(v->isScissorEnabled());
}

}  // namespace
}  // namespace test
}  // namespace clinic
