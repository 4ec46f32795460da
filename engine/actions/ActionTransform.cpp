/*
 * Animates a node's position, rotation and scale over time. Starting an action captures the node's
 * current value, and each update computes the new value from that start and the progress t, so the
 * result does not depend on how many steps came before. The "To" actions store an end value and
 * have no reverse, while the "By" actions store a change that can be negated or inverted. MoveBy
 * and JumpBy also shift their start when something else moves the node; the others overwrite such
 * changes at their next update.
 */
#include "engine/actions/ActionTransform.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
float lerp(float from, float to, float t) {
    // At t == 1 the end value is returned as is, because from + (to - from) can miss it by a
    // rounding error.
    return t == 1.f ? to : from + (to - from) * t;
}

// Height of the arcs at progress t: `jumps` parabolas, each 0 at its ends and `height` at its middle.
float jumpArc(float t, float height, int jumps) {
    // The fraction is the place within the current arc. With height 100 and 2 jumps, t = 0.125
    // gives 0.25 and a height of 75, t = 0.25 gives 0.5 and the peak of 100, and t = 0.5 gives 0,
    // back on the ground.
    float frac = std::fmod(t * static_cast<float>(jumps), 1.f);
    // fmod keeps the sign of its first argument, so a progress below 0 would otherwise yield a
    // negative fraction and an arc on the wrong side.
    if (frac < 0.f) frac += 1.f;
    return height * 4.f * frac * (1.f - frac);
}
}  // namespace

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createWithInit<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    m_delta = delta;
    // A negative or NaN duration is logged and replaced by 0 there, so init still succeeds.
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both start out equal, so the first update sees a shift of zero unless the node was moved in
    // between.
    m_startPosition = m_previousPosition = target ? target->getPosition() : Vec2();
}

void MoveBy::update(float t) {
    if (!m_target) return;
    // Whatever moved the node since our last update (another move-by, the game) is kept.
    m_startPosition += m_target->getPosition() - m_previousPosition;
    // With a delta of (100, 0) from (0, 0), t = 0.5 writes x = 50. If other code then adds 10, the
    // next update finds 60 against a remembered 50, moves the start to 10, and t = 1 ends at 110.
    Vec2 pos = m_startPosition + m_delta * t;
    m_target->setPosition(pos);
    // This must be the position just written; otherwise the next update would take our own
    // movement for someone else's and add it again.
    m_previousPosition = pos;
}

MoveBy* MoveBy::clone() const {
    // The captured start is not passed on; the copy takes its own when it is started.
    return MoveBy::create(m_duration, m_delta);
}
MoveBy* MoveBy::reverse() const {
    return MoveBy::create(m_duration, -m_delta);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createWithInit<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    m_end = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target ? target->getPosition() : Vec2();
}

void MoveTo::update(float t) {
    if (m_target) m_target->setPosition(Vec2(lerp(m_start.x, m_end.x, t), lerp(m_start.y, m_end.y, t)));
}

MoveTo* MoveTo::clone() const {
    return MoveTo::create(m_duration, m_end);
}
MoveTo* MoveTo::reverse() const {
    // The start is known only once the action runs on a target, so an unstarted action has no
    // position to return to.
    log("MoveTo has no reverse");
    return nullptr;
}

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    return createWithInit<RotateBy>(duration, deltaAngle);
}

bool RotateBy::init(float duration, float deltaAngle) {
    m_delta = deltaAngle;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target ? target->getRotation() : 0.f;
}

void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

RotateBy* RotateBy::clone() const {
    return RotateBy::create(m_duration, m_delta);
}
RotateBy* RotateBy::reverse() const {
    return RotateBy::create(m_duration, -m_delta);
}

RotateTo* RotateTo::create(float duration, float angle) {
    return createWithInit<RotateTo>(duration, angle);
}

bool RotateTo::init(float duration, float angle) {
    m_end = angle;
    return initWithDuration(duration);
}

// From 350 to 10 the raw difference is -340, which becomes +20, so the node turns through 360
// instead of going back almost a full circle. A difference of exactly 180 or -180 keeps its sign.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target ? target->getRotation() : 0.f;
    // The short way round: the difference is brought into [-180, 180].
    float diff = std::fmod(m_end - m_start, 360.f);
    if (diff > 180.f) diff -= 360.f;
    if (diff < -180.f) diff += 360.f;
    m_diff = diff;
}

void RotateTo::update(float t) {
    // The last step writes the requested angle itself: in the 350 to 10 case the sum would end at
    // 370, the same orientation but a different stored value.
    if (m_target) m_target->setRotation(t == 1.f ? m_end : m_start + m_diff * t);
}

