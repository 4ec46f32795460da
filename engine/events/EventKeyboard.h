/*
 * Reports one key press or release to the keyboard listeners, with the key and the direction fixed
 * at construction.
 */
#pragma once

#include "engine/events/Event.h"

namespace engine {

class EventKeyboard : public Event {
public:
    // The host maps its keys onto these. The Android back key arrives as KEY_ESCAPE (6).
    enum class KeyCode {
        KEY_NONE = 0,
        KEY_PAUSE = 1,
        KEY_SCROLL_LOCK = 2,
        KEY_PRINT = 3,
        KEY_SYSREQ = 4,
        KEY_BREAK = 5,
        KEY_ESCAPE = 6,
        // Shares its value with KEY_ESCAPE, so a comparison with either name matches both, and a
        // switch cannot list the two as separate cases.
        KEY_BACK = KEY_ESCAPE,
        KEY_BACKSPACE = 7,
        KEY_TAB = 8,
        KEY_BACK_TAB = 9,
        KEY_RETURN = 10,
        KEY_ENTER = 35,
        KEY_SPACE = 59,
        KEY_LEFT_ARROW = 26,
        KEY_RIGHT_ARROW = 27,
        KEY_UP_ARROW = 28,
        KEY_DOWN_ARROW = 29,
        KEY_MENU = 15,
    };

    EventKeyboard(KeyCode code, bool pressed) : Event(Type::KEYBOARD), m_keyCode(code), m_pressed(pressed) {}

    KeyCode getKeyCode() const { return m_keyCode; }
    bool isPressed() const { return m_pressed; }

private:
    KeyCode m_keyCode;
    bool m_pressed;
};

}  // namespace engine
