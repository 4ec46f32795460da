#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/MovementEventType.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/Skin.h"

namespace engine {

// A skeletal animation node built from the data loaded under its name (ArmatureDataManager).
// It holds its own reference to that data, so removing the file later does not affect it.
//
// Placement: the bones' space has its origin at the armature's position. The content size is
// the box of the displays in the bind pose, and the default anchor point lies on the bones'
// origin, so setting another anchor (for example (0.5, 1)) places that point of the box at the
// position.
//
// Bones are in the tree at once: right after create, placement and play every display's world
// box is current.
class Armature : public Node {
public:
    // Null when no data of that name is loaded.
    static Armature* create(const std::string& name);
    using Node::init;
    virtual bool init(const std::string& name);
    ~Armature() override;

    ArmatureAnimation* getAnimation() const { return m_animation; }
    // Null when the armature has no bone of that name.
    Bone* getBone(const std::string& name) const;
    // Every bone by name (borrowed pointers; the bones live as long as the armature).
    const std::map<std::string, Bone*>& getBoneDic() const { return m_boneDic; }
    // Parents before children.
    const std::vector<Bone*>& getBones() const { return m_bones; }
    const ArmatureData& getArmatureData() const { return *m_data; }

    // The box, in the parent's space, of the displays of visible bones that are themselves
    // visible; a zero-size rect at the position when none is.
    Rect getBoundingBox() const override;

    void onEnter() override;
    void onExit() override;
    void pause() override;
    void resume() override;

    // Places every bone from its pose and its own transform (after a pose or a bone changed).
    void updateBoneTransforms();

protected:
    Armature();

private:
    // The bind-pose box of the displays in the bones' space.
    Rect displayBoxInBoneSpace() const;

    std::shared_ptr<const ArmatureData> m_data;
    Node* m_boneRoot = nullptr;  // child of this node; its children are the bones' frame nodes
    std::vector<Bone*> m_bones;  // borrowed (the tree holds them), parents first
    std::map<std::string, Bone*> m_boneDic;
    ArmatureAnimation* m_animation = nullptr;  // retained
    bool m_updateScheduled = false;
};

}  // namespace engine
