#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <utility>
#include <vector>

#include "screens/HomeScene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Text.h"
#include "libs/QZPopups.h"
#include "tests/game/screens/map/MapFixture.h"

using engine::Vec2;
using map_test::MapFixture;

namespace {

class MapDriveTest : public MapFixture {
protected:
    // Opens the map with these stored values and waits for the opening glide.
    MapScene* openIdle(int progress, int car) {
        storeEntered();
        storeProgress(progress);
        storeLitLevel(progress);
        storeCar(car);
        MapScene* map = openMap();
        if (map && !waitIdle()) return nullptr;
        return map;
    }
    // Taps a level button; answers the facings (car_V_H) the car showed until the scene changed,
    // without repeats, and the seconds from the tap to the change (-1: none in `limit`).
    std::pair<std::vector<std::pair<int, int>>, double> tapAndDrive(int position, double limit = 12.0) {
        tap(buttonPoint(position));
        std::vector<std::pair<int, int>> facings;
        const double start = now();
        while (now() - start < limit) {
            stepFrames(1);
            if (m_map->getCar() && m_map->getCar()->getActionByTag(MapScene::kCarMoveTag)) {
                const std::pair<int, int> f(m_map->getCarV(), m_map->getCarH());
                if (facings.empty() || facings.back() != f) facings.push_back(f);
            }
            if (runningScene() != m_mapScene) return {facings, now() - start};
        }
        return {facings, -1.0};
    }
};

struct EnterCase {
    const char* name;
    int progress;
    int carStart;  // stored way point
    int position;  // map position tapped
    int roomId;    // the clinic room opened: the level index
    int carAfter;  // stored way point afterwards
    bool drives;
};

void PrintTo(const EnterCase& c, std::ostream* os) {
    *os << c.name;
}

class MapEnterTest : public MapDriveTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(MapEnterTest, TheCarDrivesToTheLevelAndItsClinicRoomOpens) {
    const EnterCase& c = GetParam();
    MapScene* map = openIdle(c.progress, c.carStart);
    ASSERT_NE(map, nullptr);
    clearAudio();
    const auto result = tapAndDrive(c.position);
    ASSERT_GT(result.second, 0.0) << "no clinic room";
    EXPECT_TRUE(map->isLevelChosen());
    LevelScene* room = roomIn(runningScene());
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->getRoomId(), static_cast<unsigned int>(c.roomId));
    EXPECT_EQ(storedCar(), c.carAfter);
    EXPECT_EQ(map->getCarWayPoint(), c.carAfter);
    EXPECT_EQ(map->getTargetLevel(), c.position);
    if (c.carAfter == c.carStart || !c.drives) {
        // The button's animation (20 frames at 30 a second), then the room at once.
        EXPECT_LT(result.second, 0.8);
    } else {
        EXPECT_GT(result.second, 1.0);
        const std::vector<std::string> effects = audioFiles("playEffect");
        EXPECT_NE(std::find(effects.begin(), effects.end(), MapScene::kCarSound), effects.end());
        // The car stands at its way point's centre.
        const engine::ValueMap& wp = map->getWayPoints()[static_cast<std::size_t>(c.carAfter)];
        EXPECT_NEAR(map->getCar()->getPositionX(), wp.at("x").asFloat() + wp.at("width").asFloat() / 2.f,
                    0.5f);
        EXPECT_NEAR(map->getCar()->getPositionY(), wp.at("y").asFloat() + wp.at("height").asFloat() / 2.f,
                    0.5f);
    }
    // The sparkle goes when its button is tapped.
    EXPECT_EQ(button(c.position)->getChildByTag(MapScene::kSparkleTag), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapEnterTest,
    ::testing::Values(
        // Map positions 0 and 1 trade places: the heart transplant (level index 1) comes first.
        EnterCase{"Position0EntersLevelIndex1", 0, 0, 0, 1, 3, true},
        EnterCase{"Position1EntersLevelIndex0", 1, 3, 1, 0, 5, true},
        EnterCase{"Position3", 3, 5, 3, 3, 11, true},
        // No way point is named -13: the button's own way point (13) is the stop.
        EnterCase{"Position4StopsAtTheButtonsWayPoint", 4, 11, 4, 4, 13, true},
        EnterCase{"CarAlreadyThere", 5, 16, 5, 5, 16, false}),
    [](const ::testing::TestParamInfo<EnterCase>& info) { return std::string(info.param.name); });

TEST_F(MapDriveTest, TheCarDrives300MapUnitsASecond) {
    MapScene* map = openIdle(1, 3);
    ASSERT_NE(map, nullptr);
    tap(buttonPoint(1));
    double length = 0.0;
    int frames = 0;
    Vec2 last = map->getCar()->getPosition();
    for (int i = 0; i < 600 && runningScene() == m_mapScene; ++i) {
        const bool driving = map->getCar()->getActionByTag(MapScene::kCarMoveTag) != nullptr;
        stepFrames(1);
        const Vec2 at = map->getCar()->getPosition();
        if (driving) {
            length += at.distance(last);
            ++frames;
        }
        last = at;
    }
    ASSERT_GT(length, 300.0) << "a drive of more than a second";
    EXPECT_NEAR(length / (frames / 60.0), 300.0, 6.0);
}

TEST_F(MapDriveTest, OnceALevelIsChosenOtherLevelsAndTheHomeButtonDoNothing) {
    // Taps during the chosen button's animation, before the drive starts.
    MapScene* map = openIdle(5, 3);
    ASSERT_NE(map, nullptr);
    tap(buttonPoint(0));  // the car stands there: the room follows the animation
    step(0.2);
    tap(buttonPoint(5));
    tap(map->findUIChildByName("btn_home")->convertToWorldSpace(Vec2(45.f, 45.f)));
    EXPECT_EQ(map->getTargetLevel(), 0);
    ASSERT_GT(stepUntilSceneChange(1.0), 0.0);
    LevelScene* room = roomIn(runningScene());
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->getRoomId(), 1u);
    step(3.0);  // no second change of scene follows
    EXPECT_EQ(roomIn(runningScene()), room);
    EXPECT_EQ(storedCar(), 3);
}

