/*
 * Gives a node touch handling, a normal, pressed and disabled look, and hooks for subclasses.
 * While touch is on, a retained listener feeds the touch phases to the handlers, which run the
 * widget's own callbacks and pass the phase up the chain of widget parents through propagate.
 * m_touchActive marks a touch that can still end in a click, and a parent takes a touch over by
 * having it cleared. Size changes call onSizeChanged, and opacity or colour changes call
 * onDisplayChanged.
 */
#include "engine/ui/Widget.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"

namespace engine {
namespace ui {

Widget::Widget() = default;

Widget* Widget::create() { return finishCreate(new (std::nothrow) Widget()); }

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

Widget::~Widget() {
    if (m_touchListener) {
        if (EventDispatcher* d = getEventDispatcher()) d->removeEventListener(m_touchListener);
        m_touchListener->release();
        m_touchListener = nullptr;
    }
}

std::string Widget::getDescription() const { return "Widget"; }

void Widget::setEnabled(bool enabled) {
    m_enabled = enabled;
    // Brightness follows, so enabling also undoes an earlier setBright(false).
    m_bright = enabled;
    // Set directly, as updateLook runs next anyway.
    if (!enabled) m_highlighted = false;
    updateLook();
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == m_touchEnabled) return;
    m_touchEnabled = enabled;
    if (enabled) {
        EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
        if (!listener) return;
        listener->setSwallowTouches(m_swallowTouches);
        // Handlers capture `this`: the listener is removed in the destructor, so they never run
        // on a destroyed widget.
        listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        // Balanced by the release when touch is turned off or in the destructor.
        listener->retain();
        m_touchListener = listener;
        if (EventDispatcher* d = getEventDispatcher()) d->addEventListenerWithSceneGraphPriority(listener, this);
    } else if (m_touchListener) {
        if (EventDispatcher* d = getEventDispatcher()) d->removeEventListener(m_touchListener);
        m_touchListener->release();
        m_touchListener = nullptr;
        // A touch in progress ends silently: its later phases no longer reach this widget.
        m_touchActive = false;
        if (m_highlighted) setHighlighted(false);
    }
}

// Changes the look only; a dimmed widget still takes touches, as canTakeTouchAt checks m_enabled.
void Widget::setBright(bool bright) {
    m_bright = bright;
    updateLook();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == m_highlighted) return;
    m_highlighted = highlighted;
    updateLook();
}

void Widget::updateLook() {
    // Disabled wins over pressed, and pressed over normal.
    if (!m_enabled || !m_bright) onPressStateChangedToDisabled();
    else if (m_highlighted) onPressStateChangedToPressed();
    else onPressStateChangedToNormal();
}

void Widget::setSwallowTouches(bool swallow) {
    m_swallowTouches = swallow;
    if (m_touchListener) m_touchListener->setSwallowTouches(swallow);
}

void Widget::addTouchEventListener(const ccWidgetTouchCallback& callback) { m_touchCallback = callback; }

void Widget::addClickEventListener(const ccWidgetClickCallback& callback) { m_clickCallback = callback; }

Vec2 Widget::getWorldPosition() const { return convertToWorldSpace(getAnchorPointInPoints()); }

bool Widget::hitTest(const Vec2& worldPoint) const {
    // Testing in the widget's own space takes its rotation and scale into account; the box starts
    // at (0, 0) whatever the anchor.
    const Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0.f, 0.f, getContentSize().width, getContentSize().height).containsPoint(p);
}

bool Widget::canTakeTouchAt(const Vec2& worldPoint) const {
    if (!isVisible() || !m_enabled) return false;
    // A hidden ancestor or a disabled widget above blocks the touch, and so does a clipping one
    // when the point lies outside it, as with a button scrolled out of its view.
    for (const Node* n = getParent(); n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (const Widget* w = dynamic_cast<const Widget*>(n)) {
            if (!w->isEnabled()) return false;
            if (w->isClippingEnabled() && !w->hitTest(worldPoint)) return false;
        }
    }
    return hitTest(worldPoint);
}

