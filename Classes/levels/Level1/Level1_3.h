#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "levels/CustomLevelLayer.h"

// The chest surgery's third scene (the bone pieces). Level1_2::goTo1_3 creates it and stacks it
// into the running scene above the earlier scenes. For now it loads the common layout only; its
// tools come with the scene itself.
class Level1_3 : public CustomLevelLayer {
public:
    static constexpr const char* kLayoutFile = "UI/level_common.ExportJson";

    // The layer built at once, or null when allocation or init fails.
    static Level1_3* create();

    Level1_3() = default;
    ~Level1_3() override;

    // False (nothing built) without the layout.
    bool init() override;
    bool isAllSceneFinish() override { return false; }
    int getToolsNumber() override { return 3; }
    int getSceneIndex() override { return 2; }
    bool isLastScene() override { return true; }
    void onToolDown(QZTool* tool, const engine::Vec2& point) override;
    void onToolUp(QZTool* tool, const engine::Vec2& point) override;
    void onToolEnterRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    void onToolMoveInRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    // The framework's skip, clearing Level1::IsAllGameFinished when the scene was not finished.
    void skip() override;
};
