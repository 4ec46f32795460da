#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/ui/Button.h"
#include "levels/CustomLevelLayer.h"

namespace engine {
class Sprite;
namespace ui {
class ScrollView;
class Widget;
}  // namespace ui
}  // namespace engine

namespace namespaceQZ {
class QZTouchableSprite;
}

class ClipLayer;
class Level3;
class Level3_2;

// The knee surgery's last scene, without a background of its own: it is drawn over the entry
// layer and works on its incision. Four stitches close the cut, the gauze is wrapped in three
// one-way drags, then a knee implant is picked from eight and tapped twice. Confirming its finish
// (or skip) decides whether the whole treatment was finished through its tools and, 0.5 s later,
// posts "ALL_GAME_END", on which the entry layer ends the treatment.
class Level3_3 : public CustomLevelLayer {
public:
    static constexpr const char* kLayoutFile = "UI/level_6_1.ExportJson";
    static constexpr const char* kToolsFile = "Levels/Level3/level2_3_tools.csv";
    static constexpr const char* kKneeToolImage = "Levels/Level3/knee0.png";
    static constexpr const char* kGauzeFile = "Levels/Level3/binder.png";
    // Seconds between skip() and the notification.
    static constexpr float kGroupEndDelay = 0.5f;
    static constexpr int kStitches = 4;
    static constexpr int kGauzePhases = 3;
    static constexpr int kImplantCount = 8;
    // The knee tool's place in the registered-tool list.
    static constexpr int kKneeToolIndex = 2;

    // The layer built at once, or null when allocation or init fails.
    static Level3_3* create(Level3_2* level3_2);

    Level3_3() = default;
    ~Level3_3() override;

    using CustomLevelLayer::init;
    // Builds the scene; false (nothing built) without the layout.
    virtual bool init(Level3_2* level3_2);
    void onExit() override;
    // The implant buttons; every other button goes to the framework.
    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    // Level3::IsAllGameFinished and this scene finished through its tools.
    bool isAllSceneFinish() override;
    int getToolsNumber() override { return 3; }
    int getSceneIndex() override { return 2; }
    bool isLastScene() override { return true; }
    void onToolDown(QZTool* tool, const engine::Vec2& point) override;
    void onToolUp(QZTool* tool, const engine::Vec2& point) override;
    void onToolMove(QZTool* tool, const engine::Vec2& previous, const engine::Vec2& point) override;
    void onToolEnterRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    void onToolMoveInRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    // The group end: the framework's skip, the treatment's verdict, "ALL_GAME_END" after 0.5 s.
    void skip() override;

    void initWidgets();
    void initToolPage();
    void initSpecialTools();
    void initKnees();
    // Lays the current gauze phase's bandage, its clipping window, the gauze and the arrow.
    void setupGauze();
    void moveGauze(namespaceQZ::QZTouchableSprite* gauze, QZTool* binder);
    void showKnee(int index);

    Level3_2* getLevel3_2() const { return m_pLevel3_2; }
    Level3* getEntry() const;
    int getStitchCount() const { return m_stitchCount; }
    int getGauzePhase() const { return m_gauzePhase; }
    Direction getGauzeDirection() const { return m_gauzeDirection; }
    float getGauzeDrag() const { return m_gauzeDrag; }
    namespaceQZ::QZTouchableSprite* getGauze() const { return m_pGauze; }
    ClipLayer* getGauzeClip() const { return m_pGauzeClip; }
    engine::ui::Widget* getImplantBox() const { return m_pImplantBox; }
    const std::vector<engine::RefPtr<engine::ui::Button>>& getImplantButtons() const {
        return m_implantButtons;
    }
    namespaceQZ::QZTouchableSprite* getImplant() const { return m_pImplant; }
    int getImplantIndex() const { return m_implantIndex; }
    int getImplantTaps() const { return m_implantTaps; }
    // The world point the scene's pictures are placed by (the entry layer's incision bone).
    engine::Vec2 getReferencePoint() const;

private:
    QZTool* currentTool() const;
    QZTool* kneeTool() const;
    engine::Sprite* incision() const;
    void finishStitch(QZTool* needle);
    void gauzeMoved(float dx, QZTool* binder);
    bool tapImplant(engine::Touch* touch);

    Level3_2* m_pLevel3_2 = nullptr;  // borrowed: stays (hidden) in the running scene beneath
    int m_stitchCount = 0;
    engine::ui::Widget* m_pImplantBox = nullptr;       // borrowed: in the layout
    engine::ui::ScrollView* m_pImplantList = nullptr;  // borrowed: in the layout
    std::vector<engine::RefPtr<engine::ui::Button>> m_implantButtons;
    namespaceQZ::QZTouchableSprite* m_pGauze = nullptr;  // borrowed: child of the tools layer
    ClipLayer* m_pGauzeClip = nullptr;                   // borrowed: child of the content layer
    int m_gauzePhase = 0;
    Direction m_gauzeDirection = DIRECTION_RIGHT;
    float m_gauzeDrag = 0.f;
    int m_implantTaps = 0;
    namespaceQZ::QZTouchableSprite* m_pImplant = nullptr;  // borrowed: child of the content layer
    int m_implantIndex = 0;
    bool m_bGroupEndQueued = false;  // skip() has scheduled "ALL_GAME_END"
};
