#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/particles/ParticleConfig.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

// A particle emitter node, simulated in update(dt) on the engine's clock while it is on stage
// and drawn as textured, tinted quads centred on each particle.
//
// It emits at its rate while active; a finite duration ends the emission (or stopSystem does),
// the live particles run out their lives, and then, with auto-remove on (the default), the
// system removes itself from its parent. resetSystem clears the particles and starts again.
// Randomness comes from the system's own generator: each system takes the next seed of a
// process-wide sequence (see setDefaultSeed), so a run is repeatable.
class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    // FREE: particles stay where they were emitted when the emitter moves; RELATIVE: they move
    // with the emitter's parent; GROUPED: they move with the emitter.
    enum class PositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };
    static constexpr float DURATION_INFINITY = -1.f;

    struct Particle {
        Vec2 pos;       // from the emitter at birth, node units
        Vec2 startPos;  // FREE: world point of birth; RELATIVE: emitter position in its parent
        Color4F color;
        Color4F deltaColor;  // per second
        float size = 0.f, deltaSize = 0.f;
        float rotation = 0.f, deltaRotation = 0.f;  // degrees, clockwise
        float timeToLive = 0.f;                     // seconds left
        // Gravity mode.
        Vec2 dir;
        float radialAccel = 0.f, tangentialAccel = 0.f;
        // Radius mode.
        float angle = 0.f, degreesPerSecond = 0.f;  // radians
        float radius = 0.f, deltaRadius = 0.f;
    };

    // Null (logged) when the file is missing or not a particle file.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(int count);

    // Seeds the process-wide sequence the next systems take their seeds from.
    static void setDefaultSeed(std::uint32_t seed);

    bool initWithFile(const std::string& plistFile);
    bool initWithConfig(const ParticleConfig& config, const std::string& textureFolder);
    virtual bool initWithTotalParticles(int count);
    ~ParticleSystem() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Canvas* canvas, const AffineTransform& transform) override;

    void resetSystem();
    void stopSystem();
    bool isActive() const { return m_active; }
    bool isFull() const { return m_particles.size() >= static_cast<std::size_t>(m_totalParticles); }
    int getParticleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& getParticles() const { return m_particles; }
    int getTotalParticles() const { return m_totalParticles; }
    void setTotalParticles(int count);

    void setAutoRemoveOnFinish(bool autoRemove) { m_autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }
    // Seconds of emission; DURATION_INFINITY emits until stopped.
    void setDuration(float seconds) { m_config.duration = seconds; }
    float getDuration() const { return m_config.duration; }
    void setEmissionRate(float perSecond) { m_config.emissionRate = perSecond > 0.f ? perSecond : 0.f; }
    float getEmissionRate() const { return m_config.emissionRate; }
    void setLife(float seconds) { m_config.life = seconds; }
    float getLife() const { return m_config.life; }
    void setEmitterMode(Mode mode) { m_config.mode = static_cast<ParticleConfig::Mode>(mode); }
    Mode getEmitterMode() const { return static_cast<Mode>(m_config.mode); }
    void setPositionType(PositionType type) { m_positionType = type; }
    PositionType getPositionType() const { return m_positionType; }
    // Everything else the file sets (angles, speeds, sizes, colours...), editable.
    ParticleConfig& getConfig() { return m_config; }
    const ParticleConfig& getConfig() const { return m_config; }

    // Retained; null draws nothing.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture; }
    void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const { return m_blendFunc == BlendFunc::ADDITIVE; }

    void setRandomSeed(std::uint32_t seed) { m_random.seed(seed); }

protected:
    ParticleSystem();
    void addParticle();
    void initParticle(Particle& p);
    // Uniform in [-1, 1], the same on every platform.
    float randomMinus1To1();

    ParticleConfig m_config;
    PositionType m_positionType = PositionType::FREE;
    std::vector<Particle> m_particles;  // the live ones
    int m_totalParticles = 0;
    bool m_active = true;
    bool m_autoRemoveOnFinish = true;
    float m_elapsed = 0.f;
    float m_emitCounter = 0.f;
    Texture2D* m_texture = nullptr;  // retained
    BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    std::mt19937 m_random;
    std::string m_plistFile;
};

}  // namespace engine
