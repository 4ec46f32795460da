/*
 * Drives a staged level to its end and checks what appears there: the finish pop-up with its
 * rewards and done marks, the skip and map questions, the achievement pop-up and the clearing done
 * by skip(). The tests share a level that SetUp stages with four tools and a fixture reward table.
 * A test sets the done tool count or taps a named widget, advances time with step, then looks
 * among the level's children for the pop-up and reads its widgets, the played effects and the log.
 */
#include <gtest/gtest.h>

#include "app/EncodedValues.h"
#include "app/StoredKeys.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

#include <algorithm>
#include "levels/CustomLevelLayerPopups.h"
#include "libs/QZPopups.h"
#include "tests/game/levels/LevelFixture.h"

using level_test::dataPath;
using level_test::LevelFixture;
using level_test::ProbeLevel;

namespace {

const char* const kAllDone = "Sounds/Public/alldone.mp3";

// A scene of 4 tools of the chest surgery's first scene, with the rewards of the fixture table
// (level1_1: 5, 7, 9, 11, 13, 15).
class LevelFinishTest : public LevelFixture {
protected:
    // The table folder goes in front of the search paths so that its reward file is found first,
    // and LEVEL_INFO is emptied because a filled table is not read again. Both have to happen
    // before the layer is created.
    void SetUp() override {
        LevelFixture::SetUp();
        auto* files = engine::FileUtils::getInstance();
        auto paths = files->getSearchPaths();
        paths.insert(paths.begin(), dataPath("table"));
        files->setSearchPaths(paths);
        CustomLevelLayer::LEVEL_INFO.clear();
        CustomLevelLayer::getLevelLayer(0, 0);  // level index 0 (the entry answers null)
        ProbeLevel::Options options;
        options.toolsNumber = 4;
        level = stage(ProbeLevel::createBuilt(options));
    }
    // Looks for the type among the direct children, so the answer is null both before the pop-up
    // is added and after it has gone; the tests use this to check the timing.
    FinishLayer* finishPopup() const {
        for (engine::Node* child : level->getChildren())
            if (auto* popup = dynamic_cast<FinishLayer*>(child)) return popup;
        return nullptr;
    }
    engine::ui::Widget* widget(namespaceQZ::QZWidgetLayer* layer, const std::string& name) const {
        return layer ? layer->findUIChildByName(name) : nullptr;
    }
    // Counts direct children only; the comparison adds 1 for a particle system and 0 for another
    // node.
    int particlesIn(engine::Node* node) const {
        int n = 0;
        for (engine::Node* child : node->getChildren()) n += dynamic_cast<engine::ParticleSystem*>(child) != nullptr;
        return n;
    }

    // Not owned here: the running scene holds it, so it must not be used once that scene has been
    // replaced.
    ProbeLevel* level = nullptr;
};

TEST_F(LevelFinishTest, SkippedFinishShowsTheRewardsAndPopsTheDoneMarksOneByOne) {
    level->setDoneToolCount(2);
    // The second argument is the delay in seconds before the pop-up: nothing is there at 0.4 s,
    // and it is there at 0.55 s. The finish counts as started at once, while isGameFinish() stays
    // false for a skipped one.
    level->setGameFinish(true, 0.5f);
    EXPECT_TRUE(level->isFinishStarted());
    EXPECT_FALSE(level->isGameFinish());
    step(0.4);
    EXPECT_EQ(finishPopup(), nullptr);
    step(0.15);
    FinishLayer* popup = finishPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 200);
    EXPECT_EQ(countEffect(kAllDone), 0);

    const char* rewards[] = {"5", "7", "9", "11"};
    // Widget names count from 1 and the array from 0, so text_rewards_1 is compared with
    // rewards[0], which is 5.
    for (int k = 1; k <= 4; ++k) {
        auto* text = dynamic_cast<engine::ui::TextBMFont*>(widget(popup, "text_rewards_" + std::to_string(k)));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), rewards[k - 1]);
        EXPECT_TRUE(widget(popup, "rewards_" + std::to_string(k))->getParent()->isVisible());
    }
    // The level has four tools, so slots 5 and 6 are hidden although the table row has numbers for
    // them. The parent is checked because the whole slot is switched, not the reward alone.
    for (int k = 5; k <= 6; ++k) EXPECT_FALSE(widget(popup, "rewards_" + std::to_string(k))->getParent()->isVisible());
    // Two done tools earn the first two rewards of the row: 5 + 7 = 12.
    EXPECT_EQ(popup->getEarnedCoins(), 12);
    EXPECT_EQ(particlesIn(popup), 5);
    EXPECT_TRUE(widget(popup, "btn_close")->isVisible());
    EXPECT_FALSE(widget(popup, "icon_done_3")->isVisible());

    // The panel grows for 1 s, then a mark every 0.6 s; the buttons work after the last.
    engine::ui::Widget* first = widget(popup, "icon_done_1");
    engine::ui::Widget* second = widget(popup, "icon_done_2");
    EXPECT_FLOAT_EQ(first->getScale(), 0.f);
    // The pop-up is about 0.05 s old here, so this step brings it to 1.5 s: the first mark, begun
    // at 1.0 s, is full, and the second is not due until 1.6 s.
    step(1.45);
    EXPECT_NEAR(first->getScale(), 1.f, 1e-3);
    EXPECT_LT(second->getScale(), 0.5f);
    EXPECT_FALSE(popup->findUIChildByName("root")->isEnabled());
    // Now at about 2.1 s the second mark is full, but its 0.6 s run until 2.2 s, so the buttons
    // still have to be off. The next step passes that moment.
    step(0.6);
    EXPECT_NEAR(second->getScale(), 1.f, 1e-3);
    EXPECT_EQ(countEffect("Sounds/Public/coinend.mp3"), 2);
    EXPECT_FALSE(popup->findUIChildByName("root")->isEnabled());
    step(0.2);
    EXPECT_TRUE(popup->findUIChildByName("root")->isEnabled());
}