TEST_F(MapDriveTest, TheCarFacesAlongEveryLegForwardAndBackward) {
    // Forward from 0 to 3: right and up, then straight up (x equal counts as left).
    ASSERT_NE(openIdle(0, 0), nullptr);
    const auto forward = tapAndDrive(0);
    ASSERT_GT(forward.second, 0.0);
    const std::vector<std::pair<int, int>> expectedForward = {{1, 4}, {1, 3}};
    EXPECT_EQ(forward.first, expectedForward);
}

TEST_F(MapDriveTest, TheRouteRunsBackwardWhenTheTargetLiesBeforeTheCar) {
    // From 11 back to 5: right and down, then down and left for the rest.
    MapScene* map = openIdle(2, 11);
    ASSERT_NE(map, nullptr);
    tap(buttonPoint(1));
    // After the button's animation the route is laid out, the car's way point first.
    step(0.75);
    ASSERT_EQ(map->getRoute().size(), 7u);
    EXPECT_EQ(map->getRoute().front().at("name").asString(), "11");
    EXPECT_EQ(map->getRoute().back().at("name").asString(), "5");
    std::vector<std::pair<int, int>> facings;
    for (int i = 0; i < 900 && runningScene() == m_mapScene; ++i) {
        stepFrames(1);
        if (!map->getCar()->getActionByTag(MapScene::kCarMoveTag)) continue;
        const std::pair<int, int> f(map->getCarV(), map->getCarH());
        if (facings.empty() || facings.back() != f) facings.push_back(f);
    }
    const std::vector<std::pair<int, int>> expected = {{2, 4}, {2, 3}};
    EXPECT_EQ(facings, expected);
    EXPECT_EQ(storedCar(), 5);
    EXPECT_EQ(map->getCar()->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("car_2_3.png"));
}

