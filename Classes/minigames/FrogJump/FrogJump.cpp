/*
 * Runs a tap-to-jump game on a pond whose leaves carry their row as a node tag. A tap on a leaf of
 * row 1 goes from onTouchBegan to moveDownward, and a tap that hits no leaf goes to fallIntoWater.
 * moveDownward lowers the tags at once and lets actions catch up on screen; m_bJumping stays true,
 * and touches are refused, until the last moving leaf has reported to jumpEnd. Leaves that drop
 * below row -1 go to m_leafPool, from which generateLeaves refills the top. Both the water and
 * timeUpdate end the game through gameOver.
 */
#include "minigames/FrogJump/FrogJump.h"

#include <cstdio>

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
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationCache.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "libs/AdapterScreen.h"
#include "libs/QZUtility.h"
#include "libs/VisibleRect.h"

namespace {

constexpr int LEAF_Z = 0;
// Stands in for a missing leaf picture, so the rows keep their places.
const engine::Size kFallbackLeafSize(200.f, 180.f);

// A sprite of the frame; a missing frame logs and gives an empty sprite.
engine::Sprite* spriteOfFrame(const char* frame) {
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame)) return sprite;
    engine::log("FrogJump: no sprite frame %s; an empty picture stands in", frame);
    return engine::Sprite::create();
}

// The frame does double duty: generateLeaves gives it to a bell leaf as its name, and onTouchBegan
// finds the seconds to add by comparing that name with this table. The frames therefore have to
// differ from each other.
struct Bell {
    const char* frame;
    int seconds;
};
const Bell kBells[3] = {{"FJ_Bell1.png", 2}, {"FJ_Bell2.png", 3}, {"FJ_Bell3.png", 5}};

}  // namespace

FrogJump* FrogJump::create() {
    auto* layer = new FrogJump();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

FrogJump::~FrogJump() {
    m_leaves.clear();
    m_leafPool.clear();
    // Without m_bLeaving the fall animation and the sounds stay loaded, and a later game finds
    // kFallAnimation still in the cache when its initModel looks for it.
    if (!m_bLeaving) return;
    engine::AnimationCache::getInstance()->removeAnimation(kFallAnimation);
    AudioHelper* audio = AudioHelper::getInstance();
    audio->unloadSound(kJumpSound);
    audio->unloadSound(kWaterSound);
    audio->unloadSound(kClockSound);
}

bool FrogJump::init() {
    if (!initWithUI("", true)) return false;

    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet, kSheetTexture);
    setBackground(kBackground);

    // The sheet has to be loaded before this, since leaves are made by frame name, and row 0 has
    // to exist before initModel, which sets the frog on the first leaf. With rows 0 and 1 centred
    // the first jump goes straight up.
    generateLeaves(0, true, -1);
    generateLeaves(1, true, -1);
    generateLeaves(2, false, -1);
    generateLeaves(3, false, -1);
    initModel();
    setTouchEnable();

    AudioHelper* audio = AudioHelper::getInstance();
    audio->preloadSound(kJumpSound);
    audio->preloadSound(kWaterSound);
    audio->preloadSound(kClockSound);
    return true;
}

engine::Size FrogJump::leafSize() const {
    if (engine::Node* leaf = m_leaves.front()) return leaf->getContentSize();
    return kFallbackLeafSize;
}

// With leaves 200 wide the centres are 100, 540 and 320, so the outer leaves touch the screen edge
// and two leaves in one row keep a gap of 20 points.
float FrogJump::columnX(int column, float leafWidth) {
    switch (column) {
        case 0:
            return leafWidth / 2.f;
        case 1:
            return DESIGN_WIDTH - leafWidth / 2.f;
        default:
            return DESIGN_WIDTH / 2.f;
    }
}

void FrogJump::initModel() {
    const engine::Size leaf = leafSize();
    m_pFrog = spriteOfFrame(kFrogFrame);
    // Leaves are anchored at the middle of their bottom edge, so half a leaf's height further up
    // is the leaf's centre: a leaf 180 high at y 120 puts the frog at y 210.
    engine::Vec2 rest(DESIGN_WIDTH / 2.f, ROW_0_Y);
    if (engine::Node* first = m_leaves.front()) rest = first->getPosition();
    m_pFrog->setPosition(rest + engine::Vec2(0.f, leaf.height / 2.f));
    addToContentLayer(m_pFrog, FROG_Z, -1);

    m_pJumpingFrog = spriteOfFrame(kJumpingFrogFrame);
    m_pJumpingFrog->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    m_pJumpingFrog->setVisible(false);
    addToContentLayer(m_pJumpingFrog, FROG_Z, -1);

    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    // The cache outlives this layer, so the animation may already be there. Setup added below this
    // return would be skipped in that case.
    if (cache->getAnimation(kFallAnimation)) return;
    engine::Animation* fall = engine::Animation::create();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (int i = 1; i <= 4; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "frogfall_%d.png", i);
        if (engine::SpriteFrame* frame = frames->getSpriteFrameByName(name)) {
            fall->addSpriteFrame(frame);
        } else {
            engine::log("FrogJump: no sprite frame %s; the fall skips it", name);
        }
    }
    fall->setDelayPerUnit(0.1f);
    fall->setLoops(1);
    cache->addAnimation(fall, kFallAnimation);
}

