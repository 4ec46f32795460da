/*
 * Helpers shared by the tool logics: one sends an event with a temporary payload, the others make
 * a node's picture readable as pixels. On the pixel path copyOfPicture makes a separate sprite,
 * the caller may scale it, and renderToImage draws it and reads it back. originRect supplies the
 * world rectangle those pixels are matched against.
 */
#include "libs/runtimetool/tool_core/LogicData.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

const char* const kLogicBeginEvent = "logic_begin";
const char* const kLogicMoveEvent = "logic_move";
const char* const kLogicDoneEvent = "logic_done";
const char* const kLogicClickEvent = "logic_click";

namespace logic_support {

void sendLogicEvent(const char* eventName, Tool* tool, const std::string& boneName) {
    LogicData data;
    data.tool = tool;
    data.boneName = boneName;
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName, &data);
}

engine::Rect originRect(const engine::Node* node, const engine::Size& size) {
    // Only the origin is converted; the size is used as passed, so a caller that wants scaling
    // multiplies it in first.
    const engine::Vec2 origin = node->convertToWorldSpace(engine::Vec2::ZERO);
    return engine::Rect(origin.x, origin.y, size.width, size.height);
}

engine::Image* renderToImage(engine::Sprite* sprite, int width, int height) {
    if (!sprite) return nullptr;
    if (width <= 0 || height <= 0 || width > engine::Image::MAX_SIDE || height > engine::Image::MAX_SIDE) {
        engine::log("tool logic: bone picture of %d x %d pixels cannot be read", width, height);
        return nullptr;
    }
    engine::RenderTexture* target =
        engine::RenderTexture::create(width, height, engine::RenderTexture::PixelFormat::RGBA8888);
    if (!target) return nullptr;
    // Cleared to full transparency, so pixels the sprite does not cover keep alpha 0 and an alpha
    // test treats them as outside.
    target->beginWithClear(0.f, 0.f, 0.f, 0.f);
    target->drawNode(sprite);
    target->end();
    return target->newImage(true);
}

engine::Sprite* copyOfPicture(engine::Sprite* picture) {
    if (!picture || !picture->getTexture()) return nullptr;
    engine::Sprite* copy = nullptr;
    if (engine::SpriteFrame* frame = picture->getSpriteFrame()) {
        copy = engine::Sprite::createWithSpriteFrame(frame);
    } else {
        // Without a frame, the rect and its rotation flag are carried over, so a part of a larger
        // texture is copied as that part.
        copy = engine::Sprite::createWithTexture(picture->getTexture(), picture->getTextureRect(),
                                                 picture->isTextureRectRotated());
    }
    if (!copy) return nullptr;
    // The target's corner is (0, 0): with a centred anchor only the upper right quarter of the
    // sprite would land in it.
    copy->setAnchorPoint(engine::Vec2::ZERO);
    copy->setPosition(engine::Vec2::ZERO);
    return copy;
}

}  // namespace logic_support
