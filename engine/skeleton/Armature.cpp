/*
 * Builds a node tree of bones from loaded data and drives it through an animation object. init
 * creates the bones under m_boneRoot, then the animation, places the bones once and only then
 * measures them for the content size and anchor. Later the animation writes the bone poses and
 * calls updateBoneTransforms, which relies on m_bones listing parents first. The scheduler's
 * target is the animation, not this node, so onEnter, onExit, pause and resume have to pass their
 * state on to it.
 */
#include "engine/skeleton/Armature.h"

#include <new>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/skeleton/ArmatureDataManager.h"

namespace engine {

namespace {

// `node`'s content rect in the space of `ancestor` (exclusive), or in its parent's space too
// when `withAncestor` is set.
Rect boxIn(const Node* node, const Node* ancestor, bool withAncestor) {
    AffineTransform t = node->getNodeToParentTransform();
    // At the start of each pass t maps the node's space to that of n, and the pass adds one more
    // level. If the ancestor were not on the chain, the walk would run to the top of the tree.
    for (const Node* n = node->getParent(); n && n != ancestor; n = n->getParent()) {
        t = n->getNodeToParentTransform().concat(t);
    }
    if (withAncestor) t = ancestor->getNodeToParentTransform().concat(t);
    const Size& s = node->getContentSize();
    return t.apply(Rect(0.f, 0.f, s.width, s.height));
}

// The display a bounding box counts: shown, visible, on a visible bone, with some size.
const Node* countedDisplay(const Bone* bone) {
    if (!bone->isVisible()) return nullptr;
    const Node* d = bone->getDisplayRenderNode();
    if (!d || !d->isVisible()) return nullptr;
    const Size& s = d->getContentSize();
    // One side above zero is enough: 10 by 0 counts, 0 by 0 does not, so an empty display cannot
    // pull the box towards its position.
    return s.width > 0.f || s.height > 0.f ? d : nullptr;
}

}  // namespace

Armature* Armature::create(const std::string& name) {
    Armature* armature = new (std::nothrow) Armature();
    if (armature && armature->init(name)) {
        armature->autorelease();
        return armature;
    }
    delete armature;
    return nullptr;
}

Armature::Armature() = default;

Armature::~Armature() {
    if (m_animation) {
        // The scheduled function holds a raw pointer to the animation, so it has to go before the
        // release below.
        if (m_updateScheduled) {
            if (Scheduler* s = Director::getInstance()->getScheduler()) s->unscheduleUpdate(m_animation);
        }
        // Someone else may still hold the animation; with a null armature its play and update
        // return at once.
        m_animation->m_armature = nullptr;
        m_animation->release();
    }
}

bool Armature::init(const std::string& name) {
    if (!Node::init()) return false;
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    m_data = manager->getArmatureData(name);
    if (!m_data) {
        log("Armature \"%s\" is not loaded", name.c_str());
        return false;
    }
    setName(name);
    m_boneRoot = Node::create();
    if (!m_boneRoot) return false;
    addChild(m_boneRoot);

    std::vector<Bone*> built;
    for (const BoneData& data : m_data->bones) {
        Bone* bone = new (std::nothrow) Bone();
        if (!bone || !bone->initWithData(&data, m_data, nullptr)) {
            delete bone;
            return false;
        }
        bone->autorelease();
        // Parents come first in the data, so the parent is already built.
        auto parent = m_boneDic.find(data.parent);
        bone->m_parentBone = parent == m_boneDic.end() ? nullptr : parent->second;
        // Frame nodes are siblings whatever the bone hierarchy, so data.z orders them across the
        // whole armature.
        m_boneRoot->addChild(bone->getFrameNode(), data.z);
        m_bones.push_back(bone);
        m_boneDic[data.name] = bone;
    }

    std::shared_ptr<const AnimationData> animation = manager->getAnimationData(name);
    // A name without animation data gets an empty set, so the animation's m_data is not null and
    // play only logs an unknown movement.
    if (!animation) animation = std::make_shared<AnimationData>();
    m_animation = new (std::nothrow) ArmatureAnimation();
    if (!m_animation || !m_animation->initWithArmature(this, animation)) return false;

    for (Bone* bone : m_bones) bone->m_armature = this;
    updateBoneTransforms();

    // The content is the bind-pose box; the default anchor sits on the bones' origin.
    const Rect box = displayBoxInBoneSpace();
    setContentSize(box.size);
    const float w = box.size.width, h = box.size.height;
    // A box from (-30, 0) sized 60 by 120 gives offset (30, 0) and anchor (0.5, 0): the box starts
    // at the content's corner and the anchor falls on the bones' origin. A side of zero keeps its
    // offset and anchor at 0, which avoids dividing by it.
    const Vec2 offset(w > 0.f ? -box.origin.x : 0.f, h > 0.f ? -box.origin.y : 0.f);
    m_boneRoot->setPosition(offset);
    setAnchorPoint(Vec2(w > 0.f ? offset.x / w : 0.f, h > 0.f ? offset.y / h : 0.f));
    return true;
}

Bone* Armature::getBone(const std::string& name) const {
    auto it = m_boneDic.find(name);
    return it == m_boneDic.end() ? nullptr : it->second;
}

void Armature::updateBoneTransforms() {
    for (Bone* bone : m_bones) bone->updateFrames();
}

Rect Armature::displayBoxInBoneSpace() const {
    bool any = false;
    Rect box;
    for (const Bone* bone : m_bones) {
        const Node* d = countedDisplay(bone);
        if (!d) continue;
        const Rect r = boxIn(d, m_boneRoot, false);
        // The first rect replaces the default box instead of joining it, so the result covers
        // displays only.
        box = any ? box.unionWithRect(r) : r;
        any = true;
    }
    return box;
}

Rect Armature::getBoundingBox() const {
    bool any = false;
    Rect box;
    for (const Bone* bone : m_bones) {
        const Node* d = countedDisplay(bone);
        if (!d) continue;
        const Rect r = boxIn(d, this, true);
        box = any ? box.unionWithRect(r) : r;
        any = true;
    }
    return any ? box : Rect(getPosition(), Size());
}

void Armature::onEnter() {
    if (!m_updateScheduled) {
        ArmatureAnimation* animation = m_animation;
        getScheduler()->scheduleUpdate(animation, Scheduler::PRIORITY_SYSTEM, false,
                                       [animation](float dt) { animation->update(dt); });
        m_updateScheduled = true;
    }
    Node::onEnter();
}

void Armature::onExit() {
    Node::onExit();
    if (m_updateScheduled) {
        getScheduler()->unscheduleUpdate(m_animation);
        m_updateScheduled = false;
    }
    // Events not yet sent belong to the stage this armature left.
    m_animation->dropPendingEvents();
}

void Armature::pause() {
    Node::pause();
    // This stops the update itself, so queued events wait too; ArmatureAnimation::pause only holds
    // the playhead and still lets events go out.
    if (m_updateScheduled) getScheduler()->pauseTarget(m_animation);
}

void Armature::resume() {
    Node::resume();
    if (m_updateScheduled) getScheduler()->resumeTarget(m_animation);
}

}  // namespace engine
