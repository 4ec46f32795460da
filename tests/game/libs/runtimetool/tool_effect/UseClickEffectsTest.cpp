/*
 * Runs use and click effects by name on a tool and checks the sprites right after the call and
 * again at chosen moments of the animation. The parameterized suites first lay the tool out, then
 * move, hide or fade the sprites to values the effect must change or keep, and start a marker
 * action that shows whether the effect stops what was running. The order matters, because a layout
 * sets the visibility and origins that the later steps rely on. Time advances through the
 * fixture's stepping calls, so every expected place belongs to a definite moment. The sticky suite
 * also goes through the shared ToolManager, which holds the sticky tool and leads to its release
 * effect.
 */
#include <string>
#include <vector>

#include "EffectFixture.h"
#include "engine/actions/ActionTransform.h"
#include "libs/runtimetool/tool_effect/EffectActions.h"

using effect_test::EffectTest;
using effect_test::Look;
using engine::Vec2;

namespace {

// Start of every use case: select shown, normal and use hidden; normal at opacity 100, select
// at 200; the response point away from the use sprite's anchor.
void prepareUse(Tool* tool) {
    // expectedOffset gives its twin tool this same point, so the two values have to change
    // together.
    tool->setResponsePoint(Vec2(0.75f, 0.9f));
    tool->m_pNormalSprite->setVisible(false);
    tool->m_pSelectSprite->setVisible(true);
    tool->m_pUseSprite->setVisible(false);
    // 100 and 200 differ from each other and from the 0 and 255 in the tables, so a sprite left
    // alone can be told from one that was faded or reset.
    tool->m_pNormalSprite->setOpacity(100);
    tool->m_pSelectSprite->setOpacity(200);
}

}  // namespace

// --- the move-and-turn use effects ---

struct TurnCase {
    const char* name;
    // When false, the offset must stay as it was although the sprite still turns, as with
    // UsingShadow_9 and its -120 degrees.
    bool setsOffset;  // calls setRotateAndScale(angle, 1)
    // Length of the glide and the turn together; the test looks at half of it and again 0.15 s
    // after its end.
    float seconds;
    float angle;
    // In the order normal, select, use, and read right after the run, before any time passes. A
    // sprite that is fading out therefore still counts as shown.
    Look look;
    // 0 has a second role: it tells the test that a fade must be running on the normal sprite just
    // after the run. 100 is the prepared value left alone, 255 a reset.
    int normalOpacity;  // once the fades have run
    int selectOpacity;
};
void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class TurnEffects : public EffectTest, public ::testing::WithParamInterface<TurnCase> {
protected:
    // The layout has to come before prepareUse, since it shows the normal sprite and hides the
    // select sprite, the reverse of the start wanted here.
    void SetUp() override {
        EffectTest::SetUp();
        run("Default_1");
        prepareUse(tool);
        startMarkerAction();
    }
    // The use offset expected after the effect: turned when the effect turns it, else as set.
    Vec2 expectedOffset(const TurnCase& c) {
        // The twin is never put on stage and gets its offset from the same QZTool code. The
        // comparison thus checks which angle and scale the effect passes on, not the arithmetic
        // behind the offset.
        QZTool* twin = makeTool();
        twin->setResponsePoint(Vec2(0.75f, 0.9f));
        if (c.setsOffset) twin->setRotateAndScale(c.angle, 1.f);
        return twin->getUseOffsetValue();
    }
};

