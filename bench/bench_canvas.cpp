// Time per frame of the software canvas: a 640 x 960 frame with a full-screen background and
// 300 sprites, a third of them inside a stencil clipping node and a third under a scissor.
// The window host needs this well under 16.7 ms. The same frame is drawn by two peers in the
// same run, SDL2's software renderer and pixman, each as a good user of it would draw it, and
// the ratios of their times to ours printed. Both copy the opaque background (as ours does)
// and clip the stencil third by the square the lens opens: the lens is a 200 x 200 cell,
// opaque but for the sheet's clear 4-pixel edge along its left and top, so its stencil opens
// 196 x 196 pixels. pixman samples turned or scaled sprites bilinearly through an affine
// transform. At start the pixels each renderer's draws change are counted and printed, so that
// anyone can see the three draw the same pixels.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasSpans.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace {

using namespace engine;

// Straight-alpha RGBA pixels of the pictures.
std::vector<std::uint8_t> makePixels(int w, int h, std::uint8_t alphaEdge) {
    std::vector<std::uint8_t> px(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(std::size_t(y) * w + x) * 4];
            bool edge = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
            p[0] = std::uint8_t(x * 255 / w), p[1] = std::uint8_t(y * 255 / h), p[2] = 128;
            p[3] = edge ? alphaEdge : 255;
        }
    }
    return px;
}

Texture2D* makeTexture(int w, int h, std::uint8_t alphaEdge) {
    std::vector<std::uint8_t> px = makePixels(w, h, alphaEdge);
    auto* t = new Texture2D();
    t->initWithData(px.data(), w, h);
    return t;
}

// A node that draws its children under a scissor rectangle.
class ScissorNode : public Node {
public:
    static ScissorNode* create() { return createWithInit<ScissorNode>(); }
    void visit(Canvas* canvas, const AffineTransform& parent) override {
        canvas->pushScissor(Rect(100, 100, 440, 300));
        Node::visit(canvas, parent);
        canvas->popScissor();
    }
};

// One sprite of the frame, in screen pixels (y down) and degrees clockwise.
struct SpriteSpec {
    int cellX, cellY;  // the 64 x 64 cell of the sheet
    float x, y;        // centre, design points (y up)
    float rotation = 0.f, scale = 1.f;
    std::uint8_t opacity = 255;
    std::uint8_t r = 255, g = 255, b = 255;
    int group;  // 0 under the stencil, 1 under the scissor, 2 free
};

std::vector<SpriteSpec> frameSprites() {
    std::vector<SpriteSpec> out;
    for (int i = 0; i < 300; ++i) {
        SpriteSpec s;
        s.cellX = (i % 4) * 64, s.cellY = (i / 4 % 4) * 64;
        s.x = float((i * 37) % 640), s.y = float((i * 91) % 960);
        if (i % 5 == 1) s.rotation = float(i * 7 % 360);
        if (i % 7 == 2) s.scale = 1.5f;
        if (i % 11 == 3) s.opacity = 128;
        if (i % 13 == 4) s.g = 128, s.b = 0;
        s.group = i % 3;
        out.push_back(s);
    }
    return out;
}

// Drawn in the scene's order: background, stencil third, scissor third, the rest.
std::vector<SpriteSpec> inDrawOrder() {
    std::vector<SpriteSpec> all = frameSprites(), out;
    for (int g = 0; g < 3; ++g)
        for (const SpriteSpec& s : all)
            if (s.group == g) out.push_back(s);
    return out;
}

// The lens: a cell of the sheet centred at (320, 700) design points, and the square of the
// screen (y down) it opens, inside the sheet's clear edge along its left and top.
constexpr int kLensX = 320 - 100 + 4, kLensY = 960 - 700 - 100 + 4, kLensOpen = 196;
// The scissor's rectangle, on the screen.
constexpr int kScissorX = 100, kScissorY = 960 - 400, kScissorW = 440, kScissorH = 300;

// Milliseconds per frame of each run of a renderer's benchmark, for the ratios printed at the end.
struct Runs {
    std::vector<std::pair<double, long long>> runs;  // ms per frame, iterations
    // The median of the runs with the most iterations (the repetitions, not the runs that
    // found how many iterations to take); 0 without runs.
    double median() const {
        long long most = 0;
        for (const auto& run : runs) most = std::max(most, run.second);
        std::vector<double> ms;
        for (const auto& run : runs)
            if (run.second == most) ms.push_back(run.first);
        if (ms.empty()) return 0.0;
        std::sort(ms.begin(), ms.end());
        return ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2.0;
    }
};
Runs g_ours, g_oursMoving, g_sdl, g_pixman;

