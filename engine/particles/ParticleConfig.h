#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"

namespace engine {

// The settings of a particle emitter, as read from a particle-designer ".plist".
// Times in seconds, angles in degrees (counter-clockwise from +x), sizes and distances in points,
// colours 0..1. Each "...Var" is the half-width of a uniform spread around its value.
struct ParticleConfig {
    enum class Mode { Gravity = 0, Radius = 1 };

    int maxParticles = 0;
    float duration = -1.f;  // -1: emits for ever
    float life = 0.f, lifeVar = 0.f;
    float emissionRate = 0.f;  // particles a second
    Mode mode = Mode::Gravity;

    Vec2 sourcePosition;  // the system's initial node position
    int positionType = 0;  // 0 free, 1 relative, 2 grouped (see ParticleSystem::PositionType)
    Vec2 posVar;
    float angle = 0.f, angleVar = 0.f;
    float startSize = 0.f, startSizeVar = 0.f;
    float endSize = -1.f, endSizeVar = 0.f;  // endSize -1: keeps the start size
    float startSpin = 0.f, startSpinVar = 0.f;
    float endSpin = 0.f, endSpinVar = 0.f;
    Color4F startColor{0.f, 0.f, 0.f, 0.f}, startColorVar{0.f, 0.f, 0.f, 0.f};
    Color4F endColor{0.f, 0.f, 0.f, 0.f}, endColorVar{0.f, 0.f, 0.f, 0.f};

    // Gravity mode.
    Vec2 gravity;
    float speed = 0.f, speedVar = 0.f;
    float radialAccel = 0.f, radialAccelVar = 0.f;
    float tangentialAccel = 0.f, tangentialAccelVar = 0.f;
    bool rotationIsDir = false;

    // Radius mode: particles circle the emitter, the radius going from start to end.
    float startRadius = 0.f, startRadiusVar = 0.f;
    float endRadius = 0.f, endRadiusVar = 0.f;
    float rotatePerSecond = 0.f, rotatePerSecondVar = 0.f;

    int blendSource = 770;       // GL constants as stored (SRC_ALPHA)
    int blendDestination = 771;  // ONE_MINUS_SRC_ALPHA
    std::string textureFileName;

    BlendFunc blendFunc() const;
    bool isAdditive() const;
};

constexpr int kMaxParticlesLimit = 10000;

// Reads the property list. False with `error` set when the text is not a plist dict or lacks a
// usable "maxParticles" (1 to kMaxParticlesLimit). A number that does not read (or is not
// finite) is logged and left at its default; unknown keys are ignored.
bool readParticleConfig(const char* xml, std::size_t length, ParticleConfig& out, std::string& error);
bool readParticleConfig(const std::string& xml, ParticleConfig& out, std::string& error);

}  // namespace engine
