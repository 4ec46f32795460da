#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "levels/LevelGroupEntry.h"

namespace engine {
class Armature;
class Event;
class EventListenerAcceleration;
class Node;
class Sprite;
struct Acceleration;
namespace ui {
class Button;
class ScrollView;
class Widget;
}  // namespace ui
}  // namespace engine

namespace namespaceQZ {
class QZArmature;
}

// The injection: a treatment of one scene, so this layer is both the group's entry (it observes
// "ALL_GAME_END" and ends the treatment) and its last scene. The player opens an alcohol bottle
// and wets a swab, cleans the arm, joins the two halves of a needle, shakes the vial by shaking
// the device, fills the syringe and injects with two taps, then picks one of five plasters.
//
// The tool steps follow the rows of the tools CSV (bar order): alcoholBottle, swab, needle1,
// needle2, bottle, needle, paste.
class Level6 : public LevelGroupEntry {
public:
    // True from the construction of this layer; cleared when the scene is ended by the skip button;
    // set again by the last tool step. Read at the group end.
    static bool IsAllGameFinished;

    static constexpr const char* kBodyName = "level6_body";
    static constexpr const char* kBodyFile = "Levels/Level6/level6_body/level6_body.ExportJson";
    static constexpr const char* kAlcoholBottleFile = "Levels/Level6/AlcoholBottle/AlcoholBottle.ExportJson";
    static constexpr const char* kNeedleFile = "Levels/Level6/needletube_2/needletube_2.ExportJson";
    static constexpr const char* kToolsFile = "Levels/Level6/level2_1_tools.csv";
    static constexpr const char* kBackground = "Levels/Level6/level2_bg.jpg";
    static constexpr const char* kImagesTexture = "Levels/Level6/level2_images1.png";
    static constexpr const char* kImagesSheet = "Levels/Level6/level2_images1.plist";
    static constexpr const char* kLayoutFile = "UI/level_6_1.ExportJson";
    // The injection site on the body; its display is shown by the swab.
    static constexpr const char* kSiteBone = "alcohol";
    // The bone of the syringe that the player taps.
    static constexpr const char* kNeedleTapBone = "needletube_3";
    // The group end: no reward (the last treatment opens nothing on the map); the body plays "happy"
    // and the closing room 23 opens after 1 s.
    static constexpr GroupEnd kGroupEnd{-1, 0, 0, "happy", 23, 1.f, false, 0.f, false};
    static constexpr int kPlasterCount = 5;
    // Squared change of the acceleration (g²) between two samples above which a shake counts.
    static constexpr double kShakeThreshold = 0.2;
    // Opacity the injection site gains per swab move inside it (of 255).
    static constexpr float kCleanStep = 4.f;

    // Entry 5 of the level creator table: the layer with its loading picture, or null.
    static CustomLevelLayer* create(int model);

    Level6();
    ~Level6() override;

    // Builds the scene once the loads have ended; false (nothing built) without the layout.
    bool init() override;
    void onAcceleration(engine::Acceleration* acceleration, engine::Event* event) override;
    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    int getToolsNumber() override { return 7; }
    int getSceneIndex() override { return 0; }
    bool isLastScene() override { return true; }
    void loadResourcesAsync() override;
    void onToolDown(QZTool* tool, const engine::Vec2& point) override;
    void onToolUp(QZTool* tool, const engine::Vec2& point) override;
    void onToolEnterRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    void onToolMoveInRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    // The framework's skip, then "ALL_GAME_END" 0.5 s later (IsAllGameFinished cleared when the
    // scene was not finished through its tools).
    void skip() override;

    // The building steps of init, in this order.
    void initWidgets();
    void initPaste();
    void initModel();
    void initToolPage();
    void initSpecialTools();

    // The group end: analytics, the celebration when finished through the tools, then the fade
    // to the closing clinic room. Stores nothing.
    void backToMapScene1() override;

    // The tool steps.
    void changeBottlelToArmature(QZTool* tool);
    void updateSwabTool(QZTool* swab);
    void showBottleToShake(QZTool* tool);
    void onBottleShaked();
    void showNeedle(QZTool* tool);
    void showPaste(int index);

    engine::Armature* getAlcoholBottle() const { return m_pAlcoholBottle; }
    namespaceQZ::QZArmature* getNeedle() const { return m_pNeedle; }
    engine::Sprite* getShakeBottle() const { return m_pShakeBottle; }
    engine::ui::Widget* getItemBox() const { return m_pItemBox; }
    engine::ui::ScrollView* getItemList() const { return m_pItemList; }
    const std::vector<engine::RefPtr<engine::ui::Button>>& getItemButtons() const { return m_itemButtons; }
    bool isShakeArmed() const { return m_bShakeArmed; }
    int getNeedleStep() const { return m_iNeedleStep; }
    engine::EventListenerAcceleration* getAccelerationListener() const { return m_pAccelerationListener; }

private:
    // The display of the body's injection site ("alcohol", else "alcohol_1"), or null.
    engine::Node* siteDisplay() const;
    // World point to the space of a sub-layer (the point itself without the layer).
    static engine::Vec2 toSpace(engine::Node* layer, const engine::Vec2& world);
    // The swab's sequence in the alcohol bottle after it entered the bottle.
    void wetSwab(QZTool* swab);
    void onNeedleMovement(const std::string& movement);
    bool onNeedleTouch(engine::Touch* touch);
    void enterNeedle1(QZTool* tool);
    void enterBottle(QZTool* tool);
    void moveSwabCotton(QZTool* tool, const std::string& rectName, const engine::Vec2& point);
    void disarmShake();

    engine::Armature* m_pAlcoholBottle = nullptr;   // borrowed: child of the content layer while shown
    engine::ui::Widget* m_pItemBox = nullptr;       // borrowed: in the layout
    engine::ui::ScrollView* m_pItemList = nullptr;  // borrowed: in the layout
    std::vector<engine::RefPtr<engine::ui::Button>> m_itemButtons;
    bool m_bShakeArmed = false;
    int m_iNeedleStep = 0;
    namespaceQZ::QZArmature* m_pNeedle = nullptr;  // borrowed: child of the tools layer while shown
    engine::EventListenerAcceleration* m_pAccelerationListener = nullptr;  // held by the dispatcher
    engine::Sprite* m_pShakeBottle = nullptr;  // borrowed: child of the tools layer while shown
    engine::Node* m_pShakeDevice = nullptr;    // borrowed: child of the shake bottle
    engine::Node* m_pShakeTitle = nullptr;     // borrowed: child of the shake bottle
    // The reference sample of the shake test, taken afresh each time the shake is armed.
    bool m_bHasPreviousSample = false;
    double m_previous[3] = {0.0, 0.0, 0.0};
};
