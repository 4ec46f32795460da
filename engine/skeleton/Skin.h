#pragma once

#include <string>

#include "engine/render/Sprite.h"

namespace engine {

class Bone;

// The sprite a bone shows (one per display of the bone's data). A frame or picture that is
// missing gives an empty skin (content size zero, draws nothing) and a log line.
class Skin : public Sprite {
public:
    static Skin* create();
    // Null (logged) when the picture is missing.
    static Skin* create(const std::string& filename);
    // Null (logged) when the frame is not cached.
    static Skin* createWithSpriteFrameName(const std::string& name);

    // The bone showing this skin (borrowed; the bone owns its skins), or null.
    Bone* getBone() const { return m_bone; }
    void setBone(Bone* bone) { m_bone = bone; }

protected:
    Skin() = default;

private:
    Bone* m_bone = nullptr;
};

}  // namespace engine
