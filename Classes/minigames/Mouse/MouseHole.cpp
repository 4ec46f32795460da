/*
 * Drives one hole through its cycle: idle, appearing, waiting, disappearing and back to idle, or
 * from a hit straight back to idle. Most steps are taken when a movement ends, which
 * onMovementEnd() recognises by comparing its name with the names setHole() stored; the step from
 * waiting to disappearing comes from a timed action. m_iState is what Mouse reads to find a free
 * hole and to judge a hit.
 */
#include "minigames/Mouse/MouseHole.h"

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"

MouseHole* MouseHole::create(const std::string& animationName, const std::string& appearName,
                             const std::string& disappearName, const std::string& hitName) {
    auto* hole = new MouseHole();
    if (hole->init(animationName, appearName, disappearName, hitName)) {
        hole->autorelease();
        return hole;
    }
    delete hole;
    return nullptr;
}

MouseHole::~MouseHole() = default;

bool MouseHole::init(const std::string& animationName, const std::string& appearName,
                     const std::string& disappearName, const std::string& hitName) {
    if (!engine::Node::init()) return false;
    m_animationName = animationName;
    m_appearName = appearName;
    m_disappearName = disappearName;
    m_hitName = hitName;
    // The animation data has to be loaded before this, which Mouse::init() sees to before it makes
    // its holes.
    m_pAnimation = engine::Armature::create(m_animationName);
    if (!m_pAnimation) {
        engine::log("MouseHole: no animation %s is loaded", m_animationName.c_str());
        return false;
    }
    addChild(m_pAnimation);
    m_pAnimation->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature*, engine::MovementEventType type, const std::string& movement) {
            if (type == engine::MovementEventType::COMPLETE ||
                type == engine::MovementEventType::LOOP_COMPLETE)
                onMovementEnd(movement);
        });
    // Must follow the creation of the armature, as going idle plays a movement on it.
    initHole();
    return true;
}

void MouseHole::initHole() {
    changeHoleNormal();
}

// Stores the names without playing anything, so the change shows at the next appear().
void MouseHole::setHole(MouseHoleType type, const std::string& appearName, const std::string& disappearName,
                        const std::string& hitName) {
    m_type = type;
    m_appearName = appearName;
    m_disappearName = disappearName;
    m_hitName = hitName;
}

void MouseHole::playOnce(const std::string& movement) {
    // The final 0 turns looping off, so the movement comes to an end and its end event can move
    // the hole on.
    m_pAnimation->getAnimation()->play(movement, -1, 0);
}

void MouseHole::appear() {
    // A hole made without names, as Mouse makes them, stays idle until setHole() has given it
    // some.
    if (m_appearName.empty()) return;
    playOnce(m_appearName);
    m_iState = STATE_APPEARING;
}

void MouseHole::onhit() {
    if (m_hitName.empty()) return;
    // The pending wait still runs: when its second ends the hole goes down whatever it shows then.
    playOnce(m_hitName);
    // A hit on a rising occupant replaces the appear movement, so the hole skips the wait and goes
    // idle when the hit movement ends.
    m_iState = STATE_HIT;
}

void MouseHole::changeHoleWait() {
    m_iState = STATE_WAITING;
    engine::Action* wait = engine::Sequence::create(
        engine::DelayTime::create(WAIT_TIME), engine::CallFunc::create([this] { changeHoleDisappear(); }));
    wait->setTag(WAIT_ACTION_TAG);
    runAction(wait);
}

void MouseHole::changeHoleDisappear() {
    if (m_disappearName.empty()) return;
    playOnce(m_disappearName);
    m_iState = STATE_DISAPPEARING;
}

// Makes the hole free again: generateGears() gives occupants to holes in STATE_IDLE only.
void MouseHole::changeHoleNormal() {
    m_iState = STATE_IDLE;
    m_pAnimation->getAnimation()->play(kIdleMovement);
}

void MouseHole::onMovementEnd(const std::string& movement) {
    // For character "A", the end of A_appear starts the wait, and the end of A_disappear or A_stun
    // returns the hole to idle. Other movements, such as the idle one, change nothing, and the
    // checks for empty names keep a hole without an occupant from matching an unnamed movement.
    if (!m_appearName.empty() && movement == m_appearName) {
        changeHoleWait();
    } else if ((!m_disappearName.empty() && movement == m_disappearName) ||
               (!m_hitName.empty() && movement == m_hitName)) {
        changeHoleNormal();
    }
}
