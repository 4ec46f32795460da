// Sprite-sheet reader: any bytes must parse or be refused without a crash, and whatever frames a
// damaged sheet brings must draw without reading outside their texture.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/SpriteSheetReader.h"
#include "engine/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::setEcho(false), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::SheetData sheet;
    std::string error;
    // The answer is ignored because the sheet only supplies frame names for the loop below. The
    // cache reads the same text again for itself.
    engine::readSpriteSheet(text, sheet, error);

    // One 8 by 8 texture of four bytes a pixel, 256 bytes in all, serves the whole process. Being
    // so small, it makes frame rectangles that reach past its edge likely.
    static engine::Texture2D* texture = [] {
        std::vector<std::uint8_t> px(8 * 8 * 4, 200);
        auto* t = new engine::Texture2D();
        t->initWithData(px.data(), 8, 8);
        return t;
    }();
    static engine::Canvas* canvas = [] {
        engine::Canvas* c = engine::Canvas::create(16, 16);
        // The pool is cleared after each input, so the canvas needs a reference of its own to last
        // until the next one.
        c->retain();
        return c;
    }();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFileContent(text, texture, "fuzz");
    std::size_t drawn = 0;
    for (const engine::SheetFrame& f : sheet.frames) {
        // Sixteen names are tried at most, found or not, which bounds the time spent on a sheet
        // with thousands of frames.
        if (++drawn > 16) break;
        if (engine::SpriteFrame* frame = cache->findSpriteFrame(f.name)) {
            if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame)) {
                sprite->setPosition(8.f, 8.f);
                sprite->visit(canvas, engine::AffineTransform::IDENTITY);
            }
        }
    }
    // Frames of this input must not answer a name in the next, so the cache is emptied before the
    // pool lets the sprites go.
    cache->removeSpriteFrames();
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
