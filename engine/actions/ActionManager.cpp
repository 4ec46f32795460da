#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
struct Element {
    RefPtr<Node> target;                  // retained while it has actions
    std::vector<RefPtr<Action>> actions;  // in the order they were run
};
}  // namespace

struct ActionManager::Impl {
    // Targets in the order of their first action.
    std::vector<std::shared_ptr<Element>> elements;
    std::unordered_map<const Node*, std::shared_ptr<Element>> byTarget;
    // Which target each running action belongs to.
    std::unordered_map<const Action*, const Node*> owner;
    // Paused targets, with or without actions. Borrowed keys, never dereferenced.
    std::unordered_set<const Node*> paused;

    Element* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second.get();
    }

    // Detaches the element; the returned reference releases the target when dropped, after the
    // containers are consistent again (the release may destroy the node, which calls back here).
    std::shared_ptr<Element> detachElement(const Node* target) {
        auto it = byTarget.find(target);
        if (it == byTarget.end()) return nullptr;
        std::shared_ptr<Element> el = it->second;
        byTarget.erase(it);
        elements.erase(std::remove(elements.begin(), elements.end(), el), elements.end());
        for (const auto& a : el->actions) owner.erase(a.get());
        return el;
    }

    // Removes one action; returns the references to drop once the caller is done.
    std::pair<RefPtr<Action>, std::shared_ptr<Element>> detachAction(const Action* action) {
        auto o = owner.find(action);
        if (o == owner.end()) return {};
        const Node* target = o->second;
        owner.erase(o);
        Element* el = find(target);
        if (!el) return {};
        RefPtr<Action> keep;
        auto it = std::find_if(el->actions.begin(), el->actions.end(),
                               [action](const RefPtr<Action>& a) { return a.get() == action; });
        if (it != el->actions.end()) {
            keep = *it;
            el->actions.erase(it);
        }
        std::shared_ptr<Element> gone;
        if (el->actions.empty()) gone = detachElement(target);
        return {keep, gone};
    }
};

ActionManager::ActionManager() : m_impl(new Impl) {}

ActionManager::~ActionManager() {
    removeAllActions();
    delete m_impl;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: cannot run a null action or run on a null target");
        return;
    }
    if (m_impl->owner.count(action)) {
        log("ActionManager: this action is already running");
        return;
    }
    Element* el = m_impl->find(target);
    if (!el) {
        auto created = std::make_shared<Element>();
        created->target = target;
        m_impl->elements.push_back(created);
        m_impl->byTarget[target] = created;
        el = created.get();
        if (paused) m_impl->paused.insert(target);
    }
    el->actions.emplace_back(action);
    m_impl->owner[action] = target;
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    std::vector<std::shared_ptr<Element>> gone;
    while (!m_impl->elements.empty())
        gone.push_back(m_impl->detachElement(m_impl->elements.back()->target.get()));
    m_impl->paused.clear();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target) return;
    // An off-stage target is resumed when it enters, so its pause need not be remembered; this
    // also forgets a node that is being destroyed.
    if (!target->isRunning()) m_impl->paused.erase(target);
    std::shared_ptr<Element> gone = m_impl->detachElement(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    auto gone = m_impl->detachAction(action);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* el = m_impl->find(target);
    if (!el || tag == Action::INVALID_TAG) return;
    for (const auto& a : el->actions) {
        if (a->getTag() == tag) {
            auto gone = m_impl->detachAction(a.get());
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* el = m_impl->find(target);
    if (!el || tag == Action::INVALID_TAG) return;
    std::vector<RefPtr<Action>> tagged;
    for (const auto& a : el->actions) {
        if (a->getTag() == tag) tagged.push_back(a);
    }
    std::vector<std::pair<RefPtr<Action>, std::shared_ptr<Element>>> gone;
    for (const auto& a : tagged) gone.push_back(m_impl->detachAction(a.get()));
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* el = m_impl->find(target);
    if (!el || tag == Action::INVALID_TAG) return nullptr;
    for (const auto& a : el->actions) {
        if (a->getTag() == tag) return a.get();
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* el = m_impl->find(target);
    return el ? el->actions.size() : 0;
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    return m_impl->owner.size();
}

void ActionManager::pauseTarget(Node* target) {
    if (target) m_impl->paused.insert(target);
}

void ActionManager::resumeTarget(Node* target) {
    m_impl->paused.erase(target);
}

bool ActionManager::isTargetPaused(const Node* target) const {
    return m_impl->paused.count(target) != 0;
}

void ActionManager::update(float dt) {
    // Snapshots: actions run during this update first step in the next one.
    const std::vector<std::shared_ptr<Element>> elements = m_impl->elements;
    for (const auto& el : elements) {
        const RefPtr<Node> target = el->target;
        const std::vector<RefPtr<Action>> actions = el->actions;
        for (const auto& action : actions) {
            // A callback may pause the target, or remove this action or every action.
            if (m_impl->paused.count(target.get())) break;
            auto o = m_impl->owner.find(action.get());
            if (o == m_impl->owner.end() || o->second != target.get()) continue;
            action->step(dt);
            if (!action->isDone()) continue;
            o = m_impl->owner.find(action.get());
            if (o == m_impl->owner.end() || o->second != target.get()) continue;
            auto gone = m_impl->detachAction(action.get());
            action->stop();
        }
    }
}

}  // namespace engine
