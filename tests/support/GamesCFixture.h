#pragma once

#include <string>
#include <vector>

#include "minigames/MiniFinishLayer.h"
#include "minigames/MiniPauseLayer.h"
#include "engine/base/Ref.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Scene.h"
#include "tests/game/minigames/MiniFixture.h"
#include "tests/support/ScreenSpots.h"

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

    // Saves the running scene to `file` and checks what the picture shows at each spot.
    void saveScreenshot(const std::string& file, const std::vector<clinic::test::ScreenSpot>& spots = {}) {
        clinic::test::saveAndCheckSpots(runningScene(), file, spots);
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
