// The injection's steps one at a time: the picker the frame builds, the swab's rubbing, the
// shake test, the syringe's taps and the plaster choice.
#include <string>
#include <vector>

#include "engine/events/EventListenerAcceleration.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "tests/game/levels/Level6/Level6Fixture.h"

namespace level6_test {
namespace {

class Level6StepsTest : public Level6Fixture {
protected:
    // Up to the vial at its spot with the shake armed.
    void upToTheShake() {
        // The order is fixed, since a tool is enabled only when the one before it is done. The
        // final 1.1 s covers the vial's flight, after which the shake is armed.
        openBottleAndWetSwab();
        cleanArm();
        joinNeedle();
        tapTool("bottle");
        step(1.1);
    }
};

TEST_F(Level6StepsTest, ThePickerOffersFivePlastersOverHalfTheListWidth) {
    ASSERT_NE(openScene(), nullptr);
    ASSERT_NE(m_level->getItemBox(), nullptr);
    EXPECT_FALSE(m_level->getItemBox()->isVisible());
    engine::ui::ScrollView* list = m_level->getItemList();
    ASSERT_NE(list, nullptr);
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().width, 610.f);
    ASSERT_EQ(m_level->getItemButtons().size(), 5u);
    // All ten items exist in the layout, but only the first five are shown and kept as buttons.
    // Names count from 1 and the button list from 0, so items_5 is button 4.
    for (int i = 1; i <= 10; ++i) {
        engine::Node* item = find("items_" + std::to_string(i));
        ASSERT_NE(item, nullptr) << i;
        EXPECT_EQ(item->isVisible(), i <= 5) << i;
        if (i <= 5) {
            EXPECT_EQ(m_level->getItemButtons()[i - 1].get(), item) << i;
        }
    }
    // The picker shows only after the plaster tool is taken.
    EXPECT_NE(m_level->getAccelerationListener(), nullptr);
    // Listener and accelerometer are on from the opening of the scene, long before the vial is
    // used. What keeps early samples from counting is the armed state.
    EXPECT_TRUE(m_level->isAccelerometerEnabled());
}

TEST_F(Level6StepsTest, TheLayoutsListFramesComeFromTheInjectionSheet) {
    ASSERT_NE(openScene(), nullptr);
    expectPickerFramesFromTheSheetOf("l6_paste.png");
}

TEST_F(Level6StepsTest, TheSiteTakesSixtyFourSwabMovesAndEachAddsFour) {
    ASSERT_NE(openScene(), nullptr);
    openBottleAndWetSwab();
    QZTool* swab = tool("swab_cotton");
    ASSERT_NE(swab, nullptr);
    const Vec2 c = center(swab->getBoneRect("alcohol"));
    carryTo(swab, c);
    // Arriving counts as entering; the moves inside come after it.
    const int start = site()->getOpacity();
    // carryTo may already have made some moves inside the site. The division below is exact only
    // if they added whole steps of 4: a start of 8, for example, leaves 61 moves to 252.
    EXPECT_EQ(start % 4, 0);
    rub(swab, c, (252 - start) / 4);
    EXPECT_EQ(site()->getOpacity(), 252);
    EXPECT_TRUE(swab->isEnable());
    EXPECT_EQ(swab->getBoneRectCount(), 1);
    // The 64th move would bring 252 + 4 = 256, which is held at 255. Reaching full opacity removes
    // the rectangle and disables the swab while the finger is still down.
    rub(swab, c, 1);
    EXPECT_EQ(site()->getOpacity(), 255);
    EXPECT_EQ(swab->getBoneRectCount(), 0);
    EXPECT_FALSE(swab->isEnable());
    release();
}

TEST_F(Level6StepsTest, OnlyAStrongShakeAfterTheFlightCountsAndOnlyOnce) {
    ASSERT_NE(openScene(), nullptr);
    openBottleAndWetSwab();
    cleanArm();
    joinNeedle();
    tapTool("bottle");
    // Before the vial has reached its spot nothing counts.
    step(0.5);
    EXPECT_FALSE(m_level->isShakeArmed());
    accelerate(0.0, 0.0, -1.0);
    // A squared change of 4, strong enough to count if the shake were armed. It must be neither
    // acted on now nor remembered for later.
    accelerate(2.0, 0.0, -1.0);
    stepFrames(1);
    EXPECT_FALSE(tool("bottle")->isVisible());
    EXPECT_EQ(tool("needle")->getBoneRectCount(), 0);
    // With the 0.5 s above this makes 1.1 s since the tap, the time by which the vial is at its
    // spot.
    step(0.6);
    ASSERT_TRUE(m_level->isShakeArmed());
    ASSERT_NE(find("Level6_shake_device"), nullptr);
    ASSERT_NE(find("Level6_shake_title"), nullptr);

    // Gentle tilts: the squared change stays at 0.2 or below (0.304² + 0.328² is exactly 0.2).
    const std::vector<std::vector<double>> gentle = {
        {0.0, 0.0, -1.0}, {0.304, 0.328, -1.0}, {0.0, 0.0, -1.0}, {0.3, 0.0, -1.0}, {0.3, 0.3, -0.9}};
    // The first of these differs by 4 in the square from the (2, 0, -1) sent during the flight,
    // yet does not count: comparing starts with the first sample taken while armed. The second
    // sits exactly on the limit, so a shake has to exceed 0.2 and not just reach it.
    for (const auto& s : gentle) accelerate(s[0], s[1], s[2]);
    stepFrames(1);
    EXPECT_TRUE(m_level->isShakeArmed());
    EXPECT_EQ(tool("needle")->getBoneRectCount(), 0);

    // Taken before the shake, because the jiggle moves the vial and must bring it back here.
    const Vec2 spot = m_level->getShakeBottle()->getPosition();
    // Only x changes, from 0.3 to 1.3, which gives a squared change of 1. The checks that follow
    // run without a step, so everything the shake causes has to happen inside this call.
    accelerate(1.3, 0.3, -0.9);
    EXPECT_FALSE(m_level->isShakeArmed());
    EXPECT_EQ(m_level->getAccelerationListener(), nullptr);
    EXPECT_EQ(find("Level6_shake_device"), nullptr);
    EXPECT_EQ(find("Level6_shake_title"), nullptr);
    EXPECT_EQ(tool("needle")->getBoneRectCount(), 1);
    EXPECT_EQ(m_level->getDoneToolCount(), 5);
    // More shaking changes nothing; the vial jiggles three times and is back in 1.2 s.
    accelerate(-2.0, 0.0, -1.0);
    accelerate(2.0, 0.0, -1.0);
    EXPECT_EQ(m_level->getDoneToolCount(), 5);
    step(0.3);
    EXPECT_NE(m_level->getShakeBottle()->getPosition(), spot);
    step(1.0);
    EXPECT_NEAR(m_level->getShakeBottle()->getPosition().x, spot.x, 0.01f);
    EXPECT_NEAR(m_level->getShakeBottle()->getPosition().y, spot.y, 0.01f);
}

// The step number tells whether a tap counts. At 1 and 3 the syringe waits and a tap moves it on;
// at 0 (turning), 2 (filling) and 4 (injecting) a tap is ignored, and only the end of the
// animation leads further.
TEST_F(Level6StepsTest, TheSyringeAnswersTapsOnItsPlungerOnlyWhileItWaits) {
    ASSERT_NE(openScene(), nullptr);
    upToTheShake();
    accelerate(0.0, 0.0, -1.0);
    accelerate(1.5, 0.0, -1.0);
    // Lets the vial's 1.2 s jiggle end before the syringe is carried to it.
    step(1.3);
    useTool("needle");
    namespaceQZ::QZArmature* needle = m_level->getNeedle();
    ASSERT_NE(needle, nullptr);
    EXPECT_EQ(m_level->getShakeBottle(), nullptr);
    EXPECT_FALSE(tool("needle")->isVisible());

    // Before "rotate" has ended a tap does nothing.
    tapAt(needleTapPoint());
    EXPECT_EQ(m_level->getNeedleStep(), 0);
    EXPECT_EQ(needle->getAnimation()->getCurrentMovementID(), "rotate");
    step(0.6);
    ASSERT_EQ(m_level->getNeedleStep(), 1);
    // A touch beside the plunger passes through.
    const Vec2 beside = needleTapPoint() + Vec2(0.f, 120.f);
    tapAt(beside);
    EXPECT_EQ(m_level->getNeedleStep(), 1);
    tapAt(needleTapPoint());
    EXPECT_EQ(m_level->getNeedleStep(), 2);
    EXPECT_EQ(needle->getAnimation()->getCurrentMovementID(), "RP");
    // Filling: a tap changes nothing.
    step(0.3);
    tapAt(needleTapPoint());
    EXPECT_EQ(m_level->getNeedleStep(), 2);
    step(1.4);
    ASSERT_EQ(m_level->getNeedleStep(), 3);
    EXPECT_EQ(needle->getAnimation()->getCurrentMovementID(), "injection");
    // The injection movement is already set but held still, so the next tap resumes it and starts
    // no new one.
    EXPECT_TRUE(needle->getAnimation()->isPause());
    EXPECT_EQ(m_level->getBody()->getAnimation()->getCurrentMovementID(), "sad");
    // At the arm: placed from the site's centre.
    const Vec2 at = needle->getParent()->convertToWorldSpace(needle->getPosition());
    // Both points are compared in world space, so the offset of 210 right and 120 down holds
    // whatever parents the two nodes have.
    EXPECT_NEAR(at.x, worldCenter(site()).x + 210.f, 0.5f);
    EXPECT_NEAR(at.y, worldCenter(site()).y - 120.f, 0.5f);
    tapAt(needleTapPoint());
    EXPECT_EQ(m_level->getNeedleStep(), 4);
    EXPECT_FALSE(needle->getAnimation()->isPause());
    step(0.3);
    tapAt(needleTapPoint());
    EXPECT_EQ(m_level->getNeedleStep(), 4);
    step(1.0);
    EXPECT_EQ(m_level->getNeedle(), nullptr);
    EXPECT_EQ(m_level->getDoneToolCount(), 6);
}

struct PlasterCase {
    int button;  // 1 to 5
    const char* file;
};

class Level6PlasterTest : public Level6Fixture, public ::testing::WithParamInterface<PlasterCase> {};

TEST_P(Level6PlasterTest, TheChosenButtonLaysItsOwnPlaster) {
    ASSERT_NE(openScene(), nullptr);
    // Straight to the last tool: the earlier ones skipped over.
    for (int i = 0; i < 6; ++i) m_level->skipCurrentTool();
    // The index counts from 0, so 6 is the seventh tool, the plaster.
    ASSERT_EQ(m_level->getCurrentToolIndex(), 6);
    choosePlaster(GetParam().button);
    auto* plaster = dynamic_cast<engine::Sprite*>(find("Level6_plaster"));
    ASSERT_NE(plaster, nullptr);
    ASSERT_NE(plaster->getTexture(), nullptr);
    // The file name is searched for within the path, so the folder in front of it does not matter.
    EXPECT_NE(plaster->getTexture()->getPath().find(GetParam().file), std::string::npos);
    EXPECT_FLOAT_EQ(plaster->getScale(), 0.8f);
    EXPECT_FALSE(tool("paste")->isEnable());
}

// The first, middle and last buttons are enough to show a choice that is off by one or the same
// picture used for all.
INSTANTIATE_TEST_SUITE_P(Buttons, Level6PlasterTest,
                         ::testing::Values(PlasterCase{1, "woundplast2_U1_1.png"},
                                           PlasterCase{3, "woundplast2_U3_3.png"},
                                           PlasterCase{5, "woundplast2_U5_5.png"}),
                         [](const ::testing::TestParamInfo<PlasterCase>& info) {
                             // Names the cases after the button, as in Button3, where the default
                             // would be the position in the list.
                             return "Button" + std::to_string(info.param.button);
                         });

TEST_F(Level6StepsTest, AMissingPlasterPictureStillEndsTheScene) {
    ASSERT_NE(openScene(), nullptr);
    for (int i = 0; i < 6; ++i) m_level->skipCurrentTool();
    // There are only five plasters, so 7 has no picture to lay. The tool must still be finished,
    // or the scene would have no way to end.
    m_level->showPaste(7);
    EXPECT_EQ(find("Level6_plaster"), nullptr);
    EXPECT_FALSE(tool("paste")->isEnable());
    step(0.6);
    EXPECT_TRUE(m_level->isFinishStarted());
    EXPECT_TRUE(m_level->isGameFinish());
    // Skipping single tools leaves the flag true; it is skip() on the whole level that clears it.
    EXPECT_TRUE(Level6::IsAllGameFinished);
}

}  // namespace
}  // namespace level6_test
