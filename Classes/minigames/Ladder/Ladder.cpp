/*
 * Runs a climbing game in which the squirrel keeps its height and the tree slides down past it.
 * Segments carry their row as tag and the side of their branch as name; the squirrel's name is its
 * own side. A tap goes from onTouchBegan to moveDownward, which adds a segment on top, shifts the
 * rows and hands the chosen side and the landing branch's side to jumpEnd, where equal sides score
 * and different ones end the game. m_bBusy blocks taps until the last segment has stopped.
 * Segments and branches that drop out below are pooled separately and joined again in
 * generateBranches.
 */
#include "minigames/Ladder/Ladder.h"

#include <cstdio>
#include <string>

#include "app/AudioHelper.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "libs/AdapterScreen.h"
#include "libs/QZUtility.h"

namespace {

constexpr int SEGMENT_Z = 0;
constexpr float TRUNK_X = 320.f;  // design points
// Stand-ins for missing pictures, so the tree keeps its shape and stays playable.
const engine::Size kTreeFallback(120.f, 240.f);
const engine::Size kBranchFallback(200.f, 60.f);
const engine::Size kFruitFallback(50.f, 50.f);
const engine::Size kSquirrelFallback(110.f, 120.f);

// The side is kept as a node name, for segments and squirrel alike, so whoever renames one changes
// the outcome of the next jump.
bool isLeft(const engine::Node* node) {
    return node->getName() == Ladder::LEFT_SIDE;
}

}  // namespace

Ladder* Ladder::create() {
    auto* layer = new Ladder();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

Ladder::~Ladder() {
    m_segments.clear();
    m_segmentPool.clear();
    m_branchPool.clear();
    // resetGame creates the next game while this one is alive, so this destructor runs after the
    // new init has preloaded the same sounds. Unloading them without the m_bLeaving check would
    // take them from the new game.
    if (!m_bLeaving) return;
    AudioHelper* audio = AudioHelper::getInstance();
    audio->unloadSound(kJumpSound);
    audio->unloadSound(kLoseSound);
}

bool Ladder::init() {
    if (!initWithUI("", true)) return false;

    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet, kSheetTexture);
    setBackground(kBackground);
    // Has to come after the sheet is loaded and before initModel, which reads the side of the
    // first segment to place the squirrel.
    for (int row = 0; row < 4; ++row) generateBranches(row);
    initModel();
    setTouchEnable();

    AudioHelper* audio = AudioHelper::getInstance();
    audio->preloadSound(kJumpSound);
    audio->preloadSound(kLoseSound);
    return true;
}

engine::Sprite* Ladder::spriteOf(const char* frame, const engine::Size& fallback) {
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame)) return sprite;
    engine::log("Ladder: no sprite frame %s; a plain box stands in", frame);
    engine::Sprite* sprite = engine::Sprite::create();
    // The rectangle gives the empty sprite a size, which the row height, the tap's left and right
    // halves and the fall distance are computed from.
    sprite->setTextureRect(engine::Rect(engine::Vec2::ZERO, fallback));
    return sprite;
}

