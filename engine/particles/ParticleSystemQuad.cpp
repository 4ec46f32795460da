/*
 * Creates autoreleased particle systems from a file or a particle count. Autorelease comes after a
 * successful init, so an object whose init fails is deleted at once and null returned.
 */
#include "engine/particles/ParticleSystemQuad.h"

namespace engine {

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    auto* p = new (std::nothrow) ParticleSystemQuad();
    if (p && p->initWithFile(plistFile)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int count) {
    auto* p = new (std::nothrow) ParticleSystemQuad();
    if (p && p->initWithTotalParticles(count)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

}  // namespace engine
