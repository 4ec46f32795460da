#pragma once

namespace engine {

// Surface and mass properties of a shape. Density is mass per square point; restitution 0
// (no bounce) to 1 (full bounce); friction 0 (ice) upward.
struct PhysicsMaterial {
    float density = 0.1f;
    float restitution = 0.5f;
    float friction = 0.5f;

    constexpr PhysicsMaterial() = default;
    constexpr PhysicsMaterial(float aDensity, float aRestitution, float aFriction)
        : density(aDensity), restitution(aRestitution), friction(aFriction) {}
};

// (0.1, 0.5, 0.5): what a body gets when the game names no material.
inline constexpr PhysicsMaterial PHYSICSBODY_MATERIAL_DEFAULT{0.1f, 0.5f, 0.5f};

}  // namespace engine
