#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "levels/CustomLevelLayer.h"

namespace engine {
class Armature;
}

class Level5;

// The blood test's last scene: the medicine poured onto a spoon and fed to the entry layer's
// body. Level5_4 creates it and stacks it into the running scene; it builds itself at once. Its
// skip ends the group: it stores the group's all-finished answer and posts "ALL_GAME_END" later.
class Level5_5 : public CustomLevelLayer {
public:
    static constexpr const char* kLayoutFile = "UI/level_common.ExportJson";
    static constexpr const char* kToolsFile = "Levels/Level5/level1_5_tools.csv";
    static constexpr const char* kMedicineFile = "Levels/Level5/take_medicine/take_medicine.ExportJson";
    static constexpr const char* kMedicineName = "take_medicine";
    // Seconds between the skip and the "ALL_GAME_END" post.
    static constexpr float kGroupEndDelay = 0.5f;
    // Seconds between the end of the feeding and the finish pop-up.
    static constexpr float kFinishDelay = 3.f;
    // How far the pouring target reaches beyond the spoon on every side (design points).
    static constexpr float kSpoonMargin = 50.f;

    // The layer built at once, or null when init fails. entry is not owned (may be null).
    static Level5_5* create(Level5* entry);

    Level5_5() = default;
    ~Level5_5() override;

    using CustomLevelLayer::init;
    // Builds the scene; false when the layout cannot be loaded.
    virtual bool init(Level5* entry);
    // True only when every earlier scene and this one were finished through their tools.
    bool isAllSceneFinish() override;
    int getToolsNumber() override { return 2; }
    int getSceneIndex() override { return 4; }
    bool isLastScene() override { return true; }
    void onToolDown(QZTool* tool, const engine::Vec2& point) override;
    void onToolUp(QZTool* tool, const engine::Vec2& point) override;
    void onToolEnterRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    void onToolMoveInRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    // The framework's skip, then the group's flag stored and "ALL_GAME_END" posted 0.5 s later.
    void skip() override;

    void initModel();
    void initToolPage();
    void initSpecialTools();
    void changeBottlelToArmature(QZTool* bottle);
    void updateBottleTool(QZTool* bottle);
    void showPourMedicine(QZTool* bottle);
    void showFeedMidicine(QZTool* spoon);

    Level5* getEntry() const { return m_pEntry; }
    engine::Armature* getMedicine() const { return m_pMedicine; }

private:
    QZTool* toolAt(int index) const;

    Level5* m_pEntry = nullptr;               // not owned; stays in the scene beneath
    engine::Armature* m_pMedicine = nullptr;  // borrowed: child of the content layer while shown
    bool m_bEndPosted = false;                // one "ALL_GAME_END" per layer
};
