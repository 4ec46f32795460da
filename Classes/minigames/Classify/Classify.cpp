/*
 * Runs a timed sorting game: the lowest item of a column is swiped towards the box of its kind.
 * init shuffles the kind names, builds the boxes, fills the column and installs the touch
 * listener. A right swipe scores, sends the front item into its box and lets moveDown refill and
 * lower the column; after the flight the item goes to m_itemPool, from which generateGear takes it
 * again. A kind's index in UNIFORM_NAMES is also its box index and its bit in m_iKindsSeen, so
 * these must keep one order during a game.
 */
#include "minigames/Classify/Classify.h"

#include <cmath>

#include "app/AudioHelper.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "libs/AdapterScreen.h"
#include "libs/QZUtility.h"

// Shared by all instances and reordered by init, so a new game starts from the order the previous
// one left.
std::array<std::string, Classify::KIND_COUNT> Classify::UNIFORM_NAMES = {"Feeder", "Plane", "Teat",
                                                                         "ToyBell"};

namespace {

// Within the content layer the items are drawn over the boxes, and the mark over both.
constexpr int BOX_Z = 0;
constexpr int ITEM_Z = 50;
constexpr int MARK_Z = 100;

// The anchor chooses which bottom corner is pinned at x, y. With (1, 0) the right edge stays 90
// points left of the column however wide the picture is.
struct BoxPlace {
    engine::Vec2 anchor;
    float x;
    float y;
};
// Boxes 0 and 1 low, 2 and 3 high; the even ones left of the column, the odd ones right of it.
constexpr float kBoxLeftX = Classify::COLUMN_X - 90.f;
constexpr float kBoxRightX = Classify::COLUMN_X + 90.f;
const BoxPlace kBoxPlaces[Classify::KIND_COUNT] = {
    {engine::Vec2(1.f, 0.f), kBoxLeftX, 150.f},
    {engine::Vec2(0.f, 0.f), kBoxRightX, 150.f},
    {engine::Vec2(1.f, 0.f), kBoxLeftX, 350.f},
    {engine::Vec2(0.f, 0.f), kBoxRightX, 350.f},
};

// A sprite of the frame; a missing frame logs and gives an empty sprite, so the game keeps its
// four boxes.
engine::Sprite* spriteOfFrame(const std::string& frame) {
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame)) return sprite;
    engine::log("Classify: no sprite frame %s; an empty picture stands in", frame.c_str());
    return engine::Sprite::create();
}

}  // namespace

// Returns an autoreleased layer, or null when init fails. The caller must add or retain it before
// the autorelease pool is drained.
Classify* Classify::create() {
    auto* layer = new Classify();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

Classify::~Classify() {
    // Unless m_bLeaving is set, the animation data and both sounds stay loaded after this layer is
    // gone.
    if (!m_bLeaving) return;
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kArmatureFile);
    AudioHelper::getInstance()->unloadSound(kCorrectSound);
    AudioHelper::getInstance()->unloadSound(kWrongSound);
}

bool Classify::init() {
    if (!initWithUI("", true)) return false;

    // Must come before initBoxes, which creates its sprites by frame name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet, kSheetTexture);
    setBackground(kBackground);

    // Up to two random swaps; equal numbers skip one. Swapping 0 and 2 in the initial order gives
    // Teat, Plane, Feeder, ToyBell, so box 0 then shows Box_Teat.png. This has to happen before
    // the boxes and items take their names.
    for (int i = 0; i < 2; ++i) {
        const int a = namespaceQZ::QZUtility::getRandNum(0, KIND_COUNT - 1);
        const int b = namespaceQZ::QZUtility::getRandNum(0, KIND_COUNT - 1);
        if (a != b)
            std::swap(UNIFORM_NAMES[static_cast<std::size_t>(a)], UNIFORM_NAMES[static_cast<std::size_t>(b)]);
    }
    initBoxes();

    engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
    // Checked before the column is filled, because the items are created from this data.
    if (!armatures->addArmatureFileInfo(kArmatureFile) || !armatures->getArmatureData(kArmature)) {
        engine::log("Classify: %s could not be loaded; the game cannot start", kArmatureFile);
        return false;
    }
    for (int row = 0; row < ROW_COUNT; ++row) generateGear(row);

    setTouchEnable();
    AudioHelper::getInstance()->preloadSound(kCorrectSound);
    AudioHelper::getInstance()->preloadSound(kWrongSound);
    return true;
}

