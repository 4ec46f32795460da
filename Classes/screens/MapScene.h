#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/base/Vector.h"
#include "engine/skeleton/Armature.h"
#include "libs/QZWidgetLayer.h"
#include "services/AdsTypes.h"

namespace engine {
class Scene;
class Sprite;
class Touch;
namespace ui {
class Text;
}
}  // namespace engine

namespace namespaceQZ {
class ScrollMap;
}

class SplashScreen;

// The map of the treatments: a tall tiled map with six level buttons, a car that drives along
// the way points to the level tapped, two animated buildings, a sparkle on the newest level, a
// bouncing hint arrow, and the level-up that opens the next treatment when the player comes back
// from one completed for the first time.
//
// It is built in two steps: initAsync lays a loading cover and loads the atlases; the cover's
// close callback runs init, which builds the map, glides it from the top to the bottom and to the
// car, and only then lets the buttons work. Without a cover (its picture could not be made) the
// atlases load at once and init runs in the map's first frame on stage.
//
// Numbering: buttons, stored progress and s_whichLevelCompleted count map positions (the heart
// transplant first, the chest surgery second); go2LevelScene swaps 0 and 1 into level indices.
class MapScene : public namespaceQZ::QZWidgetLayer {
public:
    static constexpr int LEVEL_COUNT = 6;
    static constexpr const char* kMapFile = "MapScene/map.tmx";
    static constexpr const char* kLayoutFile = "UI/Map.ExportJson";
    static constexpr const char* kLevelFile = "MapScene/map_level/map_level.ExportJson";
    static constexpr const char* kMoreGamesFile = "MapScene/moregames/moregames.ExportJson";
    static constexpr const char* kWheelFile = "MapScene/wheel/wheel.ExportJson";
    static constexpr const char* kLevelUpFile = "MapScene/Animation_levelup/Animation_levelup.ExportJson";
    static constexpr const char* kSparkleFile = "MapScene/levelSparkle2.plist";
    static constexpr const char* kPopupFile = "UI/levelpopup_textok.ExportJson";
    static constexpr const char* kButtonSound = "Sounds/Public/button.mp3";
    static constexpr const char* kCarSound = "Sounds/Public/map_car.mp3";
    static constexpr const char* kLevelUpSound = "Sounds/Public/levelup.mp3";
    static constexpr const char* kMusic = "Sounds/StartPage/Technology.mp3";
    static constexpr const char* kLockedText =
        "Sorry!\n\n Please finish the previous level and then you can unlock the new level!";
    // Child tag of the sparkle on a level button; action tag of the car's legs.
    static constexpr int kSparkleTag = 20156;
    static constexpr int kCarMoveTag = 1618;
    // Map units a second the car drives; points a tick of the map's scrolls.
    static constexpr float kCarSpeed = 300.f;
    static constexpr float kGlideSpeed = 10.f;
    static constexpr float kDriveScrollSpeed = 40.f;

    // A scene holding a new map; null when either cannot be made.
    static engine::Scene* createScene();
    // The same with a loading cover made for that advertisement kind.
    static engine::Scene* createScene(ADS_TYPE kind);
    static MapScene* create();
    static MapScene* create(ADS_TYPE kind);
    static MapScene* backFromLevel6(ADS_TYPE kind);

    ~MapScene() override;

    // Cover and loads; the map itself is built when the cover closes.
    bool initAsync() override;
    virtual bool initAsync(ADS_TYPE kind);
    // Builds the map (false when a file or group is missing; the map stays partly built), then
    // runs the level-up test either way.
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void refreshUI(engine::Ref* sender);
    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void uiCheckboxCallback(engine::Ref* sender, engine::ui::CheckBox::EventType type) override;

    // The drive.
    void clickedLevel(engine::Armature* button);
    void clickedBuilding(const std::string& name);
    void move();
    void moveStep();
    void setCarDirByRoute(const engine::Vec2& from, const engine::Vec2& to);
    void go2LevelScene();

    // The level-up and the decorations.
    void levelUp();
    void lightUpLevel();
    // Null: the first level button.
    void showHintArrow(engine::Armature* button);
    void showCloud();

