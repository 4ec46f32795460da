#pragma once

#include <array>
#include <string>

#include "minigames/MiniGameLayer.h"
#include "minigames/Racing/Car.h"
#include "engine/base/Vector.h"

namespace engine {
class Armature;
class EventListenerPhysicsContact;
class EventListenerTouchOneByOne;
class PhysicsBody;
class PhysicsContact;
}  // namespace engine

// The racing game: the player's ambulance drives up a road in perspective while cars and
// roadblocks come down four lanes. A horizontal swipe moves the ambulance one lane. The score
// grows with the distance; a roadblock slows the road for a while, a car ends the game. Hits are
// contacts of the scene's physics world.
class Racing : public MiniGameLayer {
public:
    enum SpeedState { SPEED_NORMAL = 0, SPEED_SLOWING = 1, SPEED_RECOVERING = 2, SPEED_OVER = 3 };

    static constexpr int CATEGORY_MY_CAR = 1;
    static constexpr int CATEGORY_CAR = 2;
    static constexpr int CATEGORY_BLOCK = 4;
    // Seconds: between spawns, between speed steps, a lane change, crash to pop-up.
    static constexpr float SPAWN_INTERVAL = 1.5f;
    static constexpr float SPEED_TICK = 0.2f;
    static constexpr float LANE_CHANGE_TIME = 0.2f;
    static constexpr float CRASH_POPUP_DELAY = 1.f;
    // Points a swipe must travel sideways to steer.
    static constexpr float SWIPE_MIN = 10.f;

    static constexpr const char* kBlockName = "block";
    static constexpr const char* kCarFile = "MiniGames/Racing/car/car.ExportJson";
    static constexpr const char* kRoadFile = "MiniGames/Racing/car_BG_all/car_BG_all.ExportJson";
    static constexpr const char* kTrafficFile = "MiniGames/Racing/car_yellow/car_yellow.ExportJson";
    static constexpr const char* kBlockPicture = "MiniGames/Racing/roadblock.png";
    static constexpr const char* kStartSound = "MiniGames/Sounds/Racing/car_start.mp3";
    static constexpr const char* kDriveBySound = "MiniGames/Sounds/Racing/car_drive_by.mp3";
    static constexpr const char* kCrashSound = "MiniGames/Sounds/Racing/crash.mp3";
    static constexpr const char* kHitSound = "MiniGames/Sounds/Racing/hit.mp3";
    static constexpr const char* kSpawnKey = "Racing::generateGears";
    static constexpr const char* kSpeedKey = "Racing::updateMySpeed";

    // Road-car colours: movements of the traffic animation and node names of the cars.
    static const std::array<std::string, 3> CAR_GEARS_LIST;

    static Racing* create();
    ~Racing() override;

    void onEnter() override;
    bool init() override;
    bool pauseGame() override;
    bool resumeGame() override;
    void timeUpdate(float dt) override;
    int getCurrency() override { return m_iScore / 10; }
    void gameOver() override;
    int getGameTime() override { return 45; }
    void onTipsLayerClosed(namespaceQZ::CoverLayer* cover) override;
    // A new race in a new physics scene: the frame's restart would make the game table's game.
    void resetGame() override;

    void initBackGround();
    void initMyCar();
    void setTouchEnable();
    void gameStart();
    void generateGears(float dt);
    void setMyCarRow(int lane, bool atOnce);
    bool onContactBegin(engine::PhysicsContact& contact);
    bool handleCollision(engine::PhysicsBody* body);
    void onCarRemove(Car* car);
    void slowDown();
    void updateMySpeed(float dt);
    void doSetMySpeed();

    // Where the player's car stands in a lane, and where road vehicles enter it.
    static engine::Vec2 myCarPoint(int lane);
    static engine::Vec2 spawnPoint(int lane);
    // The spawner's lane walk, shared by every race of the process.
    static int s_iLastLane;
    static int s_iLaneStep;

    Car* getMyCar() const { return m_pMyCar; }
    engine::Armature* getRoad() const { return m_pRoad; }
    const engine::Vector<Car*>& getCars() const { return m_cars; }
    bool isStarted() const { return m_bStarted; }
    bool isSteeringAllowed() const { return m_bSteeringAllowed; }
    float getSpeedFactor() const { return m_fSpeedFactor; }
    int getSpeedState() const { return m_iSpeedState; }
    float getScoreRate() const { return m_fScoreRate; }
    bool hasListeners() const { return m_pTouchListener || m_pContactListener; }

protected:
    Racing();

private:
    engine::PhysicsBody* makeBody(const engine::Size& size, float density, float restitution, float friction,
                                  int category, int masks);

    engine::EventListenerTouchOneByOne* m_pTouchListener = nullptr;     // held by the dispatcher
    engine::EventListenerPhysicsContact* m_pContactListener = nullptr;  // held by the dispatcher
    Car* m_pMyCar = nullptr;              // in the content sub-layer; null once crashed
    engine::Armature* m_pRoad = nullptr;  // in the background sub-layer
    bool m_bStarted = false;
    float m_fSpeedFactor = 1.f;
    int m_iSpeedState = SPEED_NORMAL;
    float m_fScoreRate = 1.f;
    engine::Vector<Car*> m_cars;  // road cars and roadblocks on the road
    bool m_bSteeringAllowed = false;
    engine::Vec2 m_touchStart;
};