TEST_F(MapDriveTest, TheViewFollowsTheCarAndTouchesDoNothingDuringTheDrive) {
    MapScene* map = openIdle(5, 0);
    ASSERT_NE(map, nullptr);
    tap(buttonPoint(3));  // to way point 11, high up the map
    step(1.5);
    ASSERT_TRUE(map->getScrollMap()->isMapScrolling());
    EXPECT_FALSE(map->findUIChildByName("root")->isEnabled());
    // Another open level and the home button are ignored.
    const int target = map->getTargetLevel();
    tap(button(1)->convertToWorldSpace(Vec2(5.f, 75.f)));
    tap(map->findUIChildByName("btn_home")->convertToWorldSpace(Vec2(45.f, 45.f)));
    for (int i = 0; i < 300 && runningScene() == m_mapScene; ++i) {
        stepFrames(1);
        if (map->getRoute().empty()) continue;
        // The car stays in the middle of the window, within the map's extent.
        const float carY = tiledMap()->convertToWorldSpace(map->getCar()->getPosition()).y;
        if (map->getCar()->getPositionY() > 480.f && map->getCar()->getPositionY() < 1440.f) {
            EXPECT_NEAR(carY, 480.f, 6.f);
        }
    }
    EXPECT_EQ(map->getTargetLevel(), target);
    EXPECT_GT(stepUntilSceneChange(10.0), 0.0);
    EXPECT_NE(roomIn(runningScene()), nullptr);
    EXPECT_EQ(storedCar(), 11);
}

TEST_F(MapDriveTest, EnteringTheFirstLevelWritesTheMarkerAndTheNextMapHasNoArrow) {
    storeCar(3);
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->isFirstRun());
    ASSERT_NE(map->getHintArrow(), nullptr);
    ASSERT_TRUE(waitIdle());
    tap(buttonPoint(0));
    ASSERT_GT(stepUntilSceneChange(2.0), 0.0);
    EXPECT_EQ(getStringEncoded(StoredKeys::kEnteredFromMap, "", false), StoredKeys::kMarkerValue);
    step(1.5);

    MapScene* next = openMap();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->isFirstRun());
    EXPECT_EQ(next->getHintArrow(), nullptr);
}

