/*
 * Implements the zero-duration actions: show, hide or toggle a node, place it, call a closure,
 * remove the node from its parent. The base class turns the first step after a start into a single
 * update(1.f), and each subclass puts its whole effect into update, ignoring the progress value.
 * Clones are built from the stored settings, so they carry no run state.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Clearing the flag lets the same object run again after an earlier run finished.
    m_done = false;
}

void ActionInstant::step(float) {
    if (m_done) return;
    // Set before update so that a closure that steps this action again, or asks isDone, finds it
    // finished and the effect is not applied twice.
    m_done = true;
    update(1.f);
}

Show* Show::create() {
    return createWithInit<Show>();
}
void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}
Show* Show::clone() const {
    return Show::create();
}
ActionInstant* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    return createWithInit<Hide>();
}
void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}
Hide* Hide::clone() const {
    return Hide::create();
}
ActionInstant* Hide::reverse() const {
    return Show::create();
}

ToggleVisibility* ToggleVisibility::create() {
    return createWithInit<ToggleVisibility>();
}
void ToggleVisibility::update(float) {
    if (m_target) m_target->setVisible(!m_target->isVisible());
}
ToggleVisibility* ToggleVisibility::clone() const {
    return ToggleVisibility::create();
}
// A toggle undoes itself: visible to hidden, then hidden to visible.
ToggleVisibility* ToggleVisibility::reverse() const {
    return ToggleVisibility::create();
}

Place* Place::create(const Vec2& position) {
    return createWithInit<Place>(position);
}
bool Place::init(const Vec2& position) {
    m_position = position;
    return true;
}
void Place::update(float) {
    if (m_target) m_target->setPosition(m_position);
}
Place* Place::clone() const {
    return Place::create(m_position);
}
// The position held before update is not stored, so there is nothing to go back to.
Place* Place::reverse() const {
    log("Place has no reverse");
    return nullptr;
}

CallFunc* CallFunc::create(const std::function<void()>& func) {
    return createWithInit<CallFunc>(func);
}
bool CallFunc::init(const std::function<void()>& func) {
    m_func = func;
    return true;
}
void CallFunc::update(float) {
    // Calling an empty std::function would throw, so an empty one makes this a no-op.
    if (m_func) m_func();
}
CallFunc* CallFunc::clone() const {
    return CallFunc::create(m_func);
}
CallFunc* CallFunc::reverse() const {
    return CallFunc::create(m_func);
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func) {
    return createWithInit<CallFuncN>(func);
}
bool CallFuncN::init(const std::function<void(Node*)>& func) {
    m_func = func;
    return true;
}
void CallFuncN::update(float) {
    // The target is passed on unchecked, so the closure must cope with null if there is none.
    if (m_func) m_func(m_target);
}
CallFuncN* CallFuncN::clone() const {
    return CallFuncN::create(m_func);
}
CallFuncN* CallFuncN::reverse() const {
    return CallFuncN::create(m_func);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createWithInit<RemoveSelf>(cleanup);
}
bool RemoveSelf::init(bool cleanup) {
    m_cleanup = cleanup;
    return true;
}
void RemoveSelf::update(float) {
    // The action manager keeps the target alive until this step returns.
    if (m_target) m_target->removeFromParentAndCleanup(m_cleanup);
}
RemoveSelf* RemoveSelf::clone() const {
    return RemoveSelf::create(m_cleanup);
}
// The copy removes again; it does not put the node back.
RemoveSelf* RemoveSelf::reverse() const {
    return RemoveSelf::create(m_cleanup);
}

}  // namespace engine
