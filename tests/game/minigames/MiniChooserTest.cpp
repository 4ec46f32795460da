/*
 * Checks the screen where a mini-game is picked, from its loading cover to the game it starts and
 * back. A chooser is pushed over a named base scene, so that going back has a scene to return to.
 * Tests that press its buttons first wait until the cover has closed, because the choices come
 * with that close. Results are read from widgets by name, from the audio and log records, from the
 * stored gems and from a count of refresh notifications. One test goes the whole way round:
 * choose, play, get paid, see the gems counted up, go back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "minigames/MiniFinishLayer.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/ui/Button.h"
#include "tests/game/minigames/MiniFixture.h"

using mini_test::MiniFixture;
using mini_test::TestGame;

namespace {

// A built chooser has these six loaded. The first three are kept when it leaves for a game, the
// other three are dropped with it.
const char* const kSuperMan = "MiniGames/SuperMan/SuperMan.ExportJson";
const char* const kCar = "MiniGames/Racing/car/car.ExportJson";
const char* const kMole = "MiniGames/Mouse/Whac_A_Mole/Whac_A_Mole.ExportJson";
const char* const kFrog = "MiniGames/Animation/Animation_frog/Animation_frog.ExportJson";
const char* const kTree = "MiniGames/Animation/Animation_tree/Animation_tree.ExportJson";
const char* const kUnify = "MiniGames/Animation/Animation_unify/Animation_unify.ExportJson";

// What happened, in order, while a choice is made: the entry event and the game's creation.
std::vector<std::string> g_choiceOrder;
// Notes the moment of creation and otherwise makes the usual test game; a test puts it into the
// creator list in place of a slot's own entry.
MiniGameLayer* createRecordedGame() {
    g_choiceOrder.push_back("create");
    return mini_test::createTestGame();
}

class MiniChooserTest : public MiniFixture {
protected:
    void SetUp() override {
        MiniFixture::SetUp();
        // The address of m_observer is the key under which TearDown takes the handler off again.
        // The handler captures this test object, so it must not outlive it.
        engine::NotificationCenter::getInstance()->addObserver(
            &m_observer, [this](engine::Ref*) { ++m_refreshes; }, MiniGamesScene::kRefreshNotification);
    }
    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(&m_observer);
        MiniFixture::TearDown();
    }

    // A base scene (the start screen's place) with the chooser pushed over it.
    MiniGamesScene* pushChooser(int newGems = 0) {
        m_base = runEmptyScene();
        m_base->setName("base");
        MiniGamesScene* chooser = MiniGamesScene::createWithGem(newGems);
        if (!chooser) return nullptr;
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(chooser);
        director()->pushScene(scene);
        stepFrames(1);
        return chooser;
    }
    // Steps until the chooser is built (its cover closed); false after `limit` seconds.
    bool waitBuilt(MiniGamesScene* chooser, double limit = 4.0) {
        for (double t = 0; t < limit && !chooser->isBuilt(); t += kFrame) stepFrames(1);
        return chooser->isBuilt();
    }
    static engine::Armature* armatureIn(engine::Node* button) {
        for (engine::Node* child : button->getChildren())
            if (auto* armature = dynamic_cast<engine::Armature*>(child)) return armature;
        return nullptr;
    }
    int countClouds() const {
        int n = 0;
        // A std::function because the lambda calls itself for the children. The null check on the
        // sprite's frame matters when cloud.png isn't loaded: otherwise a sprite without a frame
        // would equal the missing one and be counted.
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            auto* sprite = dynamic_cast<engine::Sprite*>(node);
            if (sprite && sprite->getSpriteFrame() &&
                sprite->getSpriteFrame() ==
                    engine::SpriteFrameCache::getInstance()->findSpriteFrame("cloud.png"))
                ++n;
            for (engine::Node* child : node->getChildren()) walk(child);
        };
        walk(runningScene());
        return n;
    }

    struct Observer : engine::Ref {};
    Observer m_observer;
    int m_refreshes = 0;
    engine::Scene* m_base = nullptr;
};

TEST_F(MiniChooserTest, CreateSceneHoldsAChooserWithNoNewGems) {
    engine::Scene* scene = MiniGamesScene::createScene();
    ASSERT_NE(scene, nullptr);
    auto* chooser = childOf<MiniGamesScene>(scene);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->getNewGems(), 0);
    // A cover is there under its node name, yet isSplashScreenExist stays false; it turns true for
    // the interstitial cover that comes with new gems.
    EXPECT_NE(chooser->getChildByName(SplashScreen::kNodeName), nullptr);
    EXPECT_FALSE(SplashScreen::isSplashScreenExist()) << "the plain cover";
}

TEST_F(MiniChooserTest, BuiltOnceItsCoverClosesWithCounterChoicesCloudsMusic) {
    setIntEncoded(StoredKeys::kGems, 37);
    MiniGamesScene* chooser = pushChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_FALSE(chooser->isBuilt());
    EXPECT_EQ(find("choose_1"), nullptr) << "the choices come with the cover's close";
    step(0.9);
    EXPECT_FALSE(chooser->isBuilt()) << "the cover waits 1 s after its loads";
    step(0.2);
    ASSERT_TRUE(chooser->isBuilt());
    EXPECT_EQ(chooser->getChildByName(SplashScreen::kNodeName), nullptr);
    EXPECT_EQ(textOf("text_gem"), "37");
    EXPECT_EQ(chooser->getShownGems(), 37);
    EXPECT_EQ(find("gem_holder"), nullptr);
    EXPECT_EQ(countClouds(), 4);
    ASSERT_FALSE(audioFiles("playMusic").empty());
    EXPECT_EQ(audioFiles("playMusic").back(), MiniGamesScene::kMusic);

    // The armature's place in the button is x = width / 2 + dx and y = height * fy + dy. For
    // choose_3 that is the middle of the top edge less 20, for choose_2 the centre moved 28 to the
    // left.
    struct Expect {
        const char* button;
        const char* armature;
        const char* movement;
        float scale;
        engine::Vec2 anchor;
        float dx, fy, dy;
    };
    for (const Expect& e :
         {Expect{"choose_1", "SuperMan", "SuperMan_Flying", 0.6f, {0.5f, 1.f}, 0.f, 1.f, 0.f},
          Expect{"choose_2", "Animation_frog", "jump", 1.f, {0.5f, 0.5f}, -28.f, 0.5f, 0.f},
          Expect{"choose_3", "Animation_unify", "drop", 1.f, {0.5f, 1.f}, 0.f, 1.f, -20.f},
          Expect{"choose_4", "Whac_A_Mole", "A_appear", 0.6f, {0.5f, 0.5f}, 0.f, 0.5f, 30.f}}) {
        engine::Node* button = find(e.button);
        ASSERT_NE(button, nullptr) << e.button;
        engine::Armature* armature = armatureIn(button);
        ASSERT_NE(armature, nullptr) << e.button;
        EXPECT_EQ(armature->getName(), e.armature);
        EXPECT_EQ(armature->getLocalZOrder(), 200);
        EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), e.movement) << e.button;
        EXPECT_FLOAT_EQ(armature->getScale(), e.scale);
        EXPECT_EQ(armature->getAnchorPoint(), e.anchor);
        const engine::Size size = button->getContentSize();
        EXPECT_EQ(armature->getPosition(), engine::Vec2(size.width / 2 + e.dx, size.height * e.fy + e.dy))
            << e.button;
    }
}

TEST_F(MiniChooserTest, NewGemsFlyInAndCountUpOneEveryTenthOfASecond) {
    setIntEncoded(StoredKeys::kGems, 45);
    MiniGamesScene* chooser = pushChooser(5);
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(SplashScreen::isSplashScreenExist()) << "the interstitial cover";
    ASSERT_TRUE(waitBuilt(chooser));
    // The stored 45 already include the 5 new gems, so the count starts at 45 - 5 = 40.
    EXPECT_EQ(textOf("text_gem"), "40");
    ASSERT_NE(find("gem_holder"), nullptr);
    // Times from the build: at 0.45 s the gem is still flying, at 0.55 s it has arrived and the
    // count has gone up by 1, at 0.65 s by 2 and at 0.95 s by 5. The last second shows that it
    // stops at the stored value.
    step(0.45);
    EXPECT_EQ(textOf("text_gem"), "40");
    step(0.1);
    EXPECT_EQ(textOf("text_gem"), "41");
    EXPECT_EQ(find("gem_holder"), nullptr) << "the gem removes itself on arrival";
    step(0.1);
    EXPECT_EQ(textOf("text_gem"), "42");
    step(0.3);
    EXPECT_EQ(textOf("text_gem"), "45");
    step(1.0);
    EXPECT_EQ(textOf("text_gem"), "45");
}

TEST_F(MiniChooserTest, TheCounterNeverShowsLessThanZero) {
    setIntEncoded(StoredKeys::kGems, 2);
    MiniGamesScene* chooser = pushChooser(5);
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(waitBuilt(chooser));
    // 2 - 5 would be -3 and is shown as 0; the count still ends at the stored 2, not at 0 + 5.
    EXPECT_EQ(textOf("text_gem"), "0");
    step(1.0);
    EXPECT_EQ(textOf("text_gem"), "2");
}

TEST_F(MiniChooserTest, GameFilesAreLoadedAfreshAndTheChoosersOwnLeaveWithIt) {
    engine::ArmatureDataManager* data = engine::ArmatureDataManager::getInstance();
    // Loaded beforehand, so the check below shows that making a chooser drops it; the pushed
    // chooser then has to load it again.
    ASSERT_TRUE(data->addArmatureFileInfo(kSuperMan));
    EXPECT_NE(MiniGamesScene::create(), nullptr);
    EXPECT_FALSE(data->isFileLoaded(kSuperMan)) << "dropped by the constructor";
    MiniGamesScene* chooser = pushChooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(waitBuilt(chooser));
    for (const char* file : {kSuperMan, kCar, kMole, kFrog, kTree, kUnify})
        EXPECT_TRUE(data->isFileLoaded(file)) << file;

    installTestGames();
    tapWidget("choose_1");
    // Long enough for the fade to end and the chooser to be gone, since its own files leave with
    // it.
    step(1.2);
    ASSERT_NE(runningGame(), nullptr);
    for (const char* file : {kSuperMan, kCar, kMole}) EXPECT_TRUE(data->isFileLoaded(file)) << file;
    for (const char* file : {kFrog, kTree, kUnify}) EXPECT_FALSE(data->isFileLoaded(file)) << file;
}

TEST_F(MiniChooserTest, BackPopsToThePushingSceneAndRefreshesIt) {
    MiniGamesScene* chooser = pushChooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(waitBuilt(chooser));
    clearAudio();
    tapWidget("btn_back");
    // The notice goes out within the tap, while the scene change is checked one frame later.
    EXPECT_EQ(m_refreshes, 1);
    stepFrames(1);
    EXPECT_EQ(runningScene(), m_base) << "popped at once, without a fade";
    EXPECT_EQ(audioFiles("playMusic"), (std::vector<std::string>{MiniGamesScene::kBackMusic}));
    EXPECT_EQ(countEffect("Sounds/Public/button.mp3"), 0);
    EXPECT_FALSE(engine::ArmatureDataManager::getInstance()->isFileLoaded(kSuperMan));
}

TEST_F(MiniChooserTest, AChoiceSendsTheEntryEventAndFadesToTheGame) {
    installTestGames();
    // Slot 2 belongs to choose_3, as the buttons count from 1 and the slots from 0.
    MiniGameLayer::MINI_GAME_CREATOR_LIST[2] = createRecordedGame;
    MiniGamesScene* chooser = pushChooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(waitBuilt(chooser));
    clearLog();
    clearAudio();
    g_choiceOrder.clear();
    // The sink and the recorded creator write into the same list, so its order is the order of the
    // two events. Both happen within the tap, which is why the sink can be removed straight after
    // it.
    const int sink = engine::Log::addSink([](const engine::LogLine& line) {
        if (line.text.find("action: entry label: vantor1.0_minigame-sorting") != std::string::npos)
            g_choiceOrder.push_back("entry event");
    });
    tapWidget("choose_3");
    engine::Log::removeSink(sink);
    EXPECT_EQ(countEffect("Sounds/Public/button.mp3"), 1);
    EXPECT_EQ(g_choiceOrder, (std::vector<std::string>{"entry event", "create"}));
    EXPECT_EQ(MiniGameLayer::getCurrentGameIndex(), 2);
    step(0.5);
    EXPECT_TRUE(director()->isInTransition());
    step(0.6);
    TestGame* game = runningGame();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isPaused());
    // The same track runs on into the game without a restart.
    EXPECT_EQ(audioFiles("playMusic").size(), 0u);
}

TEST_F(MiniChooserTest, AGameThatCannotBeMadeLeavesTheChooserInPlace) {
    MiniGameLayer::MINI_GAME_CREATOR_LIST[1] = []() -> MiniGameLayer* { return nullptr; };
    MiniGamesScene* chooser = pushChooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(waitBuilt(chooser));
    clearLog();
    tapWidget("choose_2");
    EXPECT_TRUE(logContains("MiniGamesScene: game 1 could not be started"));
    EXPECT_TRUE(logContains("action: entry label: vantor1.0_minigame-frogJump"))
        << "sent before the game is made";
    // As long as the fade to a game would take, to show that none was begun.
    step(1.2);
    EXPECT_EQ(runningChooser(), chooser);
}

TEST_F(MiniChooserTest, AnyOtherButtonOnlyPlaysTheButtonSound) {
    MiniGamesScene* chooser = pushChooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(waitBuilt(chooser));
    engine::ui::Button* other = engine::ui::Button::create();
    other->setName("btn_other");
    clearAudio();
    clearLog();
    // The callback is called directly, since this button is not on the screen.
    chooser->uiButtonCallback(other, engine::ui::Widget::TouchEventType::BEGAN);
    EXPECT_TRUE(audioCalls().empty()) << "only a release counts";
    chooser->uiButtonCallback(other, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(audioFiles("playEffect"), (std::vector<std::string>{"Sounds/Public/button.mp3"}));
    step(1.2);
    EXPECT_EQ(runningChooser(), chooser);
    EXPECT_EQ(m_refreshes, 0);
    EXPECT_FALSE(logContains("label:"));
}

TEST_F(MiniChooserTest, WithoutTheGemTextTheScreenStaysUnbuilt) {
    shadowAssets("no_gem_text");
    MiniGamesScene* chooser = pushChooser();
    ASSERT_NE(chooser, nullptr);
    // Longer than the cover's 1 s wait. Without the counter text, building stops before the
    // clouds, the armatures on the choices and the music.
    step(1.5);
    EXPECT_FALSE(chooser->isBuilt());
    EXPECT_TRUE(logContains("has no text widget text_gem"));
    EXPECT_EQ(countClouds(), 0);
    EXPECT_EQ(armatureIn(find("choose_1")), nullptr);
    EXPECT_TRUE(audioFiles("playMusic").empty());
}

TEST_F(MiniChooserTest, WithoutItsLoadingCoverNoChooserIsMadeAndAGameLeavesToThePushingScene) {
    m_base = runEmptyScene();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::vector<std::string> paths = files->getSearchPaths();
    ASSERT_GE(paths.size(), 2u);
    files->setSearchPaths({paths.front()});  // the pack without its generated pictures
    EXPECT_EQ(MiniGamesScene::createScene(), nullptr);
    EXPECT_EQ(MiniGamesScene::create(), nullptr);
    EXPECT_TRUE(logContains("MiniGamesScene: the chooser could not be made"));

    director()->pushScene(engine::Scene::create());  // the game's scene
    stepFrames(1);
    // No chooser can be made here, so the call takes another way out: it sends the refresh notice
    // and pops the game's scene, which uncovers the base scene.
    MiniGamesScene::replaceWithChooser(4);
    EXPECT_EQ(m_refreshes, 1);
    stepFrames(1);
    EXPECT_EQ(runningScene(), m_base);
}

// The whole way: chooser, game, game over, a new chooser counting the gems in, back.
TEST_F(MiniChooserTest, AGamePlayedToTheEndPaysGemsIntoTheNextChooser) {
    installTestGames();
    TestGame::s_gameTime = 2;
    setIntEncoded(StoredKeys::kGems, 10);
    MiniGamesScene* chooser = pushChooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(waitBuilt(chooser));
    tapWidget("choose_4");
    step(1.2);
    TestGame* game = runningGame();
    ASSERT_NE(game, nullptr);
    startPlay();
    game->setScore(60);  // 4 gems
    step(2.1);
    ASSERT_NE(childOf<MiniFinishLayer>(game), nullptr);
    EXPECT_EQ(storedInt(StoredKeys::kGems), 14);
    EXPECT_EQ(storedInt(StoredKeys::bestScoreKey(3)), 60);

    // 1 s after the popup was seen it is still dropping and OK does nothing; about 2 s after, OK
    // works.
    step(1.0);
    tapWidget("btn_ok");  // still dropping: nothing
    step(0.1);
    EXPECT_EQ(runningChooser(), nullptr);
    step(1.0);
    tapWidget("btn_ok");
    EXPECT_TRUE(game->isLeaving());
    step(1.1);
    MiniGamesScene* next = runningChooser();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getNewGems(), 4);
    EXPECT_EQ(TestGame::s_destroyedLeaving, 1);
    ASSERT_TRUE(waitBuilt(next));
    EXPECT_EQ(textOf("text_gem"), "10");
    step(1.0);
    EXPECT_EQ(textOf("text_gem"), "14");

    // One step back is enough to reach the base: the game took the chooser's place and the new
    // chooser the game's, with nothing stacked in between.
    tapWidget("btn_back");
    stepFrames(1);
    EXPECT_EQ(runningScene(), m_base);
    EXPECT_EQ(m_refreshes, 1);
}

}  // namespace