// A plain leaf may bring a bell leaf by a nested call at the end. That call passes the plain
// leaf's column, 0 to 2, as avoidColumn, so the test for -1 fails there and the nesting stops
// after one level.
void FrogJump::generateLeaves(int row, bool centred, int avoidColumn) {
    int column = namespaceQZ::QZUtility::getRandNum(0, 2);

    engine::Node* leaf = m_leafPool.get();
    if (!leaf) {
        leaf = engine::Sprite::createWithSpriteFrameName(kLeafFrame);
        if (!leaf) {
            engine::log("FrogJump: no sprite frame %s; an empty leaf stands in", kLeafFrame);
            leaf = engine::Sprite::create();
            leaf->setContentSize(kFallbackLeafSize);
        }
    }
    m_leaves.pushBack(leaf);
    leaf->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    addToContentLayer(leaf, LEAF_Z, -1);

    const engine::Size size = leaf->getContentSize();
    float x = DESIGN_WIDTH / 2.f;
    // An avoidColumn of -1 matches no column, so a plain leaf keeps its first draw. A bell leaf
    // draws again until its column differs, or it would lie on top of the plain leaf of its row.
    if (!centred) {
        while (column == avoidColumn) column = namespaceQZ::QZUtility::getRandNum(0, 2);
        x = columnX(column, size.width);
    }
    _G_SetPosition(leaf, x, size.height * static_cast<float>(row) + ROW_0_Y, BORDER_DESIGN, BORDER_DESIGN);
    leaf->setTag(row);

    if (avoidColumn >= 0) {
        const Bell& bell = kBells[namespaceQZ::QZUtility::getRandNum(1, 3) - 1];
        engine::Sprite* icon = spriteOfFrame(bell.frame);
        icon->setPosition(size.width / 2.f, size.height / 2.f);
        leaf->addChild(icon);
        leaf->setName(bell.frame);
    }

    // Runs for a newly created leaf too, when the pool had none to give. It comes before the
    // nested call below, which asks the pool for a leaf of its own.
    m_leafPool.pop();

    // A bell leaf joins the plain leaf of every row made at a multiple of 150 points.
    if (avoidColumn == -1 && m_iScore > 0 && (m_iScore / SCORE_STEP) % (BELL_SCORE / SCORE_STEP) == 0)
        generateLeaves(row, false, column);
}

void FrogJump::setTouchEnable() {
    m_pTouchListener = engine::EventListenerTouchOneByOne::create();
    m_pTouchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        return onTouchBegan(touch);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pTouchListener, m_pContentLayer);
}

bool FrogJump::onTouchBegan(engine::Touch* touch) {
    // A touch during a jump is refused, so it never counts as water.
    if (m_bJumping || m_bPaused) return false;
    const engine::Vec2 world = touch->getLocation();
    // Walks a copy, because moveDownward adds to and erases from m_leaves while this loop is still
    // on the stack.
    for (engine::Node* leaf : engine::Vector<engine::Node*>(m_leaves)) {
        const engine::Size size = leaf->getContentSize();
        if (!engine::Rect(0.f, 0.f, size.width, size.height).containsPoint(leaf->convertToNodeSpace(world)))
            continue;
        // A leaf of another row swallows the tap: no jump, but no fall either.
        if (leaf->getTag() != 1) return true;
        for (const Bell& bell : kBells) {
            if (leaf->getName() != bell.frame) continue;
            m_iGameTime += bell.seconds;
            showTimeLable("+" + std::to_string(bell.seconds));
            break;
        }
        refreshTimeText();
        // Takes the bell icon off once its seconds are paid. The name stays until the leaf is
        // recycled, but it is not looked up again, since this jump moves the leaf from row 1 to
        // row 0.
        leaf->removeAllChildren();
        moveDownward(leaf->getPosition());
        return true;
    }
    fallIntoWater(m_pContentLayer->convertToNodeSpace(world));
    return false;
}

void FrogJump::fallIntoWater(const engine::Vec2& point) {
    m_pFrog->setPosition(point);
    AudioHelper::getInstance()->playSound(kWaterSound, false);
    // The fall is left out when no frame of it was found. With all four frames the pop-up opens
    // after 4 * 0.1 + 0.4 = 0.8 seconds.
    std::vector<engine::FiniteTimeAction*> sequence;
    engine::Animation* fall = engine::AnimationCache::getInstance()->getAnimation(kFallAnimation);
    if (fall && !fall->getFrames().empty()) sequence.push_back(engine::Animate::create(fall));
    sequence.push_back(engine::Hide::create());
    sequence.push_back(engine::DelayTime::create(FALL_POPUP_DELAY));
    sequence.push_back(engine::CallFunc::create([this]() { popupFinishLayer(); }));
    m_pFrog->runAction(engine::Sequence::create(sequence));
    // Ends the game now rather than with the pop-up: the touch listener goes, so another tap
    // during the fall cannot start a second one.
    gameOver();
}

