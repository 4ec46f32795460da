/*
 * Checks how a level keeps its list of tools and the hint arrows and step-by-step fades that go
 * with them. The fixture stages a probe level with three tools, and the tests call the level's
 * methods directly, then read back the index, the done count, the running actions and the sprite
 * frames. Finishing or skipping a tool hands the turn to the next one in bar order, so those tests
 * follow the first tool and its neighbour together. Table-driven cases cover the flags, arrow
 * directions, arrow sides and opacity rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/actions/Action.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Layer.h"
#include "tests/game/levels/LevelFixture.h"

using level_test::LevelFixture;
using level_test::ProbeLevel;

namespace {

const char* const kDone = "Sounds/Public/done.mp3";

// Gives each test a fresh level in which the first tool, "scalpel", has the turn, followed by
// "mirror" and "suturing_nail".
class LevelToolsTest : public LevelFixture {
protected:
    // The base set-up has to come first, since the stage is built on it. The fatal assertion on
    // the count keeps a test body from running with an index such as tool(2) that has no tool
    // behind it.
    void SetUp() override {
        LevelFixture::SetUp();
        level = stageWithTools();
        ASSERT_EQ(level->getToolCount(), 3u);
    }
    QZTool* tool(std::size_t i) const { return level->getToolAt(i); }
    // Holds one entry for each child of the indicator layer, in child order. A child that is not a
    // sprite would appear as null and still count, so the size checks cover the whole layer.
    std::vector<engine::Sprite*> arrows() const {
        std::vector<engine::Sprite*> out;
        for (engine::Node* n : level->getIndicatorLayer()->getChildren()) out.push_back(dynamic_cast<engine::Sprite*>(n));
        return out;
    }
    // Looks for the tag on this very node and not on its children, which is how the tests tell a
    // pulse of the whole tool from a pulse of its normal sprite alone.
    static bool pulsing(engine::Node* node) { return node->getActionByTag(CustomLevelLayer::PULSE_ACTION_TAG) != nullptr; }

    ProbeLevel* level = nullptr;
};

TEST_F(LevelToolsTest, ToolsRegisterInBarOrderAndOnlyTheFirstPulsesAsAWhole) {
    EXPECT_EQ(tool(0)->getName(), "scalpel");
    EXPECT_EQ(tool(2)->getName(), "suturing_nail");
    EXPECT_EQ(level->getToolByName("mirror"), tool(1));
    EXPECT_EQ(level->getToolByName("nothing"), nullptr);
    EXPECT_TRUE(pulsing(tool(0)));
    EXPECT_FALSE(pulsing(tool(1)));
    EXPECT_EQ(level->getCurrentToolIndex(), 0);
}

// `sound` and `look` are the two flags passed to setToolDoneWithoutImage; `switched` is the
// expected outcome. In the silent case the turn does not pass on, so `look` has no visible effect
// there even though it is true.
struct DoneCase {
    const char* name;
    bool sound;
    bool look;
    bool switched;
};
// Lets GoogleTest print the case by its name in place of its raw bytes.
void PrintTo(const DoneCase& c, std::ostream* os) { *os << c.name; }

class ToolDoneTest : public LevelToolsTest, public ::testing::WithParamInterface<DoneCase> {};

TEST_P(ToolDoneTest, DoneOnlyWithoutRectanglesThenSoundSwitchAndWiggle) {
    const DoneCase& c = GetParam();
    QZTool* first = tool(0);
    QZTool* next = tool(1);
    // One rectangle left on the tool is enough to refuse: the call returns false and the count,
    // the enabled state, the pulse and the sound all stay as they were.
    first->addRect("cut", engine::Rect(0.f, 0.f, 10.f, 10.f));
    EXPECT_FALSE(level->setToolDoneWithoutImage(first, c.sound, c.look));
    EXPECT_EQ(level->getDoneToolCount(), 0);
    EXPECT_TRUE(first->isEnable());
    EXPECT_TRUE(pulsing(first));
    EXPECT_EQ(countEffect(kDone), 0);

    first->removeBoneRect("cut");
    // Kept from before the switch, so that the cases without the selected look can show that the
    // next tool's picture did not change.
    engine::SpriteFrame* normalBefore = next->m_pNormalSprite->getSpriteFrame();
    EXPECT_TRUE(level->setToolDoneWithoutImage(first, c.sound, c.look));
    EXPECT_EQ(level->getDoneToolCount(), 1);
    EXPECT_FALSE(first->isEnable());
    // The first tool's whole-node pulse ends and it is back to its size.
    EXPECT_FALSE(pulsing(first));
    EXPECT_FLOAT_EQ(first->getScale(), 1.f);
    EXPECT_EQ(countEffect(kDone), c.sound ? 1 : 0);
    EXPECT_EQ(level->getCurrentToolIndex(), c.switched ? 1 : 0);
    EXPECT_EQ(next->isEnable(), c.switched);
    // The next tool pulses through its normal sprite, whereas the first one pulsed as a whole
    // node.
    EXPECT_EQ(pulsing(next->m_pNormalSprite), c.switched);
    EXPECT_EQ(next->getChildByName("particle_animation") != nullptr, c.switched);
    // The selected look means that the normal sprite displays the select sprite's frame, so
    // comparing the two frames is enough to detect it.
    const bool selected = next->m_pNormalSprite->getSpriteFrame() == next->m_pSelectSprite->getSpriteFrame();
    EXPECT_EQ(selected, c.switched && c.look);
    if (!(c.switched && c.look)) {
        EXPECT_EQ(next->m_pNormalSprite->getSpriteFrame(), normalBefore);
    }
    // The icon wiggles in each case, silent or not, and must be upright again half a second later.
    engine::Node* icon = find("icon_achievement");
    ASSERT_NE(icon, nullptr);
    EXPECT_GT(icon->getNumberOfRunningActions(), 0u);
    step(0.5);
    EXPECT_NEAR(icon->getRotation(), 0.f, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Flags, ToolDoneTest,
                         ::testing::Values(DoneCase{"sound_and_selected_look", true, true, true},
                                           DoneCase{"sound_normal_look", true, false, true},
                                           DoneCase{"silent_no_switch", false, true, false}));

// A null tool is accepted: it has no rectangles to refuse for, so it raises the done count and
// takes the arrows away like a finished one.
TEST_F(LevelToolsTest, DoneWithoutToolCountsAndClearsArrows) {
    level->showIndicator(engine::Vec2(100.f, 100.f), CustomLevelLayer::DIRECTION_UP, "");
    EXPECT_TRUE(level->setToolDone(nullptr));
    EXPECT_EQ(level->getDoneToolCount(), 1);
    EXPECT_TRUE(arrows().empty());
}

TEST_F(LevelToolsTest, SkippingTheCurrentToolStopsItsPulseAndMovesOnUntilPastTheEnd) {
    level->skipCurrentTool();
    EXPECT_FALSE(tool(0)->isEnable());
    EXPECT_FALSE(pulsing(tool(0)));
    EXPECT_FLOAT_EQ(tool(0)->getScale(), 1.f);
    EXPECT_TRUE(tool(1)->isEnable());
    // Two more skips take the index from 1 to 3, one past the last tool. From there
    // skipCurrentTool leaves it alone, while switchTool still adds one, so the index is not
    // clamped to the list and may not be used to fetch a tool unchecked.
    level->skipCurrentTool();
    level->skipCurrentTool();
    EXPECT_EQ(level->getCurrentToolIndex(), 3);
    level->skipCurrentTool();  // past the end: nothing
    level->switchTool(true);   // only the index moves
    EXPECT_EQ(level->getCurrentToolIndex(), 4);
}

TEST_F(LevelToolsTest, ClearedToolsLeaveTheScreenButStayListed) {
    // Moves the index to 1 first, so that the 0 read after clearTool is a real reset and not the
    // starting value.
    level->switchTool(false);
    level->clearTool();
    EXPECT_EQ(level->getCurrentToolIndex(), 0);
    EXPECT_EQ(tool(0)->getParent(), nullptr);
    EXPECT_EQ(level->getToolByName("mirror"), tool(1));
}

// `bob` is the offset from the given point at the far end of the swing, a quarter of a second in.
// Diagonals move 10 on both axes, not 10 along the slope.
struct ArrowCase {
    CustomLevelLayer::Direction direction;
    float rotation;
    engine::Vec2 bob;
};

class ArrowDirectionTest : public LevelToolsTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowDirectionTest, RotatesAndBobsByItsDirection) {
    const ArrowCase& c = GetParam();
    const engine::Vec2 at(200.f, 300.f);
    engine::Sprite* arrow = level->showIndicator(at, c.direction, "hint");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getName(), "hint");
    // The pivot is the middle of the bottom edge, so the arrow turns about the point it was given.
    EXPECT_EQ(arrow->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
    EXPECT_FLOAT_EQ(arrow->getRotation(), c.rotation);
    step(0.25);
    EXPECT_NEAR(arrow->getPositionX(), at.x + c.bob.x, 0.5f);
    EXPECT_NEAR(arrow->getPositionY(), at.y + c.bob.y, 0.5f);
    // Half a second completes one swing, out and back.
    step(0.25);
    EXPECT_NEAR(arrow->getPositionX(), at.x, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, ArrowDirectionTest,
    ::testing::Values(ArrowCase{CustomLevelLayer::DIRECTION_UP, 180.f, {0, 10}},
                      ArrowCase{CustomLevelLayer::DIRECTION_DOWN, 0.f, {0, -10}},
                      ArrowCase{CustomLevelLayer::DIRECTION_LEFT, 90.f, {-10, 0}},
                      ArrowCase{CustomLevelLayer::DIRECTION_RIGHT, -90.f, {10, 0}},
                      ArrowCase{CustomLevelLayer::DIRECTION_RIGHT_UP, -150.f, {10, 10}},
                      ArrowCase{CustomLevelLayer::DIRECTION_RIGHT_DOWN, -30.f, {10, -10}},
                      ArrowCase{CustomLevelLayer::DIRECTION_LEFT_DOWN, 30.f, {-10, -10}},
                      ArrowCase{CustomLevelLayer::DIRECTION_LEFT_UP, 150.f, {-10, 10}}));

// With a direction outside the table the arrow is still created and returned, but it stays at the
// origin instead of (200, 300) and gets no action.
TEST_F(LevelToolsTest, AnUnknownDirectionGivesAStillArrow) {
    engine::Sprite* arrow = level->showIndicator(engine::Vec2(200.f, 300.f), static_cast<CustomLevelLayer::Direction>(9), "");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getPosition(), engine::Vec2::ZERO);
    EXPECT_EQ(arrow->getNumberOfRunningActions(), 0u);
}

// `expected` may only be DIRECTION_RIGHT or DIRECTION_LEFT, because the test reads anything but
// RIGHT as a rotation of 90.
struct SideCase {
    const char* toolName;
    engine::Rect rect;
    CustomLevelLayer::Direction expected;  // by its rotation
    float x;
};
void PrintTo(const SideCase& c, std::ostream* os) { *os << c.toolName << " at " << c.rect.origin.x; }

class ArrowSideTest : public LevelToolsTest, public ::testing::WithParamInterface<SideCase> {};

// The tool's down hook points an arrow at each rectangle from the side nearer the screen edge.
TEST_P(ArrowSideTest, PointsFromTheNearerSide) {
    const SideCase& c = GetParam();
    QZTool* t = level->getToolByName(c.toolName);
    t->addRect("r", c.rect);
    level->onToolDown(t, engine::Vec2::ZERO);
    const auto shown = arrows();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FLOAT_EQ(shown[0]->getRotation(), c.expected == CustomLevelLayer::DIRECTION_RIGHT ? -90.f : 90.f);
    EXPECT_FLOAT_EQ(shown[0]->getPositionX(), c.x);
    EXPECT_FLOAT_EQ(shown[0]->getPositionY(), c.rect.getMidY());
}

// The gap depends on the tool. For the scalpel the arrow stands 10 outside the rectangle: 100 - 10
// = 90, or 320 + 50 + 10 = 380. For the suturing nail it stands 10 inside: 150 - 10 = 140, or 400
// + 10 = 410. The mirror's arrows lie to the right of the rectangle on both sides, at 150 + 90 =
// 240 and 450 + 160 = 610.
INSTANTIATE_TEST_SUITE_P(
    Sides, ArrowSideTest,
    ::testing::Values(SideCase{"scalpel", {100, 400, 50, 40}, CustomLevelLayer::DIRECTION_RIGHT, 90.f},
                      SideCase{"scalpel", {320, 400, 50, 40}, CustomLevelLayer::DIRECTION_LEFT, 380.f},
                      SideCase{"suturing_nail", {100, 400, 50, 40}, CustomLevelLayer::DIRECTION_RIGHT, 140.f},
                      SideCase{"suturing_nail", {400, 400, 50, 40}, CustomLevelLayer::DIRECTION_LEFT, 410.f},
                      SideCase{"mirror", {400, 400, 50, 40}, CustomLevelLayer::DIRECTION_LEFT, 610.f},
                      SideCase{"mirror", {100, 400, 50, 40}, CustomLevelLayer::DIRECTION_RIGHT, 240.f}));

TEST_F(LevelToolsTest, ArrowsGoByNameOrAllAtOnce) {
    level->showIndicator(engine::Vec2(1.f, 1.f), CustomLevelLayer::DIRECTION_UP, "twin");
    level->showIndicator(engine::Vec2(2.f, 2.f), CustomLevelLayer::DIRECTION_UP, "twin");
    level->showIndicator("mirror");  // at the tool's top, named after it
    ASSERT_EQ(arrows().size(), 3u);
    EXPECT_EQ(arrows()[2]->getName(), "mirror");
    const engine::Rect box = engine::Rect(tool(1)->convertToWorldSpace(engine::Vec2::ZERO), tool(1)->getContentSize());
    EXPECT_FLOAT_EQ(arrows()[2]->getPositionY(), box.getMaxY());
    // Two arrows share the name, yet one call removes just one of them; the tool's up hook then
    // clears what is left.
    level->dismissIndicator("twin");
    EXPECT_EQ(arrows().size(), 2u);
    level->onToolUp(tool(0), engine::Vec2::ZERO);
    EXPECT_TRUE(arrows().empty());

    // Comes last because no arrow can be made once its frame is gone from the cache; showIndicator
    // then returns null, so callers must check.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("arrow.png");
    EXPECT_EQ(level->showIndicator(engine::Vec2(1.f, 1.f), CustomLevelLayer::DIRECTION_UP, ""), nullptr);
}

struct FadeCase {
    int opacity;
    float step;
    bool fading;
    int expected;
};

class OpacityStepTest : public LevelToolsTest, public ::testing::WithParamInterface<FadeCase> {};

// The sum is cut to a whole number and held within 0 to 255: 3 - 2.5 = 0.5 gives 0, 250 + 2.9 =
// 252.9 gives 252, and 254 + 9 stops at 255.
TEST_P(OpacityStepTest, CutsTowardZeroWithinTheRange) {
    const FadeCase& c = GetParam();
    engine::RefPtr<engine::Node> node(engine::Node::create());
    node->setOpacity(static_cast<std::uint8_t>(c.opacity));
    EXPECT_EQ(c.fading ? level->fadeNode(node.get(), c.step) : level->showNode(node.get(), c.step), c.expected);
    EXPECT_EQ(node->getOpacity(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, OpacityStepTest,
                         ::testing::Values(FadeCase{3, 2.5f, true, 0}, FadeCase{3, 2.f, true, 1},
                                           FadeCase{1, 5.f, true, 0}, FadeCase{250, 2.9f, false, 252},
                                           FadeCase{254, 9.f, false, 255}));

TEST_F(LevelToolsTest, StepwiseFadeReachesItsTargetAndCallsBackOnce) {
    // -1 cannot be mistaken for an opacity, which is never below 0.
    EXPECT_EQ(level->fadeNode(nullptr, 1.f), -1);
    EXPECT_EQ(level->fadeBone(nullptr, 1.f), -1);
    engine::Sprite* sprite = engine::Sprite::create("Levels/coins.png");
    level->addChild(sprite);
    int called = 0;
    // From 255 in steps of 51 it takes five steps to reach 0. After 0.45 seconds four are done,
    // 255 - 204 = 51, and the fifth falls before 0.55.
    level->fadeNodeTo(sprite, 0, 51.f, [&called]() { ++called; });
    step(0.45);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(sprite->getOpacity(), 51);
    step(0.1);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(sprite->getOpacity(), 0);
    step(1.0);
    EXPECT_EQ(called, 1);

    // A node removed while it fades is held until the steps end.
    engine::Sprite* gone = engine::Sprite::create("Levels/coins.png");
    level->addChild(gone);
    // Counted with `gone` still a child and before its fade starts, so that one less at the end
    // means neither the sprite nor a helper remains.
    const std::size_t children = level->getChildrenCount();
    level->fadeNodeTo(gone, 100, 100.f, nullptr);
    gone->removeFromParent();
    step(0.5);
    EXPECT_EQ(level->getChildrenCount(), children - 1);  // the stepper has gone too
}

TEST_F(LevelToolsTest, NodePulseStartsOnce) {
    engine::Node* node = engine::Node::create();
    level->addChild(node);
    level->setNodeScale(node);
    // The second call finds the pulse running and must not add another action.
    level->setNodeScale(node);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(0.5);
    EXPECT_NEAR(node->getScale(), 1.2f, 1e-3);
}

}  // namespace
