#pragma once

#include <string>

#include "app/DataHelper.h"
#include "app/EncodedValues.h"
#include "screens/LevelScene.h"
#include "screens/MapScene.h"
#include "screens/SplashScreen.h"
#include "app/StoredKeys.h"
#include "engine/base/Value.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/storage/FileUtils.h"
#include "engine/tiled/TMXTiledMap.h"
#include "levels/CustomLevelLayer.h"
#include "libs/ScrollMap.h"
#include "tests/support/EngineTest.h"

namespace map_test {

// Opens the map the way the game does (a new scene run in place of the running one) with loads
// that complete at the next frame. Clinic rooms are made without level layers, so entering a
// treatment only opens its room. Stored values are the test's to set before opening.
class MapFixture : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SplashScreen::s_bExist = false;
        LevelScene::m_bIsShowCross = false;
        MapScene::s_whichLevelCompleted = 0;
        for (int i = 0; i < CustomLevelLayer::LEVEL_COUNT; ++i) {
            m_creators[i] = CustomLevelLayer::LEVEL_CREATOR_LIST[i];
            CustomLevelLayer::LEVEL_CREATOR_LIST[i] = nullptr;
        }
        engine::TextureCache::getInstance()->setSynchronousForTests(true);
        runEmptyScene();
    }
    void TearDown() override {
        for (int i = 0; i < CustomLevelLayer::LEVEL_COUNT; ++i)
            CustomLevelLayer::LEVEL_CREATOR_LIST[i] = m_creators[i];
        EngineTest::TearDown();
    }

    // Stored values as the rest of the game writes them.
    static void storeProgress(int progress) { setIntEncoded(StoredKeys::kProgress, progress); }
    static void storeLitLevel(int level) { setIntEncoded(StoredKeys::kLitLevel, level); }
    static void storeEntered() {
        setStringEncoded(StoredKeys::kEnteredFromMap, StoredKeys::kMarkerValue, false);
    }
    static void storeCar(int wayPoint) {
        DataHelper::getInstance()->setInt(StoredKeys::kCarWayPoint, wayPoint);
    }
    static int progress() { return engine::Value::parseInt(getIntEncoded(StoredKeys::kProgress, 0)); }
    static int litLevel() { return engine::Value::parseInt(getIntEncoded(StoredKeys::kLitLevel, 0)); }
    static int storedCar() { return DataHelper::getInstance()->getInt(StoredKeys::kCarWayPoint, -100); }

    // Opens the map's scene and steps until its cover has closed (the map is then built).
    MapScene* openMap() {
        engine::Scene* scene = MapScene::createScene();
        if (!scene) return nullptr;
        m_mapScene = scene;
        runScene(scene);
        m_map = mapIn(scene);
        for (int i = 0; i < 300 && m_map && find(SplashScreen::kNodeName); ++i) stepFrames(1);
        m_builtAt = now();
        return m_map;
    }
    static MapScene* mapIn(engine::Scene* scene) {
        for (engine::Node* child : scene->getChildren())
            if (auto* map = dynamic_cast<MapScene*>(child)) return map;
        return nullptr;
    }
    // Steps until the opening glide (or any automatic scroll) is over; false when it never ends.
    bool waitIdle(double limit = 5.0) {
        const double until = now() + limit;
        while (now() < until) {
            if (!m_map->getScrollMap()->isMapScrolling()) return true;
            stepFrames(1);
        }
        return false;
    }
    // Steps until the running scene is not the map's; the seconds it took, or -1.
    double stepUntilSceneChange(double limit) {
        const double start = now();
        while (now() - start < limit) {
            stepFrames(1);
            if (runningScene() != m_mapScene) return now() - start;
        }
        return -1.0;
    }
    static LevelScene* roomIn(engine::Scene* scene) {
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* room = dynamic_cast<LevelScene*>(child)) return room;
        return nullptr;
    }

    engine::TMXTiledMap* tiledMap() const { return m_map->getScrollMap()->getTMXTiledMap(); }
    engine::Armature* button(int position) const {
        return MapScene::m_Levels.at(static_cast<std::size_t>(position));
    }
    // Brings a node of the map onto the screen (the map scrolled so the node is at y 480).
    void showOnScreen(engine::Node* node) { m_map->getScrollMap()->setViewPointCenter(node->getPosition()); }
    // The middle of a level button's touch area, in world points.
    engine::Vec2 buttonPoint(int position) {
        showOnScreen(button(position));
        return button(position)->convertToWorldSpace(engine::Vec2(5.f, 75.f));
    }
    engine::Vec2 onMapToWorld(const engine::Vec2& mapPoint) const {
        return tiledMap()->convertToWorldSpace(mapPoint);
    }

    engine::Scene* m_mapScene = nullptr;
    MapScene* m_map = nullptr;
    double m_builtAt = 0.0;
    LevelCreator m_creators[CustomLevelLayer::LEVEL_COUNT] = {};
};

}  // namespace map_test