TEST_P(TurnEffects, TurnTheUseSpriteOnItsWayToTheFinger) {
    const TurnCase& c = GetParam();
    const Vec2 offset = expectedOffset(c);
    // Set before the run, because without a touch the effect has no target and turns the sprite in
    // place. The point is in the tool's space, like the sprite positions.
    touchAt(Vec2(100.f, 50.f));
    run(c.name);
    EXPECT_EQ(look(), c.look);
    // Both sides are bools: a row that expects opacity 0 must have an action on the normal sprite,
    // and the other rows must have none.
    EXPECT_EQ(tool->m_pNormalSprite->getNumberOfRunningActions() > 0,
              c.normalOpacity == 0);  // the marker was stopped; only a fade runs
    EXPECT_VEC2_NEAR(offset, tool->getUseOffsetValue());
    EXPECT_FALSE(tool->isActionLock());

    // Strictly between the start at x = 30 and the finger at x = 100, so a sprite that jumps there
    // at once, or has not set off by half time, fails.
    step(c.seconds / 2.f);
    EXPECT_GT(tool->m_pUseSprite->getPositionX(), 30.f);
    EXPECT_LT(tool->m_pUseSprite->getPositionX(), 100.f);
    // The extra 0.15 s lets the fades finish too: a 0.15 s row is read at 0.3 s, a 0.3 s row at
    // 0.45 s. The count of running actions below needs that to reach 0.
    step(c.seconds / 2.f + 0.15f);
    EXPECT_VEC2_NEAR(Vec2(100.f, 50.f), tool->m_pUseSprite->getPosition());
    EXPECT_NEAR(tool->m_pUseSprite->getRotation(), c.angle, 0.01f);
    EXPECT_EQ(tool->m_pNormalSprite->getOpacity(), c.normalOpacity);
    EXPECT_EQ(tool->m_pSelectSprite->getOpacity(), c.selectOpacity);
    EXPECT_EQ(actionsOnSprites(), 0u);
}

TEST_P(TurnEffects, WithoutATouchOnlyTurnTheUseSprite) {
    const TurnCase& c = GetParam();
    run(c.name);
    step(c.seconds + 0.15f);
    EXPECT_VEC2_NEAR(Vec2(30.f, 20.f), tool->m_pUseSprite->getPosition());
    EXPECT_NEAR(tool->m_pUseSprite->getRotation(), c.angle, 0.01f);
}

