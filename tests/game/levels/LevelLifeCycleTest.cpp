/*
 * Follows a level layer from its creation to its destruction: choosing a creator by index, reading
 * the reward table, loading and building, showing counters, sending events, holding touches and
 * letting go of its button. Much of what is tested lives in statics and singletons, such as the
 * creator list, the reward table, the search paths and the ads callback, so tests set them up
 * first and put them back or clear them where later tests could be affected. Layers are created
 * through ProbeLevel, whose counters and destruction flag show when something happened.
 */
#include <gtest/gtest.h>

#include "app/EncodedValues.h"
#include "engine/actions/ActionManager.h"
#include "app/StoredKeys.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/Text.h"
#include "services/AdsManager.h"
#include "services/QRVMoreGameButton.h"
#include "tests/game/levels/LevelFixture.h"
#include "tests/jni/support/JvmTest.h"

using level_test::dataPath;
using level_test::LevelFixture;
using level_test::ProbeLevel;

namespace {

class LevelLifeCycleTest : public LevelFixture {};

// Static because a creator receives nothing but the model and has no other place to report to. The
// parameterised test clears it before each run.
std::vector<int> s_createdWith;
CustomLevelLayer* recordingCreator(int model) {
    s_createdWith.push_back(model);
    return ProbeLevel::createAsync(model);
}

// The level index a caller asks for, and the one expected after limiting it to the range from 0 to
// 5.
struct ClampCase {
    int asked;
    int index;
};

class LevelLayerClampTest : public LevelFixture, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(LevelLayerClampTest, LevelIsClampedAndRecordedWithTheModel) {
    const ClampCase c = GetParam();
    // The creator list is shared by the whole process, so it is copied here and put back at the
    // end for the tests that follow.
    LevelCreator saved[CustomLevelLayer::LEVEL_COUNT];
    std::copy(std::begin(CustomLevelLayer::LEVEL_CREATOR_LIST), std::end(CustomLevelLayer::LEVEL_CREATOR_LIST), saved);
    // With all other slots null, a wrongly limited index would find no creator, and both the null
    // check and the recorded list would show it.
    for (auto& creator : CustomLevelLayer::LEVEL_CREATOR_LIST) creator = nullptr;
    CustomLevelLayer::LEVEL_CREATOR_LIST[c.index] = &recordingCreator;
    s_createdWith.clear();

    CustomLevelLayer* layer = CustomLevelLayer::getLevelLayer(c.asked, 7);
    EXPECT_NE(layer, nullptr);
    EXPECT_EQ(s_createdWith, std::vector<int>{7});
    EXPECT_EQ(CustomLevelLayer::getCurrentLevelIndex(), c.index);
    EXPECT_EQ(CustomLevelLayer::getCurrentModelIndex(), 7);
    // The cast holds because the only creator left in the list makes a ProbeLevel.
    EXPECT_EQ(static_cast<ProbeLevel*>(layer)->modelIndex(), 7);

