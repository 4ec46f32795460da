#pragma once

#include <array>
#include <string>

#include "minigames/MiniGameLayer.h"
#include "minigames/Mouse/MouseHole.h"
#include "engine/base/Vector.h"

namespace engine {
class Armature;
class EventListenerTouchOneByOne;
class Label;
}  // namespace engine

// The hit-the-holes game: nine holes in a 3 x 3 grid; every half second a free hole sends up
// one of three characters or a bomb. Tapping a character while it is up scores 5; tapping a bomb
// while it is up ends the game, the game-over pop-up following 2 s later. Every tap on a hole
// shows a hammer striking beside it. Spawning and the clock start when the tip pop-up first closes.
class Mouse : public MiniGameLayer {
public:
    static constexpr int HOLE_COUNT = 9;
    // Seconds between two spawns.
    static constexpr float SPAWN_INTERVAL = 0.5f;
    static constexpr int SCORE_STEP = 5;
    // Hit square around a hole's position (points; the hole's scale does not shrink it).
    static constexpr float HIT_HALF_WIDTH = 80.f;
    static constexpr float HIT_BELOW = 120.f;
    static constexpr float HIT_ABOVE = 40.f;
    // Seconds from a bomb hit to the game-over pop-up.
    static constexpr float BOMB_POPUP_DELAY = 2.f;

    static constexpr const char* kAnimation = "Whac_A_Mole";
    static constexpr const char* kAnimationFile = "MiniGames/Mouse/Whac_A_Mole/Whac_A_Mole.ExportJson";
    static constexpr const char* kHammerMovement = "hammer";
    static constexpr const char* kBackground = "MiniGames/Mouse/mouse_bg.png";
    static constexpr const char* kFont = "fonts/mininumber_1.fnt";
    static constexpr const char* kBombSound = "MiniGames/Sounds/mouse/bomb.mp3";
    static constexpr const char* kHitSound = "MiniGames/Sounds/mouse/drum_hit.mp3";
    static constexpr const char* kSpawnKey = "Mouse::generateGears";

    // The characters' animation prefixes.
    static const std::array<std::string, 3> CHARACTER_NAME_LIST;

    // One drawn occupant: a character (6 in 10) or a bomb (4 in 10), with its three animations.
    struct Occupant {
        MouseHoleType type;
        std::string appear;
        std::string disappear;
        std::string hit;
    };
    static Occupant drawOccupant();

    static Mouse* create();
    ~Mouse() override;

    bool init() override;
    void timeUpdate(float dt) override;
    int getCurrency() override;
    void gameOver() override;
    int getGameTime() override { return 45; }
    void onTipsLayerClosed(namespaceQZ::CoverLayer* cover) override;

    void initHoles();
    void setTouchEnable();
    void gameStart();
    // One spawn: the first idle hole from a random one on gets an occupant.
    void generateGears(float dt);
    void showHammer(MouseHole* hole);
    void touchCharacter(MouseHole* hole);
    void touchBomb(MouseHole* hole);
    void showLabel(MouseHole* hole, const std::string& text);

    const engine::Vector<MouseHole*>& getHoles() const { return m_holes; }
    engine::Armature* getHammer() const { return m_pHammer; }
    engine::Label* getScoreLabel() const { return m_pScoreLabel; }
    bool isStarted() const { return m_bStarted; }
    bool hasTouchListener() const { return m_pTouchListener != nullptr; }

protected:
    Mouse() = default;

private:
    bool onTouchBegan(const engine::Vec2& worldPoint);

    engine::EventListenerTouchOneByOne* m_pTouchListener = nullptr;  // held by the dispatcher
    engine::Vector<MouseHole*> m_holes;                              // 0 to 2 the lowest row
    engine::Armature* m_pHammer = nullptr;                           // in the content sub-layer
    bool m_bStarted = false;
    engine::Label* m_pScoreLabel = nullptr;  // in the UI sub-layer
};
