/*
 * Builds each bone as a chain of nodes and keeps that chain in step with the animated pose and
 * with what the game sets on the bone. initWithData nests outer frame, inner frame, bone and
 * display frame, and creates the displays. A pose is then applied in two steps: setAnimationPose
 * stores it and passes on display changes, and updateFrames turns it into node transforms. A child
 * bone's frames hold a copy of its parent's transforms, so parents must be placed first, and a
 * transform setter called by the game has to trigger a new placement through the armature.
 */
#include "engine/skeleton/Bone.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Skin.h"

namespace engine {

namespace {

constexpr float kDegrees = 57.29577951308232f;

// Sets two nested plain nodes so that outer * inner == m (any affine transform): the outer one
// takes the translation, a rotation and the two scales, the inner one a second rotation (the
// singular value decomposition of the linear part). Rotations are clockwise, as nodes use them.
void placeFrames(Node* outer, Node* inner, const AffineTransform& m) {
    // For a plain scale with a = 2 and d = 3, q is 2.5 and r is 0.5, so the scales become 3 and 2
    // with phi 90 and theta -90 degrees: the outer node scales along turned axes and the inner
    // node turns the content back.
    const float e = (m.a + m.d) * 0.5f, f = (m.a - m.d) * 0.5f;
    const float g = (m.b + m.c) * 0.5f, h = (m.b - m.c) * 0.5f;
    const float q = std::sqrt(e * e + h * h), r = std::sqrt(f * f + g * g);
    const float a1 = std::atan2(g, f), a2 = std::atan2(h, e);
    const float theta = (a2 - a1) * 0.5f, phi = (a2 + a1) * 0.5f;
    outer->setPosition(Vec2(m.tx, m.ty));
    outer->setRotation(-phi * kDegrees);
    // q - r is negative when m mirrors (negative determinant), so a flip is carried as a negative
    // y scale.
    outer->setScale(q + r, q - r);
    inner->setRotation(-theta * kDegrees);
}

Node* makeDisplay(const DisplayData& d, const std::string& boneName) {
    Node* node = nullptr;
    switch (d.kind) {
        case DisplayData::Kind::Empty:
            return nullptr;
        case DisplayData::Kind::SpriteFrame:
            node = Skin::createWithSpriteFrameName(d.name);
            break;
        case DisplayData::Kind::Picture:
            node = Skin::create(d.name);
            break;
    }
    // A blank Skin takes the place of a missing picture, so its display index still yields a node,
    // and the placement and opacity below still apply.
    if (!node) {
        log("Bone \"%s\": display \"%s\" is missing; it shows nothing", boneName.c_str(), d.name.c_str());
        node = Skin::create();
    }
    if (!node) return nullptr;
    node->setAnchorPoint(d.anchor);
    node->setPosition(d.position);
    node->setScale(d.scaleX, d.scaleY);
    node->setRotation(d.rotation);
    node->setOpacity(static_cast<std::uint8_t>(d.opacity));
    return node;
}

}  // namespace

Bone::Bone() = default;

Bone::~Bone() {
    // A display retained elsewhere can outlive the bone, so its pointer back to the bone is
    // cleared.
    for (auto& d : m_displays) {
        if (auto* skin = dynamic_cast<Skin*>(d.get())) skin->setBone(nullptr);
    }
}

bool Bone::initWithData(const BoneData* data, std::shared_ptr<const ArmatureData> owner, Armature* armature) {
    if (!data || !Node::init()) return false;
    m_owner = std::move(owner);
    m_data = data;
    setName(data->name);
    m_outerFrame = Node::create();
    m_innerFrame = Node::create();
    m_displayFrame = Node::create();
    if (!m_outerFrame || !m_innerFrame || !m_displayFrame) return false;
    m_outerFrame->addChild(m_innerFrame);
    m_innerFrame->addChild(this);
    addChild(m_displayFrame);
    for (const DisplayData& d : data->displays) {
        Node* node = makeDisplay(d, data->name);
        if (auto* skin = dynamic_cast<Skin*>(node)) skin->setBone(this);
        // Null is stored for an Empty display too, which keeps positions in m_displays equal to
        // the display indexes in the data.
        m_displays.emplace_back(node);
    }
    const int index = data->displayIndex;
    if (index >= 0 && index < static_cast<int>(m_displays.size()) && m_displays[index]) {
        m_displayFrame->addChild(m_displays[index].get());
    }
    // The size is cast to int because a comparison with an unsigned size would turn -1 into a huge
    // number. An index past the end becomes -1.
    m_displayIndex = index < static_cast<int>(m_displays.size()) ? index : -1;
    // Set last: the transform setters above must not reach the armature while it is being built.
    m_armature = armature;
    return true;
}

Node* Bone::getDisplayNode(int index) const {
    if (index < 0 || index >= static_cast<int>(m_displays.size())) return nullptr;
    return m_displays[static_cast<std::size_t>(index)].get();
}

Node* Bone::getDisplayRenderNode() const { return getDisplayNode(m_displayIndex); }

void Bone::changeDisplayWithIndex(int index, bool force) {
    if (index < -1 || index >= static_cast<int>(m_displays.size())) {
        log("Bone \"%s\" has no display %d", getName().c_str(), index);
        return;
    }
    // Stored even if `index` is already shown, so a call can change the force alone. A rejected
    // index leaves both the force and the display as they were.
    m_forceDisplay = force;
    showDisplay(index);
}

void Bone::showDisplay(int index) {
    if (index == m_displayIndex) return;
    // Must run before m_displayIndex changes, because getDisplayRenderNode reads it. m_displays
    // still holds the removed node, so it can be shown again later.
    if (Node* old = getDisplayRenderNode()) old->removeFromParentAndCleanup(false);
    m_displayIndex = index;
    Node* shown = getDisplayRenderNode();
    if (!shown) return;
    m_displayFrame->addChild(shown);
    // What the timeline drives follows it onto the new display.
    if (m_timelineVisibleKnown) shown->setVisible(m_timelineVisible);
    if (m_timelineOpacityKnown) shown->setOpacity(static_cast<std::uint8_t>(m_timelineOpacity));
}

Rect Bone::getDisplayWorldBox() const {
    const Node* d = getDisplayRenderNode();
    if (!d) return Rect(m_displayFrame->convertToWorldSpace(Vec2()), Size());
    const Size& s = d->getContentSize();
    return d->getNodeToWorldTransform().apply(Rect(0.f, 0.f, s.width, s.height));
}

AffineTransform Bone::getNodeToArmatureTransform() const {
    AffineTransform t = m_displayFrame->getNodeToParentTransform();
    // Walks up from the display frame, putting each parent's transform outside the result so far.
    // The armature's own transform is left out.
    for (const Node* n = this; n && n != m_armature; n = n->getParent()) t = n->getNodeToParentTransform().concat(t);
    return t;
}

void Bone::setAnimationPose(const BonePose& pose) {
    m_pose = pose;
    // Compares with the timeline's last value, not with the display on show: if the timeline set 0
    // and the game then shows 1 unforced, further poses naming 0 leave 1 in place until one names
    // another index. Nothing is recorded while forced.
    if (pose.hasDisplayIndex && !m_forceDisplay &&
        (!m_timelineDisplayKnown || pose.displayIndex != m_timelineDisplay)) {
        m_timelineDisplayKnown = true;
        m_timelineDisplay = pose.displayIndex;
        if (pose.displayIndex >= -1 && pose.displayIndex < static_cast<int>(m_displays.size())) {
            showDisplay(pose.displayIndex);
        }
    }
    // Fetched after the display switch, so the values below reach the new display. They are
    // recorded even when nothing is shown, and showDisplay hands them on later.
    Node* shown = getDisplayRenderNode();
    if (pose.hasVisible && (!m_timelineVisibleKnown || pose.visible != m_timelineVisible)) {
        m_timelineVisibleKnown = true;
        m_timelineVisible = pose.visible;
        if (shown) shown->setVisible(pose.visible);
    }
    if (pose.hasOpacity) {
        // Comparing whole numbers skips changes too small to see: 127.6 and 128.3 both give 128.
        // Values outside the range are clamped, so 300 gives 255.
        const int opacity = std::max(0, std::min(255, static_cast<int>(std::lround(pose.opacity))));
        if (!m_timelineOpacityKnown || opacity != m_timelineOpacity) {
            m_timelineOpacityKnown = true;
            m_timelineOpacity = opacity;
            if (shown) shown->setOpacity(static_cast<std::uint8_t>(opacity));
        }
    }
}

void Bone::resetTimelineState() {
    m_timelineDisplayKnown = false;
    m_timelineOpacityKnown = false;
    m_timelineVisibleKnown = false;
}

void Bone::updateFrames() {
    // The parent bone's space, relative to the armature's bone root.
    AffineTransform parent;
    if (m_parentBone) {
        const Bone* p = m_parentBone;
        // The parent's outer frame already contains its own ancestors, so one level is enough,
        // provided the parent was updated first.
        parent = p->m_outerFrame->getNodeToParentTransform()
                     .concat(p->m_innerFrame->getNodeToParentTransform())
                     .concat(p->getNodeToParentTransform())
                     .concat(p->m_displayFrame->getNodeToParentTransform());
    }
    const Vec2 at = m_data->position + m_pose.position;
    placeFrames(m_outerFrame, m_innerFrame, parent.concat(AffineTransform::translation(at.x, at.y)));
    // These setters act on a plain node, so they do not re-enter userTransformChanged. Bind
    // rotation 30 with pose rotation 15 gives 45; bind scale 2 with pose scale 0.5 gives 1.
    m_displayFrame->setRotation(m_data->rotation + m_pose.rotation);
    m_displayFrame->setScale(m_data->scaleX * m_pose.scaleX, m_data->scaleY * m_pose.scaleY);
}

void Bone::userTransformChanged() {
    if (m_armature) m_armature->updateBoneTransforms();
}

// The base setter runs first in each of these overrides, because the new placement reads the
// bone's transform from the node.
void Bone::setPosition(const Vec2& pos) {
    Node::setPosition(pos);
    userTransformChanged();
}

void Bone::setScale(float scale) {
    Node::setScale(scale);
    userTransformChanged();
}

void Bone::setScale(float scaleX, float scaleY) {
    Node::setScale(scaleX, scaleY);
    userTransformChanged();
}

void Bone::setScaleX(float scaleX) {
    Node::setScaleX(scaleX);
    userTransformChanged();
}

void Bone::setScaleY(float scaleY) {
    Node::setScaleY(scaleY);
    userTransformChanged();
}

void Bone::setRotation(float degrees) {
    Node::setRotation(degrees);
    userTransformChanged();
}

}  // namespace engine
