#pragma once

#include "engine/base/Geometry.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

// A bone's animated values at one instant, relative to its bind pose (position added, scale
// multiplied, rotation added), plus the optional display values the timeline drives.
struct BonePose {
    Vec2 position;
    float scaleX = 1.f;
    float scaleY = 1.f;
    float rotation = 0.f;
    bool hasOpacity = false;
    float opacity = 255.f;
    bool hasDisplayIndex = false;
    int displayIndex = 0;
    bool hasVisible = false;
    bool visible = true;

    // Transform values blended towards `to` by t in [0, 1]; the display values are taken from `to`.
    static BonePose blend(const BonePose& from, const BonePose& to, float t);
};

// The pose of a timeline at `frame` (fractional). Before the first key frame the first one holds,
// after the last the last one; between two, a key frame with `tween` interpolates linearly to the
// next, else it holds. Display index and visibility always come from the key frame at or before
// `frame` (the first one before it).
BonePose sampleTimeline(const BoneTimeline& timeline, float frame);

}  // namespace engine
