/*
 * Steps a lone Scheduler by hand and checks in which frame each callback runs. A test schedules
 * recorder() or a lambda of its own under a target and a key, advances time with frames(), then
 * compares what was gathered in fires with frame numbers worked out from the interval. The
 * scheduler tells timers apart by target address and key together, so targetA and targetB lend
 * only their addresses and their values are not used. Only the hand-off check reaches past this
 * scheduler, into the shared HandOffQueue.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/base/HandOffQueue.h"
#include "engine/scheduler/Scheduler.h"
#include "tests/support/EngineTest.h"

using engine::RefPtr;
using engine::Scheduler;
using testing::ElementsAre;

namespace clinic {
namespace test {
namespace {

// One frame at 60 updates a second, so an interval of 0.5 s is 30 frames and 0.25 s is 15.
constexpr float kDt = 1.f / 60.f;

// A scheduler on its own, stepped frame by frame; fire times are recorded in frames.
class SchedulerTest : public EngineTest {
protected:
    RefPtr<Scheduler> scheduler{new Scheduler};
    int targetA = 0, targetB = 0;  // addresses used as targets
    int frame = 0;
    std::vector<int> fires;
    std::vector<float> values;

    // The RefPtr takes a reference of its own beside the one from new; dropping the latter here
    // leaves the RefPtr as sole owner.
    SchedulerTest() { scheduler->release(); }

    // Notes both the frame and the delta it is told, since a timer's delta need not be the frame
    // time.
    engine::SchedulerFunc recorder() {
        return [this](float dt) {
            fires.push_back(frame);
            values.push_back(dt);
        };
    }
    // The count goes up before the update, so a callback in the first update after a reset records
    // 1, not 0.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            scheduler->update(kDt);
        }
    }
};

TEST_F(SchedulerTest, FirstFireTimesRepeatsAndDelays) {
    struct Case {
        const char* what;
        float interval;
        unsigned repeat;
        float delay;
        int frames;
        std::vector<int> expected;
    };
    // Expected frames follow from first fire = delay, or the interval if the delay is 0, times 60.
    // With interval 0.5 and delay 1 that gives 60, then 30 more each time. The repeat count is of
    // extra fires: 0.25 s with repeat 2 gives 15, 30, 45 and then silence, however long the case
    // runs on.
    const Case cases[] = {
        {"delay 0: first fire one interval after scheduling", 0.5f, Scheduler::REPEAT_FOREVER, 0.f, 95, {30, 60, 90}},
        {"delay d: first at d, then every interval", 0.5f, Scheduler::REPEAT_FOREVER, 1.f, 120, {60, 90, 120}},
        {"repeat 0 fires once", 0.5f, 0, 0.f, 200, {30}},
        {"repeat n fires n + 1 times", 0.25f, 2, 0.f, 200, {15, 30, 45}},
        {"once after a delay", 0.f, 0, 3.f, 400, {180}},
        {"interval 0 fires every frame", 0.f, Scheduler::REPEAT_FOREVER, 0.f, 3, {1, 2, 3}},
        {"1 s timer at 1/60 s frames", 1.f, Scheduler::REPEAT_FOREVER, 0.f, 180, {60, 120, 180}},
    };
    // The cases share one target and key, so each ends with unscheduleAll(); a timer that repeats
    // forever would otherwise run into the next case.
    for (const Case& c : cases) {
        fires.clear();
        frame = 0;
        scheduler->schedule(recorder(), &targetA, c.interval, c.repeat, c.delay, false, "k");
        frames(c.frames);
        EXPECT_EQ(fires, c.expected) << c.what;
        scheduler->unscheduleAll();
    }
}

TEST_F(SchedulerTest, ShortIntervalsCatchUpWithTheIntervalAsDelta) {
    scheduler->schedule(recorder(), &targetA, 0.01f, false, "lens");
    frames(60);
    // 100 calls a second, each told 0.01 s.
    EXPECT_NEAR(static_cast<int>(fires.size()), 100, 1);
    // A frame lasts 16.7 ms. After the first, one interval of 10 ms has passed; after the second,
    // at 33.3 ms, three have, so two calls fall into that frame. The time left over has to be
    // carried along for this to hold.
    EXPECT_EQ(std::count(fires.begin(), fires.end(), 1), 1);
    EXPECT_EQ(std::count(fires.begin(), fires.end(), 2), 2);
    for (float v : values) EXPECT_FLOAT_EQ(v, 0.01f);
}

TEST_F(SchedulerTest, IntervalZeroNeverFiresInsideTheSchedulingCall) {
    bool inside = true;
    scheduler->schedule(
        [&](float) {
            // The flag is captured by reference and cleared once schedule() has returned, so a
            // call made from within schedule() would fail here.
            EXPECT_FALSE(inside);
            fires.push_back(frame);
        },
        &targetA, 0.f, 0, 0.f, false, "once");
    inside = false;
    EXPECT_TRUE(fires.empty());
    frames(3);
    EXPECT_THAT(fires, ElementsAre(1));
}

TEST_F(SchedulerTest, SchedulingAnExistingKeyReArmsIt) {
    scheduler->schedule(recorder(), &targetA, 0.5f, false, "use");
    frames(20);
    scheduler->schedule(recorder(), &targetA, 0.5f, false, "use");  // no duplicate, phase restarts
    frames(60);
    // Re-armed at frame 20, the timer fires at 20 + 30 = 50 and then at 80. Had it kept its old
    // phase the frames would be 30 and 60; a duplicate would add entries.
    EXPECT_THAT(fires, ElementsAre(50, 80));
    // Same key on another target is a different timer.
    scheduler->schedule(recorder(), &targetB, 0.5f, false, "use");
    EXPECT_TRUE(scheduler->isScheduled("use", &targetA));
    EXPECT_TRUE(scheduler->isScheduled("use", &targetB));
    scheduler->unschedule("use", &targetA);
    EXPECT_FALSE(scheduler->isScheduled("use", &targetA));
    EXPECT_TRUE(scheduler->isScheduled("use", &targetB));
}

TEST_F(SchedulerTest, ACallbackMayUnscheduleAndRescheduleItsOwnKey) {
    // A queue of sounds: each step unschedules itself and arms the next delay under the same key.
    const std::vector<float> delays = {0.5f, 0.25f, 1.f};
    std::size_t next = 0;
    std::function<void(float)> stepFn = [&](float) {
        fires.push_back(frame);
        // The function goes on using its captures after this, so the scheduler must keep a running
        // callback alive until it returns.
        scheduler->unschedule("step", &targetA);
        if (++next < delays.size())
            scheduler->schedule(stepFn, &targetA, delays[next], 0, 0.f, false, "step");
    };
    scheduler->schedule(stepFn, &targetA, delays[0], 0, 0.f, false, "step");
    frames(200);
    // Each delay counts from the frame of the previous fire: 30, then 30 + 15, then 45 + 60. After
    // the third step nothing is armed again.
    EXPECT_THAT(fires, ElementsAre(30, 45, 105));

    // Re-arming without unscheduling, from inside the callback, works the same.
    fires.clear();
    frame = 0;
    int count = 0;
    std::function<void(float)> rearm = [&](float) {
        fires.push_back(frame);
        if (++count < 3) scheduler->schedule(rearm, &targetB, 0.1f, 0, 0.f, false, "again");
    };
    scheduler->schedule(rearm, &targetB, 0.1f, 0, 0.f, false, "again");
    frames(60);
    // 0.1 s is 6 frames. The third call does not re-arm, and a timer whose repeats are used up is
    // dropped, so the key is free afterwards.
    EXPECT_THAT(fires, ElementsAre(6, 12, 18));
    EXPECT_FALSE(scheduler->isScheduled("again", &targetB));
}

TEST_F(SchedulerTest, RemovalDuringATickIsSeenAtOnceAndAdditionsWaitAFrame) {
    // "a" is scheduled first and ticks first, so "b" is still due in this same frame when it is
    // removed. "c" is added during that tick and has to wait for the second frame, although its
    // interval is 0.
    scheduler->schedule(
        [&](float) {
            fires.push_back(1);
            scheduler->unschedule("b", &targetB);
            scheduler->schedule([&](float) { fires.push_back(3); }, &targetB, 0.f, false, "c");
        },
        &targetA, 0.f, 0, 0.f, false, "a");
    scheduler->schedule([&](float) { fires.push_back(2); }, &targetB, 0.f, false, "b");
    frames(1);
    EXPECT_THAT(fires, ElementsAre(1));
    frames(1);
    EXPECT_THAT(fires, ElementsAre(1, 3));
}

TEST_F(SchedulerTest, PausedTargetsKeepTheirPhase) {
    scheduler->schedule(recorder(), &targetA, 0.5f, false, "t");
    frames(20);
    scheduler->pauseTarget(&targetA);
    EXPECT_TRUE(scheduler->isTargetPaused(&targetA));
    frames(100);
    EXPECT_TRUE(fires.empty());
    scheduler->resumeTarget(&targetA);
    frames(10);
    // 20 frames had passed before the pause and 10 pass after it, which makes up the 30 of the
    // interval. The 100 paused frames move only the frame number: 20 + 100 + 10 = 130.
    EXPECT_THAT(fires, ElementsAre(130));

    // Made paused: waits for a resume. A known target keeps its state whatever the flag says.
    scheduler->schedule(recorder(), &targetB, 0.f, true, "p");
    frames(5);
    EXPECT_THAT(fires, ElementsAre(130));
    scheduler->schedule(recorder(), &targetB, 0.f, false, "q");
    frames(1);
    EXPECT_THAT(fires, ElementsAre(130));
    scheduler->resumeTarget(&targetB);
    frames(1);
    // "p" and "q" both fire in the first frame after the resume, on top of the one earlier fire.
    EXPECT_EQ(fires.size(), 3u);
}

TEST_F(SchedulerTest, UpdatesRunEachFrameByPriorityAndMayStopThemselves) {
    std::vector<std::string> order;
    scheduler->scheduleUpdate(&targetA, 0, false, [&](float dt) {
        order.push_back("a");
        EXPECT_FLOAT_EQ(dt, kDt);
    });
    // The lower priority runs first, so "b" comes before "a" although it was added later.
    scheduler->scheduleUpdate(&targetB, -1, false, [&](float) {
        order.push_back("b");
        // True in the second frame, when "b" makes the third entry. It removes itself there, and
        // "a" must still get its turn in that frame and the next.
        if (order.size() > 2) scheduler->unscheduleUpdate(&targetB);
    });
    frames(3);
    EXPECT_THAT(order, ElementsAre("b", "a", "b", "a", "a"));
    // Updates run after the timers of the same frame.
    order.clear();
    scheduler->schedule([&](float) { order.push_back("timer"); }, &targetB, 0.f, false, "t");
    frames(1);
    EXPECT_THAT(order, ElementsAre("timer", "a"));
    // Takes the update callback of targetA along with any timers; the timer on targetB stays.
    scheduler->unscheduleAllForTarget(&targetA);
    order.clear();
    frames(1);
    EXPECT_THAT(order, ElementsAre("timer"));
}

TEST_F(SchedulerTest, TimeScaleAndHandOff) {
    // Scaled time runs twice as fast, so a 1 s timer is due after 30 frames instead of 60.
    scheduler->setTimeScale(2.f);
    scheduler->schedule(recorder(), &targetA, 1.f, false, "t");
    frames(30);
    EXPECT_THAT(fires, ElementsAre(30));

    int ran = 0;
    // The function is only queued here; it runs on the thread that drains the queue, at the time
    // of the drain.
    scheduler->performFunctionInEngineThread([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    engine::HandOffQueue::getInstance()->drain();
    EXPECT_EQ(ran, 1);
}

TEST_F(SchedulerTest, BadArgumentsAreRefused) {
    // A null function or a null target trips an assertion and must leave no timer behind, which
    // the isScheduled() check confirms.
    expectAssertion([&] { scheduler->schedule(nullptr, &targetA, 1.f, false, "t"); });
    expectAssertion([&] { scheduler->schedule(recorder(), nullptr, 1.f, false, "t"); });
    EXPECT_FALSE(scheduler->isScheduled("t", &targetA));
    // A negative interval or delay counts as 0.
    scheduler->schedule(recorder(), &targetA, -1.f, 0, -5.f, false, "n");
    frames(2);
    EXPECT_THAT(fires, ElementsAre(1));
}

}  // namespace
}  // namespace test
}  // namespace clinic
