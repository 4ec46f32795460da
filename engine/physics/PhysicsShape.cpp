#include "engine/physics/PhysicsShape.h"

#include <algorithm>

#include <chipmunk/chipmunk.h>

#include "engine/physics/PhysicsBody.h"

namespace engine {
namespace {

// Chipmunk needs a box with some extent; an empty node's box becomes this small square.
constexpr float kMinExtent = 0.001f;

}  // namespace

bool PhysicsShape::init(PhysicsBody* body, const Size& size, const PhysicsMaterial& material,
                        const Vec2& offset) {
    if (!body || !body->getCpBody()) return false;
    m_body = body;
    m_size = size;
    m_material = material;
    m_offset = offset;
    const cpFloat halfW = std::max(size.width, kMinExtent) / 2.0;
    const cpFloat halfH = std::max(size.height, kMinExtent) / 2.0;
    const cpBB box = cpBBNew(offset.x - halfW, offset.y - halfH, offset.x + halfW, offset.y + halfH);
    m_shape = cpBoxShapeNew2(body->getCpBody(), box, 0.0);
    if (!m_shape) return false;
    // Mass is set on the body, so that fixed rotation and the fallback mass stay in our hands.
    cpShapeSetElasticity(m_shape, material.restitution);
    cpShapeSetFriction(m_shape, material.friction);
    cpShapeSetUserData(m_shape, this);
    return true;
}

PhysicsShape::~PhysicsShape() {
    // The body takes its shapes out of any space before it lets them go.
    if (m_shape) cpShapeFree(m_shape);
}

}  // namespace engine
