/*
 * Plays the check-up and medicine scenes by touches on top of an opened group entry and checks
 * what each leaves behind. stackOnEntry opens the entry, puts one scene over it and records it in
 * m_layer, so a test can start in the middle of the chain. The played-through tests end in
 * confirmFinish, the skipping ones in skipByButton, and the finish flag, the next layer and the
 * stored reward tell the two ways out apart. The last test covers scenes that cannot be built.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/EncodedValues.h"
#include "Level5Fixture.h"
#include "screens/MapScene.h"
#include "app/StoredKeys.h"
#include "engine/base/Value.h"
#include "engine/render/Label.h"
#include "engine/storage/FileUtils.h"
#include "levels/Level5/Level5_2.h"
#include "levels/Level5/Level5_3.h"
#include "levels/Level5/Level5_5.h"

namespace blood_test {
namespace {

// The later scenes of bloodA's part of the chain, stacked on an entry that has built itself.
class LaterScenesTest : public Level5Fixture {
protected:
    // Gives nullptr when either the entry or the scene cannot be made, so callers assert on the
    // result before they touch it. The entry has to come first because the scene takes m_entry as
    // its parent level.
    template <class T>
    T* stackOnEntry() {
        if (!openEntry()) return nullptr;
        T* layer = T::create(m_entry);
        if (!layer) return nullptr;
        runningScene()->addChild(layer);
        stepFrames(2);
        m_layer = layer;
        return layer;
    }
};

TEST_F(LaterScenesTest, CheckUpPlayedByTouchesHandsOverToTheBloodDraw) {
    Level5_2* scene = stackOnEntry<Level5_2>();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(tool("weatherglass"), nullptr);

    useTool("weatherglass");
    ASSERT_NE(scene->getReading(), nullptr);
    // The first reading is compared as text. 96.8 lies outside the range accepted below, so the
    // loop also proves that the first 0.1 s step has already replaced it.
    EXPECT_EQ(scene->getReading()->getString(), "96.8");
    EXPECT_FALSE(tool("weatherglass")->isVisible());
    shot("level5_2_screenshot.png");
    // Samples the changing reading every 0.1 s for at most 1.5 s. The reading can be removed
    // during a step, so it is looked up again each time and the loop stops on null.
    for (int i = 0; i < 15; ++i) {
        step(0.1);
        if (!scene->getReading()) break;
        const double value = std::atof(scene->getReading()->getString().c_str());
        EXPECT_GE(value, 97.5);
        EXPECT_LE(value, 98.5);
    }
    step(2.0);
    EXPECT_TRUE(logContains("Thermometer Done!"));
    EXPECT_EQ(scene->getReading(), nullptr);
    EXPECT_TRUE(tool("weatherglass")->isVisible());
    EXPECT_EQ(scene->getCurrentToolIndex(), 1);
    step(0.5);

    rubWith("icebag", 140);
    EXPECT_EQ(body("fever")->getOpacity(), 0);
    EXPECT_EQ(scene->getCurrentToolIndex(), 2);
    step(0.5);

    // Holding the stethoscope shows where it goes; letting go anywhere hides the mark.
    QZTool* stethoscope = tool("echometer");
    ASSERT_NE(stethoscope, nullptr);
    touchDown(grip(stethoscope));
    step(0.5);
    EXPECT_TRUE(body("circle")->isVisible());
    touchUp(grip(stethoscope));
    // The tool flies back to the bar before it is taken again.
    step(1.5);
    EXPECT_FALSE(body("circle")->isVisible());

    useTool("echometer");
    EXPECT_FALSE(body("circle")->isVisible());
    EXPECT_NE(find("Level5_2_stethoscope"), nullptr);
    step(3.3);
    EXPECT_GE(plays("Sounds/Level1/heart.mp3"), 1);
    confirmFinish();
    EXPECT_TRUE(Level5::IsAllGameFinished);
    EXPECT_FALSE(scene->isVisible());
    EXPECT_NE(stackedLayer<Level5_3>(), nullptr);
}

// Leaves while the thermometer is still measuring. The hand-over to Level5_3 is the same as after
// a full play; what differs is the flag, and the reading and the thermometer must not stay behind.
TEST_F(LaterScenesTest, SkippingAfterTheThermometerClearsTheFlagAndHandsOver) {
    Level5_2* scene = stackOnEntry<Level5_2>();
    ASSERT_NE(scene, nullptr);
    useTool("weatherglass");
    ASSERT_NE(scene->getReading(), nullptr);
    skipByButton();
    EXPECT_FALSE(Level5::IsAllGameFinished);
    EXPECT_EQ(scene->getReading(), nullptr);
    EXPECT_EQ(find("Level5_2_thermometer"), nullptr);
    EXPECT_NE(stackedLayer<Level5_3>(), nullptr);
}

TEST_F(LaterScenesTest, MedicinePlayedByTouchesEndsTheGroupWithTheReward) {
    // The progress is stored before the scene is created, so the finish starts from level 4 and
    // the checks at the end can expect level 5 as the completed one.
    setStringEncoded(StoredKeys::kProgress, "4", false);
    Level5_5* scene = stackOnEntry<Level5_5>();
    ASSERT_NE(scene, nullptr);
    QZTool* bottle = tool("drug");
    ASSERT_NE(bottle, nullptr);
    // A touch on the closed bottle opens it at once.
    touchDown(grip(bottle));
    stepFrames(1);
    EXPECT_FALSE(bottle->isVisible());
    touchUp(grip(bottle));
    step(1.5);
    // Opening renames the tool instead of replacing it: the lookup by the new name gives the same
    // pointer, so `bottle` stays usable for the rest of the test.
    ASSERT_EQ(tool("drug_u"), bottle);
    EXPECT_TRUE(bottle->isVisible());
    EXPECT_FALSE(bottle->getClickLogicDown());

    useTool("drug_u");
    step(2.0);
    // The used bottle has no target rectangle left, and the index has moved on to the spoon.
    EXPECT_EQ(bottle->getBoneRectCount(), 0);
    EXPECT_EQ(scene->getCurrentToolIndex(), 1);
    QZTool* spoon = tool("spoon");
    ASSERT_NE(spoon, nullptr);
    EXPECT_TRUE(spoon->isVisible());

    shot("level5_5_screenshot.png");
    useTool("spoon");
    // Stepping one frame at a time ends the loop on the very frame the finish starts, which the
    // frame count below relies on. The limit of 300 frames (5 s) keeps a scene that never finishes
    // from hanging the test.
    for (int i = 0; i < 300 && !scene->isFinishStarted(); ++i) stepFrames(1);
    ASSERT_TRUE(scene->isFinishStarted());
    EXPECT_EQ(scene->getMedicine(), nullptr);
    // The finish pop-up opens 3.0 s (180 frames) after the feeding ends.
    stepFrames(178);
    EXPECT_EQ(finishPopup(), nullptr);
    stepFrames(4);
    EXPECT_NE(finishPopup(), nullptr);
    confirmFinish();
    EXPECT_TRUE(Level5::IsAllGameFinished);
    step(0.6);
    EXPECT_EQ(MapScene::s_whichLevelCompleted, 5);
    EXPECT_EQ(engine::Value::parseInt(getIntEncoded(StoredKeys::kCoins, 0)), 3000);
}

TEST_F(LaterScenesTest, SkippingTheMedicineUnfinishedPostsTheGroupEndOnceWithoutReward) {
    setStringEncoded(StoredKeys::kProgress, "4", false);
    MapScene::s_whichLevelCompleted = 0;
    Level5_5* scene = stackOnEntry<Level5_5>();
    ASSERT_NE(scene, nullptr);
    int posts = 0;
    // The observer's lambda writes to the local `posts`, so it must be removed before the test
    // returns. The checks in between are EXPECTs for that reason: a failing ASSERT would return
    // early and leave the observer registered with a dangling reference.
    engine::RefPtr<engine::Node> counter(engine::Node::create());
    engine::NotificationCenter::getInstance()->addObserver(
        counter.get(), [&posts](engine::Ref*) { ++posts; }, Level5::kAllGameEnd);
    skipByButton();
    // The post is delayed: none after 0.2 s, one after 0.7 s, and still one after 2.7 s, so it
    // does not repeat.
    step(0.2);
    EXPECT_EQ(posts, 0);
    step(0.5);
    EXPECT_EQ(posts, 1);
    EXPECT_FALSE(scene->isVisible());
    EXPECT_FALSE(Level5::IsAllGameFinished);
    step(2.0);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(MapScene::s_whichLevelCompleted, 0);
    engine::NotificationCenter::getInstance()->removeObserver(counter.get(), Level5::kAllGameEnd);
}

TEST_F(LaterScenesTest, ScenesWithoutTheirLayoutAreNotMadeAndTheChainAddsNothing) {
    ASSERT_NE(openEntry(), nullptr);
    // Added only after the entry has been built, so that the entry gets its own layout and just
    // the later scenes meet the folder without one.
    engine::FileUtils::getInstance()->addSearchPath(std::string(CLINIC_TEST_DATA_DIR) + "/data/nolayout/",
                                                    true);
    EXPECT_EQ(Level5_2::create(m_entry), nullptr);
    EXPECT_EQ(Level5_5::create(m_entry), nullptr);
    // The same failure through the chain: goTo1_2 must cope with a scene that comes back as
    // nullptr and leave neither a layer nor the big vial.
    m_entry->goTo1_2();
    stepFrames(2);
    EXPECT_EQ(stackedLayer<Level5_2>(), nullptr);
    EXPECT_EQ(m_entry->getBigVial(), nullptr);
}

}  // namespace
}  // namespace blood_test
