#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "levels/CustomLevelLayer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class Level5;

// The blood test's second scene: the check-up (thermometer, ice bag, stethoscope) on the entry
// layer's body. Level5::goTo1_2 creates it and stacks it into the running scene; it builds itself
// at once. After its finish pop-up it stacks Level5_3 and stays underneath, hidden.
class Level5_2 : public CustomLevelLayer {
public:
    static constexpr const char* kLayoutFile = "UI/level_common.ExportJson";
    static constexpr const char* kToolsFile = "Levels/Level5/level1_2_tools.csv";
    static constexpr const char* kStethoscopeFile = "Levels/Level5/stethoscope/stethoscope.ExportJson";
    static constexpr const char* kFontFile = "Levels/Level5/fonts/Dimbo.ttf";
    // Readings shown while the thermometer runs, one every kReadingInterval seconds.
    static constexpr int kReadings = 20;
    static constexpr float kReadingInterval = 0.1f;
    // Opacity taken off the ice bag's bone per move inside it (of 255).
    static constexpr float kIceBagStep = 2.f;

    // The layer built at once, or null when init fails. entry is not owned (may be null).
    static Level5_2* create(Level5* entry);

    Level5_2() = default;
    ~Level5_2() override;

    using CustomLevelLayer::init;
    // Builds the scene; false when the layout cannot be loaded.
    virtual bool init(Level5* entry);
    bool isAllSceneFinish() override { return false; }
    int getToolsNumber() override { return 3; }
    int getSceneIndex() override { return 1; }
    bool isLastScene() override { return false; }
    void onToolDown(QZTool* tool, const engine::Vec2& point) override;
    void onToolUp(QZTool* tool, const engine::Vec2& point) override;
    void onToolEnterRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    void onToolMoveInRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    // The framework's skip, then the hand-over to Level5_3 (clearing Level5::IsAllGameFinished
    // when the scene was not finished through its tools).
    void skip() override;

    // Hides this layer and stacks Level5_3 into the running scene.
    void goTo1_3();

    void initModel();
    void initToolPage();
    // The thermometer display with its fluctuating reading; done after three seconds.
    void setupThermometer(QZTool* tool);

    Level5* getEntry() const { return m_pEntry; }
    engine::Sprite* getGlass() const { return m_pGlass; }
    engine::Label* getReading() const { return m_pReading; }
    ToolPageControl* getToolBar() const { return m_pToolBar; }

private:
    void enterThermometer(QZTool* tool, const std::string& rectName);
    void thermometerDone(QZTool* tool);
    void moveIceBag(QZTool* tool, const std::string& rectName, const engine::Vec2& point);
    void enterStethoscope(QZTool* tool, const std::string& rectName);
    void setCircleVisible(bool visible);

    Level5* m_pEntry = nullptr;                    // not owned; stays in the scene beneath
    engine::Sprite* m_pGlass = nullptr;            // borrowed: child of the tools layer
    engine::Label* m_pReading = nullptr;           // borrowed: child of the thermometer sprite
    ToolPageControl* m_pToolBar = nullptr;         // borrowed: child of the content layer
    unsigned int m_thermometerSound = 0;           // the looping effect while the reading runs
    engine::Sprite* m_pStethoscopeMark = nullptr;  // borrowed: child of the tools layer
};
