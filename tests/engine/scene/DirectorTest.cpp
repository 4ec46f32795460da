/*
 * Steps the director frame by frame and checks when scene changes, fades, draws and deletions
 * happen relative to each other. Tests queue a change with replaceScene, pushScene or popScene,
 * step frames, and compare the events that probe scenes wrote to a shared journal with an exact
 * ordered list. A queued change is applied inside a stepped frame, so an assertion made before
 * stepFrames still sees the old scene. Where a test clears the journal first, its list holds only
 * what came after that point.
 */
#include <gmock/gmock.h>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/HandOffQueue.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "engine/scheduler/Scheduler.h"
#include "tests/engine/scene/Probe.h"
#include "tests/support/EngineTest.h"

using engine::Director;
using engine::Node;
using engine::RefPtr;
using engine::Scene;
using engine::TransitionFade;
using engine::Vec2;
using testing::ElementsAre;

namespace clinic {
namespace test {
namespace {

class DirectorTest : public EngineTest {
protected:
    // Probes keep a pointer to this journal and write to it even when they are deleted, so it has
    // to outlive the probes a test makes.
    Journal journal;
    ProbeScene* scene(const std::string& name) { return ProbeScene::make(&journal, name); }
    // Answers an empty string when no scene runs, so a failed comparison prints a value instead of
    // dereferencing null.
    std::string running() const {
        Scene* s = director()->getRunningScene();
        return s ? s->getName() : "";
    }
    // Life-cycle events only (no draws).
    std::vector<std::string> lifeCycle() const {
        std::vector<std::string> out;
        // Only the first five characters are compared, so "draw:a" is dropped while "delete:a"
        // stays.
        for (const auto& e : journal.events)
            if (e.compare(0, 5, "draw:") != 0) out.push_back(e);
        return out;
    }
};

TEST_F(DirectorTest, FrameRunsHandOffsTickSceneChangeDrawThenDrainsThePool) {
    runScene(scene("first"));
    Node* holder = Node::create();
    director()->getRunningScene()->addChild(holder);
    std::vector<std::string> order;
    Probe* temp = nullptr;
    holder->schedule(
        [&](float) {
            order.push_back("timer");
            // Queued in the middle of the tick yet applied within the same frame: the single frame
            // stepped below already draws "second".
            director()->replaceScene(scene("second"));
            EXPECT_EQ(running(), "first") << "the change waits for the scene-change step";
            temp = Probe::make(&journal, "temp");  // kept by nobody
        },
        0.f, 0, 0.f, "t");
    holder->runAction(engine::CallFunc::create([&] { order.push_back("action"); }));
    // Posted last but expected first: the order comes from the steps of the frame, not from the
    // order in which the three callbacks were registered.
    engine::HandOffQueue::getInstance()->post([&] { order.push_back("handoff"); });
    director()->setDrawHook([&](Node* root) {
        order.push_back("draw " + root->getName());
        // At draw time the scene change has already let go of "first", while "temp" is still held
        // by the pool and is deleted only after the draw.
        EXPECT_THAT(journal.names("delete"), ElementsAre("first")) << "the pool drains after the draw";
    });
    journal.events.clear();
    stepFrames(1);
    EXPECT_THAT(order, ElementsAre("handoff", "timer", "action", "draw second"));
    // The old scene exits and is cleaned up before the new one enters, but it is deleted only
    // after "finish:second", so it is still alive while its successor enters.
    EXPECT_THAT(lifeCycle(), ElementsAre("exitStart:first", "exit:first", "cleanup:first", "enter:second",
                                         "finish:second", "delete:first", "delete:temp"));
    (void)temp;
}

TEST_F(DirectorTest, CreateReturnsAutoreleasedObjectsThatLiveUntilTheFrameEnds) {
    Node* n = Node::create();
    EXPECT_TRUE(engine::AutoreleasePool::getInstance()->contains(n));
    // This one reference belongs to the pool, so the drain at the end of the frame takes the count
    // to 0. The probe below is made the same way and shows it through its "delete" event.
    EXPECT_EQ(n->getReferenceCount(), 1u);
    Probe* p = Probe::make(&journal, "p");
    (void)p;
    stepFrames(1);
    EXPECT_THAT(journal.names("delete"), ElementsAre("p"));
    // A failing init destroys the object and answers null.
    struct Failing : Node {
        bool init() override { return false; }
    };
    EXPECT_EQ(engine::createWithInit<Failing>(), nullptr);
}

TEST_F(DirectorTest, SceneChangesTakeEffectAtTheNextFrame) {
    director()->runWithScene(scene("a"));
    // Even the very first scene waits for a frame, so callers must expect null right after
    // runWithScene.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    stepFrames(1);
    EXPECT_EQ(running(), "a");
    director()->replaceScene(scene("b"));
    EXPECT_EQ(running(), "a");
    stepFrames(1);
    EXPECT_EQ(running(), "b");
    EXPECT_THAT(journal.names("delete"), ElementsAre("a")) << "a replaced scene goes";
}

TEST_F(DirectorTest, NullScenesAreRefused) {
    runScene(scene("a"));
    // The null requests are dropped rather than queued, so the frame stepped below has no change
    // to apply and "a" keeps running.
    director()->replaceScene(nullptr);
    director()->pushScene(nullptr);
    director()->runWithScene(nullptr);
    // A fade over a null scene is itself null, so passing the result straight on to replaceScene
    // ends in the same refusal.
    EXPECT_EQ(TransitionFade::create(1.f, nullptr), nullptr);
    stepFrames(1);
    EXPECT_EQ(running(), "a");
    EXPECT_TRUE(logContains("null scene"));
}

TEST_F(DirectorTest, PushAndPop) {
    runScene(scene("home"));
    int homeTicks = 0;
    director()->getRunningScene()->schedule([&](float) { ++homeTicks; }, 0.f, "tick");
    journal.events.clear();
    director()->pushScene(scene("chooser"));
    stepFrames(1);
    EXPECT_EQ(running(), "chooser");
    EXPECT_THAT(lifeCycle(), ElementsAre("exitStart:home", "exit:home", "enter:chooser", "finish:chooser"))
        << "a pushed-over scene exits without cleanup";
    // Read only now because timers run before the scene change within a frame: the frame that
    // applied the push could still tick "home". The five frames after it must add nothing.
    const int ticksWhenPushed = homeTicks;
    stepFrames(5);
    EXPECT_EQ(homeTicks, ticksWhenPushed) << "its timers pause";

    // Any number of replaces keep the pusher underneath.
    director()->replaceScene(scene("game"));
    stepFrames(1);
    director()->replaceScene(scene("chooser2"));
    stepFrames(1);
    journal.events.clear();
    director()->popScene();
    stepFrames(1);
    EXPECT_EQ(running(), "home");
    // A popped scene gets cleanup, unlike a pushed-over one, because it leaves the stack for good.
    // "home" was never cleaned up, so it enters again with its timer intact.
    EXPECT_THAT(lifeCycle(), ElementsAre("exitStart:chooser2", "exit:chooser2", "cleanup:chooser2", "enter:home",
                                         "finish:home", "delete:chooser2"));
    // The pop was applied after that frame's timers had run, so "home" gets its first new tick
    // only in this frame, which makes the total ticksWhenPushed + 1.
    stepFrames(1);
    EXPECT_EQ(homeTicks, ticksWhenPushed + 1) << "its timers resume";
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheEngine) {
    runScene(scene("only"));
    // Nothing lies under "only" on the stack, so this pop leaves no scene to run. Like other
    // changes it is queued, hence the frame before the checks.
    director()->popScene();
    stepFrames(1);
    EXPECT_TRUE(director()->hasEnded());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_THAT(journal.names("exit"), ElementsAre("only"));
}

TEST_F(DirectorTest, EndExitsTheRunningSceneAndStopsTheLoop) {
    runScene(scene("game"));
    int ticks = 0;
    director()->getRunningScene()->schedule([&](float) { ++ticks; }, 0.f, "t");
    director()->end();
    // Unlike a scene change, the ended state is visible at once, before any frame is stepped.
    EXPECT_TRUE(director()->hasEnded());
    stepFrames(3);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    // The journal was not cleared in this test, so the list begins with the entry events from
    // runScene and covers the whole life of the scene.
    EXPECT_THAT(lifeCycle(), ElementsAre("enter:game", "finish:game", "exitStart:game", "exit:game",
                                         "cleanup:game", "delete:game"));
}

TEST_F(DirectorTest, FadeEntersTheIncomingSceneFirstAndExitsTheOutgoingAtTheEnd) {
    runScene(scene("out"));
    journal.events.clear();
    director()->replaceScene(TransitionFade::create(1.f, scene("in")));
    EXPECT_FALSE(director()->isInTransition());
    stepFrames(1);
    EXPECT_TRUE(director()->isInTransition());
    EXPECT_EQ(running(), "in") << "during a fade the running scene is the incoming one";
    // While the fade runs, both scenes are half way: the outgoing one has started its exit and the
    // incoming one has entered without finishing. The exit, cleanup and finish events wait for the
    // end of the fade.
    EXPECT_THAT(lifeCycle(), ElementsAre("exitStart:out", "enter:in"));

    std::vector<std::string> drawn;
    // The draw root is the transition itself while the fade runs and the plain scene afterwards,
    // so the cast tells the two kinds of frame apart.
    director()->setDrawHook([&](Node* root) { drawn.push_back(dynamic_cast<TransitionFade*>(root) ? "fade" : root->getName()); });
    stepFrames(59);
    EXPECT_TRUE(director()->isInTransition());
    stepFrames(1);  // 1 s after it took effect
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_EQ(running(), "in");
    EXPECT_THAT(lifeCycle(),
                ElementsAre("exitStart:out", "enter:in", "exit:out", "cleanup:out", "finish:in", "delete:out"));
    EXPECT_EQ(drawn.front(), "fade");
    EXPECT_EQ(drawn.back(), "in");
    // The hook was set after the frame that started the fade, so it sees 60 draws: 59 of the fade,
    // then one of "in", because the frame that completes the fade already draws the new scene.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "fade"), 59);
}

TEST_F(DirectorTest, FadeDurationsAndOverlay) {
    for (float duration : {1.f, 0.5f}) {
        runScene(scene("a"));
        director()->replaceScene(TransitionFade::create(duration, scene("b"), engine::Color3B::WHITE));
        stepFrames(1);
        auto* fade = dynamic_cast<TransitionFade*>(director()->getDrawRoot());
        ASSERT_NE(fade, nullptr);
        EXPECT_EQ(fade->getFadeColor(), engine::Color3B::WHITE);
        int frames = 0;
        int peak = 0;
        // The limit of 200 keeps a fade that never ends from hanging the test; the longer of the
        // two needs 60 frames.
        while (director()->isInTransition() && frames < 200) {
            // The opacity has to be read before the step, while the loop condition still vouches
            // for the transition: the step that ends the fade can destroy it and leave the pointer
            // dangling.
            peak = std::max<int>(peak, fade->getOverlayOpacity());
            stepFrames(1);
            ++frames;
        }
        // Counted from the frame in which the fade took effect, 1 s gives 60 frames and 0.5 s
        // gives 30.
        EXPECT_EQ(frames, static_cast<int>(duration * 60)) << duration;
        EXPECT_EQ(peak, 255);
        // The next round calls runScene on the same director, so the scenes of this round are
        // dropped and a fresh view is set first.
        director()->reset();
        director()->setOpenGLView(engine::GLView::create("again"));
    }
}

TEST_F(DirectorTest, NoTouchesReachTheGameDuringAFade) {
    runScene(scene("out"));
    auto* in = scene("in");
    int began = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++began;
        return true;
    };
    // The listener hangs on the incoming scene, which has already entered during the fade. A count
    // of 0 therefore shows that the fade holds touches back, not that the scene is off stage.
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, in);
    director()->replaceScene(TransitionFade::create(1.f, in));
    stepFrames(1);
    tap(Vec2(100, 100));
    EXPECT_EQ(began, 0);
    step(1.0);
    EXPECT_FALSE(director()->isInTransition());
    tap(Vec2(100, 100));
    EXPECT_EQ(began, 1);
}

TEST_F(DirectorTest, PushWithAFadeThenPop) {
    runScene(scene("home"));
    journal.events.clear();
    director()->pushScene(TransitionFade::create(1.f, scene("mini")));
    // The extra kFrame covers the frame in which the push is applied; the fade's full second
    // counts from there.
    step(1.0 + kFrame);
    EXPECT_EQ(running(), "mini");
    EXPECT_THAT(lifeCycle(), ElementsAre("exitStart:home", "enter:mini", "exit:home", "finish:mini"))
        << "no cleanup of a pushed-over scene";
    journal.events.clear();
    director()->popScene();
    stepFrames(1);
    EXPECT_EQ(running(), "home");
    EXPECT_THAT(lifeCycle(),
                ElementsAre("exitStart:mini", "exit:mini", "cleanup:mini", "enter:home", "finish:home", "delete:mini"));
}

TEST_F(DirectorTest, AChangeDuringAFadeEndsTheFadeFirst) {
    runScene(scene("a"));
    director()->replaceScene(TransitionFade::create(1.f, scene("b")));
    step(0.5);
    // At half time "a" has not exited yet, so the list below starts with the events that the
    // interrupted fade still owes.
    journal.events.clear();
    director()->replaceScene(scene("c"));
    stepFrames(1);
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_EQ(running(), "c");
    // The fade is first completed in full, with "a" exiting and "b" finishing its entry, and only
    // then is "b" replaced by "c" as in any plain change. All of it happens in one frame, and no
    // scene misses an event.
    EXPECT_THAT(lifeCycle(), ElementsAre("exit:a", "cleanup:a", "finish:b", "delete:a", "exitStart:b", "exit:b",
                                         "cleanup:b", "enter:c", "finish:c", "delete:b"));
    // A fade that is cut short must still leave the dispatcher enabled, or "c" would never get a
    // touch.
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
}

TEST_F(DirectorTest, EnterTransitionDidFinishReachesEveryDescendantAtTheEndOfTheFade) {
    runScene(scene("a"));
    auto* b = scene("b");
    Probe* layer = Probe::make(&journal, "layer");
    Probe* popup = Probe::make(&journal, "popup");
    layer->addChild(popup);
    b->addChild(layer);
    director()->replaceScene(TransitionFade::create(1.f, b));
    stepFrames(30);
    EXPECT_TRUE(journal.names("finish").size() == 1u) << "only a's, so far";
    step(1.0);
    // The incoming subtree is told from the bottom up, so the scene itself hears last, when all
    // its descendants are done. The leading "a" comes from its own entry in runScene.
    EXPECT_THAT(journal.names("finish"), ElementsAre("a", "popup", "layer", "b"));
}

TEST_F(DirectorTest, StoppedLoopRunsNothingAndRestartsWithOneIntervalDelta) {
    runScene(scene("a"));
    std::vector<float> deltas;
    director()->getRunningScene()->schedule([&](float dt) { deltas.push_back(dt); }, 0.f, "t");
    director()->stopAnimation();
    EXPECT_FALSE(director()->isAnimating());
    // A stopped loop ignores the call altogether, so these 5 s neither tick the timer now nor show
    // up in a later delta.
    director()->mainLoop(5.f);
    EXPECT_TRUE(deltas.empty());
    director()->startAnimation();
    director()->mainLoop(30.f);  // the time spent stopped does not count
    director()->mainLoop(0.02f);
    ASSERT_EQ(deltas.size(), 2u);
    // The first pass after a restart uses one animation interval in place of the 30 s it was
    // given; the second passes its 0.02 s through unchanged.
    EXPECT_FLOAT_EQ(deltas[0], 1.f / 60.f);
    EXPECT_FLOAT_EQ(deltas[1], 0.02f);

    // A negative interval is not taken over, so the getter still answers 1/60.
    director()->setAnimationInterval(-1.0);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
}

TEST_F(DirectorTest, ResetDropsScenesAndServices) {
    runScene(scene("a"));
    engine::Scheduler* before = director()->getScheduler();
    director()->reset();
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    // Deleted without a frame being stepped: reset() lets go of the scene at once instead of
    // leaving it to a later pool drain.
    EXPECT_THAT(journal.names("delete"), ElementsAre("a"));
    EXPECT_NE(director()->getScheduler(), nullptr);
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    (void)before;
}

}  // namespace
}  // namespace test
}  // namespace clinic
