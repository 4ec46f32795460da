/*
 * Runs a timed puzzle in which a tap turns a piece from one of two pictures, A and B, into the
 * other, and a board is done when one picture has died out. A piece's tag says which picture it
 * shows, while the counts of A and B follow only when its pulse ends; the count that reaches zero
 * calls next(). That raises score and level, clears the counts and, after a delay, draws two new
 * pictures and refills the same grid node. Touches stay off from there until the new board has
 * grown in.
 */
#include "minigames/Unification/Unification.h"

#include "app/AudioHelper.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "libs/AdapterScreen.h"
#include "libs/QZUtility.h"
#include "libs/VisibleRect.h"

// Indexed by m_iLevel, which also sets the grid: level 0 is 2 x 2 pieces, level 3 is 5 x 5. A
// further level needs an entry here.
const std::array<engine::Size, Unification::LEVEL_COUNT> Unification::CELL_SIZE = {
    engine::Size(237.f, 239.f), engine::Size(335.f, 336.f), engine::Size(433.f, 434.f),
    engine::Size(536.f, 536.f)};

const std::array<std::string, Unification::MATERIAL_COUNT> Unification::Materials_Name = {
    "ball", "u_car", "u_duck", "u_feeder", "nipple", "Plane", "ring", "hobbyhorse"};

namespace {

constexpr int BOARD_Z = 0;
constexpr int GRID_Z = 50;
// Design points: the grid's centre, and the margin kept inside the board and inside the grid.
const engine::Vec2 kGridCentre(317.5f, 483.f);
// Totals for both sides together: a board 237 wide holds a grid 217 wide.
const engine::Size kBoardMargin(20.f, 20.f);
constexpr float GRID_INSET = 3.f;
// Stands in for a missing picture, so the board keeps its shape and its pieces take taps.
const engine::Size kFallbackPieceSize(80.f, 80.f);
const engine::Size kFallbackBoardPicture(237.f, 239.f);

engine::SpriteFrame* cachedFrame(const std::string& name) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) engine::log("Unification: no sprite frame %s", name.c_str());
    return frame;
}

}  // namespace

// Returns null when init fails, so callers must check, as resetGame does.
Unification* Unification::create() {
    auto* layer = new Unification();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

Unification::~Unification() {
    m_pieces.clear();
    m_pFrameA.reset();
    m_pFrameB.reset();
    // resetGame builds the next layer, which preloads this same sound, while this one still
    // exists. Unloading without the condition could take the sound from the new game.
    if (m_bLeaving) AudioHelper::getInstance()->unloadSound(kTapSound);
}

bool Unification::init() {
    if (!initWithUI("", true)) return false;

    // The sheet has to be in the cache before initMaterials and splitCell look up their frames by
    // name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet, kSheetTexture);
    setBackground(kBackground);

    // The inner rectangle leaves a 20 point border on each side of a 237 x 239 picture (20 + 197 +
    // 20), so corners keep their shape when the board is stretched for higher levels.
    m_pBoard = engine::Scale9Sprite::create(kBoardPicture, engine::Rect::ZERO,
                                            engine::Rect(20.f, 20.f, 197.f, 199.f));
    if (!m_pBoard) {
        engine::log("Unification: the board %s could not be made", kBoardPicture);
        return false;
    }
    _G_SetPosition(m_pBoard, 320.f, 480.f, BORDER_DESIGN, BORDER_DESIGN);
    addToContentLayer(m_pBoard, BOARD_Z, -1);
    m_pBoard->setContentSize(CELL_SIZE[static_cast<std::size_t>(m_iLevel)]);

    // The order matters: splitCell uses the pictures drawn here and makes the grid node that
    // setTouchEnable binds its listener to.
    initMaterials();
    splitCell();
    setTouchEnable();
    AudioHelper::getInstance()->preloadSound(kTapSound);
    return true;
}

void Unification::initMaterials() {
    // The second draw repeats until it differs from the first; with equal pictures the player
    // could not tell A from B. A frame may end up null, which pieceSprite and flipGrid both allow
    // for.
    const int a = namespaceQZ::QZUtility::getRandNum(0, MATERIAL_COUNT - 1);
    int b = namespaceQZ::QZUtility::getRandNum(0, MATERIAL_COUNT - 1);
    while (b == a) b = namespaceQZ::QZUtility::getRandNum(0, MATERIAL_COUNT - 1);

    m_strNameA = Materials_Name[static_cast<std::size_t>(a)];
    m_pFrameA.reset(cachedFrame(m_strNameA + ".png"));
    engine::log("A:%s", m_strNameA.c_str());
    m_strNameB = Materials_Name[static_cast<std::size_t>(b)];
    m_pFrameB.reset(cachedFrame(m_strNameB + ".png"));
    engine::log("B:%s", m_strNameB.c_str());
}

engine::Sprite* Unification::pieceSprite(engine::SpriteFrame* frame, const std::string& name) {
    if (frame) {
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame)) return sprite;
    }
    engine::log("Unification: piece picture %s is missing; a plain square stands in", name.c_str());
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setTextureRect(engine::Rect(engine::Vec2::ZERO, kFallbackPieceSize));
    return sprite;
}