struct Frame {
    RefPtr<Node> root;
    RefPtr<Canvas> canvas;
    // The turned or scaled sprites, with their places: the ones whose samples the canvas keeps
    // from frame to frame while they stay still.
    std::vector<std::pair<Sprite*, Vec2>> sampled;
    // The sprites in drawing order, the background first.
    std::vector<Sprite*> draws;
    Frame() {
        Texture2D* background = makeTexture(640, 960, 255);
        Texture2D* sheet = makeTexture(256, 256, 0);
        root = Node::create();
        canvas = Canvas::create(640, 960);
        Sprite* bg = Sprite::createWithTexture(background);
        bg->setPosition(320, 480);
        root->addChild(bg);
        Sprite* lens = Sprite::createWithTexture(sheet, Rect(0, 0, 200, 200));
        ClippingNode* clip = ClippingNode::create(lens);
        clip->setAlphaThreshold(0.5f);
        clip->setPosition(320, 700);
        root->addChild(clip);
        ScissorNode* scissor = ScissorNode::create();
        root->addChild(scissor);
        std::vector<Sprite*> groups[3];
        for (const SpriteSpec& sprite : frameSprites()) {
            Sprite* s =
                Sprite::createWithTexture(sheet, Rect(float(sprite.cellX), float(sprite.cellY), 64, 64));
            s->setPosition(sprite.x, sprite.y);
            s->setRotation(sprite.rotation);
            s->setScale(sprite.scale);
            s->setOpacity(sprite.opacity);
            s->setColor(Color3B(sprite.r, sprite.g, sprite.b));
            if (sprite.group == 0) {
                s->setPosition(s->getPosition() - Vec2(320, 700));
                clip->addChild(s);
            } else if (sprite.group == 1) {
                scissor->addChild(s);
            } else {
                root->addChild(s);
            }
            if (sprite.rotation != 0.f || sprite.scale != 1.f) sampled.emplace_back(s, s->getPosition());
            groups[sprite.group].push_back(s);
        }
        draws.push_back(bg);
        for (const auto& group : groups) draws.insert(draws.end(), group.begin(), group.end());
        background->release();
        sheet->release();
        AutoreleasePool::getInstance()->clear();
    }
};

double msPerFrame(benchmark::State& state, double seconds) {
    return state.iterations() > 0 ? seconds * 1000.0 / double(state.iterations()) : 0.0;
}

template <class Fn>
double timeFrames(benchmark::State& state, Fn&& drawFrame) {
    double total = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        drawFrame();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        total += s;
    }
    return msPerFrame(state, total);
}

template <class Fn>
void timeFrames(benchmark::State& state, Runs& runs, Fn&& drawFrame) {
    const double ms = timeFrames(state, drawFrame);
    runs.runs.emplace_back(ms, static_cast<long long>(state.iterations()));
}

// Pixels drawn per frame: those each draw changes, drawn alone onto a clear buffer (alpha above
// 0 after it), summed by the background, the stencil third, the scissor third and the rest.
using Counts = std::array<long long, 4>;

// drawAlone(i) draws the frame's draw i alone (0 the background, then the sprites in drawing
// order) onto a clear buffer, which `pixels` (640 x 960, alpha the fourth byte) then shows.
template <class DrawAlone>
Counts countPixels(DrawAlone&& drawAlone, const std::uint8_t* pixels) {
    const std::vector<SpriteSpec> sprites = inDrawOrder();
    Counts counts{};
    for (std::size_t i = 0; i <= sprites.size(); ++i) {
        drawAlone(i);
        long long n = 0;
        for (std::size_t p = 0; p < std::size_t(640) * 960; ++p) n += pixels[p * 4 + 3] != 0;
        counts[i == 0 ? 0 : std::size_t(sprites[i - 1].group) + 1] += n;
    }
    return counts;
}

void printCounts(const char* name, const Counts& c) {
    std::printf("%-14s %10lld %10lld %10lld %10lld %10lld\n", name, c[0], c[1], c[2], c[3],
                c[0] + c[1] + c[2] + c[3]);
}

