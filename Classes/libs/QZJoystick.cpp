/*
 * Builds a two-sprite stick and turns touches on its base into a clamped knob offset and one of
 * eight directions. The touch callbacks feed changePosition, which places the knob, stores offset
 * and direction, and then calls the handler; ending, cancelling and disabling meet in release,
 * which resets that state and reports it. A newly created stick ignores touches until setActive is
 * called. getVelocity reads the knob's own position, so the knob sprite is the source of the
 * polled value.
 */
#include "libs/QZJoystick.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"

using engine::Vec2;

namespace namespaceQZ {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Deletes the new object if the given init fails, so callers get a finished stick or null. The
// result is autoreleased: retain it or add it to a parent to keep it.
template <typename Init>
QZJoystick* make(Init&& init) {
    auto* stick = new (std::nothrow) QZJoystick();
    if (stick && init(stick)) {
        stick->autorelease();
        return stick;
    }
    delete stick;
    return nullptr;
}

}  // namespace

QZJoystick* QZJoystick::createWithFrameName(std::string baseFrame, std::string knobFrame) {
    return make([&](QZJoystick* s) { return s->initWithFrameName(baseFrame, knobFrame); });
}

QZJoystick* QZJoystick::createWithPath(std::string baseFile, std::string knobFile) {
    return make([&](QZJoystick* s) { return s->initWithPath(baseFile, knobFile); });
}

QZJoystick::~QZJoystick() {
    // The listener's lambdas hold a raw this, so it has to leave the dispatcher before the stick
    // is gone.
    if (m_pTouchListener) {
        getEventDispatcher()->removeEventListener(m_pTouchListener);
        m_pTouchListener->release();
    }
}

bool QZJoystick::initWithFrameName(const std::string& baseFrame, const std::string& knobFrame) {
    // The base picture comes first because init(knob) reads its content size to centre the knob.
    if (!initWithSpriteFrameName(baseFrame)) return false;
    engine::Sprite* knob = engine::Sprite::createWithSpriteFrameName(knobFrame);
    if (!knob) return false;
    return init(knob);
}

bool QZJoystick::initWithPath(const std::string& baseFile, const std::string& knobFile) {
    if (!initWithFile(baseFile)) return false;
    engine::Sprite* knob = engine::Sprite::create(knobFile);
    if (!knob) return false;
    return init(knob);
}

bool QZJoystick::init(engine::Sprite* knob) {
    if (!knob) return false;
    m_pKnob = knob;
    knob->setPosition(baseMiddle());
    addChild(knob);
    // A base 200 wide with a knob 80 wide gives 120, twice the 60 points that the knob's middle
    // can travel each way.
    m_controlDiameter = getContentSize().width - knob->getContentSize().width;
    return true;
}

Vec2 QZJoystick::baseMiddle() const {
    const engine::Size& size = getContentSize();
    return Vec2(size.width / 2.f, size.height / 2.f);
}

void QZJoystick::setActive() {
    if (m_pTouchListener) return;  // a second listener would claim the same touches twice
    auto* listener = engine::EventListenerTouchOneByOne::create();
    if (!listener) return;
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    listener->retain();
    m_pTouchListener = listener;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void QZJoystick::setDisable() {
    // Comes before the listener check, so the handler hears a zero offset even if the stick was
    // not active.
    onTouchCancelled(nullptr, nullptr);
    if (!m_pTouchListener) return;
    getEventDispatcher()->removeEventListener(m_pTouchListener);
    m_pTouchListener->release();
    m_pTouchListener = nullptr;
}

void QZJoystick::setJoystickPositionChangeHandler(PositionChangeHandler handler) {
    m_positionChangeHandler = std::move(handler);
}

Vec2 QZJoystick::getVelocity() const {
    if (!m_pKnob) return Vec2();
    return m_pKnob->getPosition() - baseMiddle();
}

void QZJoystick::setVisibleJoystick(bool visible) {
    setVisible(visible);
    if (m_pKnob) m_pKnob->setVisible(visible);
}

bool QZJoystick::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!touch) return false;
    // The bounding box is in the parent's space, so the touch is converted there first; the hit
    // area is a rectangle, corners included.
    const Vec2 p = getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    if (!getBoundingBox().containsPoint(p)) return false;
    m_bTouching = true;
    changePosition(touch);
    return true;
}

void QZJoystick::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (m_bTouching && touch) changePosition(touch);
}

void QZJoystick::onTouchEnded(engine::Touch*, engine::Event*) {
    release();
}

void QZJoystick::onTouchCancelled(engine::Touch*, engine::Event*) {
    release();
}

QZJoystickEnum QZJoystick::directionForOffset(const Vec2& offset, QZJoystickEnum previous) {
    if (offset.x == 0.f && offset.y == 0.f) return previous;  // no angle at the very middle
    const double degrees = std::atan2(double(offset.y), double(offset.x)) * 180.0 / kPi;
    struct Sector {
        double from, to;
        QZJoystickEnum direction;
    };
    // atan2 jumps from 180 to -180 at the left, so that sector needs two rows. An offset of (10,
    // 10) gives 45 degrees, which is JOYSTICK_RIGHT_UP.
    static const Sector sectors[] = {
        {-22.5, 22.5, JOYSTICK_RIGHT},        {22.5, 67.5, JOYSTICK_RIGHT_UP},
        {67.5, 112.5, JOYSTICK_UP},           {112.5, 157.5, JOYSTICK_LEFT_UP},
        {157.5, 180.0, JOYSTICK_LEFT},        {-180.0, -157.5, JOYSTICK_LEFT},
        {-157.5, -112.5, JOYSTICK_LEFT_DOWN}, {-112.5, -67.5, JOYSTICK_DOWN},
        {-67.5, -22.5, JOYSTICK_RIGHT_DOWN},
    };
    for (const Sector& s : sectors) {
        if (degrees > s.from && degrees < s.to) return s.direction;
    }
    return previous;
}

void QZJoystick::changePosition(engine::Touch* touch) {
    if (!m_pKnob) return;
    const Vec2 touchOffset = convertToNodeSpaceAR(touch->getLocation());
    const float outer = getContentSize().width / 2.f;
    const float knob = m_pKnob->getContentSize().width / 2.f;
    Vec2 o = touchOffset;
    const float length = o.length();
    // Keeps the knob's edge inside the base: with half widths 100 and 40, a touch at (90, 0) is
    // shortened by 60/90 to (60, 0). The length test avoids a division by zero, and max pins a
    // knob wider than the base to the middle.
    if (length > 0.f && length + knob > outer) o = o * (std::max(outer - knob, 0.f) / length);
    m_pKnob->setPosition(o + baseMiddle());
    m_direction = directionForOffset(touchOffset, m_direction);
    const Vec2 previous = m_lastOffset;
    m_lastOffset = o;
    if (m_positionChangeHandler) {
        // Calls a copy, since a handler that installs another one would otherwise destroy the
        // function while it runs.
        PositionChangeHandler handler = m_positionChangeHandler;
        handler(o, previous, m_direction);
    }
}

// The state is cleared before the handler runs, so a handler that polls the stick already finds it
// at rest.
void QZJoystick::release() {
    if (m_pKnob) m_pKnob->setPosition(baseMiddle());
    m_lastOffset = Vec2();
    m_bTouching = false;
    m_direction = JOYSTICK_NONE;
    if (m_positionChangeHandler) {
        PositionChangeHandler handler = m_positionChangeHandler;
        handler(Vec2(), Vec2(), JOYSTICK_NONE);
    }
}

}  // namespace namespaceQZ