// Fills the grid for the current level and adds to the counts as it goes, so m_pieces must be
// empty and both counts zero on entry; next() sees to that for later boards.
void Unification::splitCell() {
    const int n = m_iLevel + 2;
    const engine::Size cell = CELL_SIZE[static_cast<std::size_t>(m_iLevel)];
    const engine::Size grid(cell.width - kBoardMargin.width, cell.height - kBoardMargin.height);
    m_pBoard->setContentSize(cell);

    if (!m_pGridLayer) {
        m_pGridLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), grid.width, grid.height);
        // With this off, the position set below places the anchor, here the centre, so the grid
        // stays centred at every size and grows from its middle.
        m_pGridLayer->setIgnoreAnchorPointForPosition(false);
        m_pGridLayer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        _G_SetPosition(m_pGridLayer, kGridCentre.x, kGridCentre.y, BORDER_DESIGN, BORDER_DESIGN);
        addToContentLayer(m_pGridLayer, GRID_Z, -1);
    } else {
        // The node is emptied and reused, not replaced, because the touch listener is bound to it.
        m_pGridLayer->removeAllChildren();
        m_pGridLayer->setContentSize(grid);
        for (engine::Node* node :
             {static_cast<engine::Node*>(m_pGridLayer), static_cast<engine::Node*>(m_pBoard)}) {
            node->setScale(0.f);
            node->runAction(
                engine::Sequence::create(engine::ScaleTo::create(SCALE_IN_TIME, 1.f),
                                         engine::CallFunc::create([this]() { m_bTouchEnabled = true; })));
        }
    }

    // At most one special piece per board, and none at level 0, where -1 matches no position.
    const int special = m_iLevel == 0 ? -1 : namespaceQZ::QZUtility::getRandNum(0, n * n - 1);
    // Height serves both axes, as the grids are nearly square. Level 0: (219 - 6) / 2 = 106.5,
    // giving centres at 56.25 and 162.75.
    const float tile = (m_pGridLayer->getContentSize().height - 2.f * GRID_INSET) / static_cast<float>(n);

    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // i is the column and j the row, so positions run up each column from the lower left.
            const int p = i * n + j;
            const char* tileFrame = (i + j) % 2 == 0 ? kEvenTileFrame : kOddTileFrame;
            engine::Sprite* tileSprite = engine::Sprite::createWithSpriteFrameName(tileFrame);
            if (!tileSprite) {
                tileSprite = engine::Sprite::create();
                tileSprite->setTextureRect(engine::Rect(0.f, 0.f, tile, tile));
            }
            tileSprite->setPosition(tile / 2.f * static_cast<float>(2 * i + 1) + GRID_INSET,
                                    tile / 2.f * static_cast<float>(2 * j + 1) + GRID_INSET);
            m_pGridLayer->addChild(tileSprite);

            engine::Sprite* piece = nullptr;
            if (p == special) {
                // 1 makes a gift and 2 an ice piece; other values leave an ordinary piece. The
                // range ends at the level, so ice needs level 2 or more. A gift enters neither
                // count.
                const int r = namespaceQZ::QZUtility::getRandNum(0, m_iLevel);
                if (r == 1) {
                    piece = pieceSprite(cachedFrame(kGiftFrame), kGiftFrame);
                    piece->setTag(TAG_GIFT);
                } else if (r == 2) {
                    // The ice piece shows, and counts for, one picture for good.
                    const bool forB = special % 2 == 0;
                    const std::string frame = (forB ? m_strNameB : m_strNameA) + "_ice.png";
                    piece = pieceSprite(cachedFrame(frame), frame);
                    piece->setTag(TAG_ICE);
                    // Ice is counted but can't be turned, so its picture never dies out: the board
                    // can only be finished in that picture.
                    ++(forB ? m_iCountB : m_iCountA);
                }
            }
            if (!piece) {
                // Every third position is A. Elsewhere a higher count of B makes A likelier: with
                // 4 B's, draws 0 and 1 give A, 2 to 4 give B. With 0 or 1 B's the result is B, so
                // a 2 x 2 board is A, B, B, A, and no board starts out finished.
                bool pictureA = p % 3 == 0;
                if (!pictureA)
                    pictureA = !(m_iCountB / 2 <= namespaceQZ::QZUtility::getRandNum(0, m_iCountB));
                piece = pieceSprite(pictureA ? m_pFrameA.get() : m_pFrameB.get(),
                                    pictureA ? m_strNameA : m_strNameB);
                piece->setTag(pictureA ? TAG_A : TAG_B);
                ++(pictureA ? m_iCountA : m_iCountB);
            }
            const engine::Size tileSize = tileSprite->getContentSize();
            piece->setPosition(tileSize.width / 2.f, tileSize.height / 2.f);
            tileSprite->addChild(piece);
            m_pieces.pushBack(piece);
        }
    }
}

