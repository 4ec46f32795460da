/*
 * Runs a round of the hit-the-holes game. init() builds the holes and the touch listener, but
 * m_bStarted holds back taps and the clock until the tip pop-up closes and gameStart() schedules
 * the spawns. From then on generateGears() fills idle holes, and onTouchBegan() finds the tapped
 * hole and passes it to touchCharacter() or touchBomb(). A bomb or the clock ends the round
 * through gameOver(), which stops spawning and touches before the finish pop-up is shown.
 */
#include "minigames/Mouse/Mouse.h"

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
#include "engine/render/Label.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "libs/AdapterScreen.h"
#include "libs/QZUtility.h"

const std::array<std::string, 3> Mouse::CHARACTER_NAME_LIST = {"A", "B", "C"};

namespace {

constexpr int HOLE_Z = 50;
// Above the holes, whose z values run from 50 to 58.
constexpr int HAMMER_Z = 200;
constexpr float HOLE_SCALE = 0.7f;
constexpr float HOLE_SPACING = 200.f;
constexpr float HAMMER_SCALE = 0.8f;

}  // namespace

Mouse::Occupant Mouse::drawOccupant() {
    // A draw of 1 to 6 gives a character and 7 to 10 a bomb. The character's letter then prefixes
    // its three movements, so "B" yields B_appear, B_disappear and B_stun.
    if (namespaceQZ::QZUtility::getRandNum(1, 10) <= 6) {
        const std::string& name = CHARACTER_NAME_LIST[static_cast<std::size_t>(
            namespaceQZ::QZUtility::getRandNum(0, static_cast<int>(CHARACTER_NAME_LIST.size()) - 1))];
        return {MOUSE_HOLE_CHARACTER, name + "_appear", name + "_disappear", name + "_stun"};
    }
    return {MOUSE_HOLE_BOMB, "bomb_appear", "bomb_disappear", "bomb_boom"};
}

Mouse* Mouse::create() {
    auto* layer = new Mouse();
    if (layer->init()) {
        // Handed to the autorelease pool only once init() has succeeded, so the failure path below
        // can delete the object without the pool releasing it again.
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

Mouse::~Mouse() = default;

bool Mouse::init() {
    if (!initWithUI("", true)) return false;
    setBackground(kBackground);

    // The chooser loads the animation data; a game started some other way loads it here.
    engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
    if (!armatures->getArmatureData(kAnimation)) {
        engine::log("Mouse: %s was not loaded before the game; loading it now", kAnimationFile);
        if (!armatures->addArmatureFileInfo(kAnimationFile) || !armatures->getArmatureData(kAnimation)) {
            engine::log("Mouse: %s could not be loaded; the game cannot start", kAnimationFile);
            return false;
        }
    }
    initHoles();
    // initHoles() stops at the first hole it cannot make and returns nothing, so the count tells
    // whether it succeeded. generateGears() indexes up to HOLE_COUNT and relies on this check.
    if (m_holes.size() != HOLE_COUNT) return false;
    setTouchEnable();
    return true;
}

void Mouse::initHoles() {
    engine::Vec2 centre = _G_GetPosition(320.f, 480.f, BORDER_DESIGN, BORDER_DESIGN);
    centre.y += 100.f;
    for (int i = 0; i < HOLE_COUNT; ++i) {
        MouseHole* hole = MouseHole::create(kAnimation, "", "", "");
        if (!hole) {
            engine::log("Mouse: hole %d could not be made", i);
            return;
        }
        addToContentLayer(hole, HOLE_Z + i, -1);
        // The column is i % 3 and the row i / 3, each shifted by -1 to lie around the centre: hole
        // 0 is offset by (-200, -200), hole 4 by (0, 0) and hole 8 by (200, 200).
        hole->setPosition(centre + engine::Vec2(static_cast<float>(i % 3 - 1) * HOLE_SPACING,
                                                static_cast<float>(i / 3 - 1) * HOLE_SPACING));
        hole->setScale(HOLE_SCALE);
        m_holes.pushBack(hole);
    }
}

void Mouse::setTouchEnable() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Without swallowing, a tap that hits a hole still reaches the listeners behind this one.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        return onTouchBegan(touch->getLocation());
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, m_pContentLayer);
    // Kept so that gameOver() can take the listener out again.
    m_pTouchListener = listener;
}

bool Mouse::onTouchBegan(const engine::Vec2& worldPoint) {
    if (m_bPaused || !m_bStarted) return false;
    const engine::Vec2 point = m_pContentLayer->convertToNodeSpace(worldPoint);
    for (MouseHole* hole : m_holes) {
        const engine::Vec2& at = hole->getPosition();
        // A hole at (320, 580) is hit from x 240 to 400 and from y 460 to 620. Each area is 160 by
        // 160 and the holes stand 200 apart, so areas do not overlap and at most one hole matches.
        const engine::Rect square(at.x - HIT_HALF_WIDTH, at.y - HIT_BELOW, 2.f * HIT_HALF_WIDTH,
                                  HIT_BELOW + HIT_ABOVE);
        if (!square.containsPoint(point)) continue;

        showHammer(hole);
        const int state = hole->getHoleState();
        // Tapping a hole that is not up still brings the hammer and the sound for its type, but
        // neither scores nor sets off a bomb. As onhit() moves the hole to STATE_HIT, a quick
        // second tap on the same occupant counts for nothing.
        const bool up = state == MouseHole::STATE_APPEARING || state == MouseHole::STATE_WAITING;
        if (hole->getHoleType() == MOUSE_HOLE_BOMB) {
            AudioHelper::getInstance()->playSound(kBombSound, false);
            if (up) touchBomb(hole);
        } else if (hole->getHoleType() == MOUSE_HOLE_CHARACTER) {
            AudioHelper::getInstance()->playSound(kHitSound, false);
            if (up) touchCharacter(hole);
        }
        return true;
    }
    return false;
}