void BM_CanvasFrame300Sprites(benchmark::State& state) {
    Frame frame;
    timeFrames(state, g_ours, [&] {
        frame.canvas->drawScene(frame.root.get());
        benchmark::DoNotOptimize(frame.canvas->getData());
    });
}
BENCHMARK(BM_CanvasFrame300Sprites)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same frame with its turned and scaled sprites a quarter pixel lower or higher every frame,
// so that no samples are kept: every sprite is sampled again each frame.
void BM_CanvasFrame300SpritesMoving(benchmark::State& state) {
    Frame frame;
    int step = 0;
    timeFrames(state, g_oursMoving, [&] {
        const float dy = 0.25f * float(++step % 3);
        for (const auto& still : frame.sampled)
            still.first->setPosition(still.first->getPosition().x, still.second.y + dy);
        frame.canvas->drawScene(frame.root.get());
        benchmark::DoNotOptimize(frame.canvas->getData());
    });
}
BENCHMARK(BM_CanvasFrame300SpritesMoving)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same frame with the SSE2 row kernels only, as on a processor without AVX2.
void BM_CanvasFrame300SpritesSse2(benchmark::State& state) {
    Frame frame;
    const bool avx2 = engine::spans::usesAvx2();
    engine::spans::setAvx2(false);
    timeFrames(state, [&] {
        frame.canvas->drawScene(frame.root.get());
        benchmark::DoNotOptimize(frame.canvas->getData());
    });
    engine::spans::setAvx2(avx2);
}
BENCHMARK(BM_CanvasFrame300SpritesSse2)->UseManualTime()->Unit(benchmark::kMillisecond);

// Only the frame's turned sprites, free of clipping, in both builds of the row kernels (1: AVX2,
// 0: SSE2): the bilinear walk along a slanted line of texels. They move a quarter pixel every
// frame, so that their samples are taken again each time (none kept).
void BM_CanvasTurnedSprites(benchmark::State& state) {
    Texture2D* sheet = makeTexture(256, 256, 0);
    RefPtr<Node> root = Node::create();
    RefPtr<Canvas> canvas = Canvas::create(640, 960);
    std::vector<std::pair<Sprite*, Vec2>> turned;
    for (const SpriteSpec& sprite : frameSprites()) {
        if (sprite.rotation == 0.f) continue;
        Sprite* s = Sprite::createWithTexture(sheet, Rect(float(sprite.cellX), float(sprite.cellY), 64, 64));
        s->setPosition(sprite.x, sprite.y);
        s->setRotation(sprite.rotation);
        s->setScale(sprite.scale);
        s->setOpacity(sprite.opacity);
        s->setColor(Color3B(sprite.r, sprite.g, sprite.b));
        root->addChild(s);
        turned.emplace_back(s, s->getPosition());
    }
    sheet->release();
    AutoreleasePool::getInstance()->clear();
    const bool avx2 = engine::spans::usesAvx2();
    engine::spans::setAvx2(state.range(0) != 0);
    int step = 0;
    timeFrames(state, [&] {
        const float dy = 0.25f * float(++step % 3);
        for (const auto& sprite : turned) sprite.first->setPosition(sprite.second.x, sprite.second.y + dy);
        canvas->drawScene(root.get());
        benchmark::DoNotOptimize(canvas->getData());
    });
    engine::spans::setAvx2(avx2);
}
BENCHMARK(BM_CanvasTurnedSprites)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Premultiplied copy of straight-alpha pixels, as pixman's a8b8g8r8 wants them.
std::vector<std::uint32_t> premultiplied(const std::vector<std::uint8_t>& px) {
    std::vector<std::uint32_t> out(px.size() / 4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::uint8_t* p = &px[i * 4];
        unsigned a = p[3];
        auto m = [a](unsigned c) { return (c * a + 127) / 255; };
        out[i] = m(p[0]) | m(p[1]) << 8 | m(p[2]) << 16 | a << 24;
    }
    return out;
}

// The clip of a draw: none for the background (-1) and the free sprites (2), the lens's square
// for the stencil third (0), the scissor for its third (1).
int groupOf(const std::vector<SpriteSpec>& sprites, std::size_t draw) {
    return draw == 0 ? -1 : sprites[draw - 1].group;
}

