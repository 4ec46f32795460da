/*
 * Turns elapsed time into bone poses and events. update converts seconds to frames, advance moves
 * the playhead and queues the events it passes, applyPose samples the timelines and places the
 * bones, and dispatchEvents calls the handlers last, when the playhead and pose are settled. play
 * and gotoAndPause apply their pose at once, outside update. m_movement and m_timelines point into
 * m_data, which this object holds on to. Once the armature is destroyed m_armature is null, and
 * play and update do nothing.
 */
#include "engine/skeleton/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/skeleton/Armature.h"

namespace engine {

namespace {

// More loops than this in one update (a huge step or speed) are skipped without their events.
constexpr int kMaxLoopsPerUpdate = 64;

// getCurrentMovementID returns a reference, so the case without a movement needs a string that
// outlives the call.
const std::string kNoMovement;

}  // namespace

// One entry of the queue for both kinds of event; isFrameEvent tells which fields count. The bone
// is retained, so it is still valid when its handler runs.
struct ArmatureAnimation::Event {
    bool isFrameEvent = false;
    MovementEventType type = MovementEventType::START;
    std::string movementID;
    RefPtr<Bone> bone;
    std::string name;
    int originFrame = 0;
    int currentFrame = 0;
};

ArmatureAnimation::ArmatureAnimation() = default;
ArmatureAnimation::~ArmatureAnimation() = default;

bool ArmatureAnimation::initWithArmature(Armature* armature, std::shared_ptr<const AnimationData> data) {
    m_armature = armature;
    m_data = std::move(data);
    return m_armature && m_data;
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    return m_movement ? m_movement->name : kNoMovement;
}

int ArmatureAnimation::getMovementCount() const { return static_cast<int>(m_data->movements.size()); }

int ArmatureAnimation::getCurrentFrameIndex() const { return static_cast<int>(std::floor(m_playhead)); }

int ArmatureAnimation::getRawDuration() const { return m_movement ? m_movement->duration : 0; }

void ArmatureAnimation::play(const std::string& name, int durationTo, int loop) {
    if (!m_armature) return;
    const int index = m_data->indexOfMovement(name);
    if (index < 0) {
        log("Armature \"%s\" has no movement \"%s\"", m_armature->getName().c_str(), name.c_str());
        return;
    }
    const MovementData& movement = m_data->movements[static_cast<std::size_t>(index)];
    const std::vector<Bone*>& bones = m_armature->getBones();

    const int blend = durationTo < 0 ? movement.durationTo : durationTo;
    m_blendFrom.clear();
    m_blendFrames = m_blendDone = 0.f;
    // The poses are copied before applyPose below overwrites them. A play during an unfinished
    // blend therefore starts from the bones' mixed pose. The first play has nothing to blend from
    // and shows its pose directly.
    if (blend > 0 && m_movement) {
        for (const Bone* bone : bones) m_blendFrom.push_back(bone->getAnimationPose());
        m_blendFrames = static_cast<float>(blend);
    }

    m_movement = &movement;
    m_timelines.assign(bones.size(), nullptr);
    // Entries follow the order of the bones, because applyPose pairs the two by index; a null
    // entry gives that bone the default pose.
    for (std::size_t i = 0; i < bones.size(); ++i) m_timelines[i] = movement.timelineFor(bones[i]->getName());
    m_loop = loop < 0 ? movement.loop : loop > 0;
    m_playhead = 0.f;
    m_playing = true;
    m_paused = false;
    m_complete = false;
    m_startPending = true;
    for (Bone* bone : bones) bone->resetTimelineState();
    applyPose();
    // Only queued here: a play made inside a handler adds to the fresh queue, so its START goes
    // out with the next update.
    queueMovementEvent(MovementEventType::START);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    if (!m_armature) return;
    if (index < 0 || index >= getMovementCount()) {
        log("Armature \"%s\" has no movement at index %d", m_armature->getName().c_str(), index);
        return;
    }
    play(m_data->movements[static_cast<std::size_t>(index)].name, durationTo, loop);
}

void ArmatureAnimation::pause() { m_paused = true; }

void ArmatureAnimation::resume() { m_paused = false; }

void ArmatureAnimation::gotoAndPause(int frame) {
    if (!m_movement) {
        log("gotoAndPause(%d): no movement is playing", frame);
        return;
    }
    // With a duration of 30, frame 45 becomes 30 and -3 becomes 0. Playing on from 30 without
    // looping sends COMPLETE at the next update.
    m_playhead = static_cast<float>(std::max(0, std::min(frame, m_movement->duration)));
    // Set even after a completed or stopped movement, so that gotoAndPlay only has to lift the
    // pause.
    m_playing = true;
    m_complete = false;
    m_paused = true;
    m_startPending = false;
    m_blendFrom.clear();
    m_blendFrames = 0.f;
    applyPose();
}

void ArmatureAnimation::gotoAndPlay(int frame) {
    gotoAndPause(frame);
    if (m_movement) m_paused = false;
}

void ArmatureAnimation::stop() {
    if (!m_movement) return;
    gotoAndPause(0);
    // This has to follow gotoAndPause, which marks the movement as playing and paused.
    m_playing = false;
    m_paused = false;
}

void ArmatureAnimation::setSpeedScale(float scale) { m_speedScale = scale > 0.f ? scale : 0.f; }

void ArmatureAnimation::queueMovementEvent(MovementEventType type) {
    Event e;
    e.type = type;
    e.movementID = m_movement ? m_movement->name : std::string();
    m_events.push_back(std::move(e));
}

void ArmatureAnimation::collectFrameEvents(float from, float to, bool includeStart) {
    for (const FrameEventData& fe : m_movement->events) {
        const float f = static_cast<float>(fe.frame);
        // Ending the scan here relies on the events being sorted by frame.
        if (f > to) break;
        // The open start keeps neighbouring updates from sending an event twice: one on frame 5
        // goes out with the step from 3.5 to 5, not with the step from 5 to 6.2.
        if (f < from || (f == from && !includeStart)) continue;
        Bone* bone = m_armature->getBone(fe.bone);
        if (!bone) continue;
        Event e;
        e.isFrameEvent = true;
        e.bone = RefPtr<Bone>(bone);
        e.name = fe.name;
        e.originFrame = fe.frame;
        // For an event on frame 5 and a step ending at 7.8 the handler gets 5 as origin and 7 as
        // current frame.
        e.currentFrame = static_cast<int>(std::floor(to));
        m_events.push_back(std::move(e));
    }
}

// Needs a current movement. A negative step counts as 0, so the playhead does not run backwards.
void ArmatureAnimation::advance(float frames) {
    const float duration = static_cast<float>(m_movement->duration);
    float from = m_playhead;
    float to = from + std::max(0.f, frames);
    bool start = m_startPending;
    m_startPending = false;
    if (m_blendFrames > 0.f) {
        // The blend counts the same scaled frames as the playhead, so the speed scale stretches or
        // shortens it too.
        m_blendDone += std::max(0.f, frames);
        if (m_blendDone >= m_blendFrames) {
            m_blendFrames = 0.f;
            m_blendFrom.clear();
        }
    }

    // Zero length must be dealt with here, since the loop below would subtract nothing and then
    // take a remainder by zero.
    if (!m_loop || duration <= 0.f) {
        // A looping movement of no length is a still pose: nothing more ever happens in it.
        if (to >= duration) {
            collectFrameEvents(from, duration, start);
            m_playhead = duration;
            if (!m_loop) {
                m_playing = false;
                m_complete = true;
                queueMovementEvent(MovementEventType::COMPLETE);
            }
        } else {
            collectFrameEvents(from, to, start);
            m_playhead = to;
        }
        return;
    }

    int loops = 0;
    // With duration 30, a step of 35 from frame 28 makes to 63. The passes cover (28, 30] and [0,
    // 30], each followed by LOOP_COMPLETE, and [0, 3] is left for the call after the loop. Landing
    // exactly on 30 wraps to 0.
    while (to >= duration) {
        collectFrameEvents(from, duration, start);
        queueMovementEvent(MovementEventType::LOOP_COMPLETE);
        // Frame 0 of the next loop is the same instant as the end of this one.
        to -= duration;
        from = 0.f;
        start = true;
        if (++loops >= kMaxLoopsPerUpdate) {
            // The remainder keeps the position within the loop: with duration 10 and to at 1005,
            // 64 passes leave 365, which becomes 5.
            to = std::fmod(to, duration);
            break;
        }
    }
    collectFrameEvents(from, to, start);
    m_playhead = to;
}

void ArmatureAnimation::applyPose() {
    const std::vector<Bone*>& bones = m_armature->getBones();
    // With 4 of 10 blend frames done k is 0.4; without a blend, or after one, it is 1 and the
    // sampled pose is used unmixed.
    const float k = m_blendFrames > 0.f ? std::min(1.f, m_blendDone / m_blendFrames) : 1.f;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const BoneTimeline* timeline = i < m_timelines.size() ? m_timelines[i] : nullptr;
        BonePose pose = timeline ? sampleTimeline(*timeline, m_playhead) : BonePose();
        if (k < 1.f && i < m_blendFrom.size()) pose = BonePose::blend(m_blendFrom[i], pose, k);
        bones[i]->setAnimationPose(pose);
    }
    m_armature->updateBoneTransforms();
}

