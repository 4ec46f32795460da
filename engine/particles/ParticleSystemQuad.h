#pragma once

#include "engine/particles/ParticleSystem.h"

namespace engine {

// The particle system that draws each particle as a quad: the one the game creates by name.
class ParticleSystemQuad : public ParticleSystem {
public:
    // Null (logged) when the file is missing or not a particle file.
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* createWithTotalParticles(int count);

protected:
    ParticleSystemQuad() = default;
};

}  // namespace engine
