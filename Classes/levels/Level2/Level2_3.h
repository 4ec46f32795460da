#pragma once

#include <array>
#include <string>

#include "engine/base/Geometry.h"
#include "levels/CustomLevelLayer.h"

namespace engine {
class Armature;
class Sprite;
}  // namespace engine

namespace namespaceQZ {
class QZArmature;
class QZTouchableSprite;
}  // namespace namespaceQZ

class Level2_2;

// The heart transplant's third scene: work on the heart. Level2_2::goTo2_3 creates it with a
// pointer to itself and stacks it into the running scene; it builds itself at once.
//
// The bar's tools (its tools CSV decides which and in which order) are bound to the "heart"
// armature: four clips, four pipes (a monitor picture follows them), the scissors (a plate takes
// the old heart away), the new heart and four tubes; the fourth tube finishes the scene. The four
// clips, pipes and tubes each count as one tool. The layer also answers knife, dash cuts, saw,
// arthroscope, scissor halves and bone fixing when the CSV names them. After its finish pop-up it
// stacks Level2_4 and stays in the running scene underneath.
class Level2_3 : public CustomLevelLayer {
public:
    static constexpr const char* kLayoutFile = "UI/level_common.ExportJson";
    static constexpr const char* kToolsFile = "Levels/Level2/level2_3_tools.csv";
    static constexpr const char* kHeartName = "heart";
    static constexpr const char* kHeartFile = "Levels/Level2/heart/heart.ExportJson";
    static constexpr const char* kBoneKnifeFile = "Levels/Level2/boneknife/boneknife.ExportJson";
    static constexpr const char* kScissorsFile = "Levels/Level2/scissors_using/scissors_using.ExportJson";
    static constexpr const char* kSanderFile = "Levels/Level2/sander/sander.ExportJson";
    static constexpr const char* kImagesSheet = "Levels/Level2/level2_images3.plist";
    static constexpr const char* kImagesTexture = "Levels/Level2/level2_images3.png";
    static constexpr const char* kBackground = "Levels/Level2/bg1.jpg";
    static constexpr const char* kHeartCover = "Levels/Level2/bg4.png";
    static constexpr const char* kPlate = "Levels/Level2/plate_s.png";
    static constexpr const char* kPlaceSound = "Sounds/Level3/blanket.mp3";
    // Bar tools bound to the heart and registered (the rest of a longer bar stays unregistered).
    static constexpr int kMaxTools = 14;
    static constexpr int kPartCount = 12;

    // The layer built at once, or null when allocation or init fails. previous is not owned; it
    // stays in the running scene (may be null: then there is no line or cut picture to borrow).
    static Level2_3* create(Level2_2* previous);

    explicit Level2_3(Level2_2* previous);
    ~Level2_3() override;

    // Builds the scene; false when the layout cannot be loaded.
    bool init() override;
    int getToolsNumber() override { return 5; }
    int getSceneIndex() override { return 2; }
    bool isLastScene() override { return false; }
    void onToolDown(QZTool* tool, const engine::Vec2& point) override;
    void onToolUp(QZTool* tool, const engine::Vec2& point) override;
    void onToolEnterRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    void onToolMoveInRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    // The framework's skip, then the hand-over to Level2_4 (clearing Level2::IsAllGameFinished
    // when the scene was not finished through its tools).
    void skip() override;

    void initModel();
    void initToolPage();
    // Looks the tool "heart" up; changes nothing.
    void initSpecialTools();
    // Builds the plate once (when its picture loads) and runs its trip to the heart and back.
    void setupPlate();
    // Stacks Level2_4 into the running scene; this layer stays beneath it.
    void goTo2_4();

    // The knife's touch callbacks: downward strokes lengthen the cut.
    void moveKnife(namespaceQZ::QZTouchableSprite* knife, QZTool* tool);
    // Opens the cut with the scissor halves, then the arthroscope view.
    void moveScissors(QZTool* tool);
    // The arthroscope view: the background zooms in and changes.
    void showBigBone(QZTool* tool);

    namespaceQZ::QZArmature* getHeart() const { return m_pHeart; }
    engine::Sprite* getHeartCover() const { return m_pHeartCover; }
    engine::Sprite* getPlate() const { return m_pPlate; }
    engine::Sprite* getMonitor() const { return m_pMonitor; }
    // Index 0-3 the green, yellow, red and blue clip, 4-7 the pipes, 8-11 the tubes 1 to 4.
    engine::Sprite* getPart(int index) const;
    engine::Armature* getScissors() const { return m_pScissors; }
    engine::Armature* getBoneKnife() const { return m_pBoneKnife; }
    engine::Sprite* getScissorsLeft() const { return m_pScissorsLeft; }
    engine::Sprite* getScissorsRight() const { return m_pScissorsRight; }
    engine::Sprite* getLine() const { return m_pLine; }
    engine::Sprite* getScar() const { return m_pScar; }
    float getCutLength() const { return m_cutLength; }
    Level2_2* getLevel2_2() const { return m_pLevel2_2; }

private:
    void enterPart(QZTool* tool, const std::string& rectName);
    void enterScissors(QZTool* tool, const std::string& rectName);
    void finishScissors(QZTool* tool, const std::string& rectName);
    void enterNewHeart(QZTool* tool, const std::string& rectName);
    void enterKnife(QZTool* tool, const std::string& rectName);
    void enterDash(QZTool* tool, const std::string& rectName);
    void enterSaw(QZTool* tool, const std::string& rectName);
    void enterInside(QZTool* tool, const std::string& rectName);
    void enterScissorsLeft(QZTool* tool, const std::string& rectName);
    void enterScissorsRight(QZTool* tool, const std::string& rectName);
    void enterBoneFixed(QZTool* tool, const std::string& rectName);
    // Hides the tool, removes its rectangle and ends its use (the steps that leave it at once).
    void releaseTool(QZTool* tool, const std::string& rectName);
    void setHeartLayersVisible(bool visible);

    namespaceQZ::QZArmature* m_pHeart = nullptr;  // borrowed: child of the content layer
    engine::Sprite* m_pLine = nullptr;            // borrowed from Level2_2
    engine::Sprite* m_pScar = nullptr;            // borrowed from Level2_2
    engine::Sprite* m_pHeartCover = nullptr;      // borrowed: child of the background picture
    engine::Sprite* m_pPlate = nullptr;           // borrowed: child of the content layer
    engine::Sprite* m_pMonitor = nullptr;         // borrowed: child of the content layer
    std::array<engine::Sprite*, kPartCount> m_pParts{};  // borrowed: children of the content layer
    engine::Armature* m_pScissors = nullptr;      // borrowed: child of the tools layer
    float m_cutLength = 0.f;                      // knife travel, in points
    engine::Armature* m_pBoneKnife = nullptr;     // borrowed: child of the tools layer
    engine::Sprite* m_pScissorsLeft = nullptr;    // borrowed: child of the tools layer
    engine::Sprite* m_pScissorsRight = nullptr;   // borrowed: child of the tools layer
    Level2_2* m_pLevel2_2 = nullptr;              // not owned; stays in the running scene
};
