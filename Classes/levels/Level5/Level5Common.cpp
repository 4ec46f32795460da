/*
 * Measures nodes in world space, tests points against them, places particles, and reaches the
 * entry layer's body and flag. A missing node, armature, bone or entry gives an empty, false or
 * null result, so the lookups can be chained without checks in between. boneWorldBox only finds
 * the bone's display and leaves the measuring to worldBox.
 */
#include "levels/Level5/Level5Common.h"

#include <algorithm>

#include "engine/particles/ParticleSystemQuad.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"

#include "levels/Level5/Level5.h"

namespace level5 {

// All four corners are carried over because rotation or mirroring can move the extremes to other
// corners. A 100 by 40 box turned by 90 degrees gives 40 by 100; at a slant the result encloses
// more than the node.
engine::Rect worldBox(const engine::Node* node) {
    if (!node) return engine::Rect();
    const engine::Size size = node->getContentSize();
    const engine::Vec2 corners[] = {node->convertToWorldSpace(engine::Vec2(0, 0)),
                                    node->convertToWorldSpace(engine::Vec2(size.width, 0)),
                                    node->convertToWorldSpace(engine::Vec2(0, size.height)),
                                    node->convertToWorldSpace(engine::Vec2(size.width, size.height))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const engine::Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

engine::Rect boneWorldBox(engine::Armature* armature, const std::string& bone) {
    engine::Bone* b = armature ? armature->getBone(bone) : nullptr;
    engine::Node* display = b ? b->getDisplayRenderNode() : nullptr;
    return display ? worldBox(display) : engine::Rect();
}

bool hitsNode(const engine::Node* node, const engine::Vec2& world) {
    if (!node) return false;
    // Testing in the node's own space stays exact for a rotated node, where worldBox would also
    // take in the empty corners.
    const engine::Vec2 local = node->convertToNodeSpace(world);
    const engine::Size size = node->getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(local);
}

engine::Vec2 worldCentre(const engine::Node* node) {
    if (!node) return engine::Vec2();
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

engine::Node* addParticle(engine::Node* parent, const std::string& file, const engine::Vec2& world,
                          int zOrder) {
    if (!parent) return nullptr;
    auto* particle = engine::ParticleSystemQuad::create(file);
    if (!particle) return nullptr;
    // A child's position is relative to its parent, hence the conversion from world space.
    particle->setPosition(parent->convertToNodeSpace(world));
    parent->addChild(particle, zOrder);
    return particle;
}

engine::Armature* entryBody(Level5* entry) {
    return entry ? entry->getBody() : nullptr;
}

void clearAllFinished() {
    Level5::IsAllGameFinished = false;
}

}  // namespace level5