// UsingShadow_3, for example, leaves the normal sprite at its prepared 100 and takes the select
// sprite from 200 to 0 although its visible flag is on after the run.
INSTANTIATE_TEST_SUITE_P(
    Table, TurnEffects,
    ::testing::Values(TurnCase{"Using_4", true, 0.3f, -90.f, {false, true, false}, 255, 200},
                      TurnCase{"Using_5", true, 0.3f, -45.f, {false, true, false}, 255, 200},
                      TurnCase{"Using_6", true, 0.3f, -45.f, {false, false, true}, 100, 200},
                      TurnCase{"UsingShadow_3", true, 0.15f, -45.f, {true, true, true}, 100, 0},
                      TurnCase{"UsingShadow_6", true, 0.15f, 45.f, {true, true, true}, 100, 0},
                      TurnCase{"UsingShadow_7", true, 0.3f, -45.f, {true, false, true}, 0, 200},
                      TurnCase{"UsingShadow_8", true, 0.15f, 45.f, {true, false, true}, 0, 200},
                      TurnCase{"UsingShadow_9", false, 0.15f, -120.f, {true, false, true}, 0, 200},
                      TurnCase{"UsingShadow_11", false, 0.15f, -90.f, {true, true, true}, 100, 0}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

// A finger right on the use sprite's place: it only turns there.
TEST_F(EffectTest, TurnWithTheFingerAtTheSpritesOwnPlaceOnlyTurns) {
    run("Default_1");
    // Default_1 put the use sprite at this very point, so the glide has no distance to cover while
    // the turn still has to reach its full angle.
    touchAt(Vec2(30.f, 20.f));
    run("Using_5");
    step(0.3);
    EXPECT_VEC2_NEAR(Vec2(30.f, 20.f), tool->m_pUseSprite->getPosition());
    EXPECT_NEAR(tool->m_pUseSprite->getRotation(), -45.f, 0.01f);
}

// --- the other use effects ---

struct FollowCase {
    const char* name;
    // False for Using_2 alone, where the marker must still be counted after the effect.
    bool stops;
    Look look;
    int normalOpacity;  // once the fades have run
    int selectOpacity;
    // False makes no demand: such a row is first checked for its place after 0.4 s.
    bool placedAtOnce;  // the use sprite is at the finger without stepping
};
void PrintTo(const FollowCase& c, std::ostream* os) {
    *os << c.name;
}

class FollowEffects : public EffectTest, public ::testing::WithParamInterface<FollowCase> {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        run("Default_1");
        prepareUse(tool);
        tool->m_pUseSprite->setOpacity(50);
        startMarkerAction();
    }
};

TEST_P(FollowEffects, BringTheUseSpriteToTheFingerWithoutTurningIt) {
    const FollowCase& c = GetParam();
    touchAt(Vec2(100.f, 50.f));
    run(c.name);
    EXPECT_EQ(look(), c.look);
    if (c.placedAtOnce) EXPECT_VEC2_NEAR(Vec2(100.f, 50.f), tool->m_pUseSprite->getPosition());
    step(0.4);
    EXPECT_VEC2_NEAR(Vec2(100.f, 50.f), tool->m_pUseSprite->getPosition());
    EXPECT_FLOAT_EQ(tool->m_pUseSprite->getRotation(), 0.f);
    EXPECT_EQ(tool->m_pNormalSprite->getOpacity(), c.normalOpacity);
    EXPECT_EQ(tool->m_pSelectSprite->getOpacity(), c.selectOpacity);
    // The marker has to outlast the 0.4 s above, or the row that does not stop it would count 0.
    EXPECT_EQ(actionsOnSprites(), c.stops ? 0u : 1u);  // the marker runs on when not stopped
    EXPECT_FALSE(tool->isActionLock());
}

TEST_P(FollowEffects, WithoutATouchLeaveTheUseSpriteWhereItIs) {
    run(GetParam().name);
    step(0.4);
    EXPECT_VEC2_NEAR(Vec2(30.f, 20.f), tool->m_pUseSprite->getPosition());
}

// UsingShadow_4 expects the normal sprite hidden and also at opacity 0, so visibility and opacity
// are checked apart from each other.
INSTANTIATE_TEST_SUITE_P(
    Table, FollowEffects,
    ::testing::Values(FollowCase{"Using_1", true, {false, false, true}, 100, 200, false},
                      FollowCase{"Using_2", false, {true, false, true}, 255, 200, false},
                      FollowCase{"UsingShadow_4", true, {false, false, true}, 0, 200, false},
                      FollowCase{"UsingShadow_5", true, {true, true, true}, 100, 0, true},
                      FollowCase{"UsingShadow_20", true, {false, false, true}, 100, 200, false}),
    [](const ::testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

TEST_F(EffectTest, ShadowUseAndFollowSetTheUseSpriteOpaque) {
    for (const char* name : {"UsingShadow_4", "UsingShadow_5"}) {
        // Set again on each pass, so the second effect cannot succeed on the 255 left by the
        // first.
        tool->m_pUseSprite->setOpacity(50);
        run(name);
        EXPECT_EQ(tool->m_pUseSprite->getOpacity(), 255) << name;
    }
}

// Using_2 does not stop: the swing of the press goes on while the tool is in use.
TEST_F(EffectTest, PlainUseKeepsThePressSwingGoing) {
    run("Default_1");
    run("Before_1");
    // The press lifts for 0.5 s before it swings, so the swing is 0.5 s old here and still short
    // of its first 15 degrees, which it reaches at 1.5 s, just when the angle is read again.
    step(1.0);
    run("Using_2");
    const float before = tool->m_pSelectSprite->getRotation();
    step(0.5);
    EXPECT_NE(tool->m_pSelectSprite->getRotation(), before);
    EXPECT_EQ(tool->m_pSelectSprite->getNumberOfRunningActions(), 1u);
}

TEST_F(EffectTest, ShadowUseHidesTheShadowWhenThereIsOne) {
    // Must come before the layout, which creates the shadow from this image name.
    tool->m_pToolBean->m_shadowImg = "tool_shadow.png";
    run("DefaultShadow_20");
    run("UsingShadow_20");
    ASSERT_NE(tool->getChildByTag(effect_actions::kShadowTag), nullptr);
    EXPECT_FALSE(tool->getChildByTag(effect_actions::kShadowTag)->isVisible());
}

// --- the sticky use effects ---

class StickyEffects : public EffectTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        run("Default_1");
        manager = ToolManager::getInstance();
        // Ending the stickiness runs the tool's release effect, and the last checks of the test
        // look for what After_4 leaves behind.
        tool->setAfterEffect(manager->addAfterEffect("After_4"));
    }
    ToolManager* manager = nullptr;
};

TEST_P(StickyEffects, MakeTheToolStickyAndLeaveItToTheSameDragOnlyWhenNotContinuing) {
    touchAt(Vec2(100.f, 50.f));
    run(GetParam());
    EXPECT_TRUE(manager->isActive(tool));
    EXPECT_EQ(look().select, true);
    EXPECT_EQ(look().use, true);
    // Long enough for glide, lift and fades to end. With only the swing left, the position and the
    // action count below can be compared exactly.
    step(1.0);

    // The same touch driving it again (no tool taken): nothing changes.
    const Vec2 use = tool->m_pUseSprite->getPosition();
    const std::size_t running = actionsOnSprites();
    run(GetParam(), true);
    EXPECT_TRUE(manager->isActive(tool));
    EXPECT_EQ(actionsOnSprites(), running);
    EXPECT_EQ(tool->m_pUseSprite->getPosition(), use);

    // A new drag on the tool itself: stickiness ends and the release effect puts it back.
    run(GetParam(), false);
    // After_4 does nothing while its tool is sticky, so the manager has to drop the tool before
    // the release runs; in the other order the sprites would stay where they are.
    EXPECT_FALSE(manager->isActive(tool));
    step(0.9);
    EXPECT_EQ(look(), (Look{true, false, false}));
    EXPECT_VEC2_NEAR(tool->getUseOrigin(), tool->m_pUseSprite->getPosition());
    EXPECT_VEC2_NEAR(tool->getSelectOrigin(), tool->m_pSelectSprite->getPosition());
}

INSTANTIATE_TEST_SUITE_P(Table, StickyEffects, ::testing::Values("Using_3", "UsingShadow_10"));

TEST_F(EffectTest, StickyUseGlidesToTheFingerAndSwingsTheLiftedSelectSprite) {
    run("Default_1");
    startMarkerAction();
    touchAt(Vec2(100.f, 50.f));
    run("Using_3");
    EXPECT_EQ(look(), (Look{false, true, true}));
    EXPECT_EQ(tool->m_pNormalSprite->getNumberOfRunningActions(), 0u);
    // The lift of 20 points from y = 20 ends at 0.5 s, and the swing then takes another 1.0 s to
    // its first 15 degrees.
    step(0.5);
    EXPECT_VEC2_NEAR(Vec2(100.f, 50.f), tool->m_pUseSprite->getPosition());
    EXPECT_VEC2_NEAR(Vec2(30.f, 40.f), tool->m_pSelectSprite->getPosition());
    step(1.0);
    EXPECT_NEAR(tool->m_pSelectSprite->getRotation(), 15.f, 0.01f);
}

// The use sprite goes to the middle of the screen at once, whatever the finger; the select
// sprite swings while it rises; the normal sprite sinks and fades.
TEST_F(EffectTest, StickyShadowUseParksTheUseSpriteMidScreen) {
    run("Default_1");
    setLook({false, false, false});
    touchAt(Vec2(100.f, 50.f));
    run("UsingShadow_10");
    EXPECT_EQ(look(), (Look{false, true, true}));
    // Sprite positions are relative to the tool, so the tool's own place is taken off the screen
    // point (320, 480).
    EXPECT_VEC2_NEAR(Vec2(320.f - kToolX, 480.f - kToolY), tool->m_pUseSprite->getPosition());
    // The checks fall at 0.25, 0.4, 0.6 and 0.8 s after the run. The swing is seen before the rise
    // from 20 to 60 is checked at 0.4 s, and the normal sprite has faded by 0.6 s and sunk from 20
    // to 15 by 0.8 s.
    step(0.25);
    EXPECT_NEAR(tool->m_pSelectSprite->getRotation(), 10.f, 0.5f);  // swinging from the start
    step(0.15);
    EXPECT_VEC2_NEAR(Vec2(30.f, 60.f), tool->m_pSelectSprite->getPosition());
    step(0.2);
    EXPECT_EQ(tool->m_pNormalSprite->getOpacity(), 0);
    step(0.2);
    EXPECT_VEC2_NEAR(Vec2(30.f, 15.f), tool->m_pNormalSprite->getPosition());
    EXPECT_VEC2_NEAR(Vec2(320.f - kToolX, 480.f - kToolY), tool->m_pUseSprite->getPosition());
    EXPECT_EQ(tool->m_pSelectSprite->getNumberOfRunningActions(), 1u);
}

// --- click effects ---

enum SpriteId { kNormal, kSelect, kUse };

// Sprites are named by id because the table is built before any tool exists; the fixture turns the
// ids into sprites and origins.
struct Jump {
    SpriteId sprite;
    // Can be another sprite's origin: in Click_2 the select sprite lands where the use sprite
    // belongs.
    SpriteId toOriginOf;
    float height;  // negative: a dip
};

struct ClickCase {
    // Names the generated test. It has to be unique, so an effect that appears both with a shown
    // and a hidden use sprite needs two labels.
    const char* label;
    const char* name;
    // Decides whether some effects jump at all: with the use sprite hidden, Click_1, Click_4 and
    // ClickShadow_2 neither jump nor lock.
    bool useVisible;
    // Independent of the jumps: Click_4 jumps without a lock.
    bool locks;  // while the jump lasts
    Look lookDuring;
    // Differs from lookDuring in Click_2 alone, which swaps the normal sprite for the select
    // sprite while the jump lasts.
    Look lookAfter;
    std::vector<Jump> jumps;
};
void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.label;
}

