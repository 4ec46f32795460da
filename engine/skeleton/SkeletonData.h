#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

// The contents of a skeleton (".ExportJson") file, as read. Plain values, immutable once read and
// shared (std::shared_ptr<const ...>) between the data manager and every armature built from it,
// so dropping a file never breaks an armature on stage.
//
// Units: positions in design points, rotations in degrees clockwise, times in frames.

// One picture a bone can show.
struct DisplayData {
    enum class Kind { Empty, SpriteFrame, Picture };
    Kind kind = Kind::Empty;
    // Sprite frame name (looked up in the sprite-frame cache) or picture file path.
    std::string name;
    // The picture's placement in bone space (its anchor sits on `position`).
    Vec2 position;
    Vec2 anchor{0.5f, 0.5f};
    float scaleX = 1.f;
    float scaleY = 1.f;
    float rotation = 0.f;
    // The picture's opacity when the armature is built (0 to 255).
    int opacity = 255;
};

// A bone in its bind pose.
struct BoneData {
    std::string name;
    std::string parent;  // empty for a root bone
    int z = 0;
    Vec2 position;  // in the parent bone's space (the armature's for a root bone)
    float scaleX = 1.f;
    float scaleY = 1.f;
    float rotation = 0.f;
    std::vector<DisplayData> displays;
    // Shown at creation; -1 shows nothing.
    int displayIndex = -1;
};

struct ArmatureData {
    std::string name;
    // Parents come before their children; otherwise in file order.
    std::vector<BoneData> bones;

    // Index into `bones`, or -1.
    int indexOfBone(const std::string& boneName) const;
};

// A key frame of one bone. Transform values are relative to the bind pose: the position is
// added, the scale multiplied, the rotation added. Opacity, display index and visibility are
// optional: a timeline drives only what its key frames name.
struct KeyFrame {
    int frame = 0;
    // Interpolate towards the next key frame (else hold this one until it).
    bool tween = true;
    Vec2 position;
    float scaleX = 1.f;
    float scaleY = 1.f;
    float rotation = 0.f;
    bool hasOpacity = false;
    int opacity = 255;
    bool hasDisplayIndex = false;
    int displayIndex = 0;  // -1: no display
    bool hasVisible = false;
    bool visible = true;
};

struct BoneTimeline {
    std::string bone;
    // Ascending, distinct frames; never empty.
    std::vector<KeyFrame> frames;
};

struct FrameEventData {
    std::string bone;
    std::string name;
    int frame = 0;
};

struct MovementData {
    std::string name;
    // Length in frames: the playhead runs from 0 to `duration`.
    int duration = 0;
    // Frames per second at speed scale 1.
    float frameRate = 60.f;
    bool loop = false;
    // Frames over which the pose blends in from the previous movement.
    int durationTo = 0;
    std::vector<BoneTimeline> timelines;
    // Ascending by frame (file order among equal frames).
    std::vector<FrameEventData> events;

    const BoneTimeline* timelineFor(const std::string& boneName) const;
};

// The movements of the armature of the same name.
struct AnimationData {
    std::string name;
    std::vector<MovementData> movements;

    // Index into `movements`, or -1.
    int indexOfMovement(const std::string& movementName) const;
};

// Everything one skeleton file holds.
struct SkeletonFileData {
    // ".plist" sheets to load into the sprite-frame cache (each with its texture).
    std::vector<std::string> sheets;
    // Picture files to load into the texture cache.
    std::vector<std::string> pictures;
    std::vector<std::shared_ptr<const ArmatureData>> armatures;
    std::vector<std::shared_ptr<const AnimationData>> animations;
};

}  // namespace engine