void Classify::initBoxes() {
    for (int k = 0; k < KIND_COUNT; ++k) {
        const std::string& kind = UNIFORM_NAMES[static_cast<std::size_t>(k)];
        engine::Sprite* box = spriteOfFrame("Box_" + kind + ".png");
        box->setAnchorPoint(kBoxPlaces[k].anchor);
        _G_SetPosition(box, kBoxPlaces[k].x, kBoxPlaces[k].y, BORDER_DESIGN, BORDER_BOTTOM);
        box->setName(kind);
        // All four boxes exist from the start and those of later kinds are hidden, so moveDown
        // only has to show them.
        box->setVisible(k < m_iKindsInPlay);
        addToContentLayer(box, BOX_Z, -1);
        // Pushed in kind order: isRightDirection derives the expected direction from this index.
        m_boxes.pushBack(box);
    }
    engine::Sprite* mark = spriteOfFrame(kMarkFrame);
    mark->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    _G_SetPosition(mark, COLUMN_X, 186.5f, BORDER_DESIGN, BORDER_BOTTOM);
    addToContentLayer(mark, MARK_Z, -1);
}

void Classify::generateGear(int row) {
    engine::Armature* item = m_itemPool.get();
    if (!item) item = engine::Armature::create(kArmature);
    if (!item) {
        engine::log("Classify: no animation %s; row %d stays empty", kArmature, row);
        return;
    }
    // Rows are filled from the bottom up and new items are appended, so the front of m_column is
    // the lowest item, the one to be sorted next.
    m_column.pushBack(item);
    addToContentLayer(item, ITEM_Z, -1);
    _G_SetPosition(item, COLUMN_X, ROW_0_Y + ROW_HEIGHT * static_cast<float>(row), BORDER_DESIGN,
                   BORDER_BOTTOM);

    // Only kinds whose box is open are drawn; with two in play the result is 0 or 1.
    const int kind = namespaceQZ::QZUtility::getRandNum(0, m_iKindsInPlay - 1);
    m_iKindsSeen |= 1 << kind;
    const std::string& name = UNIFORM_NAMES[static_cast<std::size_t>(kind)];
    // Playing and stopping at once leaves the item still but with its shake as the current
    // movement, which a wrong swipe plays again by its ID.
    item->getAnimation()->play(name + "_shake");
    item->getAnimation()->stop();
    item->setName(name);

    // The item leaves the pool only after the column and the content layer have taken it.
    m_itemPool.pop();
}

// Taken from the bounding box, so the differing anchors of the boxes do not matter. The result is
// in the space of the box's parent, the content layer, which is also the items' parent, so it can
// serve as a MoveTo target.
engine::Vec2 Classify::boxCentre(engine::Sprite* box) {
    const engine::Rect box2 = box->getBoundingBox();
    return engine::Vec2(box2.getMidX(), box2.getMidY());
}

// Judges a swipe against the front item. `delta` is start minus current location, so its signs are
// opposite to the finger's movement: from (300, 400) to (250, 380) gives (50, 20), which is left
// and down and fits box 0. A swipe with no vertical part is neither up nor down and counts as
// wrong.
bool Classify::isRightDirection(const engine::Vec2& delta) {
    engine::Armature* item = m_column.front();
    if (!item) return false;
    int boxIndex = -1;
    for (int k = 0; k < static_cast<int>(m_boxes.size()); ++k) {
        engine::Sprite* box = m_boxes.at(static_cast<std::size_t>(k));
        // Boxes open in index order, so reaching a hidden one means that no open box matches; the
        // swipe is then dropped without a sound.
        if (!box->isVisible()) return false;
        if (box->getName() == item->getName()) {
            boxIndex = k;
            break;
        }
    }
    if (boxIndex < 0) return false;
    engine::Sprite* box = m_boxes.at(static_cast<std::size_t>(boxIndex));
    const engine::Vec2 target = boxCentre(box);

    // Box 0 lies left and down of the column, 1 right and down, 2 left and up, 3 right and up.
    const bool left = delta.x > 0.f;
    const bool right = delta.x < 0.f;
    const bool down = delta.y > 0.f;
    const bool up = delta.y < 0.f;
    bool ok = false;
    switch (boxIndex) {
        case 0:
            ok = left && down;
            break;
        case 1:
            ok = right && down;
            break;
        case 2:
            ok = left && up;
            break;
        case 3:
            ok = right && up;
            break;
        default:
            break;
    }
    if (!ok) {
        item->getAnimation()->play(item->getAnimation()->getCurrentMovementID());
        AudioHelper::getInstance()->playSound(kWrongSound, false);
        return false;
    }

    m_iScore += SCORE_STEP;
    refreshScoreText();
    // The target is in the content layer's space, while the particle call gets a point in this
    // layer's space, hence the way through world coordinates.
    playScoreParticle(convertToNodeSpace(m_pContentLayer->convertToWorldSpace(target)));
    AudioHelper::getInstance()->playSound(kCorrectSound, false);

    engine::RefPtr<engine::Armature> flying(item);  // the column lets go of it below
    // The sorted item must be out of the column before moveDown, which would otherwise lower it
    // along with the rest.
    m_column.erase(m_column.begin());
    moveDown();
    item->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(MOVE_TIME, target),
                              engine::ScaleTo::create(MOVE_TIME, 0.f)),
        engine::CallFuncN::create([this](engine::Node* node) { recycleItem(node); })));
    return true;
}