class ClickEffects : public EffectTest, public ::testing::WithParamInterface<ClickCase> {
protected:
    // Distinct origins (select (30, 25), use (20, 8), normal (30, 20)); every sprite then moved
    // away from its origin, so each jump shows its start and end.
    void SetUp() override {
        EffectTest::SetUp();
        // This layout gives the three sprites different origins, so a landing on the wrong one
        // shows.
        run("DefaultShadow_7");
        setLook({true, false, GetParam().useVisible});
        sprite(kNormal)->setPosition(0.f, 0.f);
        sprite(kSelect)->setPosition(10.f, 50.f);
        sprite(kUse)->setPosition(60.f, 60.f);
        // Below 255, so the check after the run proves that the effect resets it, also in the rows
        // without a jump.
        sprite(kNormal)->setOpacity(90);
        startMarkerAction();
    }
    engine::Sprite* sprite(SpriteId id) const {
        return id == kNormal   ? tool->m_pNormalSprite
               : id == kSelect ? tool->m_pSelectSprite
                               : tool->m_pUseSprite;
    }
    Vec2 origin(SpriteId id) const {
        return id == kNormal   ? tool->getNormalOrigin()
               : id == kSelect ? tool->getSelectOrigin()
                               : tool->getUseOrigin();
    }
};

