/*
 * Records the drawing calls of a scene visit and then plays them back into a premultiplied pixel
 * buffer. drawScene resets the clip state, visits the nodes with recording on, and calls replay,
 * which issues the same calls again with recording off so that they act on the pixels. When a call
 * known to cover the buffer was recorded, those before it are only counted. Scissors and stencils
 * are stacks that clipRect combines into one pixel rectangle, while rowTarget picks whether a row
 * is painted or marked in a mask. getPixel, toImage and checksum turn the stored colours back into
 * straight alpha.
 */
#include "engine/render/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

constexpr float DEFAULT_DESIGN_WIDTH = 640.f;
constexpr float DEFAULT_DESIGN_HEIGHT = 960.f;

// The canvas the director's hook draws into (the hook holds the reference).
Canvas* s_attached = nullptr;

Size designSize() {
    Size s = Director::getInstance()->getWinSize();
    if (s.width <= 0.f || s.height <= 0.f) s = Size(DEFAULT_DESIGN_WIDTH, DEFAULT_DESIGN_HEIGHT);
    return s;
}

}  // namespace

Canvas::PixelRect Canvas::PixelRect::intersect(const PixelRect& o) const {
    PixelRect r;
    // Rectangles that do not meet give x1 <= x0 or y1 <= y0, which empty() reports; the edges are
    // not normalised.
    r.x0 = std::max(x0, o.x0);
    r.y0 = std::max(y0, o.y0);
    r.x1 = std::min(x1, o.x1);
    r.y1 = std::min(y1, o.y1);
    return r;
}

Canvas* Canvas::create() {
    Size s = designSize();
    // Pixels are whole but the points keep their fraction: 640.4 points become 640 pixels at a
    // scale just under 1.
    return create(int(std::lround(s.width)), int(std::lround(s.height)), s.width, s.height);
}

Canvas* Canvas::create(int width, int height) {
    return create(width, height, float(width), float(height));
}

Canvas* Canvas::create(int width, int height, float pointsWide, float pointsHigh) {
    return createWithInit<Canvas>(width, height, pointsWide, pointsHigh);
}

Canvas::~Canvas() {
    if (s_attached == this) s_attached = nullptr;
}

bool Canvas::init(int width, int height, float pointsWide, float pointsHigh) {
    if (width <= 0 || height <= 0 || width > Image::MAX_SIDE || height > Image::MAX_SIDE ||
        pointsWide <= 0.f || pointsHigh <= 0.f) {
        log("Canvas: size %dx%d for %gx%g points refused", width, height, double(pointsWide),
            double(pointsHigh));
        return false;
    }
    m_width = width;
    m_height = height;
    m_scaleX = float(width) / pointsWide;
    m_scaleY = float(height) / pointsHigh;
    m_pixels.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    return true;
}

Color4B Canvas::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color4B::TRANSPARENT;
    // Rows are stored from the top, so y 0 reads row m_height - 1.
    const std::uint8_t* p =
        &m_pixels[(std::size_t(m_height - 1 - y) * std::size_t(m_width) + std::size_t(x)) * 4];
    unsigned a = p[3];
    if (a == 0) return Color4B(0, 0, 0, 0);
    // Divides the alpha out, rounding to nearest: 64 at alpha 128 gives (64 * 255 + 64) / 128 =
    // 128. The cap keeps the result in a byte when a channel exceeds its alpha.
    auto un = [a](unsigned c) { return std::uint8_t(std::min(255u, (c * 255u + a / 2) / a)); };
    return Color4B(un(p[0]), un(p[1]), un(p[2]), std::uint8_t(a));
}

Color4B Canvas::getPixelAtPoint(const Vec2& point) const {
    return getPixel(int(std::floor(point.x * m_scaleX)), int(std::floor(point.y * m_scaleY)));
}

Image* Canvas::toImage() const {
    std::vector<std::uint8_t> out(m_pixels.size());
    for (std::size_t i = 0; i < m_pixels.size(); i += 4) {
        unsigned a = m_pixels[i + 3];
        for (int c = 0; c < 3; ++c) {
            // Same rounding as getPixel; alpha 0 is handled apart to avoid dividing by zero.
            out[i + c] = a == 0 ? 0 : std::uint8_t(std::min(255u, (m_pixels[i + c] * 255u + a / 2) / a));
        }
        out[i + 3] = std::uint8_t(a);
    }
    auto* image = new Image();
    if (!image->initWithRawData(std::move(out), m_width, m_height)) {
        delete image;
        return nullptr;
    }
    image->autorelease();
    return image;
}

bool Canvas::saveToFile(const std::string& path) const {
    Image* image = toImage();
    return image && image->saveToFile(path);
}