TEST_F(LevelFinishTest, FinishThroughTheToolsRunsOnceAndOnlyConfirms) {
    level->setDoneToolCount(4);
    level->setGameFinish(false, 0.5f);
    // The repeated call has to be ignored while a finish is under way; otherwise the sound would
    // play twice and two pop-ups would stack.
    level->setGameFinish(false, 0.5f);
    step(1.0);
    EXPECT_EQ(countEffect(kAllDone), 1);
    int popups = 0;
    // Counts through all children, since finishPopup() stops at the first match and would hide a
    // second pop-up.
    for (engine::Node* child : level->getChildren()) popups += dynamic_cast<FinishLayer*>(child) != nullptr;
    EXPECT_EQ(popups, 1);
    EXPECT_TRUE(level->isGameFinish());
    // After a real finish there is no way back into the scene, so the close button is hidden; a
    // skipped finish shows it.
    EXPECT_FALSE(widget(finishPopup(), "btn_close")->isVisible());
}

TEST_F(LevelFinishTest, ConfirmingRefreshesTheCountersAndSkipsMarkingASkippedGroupUnfinished) {
    level->setGameFinish(true, 0.f);
    step(2.0);  // no marks: the buttons work once the panel has grown
    ASSERT_NE(finishPopup(), nullptr);
    EXPECT_EQ(particlesIn(finishPopup()), 0);  // nothing earned
    // Changed after the level has already shown its counters, so 321 can only reach the text
    // through a refresh on confirming.
    setIntEncoded(StoredKeys::kCoins, 321);
    clearLog();
    tapWidget("btn_ok");
    // Confirming calls the level's skip(), and ProbeLevel clears s_groupFinished there because
    // isGameFinish() is still false after a skipped finish.
    EXPECT_EQ(level->m_skips, 1);
    EXPECT_FALSE(ProbeLevel::s_groupFinished);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(find("text_coin"))->getString(), "321");
    const auto lines = logTexts();
    // Gives the index of the first line equal to the text, or the number of lines when there is
    // none.
    const auto at = [&lines](const char* text) { return std::find(lines.begin(), lines.end(), text) - lines.begin(); };
    EXPECT_LT(at("------->>>>>>1"), at("------->>>>>>2"));
    step(0.1);
    EXPECT_EQ(finishPopup(), nullptr);
}

TEST_F(LevelFinishTest, SkipButtonAsksThenFinishesSkippedAndMayReturnToTheScene) {
    tapWidget("btn_skip");
    auto* ask = dynamic_cast<namespaceQZ::QZPopups*>(level->getChildByTag(CustomLevelLayer::POPUP_TAG));
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(level->m_pauses, 1);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(widget(ask, "text"))->getString(),
              "You have not used all of the tools! Are you sure you want to skip current level?");
    EXPECT_FALSE(widget(ask, "text_1")->isVisible());
    clearLog();
    // Yes logs the skip event and starts a skipped finish, so the pop-up comes after a delay and
    // without the all-done sound.
    tap(worldCenter(widget(ask, "btn_yes")));
    EXPECT_TRUE(logContains("action: skip"));
    step(0.55);
    FinishLayer* popup = finishPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(countEffect(kAllDone), 0);
    // No tool is done, so no marks follow and the close button works once the panel has grown for
    // 1 s.
    step(1.5);
    tap(worldCenter(widget(popup, "btn_close")));
    step(0.1);
    EXPECT_EQ(finishPopup(), nullptr);
    // Closing instead of confirming takes the finish back without calling skip(), which is what
    // lets the level finish again below.
    EXPECT_FALSE(level->isFinishStarted());
    EXPECT_EQ(level->m_skips, 0);

    // Finishing through the tools later opens a new pop-up that only confirms.
    level->setGameFinish(false, 0.5f);
    step(0.6);
    ASSERT_NE(finishPopup(), nullptr);
    EXPECT_FALSE(widget(finishPopup(), "btn_close")->isVisible());
}

