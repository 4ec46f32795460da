#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/Sprite.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

namespace namespaceQZ {

enum QZJoystickEnum {
    JOYSTICK_NONE = 0,
    JOYSTICK_UP = 1,
    JOYSTICK_DOWN = 2,
    JOYSTICK_LEFT = 3,
    JOYSTICK_RIGHT = 4,
    JOYSTICK_LEFT_UP = 5,
    JOYSTICK_LEFT_DOWN = 6,
    JOYSTICK_RIGHT_UP = 7,
    JOYSTICK_RIGHT_DOWN = 8,
};

// An on-screen stick: this sprite is the base, a knob sprite follows the finger inside it.
// Reports the knob offset from the base's middle and one of eight directions; the release puts
// the knob back and reports a zero offset with no direction. Callers poll getVelocity().
class QZJoystick : public engine::Sprite {
public:
    // (new offset, previous offset, direction); offsets in the base's points.
    using PositionChangeHandler =
        std::function<void(const engine::Vec2&, const engine::Vec2&, QZJoystickEnum)>;

    // Null when either picture is missing.
    static QZJoystick* createWithFrameName(std::string baseFrame, std::string knobFrame);
    static QZJoystick* createWithPath(std::string baseFile, std::string knobFile);

    QZJoystick() = default;
    ~QZJoystick() override;

    virtual float getControlDiameter() const { return m_controlDiameter; }
    virtual void setControlDiameter(float diameter) { m_controlDiameter = diameter; }

    bool initWithFrameName(const std::string& baseFrame, const std::string& knobFrame);
    bool initWithPath(const std::string& baseFile, const std::string& knobFile);
    using engine::Sprite::init;
    bool init(engine::Sprite* knob);

    // Starts listening to touches (a swallowing listener bound to the joystick); once.
    void setActive();
    // Releases the knob (reported as a release) and stops listening.
    void setDisable();
    void setJoystickPositionChangeHandler(PositionChangeHandler handler);
    // The knob's offset from the base's middle.
    engine::Vec2 getVelocity() const;
    void setVisibleJoystick(bool visible);

    engine::Sprite* getKnob() const { return m_pKnob; }
    QZJoystickEnum getDirection() const { return m_direction; }
    bool isTouching() const { return m_bTouching; }
    bool isActive() const { return m_pTouchListener != nullptr; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // The direction of an offset's angle; on a sector border, or for a zero offset, `previous`.
    static QZJoystickEnum directionForOffset(const engine::Vec2& offset, QZJoystickEnum previous);

protected:
    void changePosition(engine::Touch* touch);
    void release();
    engine::Vec2 baseMiddle() const;

    float m_controlDiameter = 0.f;      // base width - knob width, points
    engine::Sprite* m_pKnob = nullptr;  // child
    engine::Vec2 m_lastOffset;
    PositionChangeHandler m_positionChangeHandler;
    engine::EventListenerTouchOneByOne* m_pTouchListener = nullptr;  // retained while active
    QZJoystickEnum m_direction = JOYSTICK_NONE;
    bool m_bTouching = false;
};

}  // namespace namespaceQZ
