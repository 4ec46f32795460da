// Time per frame of the software canvas: a 640 x 960 frame with a full-screen background and
// 300 sprites, a third of them inside a stencil clipping node and a third under a scissor.
// The window host needs this well under 16.7 ms. The same frame is drawn by two peers in the
// same run, SDL2's software renderer and pixman, and the ratios of their times to ours printed:
// SDL2 clips the scissor third by its clip rectangle and draws the stencil third unclipped (it
// has no stencil); pixman clips the stencil third by the lens's open square (the lens is opaque
// inside a clear 4-pixel border, so that is what the stencil opens) and samples turned or
// scaled sprites bilinearly through an affine transform.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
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

// Milliseconds per frame of each renderer, for the ratios printed at the end.
double g_oursMs = 0.0, g_sdlMs = 0.0, g_pixmanMs = 0.0;

struct Frame {
    RefPtr<Node> root;
    RefPtr<Canvas> canvas;
    // The turned or scaled sprites, with their places: the ones whose samples the canvas keeps
    // from frame to frame while they stay still.
    std::vector<std::pair<Sprite*, Vec2>> sampled;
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
        }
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

void BM_CanvasFrame300Sprites(benchmark::State& state) {
    Frame frame;
    g_oursMs = timeFrames(state, [&] {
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
    timeFrames(state, [&] {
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

// The same frame through SDL2's software renderer on a 640 x 960 surface.
void BM_SdlSoftwareFrame300Sprites(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 960, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        state.SkipWithError("no SDL software renderer");
        if (surface) SDL_FreeSurface(surface);
        return;
    }
    auto texture = [&](const std::vector<std::uint8_t>& px, int w, int h) {
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    };
    SDL_Texture* background = texture(makePixels(640, 960, 255), 640, 960);
    SDL_Texture* sheet = texture(makePixels(256, 256, 0), 256, 256);
    SDL_SetTextureScaleMode(sheet, SDL_ScaleModeLinear);
    const std::vector<SpriteSpec> sprites = inDrawOrder();
    const SDL_Rect scissor{100, 960 - 400, 440, 300};
    g_sdlMs = timeFrames(state, [&] {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, background, nullptr, nullptr);
        int clipped = -1;
        for (const SpriteSpec& s : sprites) {
            if (s.group != clipped) {
                SDL_RenderSetClipRect(renderer, s.group == 1 ? &scissor : nullptr);
                clipped = s.group;
            }
            SDL_SetTextureAlphaMod(sheet, s.opacity);
            SDL_SetTextureColorMod(sheet, s.r, s.g, s.b);
            const SDL_Rect src{s.cellX, s.cellY, 64, 64};
            const float side = 64.f * s.scale;
            const SDL_FRect dst{s.x - side / 2.f, 960.f - s.y - side / 2.f, side, side};
            SDL_RenderCopyExF(renderer, sheet, &src, &dst, double(s.rotation), nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(surface->pixels);
    });
    SDL_DestroyTexture(sheet);
    SDL_DestroyTexture(background);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_SdlSoftwareFrame300Sprites)->UseManualTime()->Unit(benchmark::kMillisecond);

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

// The same frame through pixman: OVER composites, a solid mask for opacity and tint.
void BM_PixmanFrame300Sprites(benchmark::State& state) {
    std::vector<std::uint32_t> target(640 * 960);
    std::vector<std::uint32_t> backgroundPx = premultiplied(makePixels(640, 960, 255));
    std::vector<std::uint32_t> sheetPx = premultiplied(makePixels(256, 256, 0));
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8b8g8r8, 640, 960, target.data(), 640 * 4);
    pixman_image_t* background =
        pixman_image_create_bits(PIXMAN_a8b8g8r8, 640, 960, backgroundPx.data(), 640 * 4);
    // One image per 64 x 64 cell of the sheet, so that filtering never reads a neighbour.
    std::vector<pixman_image_t*> cells;
    for (int cy = 0; cy < 4; ++cy)
        for (int cx = 0; cx < 4; ++cx)
            cells.push_back(pixman_image_create_bits(
                PIXMAN_a8b8g8r8, 64, 64, sheetPx.data() + std::size_t(cy * 64) * 256 + std::size_t(cx * 64),
                256 * 4));
    const std::vector<SpriteSpec> sprites = inDrawOrder();
    pixman_region32_t stencil, scissor;
    pixman_region32_init_rect(&stencil, 224, 960 - 796, 192, 192);
    pixman_region32_init_rect(&scissor, 100, 960 - 400, 440, 300);
    pixman_color_t black{0, 0, 0, 0xFFFF};
    pixman_image_t* clearColour = pixman_image_create_solid_fill(&black);
    g_pixmanMs = timeFrames(state, [&] {
        pixman_image_set_clip_region32(dst, nullptr);
        pixman_image_composite32(PIXMAN_OP_SRC, clearColour, nullptr, dst, 0, 0, 0, 0, 0, 0, 640, 960);
        pixman_image_composite32(PIXMAN_OP_OVER, background, nullptr, dst, 0, 0, 0, 0, 0, 0, 640, 960);
        int clipped = -1;
        for (const SpriteSpec& s : sprites) {
            if (s.group != clipped) {
                pixman_image_set_clip_region32(dst, s.group == 0   ? &stencil
                                                    : s.group == 1 ? &scissor
                                                                   : nullptr);
                clipped = s.group;
            }
            pixman_image_t* cell = cells[std::size_t(s.cellY / 64 * 4 + s.cellX / 64)];
            pixman_image_t* mask = nullptr;
            if (s.opacity != 255 || s.r != 255 || s.g != 255 || s.b != 255) {
                auto channel = [&](unsigned c) { return std::uint16_t(c * s.opacity * 0x101 / 255); };
                pixman_color_t m{channel(s.r), channel(s.g), channel(s.b), std::uint16_t(s.opacity * 0x101)};
                mask = pixman_image_create_solid_fill(&m);
                pixman_image_set_component_alpha(mask, true);
            }
            const float cx = s.x, cy = 960.f - s.y;
            if (s.rotation == 0.f && s.scale == 1.f) {
                pixman_image_set_transform(cell, nullptr);
                pixman_image_set_filter(cell, PIXMAN_FILTER_NEAREST, nullptr, 0);
                pixman_image_composite32(PIXMAN_OP_OVER, cell, mask, dst, 0, 0, 0, 0, int(cx) - 32,
                                         int(cy) - 32, 64, 64);
            } else {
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
                const int half = int(std::ceil(32.f * s.scale * 1.4143f));
                pixman_image_composite32(PIXMAN_OP_OVER, cell, mask, dst, int(cx) - half, int(cy) - half, 0,
                                         0, int(cx) - half, int(cy) - half, half * 2, half * 2);
            }
            if (mask) pixman_image_unref(mask);
        }
        benchmark::DoNotOptimize(target.data());
    });
    pixman_image_unref(clearColour);
    pixman_region32_fini(&scissor);
    pixman_region32_fini(&stencil);
    for (pixman_image_t* cell : cells) pixman_image_unref(cell);
    pixman_image_unref(background);
    pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanFrame300Sprites)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_oursMs > 0.0) {
        std::printf("canvas %.3f ms per frame\n", g_oursMs);
        if (g_sdlMs > 0.0)
            std::printf("SDL2 software %.3f ms per frame, %.2f x ours\n", g_sdlMs, g_sdlMs / g_oursMs);
        if (g_pixmanMs > 0.0)
            std::printf("pixman %.3f ms per frame, %.2f x ours\n", g_pixmanMs, g_pixmanMs / g_oursMs);
    }
    return 0;
}
