#pragma once

#include "levels/CustomLevelLayer.h"

// The heart transplant's second scene (opening the chest). Level2::goTo2_2 creates it and stacks
// it into the running scene above the first scene; it builds itself at once.
//
// For now the layer carries the group's layout and the chain: skipping it unfinished clears
// Level2::IsAllGameFinished. Its tools and its hand-over to the third scene come with the scene.
class Level2_2 : public CustomLevelLayer {
public:
    static constexpr const char* kLayoutFile = "UI/level_common.ExportJson";

    // The layer built at once, or null when allocation or init fails.
    static Level2_2* create();

    // The group's layout; false when it cannot be loaded.
    bool init() override;
    int getToolsNumber() override { return 4; }
    int getSceneIndex() override { return 1; }
    bool isLastScene() override { return false; }
    void skip() override;
};
