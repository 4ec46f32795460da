/*
 * Looks up bones, timelines and movements by exact name with a linear search, where the first
 * match wins.
 */
#include "engine/skeleton/SkeletonData.h"

namespace engine {

int ArmatureData::indexOfBone(const std::string& boneName) const {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName) return static_cast<int>(i);
    }
    return -1;
}

// The result points into `timelines`, so it is valid only while this movement lives. Null means no
// timeline names the bone.
const BoneTimeline* MovementData::timelineFor(const std::string& boneName) const {
    for (const BoneTimeline& t : timelines) {
        if (t.bone == boneName) return &t;
    }
    return nullptr;
}

int AnimationData::indexOfMovement(const std::string& movementName) const {
    for (std::size_t i = 0; i < movements.size(); ++i) {
        if (movements[i].name == movementName) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
