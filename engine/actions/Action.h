#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Base of every action. The action manager calls startWithTarget once when the action is run,
// then step(dt) once per frame until isDone(), then stop(). Removing an action from the manager
// (stopAction, cleanup) does not call stop(): the action may be in the middle of its own step.
// Targets are borrowed: the action manager keeps the target alive while it has actions.
class Action : public Ref {
public:
    static const int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    // The relative inverse (minus the offset, 1/factor, minus the angle). Absolute actions
    // have none: they log and answer null.
    virtual Action* reverse() const = 0;

    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    // Called once the action is done (or by a composite ending a member); forgets the target.
    virtual void stop();
    // dt in seconds since the previous step.
    virtual void step(float dt);
    // t is the progress, 0 at the start and exactly 1 at the end; eased actions may pass
    // values outside [0, 1].
    virtual void update(float t);

    Node* getTarget() const { return m_target; }
    void setTarget(Node* target) { m_target = target; }
    // The node the action was run on (a targeted action's inner action runs on another one).
    Node* getOriginalTarget() const { return m_originalTarget; }
    void setOriginalTarget(Node* target) { m_originalTarget = target; }

    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;

    Node* m_target = nullptr;          // borrowed
    Node* m_originalTarget = nullptr;  // borrowed
    int m_tag = INVALID_TAG;
};

// An action with a known length in seconds (instants have 0).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float seconds) { m_duration = seconds; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    FiniteTimeAction() = default;

    float m_duration = 0.f;
};

}  // namespace engine
