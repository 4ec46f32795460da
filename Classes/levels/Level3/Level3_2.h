#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "levels/CustomLevelLayer.h"

namespace engine {
class Armature;
}

namespace namespaceQZ {
class QZArmature;
}

class Level3;

// The knee surgery's second scene: the bone close-up on its own background. Level3::goTo2_2
// creates it with the entry layer (which stays beneath it) and stacks it into the running scene;
// it builds itself at once. The pump clears the joint, then the sander takes the bone pieces
// away one by one, in any order. After its finish pop-up it hides itself and stacks Level3_3,
// which works on the entry layer's patient and incision.
class Level3_2 : public CustomLevelLayer {
public:
    static constexpr const char* kLayoutFile = "UI/level_common.ExportJson";
    static constexpr const char* kToolsFile = "Levels/Level3/level2_2_tools.csv";
    static constexpr const char* kBackground = "Levels/Level3/bg.jpg";
    static constexpr const char* kBoneFile = "Levels/Level3/bone/bone.ExportJson";
    static constexpr const char* kPumpFile = "Levels/Level3/pump/pump.ExportJson";
    static constexpr const char* kSanderFile = "Levels/Level3/sander/sander.ExportJson";
    // Points added on every side of each saw target.
    static constexpr float kSawGrowth = 50.f;
    // Opacity a bone piece loses every 0.1 s while it is sawn (of 255).
    static constexpr float kSawStep = 25.f;

    // The layer built at once, or null when allocation or init fails. The entry layer may be
    // null (the last scene then finds no patient to work on).
    static Level3_2* create(Level3* entry);

    Level3_2() = default;
    ~Level3_2() override;

    using CustomLevelLayer::init;
    // Builds the scene; false (nothing built) without the layout.
    virtual bool init(Level3* entry);
    int getToolsNumber() override { return 2; }
    int getSceneIndex() override { return 1; }
    bool isLastScene() override { return false; }
    void onToolDown(QZTool* tool, const engine::Vec2& point) override;
    void onToolUp(QZTool* tool, const engine::Vec2& point) override;
    void onToolEnterRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    void onToolMoveInRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    // The framework's skip (clearing Level3::IsAllGameFinished when unfinished), then this layer
    // hides and goTo2_3 stacks the last scene.
    void skip() override;

    void initModel();
    void initToolPage();
    void initSpecialTools();
    void goTo2_3();

    Level3* getEntry() const { return m_pEntry; }
    namespaceQZ::QZArmature* getBone() const { return m_pBone; }
    engine::Armature* getPump() const { return m_pPump; }
    engine::Armature* getSander() const { return m_pSander; }

private:
    void enterPump(QZTool* tool, const std::string& rectName);
    void finishPumpStroke(QZTool* tool);
    void enterSaw(QZTool* tool, const std::string& rectName);
    void finishPiece(QZTool* tool);

    namespaceQZ::QZArmature* m_pBone = nullptr;  // borrowed: child of the content layer
    engine::Armature* m_pPump = nullptr;         // borrowed: child of the tools layer during a stroke
    engine::Armature* m_pSander = nullptr;       // borrowed: child of the tools layer
    Level3* m_pEntry = nullptr;                  // borrowed: stays in the running scene beneath
    bool m_bSkipped = false;                     // skip() ran: late step ends change nothing
};
