/*
 * Combines actions into larger ones: in a row, side by side, a number of rounds, without end, or
 * on another node. Apart from the endless repeat, which overrides step, they turn their own
 * progress into progress for their members in update. A member goes through startWithTarget,
 * updates ending at exactly 1, then stop, and flags record how far it has come so that stopping
 * early reaches only running members. Copies clone the members, because a member holds the state
 * of its own run.
 */
#include "engine/actions/ActionComposite.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// Copies the non-null members; a null before a later member is a caller's failed create.
std::vector<FiniteTimeAction*> dropNulls(const std::vector<FiniteTimeAction*>& actions, const char* kind) {
    std::vector<FiniteTimeAction*> out;
    bool sawNull = false;
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            sawNull = true;
            continue;
        }
        // A null is reported only when a member follows it: {a, null, b} logs once, {a, b, null}
        // logs nothing.
        if (sawNull) log("%s: a null member was skipped", kind);
        sawNull = false;
        out.push_back(a);
    }
    return out;
}

template <typename T>
std::vector<FiniteTimeAction*> rawList(const std::vector<RefPtr<T>>& actions) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(actions.size());
    for (const auto& a : actions) out.push_back(a.get());
    return out;
}
}  // namespace

// --- Sequence ---

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createWithInit<Sequence>(actions);
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    m_actions.clear();
    m_starts.clear();
    float total = 0.f;
    for (FiniteTimeAction* a : dropNulls(actions, "Sequence")) {
        m_actions.emplace_back(a);
        // Start times are running sums: lengths 1, 0 and 2 give starts 0, 1 and 1 and a total of
        // 3.
        m_starts.push_back(total);
        total += a->getDuration();
    }
    return initWithDuration(total);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Only rewinds; the first member is started by the first update.
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    // Finished members already had their stop in update, and later ones were never started.
    if (m_currentStarted && m_current < m_actions.size()) m_actions[m_current]->stop();
    m_currentStarted = false;
    ActionInterval::stop();
}

// Catches up with the given progress, finishing each member passed on the way. With lengths 1 and
// 2, t 0.5 is time 1.5: the first member ends and the second starts and gets (1.5 - 1) / 2 = 0.25.
void Sequence::update(float t) {
    // Exactly 1 is the end: every member left runs to its end in this update.
    const bool toEnd = t == 1.f;
    const float time = t * m_duration;
    // Kept in a local so that later members start on the same node even if a member's work clears
    // m_target.
    Node* target = m_target;
    while (m_current < m_actions.size()) {
        FiniteTimeAction* member = m_actions[m_current].get();
        const float start = m_starts[m_current];
        const float length = member->getDuration();
        const bool last = m_current + 1 == m_actions.size();
        if (!m_currentStarted) {
            // The first member is exempt, so progress below 0 from an easing still starts it and
            // is passed on.
            if (!toEnd && m_current > 0 && time < start) break;
            member->startWithTarget(target);
            m_currentStarted = true;
        }
        // The last member only ends with the sequence, so eased progress past 1 still reaches it.
        if (toEnd || length <= 0.f || (!last && time >= start + length)) {
            member->update(1.f);
            member->stop();
            m_currentStarted = false;
            ++m_current;
            continue;
        }
        // The length is above 0 here, as zero-length members took the branch above.
        member->update((time - start) / length);
        break;
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : m_actions) copies.push_back(a->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        // Members without a reverse are left out, so the result can be shorter than the original.
        if (FiniteTimeAction* r = (*it)->reverse()) reversed.push_back(r);
    }
    return create(reversed);
}

// --- Spawn ---

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createWithInit<Spawn>(actions);
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    m_actions.clear();
    float longest = 0.f;
    for (FiniteTimeAction* a : dropNulls(actions, "Spawn")) {
        m_actions.emplace_back(a);
        longest = std::max(longest, a->getDuration());
    }
    // One flag per member, at the same index as in m_actions.
    m_finished.assign(m_actions.size(), 0);
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_finished.assign(m_actions.size(), 0);
    m_started = false;
}

void Spawn::stop() {
    // Before the first update no member has started, so there is nothing to stop.
    if (m_started) {
        for (std::size_t i = 0; i < m_actions.size(); ++i) {
            if (!m_finished[i]) m_actions[i]->stop();
        }
    }
    m_started = false;
    ActionInterval::stop();
}