TEST_P(ClickEffects, HopInPlaceAndHoldTheLockExactlyAsLongAsTheJump) {
    const ClickCase& c = GetParam();
    std::vector<Vec2> starts;
    // Recorded before the run, since the expected path is measured from where each sprite stood at
    // the tap.
    for (const Jump& j : c.jumps) starts.push_back(sprite(j.sprite)->getPosition());
    run(c.name);
    EXPECT_EQ(tool->isActionLock(), c.locks);
    EXPECT_EQ(look(), c.lookDuring);
    EXPECT_EQ(tool->m_pNormalSprite->getOpacity(), 255);
    // With no jump in the row, the marker is the one action that could be left, so 0 shows that
    // the effect stopped it.
    if (c.jumps.empty()) {
        EXPECT_EQ(actionsOnSprites(), 0u);
    }

    stepFrames(10);  // a third of the way, in the second jump: 8/9 of its height above the line
    for (std::size_t i = 0; i < c.jumps.size(); ++i) {
        const Jump& j = c.jumps[i];
        // The jump lasts 30 frames and holds two hops, so after 10 frames the second hop is 2/3
        // through: 4 * 2/3 * 1/3 = 8/9 of the height. For Click_1 the line from (60, 60) to (20,
        // 8) is at about (46.67, 42.67), and 30 * 8/9 = 26.67 lifts the sprite to y = 69.33.
        const Vec2 line = starts[i] + (origin(j.toOriginOf) - starts[i]) * (1.f / 3.f);
        EXPECT_NEAR(sprite(j.sprite)->getPositionX(), line.x, 0.01f) << "jump " << i;
        EXPECT_NEAR(sprite(j.sprite)->getPositionY(), line.y + j.height * 8.f / 9.f, 0.01f) << "jump " << i;
    }
    EXPECT_EQ(tool->isActionLock(), c.locks);

    // 31 frames in all, one past the end of the jump, so the closing callback has run and the lock
    // must be gone.
    stepFrames(21);
    for (const Jump& j : c.jumps) EXPECT_VEC2_NEAR(origin(j.toOriginOf), sprite(j.sprite)->getPosition());
    EXPECT_FALSE(tool->isActionLock());
    EXPECT_EQ(look(), c.lookAfter);
    EXPECT_EQ(actionsOnSprites(), 0u);
}

