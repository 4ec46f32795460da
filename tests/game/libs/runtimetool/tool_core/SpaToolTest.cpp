/*
 * Tests SpaTool, a draggable tool that swaps between normal, select and use pictures and reports
 * its movements through callbacks. The fixture places one tool on the layer, records what its
 * callbacks deliver, and puts a second layer underneath to count the touches the tool lets
 * through. Tests then send touches, or call the rectangle checks directly, and compare the
 * recorded order of events. Named rectangles, added by hand or taken from an armature's bones,
 * turn movement into enter, move-in and leave events, with one rectangle current at a time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "libs/runtimetool/SpaTool.h"
#include "tests/game/libs/runtimetool/tool_core/ToolTestSupport.h"

using engine::Rect;
using engine::Vec2;

namespace tool_test {
namespace {

// A drag tool of the fixture frames (normal 60 x 40, select 50 x 30, use 40 x 80) centred at
// (100, 100), held at 0.8 of the use picture's height and reporting its top middle: reported
// points lie 16 above the finger.
class SpaToolTest : public ToolTest {
protected:
    void SetUp() override {
        // The base set-up has to run first: the running scene and the layer used below come from
        // it.
        ToolTest::SetUp();
        below = engine::Layer::create();
        runningScene()->addChild(below, -1);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // Increments the counter and returns true in one expression, so the layer below claims
        // each touch that reaches it.
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) { return ++touchesBelow > 0; };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);

        tool = SpaTool::createWithSpriteFrameName("n.png", "s.png", "u.png");
        ASSERT_NE(tool, nullptr);
        tool->setPosition(100.f, 100.f);
        tool->setDragPoint(Vec2(0.5f, 0.8f));
        // The use picture is 80 high, so the response point lies 80 x (1.0 - 0.8) = 16 above the
        // drag point that sits under the finger.
        tool->setResponsePoint(Vec2(0.5f, 1.f));
        layer->addChild(tool);
        tool->m_onToolDown = [this](SpaTool*, const Vec2& p) { record("down", p); };
        tool->m_onToolUp = [this](SpaTool*, const Vec2& p) { record("up", p); };
        tool->m_onToolMove = [this](SpaTool*, const Vec2& a, const Vec2& b) { moves.emplace_back(a, b); };
        tool->m_onEnterRect = [this](SpaTool*, const std::string& r, const Vec2& p) {
            record("enter " + r, p);
        };
        tool->m_onMoveInRect = [this](SpaTool*, const std::string& r, const Vec2& p) {
            record("in " + r, p);
        };
        tool->m_onLeaveRect = [this](SpaTool*, const std::string& r, const Vec2& p) {
            record("leave " + r, p);
        };
        stepFrames(1);
    }
    // Both lists grow together, so points[i] is the position reported with events[i]. Plain moves
    // go to their own list and do not shift these indices.
    void record(const std::string& what, const Vec2& p) {
        events.push_back(what);
        points.push_back(p);
    }

    SpaTool* tool = nullptr;
    engine::Layer* below = nullptr;
    int touchesBelow = 0;
    std::vector<std::string> events;
    std::vector<Vec2> points;
    std::vector<std::pair<Vec2, Vec2>> moves;
};

TEST_F(SpaToolTest, BuiltFromThreePicturesShowingTheNormalOne) {
    EXPECT_EQ(tool->getContentSize(), engine::Size(60.f, 40.f));
    EXPECT_EQ(tool->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The size comes from the normal picture, and the normal and select pictures both sit at its
    // centre, (60 / 2, 40 / 2).
    EXPECT_EQ(tool->m_pNormalSprite->getPosition(), Vec2(30.f, 20.f));
    EXPECT_EQ(tool->m_pSelectSprite->getPosition(), Vec2(30.f, 20.f));
    EXPECT_EQ(tool->m_pUseSprite->getAnchorPoint(), Vec2(0.5f, 0.8f));
    EXPECT_TRUE(tool->m_pNormalSprite->isVisible());
    EXPECT_FALSE(tool->m_pSelectSprite->isVisible());
    EXPECT_FALSE(tool->m_pUseSprite->isVisible());
    EXPECT_EQ(tool->getTouchNode(), tool->m_pNormalSprite);

    // An empty name and an unknown frame both make creation fail with null for the normal picture,
    // while the other two names may be empty.
    EXPECT_EQ(SpaTool::createWithSpriteFrameName("", "s.png", "u.png"), nullptr);
    EXPECT_TRUE(logContains("normal image shold not be nullptr!"));
    EXPECT_EQ(SpaTool::createWithSpriteFrameName("missing.png", "s.png", "u.png"), nullptr);
    ASSERT_NE(SpaTool::createWithSpriteFrameName("n.png", "", ""), nullptr)
        << "only the normal picture is needed";
}

TEST_F(SpaToolTest, ATakenTouchReportsPointsAboveTheFingerAndEndsInTheNormalLook) {
    touchDown(Vec2(110.f, 95.f));
    EXPECT_EQ(touchesBelow, 0);
    EXPECT_FALSE(tool->m_pNormalSprite->isVisible());
    EXPECT_TRUE(tool->m_pSelectSprite->isVisible());
    EXPECT_TRUE(tool->m_pUseSprite->isVisible());
    // The tool's lower left corner is at (100 - 30, 100 - 20) = (70, 80), so a finger at (110, 95)
    // is (40, 15) in its space.
    EXPECT_EQ(tool->m_pUseSprite->getPosition(), Vec2(40.f, 15.f)) << "under the finger, in the tool's space";
    touchMove(Vec2(150.f, 200.f));
    EXPECT_EQ(tool->m_pUseSprite->getPosition(), Vec2(80.f, 120.f));
    ASSERT_EQ(moves.size(), 1u);
    // A move reports the previous and the current response point, each 16 above its finger
    // position: 95 + 16 = 111 and 200 + 16 = 216.
    EXPECT_EQ(moves[0].first, Vec2(110.f, 111.f));
    EXPECT_EQ(moves[0].second, Vec2(150.f, 216.f));
    touchUp(Vec2(150.f, 200.f));
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(points[0], Vec2(110.f, 111.f));
    EXPECT_EQ(points[1], Vec2(150.f, 216.f));
    EXPECT_TRUE(tool->m_pNormalSprite->isVisible());
    EXPECT_FALSE(tool->m_pUseSprite->isVisible());
    EXPECT_EQ(tool->m_pUseSprite->getPosition(), Vec2(80.f, 120.f)) << "it stays where it was, hidden";
}

TEST_F(SpaToolTest, TouchesItDoesNotTakeFallThrough) {
    struct Case {
        const char* what;
        Vec2 at;
        bool enabled;
        bool parentVisible;
    };
    // The normal picture spans x from 70 to 130, so 131 is just outside. The other two cases touch
    // the centre, so only the disabled tool or the hidden parent can explain the refusal.
    for (const Case& c : {Case{"outside the picture", Vec2(131.f, 100.f), true, true},
                          Case{"disabled", Vec2(100.f, 100.f), false, true},
                          Case{"parent hidden", Vec2(100.f, 100.f), true, false}}) {
        // Reset for each case, so that the count of 1 belongs to this tap alone.
        touchesBelow = 0;
        tool->setEnable(c.enabled);
        layer->setVisible(c.parentVisible);
        tap(c.at);
        EXPECT_EQ(touchesBelow, 1) << c.what;
        EXPECT_TRUE(events.empty()) << c.what;
    }
    tool->setEnable(true);
    layer->setVisible(true);
    tap(Vec2(130.f, 120.f));  // the picture's corner: edges count
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
}

TEST_F(SpaToolTest, RectanglesReportEnterMoveInAndLeaveByNameOrder) {
    // Added out of name order on purpose: the check goes by name, so "a_left" is tried before
    // "c_overlap" whatever the order of adding.
    tool->addRect("b_right", Rect(200.f, 300.f, 50.f, 50.f));
    tool->addRect("a_left", Rect(150.f, 300.f, 50.f, 50.f));
    tool->addRect("c_overlap", Rect(150.f, 300.f, 20.f, 20.f));  // inside a_left: a_left wins
    // A name that is already present is refused with a log line, and the first rectangle stays.
    tool->addRect("a_left", Rect(0.f, 0.f, 1.f, 1.f));
    EXPECT_TRUE(logContains("此骨骼下已保存一个矩形区域,重复添加失败!"));
    EXPECT_EQ(tool->getBoneRect("a_left"), Rect(150.f, 300.f, 50.f, 50.f));
    EXPECT_EQ(tool->getBoneRect("none"), Rect(0.f, 0.f, 0.f, 0.f));
    EXPECT_EQ(tool->getBoneRectCount(), 3);

    // Reported points lie 16 above the finger.
    touchDown(Vec2(100.f, 100.f));
    touchMove(Vec2(160.f, 294.f));  // (160, 310): a_left and c_overlap
    touchMove(Vec2(170.f, 304.f));
    // Going directly from one rectangle into another reports only the enter. A leave comes only
    // when the point ends up in no rectangle.
    touchMove(Vec2(220.f, 304.f));  // straight into b_right: no leave for a_left
    touchUp(Vec2(220.f, 304.f));
    EXPECT_EQ(events, (std::vector<std::string>{"down", "enter a_left", "in a_left", "enter b_right", "up"}));
    EXPECT_EQ(points[1], Vec2(160.f, 310.f));

    events.clear();
    points.clear();
    touchDown(Vec2(100.f, 100.f));
    touchMove(Vec2(220.f, 304.f));
    touchMove(Vec2(400.f, 400.f));
    touchMove(Vec2(220.f, 304.f));
    tool->removeBoneRect("b_right");  // removed while the point is in it: it ends without a leave
    touchMove(Vec2(400.f, 400.f));
    touchUp(Vec2(400.f, 400.f));
    EXPECT_EQ(events,
              (std::vector<std::string>{"down", "enter b_right", "leave b_right", "enter b_right", "up"}));
    // Index 2 is the leave, after the down and the enter. It carries the new point outside the
    // rectangle, 400 + 16 = 416, not the last one inside.
    EXPECT_EQ(points[2], Vec2(400.f, 416.f));
    tool->removeBoneRect("b_right");
    EXPECT_TRUE(logContains("没有在b_right下找到要删除的区域"));
}

TEST_F(SpaToolTest, TheLeaveIsHeardWhileItsRectangleIsStillTheCurrentOne) {
    tool->addRect("b", Rect(200.f, 300.f, 50.f, 50.f));
    bool lookAgain = true;
    // Replaces the fixture's callback. It records first and checks again afterwards, so "leave b"
    // comes before whatever the nested check reports.
    tool->m_onLeaveRect = [this, &lookAgain](SpaTool* t, const std::string& r, const Vec2& p) {
        record("leave " + r, p);
        // The owner looks at the rectangle again while it hears the leave.
        if (lookAgain) {
            lookAgain = false;
            t->moveToBoneRectCheck(Vec2(225.f, 325.f));
        }
    };
    // Called directly, the check takes the point as given; no touch is involved, so the offset of
    // 16 does not apply.
    tool->moveToBoneRectCheck(Vec2(225.f, 325.f));
    // Leaving runs the callback, whose nested check finds "b" still current and so reports "in b",
    // not a second enter. Clearing the current rectangle before the callback would change that
    // order.
    tool->moveToBoneRectCheck(Vec2(400.f, 400.f));
    // Once the leave is over the rectangle is entered afresh.
    tool->moveToBoneRectCheck(Vec2(225.f, 325.f));
    EXPECT_EQ(events, (std::vector<std::string>{"enter b", "leave b", "in b", "enter b"}));
}

TEST_F(SpaToolTest, TheIntersectTestUsesTheTouchNodesBoxAndReportsTheZeroPoint) {
    // Idle, the touch node is the normal picture: (70, 80) to (130, 120) in the world.
    tool->addRect("far", Rect(300.f, 300.f, 10.f, 10.f));
    // Contact along an edge is enough to intersect; no overlapping area is needed.
    tool->addRect("touching", Rect(130.f, 115.f, 10.f, 10.f));  // shares the corner (130, 120)
    tool->checkRectIntersect();
    // Nothing has moved since the first check, so the same rectangle now reports a move-in instead
    // of an enter.
    tool->checkRectIntersect();
    EXPECT_EQ(events, (std::vector<std::string>{"enter touching", "in touching"}));
    EXPECT_EQ(points, (std::vector<Vec2>{Vec2::ZERO, Vec2::ZERO}));

    // Taken, the touch node is the use picture (40 x 80, held at 0.8): dragged to the far one.
    touchDown(Vec2(100.f, 100.f));
    // Held at 0.8 of its height, the picture reaches 64 below and 16 above the finger. The
    // response point (305, 316) lies above the far rectangle's top at 310, so only the box test
    // can hit it.
    touchMove(Vec2(305.f, 300.f));  // the use picture spans (285, 236) to (325, 316)
    events.clear();
    points.clear();
    tool->checkRectIntersect();
    EXPECT_EQ(events, (std::vector<std::string>{"enter far"}));
    touchUp(Vec2(305.f, 300.f));

    // Idle again: straight into the touching one (no leave for the far one), then away.
    events.clear();
    tool->checkRectIntersect();
    // The normal picture now spans (370, 80) to (430, 120), clear of both rectangles, so the next
    // check reports a leave.
    tool->setPosition(400.f, 100.f);
    tool->checkRectIntersect();
    EXPECT_EQ(events, (std::vector<std::string>{"enter touching", "leave touching"}));
    EXPECT_EQ(points.back(), Vec2::ZERO);
}

TEST_F(SpaToolTest, MovingTheToolAwayEndsTheDragAndCallsBackWhenItArrives) {
    touchDown(Vec2(100.f, 100.f));
    touchMove(Vec2(120.f, 110.f));
    int arrived = 0;
    // The target is given in world space and converted to the tool's own: (200 - 70, 300 - 80) =
    // (130, 220), the position in the log line.
    tool->moveToolTo(0.5f, Vec2(200.f, 300.f), [&arrived] { ++arrived; });
    EXPECT_TRUE(logContains("moveToPos = {130.000000,220.000000}"));
    touchMove(Vec2(300.f, 300.f));
    touchUp(Vec2(300.f, 300.f));
    // The one entry is the move made before moveToolTo. The old touch is cut off from then on, so
    // its release gives no "up" either.
    EXPECT_EQ(moves.size(), 1u) << "no reports after the move began";
    EXPECT_EQ(events, (std::vector<std::string>{"down"}));
    step(0.25);
    EXPECT_EQ(arrived, 0);
    // The two steps add up to 0.55, past the 0.5 the move takes, and the callback has run exactly
    // once.
    step(0.3);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(tool->m_pUseSprite->getPosition(), Vec2(130.f, 220.f));

    // Still shown where it arrived, the use picture takes the next touch, which starts afresh;
    // restoreTool ends it too and shows the normal look.
    EXPECT_EQ(tool->getTouchNode(), tool->m_pUseSprite);
    // The use picture, now around (200, 300), covers this point but the normal picture at the
    // tool's place does not, so the touch is taken only because the touch node is still the use
    // picture.
    touchDown(Vec2(200.f, 290.f));
    // Called with the finger still down, it ends the touch, so the release that follows adds no
    // "up" event.
    tool->restoreTool();
    EXPECT_TRUE(tool->m_pNormalSprite->isVisible());
    touchUp(Vec2(200.f, 290.f));
    EXPECT_EQ(events, (std::vector<std::string>{"down", "down"}));
}

TEST_F(SpaToolTest, BoneRectanglesComeFromTheArmaturesNamedBones) {
    ASSERT_TRUE(
        engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(fixture("patient.ExportJson")));
    engine::Armature* patient = engine::Armature::create("patient");
    ASSERT_NE(patient, nullptr);
    patient->setPosition(300.f, 400.f);
    layer->addChild(patient);
    stepFrames(1);
    // Bone names are built from the prefix and a number, "saw_1" to "saw_4". The missing one is
    // logged, and the three found before it are kept.
    tool->addBoneRects(patient, "saw", 4);  // saw_4 is not there
    EXPECT_TRUE(logContains("没有找到对应的骨骼!"));
    EXPECT_EQ(tool->getBoneRectCount(), 3);
    // The name kept is that of the last bone that gave a rectangle, not of the last one asked for.
    EXPECT_EQ(tool->getBoneName(), "saw_3");
    // Bone saw_1 sits at (-100, 0) under the armature; its 40 x 20 picture is centred there.
    EXPECT_EQ(tool->getBoneRect("saw_1"), Rect(180.f, 390.f, 40.f, 20.f));
    // This call takes complete bone names. "empty" comes last and has no picture, so the bone name
    // stays at "heart".
    tool->addBoneRect(patient, std::vector<std::string>{"heart", "empty"});
    EXPECT_EQ(tool->getBoneRectCount(), 4) << "a bone without a picture adds nothing";
    EXPECT_EQ(tool->getBoneName(), "heart");
}

}  // namespace
}  // namespace tool_test
