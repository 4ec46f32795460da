#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// An action of zero duration: its first step applies it and it is done. Inside a sequence,
// instants after an interval member run in the same step that ends that member.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return m_done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    ActionInstant() = default;

    bool m_done = false;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;  // Hide
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;  // Show
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init() { return true; }
    void update(float t) override;
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
};

// Sets the position (parent space).
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    void update(float t) override;
    Place* clone() const override;
    Place* reverse() const override;  // none: logs, null

private:
    Vec2 m_position;
};

// Calls a closure.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& func);
    bool init(const std::function<void()>& func);
    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;  // a copy

private:
    std::function<void()> m_func;
};

// Calls a closure with the target node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(const std::function<void(Node*)>& func);
    bool init(const std::function<void(Node*)>& func);
    void update(float t) override;
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;  // a copy

private:
    std::function<void(Node*)> m_func;
};

// Removes the target from its parent, with cleanup by default. The target stays alive for the
// rest of the step, and the members after it in a sequence still run.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    void update(float t) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;  // a copy

private:
    bool m_cleanup = true;
};

}  // namespace engine
