#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Animation;

// Frame animations by name, for the life of the process (or until removed).
class AnimationCache {
public:
    static AnimationCache* getInstance();
    // Drops every animation (tests and shutdown).
    static void destroyInstance();

    // Retained; a name already used is replaced. Null is ignored.
    void addAnimation(Animation* animation, const std::string& name);
    // Null when there is none of that name.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    std::size_t getAnimationCount() const { return m_animations.size(); }

private:
    AnimationCache() = default;
    std::map<std::string, RefPtr<Animation>> m_animations;
};

}  // namespace engine
