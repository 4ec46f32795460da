#include <string>

#include "EffectFixture.h"
#include "libs/CSVParse.h"
#include "libs/runtimetool/tool_core/ToolRow.h"
#include "libs/runtimetool/tool_effect/EffectActions.h"

using effect_test::EffectTest;
using effect_test::Look;
using engine::Vec2;

namespace {

// Two rows of a tools file (rows end at a carriage return). The scalpel hops on a tap and
// turns while in use; the clipper is sticky and has a shadow.
const char* const kToolsCsv =
    "toolName,defaultImg,selectImg,useImg,page,isTool,defaultEffect,beforeEffect,usingEffect,afterEffect,"
    "clickEffect,logic,clickLogicDown,anchorPoint,dragPoint,responsePoint,actionPoint,shadowImg\r\n"
    "scalpel,tool_n.png,tool_s.png,tool_u.png,1,1,Default_4,Before_1,Using_5,After_5,Click_2,OperateLogic,0,"
    "\"{0.5,0.5}\",\"{0.5,0.5}\",\"{0.5,0.5}\",\"{0.5,0.5}\",\r\n"
    "clipper,tool_n.png,tool_s.png,tool_u.png,1,1,DefaultShadow_20,Before_1,Using_3,After_4,Click_1,"
    "OperateLogic,0,"
    "\"{0.5,0.5}\",\"{0.5,0.5}\",\"{0.5,0.5}\",\"{0.5,0.5}\",tool_shadow.png\r\n";

}  // namespace

// The tools of the file under a level layer, as a surgery scene sets them up: the scalpel at
// (100, 100) (world box 70..130 x 80..120), the clipper at (300, 100).
class ToolTouchTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        level = engine::Node::create();
        scene->addChild(level);
        manager = ToolManager::getInstance();
        manager->clear(true);
        manager->registerManager(level, 1);
        CSVParse csv;
        csv.loadData(kToolsCsv);
        ASSERT_EQ(csv.getRows(), 3u);
        scalpel = addTool(csv, 1, Vec2(100.f, 100.f));
        clipper = addTool(csv, 2, Vec2(300.f, 100.f));
        ASSERT_NE(scalpel, nullptr);
        ASSERT_NE(clipper, nullptr);
        stepFrames(1);
    }
    QZTool* addTool(const CSVParse& csv, unsigned int row, const Vec2& at) {
        QZTool* t = ToolRow::read(csv, row).createTool();
        if (!t) return nullptr;
        manager->registerTool(t);
        t->setPosition(at);
        level->addChild(t, 0);
        return t;
    }
    static Look lookOf(const Tool* t) {
        return {t->m_pNormalSprite->isVisible(), t->m_pSelectSprite->isVisible(),
                t->m_pUseSprite->isVisible()};
    }

    engine::Node* level = nullptr;
    ToolManager* manager = nullptr;
    QZTool* scalpel = nullptr;
    QZTool* clipper = nullptr;
};

TEST_F(ToolTouchTest, LayoutRanOnceAtRegistration) {
    EXPECT_EQ(lookOf(scalpel), (Look{true, false, true}));
    EXPECT_EQ(scalpel->getUseOrigin(), Vec2(30.f, 20.f));
    ASSERT_NE(clipper->getChildByTag(effect_actions::kShadowTag), nullptr);
    manager->registerTool(clipper);
    EXPECT_EQ(clipper->getChildrenCount(), 4u);
}

// A tap: the press, then the click hop under the lock; a touch during the hop takes nothing.
TEST_F(ToolTouchTest, TapPressesThenHopsUnderTheLock) {
    touchDown(Vec2(100.f, 100.f));
    EXPECT_EQ(manager->getCurrentTool(), scalpel);
    EXPECT_EQ(scalpel->getLocalZOrder(), 1);
    EXPECT_EQ(lookOf(scalpel), (Look{false, true, true}));
    stepFrames(3);
    touchUp(Vec2(100.f, 100.f));
    EXPECT_EQ(scalpel->getLocalZOrder(), 0);
    EXPECT_TRUE(scalpel->isActionLock());
    EXPECT_EQ(lookOf(scalpel), (Look{false, true, true}));
    EXPECT_EQ(scalpel->m_pUseSprite->getRotation(), 0.f);  // no use ran

    step(0.2);
    touchDown(Vec2(100.f, 100.f));
    EXPECT_EQ(manager->getCurrentTool(), nullptr);
    touchUp(Vec2(100.f, 100.f));

    step(0.35);
    EXPECT_FALSE(scalpel->isActionLock());
    EXPECT_EQ(lookOf(scalpel), (Look{true, false, true}));
    EXPECT_VEC2_NEAR(scalpel->getUseOrigin(), scalpel->m_pSelectSprite->getPosition());
}