std::uint32_t Canvas::checksum() const {
    std::uint32_t h = 2166136261u;
    // getPixel counts y from the bottom, so going down from m_height - 1 hashes the top row first,
    // as the buffer stores it.
    for (int y = m_height - 1; y >= 0; --y) {
        for (int x = 0; x < m_width; ++x) {
            Color4B c = getPixel(x, y);
            for (std::uint8_t b : {c.r, c.g, c.b, c.a}) h = (h ^ b) * 16777619u;
        }
    }
    return h;
}

void Canvas::clear(const Color4B& color) {
    // Premultiplies with rounding: 200 at alpha 128 becomes (25600 + 127) / 255 = 100.
    std::uint8_t px[4] = {std::uint8_t((color.r * color.a + 127) / 255),
                          std::uint8_t((color.g * color.a + 127) / 255),
                          std::uint8_t((color.b * color.a + 127) / 255), color.a};
    std::uint32_t v;
    // memcpy keeps the bytes in R, G, B, A memory order whatever the machine's byte order.
    std::memcpy(&v, px, 4);
    // The buffer as one row, through the fill kernel (built optimised), so that every build
    // type gets the wide stores; in pieces that keep the columns in int range.
    const std::size_t pixels = std::size_t(m_width) * std::size_t(m_height), piece = std::size_t(1) << 24;
    for (std::size_t at = 0; at < pixels; at += piece)
        spans::fillRow(spans::Op::Copy, m_pixels.data() + at * 4, nullptr, 0,
                       int(std::min(piece, pixels - at)), v);
    m_drawCalls = 0;
}

AffineTransform Canvas::toDevice(const AffineTransform& transform) const {
    // Flips y as well as scaling: on a canvas 960 pixels high at scale 1, world y 100 lands at
    // 860. The node's own transform is applied first.
    AffineTransform screen(m_scaleX, 0.f, 0.f, -m_scaleY, 0.f, float(m_height));
    return screen.concat(transform);
}

Canvas::PixelRect Canvas::worldToPixels(const Rect& r) const {
    PixelRect p;
    p.x0 = int(std::lround(r.getMinX() * m_scaleX));
    p.x1 = int(std::lround(r.getMaxX() * m_scaleX));
    // The top edge comes from the rectangle's maximum y: at height 100 and scale 1, y 10 to 30
    // becomes rows 70 to 90.
    p.y0 = int(std::lround(float(m_height) - r.getMaxY() * m_scaleY));
    p.y1 = int(std::lround(float(m_height) - r.getMinY() * m_scaleY));
    PixelRect all{0, 0, m_width, m_height};
    return p.intersect(all);
}

Canvas::PixelRect Canvas::clipRect() const {
    PixelRect r{0, 0, m_width, m_height};
    if (!m_scissors.empty()) r = r.intersect(m_scissors.back());
    if (m_replaying) {
        // The live view scissor belongs to the visit, which is over by now, so the rectangle saved
        // with the command is used.
        if (m_current && m_current->viewClipped) r = r.intersect(worldToPixels(m_current->viewRect));
    } else if (m_followViewScissor) {
        GLView* view = Director::getInstance()->getOpenGLView();
        if (view && view->isScissorEnabled()) r = r.intersect(worldToPixels(view->getScissorRect()));
    }
    if (m_stencilTop > 0) {
        const StencilLevel& top = m_stencils[m_stencilTop - 1];
        if (top.writing) {
            if (m_stencilTop > 1) r = r.intersect(m_stencils[m_stencilTop - 2].bounds);
        } else {
            r = r.intersect(top.bounds);
        }
    }
    return r;
}

void Canvas::pushScissor(const Rect& worldRect) {
    if (m_recording) {
        record(Command::Kind::PushScissor).dest = worldRect;
        ++m_recordScissors;
        return;
    }
    PixelRect r = worldToPixels(worldRect);
    if (!m_scissors.empty()) r = r.intersect(m_scissors.back());
    m_scissors.push_back(r);
}

void Canvas::popScissor() {
    if (m_recording) {
        record(Command::Kind::PopScissor);
        // While recording, the depth only tells coversBuffer whether a clip is open; a surplus pop
        // stops at 0 so that later pushes still count.
        m_recordScissors = std::max(0, m_recordScissors - 1);
        return;
    }
    if (m_scissors.empty()) {
        log("Canvas: popScissor without a scissor");
        return;
    }
    m_scissors.pop_back();
}

