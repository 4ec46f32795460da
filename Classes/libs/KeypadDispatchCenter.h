#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/events/EventDispatcher.h"

namespace engine {
class EventListenerKeyboard;
}

// Something that may handle the device's back key.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    // True when handled (the walk stops).
    virtual bool onBackKeyDown() { return false; }
};

// Routes the back key to the layers on stage, newest first. Layers register in onEnter and
// leave in onExit; the centre retains them meanwhile.
class KeypadDispatchCenter : public engine::Ref {
public:
    static KeypadDispatchCenter* getInstance();
    ~KeypadDispatchCenter() override;

    // Appends (duplicates allowed).
    void addDelegate(engine::Ref* delegate);
    // Removes the first occurrence; nothing when absent.
    void removeDelegate(engine::Ref* delegate);

    // Asks the registered delegates from the newest to the oldest until one answers true.
    virtual void keyBackClicked();
    virtual void keyMenuClicked();

    const engine::Vector<engine::Ref*>& getDelegates() const { return m_delegates; }

protected:
    KeypadDispatchCenter();

    engine::Vector<engine::Ref*> m_delegates;
    engine::EventListenerKeyboard* m_pKeyboardListener = nullptr;  // retained

private:
    // Registers the key listener with the director's dispatcher (again after a director reset).
    void ensureListener();

    engine::RefPtr<engine::EventDispatcher> m_dispatcher;  // the one the listener is registered with
    static KeypadDispatchCenter* s_instance;
};
