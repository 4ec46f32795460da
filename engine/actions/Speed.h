/*
 * Declares an action that owns one interval action and drives it at a changeable rate; the inner
 * action holds the progress, this class only the rate.
 */
#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"

namespace engine {

// Runs an interval action faster (speed > 1) or slower; speed 0 holds it.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    bool init(ActionInterval* action, float speed);

    float getSpeed() const { return m_speed; }
    // Counts from the next step on; a negative value is stored but steps as 0.
    void setSpeed(float speed) { m_speed = speed; }
    ActionInterval* getInnerAction() const { return m_inner.get(); }

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    Speed* clone() const override;
    Speed* reverse() const override;

private:
    RefPtr<ActionInterval> m_inner;
    float m_speed = 1.f;
};

}  // namespace engine
