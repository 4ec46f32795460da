/*
 * Tracks one finger: a fresh touch has zero delta, and each move saves the current location before
 * overwriting it.
 */
#include "engine/events/Touch.h"

namespace engine {

void Touch::setTouchInfo(int id, const Vec2& location) {
    m_id = id;
    m_location = m_previousLocation = m_startLocation = location;
}

void Touch::moveTo(const Vec2& location) {
    m_previousLocation = m_location;
    m_location = location;
}

}  // namespace engine
