#pragma once

#include <cstddef>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

// Runs actions on their targets once per frame. Actions keep running on hidden nodes and while
// the target's timers are paused; Node::pause stops them, cleanup removes them.
//
// A target is retained while it has actions. During update every action and its target are
// retained while the action steps, so an action callback may remove or destroy its target, stop
// its own or other actions, or run new ones (those first step in the next update).
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Starts the action on the target (startWithTarget runs now; the first step comes with the
    // next update). `paused` marks the target paused when it has no actions yet; a target
    // already paused stays paused. An action may run on one target at a time.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // The first action with the tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Called by the director once per frame.
    void update(float dt);

private:
    struct Impl;
    Impl* m_impl;
};

}  // namespace engine
