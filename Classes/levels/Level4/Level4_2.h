#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "levels/CustomLevelLayer.h"

namespace engine {
class Event;
class Sprite;
struct Acceleration;
}  // namespace engine

namespace namespaceQZ {
class QZArmature;
}

class Level4;

// The dental surgery's second scene, drawn over the entry layer's head: the mirror grows a
// close-up of the mouth with its swelling; the bottle flies up and waits for the device to be
// shaken; the needle draws from it and injects with two taps; the lamp lights the mouth. After
// its finish pop-up it hides itself and stacks Level4_3.
class Level4_2 : public CustomLevelLayer {
public:
    static constexpr const char* kLayoutFile = "UI/level_common.ExportJson";
    static constexpr const char* kToolsFile = "Levels/Level4/Level4_2_tools.csv";
    static constexpr const char* kNeedleFile = "Levels/Level4/needletube_2/needletube_2.ExportJson";
    static constexpr const char* kImagesTexture = "Levels/Level4/Level4_image2.png";
    static constexpr const char* kImagesSheet = "Levels/Level4/Level4_image2.plist";
    // A sample whose squared change from the previous one is above this is a shake (g squared).
    static constexpr double kShakeThreshold = 0.2;

    // The layer built at once over the entry layer (borrowed; it outlives this one), or null.
    static Level4_2* create(Level4* entry);

    Level4_2() = default;
    ~Level4_2() override;

    bool init(Level4* entry);
    void onExit() override;
    void onAcceleration(engine::Acceleration* acceleration, engine::Event* event) override;
    int getToolsNumber() override { return 4; }
    int getSceneIndex() override { return 1; }
    bool isLastScene() override { return false; }
    void onToolDown(QZTool* tool, const engine::Vec2& point) override;
    void onToolUp(QZTool* tool, const engine::Vec2& point) override;
    void onToolEnterRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    void onToolMoveInRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    // The framework's skip, then the hand-over to Level4_3.
    void skip() override;

    void initToolPage();
    // The bottle flies up and asks for a shake.
    void showBottleToShake(QZTool* tool);
    void onBottleShaked();
    // The needle comes on screen and waits for its taps.
    void showNeedle(QZTool* tool);
    // Hides this layer and stacks Level4_3.
    void goTo1_3();

    // Borrowed; null while absent.
    engine::Sprite* getMouth() const { return m_pMouth; }
    engine::Sprite* getBottle() const { return m_pBottle; }
    engine::Sprite* getLight() const { return m_pLight; }
    engine::Sprite* getSwelling() const { return m_pSwelling; }
    namespaceQZ::QZArmature* getNeedle() const { return m_pNeedle; }
    bool isShakeArmed() const { return m_bShakeArmed; }
    int getNeedleState() const { return m_iNeedleState; }

private:
    void enterMirror(QZTool* tool, const std::string& rectName);
    void enterLight(QZTool* tool, const std::string& rectName);
    void onNeedleMovementEnd(QZTool* tool, const std::string& movement);
    bool onNeedleTouch(const engine::Vec2& location);
    void finishInjection(QZTool* tool);
    void addArrow(const engine::Vec2& world, Direction direction);

    Level4* m_pLevel4 = nullptr;                   // borrowed: the entry layer beneath
    engine::Sprite* m_pMouth = nullptr;            // borrowed: child of the content layer
    engine::Sprite* m_pBottle = nullptr;           // borrowed: child of the tools layer
    engine::Sprite* m_pLight = nullptr;            // borrowed: child of the content layer
    engine::Sprite* m_pSwelling = nullptr;         // borrowed: child of the mouth
    bool m_bShakeArmed = false;
    namespaceQZ::QZArmature* m_pNeedle = nullptr;  // borrowed: child of the tools layer
    int m_iNeedleState = 0;

    // The previous accelerometer sample taken while armed, for the whole process.
    static bool s_hasPreviousSample;
    static double s_previousX;
    static double s_previousY;
    static double s_previousZ;
};