Canvas::RowTarget Canvas::rowTarget(int row) const {
    RowTarget t;
    std::size_t offset = std::size_t(row) * std::size_t(m_width);
    // Three cases: no stencil paints freely, a level being written marks its own mask with the
    // outer one as the test, and a finished level paints with its own mask as the test.
    if (m_stencilTop == 0) {
        t.pixels = const_cast<std::uint8_t*>(m_pixels.data()) + offset * 4;
        return t;
    }
    const StencilLevel& top = m_stencils[m_stencilTop - 1];
    if (top.writing) {
        t.stencil = const_cast<std::uint8_t*>(top.mask.data()) + offset;
        t.threshold = top.threshold;
        if (m_stencilTop > 1) t.test = m_stencils[m_stencilTop - 2].mask.data() + offset;
    } else {
        t.pixels = const_cast<std::uint8_t*>(m_pixels.data()) + offset * 4;
        t.test = top.mask.data() + offset;
    }
    return t;
}

void Canvas::noteStencilSpan(int row, int x0, int x1) {
    PixelRect& w = m_stencils[m_stencilTop - 1].written;
    // The first span replaces the empty box; merging with its zeros would stretch it to the
    // top-left corner.
    if (w.empty()) {
        w = PixelRect{x0, row, x1, row + 1};
        return;
    }
    w.x0 = std::min(w.x0, x0);
    w.x1 = std::max(w.x1, x1);
    w.y0 = std::min(w.y0, row);
    w.y1 = std::max(w.y1, row + 1);
}

void Canvas::beginStencil(float alphaThreshold, bool inverted) {
    if (m_recording) {
        Command& c = record(Command::Kind::BeginStencil);
        c.radius = alphaThreshold;
        c.flipX = inverted;
        ++m_recordStencils;
        return;
    }
    // The region this level may open: the current clip (which includes the outer stencil).
    PixelRect region = clipRect();
    if (m_stencilTop > 0 && m_stencils[m_stencilTop - 1].writing) {
        log("Canvas: stencil begun while another is being written");
    }
    // Growing the vector can move the levels, so the reference is taken only afterwards.
    if (m_stencils.size() <= m_stencilTop) m_stencils.emplace_back();
    StencilLevel& level = m_stencils[m_stencilTop];
    level.mask.resize(std::size_t(m_width) * std::size_t(m_height));
    // Only the region is cleared. A reused mask can still hold old marks elsewhere, so it must not
    // be read outside bounds.
    for (int y = region.y0; y < region.y1; ++y) {
        std::memset(&level.mask[std::size_t(y) * std::size_t(m_width) + std::size_t(region.x0)], 0,
                    std::size_t(std::max(0, region.x1 - region.x0)));
    }
    level.bounds = region;
    level.written = PixelRect{};
    // A threshold of 0.5 gives floor(127.5) = 127, so alpha 128 is the first to open; 1 or more
    // gives 255, which switches the test off.
    level.threshold = alphaThreshold >= 1.f ? 255 : int(std::floor(std::max(0.f, alphaThreshold) * 255.f));
    level.inverted = inverted;
    level.writing = true;
    ++m_stencilTop;
}

void Canvas::endStencilWrite() {
    if (m_recording) {
        record(Command::Kind::EndStencilWrite);
        return;
    }
    if (m_stencilTop == 0 || !m_stencils[m_stencilTop - 1].writing) {
        log("Canvas: endStencilWrite without a stencil being written");
        return;
    }
    StencilLevel& level = m_stencils[m_stencilTop - 1];
    level.writing = false;
    if (!level.inverted) {
        // Unmarked pixels are already 0, so the bounds can shrink to what was drawn; a shape that
        // drew nothing leaves them empty and closes everything.
        level.bounds = level.bounds.intersect(level.written);
        return;
    }
    const StencilLevel* outer = m_stencilTop > 1 ? &m_stencils[m_stencilTop - 2] : nullptr;
    const PixelRect& b = level.bounds;
    for (int y = b.y0; y < b.y1; ++y) {
        std::size_t base = std::size_t(y) * std::size_t(m_width);
        std::uint8_t* m = &level.mask[base];
        const std::uint8_t* o = outer ? &outer->mask[base] : nullptr;
        // Inverting alone would open every unmarked pixel in the bounds, including those the outer
        // mask had closed to the shape, hence the second test.
        for (int x = b.x0; x < b.x1; ++x) m[x] = std::uint8_t((m[x] == 0) && (!o || o[x] != 0));
    }
}

void Canvas::endStencil() {
    if (m_recording) {
        record(Command::Kind::EndStencil);
        m_recordStencils = std::max(0, m_recordStencils - 1);
        return;
    }
    if (m_stencilTop == 0) {
        log("Canvas: endStencil without a stencil");
        return;
    }
    --m_stencilTop;
}

