// The instruments of the first scene one by one: what each takes and refuses, and the scene's
// way on when an instrument's skeleton is missing.
#include <functional>
#include <ostream>
#include <string>

#include "engine/skeleton/ArmatureDataManager.h"
#include "tests/game/levels/Level1/Level1Fixture.h"

namespace level1_test {
namespace {

class Level1StepsTest : public Level1Fixture {
protected:
    // The bottle taken from the bar and held until the plate has come, then put on it.
    void placeBottle() {
        QZTool* bottle = tool("bottle");
        const Vec2 from = grip(bottle);
        touchDown(from);
        stepFrames(1);
        touchMove(from + Vec2(0, 30));
        step(0.6);
        ASSERT_EQ(bottle->getBoneRectCount(), 1);
        const Vec2 to = center(bottle->getBoneRect("plate"));
        for (int i = 1; i <= 10; ++i) {
            touchMove(lerp(from + Vec2(0, 30), to, i / 10.f));
            stepFrames(1);
        }
        touchUp(to);
        stepFrames(1);
    }
    // The tool taken from the bar and lifted a little, then let go.
    void liftTool(QZTool* t) {
        const Vec2 from = grip(t);
        touchDown(from);
        stepFrames(1);
        touchMove(from + Vec2(0, 40));
        step(0.2);
        touchUp(from + Vec2(0, 40));
        stepFrames(1);
    }
    int plates() const {
        int n = 0;
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            if (node->getName() == "Level1_plate") ++n;
            for (engine::Node* child : node->getChildren()) walk(child);
        };
        walk(runningScene());
        return n;
    }
};

TEST_F(Level1StepsTest, TheLashCutsOnlyWithDownwardDragsFromItsBlade) {
    ASSERT_NE(openScene(), nullptr);
    useTool("scissors");
    namespaceQZ::QZArmature* lash = m_level->getLash();
    ASSERT_NE(lash, nullptr);
    const Vec2 start = lash->getPosition();
    const Vec2 blade = displayCenter(lash, "scissors_3");

    // Beside the blade: not taken. Upward: ignored.
    stroke(blade + Vec2(150, 0), Vec2(0, -80), 8);
    EXPECT_EQ(lash->getPosition(), start);
    stroke(blade, Vec2(0, 80), 8);
    EXPECT_EQ(lash->getPosition(), start);
    EXPECT_FLOAT_EQ(m_level->getLashDragSum(), 0.f);

    // Down and sideways: straight down, only the vertical part counts; the snip plays while held.
    touchDown(blade);
    stepFrames(1);
    EXPECT_FALSE(lash->getAnimation()->isPause());
    touchMove(blade + Vec2(40, -60));
    stepFrames(1);
    EXPECT_EQ(lash->getPosition(), start + Vec2(0, -60));
    EXPECT_FLOAT_EQ(m_level->getLashDragSum(), 60.f);
    EXPECT_EQ(bodyMovement(), "default");
    touchUp(blade + Vec2(40, -60));
    stepFrames(1);
    EXPECT_TRUE(lash->getAnimation()->isPause());

    // Half way the cut starts from its frame 10, once.
    stroke(displayCenter(lash, "scissors_3"), Vec2(0, -50), 5);
    EXPECT_EQ(bodyMovement(), "default_cut");
    EXPECT_GE(m_level->getBody()->getAnimation()->getCurrentFrameIndex(), 10);
    step(0.3);
    const int frame = m_level->getBody()->getAnimation()->getCurrentFrameIndex();
    stroke(displayCenter(lash, "scissors_3"), Vec2(0, -40), 4);
    EXPECT_GE(m_level->getBody()->getAnimation()->getCurrentFrameIndex(), frame);
    EXPECT_NE(m_level->getLash(), nullptr);

    // At 200 the lash goes and the defibrillator is armed.
    stroke(displayCenter(lash, "scissors_3"), Vec2(0, -60), 6);
    EXPECT_EQ(m_level->getLash(), nullptr);
    EXPECT_FALSE(m_level->isLashActive());
    EXPECT_FLOAT_EQ(m_level->getLashDragSum(), 0.f);
    EXPECT_EQ(bodyMovement(), "default_2");
    ASSERT_NE(m_level->getDefibrillator(), nullptr);
    EXPECT_NE(m_level->getDefibrillator()->getActionByTag(CustomLevelLayer::PULSE_ACTION_TAG), nullptr);
}

TEST_F(Level1StepsTest, TheDefibrillatorTakesTwoTapsOnItsPaddleOnlyWhenReady) {
    ASSERT_NE(openScene(), nullptr);
    useTool("scissors");
    dragLash(220);
    namespaceQZ::QZArmature* defibrillator = m_level->getDefibrillator();
    ASSERT_NE(defibrillator, nullptr);

    tapAt(paddlePoint() + Vec2(0, 120));
    EXPECT_EQ(m_level->getDefibrillatorTapCount(), 0);
    tapAt(paddlePoint());
    EXPECT_EQ(m_level->getDefibrillatorTapCount(), 1);
    EXPECT_FALSE(m_level->isDefibrillatorReady());
    EXPECT_EQ(defibrillator->getActionByTag(CustomLevelLayer::PULSE_ACTION_TAG), nullptr);
    // On its way it takes no tap.
    step(0.2);
    tapAt(paddlePoint());
    EXPECT_EQ(m_level->getDefibrillatorTapCount(), 1);
    step(0.5);
    EXPECT_TRUE(m_level->isDefibrillatorReady());
    EXPECT_EQ(defibrillator->getPosition(), Vec2(200, 450));
    EXPECT_FALSE(m_level->getIndicatorLayer()->getChildren().empty());

    tapAt(paddlePoint());
    EXPECT_EQ(m_level->getDefibrillatorTapCount(), 2);
    EXPECT_FALSE(defibrillator->getAnimation()->isPause());
    EXPECT_TRUE(m_level->getIndicatorLayer()->getChildren().empty());
    const int snaps = effectCount("Sounds/Level3/defibriSnap.mp3");
    tapAt(paddlePoint());
    EXPECT_EQ(effectCount("Sounds/Level3/defibriSnap.mp3"), snaps);
    EXPECT_EQ(m_level->getDefibrillatorTapCount(), 2);
}

TEST_F(Level1StepsTest, TheNeedleTubeTakesATapOnlyAtItsStops) {
    ASSERT_NE(openScene(), nullptr);
    passTool("scissors");
    passTool("bbstethoscope");
    placeBottle();
    useTool("syringe");
    namespaceQZ::QZArmature* tube = m_level->getNeedleTube();
    ASSERT_NE(tube, nullptr);
    const char* squirt = "Sounds/Level2/bloodSquirtWet.mp3";
    // Going in: no tap is taken before the first stop.
    tapAt(plungerPoint());
    EXPECT_EQ(effectCount(squirt), 0);
    step(0.4);
    ASSERT_TRUE(tube->getAnimation()->isPause());
    EXPECT_TRUE(m_level->isNeedleTapArmed());
    EXPECT_EQ(bodyMovement(), "hurt_2");
    // A tap beside the plunger is refused; on it the tube goes on, and refuses taps until it stops.
    tapAt(plungerPoint() + Vec2(0, 150));
    EXPECT_TRUE(tube->getAnimation()->isPause());
    tapAt(plungerPoint());
    EXPECT_EQ(effectCount(squirt), 1);
    EXPECT_FALSE(tube->getAnimation()->isPause());
    tapAt(plungerPoint());
    EXPECT_EQ(effectCount(squirt), 1);
}

TEST_F(Level1StepsTest, TakingTheBottleAgainBringsNoSecondPlate) {
    ASSERT_NE(openScene(), nullptr);
    passTool("scissors");
    passTool("bbstethoscope");
    liftTool(tool("bottle"));
    step(1.0);
    liftTool(tool("bottle"));
    step(1.0);
    EXPECT_EQ(plates(), 1);
    EXPECT_EQ(tool("bottle")->getBoneRectCount(), 1);
    EXPECT_EQ(effectCount("Sounds/Level1/plunger_pop_1.mp3"), 2);
}

TEST_F(Level1StepsTest, AnOxygenToolOnTheBarIsPlacedAndFinishesTheScene) {
    useData("oxygen");
    ASSERT_NE(openScene(), nullptr);
    ASSERT_EQ(m_level->getToolCount(), 5u);
    for (const char* name : {"scissors", "bbstethoscope", "bottle", "syringe"}) passTool(name);
    ASSERT_TRUE(tool("oxygen")->isEnable());
    useTool("oxygen");
    EXPECT_FALSE(tool("oxygen")->isVisible());
    EXPECT_NE(find("Level1_oxygen"), nullptr);
    EXPECT_EQ(effectCount("Sounds/Level1/place.mp3"), 1);
    EXPECT_TRUE(m_level->isGameFinish());
    step(0.6);
    EXPECT_NE(finishPopup(), nullptr);
}

// Without an instrument's skeleton its step ends at once (logged), so the scene can go on.
struct MissingInstrument {
    const char* name;
    const char* file;
    int passed;  // tools of the bar passed before this one
};

void PrintTo(const MissingInstrument& m, std::ostream* os) {
    *os << m.name;
}

class Level1MissingInstrumentTest : public Level1StepsTest,
                                    public ::testing::WithParamInterface<MissingInstrument> {};

TEST_P(Level1MissingInstrumentTest, TheStepEndsWithoutIt) {
    const MissingInstrument& m = GetParam();
    ASSERT_NE(openScene(), nullptr);
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(m.file);
    const char* order[] = {"scissors", "bbstethoscope", "bottle", "syringe"};
    for (int i = 0; i < m.passed; ++i) passTool(order[i]);
    if (m.passed == 3) {
        // The syringe draws from the bottle on the plate.
        tool("syringe")->addRect("bottle", Rect(280, 380, 80, 80));
    }
    clearLog();
    useTool(order[m.passed]);
    step(1.2);
    EXPECT_TRUE(logContains(m.file)) << m.name;
    EXPECT_EQ(m_level->getDoneToolCount(), m.passed + 1) << m.name;
    EXPECT_TRUE(tool(order[m.passed])->isVisible()) << m.name;
}

INSTANTIATE_TEST_SUITE_P(Instruments, Level1MissingInstrumentTest,
                         ::testing::Values(MissingInstrument{"Lash", Level1::kLashFile, 0},
                                           MissingInstrument{"Stethoscope", Level1::kStethoscopeFile, 1},
                                           MissingInstrument{"NeedleTube", Level1::kNeedleTubeFile, 3}),
                         [](const ::testing::TestParamInfo<MissingInstrument>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace level1_test
