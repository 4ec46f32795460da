#pragma once

#include <climits>
#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

using SchedulerFunc = std::function<void(float)>;

// Keyed timers and per-frame updates, per target (a node or any object). Targets are raw
// pointers: a non-node target unschedules everything in its destructor; nodes do it in cleanup.
//
// Rules: with delay 0 the first call comes one interval after scheduling; with delay d it comes
// at d, then every interval. repeat counts the calls after the first (0: once). An interval
// shorter than a frame catches up (one call per whole interval passed, each given the interval).
// Scheduling a (key, target) that exists re-arms it. A callback may unschedule and reschedule
// its own key. Interval 0 fires once per frame, never inside the scheduling call.
class Scheduler : public Ref {
public:
    static constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;
    // Priority of per-frame updates: lower runs first.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;

    Scheduler();
    ~Scheduler() override;

    void schedule(const SchedulerFunc& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const SchedulerFunc& callback, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Per-frame update of a target.
    void scheduleUpdate(void* target, int priority, bool paused, const SchedulerFunc& update);
    void unscheduleUpdate(void* target);

    // Timers and update of the target.
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    // Pauses only the target's timers and update (not its actions, not its children).
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

    // Called by the director once per frame.
    void update(float dt);

    // Runs the closure on the engine thread at the start of the next frame (see HandOffQueue).
    void performFunctionInEngineThread(std::function<void()> fn);

private:
    struct Impl;
    Impl* m_impl;
    float m_timeScale = 1.f;
};

}  // namespace engine
