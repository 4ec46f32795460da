/*
 * Turns a bone's key frames into a pose for a given moment, and mixes two poses. sampleTimeline
 * finds the key frames around the moment and tweens between them, while blend works on finished
 * poses and knows nothing of key frames.
 */
#include "engine/skeleton/BonePose.h"

#include <algorithm>

namespace engine {

namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }

BonePose poseOf(const KeyFrame& k) {
    BonePose p;
    p.position = k.position;
    p.scaleX = k.scaleX;
    p.scaleY = k.scaleY;
    p.rotation = k.rotation;
    p.hasOpacity = k.hasOpacity;
    p.opacity = static_cast<float>(k.opacity);
    p.hasDisplayIndex = k.hasDisplayIndex;
    p.displayIndex = k.displayIndex;
    p.hasVisible = k.hasVisible;
    p.visible = k.visible;
    return p;
}

}  // namespace

// Opacity is mixed only when both poses set it; otherwise the value from `to` applies at once.
BonePose BonePose::blend(const BonePose& from, const BonePose& to, float t) {
    BonePose p = to;
    p.position = Vec2(lerp(from.position.x, to.position.x, t), lerp(from.position.y, to.position.y, t));
    p.scaleX = lerp(from.scaleX, to.scaleX, t);
    p.scaleY = lerp(from.scaleY, to.scaleY, t);
    // Rotation follows the numbers, not the shorter way round: halfway from 170 to -170 is 0.
    p.rotation = lerp(from.rotation, to.rotation, t);
    if (from.hasOpacity && to.hasOpacity) p.opacity = lerp(from.opacity, to.opacity, t);
    return p;
}

BonePose sampleTimeline(const BoneTimeline& timeline, float frame) {
    const std::vector<KeyFrame>& keys = timeline.frames;
    if (keys.empty()) return BonePose();
    // The last key frame at or before `frame`.
    auto after = std::upper_bound(keys.begin(), keys.end(), frame,
                                  [](float f, const KeyFrame& k) { return f < static_cast<float>(k.frame); });
    // Also covers a timeline with a single key frame that lies ahead of `frame`.
    if (after == keys.begin()) return poseOf(keys.front());
    const KeyFrame& k0 = *(after - 1);
    BonePose p = poseOf(k0);
    if (after == keys.end() || !k0.tween) return p;
    const KeyFrame& k1 = *after;
    // Key frames have distinct, ascending frames, so the divisor is above zero. With keys at 10
    // and 20, frame 12.5 gives t = 0.25, and a position going from 0 to 40 reads 10.
    const float t = (frame - static_cast<float>(k0.frame)) / static_cast<float>(k1.frame - k0.frame);
    BonePose target = poseOf(k1);
    p.position = Vec2(lerp(p.position.x, target.position.x, t), lerp(p.position.y, target.position.y, t));
    p.scaleX = lerp(p.scaleX, target.scaleX, t);
    p.scaleY = lerp(p.scaleY, target.scaleY, t);
    p.rotation = lerp(p.rotation, target.rotation, t);
    // Opacity tweens only between two key frames that both set it.
    if (k0.hasOpacity && k1.hasOpacity) p.opacity = lerp(p.opacity, target.opacity, t);
    return p;
}

}  // namespace engine