void Mouse::onTipsLayerClosed(namespaceQZ::CoverLayer* cover) {
    MiniGameLayer::onTipsLayerClosed(cover);
    // Keeps a cover that closes during a running round from starting it a second time.
    if (!m_bStarted) gameStart();
}

void Mouse::gameStart() {
    m_bStarted = true;
    schedule([this](float dt) { generateGears(dt); }, SPAWN_INTERVAL, kSpawnKey);
    // The schedule first fires after a full interval, so this call sends up the first occupant at
    // once.
    generateGears(0.f);
}

void Mouse::generateGears(float /*dt*/) {
    const int first = namespaceQZ::QZUtility::getRandNum(0, HOLE_COUNT - 1);
    for (int tries = 0; tries < HOLE_COUNT; ++tries) {
        // The search wraps round: from 7 it tries 8, then 0, 1 and so on. When no hole is idle,
        // nothing is spawned this time and the next interval tries again.
        MouseHole* hole = m_holes.at(static_cast<std::size_t>((first + tries) % HOLE_COUNT));
        if (hole->getHoleState() != MouseHole::STATE_IDLE) continue;
        const Occupant occupant = drawOccupant();
        // Has to come before appear(), which plays the appear name stored here.
        hole->setHole(occupant.type, occupant.appear, occupant.disappear, occupant.hit);
        hole->appear();
        return;
    }
}

void Mouse::showHammer(MouseHole* hole) {
    // Made at the first tap and reused after that. If it cannot be made, the tap still counts and
    // the next one tries again.
    if (!m_pHammer) {
        m_pHammer = engine::Armature::create(kAnimation);
        if (!m_pHammer) return;
        addToContentLayer(m_pHammer, HAMMER_Z, -1);
        m_pHammer->setScale(HAMMER_SCALE);
        // Hides the hammer when its strike ends; the next tap makes it visible again.
        m_pHammer->getAnimation()->setMovementEventCallFunc(
            [](engine::Armature* armature, engine::MovementEventType type, const std::string&) {
                if (type == engine::MovementEventType::COMPLETE ||
                    type == engine::MovementEventType::LOOP_COMPLETE)
                    armature->setVisible(false);
            });
    }
    m_pHammer->setVisible(true);
    m_pHammer->setPosition(hole->getPosition() + engine::Vec2(50.f, 0.f));
    m_pHammer->getAnimation()->play(kHammerMovement, -1, 0);
}

void Mouse::touchCharacter(MouseHole* hole) {
    hole->onhit();
    m_iScore += SCORE_STEP;
    showLabel(hole, std::to_string(SCORE_STEP));
    refreshScoreText();
}

void Mouse::showLabel(MouseHole* hole, const std::string& text) {
    const std::string shown = "+" + text;
    if (!m_pScoreLabel) {
        m_pScoreLabel = engine::Label::createWithBMFont(kFont, shown, engine::TextHAlignment::CENTER);
        if (!m_pScoreLabel) return;
        addToUILayer(m_pScoreLabel, 0, -1);
    } else {
        // A label still rising from the last hit starts over from this hole.
        m_pScoreLabel->stopAllActions();
        m_pScoreLabel->setString(shown);
        // The previous fade left the label transparent, or part of the way there.
        m_pScoreLabel->setOpacity(255);
    }
    m_pScoreLabel->setPosition(hole->getPosition());
    m_pScoreLabel->runAction(engine::Spawn::create(engine::MoveBy::create(0.5f, engine::Vec2(0.f, 100.f)),
                                                   engine::FadeOut::create(0.5f)));
}

void Mouse::touchBomb(MouseHole* hole) {
    hole->onhit();
    // Ending the round first clears m_bStarted, so timeUpdate() cannot bring up a second finish
    // pop-up during the delay.
    gameOver();
    runAction(engine::Sequence::create(engine::DelayTime::create(BOMB_POPUP_DELAY),
                                       engine::CallFunc::create([this] { popupFinishLayer(); })));
}

// Takes one off the remaining time at each call while a round is running; before gameStart() and
// after gameOver() the clock stands still.
void Mouse::timeUpdate(float /*dt*/) {
    if (!m_bStarted) return;
    m_iGameTime -= 1;
    refreshTimeText();
    if (!isGameSuccess()) {
        gameOver();
        popupFinishLayer();
    }
}

int Mouse::getCurrency() {
    // Integer division pays two for each full 30 points: a score of 25 gives 0, 30 gives 2 and 85
    // gives 4.
    return (m_iScore / 30) * 2;
}

void Mouse::gameOver() {
    m_bStarted = false;
    finishGame();
    // The key must be the one gameStart() scheduled with, or spawning would go on.
    unschedule(kSpawnKey);
    if (m_pTouchListener) {
        getEventDispatcher()->removeEventListener(m_pTouchListener);
        // The dispatcher held the listener, so the pointer must not be used after the removal;
        // clearing it also lets a second gameOver() skip this step.
        m_pTouchListener = nullptr;
    }
}
