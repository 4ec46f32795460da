/*
 * Plays the prescription pop-up of the Level5 entry, in which three vials have to be poured in a
 * fixed order. Each test opens the entry, taps its "vial" tool and then works on the pop-up that
 * appears. Finishing the third pour closes it with success, which gives the entry its big vial and
 * moves its tool index on; the close button ends it without either. The pop-up is gone after
 * closing, so the tests look it up again instead of using the old pointer.
 */
#include <gtest/gtest.h>

#include "Level5Fixture.h"
#include "libs/QZTouchableSprite.h"

namespace blood_test {
namespace {

class PrescriptionTest : public Level5Fixture {
protected:
    // Returns nullptr when the entry could not be built or the tap opened no pop-up.
    Level5_Prescriptives* open() {
        if (!openEntry()) return nullptr;
        tapAt(grip(tool("vial")));
        return prescription();
    }
    void tapVial(Level5_Prescriptives* popup, int index) { tapAt(worldCenter(popup->getVial(index))); }
};

TEST_F(PrescriptionTest, OnlyTheVialOfTheStepStartsAPour) {
    Level5_Prescriptives* popup = open();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->getArrow(), nullptr);
    EXPECT_TRUE(popup->getArrow()->isVisible());
    clearAudio();
    // Both vials are out of turn at step 0. The 3 s wait is longer than a pour, so a wrongly
    // started one would have raised the step by the time it is checked.
    tapVial(popup, 2);
    tapVial(popup, 1);
    step(3.0);
    EXPECT_EQ(popup->getStep(), 0);
    EXPECT_FALSE(popup->isPouring());
    EXPECT_EQ(plays("Sounds/Level5/glass_bottle_click.mp3"), 0);

    tapVial(popup, 0);
    step(0.6);
    shot("level5_prescription_screenshot.png");
    EXPECT_TRUE(popup->isPouring());
    EXPECT_FALSE(popup->getVial(0)->isVisible());
    EXPECT_FALSE(popup->getArrow()->isVisible());
    // The next vial does nothing while the pour runs.
    tapVial(popup, 1);
    EXPECT_EQ(popup->getStep(), 0);
    // The step goes up only at the end of the pour, together with the vial and the arrow coming
    // back. It is 1 and not 2, since the tap on the second vial during the pour was dropped, not
    // queued.
    step(2.5);
    EXPECT_EQ(popup->getStep(), 1);
    EXPECT_TRUE(popup->getVial(0)->isVisible());
    EXPECT_TRUE(popup->getArrow()->isVisible());
    EXPECT_EQ(plays("Sounds/Level5/glass_bottle_click.mp3"), 1);
}

TEST_F(PrescriptionTest, TheThirdPourClosesWithSuccessAfterTheFinalSequence) {
    Level5_Prescriptives* popup = open();
    ASSERT_NE(popup, nullptr);
    tapVial(popup, 0);
    step(2.5);
    tapVial(popup, 1);
    step(2.5);
    clearAudio();
    tapVial(popup, 2);
    // Stops on the frame the closing begins, so that the time taken next marks its start; 300
    // frames are the limit.
    for (int i = 0; i < 300 && !popup->isClosing(); ++i) stepFrames(1);
    ASSERT_TRUE(popup->isClosing());
    const double started = now();
    EXPECT_EQ(plays("Sounds/Level5/Magic zing.mp3"), 1);
    // The close button no longer reacts meanwhile.
    tapAt(worldCenter(popup->getCloseButton()));
    EXPECT_NE(prescription(), nullptr);
    // It closes 1.2 s after the final sequence started.
    step(started + 1.17 - now());
    EXPECT_NE(prescription(), nullptr);
    stepFrames(4);
    EXPECT_EQ(prescription(), nullptr);
    EXPECT_EQ(plays("Sounds/Level5/Magic zing.mp3"), 1) << "the final sequence runs once";
    EXPECT_NE(m_entry->getBigVial(), nullptr);
    EXPECT_EQ(m_entry->getCurrentToolIndex(), 2);
}

TEST_F(PrescriptionTest, CloseButtonMidPourReportsNoSuccessAndANewPopupStartsAgain) {
    Level5_Prescriptives* popup = open();
    ASSERT_NE(popup, nullptr);
    tapVial(popup, 0);
    // The first pour is completed and the second one interrupted, so the pop-up closes at step 1.
    // The new one must begin at step 0: pours are not remembered.
    step(2.5);
    tapVial(popup, 1);
    step(0.3);
    ASSERT_TRUE(popup->isPouring());
    clearAudio();
    tapAt(worldCenter(popup->getCloseButton()));
    stepFrames(2);
    EXPECT_EQ(prescription(), nullptr);
    bool stopped = false;
    for (const engine::AudioCall& call : audioCalls()) stopped = stopped || call.op == "stopAllEffects";
    EXPECT_TRUE(stopped) << "closing stops all sound effects";
    EXPECT_EQ(m_entry->getBigVial(), nullptr);
    EXPECT_TRUE(tool("vial")->isVisible());
    // Index 0 means the vial is still the tool to use, which is why tapping it again can open a
    // new pop-up.
    EXPECT_EQ(m_entry->getCurrentToolIndex(), 0);

    tapAt(grip(tool("vial")));
    Level5_Prescriptives* again = prescription();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getStep(), 0);
    EXPECT_GT(again->getVial(0)->getNumberOfRunningActions(), 0u) << "the first vial pulses again";
    EXPECT_TRUE(again->getArrow()->isVisible());
}

TEST_F(PrescriptionTest, NothingUnderThePopupSeesATouch) {
    Level5_Prescriptives* popup = open();
    ASSERT_NE(popup, nullptr);
    engine::Node* skip = find("btn_skip");
    ASSERT_NE(skip, nullptr);
    tapAt(worldCenter(skip));
    stepFrames(2);
    // The tap hits the place of the skip button below; with the pop-up taking the touch, no
    // "btn_yes" may appear.
    EXPECT_EQ(find("btn_yes"), nullptr);
}

}  // namespace
}  // namespace blood_test
