#include <string>
#include <vector>

#include "EffectFixture.h"
#include "libs/runtimetool/tool_effect/EffectActions.h"

using effect_test::EffectTest;
using effect_test::Look;
using engine::Vec2;

namespace {

// By the phase column they serve.
const std::vector<std::string> kAllEffects = {
    // layout
    "Default_1", "Default_2", "Default_3", "Default_4", "DefaultShadow_1", "DefaultShadow_3",
    "DefaultShadow_4", "DefaultShadow_6", "DefaultShadow_7", "DefaultShadow_20", "DefaultNext",
    // press
    "BeforeEffect_None", "Before_1", "Before_2", "Before_3", "BeforeEffect_3", "BeforeNext",
    // use
    "Using_1", "Using_2", "Using_3", "Using_4", "Using_5", "Using_6", "UsingShadow_3", "UsingShadow_4",
    "UsingShadow_5", "UsingShadow_6", "UsingShadow_7", "UsingShadow_8", "UsingShadow_9", "UsingShadow_10",
    "UsingShadow_11", "UsingShadow_20",
    // release
    "After_1", "After_2", "After_3", "After_4", "After_5", "After_6", "AfterShadow_1", "AfterShadow_2",
    "AfterShadow_4", "AfterShadow_20", "AfterNext",
    // click
    "Click_1", "Click_2", "Click_3", "Click_4", "ClickShadow_1", "ClickShadow_2", "ClickShadow_3"};

}  // namespace

// Every effect a CSV cell can name is there under its class name, makes a new object per ask
// and does its own work (the base only logs "Effect execute!"). A lock left set by a
// locking effect is gone once its animation has run.
TEST_F(EffectTest, EveryEffectIsRegisteredByItsClassNameAndOverridesExecute) {
    for (const std::string& name : kAllEffects) {
        SCOPED_TRACE(name);
        engine::Ref* first = RuntimeFactory::getInstance()->getRuntimeByName(name);
        engine::Ref* second = RuntimeFactory::getInstance()->getRuntimeByName(name);
        ASSERT_NE(dynamic_cast<Effect*>(first), nullptr);
        EXPECT_NE(first, second);

        // Each on its own tool, kept on stage: the manager may hold it as its sticky tool.
        QZTool* fresh = makeTool();
        scene->addChild(fresh);
        runOn(fresh, "Default_1");
        runOn(fresh, name);
        step(3.0);
        EXPECT_FALSE(fresh->isActionLock());
    }
    EXPECT_EQ(logCount("Effect execute!"), 0);
}

// --- layout effects ---

struct LayoutCase {
    const char* name;
    Look look;    // from the start look: normal shown, select and use hidden
    Vec2 select;  // positions in the tool's space afterwards
    Vec2 use;
    Vec2 selectAnchor;
};
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class LayoutEffects : public EffectTest, public ::testing::WithParamInterface<LayoutCase> {};

// The sprites go where the layout puts them, those places become the origins, and a layout
// neither locks nor starts anything (DefaultNext's blink aside).
TEST_P(LayoutEffects, PlaceTheSpritesAndSaveThemAsOrigins) {
    const LayoutCase& c = GetParam();
    run(c.name);
    EXPECT_EQ(look(), c.look);
    EXPECT_VEC2_NEAR(Vec2(30.f, 20.f), tool->m_pNormalSprite->getPosition());
    EXPECT_VEC2_NEAR(c.select, tool->m_pSelectSprite->getPosition());
    EXPECT_VEC2_NEAR(c.use, tool->m_pUseSprite->getPosition());
    EXPECT_VEC2_NEAR(c.selectAnchor, tool->m_pSelectSprite->getAnchorPoint());
    EXPECT_VEC2_NEAR(Vec2(0.25f, 0.1f), tool->m_pUseSprite->getAnchorPoint());
    EXPECT_EQ(tool->getNormalOrigin(), tool->m_pNormalSprite->getPosition());
    EXPECT_EQ(tool->getSelectOrigin(), tool->m_pSelectSprite->getPosition());
    EXPECT_EQ(tool->getUseOrigin(), tool->m_pUseSprite->getPosition());
    EXPECT_FALSE(tool->isActionLock());
    EXPECT_EQ(tool->getLocalZOrder(), 0);
    EXPECT_EQ(actionsOnSprites(), std::string(c.name) == "DefaultNext" ? 1u : 0u);
    EXPECT_EQ(tool->getChildByTag(effect_actions::kShadowTag), nullptr);
}

const Vec2 kCentre(30.f, 20.f);
const Vec2 kHalf(0.5f, 0.5f);

