/*
 * Keeps a canvas to draw on, a texture holding a copy of its pixels, and a sprite that shows the
 * texture. Drawing changes the canvas alone, and the copy to the texture happens in end(), or in
 * clear() when no drawing is open. One flag records whether drawing is open and decides who does
 * that copy. Reading back and saving take their pixels from the canvas, so they also see drawing
 * that end() has not yet copied.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

std::uint8_t toByte(float v) {
    // Written as a negated test so that NaN gives 0 too. Values above 1 are capped, and 0.5
    // becomes 127.5, which rounds to 128.
    if (!(v > 0.f)) return 0;
    return std::uint8_t(std::lround(std::min(v, 1.f) * 255.f));
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) { return create(width, height, PixelFormat::RGBA8888); }

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format) {
    RenderTexture* rt = new (std::nothrow) RenderTexture();
    if (rt && rt->initWithWidthAndHeight(width, height, format)) {
        rt->autorelease();
        return rt;
    }
    delete rt;
    return nullptr;
}

RenderTexture::~RenderTexture() {
    safeRelease(m_sprite);
    safeRelease(m_texture);
    safeRelease(m_canvas);
}

// The members are set only after every step has worked, so a failed init leaves them as they were.
// The format is not consulted, as the enum has a single value.
bool RenderTexture::initWithWidthAndHeight(int width, int height, PixelFormat) {
    if (!Node::init()) return false;
    Canvas* canvas = Canvas::create(width, height);
    if (!canvas) {
        log("RenderTexture: cannot make a %dx%d target", width, height);
        return false;
    }
    canvas->setClearColor(Color4B::TRANSPARENT);
    // As a GL target would be, drawing into it is limited by the view's scissor while enabled.
    canvas->setFollowViewScissor(true);
    // Cleared before the copy below, so the texture starts with the cleared pixels.
    canvas->clear();
    auto* texture = new Texture2D();
    if (!texture->initWithPremultipliedData(std::vector<std::uint8_t>(canvas->getData(),
                                                                      canvas->getData() + std::size_t(width) * height * 4),
                                            width, height)) {
        delete texture;
        return false;
    }
    Sprite* sprite = Sprite::createWithTexture(texture);
    if (!sprite) {
        // Gives up the reference of `new`, which no member has taken over yet.
        texture->release();
        return false;
    }
    m_canvas = canvas;
    m_canvas->retain();
    m_texture = texture;  // keeps the reference of `new`
    m_sprite = sprite;
    m_sprite->retain();
    return true;
}

// Calls do not nest: a second begin() only logs, and the first end() closes the drawing. The
// earlier contents stay, since nothing is cleared here.
void RenderTexture::begin() {
    if (m_drawing) log("RenderTexture: begin while already drawing");
    m_drawing = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    // begin() goes first, so that clear() finds drawing open and leaves the texture copy to end().
    begin();
    clear(r, g, b, a);
}

void RenderTexture::end() {
    if (!m_drawing) {
        log("RenderTexture: end without begin");
        return;
    }
    m_drawing = false;
    m_texture->updateWithPremultipliedData(m_canvas->getData(), m_canvas->getWidth(), m_canvas->getHeight());
}

// Outside begin()/end() each call copies the whole canvas to the texture, so several nodes are
// cheaper to draw inside one pair.
void RenderTexture::drawNode(Node* node) {
    if (!node) return;
    bool wrap = !m_drawing;
    if (wrap) {
        log("RenderTexture: drawNode outside begin/end");
        begin();
    }
    // The identity stands in for the parent's transform, so where the node's ancestors are placed
    // has no effect here.
    node->visit(m_canvas, AffineTransform::IDENTITY);
    if (wrap) end();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    m_canvas->clear(Color4B(toByte(r), toByte(g), toByte(b), toByte(a)));
    // With no drawing open, no end() will follow to bring the texture up to date, so it is done at
    // once.
    if (!m_drawing) {
        m_texture->updateWithPremultipliedData(m_canvas->getData(), m_canvas->getWidth(), m_canvas->getHeight());
    }
}

Image* RenderTexture::newImage(bool flipImage) const {
    Image* shown = m_canvas->toImage();  // top row first
    if (!shown) return nullptr;
    auto* image = new Image();
    std::vector<std::uint8_t> pixels = shown->getPixels();
    if (!flipImage) {
        std::size_t rowBytes = std::size_t(shown->getWidth()) * 4;
        // Swaps rows from the outside inwards to put the bottom row first. With height 5, rows 0
        // and 4 then 1 and 3 change places, and row 2 stays.
        for (int top = 0, bottom = shown->getHeight() - 1; top < bottom; ++top, --bottom) {
            std::swap_ranges(pixels.begin() + std::ptrdiff_t(top * rowBytes),
                             pixels.begin() + std::ptrdiff_t((top + 1) * rowBytes),
                             pixels.begin() + std::ptrdiff_t(bottom * rowBytes));
        }
    }
    image->initWithRawData(std::move(pixels), shown->getWidth(), shown->getHeight());
    return image;
}

bool RenderTexture::saveToFile(const std::string& fileName) const {
    std::string path =
        FileUtils::isAbsolutePath(fileName) ? fileName : FileUtils::getInstance()->getWritablePath() + fileName;
    // The new image belongs to this method, so it is released below whether or not the save
    // worked.
    Image* image = newImage(true);
    bool ok = image && image->saveToFile(path);
    safeRelease(image);
    return ok;
}

// The sprite is drawn between the children with negative z order and the rest. This needs
// m_children sorted by z order, as the first loop stops at the first value that is not negative:
// for -2, -1, 0, 3 two children go behind the picture.
void RenderTexture::visit(Canvas* canvas, const AffineTransform& parentTransform) {
    if (!m_visible || !canvas) return;
    const AffineTransform t = parentTransform.concat(getNodeToParentTransform());
    std::size_t i = 0;
    for (; i < m_children.size() && m_children[i]->getLocalZOrder() < 0; ++i) m_children[i]->visit(canvas, t);
    m_sprite->visit(canvas, t);
    draw(canvas, t);
    for (; i < m_children.size(); ++i) m_children[i]->visit(canvas, t);
}

}  // namespace engine
