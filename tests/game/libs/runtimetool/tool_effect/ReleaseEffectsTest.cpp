#include <string>
#include <vector>

#include "EffectFixture.h"
#include "engine/actions/ActionTransform.h"
#include "libs/runtimetool/tool_effect/EffectActions.h"

using effect_test::EffectTest;
using effect_test::Look;
using engine::Vec2;

namespace {

const char* const kClippers = "Sounds/Level1/large_metal_clippers.mp3";

}  // namespace

struct ReleaseCase {
    const char* name;
    float lockSeconds;  // 0: no lock
    Look lookAfter;
    bool useBack;     // the use sprite ends at its origin
    float useAngle;   // the use sprite's rotation at the end
    bool selectBack;  // the select sprite ends at its origin, turned back to 0
    bool sound;
    int normalOpacity;
    int selectOpacity;
};
void PrintTo(const ReleaseCase& c, std::ostream* os) {
    *os << c.name;
}

// A tool in the middle of a use: origins normal (30, 20), select (30, 25), use (20, 8); the use
// sprite at the finger (100, 50) turned to -45, the select sprite lifted to (30, 45), turned to
// 10 and swinging; normal hidden and faded out, select at opacity 100.
class InUseTool : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        run("DefaultShadow_7");
        setLook({false, true, true});
        tool->m_pUseSprite->setPosition(100.f, 50.f);
        tool->m_pUseSprite->setRotation(-45.f);
        tool->m_pSelectSprite->setPosition(30.f, 45.f);
        tool->m_pSelectSprite->setRotation(10.f);
        tool->m_pSelectSprite->runAction(effect_actions::createSwing());
        tool->m_pNormalSprite->setOpacity(0);
        tool->m_pSelectSprite->setOpacity(100);
    }
};

class ReleaseEffects : public InUseTool, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseEffects, PutTheToolBackAndHoldTheLockUntilTheLastCallback) {
    const ReleaseCase& c = GetParam();
    run(c.name);
    const bool blinks = std::string(c.name) == "AfterNext";
    if (blinks) {
        EXPECT_EQ(tool->m_pNormalSprite->getOpacity(), c.normalOpacity);
        EXPECT_EQ(tool->m_pSelectSprite->getOpacity(), c.selectOpacity);
    }
    const bool locks = c.lockSeconds > 0.f;
    EXPECT_EQ(tool->isActionLock(), locks);
    if (locks) {
        step(c.lockSeconds - 0.05f);
        EXPECT_TRUE(tool->isActionLock());
        EXPECT_TRUE(audioFiles("playEffect").empty());
        step(0.1);
        EXPECT_FALSE(tool->isActionLock());
    }
    step(1.0);
    EXPECT_FALSE(tool->isActionLock());
    EXPECT_EQ(look(), c.lookAfter);
    EXPECT_VEC2_NEAR(c.useBack ? Vec2(20.f, 8.f) : Vec2(100.f, 50.f), tool->m_pUseSprite->getPosition());
    EXPECT_NEAR(tool->m_pUseSprite->getRotation(), c.useAngle, 0.01f);
    EXPECT_VEC2_NEAR(c.selectBack ? Vec2(30.f, 25.f) : Vec2(30.f, 45.f),
                     tool->m_pSelectSprite->getPosition());
    EXPECT_NEAR(tool->m_pSelectSprite->getRotation(), c.selectBack ? 0.f : 10.f, 0.01f);
    EXPECT_VEC2_NEAR(Vec2(30.f, 20.f), tool->m_pNormalSprite->getPosition());
    if (!blinks) {
        EXPECT_EQ(tool->m_pNormalSprite->getOpacity(), c.normalOpacity);
    }
    EXPECT_EQ(tool->m_pSelectSprite->getOpacity(), c.selectOpacity);
    EXPECT_EQ(actionsOnSprites(), blinks ? 1u : 0u);  // only the blink stays