// The frame through SDL2's software renderer on a 640 x 960 surface.
// - The background is copied (blend mode none), not blended over a cleared buffer.
// - The stencil third is clipped by the clip rectangle to the square the lens opens, which is
//   the lens's stencil here: the lens is opaque inside its clear edge. SDL2 has no stencil and
//   its software renderer refuses custom blend modes, so it cannot mask by a lens's alpha: it
//   neither marks the lens nor tests marks per pixel as ours does.
// Still different: a turned sprite is rotated into a scratch surface the size of its bounding
// box and blended from there; tint and opacity are the texture's colour and alpha mods.
class SdlPeer {
public:
    SdlPeer() : m_sprites(inDrawOrder()) {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 960, 32, SDL_PIXELFORMAT_ABGR8888);
        m_renderer = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
        if (!m_renderer) return;
        m_background = texture(makePixels(640, 960, 255), 640, 960, SDL_BLENDMODE_NONE);
        m_sheet = texture(makePixels(256, 256, 0), 256, 256, SDL_BLENDMODE_BLEND);
        if (m_sheet) SDL_SetTextureScaleMode(m_sheet, SDL_ScaleModeLinear);
    }
    ~SdlPeer() {
        if (m_sheet) SDL_DestroyTexture(m_sheet);
        if (m_background) SDL_DestroyTexture(m_background);
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_surface) SDL_FreeSurface(m_surface);
    }
    SdlPeer(const SdlPeer&) = delete;
    SdlPeer& operator=(const SdlPeer&) = delete;

    bool ok() const { return m_background && m_sheet; }
    const std::uint8_t* pixels() const { return static_cast<const std::uint8_t*>(m_surface->pixels); }

    void drawFrame() {
        m_clipped = -2;
        for (std::size_t i = 0; i <= m_sprites.size(); ++i) draw(i);
        SDL_RenderFlush(m_renderer);
    }
    void drawAlone(std::size_t i) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
        SDL_RenderClear(m_renderer);
        m_clipped = -2;
        draw(i);
        SDL_RenderFlush(m_renderer);
    }

private:
    SDL_Texture* texture(const std::vector<std::uint8_t>& px, int w, int h, SDL_BlendMode blend) {
        SDL_Texture* t =
            SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) return nullptr;
        SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
        SDL_SetTextureBlendMode(t, blend);
        return t;
    }

    void draw(std::size_t i) {
        static const SDL_Rect lens{kLensX, kLensY, kLensOpen, kLensOpen};
        static const SDL_Rect scissor{kScissorX, kScissorY, kScissorW, kScissorH};
        const int group = groupOf(m_sprites, i);
        if (group != m_clipped) {
            SDL_RenderSetClipRect(m_renderer, group == 0 ? &lens : group == 1 ? &scissor : nullptr);
            m_clipped = group;
        }
        if (i == 0) {
            SDL_RenderCopy(m_renderer, m_background, nullptr, nullptr);
            return;
        }
        const SpriteSpec& s = m_sprites[i - 1];
        SDL_SetTextureAlphaMod(m_sheet, s.opacity);
        SDL_SetTextureColorMod(m_sheet, s.r, s.g, s.b);
        const SDL_Rect src{s.cellX, s.cellY, 64, 64};
        const float side = 64.f * s.scale;
        const SDL_FRect dst{s.x - side / 2.f, 960.f - s.y - side / 2.f, side, side};
        SDL_RenderCopyExF(m_renderer, m_sheet, &src, &dst, double(s.rotation), nullptr, SDL_FLIP_NONE);
    }

    std::vector<SpriteSpec> m_sprites;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_background = nullptr;
    SDL_Texture* m_sheet = nullptr;
    int m_clipped = -2;
};

void BM_SdlSoftwareFrame300Sprites(benchmark::State& state) {
    SdlPeer sdl;
    if (!sdl.ok()) {
        state.SkipWithError("no SDL software renderer");
        return;
    }
    timeFrames(state, g_sdl, [&] {
        sdl.drawFrame();
        benchmark::DoNotOptimize(sdl.pixels());
    });
}
BENCHMARK(BM_SdlSoftwareFrame300Sprites)->UseManualTime()->Unit(benchmark::kMillisecond);

