#pragma once

#include <array>
#include <string>

#include "minigames/MiniGameLayer.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

namespace engine {
class EventListenerTouchOneByOne;
class LayerColor;
class Scale9Sprite;
class Touch;
}  // namespace engine

// The grid-unifying game: a square grid of pieces, each showing one of two pictures. A tap turns
// a piece into the other picture; a board where every piece shows the same picture is cleared,
// scores and leads to the next board, larger every three boards (2 x 2 up to 5 x 5). From 3 x 3
// on a board may hold one special piece: a gift, which turns every piece of the rarer picture,
// or an ice piece, which cannot be turned but counts for its picture.
class Unification : public MiniGameLayer {
public:
    // Piece kinds, kept in the piece's tag.
    static constexpr int TAG_A = 943;
    static constexpr int TAG_B = 944;
    static constexpr int TAG_GIFT = 945;
    static constexpr int TAG_ICE = 946;

    static constexpr int LEVEL_COUNT = 4;
    static constexpr int MATERIAL_COUNT = 8;
    // Board frame size by level (design points); the grid is 20 points smaller each way.
    static const std::array<engine::Size, LEVEL_COUNT> CELL_SIZE;
    // Picture names; frames are name + ".png" and name + "_ice.png".
    static const std::array<std::string, MATERIAL_COUNT> Materials_Name;

    // Seconds: a piece's pulse (up and back), the pause after a cleared board, the scale-in.
    static constexpr float PULSE_TIME = 0.1f;
    static constexpr float NEXT_DELAY = 0.2f;
    static constexpr float SCALE_IN_TIME = 0.2f;
    static constexpr int SCORE_PER_BOARD = 10;

    static constexpr const char* kSheet = "MiniGames/Unification/images.plist";
    static constexpr const char* kSheetTexture = "MiniGames/Unification/images.png";
    static constexpr const char* kBackground = "MiniGames/Unification/Unify_BJ.jpg";
    static constexpr const char* kBoardPicture = "MiniGames/Unification/Case2_2.png";
    static constexpr const char* kEvenTileFrame = "purple_grid.png";
    static constexpr const char* kOddTileFrame = "Red_grid.png";
    static constexpr const char* kGiftFrame = "gift.png";
    static constexpr const char* kFlashFrame = "Effect.png";
    static constexpr const char* kTapSound = "MiniGames/Sounds/Tap/correct.mp3";

    static Unification* create();
    ~Unification() override;

    bool init() override;
    void timeUpdate(float dt) override;
    int getCurrency() override { return m_iScore / 15 * 10; }
    void gameOver() override;
    int getGameTime() override { return 45; }
    // A new board game in a new scene: the frame's restart would make the game table's game.
    void resetGame() override;

    // Draws two different pictures for the next board.
    void initMaterials();
    // Builds the board of the current level.
    void splitCell();
    void setTouchEnable();
    // Turns a piece to the other picture (a piece still pulsing is left alone).
    void flipGrid(engine::Sprite* piece);
    // The gift: every piece of the rarer picture turns.
    void touchGear();
    // The board is cleared: score, then the next board after a short pause.
    void next();

    const engine::Vector<engine::Sprite*>& getPieces() const { return m_pieces; }
    engine::Scale9Sprite* getBoard() const { return m_pBoard; }
    engine::LayerColor* getGridLayer() const { return m_pGridLayer; }
    int getLevel() const { return m_iLevel; }
    int getCountA() const { return m_iCountA; }
    int getCountB() const { return m_iCountB; }
    const std::string& getNameA() const { return m_strNameA; }
    const std::string& getNameB() const { return m_strNameB; }
    engine::SpriteFrame* getFrameA() const { return m_pFrameA.get(); }
    engine::SpriteFrame* getFrameB() const { return m_pFrameB.get(); }
    int getBoardNumber() const { return m_iBoardNumber; }
    bool isTouchEnabled() const { return m_bTouchEnabled; }
    bool hasTouchListener() const { return m_pTouchListener != nullptr; }

protected:
    Unification() = default;

    bool onTouchBegan(engine::Touch* touch);
    // A sprite of the frame; a missing frame logs and gives a plain square that still takes taps.
    static engine::Sprite* pieceSprite(engine::SpriteFrame* frame, const std::string& name);
    // The count step at the end of a piece's pulse.
    void countTurn(engine::Sprite* piece);

    engine::EventListenerTouchOneByOne* m_pTouchListener = nullptr;  // held by the dispatcher
    engine::Scale9Sprite* m_pBoard = nullptr;                        // in the content sub-layer
    int m_iLevel = 0;
    engine::Vector<engine::Sprite*> m_pieces;    // the current board's, in creation order
    engine::LayerColor* m_pGridLayer = nullptr;  // in the content sub-layer, reused for every board
    engine::RefPtr<engine::SpriteFrame> m_pFrameA;
    engine::RefPtr<engine::SpriteFrame> m_pFrameB;
    int m_iCountA = 0;
    int m_iCountB = 0;
    std::string m_strNameA;
    std::string m_strNameB;
    int m_iBoardNumber = 1;
    bool m_bTouchEnabled = true;
};