    std::copy(std::begin(saved), std::end(saved), CustomLevelLayer::LEVEL_CREATOR_LIST);
}

// Values beyond both ends and on them: -3 is raised to 0 and 9 lowered to 5, while 0, 1 and 5 pass
// unchanged.
INSTANTIATE_TEST_SUITE_P(Levels, LevelLayerClampTest,
                         ::testing::Values(ClampCase{-3, 0}, ClampCase{0, 0}, ClampCase{1, 1}, ClampCase{5, 5},
                                           ClampCase{9, 5}));

TEST_F(LevelLifeCycleTest, AGroupWithoutCreatorAnswersNull) {
    LevelCreator saved = CustomLevelLayer::LEVEL_CREATOR_LIST[3];
    CustomLevelLayer::LEVEL_CREATOR_LIST[3] = nullptr;
    EXPECT_EQ(CustomLevelLayer::getLevelLayer(3, 0), nullptr);
    // The index is recorded even though no layer comes back; other tests rely on this to choose
    // the current level without creating one.
    EXPECT_EQ(CustomLevelLayer::getCurrentLevelIndex(), 3);
    CustomLevelLayer::LEVEL_CREATOR_LIST[3] = saved;
}

TEST_F(LevelLifeCycleTest, LevelTableKeepsFirstRowsAndIsReadOncePerProcess) {
    auto* files = engine::FileUtils::getInstance();
    const auto paths = files->getSearchPaths();
    // An earlier test may have filled the table, and a filled table would keep the file from being
    // read at all.
    CustomLevelLayer::LEVEL_INFO.clear();

    // Unreadable: the table stays empty and the next layer tries again.
    files->setSearchPaths({dataPath("empty")});
    clearLog();
    { engine::RefPtr<ProbeLevel> first(ProbeLevel::createAsync(0)); }
    EXPECT_TRUE(CustomLevelLayer::LEVEL_INFO.empty());
    EXPECT_TRUE(logContains("Levels/Level_info.csv could not be read"));

    // The table folder comes first so that its file is found, and the first and last of the usual
    // paths stay behind it for the other resources. Creating a layer is enough to read the table;
    // it need not be staged.
    files->setSearchPaths({dataPath("table"), paths.front(), paths.back()});
    { engine::RefPtr<ProbeLevel> second(ProbeLevel::createAsync(0)); }
    EXPECT_EQ(CustomLevelLayer::LEVEL_INFO.count("key"), 0u);  // the header is no row
    // Tools count from 1, so tool 1 reads the first number after the key.
    EXPECT_EQ(CustomLevelLayer::getToolReward("level1_1", 1), 5);
    EXPECT_EQ(CustomLevelLayer::getToolReward("level1_1", 6), 15);  // the duplicate row is ignored
    EXPECT_EQ(CustomLevelLayer::getToolReward("level2_2", 2), 3);
    EXPECT_EQ(CustomLevelLayer::getToolReward("level2_2", 3), 0);   // missing cell
    EXPECT_EQ(CustomLevelLayer::getToolReward("level9_9", 1), 0);   // missing row
    EXPECT_EQ(CustomLevelLayer::getToolReward("level3_1", 7), 100);  // second block kept in the row

    // A later layer does not read the (changed) file again.
    files->setSearchPaths({dataPath("table2"), paths.front(), paths.back()});
    { engine::RefPtr<ProbeLevel> third(ProbeLevel::createAsync(0)); }
    // Still the 5 of the first file: once the table has rows, neither new paths nor a new layer
    // replaces them.
    EXPECT_EQ(CustomLevelLayer::getToolReward("level1_1", 1), 5);
    files->setSearchPaths(paths);
}

TEST_F(LevelLifeCycleTest, BadNumbersOfTheLevelTableAreLoggedAndReadAsNoReward) {
    auto* files = engine::FileUtils::getInstance();
    const auto paths = files->getSearchPaths();
    CustomLevelLayer::LEVEL_INFO.clear();
    files->setSearchPaths({dataPath("badnumbers"), paths.front(), paths.back()});  // line feeds alone
    clearLog();
    { engine::RefPtr<ProbeLevel> layer(ProbeLevel::createAsync(0)); }
    // The paths can go back at once, because the rewards below are read from the table in memory.
    files->setSearchPaths(paths);

    // A number that is too large gives 0 and not the largest int, and 1e3 gives 0 and not 1000.
    // The 12 of level1_2 is written with spaces around it, which are accepted.
    const struct {
        const char* key;
        int tool;
        int reward;
    } rewards[] = {{"level1_1", 1, 0}, {"level1_1", 2, 0}, {"level1_1", 3, 0}, {"level1_1", 4, 7},
                   {"level1_2", 1, 12}, {"level1_2", 2, 0}, {"level1_2", 3, 4},  {"level1_2", 4, 0}};
    for (const auto& r : rewards)
        EXPECT_EQ(CustomLevelLayer::getToolReward(r.key, r.tool), r.reward) << r.key << " tool " << r.tool;
    // Rows count from 1 below the header and columns from 1 after the key, so row 2 column 2 is
    // tool 2 of level1_2. The message also names the column and quotes the cell.
    const char* bad[] = {
        "row 1 column 1 (r1): \"abc\"", "row 1 column 2 (r2): \"99999999999\"", "row 1 column 3 (r3): \"-5\"",
        "row 2 column 2 (r2): \"1e3\""};
    // Exactly one message per bad cell, so a cell that is logged again when its reward is read
    // would fail here.
    for (const char* cell : bad)
        EXPECT_EQ(logCount(std::string("CustomLevelLayer: Levels/Level_info.csv ") + cell +
                           " is no coin reward from 0 to 2147483647; 0 is used"),
                  1)
            << cell;
    EXPECT_FALSE(logContains("(r4)"));  // 7 and an empty cell are no bad numbers
    EXPECT_FALSE(logContains("\" 12 \""));
    // A filled table is never read again, so the bad numbers would otherwise stay for the tests
    // that follow.
    CustomLevelLayer::LEVEL_INFO.clear();
}

TEST_F(LevelLifeCycleTest, SceneIsBuiltInTheFrameTheLastLoadEnds) {
    ProbeLevel* level = stage(ProbeLevel::createAsync(2));
    ASSERT_NE(level->loadingSprite(), nullptr);
    EXPECT_EQ(level->loadingSprite()->getParent(), level);
    EXPECT_EQ(level->loadingSprite()->getLocalZOrder(), 200);
    EXPECT_EQ(level->loadingSprite()->getPosition(), VisibleRect::center());

    // Not loading yet: the check does nothing.
    stepFrames(3);
    EXPECT_EQ(level->m_builds, 0);

    level->loadResourcesAsync();
    level->addImageAsync("Levels/coins.png", nullptr);
    level->addArmatureFileInfoAsync(dataPath("probe.ExportJson"), level, &CustomLevelLayer::loadAmartureFileEnd);
    level->addImageAsync("Levels/no_such_picture.png", nullptr);  // a failed load ends too
    // The three loads added above and the two begun by loadResourcesAsync() make 5.
    EXPECT_EQ(level->getLoadingCount(), 5);
    EXPECT_FALSE(level->isLoadEnd());
    // The time limit turns a load that never ends into a failed check instead of an endless loop.
    // No build may happen while any load is pending.
    while (!level->isLoadEnd() && now() < 2.0) {
        EXPECT_EQ(level->m_builds, 0);
        stepFrames(1);
    }
    EXPECT_EQ(level->m_builds, 1);  // in that same frame
    EXPECT_EQ(level->loadingSprite(), nullptr);
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("arrow.png"), nullptr);
    // The check runs again in later frames, and it must not build the scene a second time.
    stepFrames(5);
    EXPECT_EQ(level->m_builds, 1);
}

