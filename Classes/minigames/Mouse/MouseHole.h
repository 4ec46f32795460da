#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Armature;
}

// The last occupant of a hole.
enum MouseHoleType { MOUSE_HOLE_NONE = 0, MOUSE_HOLE_CHARACTER = 1, MOUSE_HOLE_BOMB = 2 };

// One hole of the hit-the-holes game and its occupant: idle → appearing → waiting (1 s) →
// disappearing → idle, or hit from appearing or waiting → idle when the hit animation ends.
class MouseHole : public engine::Node {
public:
    enum State {
        STATE_IDLE = 0,
        STATE_APPEARING = 1,
        STATE_DISAPPEARING = 2,
        STATE_WAITING = 3,
        STATE_HIT = 4
    };

    // The hole's own animation while idle.
    static constexpr const char* kIdleMovement = "well_single";
    // Seconds an occupant stays up once it has appeared.
    static constexpr float WAIT_TIME = 1.f;

    // Null when no animation data of that name is loaded.
    static MouseHole* create(const std::string& animationName, const std::string& appearName,
                             const std::string& disappearName, const std::string& hitName);
    ~MouseHole() override;

    virtual MouseHoleType getHoleType() const { return m_type; }
    virtual void setHoleType(MouseHoleType type) { m_type = type; }
    using engine::Node::init;
    virtual bool init(const std::string& animationName, const std::string& appearName,
                      const std::string& disappearName, const std::string& hitName);

    // The next occupant; plays nothing.
    void setHole(MouseHoleType type, const std::string& appearName, const std::string& disappearName,
                 const std::string& hitName);
    // Each step does nothing when its animation name is empty.
    void appear();
    void onhit();
    void changeHoleWait();
    void changeHoleDisappear();
    void changeHoleNormal();

    int getHoleState() const { return m_iState; }
    engine::Armature* getAnimation() const { return m_pAnimation; }
    const std::string& getAppearName() const { return m_appearName; }

protected:
    MouseHole() = default;

private:
    // Tag of the wait step (1 s, then the occupant goes down).
    static constexpr int WAIT_ACTION_TAG = 0x3011;

    void initHole();
    void onMovementEnd(const std::string& movement);
    // Plays an occupant animation once.
    void playOnce(const std::string& movement);

    engine::Armature* m_pAnimation = nullptr;  // child of the hole
    std::string m_animationName;
    std::string m_appearName;
    std::string m_disappearName;
    std::string m_hitName;
    int m_iState = STATE_IDLE;
    MouseHoleType m_type = MOUSE_HOLE_NONE;
};
