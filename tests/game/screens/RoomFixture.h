#pragma once

#include <string>
#include <utility>
#include <vector>

#include "screens/LevelScene.h"
#include "screens/SplashScreen.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "levels/CustomLevelLayer.h"
#include "tests/support/EngineTest.h"

namespace clinic_room_test {

// A room whose destruction the test can see.
class ProbeRoom : public LevelScene {
public:
    ProbeRoom() = default;
    ~ProbeRoom() override {
        if (m_destroyed) *m_destroyed = true;
    }
    bool* m_destroyed = nullptr;
};

// The sound calls with the moment they were made.
struct TimedSound {
    double at;
    std::string op;
    std::string file;
};

// A running scene (the map's place), loads that complete at the next frame, and the sound calls
// with their times. Level creators are the test's to set; the table is restored afterwards.
class RoomFixture : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SplashScreen::s_bExist = false;
        LevelScene::m_bIsShowCross = false;
        for (int i = 0; i < CustomLevelLayer::LEVEL_COUNT; ++i)
            m_creators[i] = CustomLevelLayer::LEVEL_CREATOR_LIST[i];
        engine::TextureCache::getInstance()->setSynchronousForTests(true);
        engine::AudioEngine::setCallObserver([this](const engine::AudioCall& call) {
            m_sounds.push_back(TimedSound{now(), call.op, call.file});
        });
        m_start = runEmptyScene();
    }
    void TearDown() override {
        engine::AudioEngine::setCallObserver(nullptr);
        for (int i = 0; i < CustomLevelLayer::LEVEL_COUNT; ++i)
            CustomLevelLayer::LEVEL_CREATOR_LIST[i] = m_creators[i];
        EngineTest::TearDown();
    }

    // Runs the room's scene (the way the map opens it: a new scene replaces the running one).
    LevelScene* openRoom(int id, bool showCross = false) {
        return openRoomScene(LevelScene::createScene(id, showCross));
    }
    LevelScene* openRoomScene(engine::Scene* scene) {
        m_sounds.clear();
        m_roomScene = scene;
        runScene(scene);
        m_openedAt = now();
        return roomIn(scene);
    }
    static LevelScene* roomIn(engine::Scene* scene) {
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* room = dynamic_cast<LevelScene*>(child)) return room;
        return nullptr;
    }

    // Effects started, with their moments relative to the room's opening.
    std::vector<std::pair<double, std::string>> effectsPlayed() const {
        std::vector<std::pair<double, std::string>> out;
        for (const TimedSound& s : m_sounds)
            if (s.op == "playEffect" && !s.file.empty()) out.emplace_back(s.at - m_openedAt, s.file);
        return out;
    }
    int count(const std::string& op) const {
        int n = 0;
        for (const TimedSound& s : m_sounds) n += s.op == op ? 1 : 0;
        return n;
    }

    // Steps frame by frame until the running scene is no longer the room's (a change of scene
    // started); answers the seconds from the room's opening, or -1 when none came in `limit`.
    double stepUntilSceneChange(double limit) {
        while (now() - m_openedAt < limit) {
            stepFrames(1);
            if (runningScene() != m_roomScene) return now() - m_openedAt;
        }
        return -1.0;
    }

    engine::Scene* m_start = nullptr;
    engine::Scene* m_roomScene = nullptr;
    double m_openedAt = 0.0;
    std::vector<TimedSound> m_sounds;
    LevelCreator m_creators[CustomLevelLayer::LEVEL_COUNT] = {};
};

// The sequence takes up to a frame per entry beyond its delays, and the change a frame more.
constexpr double kTolerance = 3.5 / 60.0;

}  // namespace clinic_room_test
