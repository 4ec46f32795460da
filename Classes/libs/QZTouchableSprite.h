#pragma once

#include <functional>
#include <string>

#include "engine/render/Sprite.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class SpriteFrame;
class Touch;
}  // namespace engine

namespace namespaceQZ {

// A sprite that takes the four callbacks of a swallowing one-by-one touch listener bound to it.
// The began callback decides whether a touch is claimed (nothing tests the position for it);
// only a claimed touch reaches moved, ended and cancelled. Empty callbacks other than began are
// simply not called.
class QZTouchableSprite : public engine::Sprite {
public:
    using BeganCallback = std::function<bool(engine::Touch*, engine::Event*)>;
    using TouchCallback = std::function<void(engine::Touch*, engine::Event*)>;

    static QZTouchableSprite* create();
    // Null when the picture cannot be loaded.
    static QZTouchableSprite* create(const std::string& file);
    // Null for a null frame.
    static QZTouchableSprite* createWithSpriteFrame(engine::SpriteFrame* frame);
    // Null when the name is not in the sprite-frame cache.
    static QZTouchableSprite* createWithSpriteFrameName(const std::string& name);

    QZTouchableSprite() = default;
    ~QZTouchableSprite() override;

    // Installs a new listener (an earlier one stays registered; only the newest can be removed
    // here). An empty began callback installs nothing (logged).
    void setTouchEnable(BeganCallback began, TouchCallback moved, TouchCallback ended, TouchCallback cancelled);
    // Removes the newest listener; nothing when there is none.
    void setTouchDisable();

    engine::EventListenerTouchOneByOne* getTouchListener() const { return m_pListener; }

protected:
    engine::EventListenerTouchOneByOne* m_pListener = nullptr;  // retained
};

}  // namespace namespaceQZ
