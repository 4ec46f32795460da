#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/skeleton/Armature.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

namespace namespaceQZ {

// A skeletal animation that takes the four touch callbacks like QZTouchableSprite, and can be
// made draggable: it follows the finger from a touch on one of its visible bones and slides
// back to where the mode was switched on when the finger lifts.
class QZArmature : public engine::Armature {
public:
    using BeganCallback = std::function<bool(engine::Touch*, engine::Event*)>;
    using TouchCallback = std::function<void(engine::Touch*, engine::Event*)>;

    // Seconds the slide back to the start position takes.
    static constexpr float BACK_DURATION = 0.5f;

    // Null when no animation data of that name is loaded.
    static QZArmature* create(const std::string& name);

    QZArmature() = default;
    ~QZArmature() override;

    using engine::Armature::init;
    bool init(const std::string& name) override;

    // As QZTouchableSprite::setTouchEnable, into m_pListener.
    void setTouchEnable(BeganCallback began, TouchCallback moved, TouchCallback ended, TouchCallback cancelled);
    // On: takes the start position (once, while the mode stays on) and listens for drags.
    // Off: stops listening.
    void setMovable(bool movable);
    bool isMovable() const { return m_pMoveListener != nullptr; }
    // A move of BACK_DURATION to the start position (replacing a slide already under way).
    void backToStartLocation();
    // Removes both listeners.
    void disableTouch();

    const engine::Vec2& getStartPosition() const { return m_startPosition; }

    // Whether the world point lies on the display of a visible bone (bones that are hidden are
    // skipped, logged).
    static bool isPointInArmature(engine::Armature* armature, const engine::Vec2& point);
    // Whether the world point, in the node's own space, lies in (0, 0, content size), edges
    // included. False for a null node.
    static bool isPointInNode(engine::Node* node, const engine::Vec2& point);

protected:
    static const int BACK_ACTION_TAG = 0x51a7;

    engine::EventListenerTouchOneByOne* m_pListener = nullptr;      // retained
    engine::EventListenerTouchOneByOne* m_pMoveListener = nullptr;  // retained; null when not draggable
    engine::Vec2 m_startPosition;
};

}  // namespace namespaceQZ
