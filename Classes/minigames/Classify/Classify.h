#pragma once

#include <array>
#include <string>

#include "minigames/MiniGameLayer.h"
#include "engine/base/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/Armature.h"

namespace engine {
class EventListenerTouchOneByOne;
}

// The sorting game: a column of four baby items stands in the middle; the player swipes the
// lowest one diagonally towards the corner box of its kind. A right swipe scores 5, the item flies
// into its box and the column slides down by one row while a new item enters on top; a wrong one
// makes the item shake. Two boxes are open at the start, a third and a fourth open during play.
class Classify : public MiniGameLayer {
public:
    static constexpr int KIND_COUNT = 4;
    static constexpr int ROW_COUNT = 4;
    // Design points between two rows of the column, and the lowest row's y.
    static constexpr float ROW_HEIGHT = 200.f;
    static constexpr float ROW_0_Y = 297.f;
    static constexpr float COLUMN_X = 320.f;
    // Horizontal travel (points) after which a touch is judged as a swipe.
    static constexpr float SWIPE_THRESHOLD = 10.f;
    // Seconds of the fly into the box and of the slide.
    static constexpr float MOVE_TIME = 0.2f;
    static constexpr int SCORE_STEP = 5;

    static constexpr const char* kSheet = "MiniGames/Classify/images.plist";
    static constexpr const char* kSheetTexture = "MiniGames/Classify/images.png";
    static constexpr const char* kBackground = "MiniGames/Classify/Classify_BJ.jpg";
    static constexpr const char* kArmatureFile = "MiniGames/Classify/Classify.ExportJson";
    static constexpr const char* kArmature = "Classify";
    static constexpr const char* kMarkFrame = "Checked.png";
    static constexpr const char* kCorrectSound = "MiniGames/Sounds/Sort/correct.mp3";
    static constexpr const char* kWrongSound = "MiniGames/Sounds/Sort/wrong.mp3";

    // The item kinds. Shared by every game of the process and never restored: each new game
    // shuffles the order the last one left.
    static std::array<std::string, KIND_COUNT> UNIFORM_NAMES;

    static Classify* create();
    ~Classify() override;

    bool init() override;
    void timeUpdate(float dt) override;
    void gameOver() override;
    int getGameTime() override { return 45; }

    // The four boxes (two hidden) and the check mark under the column.
    void initBoxes();
    // One new item at `row` (0 lowest), appended to the column.
    void generateGear(int row);
    // Judges a swipe of the lowest item; delta is the touch's start point minus its current point.
    // True when the item went to its box.
    bool isRightDirection(const engine::Vec2& delta);
    // After a right swipe: a new item on top, the column slides one row down, a box may open.
    void moveDown();
    void setTouchEnable();

    const engine::Vector<engine::Sprite*>& getBoxes() const { return m_boxes; }
    const engine::Vector<engine::Armature*>& getColumn() const { return m_column; }
    std::size_t pooledItems() const { return m_itemPool.size(); }
    int getSortedCount() const { return m_iSortedCount; }
    int getKindsInPlay() const { return m_iKindsInPlay; }
    int getKindsSeen() const { return m_iKindsSeen; }
    bool hasTouchListener() const { return m_pTouchListener != nullptr; }

protected:
    Classify() = default;

private:
    // Centre of the box in the content sub-layer.
    static engine::Vec2 boxCentre(engine::Sprite* box);
    // Back to the pool: name cleared, scale 1, off the stage.
    void recycleItem(engine::Node* item);

    engine::Vector<engine::Sprite*> m_boxes;     // by kind index at the time they were made
    engine::Vector<engine::Armature*> m_column;  // lowest first
    namespaceQZ::RecyclableNode<engine::Armature*> m_itemPool;
    engine::EventListenerTouchOneByOne* m_pTouchListener = nullptr;  // held by the dispatcher
    bool m_bSwipeJudged = false;
    int m_iSortedCount = 0;
    int m_iKindsInPlay = 2;
    // Bit k is set once an item of kind k has been made.
    int m_iKindsSeen = 0;
};