void Widget::ignoreContentAdaptWithSize(bool ignore) { m_ignoreSize = ignore; }

void Widget::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // Node::setContentSize skips this hook, so code that runs inside the hook can set the size
    // without looping.
    onSizeChanged();
}

Widget* Widget::getWidgetParent() const { return dynamic_cast<Widget*>(getParent()); }

void Widget::setOpacity(std::uint8_t opacity) {
    Node::setOpacity(opacity);
    onDisplayChanged();
}

void Widget::setColor(const Color3B& color) {
    Node::setColor(color);
    onDisplayChanged();
}

// --- touch ---

bool Widget::onTouchBegan(Touch* touch, Event*) {
    m_touchActive = false;
    const Vec2 p = touch->getLocation();
    if (!canTakeTouchAt(p)) return false;
    // The callbacks may remove or release this widget.
    RefPtr<Widget> keep(this);
    m_touchActive = true;
    m_touchBeganPosition = m_touchMovePosition = p;
    setHighlighted(true);
    pushDownEvent();
    propagate(TouchEventType::BEGAN, touch);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    m_touchMovePosition = touch->getLocation();
    if (m_touchActive) {
        // Sliding off removes the pressed look and sliding back restores it; the touch stays
        // active either way.
        setHighlighted(canTakeTouchAt(m_touchMovePosition));
        moveEvent();
    }
    // Sent even after the touch was cancelled, so a scroll view that took it over keeps following
    // the finger.
    propagate(TouchEventType::MOVED, touch);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    m_touchEndPosition = touch->getLocation();
    // Parents hear first and may cancel the touch, in which case no click follows.
    propagate(TouchEventType::ENDED, touch);
    if (!m_touchActive) return;
    m_touchActive = false;
    const bool inside = canTakeTouchAt(m_touchEndPosition);
    setHighlighted(false);
    if (inside) releaseUpEvent();
    else cancelUpEvent();
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    m_touchEndPosition = touch->getLocation();
    propagate(TouchEventType::CANCELED, touch);
    if (!m_touchActive) return;
    m_touchActive = false;
    setHighlighted(false);
    cancelUpEvent();
}

// Ends the tap without ending the touch: the callback gets CANCELED and no click, while later
// phases still go to the parents. A scroll view calls this once a drag passes its threshold.
void Widget::cancelCurrentTouch() {
    if (!m_touchActive) return;
    RefPtr<Widget> keep(this);
    m_touchActive = false;
    setHighlighted(false);
    cancelUpEvent();
}

void Widget::pushDownEvent() {
    if (ccWidgetTouchCallback cb = m_touchCallback) cb(this, TouchEventType::BEGAN);
}

void Widget::moveEvent() {
    if (ccWidgetTouchCallback cb = m_touchCallback) cb(this, TouchEventType::MOVED);
}

void Widget::releaseUpEvent() {
    // Copies: a callback may replace itself.
    if (ccWidgetTouchCallback cb = m_touchCallback) cb(this, TouchEventType::ENDED);
    // Read after the touch callback has run, so a click callback set there is the one called.
    if (ccWidgetClickCallback cb = m_clickCallback) cb(this);
}

void Widget::cancelUpEvent() {
    if (ccWidgetTouchCallback cb = m_touchCallback) cb(this, TouchEventType::CANCELED);
}

void Widget::propagate(TouchEventType type, Touch* touch) {
    if (!m_propagateTouchEvents) return;
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, this, touch);
}

// Forwards with the original sender, so a scroll view further up can cancel the widget that was
// touched. A widget with propagation off, or a parent that is not a widget, ends the chain.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!m_propagateTouchEvents) return;
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, sender, touch);
}

}  // namespace ui
}  // namespace engine