TEST_F(LevelFinishTest, MapButtonSendsTheExitEventThenFadesToTheMap) {
    // Kept for comparing addresses only, since the scene may be gone by the end of the test.
    engine::Scene* before = runningScene();
    tapWidget("btn_map");
    auto* ask = dynamic_cast<namespaceQZ::QZPopups*>(level->getChildByTag(CustomLevelLayer::POPUP_TAG));
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(widget(ask, "text"))->getString(),
              "Are you sure you want to return to the map? Your current progress will be lost.");
    tap(worldCenter(widget(ask, "btn_no")));
    EXPECT_EQ(level->m_resumes, 1);
    EXPECT_EQ(runningScene(), before);

    tapWidget("btn_map");
    // Fetched again, because the pointer from the first question must not be used after its
    // answer.
    ask = dynamic_cast<namespaceQZ::QZPopups*>(level->getChildByTag(CustomLevelLayer::POPUP_TAG));
    clearLog();
    tap(worldCenter(widget(ask, "btn_yes")));
    EXPECT_TRUE(logContains("action: exit"));
    step(1.2);
    EXPECT_NE(runningScene(), before);
}

TEST_F(LevelFinishTest, AchievementPopupShowsTheToolsAndDropsIn) {
    level->setDoneToolCount(1);
    tapWidget("icon_achievement");
    auto* popup = dynamic_cast<AchievementLayer*>(level->getChildByTag(CustomLevelLayer::POPUP_TAG));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(widget(popup, "icon_done_1")->isVisible());
    EXPECT_FALSE(widget(popup, "icon_done_2")->isVisible());
    EXPECT_FALSE(widget(popup, "tool_5")->getParent()->isVisible());
    engine::ui::Widget* root = widget(popup, "root");
    // The panel takes no touches while it drops; it is enabled once it rests at height 0.
    EXPECT_FALSE(root->isEnabled());
    step(2.1);
    EXPECT_NEAR(root->getPositionY(), 0.f, 1e-3);
    EXPECT_TRUE(root->isEnabled());
    tap(worldCenter(widget(popup, "btn_close")));
    step(0.1);
    EXPECT_EQ(level->getChildByTag(CustomLevelLayer::POPUP_TAG), nullptr);
}

TEST_F(LevelFinishTest, AMissingTableRowReadsAsNoReward) {
    // Both numbers in a row key count from 1, so level index 5 with scene index 0 asks for
    // level6_1.
    CustomLevelLayer::getLevelLayer(5, 0);  // level6_1 is not in the fixture table
    level->setDoneToolCount(1);
    level->setGameFinish(true, 0.f);
    step(0.1);
    ASSERT_NE(finishPopup(), nullptr);
    EXPECT_EQ(finishPopup()->getEarnedCoins(), 0);
    EXPECT_TRUE(logContains("no row level6_1"));
}

TEST_F(LevelFinishTest, TheRewardSumOfLargeTableNumbersStopsAtTheLargestInt) {
    engine::ValueVector row;
    // Four done tools at 2000000000 would add up to 8000000000, which no int can hold, so the sum
    // has to stop at 2147483647 instead of wrapping round.
    for (int k = 0; k < 6; ++k) row.push_back(engine::Value(2000000000));
    CustomLevelLayer::LEVEL_INFO["level1_1"] = engine::Value(row);
    level->setDoneToolCount(4);
    level->setGameFinish(true, 0.f);
    step(0.1);
    ASSERT_NE(finishPopup(), nullptr);
    EXPECT_EQ(finishPopup()->getEarnedCoins(), 2147483647);
}

TEST_F(LevelFinishTest, BaseSkipClearsTheSceneAndDisablesIt) {
    // Indicator, tools layer and pop-up are filled first, so that finding them empty after skip()
    // proves they were cleared.
    level->showIndicator(engine::Vec2(10.f, 10.f), CustomLevelLayer::DIRECTION_UP, "");
    level->add2ToolsLayer(engine::Node::create(), 0, 0);
    tapWidget("btn_map");
    ASSERT_NE(level->getChildByTag(CustomLevelLayer::POPUP_TAG), nullptr);
    level->skip();
    EXPECT_EQ(level->getIndicatorLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(level->getToolsLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(level->getChildByTag(CustomLevelLayer::POPUP_TAG), nullptr);
    EXPECT_FALSE(level->root()->isEnabled());
}

}  // namespace