TEST_F(LevelLifeCycleTest, LoadsEndingWithTheFlagSetAskForTheCrossPromotionOnce) {
    ASSERT_TRUE(jvmtest::startStandins());
    for (const bool flag : {true, false}) {
        SCOPED_TRACE(flag ? "flag set" : "flag clear");
        // The first round leaves a call behind, so each round compares with the count at its own
        // start instead of with zero.
        const std::size_t before = jvmtest::callsOf("CrosspromoAdsJni.show").size();
        ProbeLevel* level = stage(ProbeLevel::createAsync(0));
        level->setShowCrossAds(flag);
        level->loadResourcesAsync();
        level->addArmatureFileInfoAsync(dataPath("probe.ExportJson"), level,
                                        &CustomLevelLayer::loadAmartureFileEnd);
        // Stops after 120 frames at the latest; the assertion on m_builds then reports loads that
        // did not end.
        for (int i = 0; i < 120 && !level->isLoadEnd(); ++i) {
            EXPECT_EQ(jvmtest::callsOf("CrosspromoAdsJni.show").size(), before) << "not before the loads end";
            stepFrames(1);
        }
        ASSERT_EQ(level->m_builds, 1);
        EXPECT_EQ(jvmtest::callsOf("CrosspromoAdsJni.show").size(), before + (flag ? 1u : 0u));
        stepFrames(5);
        EXPECT_EQ(jvmtest::callsOf("CrosspromoAdsJni.show").size(), before + (flag ? 1u : 0u));
    }
}

