/*
 * Runs timed and per-frame callbacks, grouped by target pointer. Each target has one TargetState,
 * shared by its timers and its update entry, so pausing is a single flag; two flat lists hold the
 * running order across targets. update ticks the timers first, then calls the update entries by
 * priority, looping over copies of those lists. Callbacks may therefore schedule or unschedule
 * during a tick: removal flags the entry, the loops skip it, and compact drops it when the
 * outermost tick ends.
 */
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/HandOffQueue.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Slack when comparing accumulated frame time against an interval, so that n frames of 1/60 s
// reach n/60 s despite float rounding.
constexpr double kEpsilon = 1e-5;

struct TargetState;

// One callback, identified by its key within a target. A positive delay sets the wait for the
// first call and the interval the wait between later ones; interval 0 means one call per tick.
struct Timer {
    std::string key;
    // Serves as a lookup key and is never dereferenced here.
    void* target = nullptr;
    std::shared_ptr<SchedulerFunc> callback;  // shared so a re-arm inside the call keeps it alive
    std::shared_ptr<TargetState> state;
    double interval = 0.0;
    double delay = 0.0;
    double elapsed = 0.0;
    unsigned int repeat = 0;
    unsigned int executed = 0;
    unsigned int generation = 0;  // bumped by every re-arm
    unsigned long armedInTick = 0;  // the tick during which it was last armed (0: outside ticks)
    bool useDelay = false;
    bool removed = false;
};

// The per-frame callback of a target, at most one live entry each.
struct UpdateEntry {
    void* target = nullptr;
    int priority = 0;
    std::shared_ptr<SchedulerFunc> callback;
    std::shared_ptr<TargetState> state;
    bool removed = false;
};

// Timers and the update entry hold this state and it holds them, so an entry has to be unlinked
// from here before it can be freed.
struct TargetState {
    bool paused = false;
    std::vector<std::shared_ptr<Timer>> timers;  // in scheduling order
    std::shared_ptr<UpdateEntry> update;
    bool empty() const { return timers.empty() && !update; }
};

}  // namespace

struct Scheduler::Impl {
    std::unordered_map<const void*, std::shared_ptr<TargetState>> targets;
    // Every live timer in scheduling order (removed ones are dropped after each tick).
    std::vector<std::shared_ptr<Timer>> timers;
    // Sorted by priority; equal priorities keep scheduling order.
    std::vector<std::shared_ptr<UpdateEntry>> updates;
    // While set, removals leave the flat lists alone and compact waits for the end of the tick.
    bool ticking = false;
    unsigned long tickSerial = 0;

    std::shared_ptr<TargetState> stateFor(void* target, bool paused) {
        auto it = targets.find(target);
        if (it != targets.end()) return it->second;
        auto state = std::make_shared<TargetState>();
        state->paused = paused;
        targets.emplace(target, state);
        return state;
    }

    // A paused state stays even when empty; otherwise the pause would be forgotten before the
    // target schedules anything.
    void dropIfUnused(const void* target) {
        auto it = targets.find(target);
        if (it != targets.end() && it->second->empty() && !it->second->paused) targets.erase(it);
    }

    // Unlinks the timer from its target at once, but from the flat list only through compact.
    void removeTimer(const std::shared_ptr<Timer>& timer) {
        if (timer->removed) return;
        timer->removed = true;
        auto& list = timer->state->timers;
        list.erase(std::remove(list.begin(), list.end(), timer), list.end());
        dropIfUnused(timer->target);
        if (!ticking) compact();
    }

    // The entries that stay keep their order, which scheduling order and the priority search rely
    // on.
    void compact() {
        timers.erase(std::remove_if(timers.begin(), timers.end(), [](const auto& t) { return t->removed; }),
                     timers.end());
        updates.erase(std::remove_if(updates.begin(), updates.end(), [](const auto& u) { return u->removed; }),
                      updates.end());
    }

