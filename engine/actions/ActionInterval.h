#pragma once

#include "engine/actions/Action.h"

namespace engine {

// An action spread over a duration. Each step adds dt to the elapsed time and calls update with
// the progress elapsed / duration; the step that reaches the duration passes exactly 1 and ends
// the action. A zero duration completes at the first step (never inside runAction).
//
// Subclasses implement startWithTarget (call the base first), update(t), clone and reverse.
class ActionInterval : public FiniteTimeAction {
public:
    // Seconds since the action started.
    float getElapsed() const { return static_cast<float>(m_elapsed); }
    double getElapsedTime() const { return m_elapsed; }
    bool isDone() const override { return m_done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    ActionInterval() = default;
    bool initWithDuration(float seconds);

    double m_elapsed = 0.0;
    bool m_done = false;
};

// Waits; delay 0 finishes at the next step.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float seconds);
    bool init(float seconds) { return initWithDuration(seconds); }

    void update(float t) override;
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

}  // namespace engine