// The frame through pixman: OVER composites into a 640 x 960 a8b8g8r8 image.
// - The background is copied (SRC), not blended over a cleared buffer.
// - A turned or scaled sprite is composited over its transformed bounds only, the box of its
//   turned corners.
// - A sprite whose opacity alone changes takes a solid alpha mask, an untinted opaque one none;
//   only a tinted one takes the component-alpha colour mask. The masks are made once.
// - The stencil third is clipped by the square the lens opens (196 x 196).
// Still different: a turned sprite's box holds pixels outside it (up to twice its area at 45
// degrees), composited from clear samples; pixman's samples fade to clear across the sprite's
// edge (repeat none), where ours covers pixel centres with samples kept inside the cell; and it
// has no stencil to mark or test (the clip region is this lens's square).
class PixmanPeer {
public:
    PixmanPeer()
        : m_target(640 * 960),
          m_backgroundPx(premultiplied(makePixels(640, 960, 255))),
          m_sheetPx(premultiplied(makePixels(256, 256, 0))),
          m_sprites(inDrawOrder()) {
        m_dst = pixman_image_create_bits(PIXMAN_a8b8g8r8, 640, 960, m_target.data(), 640 * 4);
        m_background = pixman_image_create_bits(PIXMAN_a8b8g8r8, 640, 960, m_backgroundPx.data(), 640 * 4);
        // One image per 64 x 64 cell of the sheet, so that filtering never reads a neighbour.
        for (int cy = 0; cy < 4; ++cy)
            for (int cx = 0; cx < 4; ++cx)
                m_cells.push_back(pixman_image_create_bits(
                    PIXMAN_a8b8g8r8, 64, 64,
                    m_sheetPx.data() + std::size_t(cy * 64) * 256 + std::size_t(cx * 64), 256 * 4));
        for (const SpriteSpec& s : m_sprites) {
            pixman_image_t* mask = nullptr;
            if (s.r != 255 || s.g != 255 || s.b != 255) {
                auto channel = [&](unsigned c) { return std::uint16_t(c * s.opacity * 0x101 / 255); };
                pixman_color_t m{channel(s.r), channel(s.g), channel(s.b), std::uint16_t(s.opacity * 0x101)};
                mask = pixman_image_create_solid_fill(&m);
                pixman_image_set_component_alpha(mask, true);
            } else if (s.opacity != 255) {
                pixman_color_t m{0, 0, 0, std::uint16_t(s.opacity * 0x101)};
                mask = pixman_image_create_solid_fill(&m);
            }
            m_masks.push_back(mask);
        }
        pixman_region32_init_rect(&m_lens, kLensX, kLensY, kLensOpen, kLensOpen);
        pixman_region32_init_rect(&m_scissor, kScissorX, kScissorY, kScissorW, kScissorH);
    }
    ~PixmanPeer() {
        pixman_region32_fini(&m_scissor);
        pixman_region32_fini(&m_lens);
        for (pixman_image_t* mask : m_masks)
            if (mask) pixman_image_unref(mask);
        for (pixman_image_t* cell : m_cells) pixman_image_unref(cell);
        pixman_image_unref(m_background);
        pixman_image_unref(m_dst);
    }
    PixmanPeer(const PixmanPeer&) = delete;
    PixmanPeer& operator=(const PixmanPeer&) = delete;

    const std::uint8_t* pixels() const { return reinterpret_cast<const std::uint8_t*>(m_target.data()); }