    // Runs one call; false when the timer must not go on this frame (removed, re-armed, paused,
    // or finished).
    bool fire(const std::shared_ptr<Timer>& timer, float value) {
        // If the callback schedules its own key again, the generation changes and this call is not
        // counted against the new settings.
        const unsigned int generation = timer->generation;
        std::shared_ptr<SchedulerFunc> callback = timer->callback;
        (*callback)(value);
        if (timer->removed || timer->generation != generation) return false;
        ++timer->executed;
        // repeat counts the extra calls: with repeat 2 the timer goes after its third call, when
        // executed is 3.
        if (timer->repeat != REPEAT_FOREVER && timer->executed > timer->repeat) {
            removeTimer(timer);
            return false;
        }
        // A callback that pauses its target ends the catch-up; time still owed stays in elapsed
        // until the target resumes.
        return !timer->state->paused;
    }

    // With delay 1, interval 0.5 and frames of 0.6 s, the second frame reaches 1.2, fires with 1
    // and keeps 0.2; the third reaches 0.8, fires with 0.5 and keeps 0.3.
    void tick(const std::shared_ptr<Timer>& timer, float dt) {
        timer->elapsed += dt;
        if (timer->useDelay) {
            if (timer->elapsed + kEpsilon < timer->delay) return;
            timer->elapsed -= timer->delay;
            timer->useDelay = false;
            if (!fire(timer, static_cast<float>(timer->delay))) return;
            if (timer->interval <= 0.0) {
                // Without an interval there is nothing to catch up; calls go on once per tick from
                // the next one.
                timer->elapsed = 0.0;
                return;
            }
        } else if (timer->interval <= 0.0) {
            timer->elapsed = 0.0;
            fire(timer, dt);
            return;
        }
        // A long frame fires several times: interval 0.1 and a frame of 0.35 s give three calls
        // and leave 0.05. Each call gets the interval, not the frame time.
        while (timer->elapsed + kEpsilon >= timer->interval) {
            timer->elapsed -= timer->interval;
            if (!fire(timer, static_cast<float>(timer->interval))) return;
        }
    }
};

Scheduler::Scheduler() : m_impl(new Impl) {}

