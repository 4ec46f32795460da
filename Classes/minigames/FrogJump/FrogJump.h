#pragma once

#include <string>

#include "minigames/MiniGameLayer.h"
#include "engine/base/Vector.h"

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class Node;
class Sprite;
class Touch;
}  // namespace engine

// The frog game: a frog sits on a lotus leaf at the bottom of a pond, with rows of leaves above
// it in three columns. A tap on a leaf of the next row makes it jump there: every row slides down
// by one, a new row comes in on top and the score grows by 5. A tap on the water drops the frog
// in and ends the game. Every 150 points a row gets a second leaf with a bell worth 2, 3 or 5
// seconds.
//
// A leaf's tag is its row: 0 the frog's, 1 the one to jump to, 2 and 3 further up, -1 the row just
// left (recycled at the next jump).
class FrogJump : public MiniGameLayer {
public:
    static constexpr int SCORE_STEP = 5;
    // A bell row comes every this many points.
    static constexpr int BELL_SCORE = 150;
    // Design points: the lowest leaf's bottom edge, and the design width.
    static constexpr float ROW_0_Y = 120.f;
    static constexpr float DESIGN_WIDTH = 640.f;
    // Seconds a jump (one leaf move) takes.
    static constexpr float JUMP_TIME = 0.1f;
    static constexpr float FALL_POPUP_DELAY = 0.4f;
    static constexpr int FROG_Z = 50;

    static constexpr const char* kSheet = "MiniGames/FrogJump/frog_images.plist";
    static constexpr const char* kSheetTexture = "MiniGames/FrogJump/frog_images.png";
    static constexpr const char* kBackground = "MiniGames/FrogJump/frog_bg.jpg";
    static constexpr const char* kLeafFrame = "heye.png";
    static constexpr const char* kFrogFrame = "u_frog_1.png";
    static constexpr const char* kJumpingFrogFrame = "u_frog_2.png";
    static constexpr const char* kFallAnimation = "Frog_Fall_Anim";
    static constexpr const char* kJumpSound = "MiniGames/Sounds/Frog/jump.mp3";
    static constexpr const char* kWaterSound = "MiniGames/Sounds/Frog/jumpwater.mp3";
    static constexpr const char* kClockSound = "MiniGames/Sounds/Superman/clock.mp3";
    static constexpr const char* kTimeFont = "fonts/mininumber_1.fnt";

    static FrogJump* create();
    ~FrogJump() override;

    bool init() override;
    void timeUpdate(float dt) override;
    int getCurrency() override { return (m_iScore / 75) * 2; }
    void gameOver() override;
    int getGameTime() override { return 45; }

    void initModel();
    void setTouchEnable();
    // One leaf in `row`: centred, or in a random column; with avoidColumn 0..2 a bell leaf that
    // stays out of that column, with -1 a plain leaf.
    void generateLeaves(int row, bool centred, int avoidColumn);
    // A jump to the leaf at that position (content sub-layer space).
    void moveDownward(const engine::Vec2& leafPosition);
    // One leaf move of the jump has ended.
    void jumpEnd();
    void showTimeLable(const std::string& text);

    // x of a column's leaves (design points): 0 left edge, 1 right edge, 2 middle.
    static float columnX(int column, float leafWidth);

    const engine::Vector<engine::Node*>& getLeaves() const { return m_leaves; }
    std::size_t pooledLeaves() const { return m_leafPool.size(); }
    engine::Sprite* getFrog() const { return m_pFrog; }
    engine::Sprite* getJumpingFrog() const { return m_pJumpingFrog; }
    bool isJumping() const { return m_bJumping; }
    engine::Label* getTimeLabel() const { return m_pTimeLabel; }
    bool hasTouchListener() const { return m_pTouchListener != nullptr; }

protected:
    FrogJump() = default;

private:
    bool onTouchBegan(engine::Touch* touch);
    void fallIntoWater(const engine::Vec2& point);
    // Leaf size in points; a missing leaf picture counts as an empty one.
    engine::Size leafSize() const;

    namespaceQZ::RecyclableNode<engine::Node*> m_leafPool;  // leaves that left the screen
    engine::Vector<engine::Node*> m_leaves;                 // on the pond, in order of creation
    engine::Sprite* m_pFrog = nullptr;                      // in the content sub-layer
    engine::Sprite* m_pJumpingFrog = nullptr;               // in the content sub-layer
    bool m_bJumping = false;
    int m_iMovingLeaves = 0;
    engine::EventListenerTouchOneByOne* m_pTouchListener = nullptr;  // held by the dispatcher
    engine::Label* m_pTimeLabel = nullptr;                           // in the UI sub-layer, made on first use
};
