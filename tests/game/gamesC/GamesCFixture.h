#pragma once

#include <string>

#include "MiniFinishLayer.h"
#include "MiniPauseLayer.h"
#include "engine/base/Ref.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Scene.h"
#include "tests/game/mini/MiniFixture.h"

namespace games_c_test {

// Games outside the game table, each made directly and staged in its own scene.
class GamesCFixture : public mini_test::MiniFixture {
protected:
    template <typename T>
    T* running() const {
        return runningScene() ? childOf<T>(runningScene()) : nullptr;
    }

    // The layer in a new scene (with a physics world when the game asks for one), run and
    // waiting behind its tip pop-up.
    template <typename T>
    T* stageLayer(T* layer) {
        if (!layer) return nullptr;
        engine::Scene* scene =
            layer->needPhysicsScene() ? engine::Scene::createWithPhysics() : engine::Scene::create();
        scene->addChild(layer);
        runScene(scene);
        return running<T>();
    }

    MiniFinishLayer* finishPopup() const {
        MiniGameLayer* game = running<MiniGameLayer>();
        return game ? childOf<MiniFinishLayer>(game) : nullptr;
    }

    void pressPause() {
        tapWidget("btn_pause");
        step(2.1);  // the pop-up drops in
    }

    void saveScreenshot(const std::string& file) {
        engine::RefPtr<engine::Canvas> canvas = engine::Canvas::create();
        canvas->setClearColor(engine::Color4B::BLACK);
        canvas->drawScene(runningScene());
        EXPECT_TRUE(canvas->saveToFile(file));
    }

    int countCalls(const std::string& op, const std::string& file) const {
        int n = 0;
        for (const std::string& f : audioFiles(op)) n += f == file;
        return n;
    }

    // The best score is kept under the current game index of the frame.
    static int storedBest() {
        return storedInt(StoredKeys::bestScoreKey(MiniGameLayer::getCurrentGameIndex()));
    }
};

}  // namespace games_c_test