void Ladder::generateBranches(int row) {
    // Odd numbers mean left: 50 of the 100 values, so both sides are equally likely.
    const bool left = namespaceQZ::QZUtility::getRandNum(0, 99) % 2 == 1;

    engine::Node* segment = m_segmentPool.get();
    if (!segment) {
        segment = spriteOf(kTreeFrame, kTreeFallback);
        segment->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    }
    m_segments.pushBack(segment);
    addToContentLayer(segment, SEGMENT_Z, -1);
    const engine::Size size = segment->getContentSize();
    // Segments overlap by one point. At a height of 240 the rows start at 0, 239, 478 and 717, and
    // the slide in moveDownward has to use the same 239 or the tree would drift apart.
    const float h = size.height - 1.f;
    _G_SetPosition(segment, TRUNK_X, h * static_cast<float>(row), BORDER_DESIGN, BORDER_BOTTOM);
    segment->setTag(row);
    segment->setName(left ? LEFT_SIDE : RIGHT_SIDE);

    auto* branch = static_cast<engine::Sprite*>(m_branchPool.get());
    if (!branch) branch = spriteOf(kBranchFrame, kBranchFallback);
    // A pooled branch may come from the other side, so flip, anchor, position and the fruit's x
    // are all set anew.
    branch->setFlippedX(left);
    if (left) {
        // The anchor lets a tenth of the branch reach into the trunk: of a branch 200 wide, 20
        // points overlap the segment and 180 stick out.
        branch->setAnchorPoint(engine::Vec2(0.9f, 0.5f));
        branch->setPosition(0.f, h / 2.f);
    } else {
        branch->setAnchorPoint(engine::Vec2(0.1f, 0.5f));
        branch->setPosition(size.width, h / 2.f);
    }
    branch->setTag(BRANCH_TAG);
    segment->addChild(branch);

    char name[32];
    std::snprintf(name, sizeof name, "fruit_%d.png", namespaceQZ::QZUtility::getRandNum(1, 6));
    // The fruit stays a child of its branch through the pool. A reused one gets a new picture and
    // is shown again, because jumpEnd hides the fruit when it is eaten.
    auto* fruit = static_cast<engine::Sprite*>(branch->getChildByTag(FRUIT_TAG));
    if (!fruit) {
        fruit = spriteOf(name, kFruitFallback);
        fruit->setTag(FRUIT_TAG);
        branch->addChild(fruit);
    } else {
        fruit->setSpriteFrame(name);
        fruit->setVisible(true);
    }
    fruit->setPosition(left ? 150.f : 70.f, 70.f);
    // The squirrel starts in row 0, so nothing is left to eat there.
    if (row == 0) fruit->setVisible(false);

    // Both pops come after the nodes have joined the tree, and they run even when a pool had
    // nothing to give and the node was newly made.
    m_segmentPool.pop();
    m_branchPool.pop();
}

void Ladder::initModel() {
    m_pSquirrel = spriteOf(kSquirrelFrame, kSquirrelFallback);
    m_pSquirrel->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    addToContentLayer(m_pSquirrel, SQUIRREL_Z, -1);

    engine::Node* first = m_segments.front();
    if (!first) return;
    if (auto* sprite = dynamic_cast<engine::Sprite*>(first)) {
        // Switches the texture to nearest sampling, so the joints between stacked segments are not
        // blended with neighbouring texels. Segments cut from the same sheet share the texture, so
        // one call is enough.
        if (engine::Texture2D* texture = sprite->getTexture()) texture->setAliasTexParameters();
    }
    // The squirrel starts on the side of the lowest branch and takes over its name, so the first
    // jump compares against a correct side.
    const bool left = isLeft(first);
    m_pSquirrel->setFlippedX(!left);
    m_pSquirrel->setPosition(first->getPosition() +
                             engine::Vec2(left ? -SQUIRREL_SIDE_X : SQUIRREL_SIDE_X, SQUIRREL_Y));
    m_pSquirrel->setName(first->getName());
}

void Ladder::setTouchEnable() {
    m_pTouchListener = engine::EventListenerTouchOneByOne::create();
    m_pTouchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        return onTouchBegan(touch);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pTouchListener, m_pContentLayer);
}

bool Ladder::onTouchBegan(engine::Touch* touch) {
    if (m_bBusy || m_bPaused) return false;
    engine::Node* first = m_segments.front();
    if (!first) return false;
    // After the first jump the front segment is the one below the squirrel, which does not matter:
    // the segments share one x, and the tap's height is ignored.
    const engine::Vec2 point = first->convertToNodeSpace(touch->getLocation());
    // The exact middle counts as left: on a trunk 120 wide, x 60 goes left and x 61 goes right.
    moveDownward(!(point.x > first->getContentSize().width / 2.f));
    return true;
}

