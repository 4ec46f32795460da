// Time per frame of the software canvas: a 640 x 960 frame with a full-screen background and
// 300 sprites, a third of them inside a stencil clipping node and a third under a scissor.
// The window host needs this well under 16.7 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Canvas.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace {

using namespace engine;

Texture2D* makeTexture(int w, int h, std::uint8_t alphaEdge) {
    std::vector<std::uint8_t> px(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(std::size_t(y) * w + x) * 4];
            bool edge = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
            p[0] = std::uint8_t(x * 255 / w), p[1] = std::uint8_t(y * 255 / h), p[2] = 128;
            p[3] = edge ? alphaEdge : 255;
        }
    }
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

struct Frame {
    RefPtr<Node> root;
    RefPtr<Canvas> canvas;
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
        for (int i = 0; i < 300; ++i) {
            Sprite* s = Sprite::createWithTexture(sheet, Rect(float((i % 4) * 64), float((i / 4 % 4) * 64), 64, 64));
            s->setPosition(float((i * 37) % 640), float((i * 91) % 960));
            if (i % 5 == 1) s->setRotation(float(i * 7 % 360));
            if (i % 7 == 2) s->setScale(1.5f);
            if (i % 11 == 3) s->setOpacity(128);
            if (i % 13 == 4) s->setColor(Color3B(255, 128, 0));
            if (i % 3 == 0) {
                s->setPosition(s->getPosition() - Vec2(320, 700));
                clip->addChild(s);
            } else if (i % 3 == 1) {
                scissor->addChild(s);
            } else {
                root->addChild(s);
            }
        }
        background->release();
        sheet->release();
        AutoreleasePool::getInstance()->clear();
    }
};

void BM_CanvasFrame300Sprites(benchmark::State& state) {
    Frame frame;
    for (auto _ : state) {
        frame.canvas->drawScene(frame.root.get());
        benchmark::DoNotOptimize(frame.canvas->getData());
    }
}
BENCHMARK(BM_CanvasFrame300Sprites)->Unit(benchmark::kMillisecond);

}  // namespace