TEST_F(LevelLifeCycleTest, LayerDroppedWithLoadsPendingLivesUntilTheyEnd) {
    // Declared outside the block, because the layer writes to it after its own reference has been
    // dropped.
    bool destroyed = false;
    {
        engine::RefPtr<ProbeLevel> level(ProbeLevel::createAsync(0));
        level->m_destroyed = &destroyed;
        level->loadResourcesAsync();
    }
    // Takes away the pool's reference as well, which leaves the pending loads as the layer's only
    // holders.
    engine::AutoreleasePool::getInstance()->clear();
    EXPECT_FALSE(destroyed);  // the pending completions hold it
    stepFrames(1);
    EXPECT_TRUE(destroyed);
}

TEST_F(LevelLifeCycleTest, CountersShowTheStoredTotalsOnRefresh) {
    // Stored before the level is created, so the first text already shows 40. No gems are stored,
    // and that reads as 0.
    setIntEncoded(StoredKeys::kCoins, 40);
    ProbeLevel* level = stage(ProbeLevel::createBuilt());
    auto* coins = dynamic_cast<engine::ui::Text*>(find("text_coin"));
    auto* gems = dynamic_cast<engine::ui::Text*>(find("text_gem"));
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(coins->getString(), "40");
    EXPECT_EQ(gems->getString(), "0");

    setIntEncoded(StoredKeys::kCoins, 250);
    setIntEncoded(StoredKeys::kGems, 7);
    // The name must be spelt exactly like the one the layer observes, or the refresh reaches
    // nobody.
    engine::NotificationCenter::getInstance()->postNotification("REFREASH_UI");
    EXPECT_EQ(coins->getString(), "250");
    EXPECT_EQ(gems->getString(), "7");

    // Off stage it observes nothing.
    engine::RefPtr<ProbeLevel> keep(level);
    level->removeFromParent();
    setIntEncoded(StoredKeys::kCoins, 1);
    engine::NotificationCenter::getInstance()->postNotification("REFREASH_UI");
    // The store holds 1 by now, so the old 250 shows that the layer no longer listened.
    EXPECT_EQ(coins->getString(), "250");
}

TEST_F(LevelLifeCycleTest, OnStageItPlaysTheLevelMusicAndSendsItsOwnEvents) {
    CustomLevelLayer::getLevelLayer(1, 0);  // current level index 1 (no creator needed)
    stage(ProbeLevel::createBuilt());
    EXPECT_EQ(audioFiles("playMusic"), std::vector<std::string>{"Sounds/Public/superhero.mp3"});
    clearLog();
    engine::NotificationCenter::getInstance()->postNotification("APPLICATION_ENTER_BACKGROUND");
    engine::NotificationCenter::getInstance()->postNotification("APPLICATION_ENTER_FOREGROUND");
    const auto lines = logTexts();
    // Has to stop the test when lines are missing, since the first two are read by index next.
    ASSERT_GE(lines.size(), 2u);
    // Going to the background sends the exit event and coming back sends the entry event, in the
    // order of the notifications.
    EXPECT_NE(lines[0].find("action: exit"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("action: entry"), std::string::npos) << lines[1];
}

TEST_F(LevelLifeCycleTest, LeavingTheStageLeavesTheAdsFailureCallbackAlone) {
    int calls = 0;
    // The callback keeps a reference to a local variable inside a singleton, so it is set to null
    // before the test ends.
    AdsManager::getInstance()->onAdsLoadFailed = [&calls](const std::string&, ADS_TYPE) { ++calls; };
    ProbeLevel* level = stage(ProbeLevel::createBuilt());
    level->removeFromParent();
    // Stops here if the callback was removed, because an empty one must not be called.
    ASSERT_TRUE(static_cast<bool>(AdsManager::getInstance()->onAdsLoadFailed));
    AdsManager::getInstance()->onAdsLoadFailed("no fill", ADS_CROSSPROMO);
    EXPECT_EQ(calls, 1);
    AdsManager::getInstance()->onAdsLoadFailed = nullptr;
}

// The layers of a group stack in one scene; the top one keeps touches from those below while
// its layout shows.
TEST_F(LevelLifeCycleTest, BarrierPassesTouchesOnlyWhileTheLayoutIsHidden) {
    // Built by hand instead of with stage(), because two layers have to share one scene.
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* below = engine::Layer::create();
    int reached = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&reached](engine::Touch*, engine::Event*) {
        ++reached;
        // Claims the touch; the counter rises only when the layers above have let it through.
        return true;
    };
    below->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    scene->addChild(below);
    ProbeLevel* level = ProbeLevel::createBuilt();
    // Added after the other layer, so it lies on top and is asked first for a touch.
    scene->addChild(level);
    runScene(scene);

    const engine::Vec2 empty(320.f, 500.f);
    tap(empty);
    EXPECT_EQ(reached, 0);
    // Hides the layout and not the layer, since it is the layout's visibility that decides whether
    // touches are held.
    level->root()->setVisible(false);
    tap(empty);
    EXPECT_EQ(reached, 1);

    // A layer without layout never holds a touch.
    level->removeFromParent();
    // The lambda is called on the spot to make options with an empty layout as a single argument.
    scene->addChild(ProbeLevel::createBuilt([] {
        ProbeLevel::Options o;
        o.layout = "";
        return o;
    }()));
    tap(empty);
    EXPECT_EQ(reached, 2);
}

