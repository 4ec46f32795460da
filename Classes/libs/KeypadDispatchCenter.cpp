/*
 * Passes the escape key to a list of registered delegates. One shared instance owns a keyboard
 * listener whose callbacks lead to keyBackClicked, which walks the delegate list from the newest
 * entry back. The listener belongs to one event dispatcher, so ensureListener runs at construction
 * and again whenever a delegate is added, moving the listener when the director has a different
 * dispatcher.
 */
#include "libs/KeypadDispatchCenter.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/Director.h"

using engine::EventKeyboard;

KeypadDispatchCenter* KeypadDispatchCenter::s_instance = nullptr;

KeypadDispatchCenter* KeypadDispatchCenter::getInstance() {
    if (!s_instance) s_instance = new KeypadDispatchCenter();
    return s_instance;
}

KeypadDispatchCenter::KeypadDispatchCenter() {
    engine::log("%s", "KeypadDispatchCenter");
    ensureListener();
}

void KeypadDispatchCenter::ensureListener() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Cheap to repeat: with the dispatcher unchanged nothing happens, so the listener is never
    // registered twice with it.
    if (!dispatcher || dispatcher == m_dispatcher.get()) return;
    if (m_dispatcher && m_pKeyboardListener) m_dispatcher->removeEventListener(m_pKeyboardListener);
    engine::safeRelease(m_pKeyboardListener);
    m_dispatcher = dispatcher;
    m_pKeyboardListener = engine::EventListenerKeyboard::create();
    m_pKeyboardListener->retain();
    m_pKeyboardListener->onKeyPressed = [this](EventKeyboard::KeyCode code, engine::Event*) {
        engine::log("%s %d onKeyPressed", "operator()", static_cast<int>(code));
        if (code == EventKeyboard::KeyCode::KEY_ESCAPE) keyBackClicked();
    };
    m_pKeyboardListener->onKeyReleased = [this](EventKeyboard::KeyCode code, engine::Event*) {
        engine::log("%s %d onKeyReleased", "operator()", static_cast<int>(code));
        if (code == EventKeyboard::KeyCode::KEY_ESCAPE) keyBackClicked();
    };
    dispatcher->addEventListenerWithFixedPriority(m_pKeyboardListener, 1);
}

KeypadDispatchCenter::~KeypadDispatchCenter() {
    if (s_instance == this) s_instance = nullptr;
    engine::safeRelease(m_pKeyboardListener);
}

void KeypadDispatchCenter::addDelegate(engine::Ref* delegate) {
    ensureListener();
    if (delegate) m_delegates.pushBack(delegate);
}

void KeypadDispatchCenter::removeDelegate(engine::Ref* delegate) {
    if (delegate) m_delegates.eraseObject(delegate);
}

void KeypadDispatchCenter::keyBackClicked() {
    // A back function may remove layers (which unregister in their exit): walk a retained
    // copy, newest first, and skip entries that left the list meanwhile.
    const engine::Vector<engine::Ref*> snapshot = m_delegates;
    // The index is unsigned, so it is tested before it is lowered: three entries give 2, 1, 0, and
    // an empty list gives no pass.
    for (std::size_t i = snapshot.size(); i-- > 0;) {
        engine::Ref* entry = snapshot.at(i);
        if (!m_delegates.contains(entry)) continue;
        // Entries are held as plain Ref, so this cast finds the handler; an object that is no
        // KeypadDelegate is passed over.
        auto* delegate = dynamic_cast<KeypadDelegate*>(entry);
        if (!delegate) continue;
        if (delegate->onBackKeyDown()) break;
    }
}

void KeypadDispatchCenter::keyMenuClicked() {}
