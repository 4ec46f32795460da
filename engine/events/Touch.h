#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// One finger. Every location is in world (design) points.
class Touch : public Ref {
public:
    Touch() = default;

    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previousLocation; }
    Vec2 getStartLocation() const { return m_startLocation; }
    // Current minus previous location.
    Vec2 getDelta() const { return m_location - m_previousLocation; }

    // A new touch: start, previous and current location are `location`.
    void setTouchInfo(int id, const Vec2& location);
    // A later position: the current location becomes the previous one.
    void moveTo(const Vec2& location);

private:
    int m_id = 0;
    Vec2 m_location;
    Vec2 m_previousLocation;
    Vec2 m_startLocation;
};

}  // namespace engine
