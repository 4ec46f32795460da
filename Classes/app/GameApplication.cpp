/*
 * Starts the game and carries it through background and foreground changes. Launch sets up the
 * view and the design area before the first scene is created; later changes are announced by
 * notification, and frames and music stop and start with them.
 */
#include "app/GameApplication.h"

#include "screens/HomeScene.h"
#include "screens/SplashScreen.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "libs/AdapterScreen.h"
#include "services/AdsManager.h"

GameApplication::GameApplication() = default;

GameApplication::~GameApplication() = default;

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    // A view that is already set is kept.
    if (!director->getOpenGLView()) director->setOpenGLView(engine::GLView::create("My Game"));
    AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
    director->setAnimationInterval(1.0 / 60.0);
    director->runWithScene(HomeScene::createScene());
    AdsManager::getInstance()->preloadAllAds();
    AdsManager::getInstance()->setDebugMode(true);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    // A CustomLevelLayer on stage observes this name, and the foreground one below, to send its
    // level exit and entry events.
    engine::NotificationCenter::getInstance()->postNotification("APPLICATION_ENTER_BACKGROUND");
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::pauseMusic();
}

void GameApplication::applicationWillEnterForeground() {
    engine::NotificationCenter::getInstance()->postNotification("APPLICATION_ENTER_FOREGROUND");
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::resumeMusic();
    // No cross-promotion over a full-screen ad or a loading cover.
    if (AdsManager::getInstance()->isFullScreenShowing()) return;
    if (SplashScreen::isSplashScreenExist()) return;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // The cover is also looked up by name among the scene's direct children; without a running
    // scene there is no promotion either.
    if (!scene || scene->getChildByName("__SplashScreen__")) return;
    AdsManager::getInstance()->showAds(ADS_CROSSPROMO);
}
