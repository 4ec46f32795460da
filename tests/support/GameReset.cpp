// Linked into every test that links the game: after each test the game's process-wide state
// goes back to what a fresh start has, so tests run in one process in any order.
#include "app/AudioHelper.h"
#include "screens/HomeScene.h"
#include "screens/LevelScene.h"
#include "screens/MapScene.h"
#include "minigames/MiniGameLayer.h"
#include "minigames/SuperMan/SuperMan.h"
#include "screens/SplashScreen.h"
#include "screens/StoryScene.h"
#include "levels/CustomLevelLayer.h"
#include "levels/Level1/Level1.h"
#include "levels/Level2/Level2.h"
#include "levels/Level3/Level3.h"
#include "levels/Level4/Level4.h"
#include "levels/Level5/Level5.h"
#include "levels/Level6/Level6.h"
#include "libs/BackStack.h"
#include "libs/QZUtility.h"
#include "libs/qel_extends/QZUserDefault.h"
#include "services/QRVMoreGameButton.h"
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <iterator>

namespace {

// The creator tables as the game starts with them; tests put their own games in.
struct CreatorTables {
    MiniGameCreator games[MiniGameLayer::GAME_COUNT];
    LevelCreator levels[CustomLevelLayer::LEVEL_COUNT];
    CreatorTables() {
        std::copy(std::begin(MiniGameLayer::MINI_GAME_CREATOR_LIST),
                  std::end(MiniGameLayer::MINI_GAME_CREATOR_LIST), games);
        std::copy(std::begin(CustomLevelLayer::LEVEL_CREATOR_LIST),
                  std::end(CustomLevelLayer::LEVEL_CREATOR_LIST), levels);
    }
};
const CreatorTables s_startTables;

// Every test draws the same random numbers, whatever the clock says.
constexpr unsigned int kTestSeed = 20261229;

void resetGame() {
    namespaceQZ::QZUtility::setRandomSeed(kTestSeed);
    std::copy(std::begin(s_startTables.games), std::end(s_startTables.games),
              MiniGameLayer::MINI_GAME_CREATOR_LIST);
    std::copy(std::begin(s_startTables.levels), std::end(s_startTables.levels),
              CustomLevelLayer::LEVEL_CREATOR_LIST);
    SuperMan::s_iLaneIndex = 0;
    SuperMan::s_iLaneStep = 1;
    AudioHelper::destroy();
    namespaceQZ::BackStack::destroy();
    namespaceQZ::QZUserDefault::destroy();
    Level1::IsAllGameFinished = true;
    Level2::IsAllGameFinished = true;
    Level3::IsAllGameFinished = true;
    Level4::IsAllGameFinished = true;
    Level5::IsAllGameFinished = true;
    Level6::IsAllGameFinished = true;
    CustomLevelLayer::LEVEL_INFO.clear();
    CustomLevelLayer::m_BgMusic = "Sounds/Public/superhero.mp3";
    MapScene::s_whichLevelCompleted = 0;
    StoryScene::m_pCurrentLayer = 0;
    LevelScene::m_bIsShowCross = false;
    HomeScene::SHOW_CROSS_ADS = false;
    SplashScreen::s_bExist = false;
    QRVMoreGameButton::needStopAudioEffects = false;
    QRVMoreGameButton::s_iconCounter = 1;
}

const bool registered =
    (namespaceQZ::QZUtility::setRandomSeed(kTestSeed), clinic::test::EngineTest::addResetHook(&resetGame), true);

}  // namespace
