// The bone-piece scene played by touches: the tweezers lift the piece, three taps on the pliers,
// the cream tube's animation; then the hand-over to the last scene.
#include <string>

#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "libs/QZTouchableSprite.h"
#include "tests/game/levels/Level1/Level1LateFixture.h"

namespace level1_test {
namespace {

constexpr const char* kClippers = "Sounds/Level1/large_metal_clippers.mp3";
constexpr const char* kSqueeze = "Sounds/Level3/finger_breaking.mp3";

class Level1_3Test : public Level1LateFixture {
protected:
    void liftPiece() {
        useTool("tweezers");
        step(1.3);
        settle();
    }
    Vec2 pliersPoint() const { return worldCenter(m_third->getPliers()); }
    void squeeze(int times) {
        for (int i = 0; i < times; ++i) tapAt(pliersPoint());
    }
    // Waits (at most 3 s) for the bar's next page turn and answers how long it took, in seconds.
    double nextTurnSeconds() {
        ToolPageControl* bar = barIn(m_layer);
        if (!bar) return -1;
        for (int i = 0; i < 180 && !bar->isAutoScrolling(); ++i) stepFrames(1);
        const double start = now();
        for (int i = 0; i < 180 && bar->isAutoScrolling(); ++i) stepFrames(1);
        return now() - start;
    }
    // Steps frame by frame until the bone shows `frame` (at most `seconds`).
    bool waitForFrame(const std::string& frame, double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            if (showsFrame(m_third->getBone(), frame)) return true;
            stepFrames(1);
        }
        return showsFrame(m_third->getBone(), frame);
    }
};

TEST_F(Level1_3Test, PlayedByTouchesFromTheTweezersToTheHandOver) {
    ASSERT_NE(openThirdScene(), nullptr);
    engine::Sprite* bone = m_third->getBone();
    ASSERT_NE(bone, nullptr);
    EXPECT_TRUE(showsFrame(bone, "tweezers_1.png"));
    EXPECT_EQ(page(), 0);

    useTool("tweezers");
    EXPECT_TRUE(showsFrame(bone, "bone_1.png"));
    EXPECT_FALSE(tool("tweezers")->isVisible());
    EXPECT_EQ(effectCount(kClippers), 1);
    ASSERT_NE(findIn(m_third, "Level1_3_piece"), nullptr);
    step(1.3);
    settle();
    EXPECT_EQ(findIn(m_third, "Level1_3_piece"), nullptr);
    EXPECT_TRUE(tool("tweezers")->isVisible());
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(m_third->getDoneToolCount(), 1);

    useTool("pliers");
    ASSERT_NE(m_third->getPliers(), nullptr);
    EXPECT_FALSE(bone->isVisible());
    EXPECT_FALSE(tool("pliers")->isVisible());
    EXPECT_EQ(tool("pliers")->getBoneRectCount(), 0);
    const char* frames[] = {"pliers_3.png", "pliers_4.png", "pliers_5.png"};
    for (int i = 0; i < 3; ++i) {
        tapAt(pliersPoint());
        EXPECT_EQ(m_third->getPliersSqueezes(), i + 1);
        EXPECT_TRUE(showsFrame(m_third->getPliers(), frames[i])) << frames[i];
    }
    EXPECT_EQ(effectCount(kSqueeze), 3);
    settle();
    EXPECT_EQ(m_third->getPliers(), nullptr);
    EXPECT_TRUE(bone->isVisible());
    EXPECT_TRUE(showsFrame(bone, "bone_2.png"));
    settle();
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(m_third->getDoneToolCount(), 2);

    const int doneBefore = donePlays();
    useTool("bb");
    ASSERT_NE(m_third->getBb(), nullptr);
    EXPECT_FALSE(tool("bb")->isVisible());
    ASSERT_TRUE(waitForFrame("bone_3.png", 2.0));
    EXPECT_EQ(effectCount("Sounds/Level1/squish_wetSlime3.mp3"), 1);
    EXPECT_EQ(effectCount("Sounds/Level1/magic_zing.mp3"), 1);
    // The finish pop-up opens 1 s after the animation's end; the tube plays no done sound.
    step(0.9);
    EXPECT_EQ(finishPopup(), nullptr);
    EXPECT_EQ(m_third->getBb(), nullptr);
    EXPECT_TRUE(tool("bb")->isVisible());
    EXPECT_EQ(donePlays(), doneBefore);
    EXPECT_EQ(m_third->getDoneToolCount(), 3);
    confirmOwnFinish();
    EXPECT_FALSE(m_third->isVisible());
    EXPECT_NE(stackedLayer<Level1_4>(), nullptr);
    EXPECT_TRUE(Level1::IsAllGameFinished);
}

TEST_F(Level1_3Test, PliersCountOnlyTapsOnThemAndATapAfterTheThirdTurnsTheBarAtOnce) {
    ASSERT_NE(openThirdScene(), nullptr);
    liftPiece();
    useTool("pliers");
    ASSERT_NE(m_third->getPliers(), nullptr);
    const Vec2 beside = pliersPoint() + Vec2(m_third->getPliers()->getContentSize().width, 0);
    tapAt(beside);
    EXPECT_EQ(m_third->getPliersSqueezes(), 0);
    EXPECT_EQ(effectCount(kSqueeze), 0);
    squeeze(3);
    ASSERT_EQ(m_third->getPliersSqueezes(), 3);
    // Still within the 0.5 s before the pliers go.
    const int doneBefore = donePlays();
    tapAt(pliersPoint());
    EXPECT_EQ(m_third->getPliersSqueezes(), 3);
    EXPECT_EQ(donePlays(), doneBefore + 1);
    EXPECT_EQ(m_third->getDoneToolCount(), 1);
    settle();
    EXPECT_EQ(page(), 2);
    // The pliers' own done call then plays its sound; the bar is already on its last page.
    EXPECT_EQ(m_third->getDoneToolCount(), 2);
    EXPECT_EQ(donePlays(), doneBefore + 2);
    settle();
    EXPECT_EQ(page(), 2);
}

TEST_F(Level1_3Test, TheTweezersTurnTheBarInATenthOfASecondThePliersInHalfOne) {
    ASSERT_NE(openThirdScene(), nullptr);
    useTool("tweezers");
    EXPECT_NEAR(nextTurnSeconds(), 0.1, 0.04);
    EXPECT_EQ(page(), 1);
    useTool("pliers");
    squeeze(3);
    EXPECT_NEAR(nextTurnSeconds(), 0.5, 0.04);
    EXPECT_EQ(page(), 2);
}

TEST_F(Level1_3Test, TheSkipButtonClearsTheGroupFlagAndStacksTheLastScene) {
    ASSERT_NE(openThirdScene(), nullptr);
    ASSERT_TRUE(Level1::IsAllGameFinished);
    liftPiece();
    useTool("pliers");
    squeeze(1);
    skipByButton();
    EXPECT_FALSE(Level1::IsAllGameFinished);
    EXPECT_FALSE(m_third->isVisible());
    EXPECT_NE(stackedLayer<Level1_4>(), nullptr);
    // The pliers went with the tools layer: nothing of this scene runs on.
    EXPECT_EQ(m_third->getPliers(), nullptr);
    step(2.0);
    EXPECT_EQ(m_third->getDoneToolCount(), 1);
}

TEST_F(Level1_3Test, WithoutTheCreamTubeTheBoneIsTreatedAtOnceAndTheLayerDropsItsDataWhenGone) {
    ASSERT_NE(openThirdScene(), nullptr);
    liftPiece();
    useTool("pliers");
    squeeze(3);
    settle();
    settle();
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(Level1_3::kBbFile);
    useTool("bb");
    EXPECT_EQ(m_third->getBb(), nullptr);
    EXPECT_TRUE(showsFrame(m_third->getBone(), "bone_3.png"));
    step(0.5);
    confirmOwnFinish();
    ASSERT_NE(stackedLayer<Level1_4>(), nullptr);
}

}  // namespace
}  // namespace level1_test
