/*
 * Opens the map scene from different stored states and checks what it builds and when. The usual
 * path is: the scene starts under a loading cover, the atlases load, the cover closes and the map
 * is built in that close, then the view glides over it before the buttons accept touches. Stored
 * values have to be written before the map opens, while later coin and gem changes reach it
 * through a notification. Further tests cover failed loading, incomplete map data and stored
 * values outside the valid range, and the last one samples pixels of the drawn scene.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "screens/AlbumScene.h"

#include "engine/events/NotificationCenter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "tests/support/BadCoverPicture.h"
#include "tests/game/screens/map/MapFixture.h"

using engine::Vec2;
using map_test::MapFixture;

namespace {

class MapSceneTest : public MapFixture {
protected:
    // Goes through m_map, so a map must have been opened first. The result is null for an unknown
    // name.
    engine::ui::Widget* widget(const std::string& name) { return m_map->findUIChildByName(name); }
};

TEST_F(MapSceneTest, BuildsOnlyWhenItsLoadingCoverCloses) {
    engine::Scene* scene = MapScene::createScene();
    ASSERT_NE(scene, nullptr);
    runScene(scene);
    MapScene* map = mapIn(scene);
    ASSERT_NE(map, nullptr);
    auto* cover = dynamic_cast<SplashScreen*>(find(SplashScreen::kNodeName));
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getParent(), map);
    EXPECT_EQ(cover->getLocalZOrder(), 200);
    EXPECT_EQ(map->getScrollMap(), nullptr);
    // The two steps add up to 1.1 s: after 0.5 s the atlases are loaded but the map does not exist
    // yet, and the second step carries it past the one-second close.
    step(0.5);
    EXPECT_EQ(map->getScrollMap(), nullptr);
    // The atlases are in; the cover closes 1 s later and the map is built in its close.
    auto* frames = engine::SpriteFrameCache::getInstance();
    EXPECT_NE(frames->getSpriteFrameByName("car_1_4.png"), nullptr);
    step(0.6);
    EXPECT_EQ(find(SplashScreen::kNodeName), nullptr);
    EXPECT_TRUE(map->isBuilt());
    EXPECT_NE(map->getScrollMap(), nullptr);
}

TEST_F(MapSceneTest, AFreshInstallOpensTheFirstLevelWithArrowAndSparkle) {
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->isBuilt());
    EXPECT_TRUE(map->isFirstRun());

    // An assertion that ends the test, since the loop below indexes six buttons.
    ASSERT_EQ(MapScene::m_Levels.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        engine::Armature* b = button(i);
        EXPECT_EQ(b->getName(), "level_" + std::to_string(i + 1));
        // Names count from one and tags from zero: the first button is "level_1" with tag 0, and
        // the other five carry -1 because their levels are closed.
        EXPECT_EQ(b->getTag(), i == 0 ? 0 : -1) << i;
        EXPECT_EQ(b->getParent(), tiledMap());
        EXPECT_EQ(b->getLocalZOrder(), 51);
        EXPECT_TRUE(b->getAnimation()->isPause()) << i;
        EXPECT_EQ(b->getAnimation()->getCurrentMovementID(), (i == 3 || i == 5) ? "left" : "right") << i;
    }
    // The number picture of each button.
    auto* number = dynamic_cast<engine::Sprite*>(button(3)->getBone("mumber_2")->getDisplayRenderNode());
    // Index 3 shows number picture 4, as the pictures count from one like the names.
    ASSERT_NE(number, nullptr);
    ASSERT_NE(number->getTexture(), nullptr);
    EXPECT_NE(number->getTexture()->getPath().find("mlevelnumber_4.png"), std::string::npos);

    engine::Sprite* arrow = map->getHintArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getParent(), tiledMap());
    EXPECT_EQ(arrow->getLocalZOrder(), 200);
    EXPECT_NEAR(arrow->getPositionX(), button(0)->getPositionX(), 0.01f);
    // Position plus content height gives the upper edge of the button, the lowest point of the
    // arrow's bounce.
    const float top = button(0)->getPositionY() + button(0)->getContentSize().height;
    // Only a lower bound, because the bounce may already have begun while the map was opening.
    EXPECT_GE(arrow->getPositionY(), top - 0.01f);
    // One second up and one second down: the arrow is near top + 30 after the first step and back
    // near top after the second. The tolerance of one point absorbs the frames already run.
    step(1.0);
    EXPECT_NEAR(arrow->getPositionY(), top + 30.f, 1.f);  // bounces up 30 and back
    step(1.0);
    EXPECT_NEAR(arrow->getPositionY(), top, 1.f);

    auto* sparkle = dynamic_cast<engine::ParticleSystem*>(button(0)->getChildByTag(MapScene::kSparkleTag));
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->getPositionY(), 120.f);
    // The sparkle marks the lit level alone, which is 0 on a fresh install.
    for (int i = 1; i < 6; ++i) EXPECT_EQ(button(i)->getChildByTag(MapScene::kSparkleTag), nullptr);

    // The car at the centre of way point 0, facing along the road.
    engine::Sprite* car = map->getCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->getLocalZOrder(), 48);
    EXPECT_EQ(car->getPosition(), Vec2(120.f, 100.f));
    // The direction of the car is kept as two numbers, and they pick its picture: H 4 and V 1 go
    // with car_1_4.png, the V figure standing first in the name.
    EXPECT_EQ(map->getCarH(), 4);
    EXPECT_EQ(map->getCarV(), 1);
    EXPECT_EQ(car->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("car_1_4.png"));

    // "build_2" makes no building.
    ASSERT_EQ(map->getBuildings().size(), 2u);
    // The order in the list is the order checked here, and the size was asserted beforehand so
    // that at(1) is in range.
    EXPECT_EQ(map->getBuildings().at(0)->getName(), "moregames");
    EXPECT_EQ(map->getBuildings().at(1)->getName(), "minigames");
    EXPECT_EQ(map->getBuildings().at(0)->getLocalZOrder(), 50);
    EXPECT_TRUE(map->getBuildings().at(0)->getAnimation()->isPlaying());
    // Eighteen way points make 0 to 17 the valid indices for a stored car position.
    EXPECT_EQ(map->getWayPoints().size(), 18u);
}

TEST_F(MapSceneTest, GlidesFromTheTopToTheBottomThenToTheCarBeforeButtonsWork) {
    // Marks the map as entered before, so this run is not the first one.
    storeEntered();
    storeProgress(5);
    storeCar(9);  // (520, 920): centring it puts the map at 480 - 920
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    engine::ui::Widget* root = widget("root");
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->isEnabled());
    // The tolerance of 20 points allows for the glide having moved a little during the opening; at
    // 1000 points a second a frame covers about 17.
    EXPECT_NEAR(tiledMap()->getPositionY(), -960.f, 20.f);
    EXPECT_TRUE(map->getScrollMap()->isMapScrolling());

    // A tap on an open level during the glide does nothing.
    tap(button(0)->convertToWorldSpace(Vec2(5.f, 75.f)));
    EXPECT_FALSE(map->isLevelChosen());

    // A negative value means that the bottom has not been reached yet, so just the first frame at
    // the bottom is recorded.
    double bottomAt = -1.0;
    const double start = now();
    // The limit of 4 s keeps a glide that does not end from hanging the test; the check on
    // isMapScrolling after the loop then reports it.
    while (now() - start < 4.0 && map->getScrollMap()->isMapScrolling()) {
        stepFrames(1);
        // The bottom is y 0. Stepping one frame at a time matters here, because the map leaves it
        // again at once for the car.
        if (bottomAt < 0 && tiledMap()->getPositionY() >= 0.f) bottomAt = now() - start;
    }
    EXPECT_GT(bottomAt, 0.8);  // 960 points at 1000 a second
    EXPECT_LT(bottomAt, 1.1);
    EXPECT_FALSE(map->getScrollMap()->isMapScrolling());
    // The resting place is 480 - 920 = -440, which puts way point 9 at half the height of the
    // view.
    EXPECT_FLOAT_EQ(tiledMap()->getPositionY(), -440.f);
    EXPECT_TRUE(root->isEnabled());
}

TEST_F(MapSceneTest, TheCounterShowsTheStoredCoinsAndFollowsRefreshes) {
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    // An empty file is enough: the album list goes by the names in the folder, and the picture is
    // not opened for it.
    std::FILE* photo = std::fopen((folder + "20240101_1.jpg").c_str(), "wb");
    ASSERT_NE(photo, nullptr);
    std::fclose(photo);
    // A stale entry planted on purpose. If the map merely appended to the list or left it alone,
    // "gone.jpg" would survive and the comparison further down would fail.
    AlbumScene::s_Photo = {"gone.jpg"};
    setIntEncoded(StoredKeys::kCoins, 180);
    setIntEncoded(StoredKeys::kGems, 7);
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    auto* coin = dynamic_cast<engine::ui::Text*>(widget("text_coin"));
    auto* gem = dynamic_cast<engine::ui::Text*>(widget("text_gem"));
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(coin->getString(), "180");
    EXPECT_EQ(gem->getString(), "7");
    // The counters and their decorations stay hidden; the album is off.
    EXPECT_FALSE(coin->isVisible());
    EXPECT_FALSE(gem->isVisible());
    EXPECT_FALSE(widget("icon_coin")->isVisible());
    EXPECT_FALSE(widget("textcoin")->isVisible());
    EXPECT_FALSE(widget("coin_add")->isVisible());
    EXPECT_FALSE(widget("coin_add")->isEnabled());
    EXPECT_FALSE(widget("icon_album")->isVisible());
    EXPECT_FALSE(widget("icon_album")->isTouchEnabled());
    EXPECT_FALSE(widget("photoalbum_abs")->isTouchEnabled());
    // The album's list is read afresh from the writable folder.
    EXPECT_EQ(AlbumScene::s_Photo, std::vector<std::string>{"20240101_1.jpg"});

    setIntEncoded(StoredKeys::kCoins, 500);
    // The text is compared straight after posting, with no frame in between, so observers have to
    // update it within the call.
    engine::NotificationCenter::getInstance()->postNotification("REFREASH_UI");
    EXPECT_EQ(coin->getString(), "500");
    // A value that is no number reads 0.
    setStringEncoded(StoredKeys::kGems, "lots", false);
    engine::NotificationCenter::getInstance()->postNotification("REFREASH_UI");
    EXPECT_EQ(gem->getString(), "0");

    // Keeps the map alive through its removal, so that the pointer can still be used as the
    // observer key. It also shows that the observer goes when the map leaves the stage, without
    // waiting for destruction.
    engine::RefPtr<MapScene> keep(map);
    map->removeFromParent();
    EXPECT_FALSE(engine::NotificationCenter::getInstance()->hasObserver(map, "REFREASH_UI"));
}

TEST_F(MapSceneTest, EnteringPlaysTheMapMusicAndSendsTheMapEvent) {
    ASSERT_NE(openMap(), nullptr);
    const std::vector<std::string> music = audioFiles("playMusic");
    // Guards back() below, which is undefined on an empty vector.
    ASSERT_FALSE(music.empty());
    EXPECT_EQ(music.back(), MapScene::kMusic);
    EXPECT_TRUE(logContains("label: vantor1.0_map"));
}

TEST_F(MapSceneTest, AnUndecodableCoverPictureLeavesTheCoverOutAndTheMapOpens) {
    const clinic_test::BadCoverPicture bad;
    // If the bad picture were not in place, an ordinary cover could be made and the rest of the
    // test would prove nothing.
    ASSERT_TRUE(bad.written());
    // Both ways of creating the scene have to survive the failed cover, with and without the
    // advertisement argument.
    for (bool advertised : {false, true}) {
        SCOPED_TRACE(advertised ? "with an advertisement kind" : "plain");
        // The counts at the end of the round expect exactly one line each, so lines from the first
        // round must be gone.
        clearLog();
        engine::Scene* scene = advertised ? MapScene::createScene(ADS_CROSSPROMO) : MapScene::createScene();
        ASSERT_NE(scene, nullptr);
        MapScene* map = mapIn(scene);
        ASSERT_NE(map, nullptr);
        EXPECT_FALSE(map->isBuilt());  // not before it is on stage
        // With no cover to wait for, the atlases are already loaded when createScene returns.
        // Building still waits for the stage, and one frame there is enough.
        EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("car_1_4.png"), nullptr);
        runScene(scene);
        stepFrames(1);
        EXPECT_EQ(find(SplashScreen::kNodeName), nullptr);
        EXPECT_TRUE(map->isBuilt());
        EXPECT_NE(map->getCar(), nullptr);
        EXPECT_EQ(logCount("SplashScreen: ui_loading.jpg could not be made; no cover"), 1);
        EXPECT_EQ(logCount("MapScene: no loading cover; the atlases load now and the map is built once it is on "
                           "stage"),
                  1);
        // Empties the shared frame cache. Otherwise the second round would find car_1_4.png left
        // over from the first and could not tell whether the atlases were loaded again.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    }
}

TEST_F(MapSceneTest, AMissingGroupLeavesThePartlyBuiltMapAndTheCoverStillCloses) {
    struct Case {
        const char* folder;
        const char* line;
    };
    // Each folder holds map data without one object group, paired with the log line that names the
    // group.
    const Case cases[] = {
        {"no_build", "can not find \" build \" group!"},
        {"no_way_points", "can not find \" way_points \" group!"},
        {"no_level", "can not find \" levels \" group!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        clearLog();
        // The folder goes to the front of the search paths, so its map is found before the regular
        // one.
        engine::FileUtils::getInstance()->addSearchPath(
            std::string(CLINIC_TEST_DATA_DIR) + "/data/" + c.folder + "/", true);
        MapScene* map = openMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(find(SplashScreen::kNodeName), nullptr);
        EXPECT_FALSE(map->isBuilt());
        EXPECT_EQ(logCount(c.line), 1);
        // Holds for all three folders: whichever group is absent, the build ends before there is a
        // car.
        EXPECT_EQ(map->getCar(), nullptr);
        // Taps find nothing to act on.
        tap(Vec2(320, 480));
        step(0.5);
        // The tap must not have switched to another scene.
        EXPECT_EQ(runningScene(), m_mapScene);
        std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
        // The first entry is the folder added in this round. Left in, it would still be searched
        // for files in later rounds.
        paths.erase(paths.begin());
        engine::FileUtils::getInstance()->setSearchPaths(paths);
    }
}

TEST_F(MapSceneTest, AStoredCarWayPointOffTheMapPutsTheCarAtTheStart) {
    // 18 is the first index past the end, since the valid ones are 0 to 17; -1 lies just below the
    // range and 1000 far outside.
    for (int stored : {18, -1, 1000}) {
        clearLog();
        storeCar(stored);
        MapScene* map = openMap();
        ASSERT_NE(map, nullptr);
        ASSERT_NE(map->getCar(), nullptr);
        EXPECT_EQ(map->getCarWayPoint(), 0) << stored;
        EXPECT_EQ(map->getCar()->getPosition(), Vec2(120.f, 100.f));
        EXPECT_TRUE(logContains("is not on the map")) << stored;
    }
}

TEST_F(MapSceneTest, ScreenshotOfTheMapAfterTheGlide) {
    // Not entered yet: the arrow bounces over the first level; the sparkle is on the second.
    storeProgress(2);
    // With the lit level one behind progress, sparkle and arrow stand on different buttons and
    // both can be seen in the picture.
    storeLitLevel(1);
    storeCar(5);
    ASSERT_NE(openMap(), nullptr);
    // The glide has to be over, since the map would otherwise still be moving when the sample
    // points are converted and drawn.
    ASSERT_TRUE(waitIdle());
    step(0.5);
    engine::RefPtr<engine::Canvas> canvas = engine::Canvas::create();
    // Black differs from the road, grass and car colours tested below, so a spot where nothing was
    // drawn cannot pass.
    canvas->setClearColor(engine::Color4B::BLACK);
    canvas->drawScene(runningScene());
    canvas->saveToFile("map_screenshot.png");
    // Road under a way point, grass away from it, the car over its way point (tile middles and
    // a point of the car beside its label).
    const Vec2 road = onMapToWorld(Vec2(336.f, 368.f));
    // The points are given on the map and converted to the screen, which keeps them right wherever
    // the glide came to rest.
    const engine::Color4B roadPixel = canvas->getPixelAtPoint(road);
    EXPECT_EQ(roadPixel.r, 0xd9);
    EXPECT_EQ(roadPixel.g, 0xc0);
    const engine::Color4B grass = canvas->getPixelAtPoint(onMapToWorld(Vec2(16.f, 304.f)));
    EXPECT_EQ(grass.g, 0xcf);
    const engine::Color4B car = canvas->getPixelAtPoint(onMapToWorld(Vec2(96.f, 470.f)));
    // The car is checked by range, much red and little green, while the tiles are compared with
    // exact channel values.
    EXPECT_GT(car.r, 150);
    EXPECT_LT(car.g, 100);
}

}  // namespace
