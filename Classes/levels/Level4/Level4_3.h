#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "levels/CustomLevelLayer.h"

namespace engine {
class Sprite;
}

namespace namespaceQZ {
class QZTouchableSprite;
}

class Level4;

// The dental surgery's third scene, a close-up inside the mouth: the knife opens the gum, the
// drill works the bad tooth, pliers and curette take turns under a phase counter while the pieces
// jump into a tray that slides in from the right, and three stitches close the wound. After its
// finish pop-up it hides itself and stacks Level4_4.
class Level4_3 : public CustomLevelLayer {
public:
    static constexpr const char* kLayoutFile = "UI/level_common.ExportJson";
    static constexpr const char* kToolsFile = "Levels/Level4/Level4_3_tools.csv";
    static constexpr const char* kDrillFile = "Levels/Level4/NewAnimation/NewAnimation.ExportJson";
    static constexpr const char* kBackground = "Levels/Level4/mouth_inside.jpg";
    // Drag length (points) that makes the cut, and the one that stands for the whole cut.
    static constexpr float kCutLength = 304.f;
    static constexpr float kCutScaleLength = 410.f;
    // Drag length of the first and of the second pull of the pliers.
    static constexpr float kFirstPullLength = 230.f;
    static constexpr float kSecondPullLength = 150.f;
    static constexpr int kStitches = 3;

    // The layer built at once over the entry layer (borrowed; it outlives this one).
    static Level4_3* create(Level4* entry);

    Level4_3() = default;
    ~Level4_3() override;

    // Always true: without the layout the scene still plays.
    bool init(Level4* entry);
    int getToolsNumber() override { return 5; }
    int getSceneIndex() override { return 2; }
    bool isLastScene() override { return false; }
    void onToolDown(QZTool* tool, const engine::Vec2& point) override;
    void onToolUp(QZTool* tool, const engine::Vec2& point) override;
    void onToolEnterRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    void onToolMoveInRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    // The framework's skip, then the hand-over to Level4_4.
    void skip() override;

    void initWound();
    void initToolPage();
    // The knife picture's touches: strokes right or down cut.
    void setEvent(namespaceQZ::QZTouchableSprite* knife, QZTool* tool);
    // The pliers picture's touches: strokes right or down pull.
    void setToolEvent(namespaceQZ::QZTouchableSprite* pliers, QZTool* tool);
    // The end of a scrape (the picture may be null).
    void setToolAnimationDone(namespaceQZ::QZTouchableSprite* curette, QZTool* tool);
    // Hides this layer, shows the entry layer's head again and stacks Level4_4.
    void goTo1_4();

    // Borrowed: children of the content layer.
    engine::Sprite* getWound() const { return m_pWound; }
    engine::Sprite* getBadTeeth() const { return m_pBadTeeth; }
    engine::Sprite* getTray() const { return m_pTray; }
    float getDragSum() const { return m_fDragSum; }
    int getPhase() const { return m_iPhase; }
    int getStitchCount() const { return m_iStitchCount; }

private:
    void consumeTool(QZTool* tool, bool curette);
    void enterKnife(QZTool* tool, const std::string& rectName);
    void finishCut(QZTool* tool);
    void enterDrill(QZTool* tool, const std::string& rectName);
    void enterPliers(QZTool* tool);
    void finishPull(QZTool* tool);
    void enterCurette(QZTool* tool);
    void enterStitches(QZTool* tool, const std::string& rectName);
    // A piece of tooth or gum jumps from start (content-layer point) into the tray.
    void throwPiece(const std::string& frame, const engine::Vec2& start, const std::function<void()>& landed);
    void slideTray(bool in);
    void pulse(QZTool* tool);
    void addArrow(const engine::Vec2& contentPoint, Direction direction);
    engine::Vec2 badTeethPosition() const;
    // The wound's own origin in world space and its size: the target of the tools.
    engine::Rect woundRect(float dy) const;

    Level4* m_pLevel4 = nullptr;        // borrowed: the entry layer beneath
    engine::Sprite* m_pWound = nullptr;     // borrowed: child of the content layer
    engine::Sprite* m_pBadTeeth = nullptr;  // borrowed: child of the content layer
    engine::Sprite* m_pTray = nullptr;      // borrowed: child of the content layer
    float m_fDragSum = 0.f;
    int m_iPhase = 0;
    engine::Vec2 m_lastPoint;
    int m_iStitchCount = 0;
    // A scrape or a stitch is under way: a new entry of that tool waits for its end.
    bool m_bScraping = false;
    bool m_bStitching = false;
};