// A hold: after 0.3 s the use effect turns the tool; the release turns it back under the lock.
TEST_F(ToolTouchTest, HoldTurnsTheToolAndReleaseBringsItBack) {
    touchDown(Vec2(110.f, 105.f));
    step(0.35);
    EXPECT_TRUE(manager->isUsingStarted());
    step(0.3);
    EXPECT_NEAR(scalpel->m_pUseSprite->getRotation(), -45.f, 0.01f);
    EXPECT_VEC2_NEAR(Vec2(40.f, 25.f), scalpel->m_pUseSprite->getPosition());
    touchUp(Vec2(110.f, 105.f));
    EXPECT_TRUE(scalpel->isActionLock());
    step(0.45);
    EXPECT_TRUE(scalpel->isActionLock());
    step(0.1);
    EXPECT_FALSE(scalpel->isActionLock());
    EXPECT_FLOAT_EQ(scalpel->m_pUseSprite->getRotation(), 0.f);
    EXPECT_VEC2_NEAR(scalpel->getUseOrigin(), scalpel->m_pUseSprite->getPosition());
}

// A drag: the use starts at the move that passes 10 points, the tool follows the finger, and
// the release puts it back.
TEST_F(ToolTouchTest, DragStartsTheUseFollowsTheFingerAndReleasePutsItBack) {
    touchDown(Vec2(100.f, 100.f));
    stepFrames(1);
    touchMove(Vec2(106.f, 100.f));
    EXPECT_FALSE(manager->isUsingStarted());
    touchMove(Vec2(112.f, 100.f));
    EXPECT_TRUE(manager->isUsingStarted());
    step(0.35);  // the turn ends
    EXPECT_NEAR(scalpel->m_pUseSprite->getRotation(), -45.f, 0.01f);
    touchMove(Vec2(200.f, 160.f));
    EXPECT_VEC2_NEAR(Vec2(200.f - 70.f, 160.f - 80.f), scalpel->m_pUseSprite->getPosition());
    touchUp(Vec2(200.f, 160.f));
    EXPECT_TRUE(scalpel->isActionLock());
    step(0.55);
    EXPECT_FALSE(scalpel->isActionLock());
    EXPECT_VEC2_NEAR(scalpel->getUseOrigin(), scalpel->m_pUseSprite->getPosition());
}

// The sticky clipper stays in use after its release; taking the scalpel ends it and its
// release effect puts it back.
TEST_F(ToolTouchTest, StickyToolStaysInUseUntilAnotherToolIsTaken) {
    touchDown(Vec2(300.f, 100.f));
    stepFrames(1);
    touchMove(Vec2(306.f, 100.f));
    touchMove(Vec2(312.f, 100.f));
    EXPECT_TRUE(manager->isActive(clipper));
    step(0.5);
    touchMove(Vec2(350.f, 150.f));
    touchUp(Vec2(350.f, 150.f));
    step(1.0);
    EXPECT_TRUE(manager->isActive(clipper));
    EXPECT_EQ(lookOf(clipper), (Look{false, true, true}));
    EXPECT_VEC2_NEAR(Vec2(350.f - 270.f, 150.f - 80.f), clipper->m_pUseSprite->getPosition());

    tap(Vec2(100.f, 100.f));
    EXPECT_FALSE(manager->isActive(clipper));
    step(0.9);
    EXPECT_EQ(lookOf(clipper), (Look{true, false, false}));
    EXPECT_VEC2_NEAR(clipper->getUseOrigin(), clipper->m_pUseSprite->getPosition());
    EXPECT_VEC2_NEAR(clipper->getSelectOrigin(), clipper->m_pSelectSprite->getPosition());
    EXPECT_FALSE(scalpel->isActionLock());
}