    const std::vector<engine::AudioCall> calls = audioCalls();
    ASSERT_EQ(calls.size(), c.sound ? 1u : 0u);
    if (c.sound) {
        EXPECT_EQ(calls[0].op, "playEffect");
        EXPECT_EQ(calls[0].file, kClippers);
        EXPECT_FALSE(calls[0].loop);
        EXPECT_FLOAT_EQ(calls[0].value, 1.f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReleaseEffects,
    ::testing::Values(
        // select: turn back 0.3, glide 0.5, hide; then normal shown and unlocked at 0.8
        ReleaseCase{"After_1", 0.8f, {true, false, false}, true, -45.f, true, false, 0, 100},
        ReleaseCase{"After_2", 0.5f, {true, true, false}, true, -45.f, false, true, 0, 100},
        ReleaseCase{"After_3", 0.f, {false, true, true}, true, -45.f, false, false, 255, 100},
        ReleaseCase{"After_4", 0.f, {true, false, false}, true, -45.f, true, false, 0, 100},
        ReleaseCase{"After_5", 0.5f, {false, true, true}, true, 0.f, false, false, 255, 100},
        ReleaseCase{"After_6", 0.5f, {true, true, false}, true, 0.f, false, false, 255, 100},
        ReleaseCase{"AfterShadow_1", 0.3f, {true, true, false}, true, 0.f, false, false, 255, 255},
        ReleaseCase{"AfterShadow_2", 0.f, {false, true, false}, true, -45.f, true, false, 255, 100},
        ReleaseCase{"AfterShadow_4", 0.5f, {false, true, true}, true, 0.f, false, false, 255, 255},
        ReleaseCase{"AfterShadow_20", 0.5f, {true, true, false}, true, -45.f, false, true, 0, 100},
        ReleaseCase{"AfterNext", 0.f, {true, false, true}, false, -45.f, false, false, 255, 255}),
    [](const ::testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });

// The select sprite turns back first, then glides, then hides; only then the normal sprite.
TEST_F(InUseTool, SettleTurnsThenGlidesThenShowsTheNormalSprite) {
    run("After_1");
    step(0.3);
    EXPECT_NEAR(tool->m_pSelectSprite->getRotation(), 0.f, 0.01f);
    EXPECT_VEC2_NEAR(Vec2(30.f, 45.f), tool->m_pSelectSprite->getPosition());
    EXPECT_VEC2_NEAR(Vec2(20.f, 8.f), tool->m_pUseSprite->getPosition());
    step(0.45);
    EXPECT_TRUE(tool->m_pSelectSprite->isVisible());
    EXPECT_FALSE(tool->m_pNormalSprite->isVisible());
    step(0.1);
    EXPECT_EQ(look(), (Look{true, false, false}));
}

// Sticky releases do nothing at all while their tool is sticky, not even stop its actions.
TEST_F(EffectTest, StickyReleasesLeaveAStickyToolInUse) {
    for (const char* name : {"After_4", "AfterShadow_2"}) {
        run("Default_1");
        setLook({false, true, true});
        tool->m_pUseSprite->setPosition(100.f, 50.f);
        startMarkerAction();
        ToolManager::getInstance()->enterActive(tool);
        run(name);
        step(1.0);
        EXPECT_EQ(look(), (Look{false, true, true})) << name;
        EXPECT_EQ(tool->m_pUseSprite->getPosition(), Vec2(100.f, 50.f)) << name;
        EXPECT_EQ(tool->m_pNormalSprite->getNumberOfRunningActions(), 1u) << name;
        tool->stopToolAction();
    }
}

// A tool that the scene hid while it was going back stays silent; its sprites are still reset.
TEST_F(EffectTest, SnapReleaseOfAHiddenToolPlaysNoSound) {
    for (const char* name : {"After_2", "AfterShadow_20"}) {
        clearAudio();
        run("Default_4");
        tool->setVisible(true);
        tool->m_pUseSprite->setPosition(100.f, 50.f);
        run(name);
        step(0.25);
        tool->setVisible(false);
        step(0.3);
        EXPECT_TRUE(audioCalls().empty()) << name;
        EXPECT_FALSE(tool->isActionLock()) << name;
        EXPECT_FALSE(tool->m_pUseSprite->isVisible()) << name;
        EXPECT_TRUE(tool->m_pNormalSprite->isVisible()) << name;
        EXPECT_EQ(tool->m_pUseSprite->getPosition(), tool->getUseOrigin()) << name;
    }
}

TEST_F(EffectTest, ShadowReleaseShowsTheShadowHiddenByTheUse) {
    tool->m_pToolBean->m_shadowImg = "tool_shadow.png";
    run("DefaultShadow_20");
    run("UsingShadow_20");
    engine::Node* shadow = tool->getChildByTag(effect_actions::kShadowTag);
    ASSERT_NE(shadow, nullptr);
    ASSERT_FALSE(shadow->isVisible());
    run("AfterShadow_20");
    step(0.45);
    EXPECT_FALSE(shadow->isVisible());
    step(0.1);
    EXPECT_TRUE(shadow->isVisible());
    EXPECT_EQ(audioFiles("playEffect"), std::vector<std::string>{kClippers});
}

// The blink of AfterNext runs until the next effect that stops the tool's actions.
TEST_F(EffectTest, NextReleaseBlinksUntilTheNextPress) {
    run("Default_1");
    run("AfterNext");
    step(3.0);
    EXPECT_EQ(tool->m_pNormalSprite->getNumberOfRunningActions(), 1u);
    run("Before_1");
    EXPECT_EQ(tool->m_pNormalSprite->getNumberOfRunningActions(), 0u);
}

// --- the contract: callbacks never act on a tool that is gone ---

// A sprite taken off its destroyed tool and put on stage elsewhere goes on running the effect's
// actions; their callbacks find no tool and do nothing.
TEST_F(EffectTest, CallbacksOfADestroyedToolDoNothing) {
    for (const char* name : {"After_2", "Click_2", "Before_1", "AfterShadow_20"}) {
        SCOPED_TRACE(name);
        QZTool* doomed = makeTool();
        scene->addChild(doomed);
        runOn(doomed, "Default_4");
        doomed->m_pUseSprite->setPosition(100.f, 50.f);
        runOn(doomed, name);
        step(0.1);
        engine::RefPtr<engine::Sprite> use(doomed->m_pUseSprite);
        engine::RefPtr<engine::Sprite> select(doomed->m_pSelectSprite);
        use->removeFromParentAndCleanup(false);
        select->removeFromParentAndCleanup(false);
        doomed->removeFromParent();
        stepFrames(1);  // the pool lets the tool go
        scene->addChild(use.get());
        scene->addChild(select.get());
        step(1.0);
        EXPECT_TRUE(audioCalls().empty());
        EXPECT_EQ(select->getNumberOfRunningActions(), 0u);  // no swing started for a lost tool
        use->removeFromParent();
        select->removeFromParent();
    }
}

// A tool removed with cleanup in the middle of a locking effect keeps nothing running.
TEST_F(EffectTest, RemovingALockedToolStopsItsEffect) {
    run("Default_4");
    run("After_6");
    ASSERT_TRUE(tool->isActionLock());
    engine::RefPtr<QZTool> keep(tool);
    tool->removeFromParent();
    EXPECT_EQ(actionsOnSprites(), 0u);
    step(1.0);
    EXPECT_TRUE(tool->m_pUseSprite->isVisible());  // the final callback never ran
}
