/*
 * Runs the bubble-making tool logics against a patient armature with hand-stepped frames. Tests
 * make a tool from the fixture table, feed its logic touch moves or whole drags, and look at what
 * is left behind. A move yields a bubble only over an opaque pixel of the aimed bone's picture, so
 * some tests probe that hit test and others count bubbles. Outcomes are read from the logic's
 * result list, the layer's children and the recorded event lines. Rate limits, growth and fading
 * advance only when frames are stepped, so the steps between calls are part of each check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scheduler/Scheduler.h"
#include "libs/runtimetool/tool_core/BubbleLogics.h"
#include "libs/runtimetool/tool_core/RuntimeFactory.h"
#include "tests/game/libs/runtimetool/tool_logic/LogicTestSupport.h"

namespace logic_test {
namespace {

using Lines = std::vector<std::string>;

class BubbleLogicTest : public LogicTest {
protected:
    // One move per frame, each from and to `at` (the previous point decides).
    void movesAt(OperateLogic* logic, const engine::Vec2& at, int moves, int framesBetween = 1) {
        for (int i = 0; i < moves; ++i) {
            logic->touchMove(at, at);
            stepFrames(static_cast<unsigned int>(framesBetween));
        }
    }
};

TEST_F(BubbleLogicTest, PixelTestOfTheBonePicture) {
    auto* logic = logicOf<Logic_3>(makeTool("foam", patient));
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->getTarget(), patient);
    // The 40 x 20 picture is centred on the patient at (200, 300), so it spans x 180 to 220 and y
    // 290 to 310.
    EXPECT_EQ(logic->getBoneRect(), engine::Rect(180.f, 290.f, 40.f, 20.f));
    ASSERT_NE(logic->getPixelImage(), nullptr);
    EXPECT_EQ(logic->getImageWidth(), 40);
    EXPECT_EQ(logic->getImageHeight(), 20);

    // Opaque: the left half, the top row and the last column.
    const struct {
        // World y grows upwards while picture rows count down from the top. Point x 218.5 is 38.5
        // into the picture, column 38, which is clear. Point x 220 is 40 in, one past the last
        // column 39, and must still read column 39. In the same way y 308.5 is 1.5 below the top
        // edge and reads row 1, not the opaque row 0.
        engine::Vec2 point;
        bool inside;
        const char* what;
    } cases[] = {
        {{185.f, 300.f}, true, "left half"},
        {{180.f, 290.f}, true, "bottom-left corner"},
        {{210.f, 300.f}, false, "clear middle"},
        {{220.f, 300.f}, true, "right edge reads the last column"},
        {{218.5f, 300.f}, false, "the column before the last"},
        {{210.f, 310.f}, true, "top edge reads the top row"},
        {{210.f, 308.5f}, false, "the row below the top"},
        {{210.f, 290.f}, false, "bottom edge reads the bottom row"},
        {{179.9f, 300.f}, false, "left of the picture"},
        {{185.f, 310.1f}, false, "above the picture"},
    };
    for (const auto& c : cases) EXPECT_EQ(logic->isInRect(c.point), c.inside) << c.what;
}

TEST_F(BubbleLogicTest, AFrameOfASheetIsReadAsShownNotAsItsWholeTexture) {
    // The frame is the opaque right half of a texture whose left half is clear.
    auto* logic = logicOf<Logic_3>(makeTool("foam_sheet", patient));
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->getImageWidth(), 40);
    EXPECT_EQ(logic->getImageHeight(), 20);
    // Five units in is column 5 of the frame, which is column 45 of the texture and opaque. Read
    // from the whole texture it would be column 5, which is clear.
    EXPECT_TRUE(logic->isInRect({185.f, 400.f}));
    EXPECT_TRUE(logic->isInRect({215.f, 400.f}));
}

TEST_F(BubbleLogicTest, ScaledBonePictureForTheLargeBubbles) {
    auto* logic = logicOf<Logic_1_ext>(makeTool("soap", patient));
    ASSERT_NE(logic, nullptr);
    // The bone scale of (2, 1.5) turns 40 x 20 into 80 x 30, and the image size follows the size
    // on screen.
    EXPECT_EQ(logic->getBoneRect(), engine::Rect(160.f, 185.f, 80.f, 30.f));
    EXPECT_EQ(logic->getImageWidth(), 80);
    EXPECT_EQ(logic->getImageHeight(), 30);
    // Scaling back gives the source column: x 170 is 10 of 80 in, column 5, opaque; x 220 is 60
    // in, column 30, clear.
    EXPECT_TRUE(logic->isInRect({170.f, 195.f}));   // the picture's left half, scaled
    EXPECT_FALSE(logic->isInRect({220.f, 195.f}));  // its clear part
    EXPECT_TRUE(logic->isInRect({240.f, 195.f}));   // the last column on the right edge
}

TEST_F(BubbleLogicTest, BubbleRates) {
    const engine::Vec2 opaque{185.f, 300.f};
    const struct {
        const char* tool;
        int expected;  // bubbles after 10 moves, one per frame
        int z;
    } cases[] = {
        {"foam", 5, 0},      // one per 0.02 s: every second frame
        {"lather", 10, -1},  // one on every move
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        auto* logic = logicOf<Logic_3>(makeTool(c.tool, patient));
        ASSERT_NE(logic, nullptr);
        movesAt(logic, opaque, 10);
        ASSERT_EQ(static_cast<int>(logic->getResults().size()), c.expected);
        for (engine::Node* bubble : logic->getResults()) {
            EXPECT_EQ(bubble->getParent(), static_cast<engine::Node*>(layer));
            EXPECT_EQ(bubble->getLocalZOrder(), c.z);
            EXPECT_EQ(bubble->getPosition(), opaque);
        }
        // A move over the clear part of the picture makes none.
        stepFrames(3);
        // The frames stepped just before let the interval run out, so it is the clear pixel that
        // stops the bubbles here and not the rate limit.
        movesAt(logic, {210.f, 300.f}, 4);
        EXPECT_EQ(static_cast<int>(logic->getResults().size()), c.expected);
        logic->clearResults();
    }
}

TEST_F(BubbleLogicTest, BubblesGrowFromATenth) {
    auto* foam = logicOf<Logic_3>(makeTool("foam", patient));
    auto* soap = logicOf<Logic_1_ext>(makeTool("soap", patient));
    ASSERT_TRUE(foam && soap);
    foam->touchMove({185.f, 300.f}, {185.f, 300.f});
    soap->touchMove({170.f, 195.f}, {170.f, 195.f});
    ASSERT_EQ(foam->getResults().size(), 1u);
    ASSERT_EQ(soap->getResults().size(), 1u);
    engine::Node* small = foam->getResults().front();
    engine::Node* large = soap->getResults().front();
    EXPECT_FLOAT_EQ(small->getScale(), 0.1f);
    EXPECT_FLOAT_EQ(large->getScale(), 0.1f);
    step(0.15);  // the large bubble has grown (0.1 s), the small one not yet (0.3 s)
    EXPECT_LT(small->getScale(), 1.f);
    // The large bubble's final scale is not fixed, so only its range and its grid are checked: it
    // must be a whole number of tenths. A scale of 0.7 gives 7 after the multiplication; 0.75
    // would give 7.5 and fail. The tolerances absorb float rounding.
    const float target = large->getScale();
    EXPECT_GE(target, 0.5f - 1e-4f);
    EXPECT_LE(target, 1.4f + 1e-4f);
    EXPECT_NEAR(target * 10.f, std::round(target * 10.f), 1e-3f);
    // Brings the total to 0.35 s, past the small bubble's 0.3 s.
    step(0.2);
    EXPECT_FLOAT_EQ(small->getScale(), 1.f);
}

TEST_F(BubbleLogicTest, LargeBubblesStopAt151UntilCleared) {
    auto* logic = logicOf<Logic_1_ext>(makeTool("soap", patient));
    ASSERT_NE(logic, nullptr);
    // Nine more moves than the limit, so the count stops because of the limit and not because the
    // moves ran out.
    movesAt(logic, {170.f, 195.f}, 160, 2);  // two frames apart: the interval never holds one back
    EXPECT_EQ(logic->getResults().size(), 151u);
    EXPECT_EQ(bubblesInLayer(), 151);

    // Clearing empties the result list at once, but the nodes stay in the layer until their fade
    // ends. The two counts therefore differ for a while, and a new bubble is possible again
    // afterwards.
    logic->clearResults();
    EXPECT_TRUE(logic->getResults().empty());
    EXPECT_EQ(bubblesInLayer(), 151);  // fading out
    step(0.35);
    EXPECT_EQ(bubblesInLayer(), 0);
    movesAt(logic, {170.f, 195.f}, 1);
    EXPECT_EQ(logic->getResults().size(), 1u);
}

TEST_F(BubbleLogicTest, EndOfTouchReportsTheBone) {
    QZTool* tool = makeTool("foam", patient);
    auto* logic = logicOf<Logic_3>(tool);
    ASSERT_NE(logic, nullptr);
    logic->touchDown({185.f, 300.f});
    logic->touchMove({185.f, 300.f}, {186.f, 300.f});
    // The listener also hears begin and move events, so an empty log shows that neither the touch
    // down nor the move sent one.
    EXPECT_TRUE(events.lines.empty());
    logic->touchEnd({186.f, 300.f});
    EXPECT_EQ(events.lines, Lines{"logic_done foam skin"});
}

TEST_F(BubbleLogicTest, WithoutAnArmatureOnlyTheEventRemains) {
    for (const char* name : {"foam", "soap", "lather"}) {
        SCOPED_TRACE(name);
        // The log is shared by the whole test, so it is emptied for each tool; otherwise the count
        // of one below would include earlier tools.
        events.lines.clear();
        QZTool* tool = makeTool(name, layer);  // a node, not an armature
        auto* logic = logicOf<Logic_3>(tool);
        ASSERT_NE(logic, nullptr);
        EXPECT_EQ(logic->getTarget(), nullptr);
        EXPECT_EQ(logic->getPixelImage(), nullptr);
        movesAt(logic, {185.f, 300.f}, 4);
        EXPECT_TRUE(logic->getResults().empty());
        logic->touchEnd({185.f, 300.f});
        EXPECT_EQ(events.lines.size(), 1u);
    }
}

TEST_F(BubbleLogicTest, AWrongBoneNameIsAssertedAndGivesNoPicture) {
    QZTool* tool = nullptr;
    // The assertion fires while the tool is being registered, so the whole creation runs inside
    // the lambda. The pointer is declared outside it because the tool must still exist and be
    // usable afterwards.
    expectAssertion([&] { tool = makeTool("wrong_bone", patient); }, "操作逻辑的中的骨骼名称有误");
    EXPECT_TRUE(logContains("Assert failed: 操作逻辑的中的骨骼名称有误"));
    auto* logic = logicOf<Logic_3>(tool);
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->getPixelImage(), nullptr);
    movesAt(logic, {185.f, 300.f}, 3);
    EXPECT_TRUE(logic->getResults().empty());

    // Aimed at a bone without a picture afterwards: no assertion, still no picture.
    tool->m_pToolBean->m_boneName = "empty";
    // The bean is changed in place; this call makes the logic take up the new bone name.
    tool->setLogicData(tool->m_pToolBean);
    EXPECT_EQ(logic->getPixelImage(), nullptr);
}

TEST_F(BubbleLogicTest, ANewBoneReplacesThePicture) {
    QZTool* tool = makeTool("foam", patient);
    auto* logic = logicOf<Logic_3>(tool);
    ASSERT_NE(logic, nullptr);
    tool->m_pToolBean->m_boneName = "sheet";
    tool->setLogicData(tool->m_pToolBean);
    EXPECT_EQ(logic->getBoneRect(), engine::Rect(180.f, 390.f, 40.f, 20.f));
    // This point was opaque on "skin" but lies outside the box of "sheet", so a hit would mean
    // that the old box was still in use.
    EXPECT_FALSE(logic->isInRect({185.f, 300.f}));
    EXPECT_TRUE(logic->isInRect({215.f, 400.f}));
    // Without a target the old picture is dropped.
    tool->m_pToolBean->m_pTarget = nullptr;
    tool->setLogicData(tool->m_pToolBean);
    EXPECT_EQ(logic->getPixelImage(), nullptr);
    // The same point was a hit a moment ago, so only the dropped picture can explain the miss.
    EXPECT_FALSE(logic->isInRect({215.f, 400.f}));
}

TEST_F(BubbleLogicTest, AMissingBubblePictureTriesAgainOnTheNextMove) {
    auto* logic = logicOf<Logic_3>(makeTool("no_bubble", patient));
    ASSERT_NE(logic, nullptr);
    logic->touchMove({185.f, 300.f}, {185.f, 300.f});
    EXPECT_TRUE(logic->getResults().empty());
    // A failed creation must leave the logic ready and start no timer, or the next move would be
    // held back although no bubble was made.
    EXPECT_TRUE(logic->getCanCreate());
    EXPECT_TRUE(logContains("missing_bubble.png"));
    EXPECT_FALSE(director()->getScheduler()->isScheduled("canCreateBubbles", logic));
}

TEST_F(BubbleLogicTest, TheRearmTimerEndsWithTheLogic) {
    auto* logic = dynamic_cast<Logic_3*>(RuntimeFactory::getInstance()->getRuntimeByName("Logic_3"));
    ASSERT_NE(logic, nullptr);
    // The reference has to be taken before the frame is stepped. After that it is the only one
    // left, so the release further down destroys the logic at a known moment.
    logic->retain();
    stepFrames(1);  // only this test holds it now
    ToolBean* bean = ToolBean::create();
    bean->m_pTarget = patient;
    bean->m_boneName = "skin";
    bean->m_targetPath = "bubble.png";
    // There is no tool here, so the layer and a hand-filled bean are passed to the logic directly.
    logic->setToolAndNode(nullptr, layer);
    logic->setData(bean);
    logic->createBubbles({185.f, 300.f});
    ASSERT_EQ(logic->getResults().size(), 1u);
    // The address is kept as the scheduler's key. After the release it is only compared, never
    // dereferenced.
    const void* target = logic;
    EXPECT_TRUE(director()->getScheduler()->isScheduled("canCreateBubbles", target));
    logic->release();
    EXPECT_FALSE(director()->getScheduler()->isScheduled("canCreateBubbles", target));
    // Gives a timer that had outlived the logic the chance to fire into freed memory.
    stepFrames(3);
    EXPECT_EQ(bubblesInLayer(), 1);  // the bubble stays in the layer
}

TEST_F(BubbleLogicTest, PaintingByDraggingTheTool) {
    QZTool* tool = makeTool("foam", patient);
    ASSERT_NE(tool, nullptr);
    stepFrames(1);
    // Down on the tool, over to the picture's opaque half, scrub there, lift.
    engine::Vec2 finger = kToolAt;
    touchDown(finger);
    const engine::Vec2 goal{188.f, 300.f};
    // Each step moves the finger by (4.4, -25). Step 19 is at y 325, still above the picture's top
    // edge at 310, so the finger enters the picture only on step 20.
    for (int i = 1; i <= 20; ++i) {
        touchMove(kToolAt + (goal - kToolAt) * (static_cast<float>(i) / 20.f));
        stepFrames(1);
    }
    for (int i = 0; i < 20; ++i) {
        // The offsets stay within 0 to 4 and 0 to 2, which keeps the finger at x 188 to 192,
        // inside the opaque left half. The last one is (192, 301), where the touch is lifted.
        finger = goal + engine::Vec2(static_cast<float>(i % 5), static_cast<float>(i % 3));
        touchMove(finger);
        stepFrames(1);
    }
    touchUp(finger);
    auto* logic = logicOf<Logic_3>(tool);
    ASSERT_NE(logic, nullptr);
    // Twenty scrubbing moves at one bubble every second frame make about ten; one either way
    // allows for where the interval starts.
    EXPECT_GE(logic->getResults().size(), 9u);
    EXPECT_LE(logic->getResults().size(), 11u);
    for (engine::Node* bubble : logic->getResults()) {
        EXPECT_TRUE(logic->isInRect(bubble->getPosition()));
        EXPECT_EQ(bubble->getParent(), static_cast<engine::Node*>(layer));
    }
    EXPECT_EQ(events.lines, Lines{"logic_done foam skin"});
}

}  // namespace
}  // namespace logic_test
