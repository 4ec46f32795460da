#pragma once

#include "minigames/MiniGameLayer.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
}  // namespace engine

// The climbing game: a squirrel sits beside a trunk of stacked segments, each with one branch on
// its left or right carrying a fruit. A tap on one half of the screen climbs one segment on that
// side: the tree slides down by a segment. Landing beside a branch eats its fruit (5 points);
// landing where there is none drops the squirrel and ends the game.
//
// A segment's tag is its row (0 beside the squirrel, -1 just passed) and its name its branch side.
class Ladder : public MiniGameLayer {
public:
    static constexpr const char* LEFT_SIDE = "LEFT_SIDE";
    static constexpr const char* RIGHT_SIDE = "RIGHT_SIDE";
    static constexpr int BRANCH_TAG = 1458;
    static constexpr int FRUIT_TAG = 1459;
    static constexpr int SCORE_STEP = 5;
    // Seconds: a slide, the squirrel's fall, the wait before the pop-up after it.
    static constexpr float SLIDE_TIME = 0.1f;
    static constexpr float FALL_TIME = 0.2f;
    static constexpr float FALL_POPUP_DELAY = 0.4f;
    // Design points from the trunk's centre line to the squirrel, and its height above a segment.
    static constexpr float SQUIRREL_SIDE_X = 180.f;
    static constexpr float SQUIRREL_Y = 150.f;
    static constexpr int SQUIRREL_Z = 50;

    static constexpr const char* kSheet = "MiniGames/Ladder/images.plist";
    static constexpr const char* kSheetTexture = "MiniGames/Ladder/images.png";
    static constexpr const char* kBackground = "MiniGames/Ladder/bg.jpg";
    static constexpr const char* kTreeFrame = "Tree.png";
    static constexpr const char* kBranchFrame = "branch_jump.png";
    static constexpr const char* kSquirrelFrame = "squirrel.png";
    static constexpr const char* kJumpSound = "MiniGames/Sounds/Frog/jump.mp3";
    static constexpr const char* kLoseSound = "MiniGames/Sounds/Squirrel/lose.mp3";
    static constexpr const char* kBiteSound = "MiniGames/Sounds/Squirrel/bite.mp3";

    static Ladder* create();
    ~Ladder() override;

    bool init() override;
    void timeUpdate(float dt) override;
    int getCurrency() override { return m_iScore / 50 * 10; }
    void gameOver() override;
    int getGameTime() override { return 45; }
    // A new climbing game in a new scene: the frame's restart would make the game table's game.
    void resetGame() override;

    // A segment with its branch and fruit in that row.
    void generateBranches(int row);
    void initModel();
    void setTouchEnable();
    // One climb towards the side.
    void moveDownward(bool left);
    // The landing: beside the branch it eats, else it falls.
    void jumpEnd(bool left, bool branchLeft);

    const engine::Vector<engine::Node*>& getSegments() const { return m_segments; }
    std::size_t pooledSegments() const { return m_segmentPool.size(); }
    std::size_t pooledBranches() const { return m_branchPool.size(); }
    engine::Sprite* getSquirrel() const { return m_pSquirrel; }
    bool isBusy() const { return m_bBusy; }
    bool hasTouchListener() const { return m_pTouchListener != nullptr; }

protected:
    Ladder() = default;

private:
    bool onTouchBegan(engine::Touch* touch);
    // A sprite of the frame; a missing frame logs and gives a plain box of that size.
    static engine::Sprite* spriteOf(const char* frame, const engine::Size& fallback);

    namespaceQZ::RecyclableNode<engine::Node*> m_segmentPool;  // segments that left the trunk
    namespaceQZ::RecyclableNode<engine::Node*> m_branchPool;   // their branches
    engine::Vector<engine::Node*> m_segments;                  // on the trunk, lowest first
    engine::Sprite* m_pSquirrel = nullptr;                     // in the content sub-layer
    bool m_bBusy = false;
    int m_iPendingMoves = 0;
    engine::EventListenerTouchOneByOne* m_pTouchListener = nullptr;  // held by the dispatcher
};