RotateTo* RotateTo::clone() const {
    return RotateTo::create(m_duration, m_end);
}
RotateTo* RotateTo::reverse() const {
    log("RotateTo has no reverse");
    return nullptr;
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return createWithInit<ScaleTo>(duration, scale, scale);
}
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createWithInit<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    m_endX = scaleX;
    m_endY = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target ? target->getScaleX() : 1.f;
    m_startY = target ? target->getScaleY() : 1.f;
}

void ScaleTo::update(float t) {
    if (m_target) m_target->setScale(lerp(m_startX, m_endX, t), lerp(m_startY, m_endY, t));
}

ScaleTo* ScaleTo::clone() const {
    return ScaleTo::create(m_duration, m_endX, m_endY);
}
ScaleTo* ScaleTo::reverse() const {
    log("ScaleTo has no reverse");
    return nullptr;
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return createWithInit<ScaleBy>(duration, factor, factor);
}
ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createWithInit<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
    m_factorX = factorX;
    m_factorY = factorY;
    return initWithDuration(duration);
}

// The factors apply to the scale found here, so running the action twice with factor 2 gives four
// times the scale.
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target ? target->getScaleX() : 1.f;
    m_startY = target ? target->getScaleY() : 1.f;
}

void ScaleBy::update(float t) {
    if (m_target) {
        // The end is start times factor, per axis: from scale 2 with factor 1.5 it is 3, and t =
        // 0.5 gives 2.5.
        m_target->setScale(lerp(m_startX, m_startX * m_factorX, t), lerp(m_startY, m_startY * m_factorY, t));
    }
}

ScaleBy* ScaleBy::clone() const {
    return ScaleBy::create(m_duration, m_factorX, m_factorY);
}

ScaleBy* ScaleBy::reverse() const {
    // One zero factor is enough to refuse, since its inverse would be infinite and the original
    // scale cannot be recovered from 0.
    if (m_factorX == 0.f || m_factorY == 0.f) {
        log("ScaleBy by 0 has no reverse");
        return nullptr;
    }
    return ScaleBy::create(m_duration, 1.f / m_factorX, 1.f / m_factorY);
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createWithInit<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    m_delta = delta;
    m_height = height;
    // With 0 jumps the arc would stay flat, so at least one is enforced.
    if (jumps < 1) {
        log("JumpBy with %d jumps; using 1", jumps);
        jumps = 1;
    }
    m_jumps = jumps;
    return initWithDuration(duration);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startPosition = m_previousPosition = target ? target->getPosition() : Vec2();
}

void JumpBy::update(float t) {
    if (!m_target) return;
    // Same correction as in MoveBy: movement by others since the last update goes into the start.
    m_startPosition += m_target->getPosition() - m_previousPosition;
    float arc = t == 1.f ? 0.f : jumpArc(t, m_height, m_jumps);
    // The arc is added to y on top of the straight path. With delta (100, 0), height 40 and 2
    // jumps, t = 0.25 gives an offset of (25, 40).
    Vec2 pos = m_startPosition + Vec2(m_delta.x * t, m_delta.y * t + arc);
    m_target->setPosition(pos);
    m_previousPosition = pos;
}

JumpBy* JumpBy::clone() const {
    return JumpBy::create(m_duration, m_delta, m_height, m_jumps);
}
JumpBy* JumpBy::reverse() const {
    // The height keeps its sign, so the way back also rises rather than dips.
    return JumpBy::create(m_duration, -m_delta, m_height, m_jumps);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createWithInit<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    m_end = position;
    m_height = height;
    if (jumps < 1) {
        log("JumpTo with %d jumps; using 1", jumps);
        jumps = 1;
    }
    m_jumps = jumps;
    return initWithDuration(duration);
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target ? target->getPosition() : Vec2();
}

void JumpTo::update(float t) {
    if (!m_target) return;
    // Landing writes the end position directly, with neither arc nor interpolation involved.
    if (t == 1.f) {
        m_target->setPosition(m_end);
        return;
    }
    // From (0, 0) to (100, 20) with height 50 and 1 jump, t = 0.5 gives (50, 10) on the line plus
    // 50 of arc, so (50, 60).
    m_target->setPosition(
        Vec2(lerp(m_start.x, m_end.x, t), lerp(m_start.y, m_end.y, t) + jumpArc(t, m_height, m_jumps)));
}

JumpTo* JumpTo::clone() const {
    return JumpTo::create(m_duration, m_end, m_height, m_jumps);
}
JumpTo* JumpTo::reverse() const {
    log("JumpTo has no reverse");
    return nullptr;
}

}  // namespace engine