TEST_F(LevelLifeCycleTest, SkipButtonBringsAMoreGamesButtonThatIsNotOnStage) {
    ProbeLevel* level = stage(ProbeLevel::createBuilt());
    QRVMoreGameButton* button = level->getMoreGameButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isSmall());
    EXPECT_EQ(button->getParent(), nullptr);
    // The centre of the skip button is turned into the level's own coordinates, so the button sits
    // right once it is added to the level.
    EXPECT_EQ(button->getPosition(), level->convertToNodeSpace(worldCenter(find("btn_skip"))));

    // The level never adds the button itself; whoever does can have it taken off again with
    // removeMoreGameButton().
    level->addChild(button);
    level->removeMoreGameButton();
    EXPECT_EQ(button->getParent(), nullptr);
    level->removeMoreGameButton();  // without a parent: nothing

    ProbeLevel::Options bare;
    bare.layout = "";
    // Without a layout there is no skip button, and so no button to go with it.
    EXPECT_EQ(stage(ProbeLevel::createBuilt(bare))->getMoreGameButton(), nullptr);
}

TEST_F(LevelLifeCycleTest, TheMoreGamesButtonAndItsActionsGoWithTheLayer) {
    engine::ActionManager* actions = director()->getActionManager();
    bool destroyed = false;
    engine::RefPtr<QRVMoreGameButton> button;
    std::size_t before = 0;
    {
        // An empty scene runs first, so the baseline holds no actions of a level.
        runEmptyScene();
        before = actions->getNumberOfRunningActions();
        ProbeLevel* level = stage(ProbeLevel::createBuilt());
        level->m_destroyed = &destroyed;
        // Keeps the button alive beyond the layer, so that its actions and reference count can
        // still be read.
        button.reset(level->getMoreGameButton());
        ASSERT_TRUE(button);
        // Its init starts an action while it is off stage.
        EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
    }
    // Replacing the scene gives up the level, and a few frames pass before its destruction is
    // checked.
    runEmptyScene();
    stepFrames(2);
    ASSERT_TRUE(destroyed);
    // The button was never on stage, so leaving the stage does not reach it; the layer has to stop
    // its action when it goes.
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(button->getReferenceCount(), 1u);  // nothing but this test holds it
    // Back at the baseline, so no action is left running for any other node of the level either.
    EXPECT_EQ(actions->getNumberOfRunningActions(), before);
}

TEST_F(LevelLifeCycleTest, AMissingLayoutFailsTheBuild) {
    ProbeLevel::Options options;
    options.layout = "UI/no_such_layout.ExportJson";
    // A named layout that cannot be loaded makes init() answer false, so createBuilt() deletes the
    // layer and returns null, unlike an empty name.
    EXPECT_EQ(ProbeLevel::createBuilt(options), nullptr);
}

}  // namespace