Scheduler::~Scheduler() {
    // Timers and target states point at each other; break the links before they go.
    for (auto& entry : m_impl->targets) {
        entry.second->timers.clear();
        entry.second->update.reset();
    }
    delete m_impl;
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key) {
    if (!callback || !target) {
        ENGINE_ASSERT(false, "schedule: callback and target are required");
        return;
    }
    if (interval < 0.f) interval = 0.f;
    if (delay < 0.f) delay = 0.f;
    // A target that is known keeps its paused state; the flag only applies to a new target.
    auto state = m_impl->stateFor(target, paused);
    std::shared_ptr<Timer> timer;
    // Keys are unique within a target, so at most one timer matches; other targets may use the
    // same key.
    for (auto& t : state->timers)
        if (t->key == key) timer = t;
    if (!timer) {
        timer = std::make_shared<Timer>();
        timer->key = key;
        timer->target = target;
        timer->state = state;
        state->timers.push_back(timer);
        m_impl->timers.push_back(timer);
    }
    // Scheduling an existing key re-arms it: new settings, phase counted from now.
    timer->callback = std::make_shared<SchedulerFunc>(callback);
    timer->interval = interval;
    timer->delay = delay;
    timer->useDelay = delay > 0.f;
    timer->repeat = repeat;
    timer->elapsed = 0.0;
    timer->executed = 0;
    // Tells a fire in progress that its timer was re-armed.
    ++timer->generation;
    // Makes the running tick skip this timer. Tick serials start at 1, so 0 matches no tick.
    timer->armedInTick = m_impl->ticking ? m_impl->tickSerial : 0;
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, REPEAT_FOREVER, 0.f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    auto it = m_impl->targets.find(target);
    if (it == m_impl->targets.end()) return;
    auto state = it->second;
    for (auto& t : state->timers) {
        if (t->key == key) {
            // Passes a copy because t refers into the vector that removeTimer erases from; the
            // loop must end here for the same reason.
            m_impl->removeTimer(std::shared_ptr<Timer>(t));
            return;
        }
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    auto it = m_impl->targets.find(target);
    if (it == m_impl->targets.end()) return false;
    for (auto& t : it->second->timers)
        if (t->key == key) return true;
    return false;
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, const SchedulerFunc& update) {
    if (!update || !target) {
        ENGINE_ASSERT(false, "scheduleUpdate: callback and target are required");
        return;
    }
    auto state = m_impl->stateFor(target, paused);
    if (state->update) {
        state->update->callback = std::make_shared<SchedulerFunc>(update);
        // With the same priority the entry keeps its place, and only the callback changes.
        if (state->update->priority == priority) return;
        // A new priority moves it: drop the old entry, insert afresh below.
        state->update->removed = true;
        if (!m_impl->ticking) m_impl->compact();
    }
    auto entry = std::make_shared<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->callback = std::make_shared<SchedulerFunc>(update);
    entry->state = state;
    state->update = entry;
    auto& list = m_impl->updates;
    // Finds the place after all equal priorities: adding 0 to 0, 0, 5 puts it third.
    auto pos = std::upper_bound(list.begin(), list.end(), priority,
                                [](int p, const std::shared_ptr<UpdateEntry>& u) { return p < u->priority; });
    list.insert(pos, entry);
}

void Scheduler::unscheduleUpdate(void* target) {
    auto it = m_impl->targets.find(target);
    if (it == m_impl->targets.end() || !it->second->update) return;
    // Flagged before the reset, since a running tick may still hold the entry in its copy.
    it->second->update->removed = true;
    it->second->update.reset();
    m_impl->dropIfUnused(target);
    if (!m_impl->ticking) m_impl->compact();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    auto it = m_impl->targets.find(target);
    if (it == m_impl->targets.end()) return;
    auto state = it->second;
    // The flags stop calls still pending in a running tick, whose copies outlive the clearing of
    // these lists.
    for (auto& t : state->timers) t->removed = true;
    state->timers.clear();
    if (state->update) state->update->removed = true;
    state->update.reset();
    // Erased even when paused, so the next schedule for this target takes its own paused flag.
    m_impl->targets.erase(target);
    if (!m_impl->ticking) m_impl->compact();
}

void Scheduler::unscheduleAll() {
    for (auto& t : m_impl->timers) t->removed = true;
    for (auto& u : m_impl->updates) u->removed = true;
    for (auto& entry : m_impl->targets) {
        entry.second->timers.clear();
        entry.second->update.reset();
    }
    m_impl->targets.clear();
    if (!m_impl->ticking) m_impl->compact();
}

void Scheduler::pauseTarget(void* target) {
    if (!target) return;
    // An unknown target gets an empty paused state, so whatever it schedules later starts paused.
    m_impl->stateFor(target, true)->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    auto it = m_impl->targets.find(target);
    if (it == m_impl->targets.end()) return;
    it->second->paused = false;
    // Drops a state that existed only to remember the pause.
    m_impl->dropIfUnused(target);
}

bool Scheduler::isTargetPaused(void* target) const {
    auto it = m_impl->targets.find(target);
    return it != m_impl->targets.end() && it->second->paused;
}

void Scheduler::update(float dt) {
    // Written as a negation so that NaN becomes 0 along with negative values.
    if (!(dt >= 0.f)) dt = 0.f;
    dt *= m_timeScale;
    // A callback may call update again; only the outermost call clears the flag and compacts.
    const bool outer = !m_impl->ticking;
    m_impl->ticking = true;
    const unsigned long serial = ++m_impl->tickSerial;

    // What is scheduled during this tick first runs in the next one.
    std::vector<std::shared_ptr<Timer>> timers = m_impl->timers;
    for (auto& timer : timers) {
        if (timer->removed || timer->state->paused || timer->armedInTick == serial) continue;
        m_impl->tick(timer, dt);
    }

    // Copied after the timers have run, so an entry added by a timer callback is called in this
    // same tick, while one added by an update callback is not.
    std::vector<std::shared_ptr<UpdateEntry>> updates = m_impl->updates;
    for (auto& entry : updates) {
        if (entry->removed || entry->state->paused) continue;
        // Holds the function alive if the call replaces its own callback or unschedules itself.
        std::shared_ptr<SchedulerFunc> callback = entry->callback;
        (*callback)(dt);
    }

    if (outer) {
        m_impl->ticking = false;
        m_impl->compact();
    }
}

void Scheduler::performFunctionInEngineThread(std::function<void()> fn) {
    // Nothing is stored in the scheduler, so pausing or unscheduling a target does not affect fn.
    HandOffQueue::getInstance()->post(std::move(fn));
}

}  // namespace engine