void Unification::setTouchEnable() {
    m_pTouchListener = engine::EventListenerTouchOneByOne::create();
    m_pTouchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        return onTouchBegan(touch);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pTouchListener, m_pGridLayer);
}

bool Unification::onTouchBegan(engine::Touch* touch) {
    if (!m_bTouchEnabled || m_bPaused) return false;
    const engine::Vec2 world = touch->getLocation();
    // The test is made in the piece's own space, so it still fits while a pulse scales the piece.
    for (engine::Sprite* piece : engine::Vector<engine::Sprite*>(m_pieces)) {
        const engine::Size size = piece->getContentSize();
        if (!engine::Rect(0.f, 0.f, size.width, size.height).containsPoint(piece->convertToNodeSpace(world)))
            continue;
        if (piece->getTag() == TAG_GIFT) {
            touchGear();
        } else if (piece->getTag() != TAG_ICE) {
            flipGrid(piece);
        }
        // Played for any piece hit, including ice and one still pulsing, though neither turns.
        AudioHelper::getInstance()->playSound(kTapSound, false);
        return true;
    }
    return false;
}

void Unification::flipGrid(engine::Sprite* piece) {
    // A second turn during the pulse would be counted wrongly, since countTurn reads the tag only
    // at the end. From 2 A and 2 B, a B tapped twice would be... counted by its final tag both
    // times.
    if (!piece || piece->getNumberOfRunningActions() > 0) return;
    if (piece->getTag() == TAG_A) {
        if (m_pFrameB) piece->setSpriteFrame(m_pFrameB.get());
        // The tag changes even without a frame to show, so the counts stay right.
        piece->setTag(TAG_B);
    } else if (piece->getTag() == TAG_B) {
        if (m_pFrameA) piece->setSpriteFrame(m_pFrameA.get());
        piece->setTag(TAG_A);
    }

    if (engine::Sprite* flash = engine::Sprite::createWithSpriteFrameName(kFlashFrame)) {
        const engine::Size size = piece->getContentSize();
        flash->setPosition(size.width / 2.f, size.height / 2.f);
        flash->setOpacity(0);
        piece->addChild(flash);
        flash->runAction(engine::Sequence::create(engine::FadeIn::create(PULSE_TIME),
                                                  engine::FadeOut::create(PULSE_TIME)));
    }

    piece->runAction(engine::Sequence::create(engine::ScaleTo::create(PULSE_TIME, 1.2f),
                                              engine::ScaleTo::create(PULSE_TIME, 1.f),
                                              engine::CallFuncN::create([this](engine::Node* node) {
                                                  countTurn(static_cast<engine::Sprite*>(node));
                                              })));
}