void Canvas::drawScene(Node* root) {
    m_scissors.clear();
    m_stencilTop = 0;
    if (m_recording || m_replaying) {
        log("Canvas: drawScene while a scene is drawn into it; refused");
        return;
    }
    m_commands.clear();
    m_points.clear();
    m_hasCover = false;
    m_recordScissors = m_recordStencils = 0;
    m_recording = true;
    if (root) root->visit(this, AffineTransform::IDENTITY);
    // Must be off before replay, or the replayed calls would be appended to the list being read.
    m_recording = false;
    replay();
}

Canvas::Command& Canvas::record(Command::Kind kind) {
    // The returned reference lasts until the next record call, as growth can move the commands.
    m_commands.emplace_back();
    Command& c = m_commands.back();
    c.kind = kind;
    if (m_followViewScissor) {
        GLView* view = Director::getInstance()->getOpenGLView();
        if (view && view->isScissorEnabled()) {
            c.viewClipped = true;
            c.viewRect = view->getScissorRect();
        }
    }
    return c;
}

bool Canvas::coversBuffer(const AffineTransform& transform, const Rect& rect) const {
    // Reads the last command, so the draw must be recorded first. Colour, texture and blend are
    // not looked at here.
    if (m_recordScissors > 0 || m_recordStencils > 0 || m_commands.back().viewClipped) return false;
    AffineTransform dev = toDevice(transform);
    // A turned or skewed shape is refused, even a quarter turn that would cover the buffer; a
    // false answer only means that more is drawn.
    if (dev.b != 0.f || dev.c != 0.f) return false;
    Vec2 a = dev.apply(Vec2(rect.getMinX(), rect.getMinY()));
    Vec2 b = dev.apply(Vec2(rect.getMaxX(), rect.getMaxY()));
    return std::min(a.x, b.x) <= 0.f && std::max(a.x, b.x) >= float(m_width) && std::min(a.y, b.y) <= 0.f &&
           std::max(a.y, b.y) >= float(m_height);
}

void Canvas::replay() {
    m_sampleCache.startFrame();
    // Calls before the cover are still counted; clipping calls before it are balanced (the
    // cover is drawn with no clip), so they are left out.
    if (m_hasCover) {
        // No clear is needed under a cover, but the count still has to restart as clear() would
        // do.
        m_drawCalls = 0;
    } else {
        clear();
    }
    m_replaying = true;
    for (std::size_t i = 0; i < m_commands.size(); ++i) {
        const Command& c = m_commands[i];
        m_current = &c;
        // With the cover at index 5, commands 0 to 4 are counted and drawing starts at 5.
        m_countOnly = m_hasCover && i < m_cover;
        switch (c.kind) {
            case Command::Kind::Texture:
                drawTexture(c.texture.get(), c.source, c.rotated, c.dest, c.transform, c.color, c.blend,
                            c.flipX, c.flipY);
                break;
            case Command::Kind::Rect:
                drawSolidRect(c.dest, c.transform, c.color, c.blend);
                break;
            case Command::Kind::Polygon:
                drawSolidPolygon(m_points.data() + c.first, c.count, c.transform, c.color, c.blend);
                break;
            case Command::Kind::Segment:
                drawSegment(c.dest.origin, c.to, c.radius, c.transform, c.color, c.blend);
                break;
            case Command::Kind::Screen:
                fillScreen(c.color, c.blend);
                break;
            default:
                if (m_countOnly) break;
                if (c.kind == Command::Kind::PushScissor) pushScissor(c.dest);
                if (c.kind == Command::Kind::PopScissor) popScissor();
                if (c.kind == Command::Kind::BeginStencil) beginStencil(c.radius, c.flipX);
                if (c.kind == Command::Kind::EndStencilWrite) endStencilWrite();
                if (c.kind == Command::Kind::EndStencil) endStencil();
                break;
        }
    }
    m_replaying = false;
    m_countOnly = false;
    m_current = nullptr;
    m_commands.clear();
    m_points.clear();
}

void Canvas::attachToDirector() {
    RefPtr<Canvas> self(this);
    // Set before the hook is replaced: if that frees the former canvas, its destructor sees it is
    // no longer the attached one and leaves the pointer alone.
    s_attached = this;
    m_followViewScissor = true;
    Director::getInstance()->setDrawHook([self](Node* root) { self->drawScene(root); });
}

void Canvas::detachFromDirector() {
    s_attached = nullptr;
    Director::getInstance()->setDrawHook(nullptr);
}

Canvas* Canvas::getAttached() {
    return s_attached;
}

Image* Canvas::renderScene(Node* node, int width, int height) {
    Size s = designSize();
    // Scale follows from the two sizes: 320 pixels for 640 points draws at 0.5.
    Canvas* canvas = create(width, height, s.width, s.height);
    if (!canvas) return nullptr;
    canvas->setFollowViewScissor(true);
    canvas->drawScene(node);
    return canvas->toImage();
}

}  // namespace engine