void Classify::recycleItem(engine::Node* node) {
    auto* item = dynamic_cast<engine::Armature*>(node);
    if (!item) return;
    // Pooled before it is detached, since the column let go of it when the flight began.
    m_itemPool.push(item);
    item->removeFromParent();
    item->setName("");
    // The flight shrank the item to scale 0; without the reset it would be invisible when reused.
    item->setScale(1.f);
}

void Classify::moveDown() {
    // The new item starts one row above the top and joins the shared move, so it ends in row
    // ROW_COUNT - 1.
    generateGear(ROW_COUNT);
    for (engine::Armature* item : m_column)
        item->runAction(engine::MoveBy::create(MOVE_TIME, engine::Vec2(0.f, -ROW_HEIGHT)));
    ++m_iSortedCount;

    // At most one box opens per right swipe; the new top item already counts as seen.
    engine::Sprite* box2 = m_boxes.size() > 2 ? m_boxes.at(2) : nullptr;
    engine::Sprite* box3 = m_boxes.size() > 3 ? m_boxes.at(3) : nullptr;
    // The bits of kinds 0, 1 and 2 make 1 + 2 + 4 = 7. This box opens at the 13th right swipe at
    // the earliest, and not before kind 2 has appeared, which in turn needs box 2 open.
    if (box3 && !box3->isVisible() && m_iSortedCount > 12 && m_iKindsSeen == 7) {
        box3->setVisible(true);
        ++m_iKindsInPlay;
    } else if (box2 && !box2->isVisible() && m_iSortedCount > 5 && m_iKindsSeen == 3) {
        box2->setVisible(true);
        ++m_iKindsInPlay;
    }
}

void Classify::setTouchEnable() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    // A touch that begins during a pause is refused, so its later moves are not judged even if the
    // game resumes meanwhile.
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) { return !m_bPaused; };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        if (m_bSwipeJudged) return;
        const engine::Vec2 delta = touch->getStartLocation() - touch->getLocation();
        // Only sideways travel triggers the judgement; the vertical direction is read at the
        // moment the threshold is passed.
        if (std::fabs(delta.x) <= SWIPE_THRESHOLD) return;
        // Right or wrong, the touch is now used up; the finger must lift before another item can
        // be sorted.
        m_bSwipeJudged = true;
        isRightDirection(delta);
    };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { m_bSwipeJudged = false; };
    listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { m_bSwipeJudged = false; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, m_pContentLayer);
    m_pTouchListener = listener;
}

void Classify::timeUpdate(float /*dt*/) {
    // Takes off one per call whatever the elapsed time, so the caller's interval sets the pace of
    // the clock.
    m_iGameTime -= 1;
    refreshTimeText();
    if (!isGameSuccess()) gameOver();
}

void Classify::gameOver() {
    finishGame();
    popupFinishLayer();
    if (m_pTouchListener) {
        getEventDispatcher()->removeEventListener(m_pTouchListener);
        // Cleared so that a second call does not try to remove the listener again.
        m_pTouchListener = nullptr;
    }
}