void Unification::countTurn(engine::Sprite* piece) {
    // A pulse that ends after its board was cleared must not touch the next board's counts.
    if (!m_pieces.contains(piece)) return;
    // The tag is already the new one: TAG_A means a B has just become an A.
    if (piece->getTag() == TAG_A) {
        ++m_iCountA;
        --m_iCountB;
    } else if (piece->getTag() == TAG_B) {
        --m_iCountA;
        ++m_iCountB;
    }
    if (m_iCountA == 0 || m_iCountB == 0) next();
}

// Turns all pieces of the rarer picture, B on a tie. With 3 A and 5 B, the three A's turn and the
// board ends as the last pulse is counted. No ice can block this, as a board holds one special
// piece at most.
void Unification::touchGear() {
    const int rarer = m_iCountA < m_iCountB ? TAG_A : TAG_B;
    for (engine::Sprite* piece : engine::Vector<engine::Sprite*>(m_pieces))
        if (piece->getTag() == rarer) flipGrid(piece);
}

void Unification::next() {
    // A pulse may end after the game has; it must not raise the score then.
    if (m_bGameFinish) return;
    m_bTouchEnabled = false;
    // Set from the board number before that goes up: finishing board 3 gives 3 * SCORE_PER_BOARD,
    // then board 4 opens the 3 x 3 level.
    m_iScore = m_iBoardNumber * SCORE_PER_BOARD;
    refreshScoreText();
    ++m_iBoardNumber;
    if (m_iBoardNumber >= 10) {
        m_iLevel = 3;
    } else if (m_iBoardNumber >= 7) {
        m_iLevel = 2;
    } else if (m_iBoardNumber >= 4) {
        m_iLevel = 1;
    }
    m_iCountA = 0;
    m_iCountB = 0;
    m_pieces.clear();
    playScoreParticle(convertToNodeSpace(VisibleRect::center()));
    // Run on the layer itself, because splitCell removes the old pieces along with their actions.
    // Until then they stay on screen, though no longer in m_pieces.
    runAction(
        engine::Sequence::create(engine::DelayTime::create(NEXT_DELAY), engine::CallFunc::create([this]() {
                                     initMaterials();
                                     splitCell();
                                 })));
}

void Unification::timeUpdate(float /*dt*/) {
    // Takes one off per call, whatever the time passed; the first call on which isGameSuccess
    // returns false ends the game.
    m_iGameTime -= 1;
    refreshTimeText();
    if (!isGameSuccess()) gameOver();
}

void Unification::gameOver() {
    // One end per game: a second end would pay the gems twice.
    if (m_bGameFinish) return;
    finishGame();
    popupFinishLayer();
    if (m_pTouchListener) getEventDispatcher()->removeEventListener(m_pTouchListener);
    m_pTouchListener = nullptr;
}

void Unification::resetGame() {
    // The new layer is made first, so if that fails the current scene is still in place for the
    // base class to handle.
    Unification* layer = create();
    if (!layer) {
        MiniGameLayer::resetGame();
        return;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, scene));
}