INSTANTIATE_TEST_SUITE_P(
    Table, LayoutEffects,
    ::testing::Values(
        LayoutCase{"Default_1", {true, false, false}, kCentre, kCentre, kHalf},
        // anchor on the right edge, bottom on the bottom edge
        LayoutCase{"Default_2", {true, false, true}, kCentre, Vec2(60.f, 8.f), kHalf},
        // left edge 5 points right of the tool
        LayoutCase{"Default_3", {true, false, true}, kCentre, Vec2(75.f, 8.f), kHalf},
        // centre on centre: (30 - 10, 20 - 32)
        LayoutCase{"Default_4", {true, false, true}, kCentre, Vec2(20.f, -12.f), kHalf},
        LayoutCase{"DefaultShadow_1", {true, true, false}, kCentre, kCentre, kHalf},
        // both centred although their anchors differ: the origins differ
        LayoutCase{"DefaultShadow_3", {true, true, true}, kCentre, Vec2(20.f, -12.f), kHalf},
        // the use sprite's anchor on the select sprite's anchor
        LayoutCase{"DefaultShadow_4", {true, true, false}, kCentre, kCentre, kHalf},
        // use top-centre on the tool's top-centre; select takes its anchor and place
        LayoutCase{
            "DefaultShadow_6", {true, true, true}, Vec2(20.f, -32.f), Vec2(20.f, -32.f), Vec2(0.25f, 0.1f)},
        // select on the top edge, use on the bottom edge
        LayoutCase{"DefaultShadow_7", {true, true, true}, Vec2(30.f, 25.f), Vec2(20.f, 8.f), kHalf},
        LayoutCase{"DefaultShadow_20", {true, false, false}, kCentre, kCentre, kHalf},
        LayoutCase{"DefaultNext", {true, false, false}, kCentre, kCentre, kHalf}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// DefaultShadow_4 keeps the visibility of the use sprite whatever it was.
TEST_F(EffectTest, ShadowLayoutsLeaveTheUseSpriteAsTheyFoundIt) {
    for (const char* name : {"DefaultShadow_1", "DefaultShadow_4"}) {
        setLook({false, false, true});
        run(name);
        EXPECT_EQ(look(), (Look{true, true, true})) << name;
    }
}

TEST_F(EffectTest, ShadowLayoutAddsOneShadowUnderTheSpritesFromTheBean) {
    tool->m_pToolBean->m_shadowImg = "tool_shadow.png";
    run("DefaultShadow_20");
    auto* shadow = dynamic_cast<engine::Sprite*>(tool->getChildByTag(effect_actions::kShadowTag));
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getLocalZOrder(), 0);
    EXPECT_VEC2_NEAR(Vec2(0.5f, 0.f), shadow->getAnchorPoint());
    // 10 points left of the normal sprite's anchor, 10 below its bottom edge
    EXPECT_VEC2_NEAR(Vec2(20.f, -10.f), shadow->getPosition());
    EXPECT_EQ(tool->getChildrenCount(), 4u);
    EXPECT_LT(shadow->getLocalZOrder(), tool->m_pNormalSprite->getLocalZOrder());

    // laid out again: still one shadow
    run("DefaultShadow_20");
    EXPECT_EQ(tool->getChildrenCount(), 4u);
}

TEST_F(EffectTest, ShadowLayoutWithAMissingFrameLogsAndStillSavesTheOrigins) {
    tool->m_pToolBean->m_shadowImg = "no_such_shadow.png";
    tool->m_pUseSprite->setPosition(5.f, 6.f);
    run("DefaultShadow_20");
    EXPECT_EQ(tool->getChildByTag(effect_actions::kShadowTag), nullptr);
    EXPECT_TRUE(logContains("no_such_shadow.png"));
    EXPECT_EQ(tool->getUseOrigin(), Vec2(5.f, 6.f));

    Tool* bare = makeTool();
    bare->setLogicData(nullptr);
    scene->addChild(bare);
    runOn(bare, "DefaultShadow_20");
    EXPECT_EQ(bare->getChildrenCount(), 3u);
}

TEST_F(EffectTest, BlinkFadesTheNormalSpriteTo25AndBackEvery2Point2Seconds) {
    run("DefaultNext");
    const auto opacity = [this] { return static_cast<int>(tool->m_pNormalSprite->getOpacity()); };
    step(0.25);
    EXPECT_EQ(opacity(), 255);
    step(0.85);
    EXPECT_NEAR(opacity(), 25, 2);
    step(1.1);
    EXPECT_NEAR(opacity(), 255, 2);
    step(1.1);
    EXPECT_NEAR(opacity(), 25, 2);
}

// --- press effects ---

class PressEffects : public EffectTest, public ::testing::WithParamInterface<const char*> {};

// Select lifted by 20 in 0.5 s and then swinging; use glides to the finger in 0.3 s.
TEST_P(PressEffects, LiftTheSelectSpriteIntoASwingAndGlideTheUseSpriteToTheFinger) {
    run("Default_1");
    startMarkerAction();
    touchAt(Vec2(100.f, 50.f));
    run(GetParam());
    EXPECT_EQ(look(), (Look{false, true, true}));
    EXPECT_EQ(tool->m_pNormalSprite->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(tool->isActionLock());

    step(0.3);
    EXPECT_VEC2_NEAR(Vec2(100.f, 50.f), tool->m_pUseSprite->getPosition());
    step(0.2);
    EXPECT_VEC2_NEAR(Vec2(30.f, 40.f), tool->m_pSelectSprite->getPosition());
    EXPECT_FLOAT_EQ(tool->m_pSelectSprite->getRotation(), 0.f);
    step(1.0);
    EXPECT_NEAR(tool->m_pSelectSprite->getRotation(), 15.f, 0.01f);
    step(2.0);
    EXPECT_NEAR(tool->m_pSelectSprite->getRotation(), -15.f, 0.01f);
    step(1.0);
    EXPECT_NEAR(tool->m_pSelectSprite->getRotation(), 0.f, 0.01f);
    EXPECT_EQ(tool->m_pSelectSprite->getNumberOfRunningActions(), 1u);  // swinging on
}

TEST_P(PressEffects, WithoutATouchTheUseSpriteStaysAndTheSelectSpriteStillSwings) {
    run("Default_1");
    run(GetParam());
    step(1.5);
    EXPECT_VEC2_NEAR(Vec2(30.f, 20.f), tool->m_pUseSprite->getPosition());
    EXPECT_VEC2_NEAR(Vec2(30.f, 40.f), tool->m_pSelectSprite->getPosition());
    EXPECT_NEAR(tool->m_pSelectSprite->getRotation(), 15.f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Table, PressEffects, ::testing::Values("Before_1", "Before_2"));

TEST_F(EffectTest, HopPressJumpsTheUseSpriteTwiceInPlace) {
    run("Default_4");
    startMarkerAction();
    run("BeforeEffect_3");
    EXPECT_EQ(look(), (Look{false, true, true}));
    EXPECT_EQ(tool->m_pNormalSprite->getNumberOfRunningActions(), 0u);
    stepFrames(10);  // a third of the way: 8/9 of the height of the second hop
    EXPECT_NEAR(tool->m_pUseSprite->getPositionY(), -12.f + 30.f * 8.f / 9.f, 0.01f);
    stepFrames(5);  // the first hop has landed
    EXPECT_NEAR(tool->m_pUseSprite->getPositionY(), -12.f, 0.01f);
    stepFrames(16);
    EXPECT_VEC2_NEAR(Vec2(20.f, -12.f), tool->m_pUseSprite->getPosition());
    EXPECT_EQ(actionsOnSprites(), 0u);
}

TEST_F(EffectTest, DimPressStopsAndDimsTheNormalSpriteUnlessContinuing) {
    struct Case {
        bool continuing;
        int opacity;
    };
    for (const Case& c : {Case{true, 255}, Case{false, 150}}) {
        run("Default_1");
        startMarkerAction();
        setLook({true, false, false});
        run("Before_3", c.continuing);
        EXPECT_EQ(actionsOnSprites(), 0u) << c.continuing;
        EXPECT_EQ(tool->m_pNormalSprite->getOpacity(), c.opacity) << c.continuing;
        EXPECT_EQ(look(), (Look{true, false, false}));
        tool->m_pNormalSprite->setOpacity(255);
    }
}

TEST_F(EffectTest, NextPressFreezesTheBlinkAndShowsTheSelectSpriteDimmed) {
    run("DefaultNext");
    step(0.6);  // in the middle of the fade
    const std::uint8_t reached = tool->m_pNormalSprite->getOpacity();
    ASSERT_LT(reached, 255);
    ASSERT_GT(reached, 25);
    run("BeforeNext");
    step(1.0);
    EXPECT_EQ(tool->m_pNormalSprite->getOpacity(), reached);
    EXPECT_EQ(look(), (Look{false, true, false}));
    EXPECT_EQ(tool->m_pSelectSprite->getOpacity(), 160);
    EXPECT_EQ(actionsOnSprites(), 0u);
}

TEST_F(EffectTest, NoPressEffectLeavesEverythingRunning) {
    run("Default_1");
    startMarkerAction();
    run("BeforeEffect_None");
    EXPECT_EQ(actionsOnSprites(), 1u);
    EXPECT_EQ(look(), (Look{true, false, false}));
}
