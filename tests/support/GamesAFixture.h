#pragma once

#include <string>
#include <vector>

#include "minigames/MiniFinishLayer.h"
#include "minigames/MiniPauseLayer.h"
#include "engine/base/Ref.h"
#include "engine/render/Canvas.h"
#include "tests/game/minigames/MiniFixture.h"
#include "tests/support/ScreenSpots.h"

namespace games_a_test {

// Real games of the table, each staged in its own scene on the virtual clock.
class GamesAFixture : public mini_test::MiniFixture {
protected:
    template <typename T>
    T* running() const {
        return runningScene() ? childOf<T>(runningScene()) : nullptr;
    }

    // The game of that index in its own scene, waiting behind its tip pop-up.
    template <typename T>
    T* stage(int index) {
        engine::Scene* scene = MiniGameLayer::createScene(index);
        if (!scene) return nullptr;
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
};

// Makes a game of type T the way the table's entries do.
template <typename T>
T* createGame() {
    auto* game = new T();
    if (game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}

}  // namespace games_a_test
