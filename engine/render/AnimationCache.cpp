/*
 * Looks up animations by name in one shared cache, made on first use; after destroyInstance the
 * next getInstance starts an empty one.
 */
#include "engine/render/AnimationCache.h"

#include <memory>

#include "engine/render/Animation.h"

namespace engine {
namespace {

std::unique_ptr<AnimationCache>& instance() {
    static std::unique_ptr<AnimationCache> cache;
    return cache;
}

}  // namespace

AnimationCache* AnimationCache::getInstance() {
    if (!instance()) instance().reset(new AnimationCache());
    return instance().get();
}

void AnimationCache::destroyInstance() { instance().reset(); }

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) return;
    // An animation already stored under this name is replaced.
    m_animations[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = m_animations.find(name);
    // Uses find because operator[] would insert an entry for an unknown name.
    return it == m_animations.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) {
    m_animations.erase(name);
}

}  // namespace engine