    void drawFrame() {
        m_clipped = -2;
        for (std::size_t i = 0; i <= m_sprites.size(); ++i) draw(i);
    }
    void drawAlone(std::size_t i) {
        std::fill(m_target.begin(), m_target.end(), 0u);
        m_clipped = -2;
        draw(i);
    }

private:
    void draw(std::size_t i) {
        const int group = groupOf(m_sprites, i);
        if (group != m_clipped) {
            pixman_image_set_clip_region32(m_dst, group == 0 ? &m_lens : group == 1 ? &m_scissor : nullptr);
            m_clipped = group;
        }
        if (i == 0) {
            pixman_image_composite32(PIXMAN_OP_SRC, m_background, nullptr, m_dst, 0, 0, 0, 0, 0, 0, 640, 960);
            return;
        }
        const SpriteSpec& s = m_sprites[i - 1];
        pixman_image_t* cell = m_cells[std::size_t(s.cellY / 64 * 4 + s.cellX / 64)];
        pixman_image_t* mask = m_masks[i - 1];
        const float cx = s.x, cy = 960.f - s.y;
        if (s.rotation == 0.f && s.scale == 1.f) {
            pixman_image_set_transform(cell, nullptr);
            pixman_image_set_filter(cell, PIXMAN_FILTER_NEAREST, nullptr, 0);
            pixman_image_composite32(PIXMAN_OP_OVER, cell, mask, m_dst, 0, 0, 0, 0, int(cx) - 32,
                                     int(cy) - 32, 64, 64);
            return;
        }
        // Destination pixel to cell texel: undo the turn and the scale about the centre.
        const double a = double(s.rotation) * M_PI / 180.0, k = 1.0 / double(s.scale);
        const double c = std::cos(a) * k, n = std::sin(a) * k;
        pixman_transform_t t;
        pixman_transform_init_identity(&t);
        t.matrix[0][0] = pixman_double_to_fixed(c);
        t.matrix[0][1] = pixman_double_to_fixed(n);
        t.matrix[0][2] = pixman_double_to_fixed(32.0 - c * cx - n * cy);
        t.matrix[1][0] = pixman_double_to_fixed(-n);
        t.matrix[1][1] = pixman_double_to_fixed(c);
        t.matrix[1][2] = pixman_double_to_fixed(32.0 + n * cx - c * cy);
        pixman_image_set_transform(cell, &t);
        pixman_image_set_filter(cell, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        // The box of the turned corners, in whole pixels: it holds every pixel whose centre lies
        // within half a pixel of the sprite, all that a bilinear sample reaches.
        const double half = 32.0 * double(s.scale) * (std::fabs(std::cos(a)) + std::fabs(std::sin(a)));
        const int x0 = int(std::floor(cx - half)), y0 = int(std::floor(cy - half));
        const int x1 = int(std::ceil(cx + half)), y1 = int(std::ceil(cy + half));
        pixman_image_composite32(PIXMAN_OP_OVER, cell, mask, m_dst, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
    }

    std::vector<std::uint32_t> m_target, m_backgroundPx, m_sheetPx;
    std::vector<SpriteSpec> m_sprites;
    pixman_image_t* m_dst = nullptr;
    pixman_image_t* m_background = nullptr;
    std::vector<pixman_image_t*> m_cells, m_masks;
    pixman_region32_t m_lens, m_scissor;
    int m_clipped = -2;
};

void BM_PixmanFrame300Sprites(benchmark::State& state) {
    PixmanPeer pixman;
    timeFrames(state, g_pixman, [&] {
        pixman.drawFrame();
        benchmark::DoNotOptimize(pixman.pixels());
    });
}
BENCHMARK(BM_PixmanFrame300Sprites)->UseManualTime()->Unit(benchmark::kMillisecond);

// Ours, each draw alone: the other sprites hidden, the canvas cleared to clear.
Counts oursCounts() {
    Frame frame;
    frame.canvas->setClearColor(Color4B(0, 0, 0, 0));
    return countPixels(
        [&](std::size_t i) {
            for (std::size_t k = 0; k < frame.draws.size(); ++k) frame.draws[k]->setVisible(k == i);
            frame.canvas->drawScene(frame.root.get());
        },
        frame.canvas->getData());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("pixels drawn per frame (each draw alone)\n%-14s %10s %10s %10s %10s %10s\n", "",
                "background", "stencil", "scissor", "free", "all");
    printCounts("canvas", oursCounts());
    {
        SdlPeer sdl;
        if (sdl.ok())
            printCounts("SDL2 software", countPixels([&](std::size_t i) { sdl.drawAlone(i); }, sdl.pixels()));
        else
            std::printf("SDL2 software: no software renderer\n");
    }
    {
        PixmanPeer pixman;
        printCounts("pixman", countPixels([&](std::size_t i) { pixman.drawAlone(i); }, pixman.pixels()));
    }
    std::fflush(stdout);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Medians of the repetitions (--benchmark_repetitions); the peers keep nothing from frame to
    // frame, so the moving frame is the like-for-like one.
    const double ours = g_ours.median(), moving = g_oursMoving.median();
    if (ours > 0.0) {
        std::printf("canvas %.3f ms per frame, moving %.3f ms\n", ours, moving);
        auto peer = [&](const char* name, double ms) {
            if (ms <= 0.0) return;
            std::printf("%s %.3f ms per frame, %.2f x ours", name, ms, ms / ours);
            if (moving > 0.0) std::printf(", %.2f x ours moving", ms / moving);
            std::printf("\n");
        };
        peer("SDL2 software", g_sdl.median());
        peer("pixman", g_pixman.median());
    }
    return 0;
}
