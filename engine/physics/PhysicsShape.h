#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsMaterial.h"

struct cpShape;

namespace engine {

class PhysicsBody;

// One collision shape of a body: an axis-aligned box in the body's frame, centred on the
// body's position plus an offset (points). The body owns its shapes; a shape keeps a borrowed
// pointer back to it, valid for the shape's life.
class PhysicsShape : public Ref {
public:
    enum class Type { BOX };

    ~PhysicsShape() override;

    Type getType() const { return m_type; }
    PhysicsBody* getBody() const { return m_body; }
    const PhysicsMaterial& getMaterial() const { return m_material; }
    // The box size after clamping (never negative).
    const Size& getSize() const { return m_size; }
    const Vec2& getOffset() const { return m_offset; }
    float getArea() const { return m_size.width * m_size.height; }

    // The underlying shape (engine internal).
    cpShape* getCpShape() const { return m_shape; }

private:
    friend class PhysicsBody;
    PhysicsShape() = default;
    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
    // Made by the body that owns it; `material` and `size` are already sanitised.
    bool init(PhysicsBody* body, const Size& size, const PhysicsMaterial& material, const Vec2& offset);

    Type m_type = Type::BOX;
    PhysicsBody* m_body = nullptr;  // borrowed: the body owns this shape
    PhysicsMaterial m_material;
    Size m_size;
    Vec2 m_offset;
    cpShape* m_shape = nullptr;  // owned
};

}  // namespace engine
