#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/skeleton/BonePose.h"
#include "engine/skeleton/MovementEventType.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class Armature;
class Bone;

// Plays the movements of an armature. Time is counted in frames of the movement's frame rate;
// the playhead runs from 0 to the movement's duration.
//
// The armature updates it once a frame while on stage, from its own per-frame update at the
// scheduler's system priority: it keeps running while the armature's layer is paused, and stops
// while the armature itself is paused (Node::pause).
//
// Events are collected during the update and dispatched after it, in the order they happened:
// START (dispatched after the first update following play), frame events as the playhead passes
// their frame, COMPLETE when a movement that does not loop reaches its end (it then stays on its
// last frame), LOOP_COMPLETE at the end of each loop. A handler may play, pause, go to a frame,
// replace or clear the handlers, or remove this armature, another one or a parent: once this
// armature is off stage the rest of the events are dropped.
class ArmatureAnimation : public Ref {
public:
    using MovementEventCallback =
        std::function<void(Armature* armature, MovementEventType type, const std::string& movementID)>;
    using FrameEventCallback =
        std::function<void(Bone* bone, const std::string& evt, int originFrameIndex, int currentFrameIndex)>;

    // durationTo: frames over which the pose blends from the current one (-1: the movement's own
    // setting). loop: -1 the movement's own setting, 0 once, above 0 for ever.
    // Shows the movement's first frame at once. An unknown name logs and changes nothing.
    void play(const std::string& name, int durationTo = -1, int loop = -1);
    // By position in the file (0 is the first movement); out of range logs and changes nothing.
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    void pause();
    void resume();
    bool isPause() const { return m_paused; }
    // Shows `frame` (clamped to the movement) at once and pauses, or plays on from it. Frame events
    // on that very frame are not sent again. Without a movement nothing happens.
    void gotoAndPause(int frame);
    void gotoAndPlay(int frame);
    // Shows the first frame of the current movement and halts; play starts it again.
    void stop();
    // Multiplies the frame rate; negative counts as 0.
    void setSpeedScale(float scale);
    float getSpeedScale() const { return m_speedScale; }

    // Empty before the first play.
    const std::string& getCurrentMovementID() const;
    int getMovementCount() const;
    // The whole frame the playhead is on.
    int getCurrentFrameIndex() const;
    // The current movement's duration in frames (0 without one).
    int getRawDuration() const;
    // Playing (paused or not) and not yet complete or stopped.
    bool isPlaying() const { return m_playing; }
    bool isComplete() const { return m_complete; }
    const AnimationData* getAnimationData() const { return m_data.get(); }

    void setMovementEventCallFunc(MovementEventCallback callback) { m_movementCallback = std::move(callback); }
    void setFrameEventCallFunc(FrameEventCallback callback) { m_frameCallback = std::move(callback); }

    // One frame of time (seconds), then the events. Called by the armature.
    void update(float dt);

    ~ArmatureAnimation() override;

private:
    friend class Armature;
    struct Event;

    ArmatureAnimation();
    bool initWithArmature(Armature* armature, std::shared_ptr<const AnimationData> data);
    // Frame events with frames in (from, to], or [from, to] when the movement just started.
    void collectFrameEvents(float from, float to, bool includeStart);
    void advance(float frames);
    // Poses every bone from the playhead (and the blend) and places the bones.
    void applyPose();
    void queueMovementEvent(MovementEventType type);
    void dispatchEvents();
    void dropPendingEvents();

    Armature* m_armature = nullptr;  // borrowed: the armature owns this animation
    std::shared_ptr<const AnimationData> m_data;
    const MovementData* m_movement = nullptr;  // inside m_data
    std::vector<const BoneTimeline*> m_timelines;  // by the armature's bone index
    float m_playhead = 0.f;
    bool m_playing = false;
    bool m_paused = false;
    bool m_complete = false;
    bool m_loop = false;
    bool m_startPending = false;  // events on the start frame are still to be sent
    float m_speedScale = 1.f;
    // Blending in from the pose held when the movement started.
    std::vector<BonePose> m_blendFrom;
    float m_blendFrames = 0.f;
    float m_blendDone = 0.f;
    std::vector<Event> m_events;
    MovementEventCallback m_movementCallback;
    FrameEventCallback m_frameCallback;
};

}  // namespace engine
