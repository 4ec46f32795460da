// One frame of a busy scene: 2,000 nodes each running an action, 200 touch listeners, and one
// touch (down and up) dispatched between frames.
#include <benchmark/benchmark.h>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionTransform.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

// The reset comes first so that the view and scene are set on a cleared director. Listeners go to
// the nodes with the lowest indexes, and the frame at the end runs before BM_Frame starts timing.
void buildScene(int nodes, int listeners) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setOpenGLView(engine::GLView::create("bench"));
    engine::Scene* scene = engine::Scene::create();
    for (int i = 0; i < nodes; ++i) {
        engine::Node* n = engine::Node::create();
        n->setContentSize(engine::Size(20, 20));
        // A grid of 32 columns: node 199 lands in column 7, row 6, at (140, 90). Rows are 15 apart
        // while nodes are 20 high, so neighbouring rows overlap.
        n->setPosition(static_cast<float>(i % 32) * 20.f, static_cast<float>(i / 32) * 15.f);
        scene->addChild(n, i % 7);
        // One turn per second is 6 degrees per frame of 1/60 s, and the repeat keeps the action
        // running however many iterations are timed.
        n->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.f, 360.f)));
        if (i < listeners) {
            auto* l = engine::EventListenerTouchOneByOne::create();
            l->onTouchBegan = [n](engine::Touch* t, engine::Event*) {
                return n->getBoundingBox().containsPoint(t->getLocation());
            };
            l->onTouchEnded = [](engine::Touch*, engine::Event*) {};
            director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        }
    }
    director->runWithScene(scene);
    director->mainLoop(1.f / 60.f);
}

void BM_Frame(benchmark::State& state) {
    buildScene(2000, 200);
    engine::Director* director = engine::Director::getInstance();
    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    // Ended follows Began with the same id, so no touch stays down into the next iteration.
    for (auto _ : state) {
        dispatcher->dispatchTouch(engine::TouchPhase::Began, 0, engine::Vec2(321, 200));
        dispatcher->dispatchTouch(engine::TouchPhase::Ended, 0, engine::Vec2(321, 200));
        director->mainLoop(1.f / 60.f);
    }
    director->reset();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