void ArmatureAnimation::update(float dt) {
    if (!m_armature) return;
    // Handlers may remove or destroy the armature; both stay alive until this update returns.
    RefPtr<Armature> keepArmature(m_armature);
    RefPtr<ArmatureAnimation> keepSelf(this);
    if (m_movement && m_playing && !m_paused) {
        advance(dt * m_movement->frameRate * m_speedScale);
        applyPose();
    }
    // Runs even when paused or stopped, so the START of a movement paused right after play is
    // still sent.
    dispatchEvents();
}

void ArmatureAnimation::dispatchEvents() {
    if (m_events.empty()) return;
    std::vector<Event> events;
    // Handlers can queue new events while this loop runs; the swap keeps them out of the list
    // being walked.
    events.swap(m_events);
    for (Event& e : events) {
        if (!m_armature || !m_armature->isRunning()) break;
        // Copies: a handler may replace or clear itself while it runs.
        if (e.isFrameEvent) {
            FrameEventCallback callback = m_frameCallback;
            if (callback) callback(e.bone.get(), e.name, e.originFrame, e.currentFrame);
        } else {
            MovementEventCallback callback = m_movementCallback;
            if (callback) callback(m_armature, e.type, e.movementID);
        }
    }
}

// Reaches only events still queued. Those dispatchEvents has already taken are ended by its
// isRunning check.
void ArmatureAnimation::dropPendingEvents() { m_events.clear(); }

}  // namespace engine