// The letters after the k tell which sprites are visible: N normal, S select, U use.
const Look kN{true, false, false};
const Look kNU{true, false, true};
const Look kNS{true, true, false};
const Look kNSU{true, true, true};

// ClickShadow_1 sends two sprites to the use origin, one hopping and one dipping. ClickShadow_2
// moves the select sprite although it stays hidden, and ClickShadow_3 jumps and locks even with
// the use sprite hidden.
INSTANTIATE_TEST_SUITE_P(
    Table, ClickEffects,
    ::testing::Values(
        ClickCase{"Click_1", "Click_1", true, true, kNU, kNU, {{kUse, kUse, 30.f}}},
        ClickCase{"Click_1_hidden", "Click_1", false, false, kN, kN, {}},
        ClickCase{"Click_2", "Click_2", true, true, {false, true, true}, kNU, {{kSelect, kUse, 30.f}}},
        ClickCase{"Click_3", "Click_3", true, false, kNU, kNU, {}},
        ClickCase{"Click_4", "Click_4", true, false, kNU, kNU, {{kUse, kUse, 30.f}}},
        ClickCase{"Click_4_hidden", "Click_4", false, false, kN, kN, {}},
        ClickCase{"ClickShadow_1",
                  "ClickShadow_1",
                  true,
                  true,
                  kNSU,
                  kNSU,
                  {{kSelect, kUse, 30.f}, {kNormal, kUse, -30.f}}},
        ClickCase{"ClickShadow_2",
                  "ClickShadow_2",
                  true,
                  true,
                  kNU,
                  kNU,
                  {{kUse, kUse, 30.f}, {kSelect, kSelect, -30.f}}},
        ClickCase{"ClickShadow_2_hidden", "ClickShadow_2", false, false, kN, kN, {}},
        ClickCase{"ClickShadow_3", "ClickShadow_3", false, true, kNS, kNS, {{kSelect, kUse, 30.f}}}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.label); });

// Click_4 has no lock: a second tap during the jump starts it again from where the sprite is.
TEST_F(EffectTest, UnlockedClickRestartsTheJumpOnASecondTap) {
    run("Default_1");
    // Default_1 hides the use sprite, and Click_4 does not jump a hidden one.
    tool->m_pUseSprite->setVisible(true);
    tool->m_pUseSprite->setPosition(60.f, 60.f);
    run("Click_4");
    step(0.2);
    run("Click_4");
    step(0.3);  // the first jump would have ended now
    // The second jump is 0.3 s into its 0.5 s here, 19.2 points above its line (30 * 4 * 0.2 *
    // 0.8), so the sprite cannot be home yet. The next 0.2 s completes it.
    EXPECT_GT(tool->m_pUseSprite->getPosition().distance(Vec2(30.f, 20.f)), 1.f);
    step(0.2);
    EXPECT_VEC2_NEAR(Vec2(30.f, 20.f), tool->m_pUseSprite->getPosition());
}
