#pragma once

#include <string>
#include <vector>

#include "minigames/MiniFinishLayer.h"
#include "minigames/MiniPauseLayer.h"
#include "engine/render/Canvas.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "tests/game/minigames/MiniFixture.h"
#include "tests/support/ScreenSpots.h"

namespace games_test {

inline std::string dataPath(const std::string& name) {
    return std::string(CLINIC_TEST_DATA_DIR) + "/data/" + name;
}

// Real games of the table, staged in their own scene on the virtual clock.
class GamesFixture : public mini_test::MiniFixture {
protected:
    // The game layer of type T in the running scene, or null.
    template <typename T>
    T* running() const {
        return runningScene() ? childOf<T>(runningScene()) : nullptr;
    }

    template <typename T>
    T* stage(int index) {
        engine::Scene* scene = MiniGameLayer::createScene(index);
        if (!scene) return nullptr;
        runScene(scene);
        return running<T>();
    }

    void pressPause() {
        tapWidget("btn_pause");
        step(2.1);  // the pop-up drops in
    }

    // Files of `folder` come before the asset pack's.
    void shadowWith(const std::string& folder) {
        engine::FileUtils::getInstance()->addSearchPath(dataPath(folder), true);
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

}  // namespace games_test
