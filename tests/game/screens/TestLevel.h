#pragma once

#include <vector>

#include "levels/CustomLevelLayer.h"

namespace clinic_room_test {

// A level layer that records how it was made, loaded and built.
class TestLevel : public CustomLevelLayer {
public:
    static CustomLevelLayer* create(int model) {
        auto* layer = new TestLevel();
        if (!layer->initAsync(model)) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        s_models().push_back(model);
        return layer;
    }
    // Models handed to create, in order.
    static std::vector<int>& s_models() {
        static std::vector<int> models;
        return models;
    }

    // The scene's build once its loads have ended.
    bool init() override {
        ++m_builds;
        return initWithUI("");
    }
    void loadResourcesAsync() override {
        ++m_loadStarts;
        CustomLevelLayer::loadResourcesAsync();
    }
    int getToolsNumber() override { return 0; }
    int getSceneIndex() override { return 0; }
    bool isLastScene() override { return true; }

    int m_builds = 0;
    int m_loadStarts = 0;
};

}  // namespace clinic_room_test
