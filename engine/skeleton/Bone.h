#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/skeleton/BonePose.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class Armature;

// One bone of an armature. A Bone is a node: its own position, scale, rotation, visibility and
// actions belong to the game and combine with the animation (position added in the parent
// bone's space, scale multiplied, rotation added), and its children bones follow it.
//
// In the node tree a bone sits inside two frame nodes that carry its parent bones and the
// animated position; its display hangs below it in a node that carries the animated rotation and
// scale. So a display's node-to-world transform, world box and space conversions are always
// current, without waiting for a frame.
//
// Lifetime: a bone lives as long as its armature (the armature's tree holds it).
class Bone : public Node {
public:
    const BoneData& getBoneData() const { return *m_data; }
    // The armature this bone belongs to (borrowed), and the parent bone or null.
    Armature* getArmature() const { return m_armature; }
    Bone* getParentBone() const { return m_parentBone; }

    // The display node shown now: a Skin for a frame or picture display, else a plain node;
    // null when the bone shows nothing (display index -1 or no displays).
    Node* getDisplayRenderNode() const;
    int getDisplayIndex() const { return m_displayIndex; }
    std::size_t getDisplayCount() const { return m_displays.size(); }
    // Any display node of the bone by index (null when out of range). Each keeps its own state
    // (opacity, visibility, texture) while other displays are shown.
    Node* getDisplayNode(int index) const;
    // Shows display `index` (-1: none). With `force`, the animation no longer changes this bone's
    // display until a call without force.
    void changeDisplayWithIndex(int index, bool force);
    bool isDisplayForced() const { return m_forceDisplay; }

    // The current display's box in world space; a zero rect at the bone's world origin without one.
    Rect getDisplayWorldBox() const;
    // Bone space (where displays and child bones are placed) to the armature's space.
    AffineTransform getNodeToArmatureTransform() const;
    // The animated values now, relative to the bind pose.
    const BonePose& getAnimationPose() const { return m_pose; }

    void setPosition(const Vec2& pos) override;
    using Node::setPosition;
    void setScale(float scale) override;
    void setScale(float scaleX, float scaleY) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setRotation(float degrees) override;

    ~Bone() override;

private:
    friend class Armature;
    friend class ArmatureAnimation;

    Bone();
    // Builds the bone, its frame nodes and its displays.
    bool initWithData(const BoneData* data, std::shared_ptr<const ArmatureData> owner, Armature* armature);
    // The outermost frame node: what the armature adds to its tree.
    Node* getFrameNode() const { return m_outerFrame; }
    // Applies the display values of a new pose when they differ from what the timeline last set,
    // so what the game set on a display stays until the timeline itself changes it.
    void setAnimationPose(const BonePose& pose);
    // The next pose applies every display value it names (a new movement starts).
    void resetTimelineState();
    // Swaps the display node in the tree (index already checked).
    void showDisplay(int index);
    // Places the frame nodes from the parent bone's space and the pose. Parents first.
    void updateFrames();
    void userTransformChanged();

    std::shared_ptr<const ArmatureData> m_owner;  // keeps m_data alive
    const BoneData* m_data = nullptr;
    Armature* m_armature = nullptr;
    Bone* m_parentBone = nullptr;
    // Borrowed: the armature's tree holds m_outerFrame, which holds m_innerFrame, which holds this
    // bone. Together they carry the parent bones and the animated position.
    Node* m_outerFrame = nullptr;
    Node* m_innerFrame = nullptr;
    Node* m_displayFrame = nullptr;  // child of this bone: the animated rotation and scale
    std::vector<RefPtr<Node>> m_displays;
    int m_displayIndex = -1;
    bool m_forceDisplay = false;
    BonePose m_pose;
    // What the timeline last applied; unknown after resetTimelineState.
    bool m_timelineDisplayKnown = false;
    int m_timelineDisplay = 0;
    bool m_timelineOpacityKnown = false;
    int m_timelineOpacity = 255;
    bool m_timelineVisibleKnown = false;
    bool m_timelineVisible = true;
};

}  // namespace engine
