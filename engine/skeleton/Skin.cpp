/*
 * Builds skins through one template, which hands the new object to autorelease when its init
 * succeeds, and otherwise deletes it and returns null.
 */
#include "engine/skeleton/Skin.h"

#include <new>

namespace engine {

namespace {

// A failed nothrow allocation arrives as null: init is skipped and the delete does nothing.
template <typename Init>
Skin* make(Skin* skin, Init init) {
    if (skin && init(skin)) {
        skin->autorelease();
        return skin;
    }
    delete skin;
    return nullptr;
}

}  // namespace

Skin* Skin::create() {
    return make(new (std::nothrow) Skin(), [](Skin* s) { return s->init(); });
}

Skin* Skin::create(const std::string& filename) {
    return make(new (std::nothrow) Skin(), [&](Skin* s) { return s->initWithFile(filename); });
}

Skin* Skin::createWithSpriteFrameName(const std::string& name) {
    return make(new (std::nothrow) Skin(), [&](Skin* s) { return s->initWithSpriteFrameName(name); });
}

}  // namespace engine