void Ladder::moveDownward(bool left) {
    if (m_bBusy) return;
    m_bBusy = true;

    // Created as row 4 and lowered to 3 by the loop below, so it slides in together with the rest.
    generateBranches(4);

    engine::Node* landing = nullptr;
    engine::Vector<engine::Node*> setAside;
    for (engine::Node* segment : engine::Vector<engine::Node*>(m_segments)) {
        const int row = segment->getTag() - 1;
        segment->setTag(row);
        // The segment just left becomes -1 and slides on out of view; the one from the jump before
        // becomes -2 and is set aside.
        if (row < -1) {
            setAside.pushBack(segment);
            segment->removeFromParent();
            continue;
        }
        if (row == 0) landing = segment;
        segment->runAction(engine::Sequence::create(
            engine::MoveBy::create(SLIDE_TIME, engine::Vec2(0.f, 1.f - segment->getContentSize().height)),
            engine::CallFunc::create([this]() {
                if (!m_bBusy) return;
                // The last segment to stop frees the game for the next tap.
                if (--m_iPendingMoves <= 0) m_bBusy = false;
            })));
    }
    for (engine::Node* segment : setAside) {
        // The branch is taken off before its segment is pooled, because generateBranches adds a
        // branch to whatever segment it gets; one left on would make two.
        if (engine::Node* branch = segment->getChildByTag(BRANCH_TAG)) {
            m_branchPool.push(branch);
            branch->removeFromParent();
        }
        segment->setName("");
        m_segmentPool.push(segment);
        m_segments.eraseObject(segment);
    }
    // Counts the segments that slide, so it is set after the ones set aside have been erased.
    // Counting those too would leave m_bBusy true for good.
    m_iPendingMoves = static_cast<int>(m_segments.size());

    AudioHelper::getInstance()->playSound(kJumpSound, false);
    if (!landing) return;
    const bool squirrelLeft = isLeft(m_pSquirrel);
    const bool branchLeft = isLeft(landing);
    // A change of side takes as long as the slide, and the jump is judged on arrival. The sides
    // are captured by value, as they were at the tap.
    if (squirrelLeft != left) {
        const float x = landing->getPositionX() + (left ? -SQUIRREL_SIDE_X : SQUIRREL_SIDE_X);
        m_pSquirrel->runAction(engine::Sequence::create(
            engine::MoveTo::create(SLIDE_TIME, engine::Vec2(x, m_pSquirrel->getPositionY())),
            engine::CallFunc::create([this, left, branchLeft]() { jumpEnd(left, branchLeft); })));
        m_pSquirrel->setName(left ? LEFT_SIDE : RIGHT_SIDE);
    } else {
        // Without a change of side the jump is judged at once, while the tree still slides. That
        // works because the tags are already lowered, so jumpEnd finds the landing segment as row
        // 0; m_bBusy still holds off the next tap.
        jumpEnd(left, branchLeft);
    }
}

void Ladder::jumpEnd(bool left, bool branchLeft) {
    // A jump that lands after the time ran out scores nothing and opens no second pop-up.
    if (m_bGameFinish) return;
    AudioHelper* audio = AudioHelper::getInstance();
    if (left != branchLeft) {
        audio->playSound(kLoseSound, false);
        // Comes before the fall so that no tap is taken while the squirrel drops; the pop-up waits
        // for the end of the sequence.
        gameOver();
        // The squirrel is anchored at its feet, so a y of minus its height takes it just below the
        // layer's bottom edge: 120 high, it ends at -120.
        const engine::Vec2 fallTo(m_pSquirrel->getPositionX(), -m_pSquirrel->getContentSize().height);
        m_pSquirrel->runAction(
            engine::Sequence::create(engine::MoveTo::create(FALL_TIME, fallTo), engine::Hide::create(),
                                     engine::DelayTime::create(FALL_POPUP_DELAY),
                                     engine::CallFunc::create([this]() { popupFinishLayer(); })));
        return;
    }
    audio->playSound(kBiteSound, false);
    m_iScore += SCORE_STEP;
    refreshScoreText();
    const engine::Vec2 foot =
        m_pSquirrel->convertToWorldSpace(engine::Vec2(m_pSquirrel->getContentSize().width / 2.f, 0.f));
    playScoreParticle(convertToNodeSpace(foot));
    m_pSquirrel->setFlippedX(!branchLeft);
    // Hides the fruit instead of removing it, so it goes to the pool with its branch.
    for (engine::Node* segment : m_segments) {
        if (segment->getTag() != 0) continue;
        if (engine::Node* branch = segment->getChildByTag(BRANCH_TAG)) {
            if (engine::Node* fruit = branch->getChildByTag(FRUIT_TAG)) fruit->setVisible(false);
        }
        break;
    }
}

void Ladder::timeUpdate(float /*dt*/) {
    m_iGameTime -= 1;
    refreshTimeText();
    // Running out of time opens the pop-up immediately, with no fall before it.
    if (!isGameSuccess()) {
        gameOver();
        popupFinishLayer();
    }
}

void Ladder::gameOver() {
    // One end per game: a second end would pay the gems twice.
    if (m_bGameFinish) return;
    finishGame();
    if (m_pTouchListener) getEventDispatcher()->removeEventListener(m_pTouchListener);
    m_pTouchListener = nullptr;
}

// The new game is fully initialised before the scene changes, so if create fails the current scene
// is still in place and the base class takes over.
void Ladder::resetGame() {
    Ladder* layer = create();
    if (!layer) {
        MiniGameLayer::resetGame();
        return;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, scene));
}