void Spawn::update(float t) {
    Node* target = m_target;
    if (!m_started) {
        m_started = true;
        // All members start before any is updated, so each one reads its start values from the
        // untouched target.
        for (auto& a : m_actions) a->startWithTarget(target);
    }
    const bool toEnd = t == 1.f;
    const float time = t * m_duration;
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (m_finished[i]) continue;
        FiniteTimeAction* member = m_actions[i].get();
        const float length = member->getDuration();
        // Members as long as the spawn end only at progress 1, which lets overshooting progress
        // reach them. With lengths 1 and 2, t 0.75 is time 1.5: the first member ends, the second
        // gets 0.75.
        if (toEnd || length <= 0.f || (length < m_duration && time >= length)) {
            // Set before the member runs, so that a stop of the spawn from inside it does not stop
            // the member a second time.
            m_finished[i] = 1;
            member->update(1.f);
            member->stop();
        } else {
            member->update(time / length);
        }
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : m_actions) copies.push_back(a->clone());
    return create(copies);
}

// Reversed members still start together, so a shorter one plays at the beginning, not in the last
// part.
Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& a : m_actions) {
        if (FiniteTimeAction* r = a->reverse()) reversed.push_back(r);
    }
    return create(reversed);
}

// --- Repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return createWithInit<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        log("Repeat of a null action");
        return false;
    }
    m_inner = action;
    m_times = times;
    // Zero times gives length 0, and update then runs no round.
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    m_innerStarted = false;
}

void Repeat::stop() {
    if (m_innerStarted) m_inner->stop();
    m_innerStarted = false;
    ActionInterval::stop();
}

// The whole part of the progress in rounds counts finished rounds, the rest is the inner progress.
// With 3 rounds, t 0.5 is 1.5 rounds: the first ends and the second gets 0.5.
void Repeat::update(float t) {
    const bool toEnd = t == 1.f;
    const float length = m_inner->getDuration();
    // Progress counted in rounds.
    const float rounds = t * static_cast<float>(m_times);
    // The local reference keeps the inner action alive while its own code runs.
    RefPtr<FiniteTimeAction> inner = m_inner;
    Node* target = m_target;
    while (m_completed < m_times) {
        if (!m_innerStarted) {
            inner->startWithTarget(target);
            m_innerStarted = true;
        }
        const bool last = m_completed + 1 == m_times;
        // A zero-length inner action runs all its rounds in the first update. The last round waits
        // for progress 1, as in Sequence.
        if (toEnd || length <= 0.f || (!last && rounds >= static_cast<float>(m_completed + 1))) {
            inner->update(1.f);
            inner->stop();
            m_innerStarted = false;
            ++m_completed;
            continue;
        }
        inner->update(rounds - static_cast<float>(m_completed));
        break;
    }
}

Repeat* Repeat::clone() const {
    return Repeat::create(m_inner->clone(), m_times);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = m_inner->reverse();
    return r ? Repeat::create(r, m_times) : nullptr;
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createWithInit<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) {
        log("RepeatForever of a null action");
        return false;
    }
    m_inner = action;
    // The duration is that of one round; isDone ignores it.
    return initWithDuration(action->getDuration());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

// Feeds real time to the inner action's step and restarts it whenever it is done.
void RepeatForever::step(float dt) {
    RefPtr<ActionInterval> inner = m_inner;
    Node* target = m_target;
    inner->step(dt);
    // A round shorter than a frame may end several times in one step; a zero-length round runs
    // once per step.
    for (int rounds = 0; inner->isDone() && rounds < 10000; ++rounds) {
        // A round of 1 second that has reached 1.2 hands 0.2 to the next one.
        const double over = inner->getElapsedTime() - inner->getDuration();
        inner->startWithTarget(target);
        // The restart above already prepared the next round, which waits for the next step; going
        // on here could spin up to the cap.
        if (inner->getDuration() <= 0.f) break;
        inner->step(static_cast<float>(over));
    }
}

// Composites drive their members through update alone, so a RepeatForever placed inside one does
// not advance.
void RepeatForever::update(float) {}

RepeatForever* RepeatForever::clone() const {
    return RepeatForever::create(m_inner->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? RepeatForever::create(r) : nullptr;
}

// --- TargetedAction ---

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    return createWithInit<TargetedAction>(target, action);
}

bool TargetedAction::init(Node* target, FiniteTimeAction* action) {
    if (!target || !action) {
        log("TargetedAction needs a target and an action");
        return false;
    }
    m_forcedTarget = target;
    m_inner = action;
    return initWithDuration(action->getDuration());
}

void TargetedAction::startWithTarget(Node* target) {
    // The base records the node this action was run on, while the inner action only ever sees the
    // forced target.
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(m_forcedTarget.get());
}

void TargetedAction::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void TargetedAction::update(float t) {
    RefPtr<FiniteTimeAction> inner = m_inner;
    inner->update(t);
}

TargetedAction* TargetedAction::clone() const {
    // The copy acts on the same node but has its own inner action.
    return TargetedAction::create(m_forcedTarget.get(), m_inner->clone());
}

TargetedAction* TargetedAction::reverse() const {
    FiniteTimeAction* r = m_inner->reverse();
    return r ? TargetedAction::create(m_forcedTarget.get(), r) : nullptr;
}

}  // namespace engine