void FrogJump::moveDownward(const engine::Vec2& leafPosition) {
    if (m_bJumping) return;
    m_bJumping = true;

    AudioHelper::getInstance()->playSound(kJumpSound, false);
    // Raised before the new row is made, because generateLeaves reads it: the jump from 145 to 150
    // brings a bell leaf, as 150 / 5 = 30 divides by 30. It also means a jump still under way when
    // the time runs out has already scored.
    m_iScore += SCORE_STEP;
    refreshScoreText();

    // Made as row 4 so that the loop below treats it like the others: its tag becomes 3 and it
    // slides in from above.
    generateLeaves(4, false, -1);

    for (engine::Node* leaf : engine::Vector<engine::Node*>(m_leaves)) {
        const int row = leaf->getTag() - 1;
        leaf->setTag(row);
        // The leaf the frog is leaving goes from 0 to -1 and still slides; the one left a jump
        // earlier goes from -1 to -2 and is recycled.
        if (row >= -1) {
            leaf->runAction(engine::Sequence::create(
                engine::MoveBy::create(JUMP_TIME, engine::Vec2(0.f, -leaf->getContentSize().height)),
                engine::CallFunc::create([this]() { jumpEnd(); })));
            continue;
        }
        // Off the bottom: back to the pool, without the name or a bell it still carried.
        leaf->setName("");
        leaf->removeAllChildren();
        m_leafPool.push(leaf);
        leaf->removeFromParent();
        m_leaves.eraseObject(leaf);
    }
    // Counted after the recycled leaves are out, since they run no action and would never report
    // to jumpEnd.
    m_iMovingLeaves = static_cast<int>(m_leaves.size());

    m_pJumpingFrog->setPosition(m_pFrog->getPosition());
    m_pJumpingFrog->setVisible(true);
    m_pFrog->setVisible(false);
    // The hidden frog is put at the landing place straight away, and the jumping picture flies to
    // it. Its y stays, because the target leaf comes down to the frog's row.
    m_pFrog->setPositionX(leafPosition.x);
    m_pJumpingFrog->runAction(engine::MoveTo::create(JUMP_TIME, m_pFrog->getPosition()));
}

void FrogJump::jumpEnd() {
    if (!m_bJumping) return;
    // With five leaves moving, four calls return here and the fifth finishes the jump.
    if (--m_iMovingLeaves > 0) return;
    m_bJumping = false;
    m_pFrog->setVisible(true);
    // The flight takes as long as the slide and may have a last step left; the resting frog
    // already stands at its end.
    m_pJumpingFrog->stopAllActions();
    m_pJumpingFrog->setVisible(false);
    const engine::Vec2 foot =
        m_pFrog->convertToWorldSpace(engine::Vec2(m_pFrog->getContentSize().width / 2.f, 0.f));
    playScoreParticle(convertToNodeSpace(foot));
}

void FrogJump::showTimeLable(const std::string& text) {
    if (!m_pTimeLabel) {
        m_pTimeLabel = engine::Label::createWithBMFont(kTimeFont, text, engine::TextHAlignment::CENTER);
        if (m_pTimeLabel) addToUILayer(m_pTimeLabel, 0, -1);
    } else {
        // A second bell can come while the label still rises and fades. The old actions are
        // stopped, and text, opacity and place are set anew, since an earlier run left it moved up
        // and transparent.
        m_pTimeLabel->stopAllActions();
        m_pTimeLabel->setString(text);
        m_pTimeLabel->setOpacity(255);
    }
    if (m_pTimeLabel) {
        m_pTimeLabel->setPosition(m_pUILayer->convertToNodeSpace(VisibleRect::center()));
        m_pTimeLabel->runAction(engine::Spawn::create(engine::MoveBy::create(0.5f, engine::Vec2(0.f, 100.f)),
                                                      engine::FadeOut::create(0.5f)));
    }
    AudioHelper::getInstance()->playSound(kClockSound, false);
}

void FrogJump::timeUpdate(float /*dt*/) {
    // A call counts as one second whatever dt says, so the rate of the calls sets the speed of the
    // clock.
    m_iGameTime -= 1;
    refreshTimeText();
    if (!isGameSuccess()) {
        gameOver();
        popupFinishLayer();
    }
}

void FrogJump::gameOver() {
    // One end per game: a second end would pay the gems twice.
    if (m_bGameFinish) return;
    finishGame();
    if (m_pTouchListener) getEventDispatcher()->removeEventListener(m_pTouchListener);
    m_pTouchListener = nullptr;
}
