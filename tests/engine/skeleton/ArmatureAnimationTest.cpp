/*
 * Plays the movements of the "doll" armature and checks poses, playhead and the events sent on the
 * way. Most tests add a doll to the layer, let record() turn its movement and frame events into
 * text, advance with stepFrames() and compare the list. Play calls only set things up: events
 * arrive in later updates, so a test has to step before it looks for them. The movements run at 40
 * frames a second against 60 updates, so n updates move the playhead by 2n/3 frames, and the
 * expected numbers rest on that.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "tests/engine/skeleton/SkeletonTestSupport.h"

namespace clinic {
namespace test {
namespace {

using engine::Armature;
using engine::ArmatureAnimation;
using engine::Bone;
using engine::MovementEventType;

// The switch has no default, which lets a compiler warn about an enumerator without a case; the
// last return is for values outside the enum.
std::string typeName(MovementEventType t) {
    switch (t) {
        case MovementEventType::START:
            return "start";
        case MovementEventType::COMPLETE:
            return "complete";
        case MovementEventType::LOOP_COMPLETE:
            return "loop";
    }
    return "?";
}

// Records every event of an armature as text: "start wave", "frame mid arm 5/5", ...
class AnimationTest : public SkeletonTest {
protected:
    // The base fixture has to be set up first; the doll file must be loaded before an armature
    // named "doll" can be created.
    void SetUp() override {
        SkeletonTest::SetUp();
        loadDoll();
    }
    // Replaces both handlers of the armature. The prefix is copied into them because they outlive
    // this call, and it tells two armatures apart when both write to the same list.
    void record(Armature* a, const std::string& tag = std::string()) {
        const std::string prefix = tag.empty() ? std::string() : tag + " ";
        a->getAnimation()->setMovementEventCallFunc(
            [this, prefix](Armature*, MovementEventType type, const std::string& id) {
                events.push_back(prefix + typeName(type) + " " + id);
            });
        a->getAnimation()->setFrameEventCallFunc([this, prefix](Bone* bone, const std::string& evt, int origin,
                                                                int current) {
            events.push_back(prefix + "frame " + evt + " " + bone->getName() + " " + std::to_string(origin) + "/" +
                             std::to_string(current));
        });
    }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(AnimationTest, AMovementThatDoesNotLoopSendsStartFrameEventsThenComplete) {
    Armature* doll = addDoll();
    record(doll);
    ArmatureAnimation* anim = doll->getAnimation();
    // "wave", "spin" and "steps" are played below; the count also sets the first index that
    // playWithIndex() has to refuse.
    EXPECT_EQ(anim->getMovementCount(), 4);
    EXPECT_EQ(anim->getCurrentMovementID(), "");
    anim->play("wave");
    EXPECT_TRUE(events.empty());  // nothing is sent from inside play
    EXPECT_EQ(anim->getCurrentMovementID(), "wave");
    EXPECT_EQ(anim->getRawDuration(), 11);
    // 40 frames per second at 60 updates per second: 2/3 of a frame per update.
    stepFrames(1);
    EXPECT_EQ(events, (Events{"start wave", "frame first torso 0/0"}));
    stepFrames(7);  // frame 5.33
    EXPECT_EQ(events.back(), "frame mid arm 5/5");
    stepFrames(10);  // past frame 11
    // 18 updates make 12 frames, past the end at 11. The playhead stops on the last frame, and the
    // event on that frame is still sent, before the complete event.
    EXPECT_EQ(events, (Events{"start wave", "frame first torso 0/0", "frame mid arm 5/5", "frame late hand 9/9",
                              "frame last hand 11/11", "complete wave"}));
    EXPECT_TRUE(anim->isComplete());
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->getCurrentFrameIndex(), 11);
    stepFrames(30);
    // A finished movement stays silent: the 30 further updates add nothing to the six events.
    EXPECT_EQ(events.size(), 6u);
}

TEST_F(AnimationTest, LoopSettingChoosesBetweenCompleteAndLoopComplete) {
    struct Case {
        const char* movement;
        int loop;
        bool loops;
    };
    // The loop argument is a switch, not a count: -1 leaves the choice to the file, 0 plays once,
    // and a positive value loops without end. That is why {"wave", 1} is expected to loop more
    // than once.
    const Case cases[] = {
        {"spin", -1, true},  // the file says it loops
        {"spin", 0, false},
        {"wave", -1, false},
        {"wave", 1, true},
        {"wave", 2147483647, true},
    };
    for (const Case& c : cases) {
        Armature* doll = addDoll();
        record(doll);
        events.clear();
        doll->getAnimation()->play(c.movement, -1, c.loop);
        stepFrames(60);  // 40 frames: several loops of either movement
        int completes = 0, loops = 0;
        for (const std::string& e : events) {
            // rfind() with position 0 matches only at the start of the text, so this is a prefix
            // test, and the bool adds 0 or 1.
            completes += e.rfind("complete", 0) == 0;
            loops += e.rfind("loop", 0) == 0;
        }
        EXPECT_EQ(completes, c.loops ? 0 : 1) << c.movement << " " << c.loop;
        // In 40 frames "wave", 11 frames long, wraps three times and "spin", 3 frames long,
        // thirteen times, so a looping case is well above one.
        EXPECT_EQ(loops > 1, c.loops) << c.movement << " " << c.loop;
        // The doll would otherwise go on playing and write into the events of the next case.
        doll->removeFromParent();
    }
}

TEST_F(AnimationTest, EachLoopSendsItsFrameEventsAgainInOrder) {
    Armature* doll = addDoll();
    record(doll);
    doll->getAnimation()->play("spin");  // 3 frames, events on frames 0 and 1
    stepFrames(10);                      // frame 6.67: two loops and a bit
    // Wraps come at frames 3 and 6. The rest, 0.67, has passed frame 0 of the third round but not
    // frame 1, so "top" is there a third time and "one" is not. The start event comes once, not
    // with each loop.
    EXPECT_EQ(events, (Events{"start spin", "frame top torso 0/0", "frame one torso 1/1", "loop spin",
                              "frame top torso 0/0", "frame one torso 1/1", "loop spin", "frame top torso 0/0"}));
    EXPECT_EQ(doll->getAnimation()->getCurrentFrameIndex(), 0);
}

TEST_F(AnimationTest, PausingRightAfterPlayShowsTheFirstFrameAndHolds) {
    Armature* doll = addDoll();
    record(doll);
    ArmatureAnimation* anim = doll->getAnimation();
    anim->play("wave");
    // Moves the playhead away from the start, so that the second play() has something to reset;
    // playing the same movement again must begin at frame 0.
    anim->gotoAndPlay(8);
    anim->play("wave", -1, 0);
    anim->pause();
    EXPECT_TRUE(anim->isPause());
    EXPECT_EQ(anim->getCurrentFrameIndex(), 0);
    // The pose is already that of frame 0 though no update has run since play(), so a paused
    // armature does not show the pose it had at frame 8.
    EXPECT_FLOAT_EQ(doll->getBone("arm")->getAnimationPose().rotation, 0.f);
    stepFrames(20);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 0);
    anim->resume();
    stepFrames(8);
    // The pause used up no time: 8 updates from frame 0 give 5.33.
    EXPECT_EQ(anim->getCurrentFrameIndex(), 5);
}

TEST_F(AnimationTest, AFrameEventHandlerThatPausesWaitsForEachResume) {
    // "steps": events on frames 15, 31 and 45; each pauses until the test resumes.
    Armature* doll = addDoll();
    ArmatureAnimation* anim = doll->getAnimation();
    std::vector<int> stops;
    // Pausing inside the handler has to stop the playhead on the event's own frame. 60 updates
    // would cover 40 frames, so without that the first stop would not read 15.
    anim->setFrameEventCallFunc([&](Bone*, const std::string&, int origin, int current) {
        anim->pause();
        stops.push_back(origin);
        EXPECT_EQ(current, origin);
    });
    anim->play("steps");
    stepFrames(60);
    EXPECT_EQ(stops, (std::vector<int>{15}));
    EXPECT_EQ(anim->getCurrentFrameIndex(), 15);
    anim->resume();
    stepFrames(60);
    EXPECT_EQ(stops, (std::vector<int>{15, 31}));
    EXPECT_EQ(anim->getCurrentFrameIndex(), 31);
    // The frame after the event, paused there, then resumed: the same event does not come again.
    anim->gotoAndPause(anim->getCurrentFrameIndex() + 1);
    anim->resume();
    stepFrames(60);
    EXPECT_EQ(stops, (std::vector<int>{15, 31, 45}));
}

TEST_F(AnimationTest, GotoSendsNoEventOfThatFrameAndStopReturnsToTheStart) {
    Armature* doll = addDoll();
    record(doll);
    ArmatureAnimation* anim = doll->getAnimation();
    // With no movement playing there is nothing to seek in; the call logs a line and play() works
    // as usual afterwards.
    anim->gotoAndPause(3);
    EXPECT_TRUE(logContains("no movement is playing"));
    anim->play("wave");
    anim->gotoAndPlay(5);
    EXPECT_FALSE(anim->isPause());
    stepFrames(3);
    // The seek to 5 skips "first" on frame 0 and also leaves out "mid" on frame 5 itself. Three
    // updates reach frame 7, short of the next event at 9. The start event is still owed from
    // play() and is sent.
    EXPECT_EQ(events, (Events{"start wave"}));
    anim->gotoAndPause(99);  // clamped to the end
    EXPECT_EQ(anim->getCurrentFrameIndex(), 11);
    anim->stop();
    EXPECT_EQ(anim->getCurrentFrameIndex(), 0);
    EXPECT_FALSE(anim->isPlaying());
    stepFrames(10);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 0);
    anim->play("wave");
    stepFrames(1);
    // Playing after stop() begins afresh, so the event of frame 0 comes again.
    EXPECT_EQ(events.back(), "frame first torso 0/0");
    anim->play("nothing");
    EXPECT_TRUE(logContains("Armature \"doll\" has no movement \"nothing\""));
    // An unknown name leaves the current movement in place.
    EXPECT_EQ(anim->getCurrentMovementID(), "wave");
    anim->playWithIndex(1);
    EXPECT_EQ(anim->getCurrentMovementID(), "spin");
    // There are four movements, so the valid indices are 0 to 3.
    anim->playWithIndex(4);
    EXPECT_TRUE(logContains("no movement at index 4"));
}

TEST_F(AnimationTest, SpeedScaleAndNodePauseOfTheArmatureButNotOfItsLayer) {
    Armature* doll = addDoll();
    ArmatureAnimation* anim = doll->getAnimation();
    anim->play("steps");
    anim->setSpeedScale(1.65f);  // 1.1 frames per update
    stepFrames(10);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 11);
    // Each block of 10 updates is worth 11 frames, so the index shows which pause counted: 22
    // after the layer's pause, still 22 after the armature's own, and 33 once that is resumed.
    m_layer->pause();  // the game layer's timers: animations run on
    stepFrames(10);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 22);
    doll->pause();
    stepFrames(10);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 22);
    doll->resume();
    stepFrames(10);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 33);
    // A negative speed does not play backwards; the playhead stays where it is.
    anim->setSpeedScale(-2.f);
    stepFrames(10);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 33);
}

TEST_F(AnimationTest, AnArmatureRemovedAndAddedAgainPlaysAgain) {
    // The RefPtr keeps the armature alive between removeFromParent() and addChild(), when no
    // parent holds it.
    engine::RefPtr<Armature> doll(addDoll());
    record(doll.get());
    doll->getAnimation()->play("spin");
    stepFrames(2);
    doll->removeFromParent();  // with cleanup, as a pool does
    events.clear();
    stepFrames(10);
    EXPECT_TRUE(events.empty());
    m_layer->addChild(doll.get());
    // Removal ended the playing of "spin", and adding the armature back must make its animation
    // update again. 30 updates are 20 frames, enough for the 11 of "wave".
    doll->getAnimation()->play("wave");
    stepFrames(30);
    EXPECT_EQ(events.front(), "start wave");
    EXPECT_EQ(events.back(), "complete wave");
}

TEST_F(AnimationTest, DurationToBlendsFromThePreviousPoseOverThatManyFrames) {
    Armature* doll = addDoll();
    ArmatureAnimation* anim = doll->getAnimation();
    const Bone* arm = doll->getBone("arm");
    anim->play("wave", 8);  // nothing to blend from: the first frame at once
    EXPECT_FLOAT_EQ(arm->getAnimationPose().rotation, 0.f);
    anim->gotoAndPause(11);
    EXPECT_FLOAT_EQ(arm->getAnimationPose().rotation, 90.f);
    anim->play("spin", 4);  // "spin" leaves the arm in its bind pose
    // The blend starts from the pose shown when play() was called, so the arm does not jump: it is
    // still at 90 degrees before the first update.
    EXPECT_FLOAT_EQ(arm->getAnimationPose().rotation, 90.f);
    stepFrames(3);  // 2 of 4 frames
    // Halfway through the blend, the rotation is midway between 90 and the bind pose's 0.
    EXPECT_NEAR(arm->getAnimationPose().rotation, 45.f, 0.01f);
    EXPECT_NEAR(arm->getAnimationPose().position.x, 16.5f, 0.01f);
    stepFrames(3);
    EXPECT_FLOAT_EQ(arm->getAnimationPose().rotation, 0.f);
    // The playhead ran meanwhile (4 frames: one loop and a third): blending does not delay it.
    EXPECT_NEAR(doll->getBone("torso")->getAnimationPose().rotation, 120.f, 0.01f);
}

// The handler replaces itself while it runs, so the dispatch must keep the old function alive
// until it returns. "spin" is started before the swap, yet its start event goes to the second
// handler, because that event is sent in a later update.
TEST_F(AnimationTest, HandlersMayPlayPauseOrReplaceTheHandlers) {
    Armature* doll = addDoll();
    ArmatureAnimation* anim = doll->getAnimation();
    // On the end of "wave": play "spin" and swap to a handler that pauses on its first loop.
    anim->setMovementEventCallFunc([&](Armature* a, MovementEventType type, const std::string& id) {
        events.push_back(typeName(type) + " " + id);
        if (type != MovementEventType::COMPLETE) return;
        a->getAnimation()->play("spin");
        a->getAnimation()->setMovementEventCallFunc([&](Armature* b, MovementEventType t2, const std::string& id2) {
            events.push_back("second " + typeName(t2) + " " + id2);
            if (t2 == MovementEventType::LOOP_COMPLETE) b->getAnimation()->pause();
        });
    });
    anim->play("wave");
    stepFrames(60);
    EXPECT_EQ(events, (Events{"start wave", "complete wave", "second start spin", "second loop spin"}));
    EXPECT_TRUE(anim->isPause());
    anim->setMovementEventCallFunc(nullptr);
    anim->resume();
    stepFrames(30);
    // Without a handler the movement plays on and its loop events go nowhere, so the list stays at
    // four.
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(AnimationTest, HandlersMayRemoveThisArmatureItsParentOrAnother) {
    struct Case {
        const char* what;
        int remove;  // 0 the armature, 1 its parent, 2 the other armature
    };
    // The doll sits in a holder of its own, so removing its parent takes the doll along but leaves
    // the other armature, a child of the layer, in place.
    for (const Case c : {Case{"self", 0}, Case{"parent", 1}, Case{"other", 2}}) {
        engine::Layer* holder = engine::Layer::create();
        m_layer->addChild(holder);
        Armature* doll = Armature::create("doll");
        Armature* other = Armature::create("doll");
        holder->addChild(doll);
        m_layer->addChild(other);
        record(other, "other");
        events.clear();
        // Removed on its first frame event: with the last reference dropped, nothing holds it
        // but the dispatch itself.
        bool removed = false;
        doll->getAnimation()->setFrameEventCallFunc([&, c, doll, holder, other](Bone*, const std::string& evt,
                                                                                int, int) {
            events.push_back("doll " + evt);
            // The doll goes on sending events when the other armature was the one removed. The
            // flag keeps the handler from using the pointer to that destroyed armature a second
            // time.
            if (removed) return;
            removed = true;
            if (c.remove == 0) doll->removeFromParent();
            if (c.remove == 1) holder->removeFromParent();
            if (c.remove == 2) other->removeFromParent();
        });
        doll->getAnimation()->play("spin");
        other->getAnimation()->play("spin");
        // Drops the pool's references from create(), so that only the parents hold the nodes and a
        // removal really destroys them.
        engine::AutoreleasePool::getInstance()->clear();
        stepFrames(20);
        if (c.remove == 2) {
            EXPECT_GE(std::count(events.begin(), events.end(), "doll top"), 2) << c.what;
            // The doll was added first and its event comes first, so the other armature is gone
            // before it has sent even its start event.
            EXPECT_EQ(std::count(events.begin(), events.end(), "other start spin"), 0) << c.what;
        } else {
            // 20 updates cover four rounds of "spin". A removed doll sends the event that removed
            // it and no more, while the other one keeps looping.
            EXPECT_EQ(std::count(events.begin(), events.end(), "doll top"), 1) << c.what;
            EXPECT_EQ(std::count(events.begin(), events.end(), "doll one"), 0) << c.what;
            EXPECT_GT(std::count(events.begin(), events.end(), "other loop spin"), 1) << c.what;
        }
        // What a case removed was destroyed with its last reference.
        if (c.remove != 1) holder->removeFromParent();
        if (c.remove != 2) other->removeFromParent();
    }
}

}  // namespace
}  // namespace test
}  // namespace clinic