    // The building steps.
    bool initAnimations();
    bool initWayPoints();
    bool initLevels();
    void setSpriteLevel(engine::Armature* button, int index, bool open);
    void initCar();
    void initLevelParticles();
    void initTouchListener();
    void initUI();
    // With no cover the atlases load at once.
    void loadResources(SplashScreen* cover);

    // The level buttons of the map built last, by map position (retained).
    static engine::Vector<engine::Armature*> m_Levels;
    // Map position (from 1) of the treatment just completed for the first time; 0: none.
    static int s_whichLevelCompleted;
    // For map position p, the name of the way point where the car stops.
    static const int wayPoints[LEVEL_COUNT];

    namespaceQZ::ScrollMap* getScrollMap() const { return m_pScrollMap; }
    engine::Sprite* getCar() const { return m_pCar; }
    engine::Sprite* getHintArrow() const { return m_pHintArrow; }
    const std::vector<engine::ValueMap>& getWayPoints() const { return m_WayPoints; }
    const std::deque<engine::ValueMap>& getRoute() const { return m_Route; }
    const engine::Vector<engine::Armature*>& getBuildings() const { return m_Buildings; }
    int getCarH() const { return m_iCarH; }
    int getCarV() const { return m_iCarV; }
    int getCarWayPoint() const { return m_iCarWayPoint; }
    int getTargetWayPoint() const { return m_iTargetWayPoint; }
    int getTargetLevel() const { return m_iTargetLevel; }
    int getLitLevel() const { return m_iLitLevel; }
    int getNewProgress() const { return m_iNewProgress; }
    bool isFirstRun() const { return m_bFirstRun; }
    bool isBuildingBusy() const { return m_bBuildingBusy; }
    bool isLevelChosen() const { return m_bLevelChosen; }
    bool isBuilt() const { return m_bBuilt; }

    // The level index (class order) of a map position: 0 and 1 trade places.
    static int levelIndexOfMapPosition(int position);
    // Whether the world point lies in the button's touch area.
    static bool hitLevelButton(engine::Armature* button, const engine::Vec2& worldPoint);
    static bool hitBuilding(engine::Armature* building, const engine::Vec2& worldPoint);

protected:
    MapScene() = default;

private:
    // The rest of initAsync with the cover made for it, or none.
    void layCover(SplashScreen* cover);
    // Steps 1 to 6 of init; false at the first failure.
    bool build();
    // The level-up when the treatment just completed is the one after the stored progress.
    void checkLevelUp();
    // Touch-began handler of the map's own listener.
    bool onTouchBegan(engine::Touch* touch);
    // The first index of a way point bearing that name, or -1.
    int wayPointIndexOfName(int name) const;
    bool isWayPointIndex(int index) const;
    static engine::Vec2 wayPointCentre(const engine::ValueMap& wayPoint);
    void showCarFrame();
    static int storedProgress();

    namespaceQZ::ScrollMap* m_pScrollMap = nullptr;  // child of the background sub-layer
    engine::Sprite* m_pCar = nullptr;                // child of the tiled map
    int m_iCarH = 4;
    int m_iCarV = 1;
    std::vector<engine::ValueMap> m_WayPoints;
    std::deque<engine::ValueMap> m_Route;
    engine::Vector<engine::Armature*> m_Buildings;
    int m_iCarWayPoint = 0;
    int m_iTargetWayPoint = 0;
    int m_iTargetLevel = 0;
    int m_iLitLevel = 0;
    int m_iNewProgress = 0;
    bool m_bFirstRun = false;
    bool m_bBuildingBusy = false;
    engine::ui::Text* m_pTextCoin = nullptr;  // widgets of the layout
    engine::ui::Text* m_pTextGem = nullptr;

    engine::Sprite* m_pHintArrow = nullptr;  // child of the tiled map, or null
    // The "way_point" texts the level buttons point to as user data; freed with the map.
    std::vector<std::unique_ptr<std::string>> m_levelWayPoints;
    bool m_bBuilt = false;
    // A level was tapped: further taps and buttons do nothing (the scene is left at the end).
    bool m_bLevelChosen = false;
    // A change of scene was ordered.
    bool m_bLeaving = false;

    // The map whose buttons m_Levels holds (borrowed; cleared by its destructor).
    static MapScene* s_pLevelsOwner;
};