TEST_F(MapDriveTest, ALockedLevelAnswersWithTheSorryPopUp) {
    MapScene* map = openIdle(0, 0);
    ASSERT_NE(map, nullptr);
    clearAudio();
    tap(buttonPoint(2));
    EXPECT_FALSE(map->isLevelChosen());
    EXPECT_EQ(audioFiles("playEffect"), std::vector<std::string>{MapScene::kButtonSound});
    namespaceQZ::QZPopups* popup = nullptr;
    for (engine::Node* child : runningScene()->getChildren())
        if (auto* p = dynamic_cast<namespaceQZ::QZPopups*>(child)) popup = p;
    ASSERT_NE(popup, nullptr);
    // Kept alive here so that its removal can be checked after it closes.
    engine::RefPtr<namespaceQZ::QZPopups> held(popup);
    EXPECT_EQ(popup->getLocalZOrder(), 200);
    auto* text = dynamic_cast<engine::ui::Text*>(popup->findUIChildByName("text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), MapScene::kLockedText);
    // The pop-up takes the next taps; its button closes it.
    tap(buttonPoint(0));
    EXPECT_FALSE(map->isLevelChosen());
    tap(popup->findUIChildByName("btn_ok")->convertToWorldSpace(Vec2(90.f, 40.f)));
    stepFrames(1);
    EXPECT_EQ(popup->getParent(), nullptr);
    step(2.0);
    EXPECT_EQ(runningScene(), m_mapScene);
}

TEST_F(MapDriveTest, ATappedBuildingIsBusyForHalfASecond) {
    MapScene* map = openIdle(0, 0);
    ASSERT_NE(map, nullptr);
    engine::Armature* house = map->getBuildings().at(0);
    showOnScreen(house);
    const Vec2 at = house->getBone("home")->getDisplayWorldBox().origin + Vec2(40.f, 40.f);
    const float mapY = tiledMap()->getPositionY();
    tap(at);
    EXPECT_TRUE(map->isBuildingBusy());
    step(0.3);
    tap(at);  // consumed, nothing more
    EXPECT_TRUE(map->isBuildingBusy());
    step(0.25);
    EXPECT_FALSE(map->isBuildingBusy());
    EXPECT_FLOAT_EQ(tiledMap()->getPositionY(), mapY);
    EXPECT_EQ(runningScene(), m_mapScene);
}

TEST_F(MapDriveTest, DraggingOutsideTheButtonsScrollsTheMap) {
    ASSERT_NE(openIdle(0, 0), nullptr);
    const float before = tiledMap()->getPositionY();
    drag(Vec2(300, 200), Vec2(300, 100), 0.3);
    EXPECT_NEAR(tiledMap()->getPositionY(), before - 100.f, 0.5f);
}

TEST_F(MapDriveTest, WithoutACarATappedLevelOpensItsRoomAtOnce) {
    storeEntered();
    storeProgress(5);
    engine::Scene* scene = MapScene::createScene();
    ASSERT_NE(scene, nullptr);
    m_mapScene = scene;
    runScene(scene);
    m_map = mapIn(scene);
    step(0.5);  // the atlases are in; the map is built when the cover closes
    for (const char* frame : {"car_1_3.png", "car_1_4.png", "car_2_3.png", "car_2_4.png"})
        engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName(frame);
    step(0.7);
    ASSERT_TRUE(m_map->isBuilt());
    EXPECT_EQ(m_map->getCar(), nullptr);
    EXPECT_TRUE(logContains("car frame car_1_4.png is missing"));
    // The glide ends at the bottom and the buttons work.
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(m_map->findUIChildByName("root")->isEnabled());
    tap(buttonPoint(2));
    const double took = stepUntilSceneChange(2.0);
    EXPECT_GT(took, 0.0);
    EXPECT_LT(took, 0.8);
    LevelScene* room = roomIn(runningScene());
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->getRoomId(), 2u);
    EXPECT_EQ(storedCar(), 9);  // where the car will stand next time
}

TEST_F(MapDriveTest, TheCloudCrossesTheScreenAndComesBackAtAnotherHeight) {
    MapScene* map = openIdle(0, 0);
    ASSERT_NE(map, nullptr);
    map->showCloud();
    engine::Sprite* cloud = nullptr;
    for (engine::Node* layer : map->getChildren())
        for (engine::Node* child : layer->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(child))
                if (s->getSpriteFrame() ==
                    engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("cloud.png"))
                    cloud = s;
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->getLocalZOrder(), 0);
    const float width = cloud->getContentSize().width;
    EXPECT_FLOAT_EQ(cloud->getPositionX(), 640.f + width / 2.f);
    EXPECT_FLOAT_EQ(cloud->getPositionY(), 480.f);
    step(5.0);
    EXPECT_NEAR(cloud->getPositionX(), -width / 2.f, 1.f);
    step(2.05);  // 2 s wait, the jump back, and 0.05 s of the next crossing
    EXPECT_NEAR(cloud->getPositionX(), 640.f + width / 2.f - (640.f + width) * 0.01f, 4.f);
    EXPECT_GE(cloud->getPositionY(), 280.f);
    EXPECT_LE(cloud->getPositionY(), 680.f);
}

TEST_F(MapDriveTest, TheHomeButtonLeavesForTheStartScreen) {
    MapScene* map = openIdle(0, 0);
    ASSERT_NE(map, nullptr);
    clearAudio();
    engine::ui::Widget* home = map->findUIChildByName("btn_home");
    ASSERT_NE(home, nullptr);
    tap(home->convertToWorldSpace(Vec2(45.f, 45.f)));
    EXPECT_EQ(audioFiles("playEffect"), std::vector<std::string>{MapScene::kButtonSound});
    ASSERT_GT(stepUntilSceneChange(1.0), 0.0);
    bool isHome = false;
    for (engine::Node* child : runningScene()->getChildren())
        isHome = isHome || dynamic_cast<HomeScene*>(child);
    EXPECT_TRUE(isHome);
}

}  // namespace
