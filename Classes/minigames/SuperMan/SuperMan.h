#pragma once

#include <array>
#include <string>

#include "minigames/MiniGameLayer.h"
#include "engine/base/Vector.h"

namespace engine {
class Armature;
class EventListenerPhysicsContact;
class EventListenerTouchOneByOne;
class Label;
class Node;
class PhysicsBody;
class PhysicsContact;
class Sprite;
}  // namespace engine

// The flying-hero game: the hero flies at the left over a sky that scrolls left; a tap gives him
// an upward speed, gravity pulls him down. Obstacles come in from the right in four height bands:
// a plane ends the game, a bird costs 3 seconds, a bell gives 2, 3 or 5. The ground ends the game,
// the ceiling only stops him. The score grows by 4.5 a second flown. Hits are physics contacts.
class SuperMan : public MiniGameLayer {
public:
    // Physics categories.
    static constexpr int CATEGORY_HERO = 1;
    static constexpr int CATEGORY_CEILING = 2;
    static constexpr int CATEGORY_PLANE = 4;
    static constexpr int CATEGORY_BELL = 8;
    static constexpr int CATEGORY_BIRD = 16;
    static constexpr int CATEGORY_GROUND = 32;

    // Points per second squared, downward.
    static constexpr float GRAVITY = -1000.f;
    // Upward speed of a tap, points per second.
    static constexpr float TAP_SPEED = 280.f;
    // Points moved per frame, whatever the frame time.
    static constexpr float SKY_STEP = 4.5f;
    static constexpr float GEAR_STEP = 9.f;
    // Seconds between two obstacles.
    static constexpr float GEAR_INTERVAL = 0.75f;
    // Obstacles enter this far right of the visible right edge (points).
    static constexpr float GEAR_ENTRY = 150.f;
    static constexpr float SCORE_PER_SECOND = 4.5f;
    static constexpr int BIRD_PENALTY = 3;
    static constexpr float GROUND_POPUP_DELAY = 0.4f;

    static constexpr const char* kSheet = "MiniGames/SuperMan/superman_images.plist";
    static constexpr const char* kSheetTexture = "MiniGames/SuperMan/superman_images.png";
    static constexpr const char* kBackground = "MiniGames/SuperMan/superman_BJ.jpg";
    static constexpr const char* kArmatureFile = "MiniGames/SuperMan/SuperMan.ExportJson";
    static constexpr const char* kArmature = "SuperMan";
    static constexpr const char* kFlying = "SuperMan_Flying";
    static constexpr const char* kBirdHit = "SuperMan_bird";
    static constexpr const char* kPlaneHit = "SuperMan_plane";
    static constexpr const char* kBirdSound = "MiniGames/Sounds/Superman/bird.mp3";
    static constexpr const char* kClockSound = "MiniGames/Sounds/Superman/clock.mp3";
    static constexpr const char* kPlaneSound = "MiniGames/Sounds/Superman/plane.mp3";
    static constexpr const char* kPlusFont = "fonts/mininumber_1.fnt";
    static constexpr const char* kMinusFont = "fonts/mininumber_2.fnt";
    // Key of the obstacle timer.
    static constexpr const char* kGearTimer = "SuperMan::generateGears";

    // Bell frames 0-2, bird animations 3-5, plane animations 6-8.
    static const std::array<std::string, 9> GEARS_LIST;

    // The band (0 lowest .. 3) of the next obstacle and the direction the bands walk in. Shared by
    // every game of the process and never reset: a new game goes on where the last one stopped.
    static int s_iLaneIndex;
    static int s_iLaneStep;

    static SuperMan* create();
    ~SuperMan() override;

    void onEnter() override;
    void update(float dt) override;
    bool init() override;
    bool pauseGame() override;
    bool resumeGame() override;
    void timeUpdate(float dt) override;
    int getCurrency() override { return (m_iScore / 10) * 2; }
    void gameOver() override;
    int getGameTime() override { return 45; }
    void onTipsLayerClosed(namespaceQZ::CoverLayer* cover) override;
    void spashShow(engine::Ref* object) override;

    void initSuperMan();
    void initTopGround();
    void setTouchEnable();
    void gameStart();
    // One obstacle in the next band (the obstacle timer's callback).
    virtual void generateGears(float dt);
    // One frame of scrolling.
    void scroll();
    bool onContactBegin(engine::PhysicsContact& contact);
    bool handleCollision(engine::PhysicsBody* body);
    void showTimeLabel(bool plus, const std::string& text);

    // The GEARS_LIST entry for a normal draw g and a uniform k in 0..2.
    static int gearIndexFor(double g, int k);
    // An obstacle of that GEARS_LIST entry at height y (clamped into the screen), entering at the
    // right; null when its picture or animation cannot be made.
    engine::Node* addGear(int gearIndex, float y);

    engine::Armature* getHero() const { return m_pHero; }
    engine::Sprite* getBackgroundA() const { return m_pBackgroundA; }
    engine::Sprite* getBackgroundB() const { return m_pBackgroundB; }
    const engine::Vector<engine::Node*>& getGears() const { return m_gears; }
    bool isPlaying() const { return m_bRunning; }
    int getSecondsFlown() const { return m_iSecondsFlown; }
    engine::Label* getPlusLabel() const { return m_pPlusLabel; }
    engine::Label* getMinusLabel() const { return m_pMinusLabel; }
    bool hasTouchListener() const { return m_pTouchListener != nullptr; }
    bool hasContactListener() const { return m_pContactListener != nullptr; }

protected:
    SuperMan();

private:
    void onHeroMovement(const std::string& movement, bool complete);
    // The hero body, or null after a plane hit.
    engine::PhysicsBody* heroBody() const;

    engine::EventListenerTouchOneByOne* m_pTouchListener = nullptr;     // held by the dispatcher
    engine::EventListenerPhysicsContact* m_pContactListener = nullptr;  // held by the dispatcher
    engine::Armature* m_pHero = nullptr;                                // in the content sub-layer
    engine::Sprite* m_pBackgroundA = nullptr;                           // in the background sub-layer
    engine::Sprite* m_pBackgroundB = nullptr;
    engine::Vector<engine::Node*> m_gears;  // obstacles still on their way, oldest first
    bool m_bRunning = false;
    int m_iSecondsFlown = 0;
    engine::Label* m_pPlusLabel = nullptr;  // in the UI sub-layer, made on first use
    engine::Label* m_pMinusLabel = nullptr;
};
