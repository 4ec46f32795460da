// The car and its drive along the way points to the level tapped.
#include "screens/MapScene.h"

#include <algorithm>
#include <cstdio>

#include "app/AudioHelper.h"
#include "app/DataHelper.h"
#include "app/EncodedValues.h"
#include "screens/LevelScene.h"
#include "screens/MapSceneValues.h"
#include "app/StoredKeys.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/skeleton/Armature.h"
#include "engine/tiled/TMXTiledMap.h"
#include "libs/ScrollMap.h"
#include "services/EventHelper.h"

using engine::Armature;
using engine::Vec2;
using map_values::numberOf;
using map_values::textAsInt;
using map_values::textOf;

// Needs the way points already collected. Each early return leaves m_pCar null, and move then goes
// to the room without a drive.
void MapScene::initCar() {
    if (m_WayPoints.empty()) {
        engine::log("MapScene: the map has no way points; no car");
        return;
    }
    // The stored value is an index into m_WayPoints, not a way point's name, so it is checked
    // against the current map before use.
    m_iCarWayPoint = DataHelper::getInstance()->getInt(StoredKeys::kCarWayPoint, 0);
    if (!isWayPointIndex(m_iCarWayPoint)) {
        engine::log("MapScene: stored car way point %d is not on the map; the car starts at 0",
                    m_iCarWayPoint);
        m_iCarWayPoint = 0;
    }
    const engine::ValueMap& wayPoint = m_WayPoints[static_cast<std::size_t>(m_iCarWayPoint)];
    // Only "L" and "T" are recognised; other or absent text counts as right and down. A point with
    // "L" and "T" gives car_1_3.png.
    m_iCarH = textOf(wayPoint, "carH") == "L" ? 3 : 4;
    m_iCarV = textOf(wayPoint, "carV") == "T" ? 1 : 2;
    char frame[32];
    std::snprintf(frame, sizeof frame, "car_%d_%d.png", m_iCarV, m_iCarH);
    m_pCar = engine::Sprite::createWithSpriteFrameName(frame);
    if (!m_pCar) {
        engine::log("MapScene: car frame %s is missing; no car", frame);
        return;
    }
    m_pCar->setPosition(wayPointCentre(wayPoint));
    m_pScrollMap->getTMXTiledMap()->addChild(m_pCar, 48);
}

// --- the drive ---

bool MapScene::isWayPointIndex(int index) const {
    return index >= 0 && index < static_cast<int>(m_WayPoints.size());
}

// Turns a name from the map into an index; with duplicate names the first one wins, and -1 means
// none.
int MapScene::wayPointIndexOfName(int name) const {
    for (std::size_t i = 0; i < m_WayPoints.size(); ++i)
        if (textAsInt(m_WayPoints[i], "name") == name) return static_cast<int>(i);
    return -1;
}

Vec2 MapScene::wayPointCentre(const engine::ValueMap& wayPoint) {
    return Vec2(numberOf(wayPoint, "x") + numberOf(wayPoint, "width") / 2.f,
                numberOf(wayPoint, "y") + numberOf(wayPoint, "height") / 2.f);
}

int MapScene::levelIndexOfMapPosition(int position) {
    if (position == 0) return 1;
    if (position == 1) return 0;
    return position;
}

void MapScene::clickedLevel(Armature* button) {
    if (!button || m_bLevelChosen) return;
    // Latches the choice at once, so a second tap during the button's animation or the drive
    // cannot change the target.
    m_bLevelChosen = true;
    button->removeChildByTag(kSparkleTag);
    button->getAnimation()->resume();
    AudioHelper::getInstance()->playSound(kButtonSound);
    m_iTargetLevel = button->getTag();
    if (m_iTargetLevel >= 0 && m_iTargetLevel < LEVEL_COUNT) {
        m_iTargetWayPoint = wayPoints[m_iTargetLevel];
        // Changes the target from a name to an index. For position 0 the name is 3; if that point
        // is stored at index 2, the target becomes 2. Without a match the number itself is kept if
        // it is a valid index.
        const int byName = wayPointIndexOfName(m_iTargetWayPoint);
        if (byName >= 0) m_iTargetWayPoint = byName;
        if (!isWayPointIndex(m_iTargetWayPoint)) {
            // No way point of that name and no such index: the button's own way point instead.
            auto* own = static_cast<std::string*>(button->getUserData());
            // A button without user data, or whose text matches no point, yields -1; move sees
            // that as no way point and opens the room directly.
            const int fallback = own ? wayPointIndexOfName(engine::Value::parseInt(*own)) : -1;
            engine::log("MapScene: level %d stops at no way point %d; using %d", m_iTargetLevel,
                        m_iTargetWayPoint, fallback);
            m_iTargetWayPoint = fallback;
        }
    }
    // The car waits for the button's animation: move runs when a movement completes or a loop
    // ends.
    button->getAnimation()->setMovementEventCallFunc([this](Armature*, engine::MovementEventType type,
                                                            const std::string&) {
        if (type == engine::MovementEventType::COMPLETE || type == engine::MovementEventType::LOOP_COMPLETE)
            move();
    });
}

void MapScene::move() {
    if (m_bLeaving) return;
    if (m_pRootWidget) m_pRootWidget->setEnabled(false);
    m_Route.clear();
    // Without a car or a way point to stop at there is nothing to drive: straight to the room.
    if (m_iTargetWayPoint == m_iCarWayPoint || !m_pCar || !isWayPointIndex(m_iTargetWayPoint) ||
        !isWayPointIndex(m_iCarWayPoint)) {
        // The car's place is saved even though nothing is driven, so the next map starts it at the
        // chosen level.
        if (isWayPointIndex(m_iTargetWayPoint) && m_iTargetWayPoint != m_iCarWayPoint) {
            m_iCarWayPoint = m_iTargetWayPoint;
            DataHelper::getInstance()->setInt(StoredKeys::kCarWayPoint, m_iCarWayPoint);
        }
        go2LevelScene();
        return;
    }
    AudioHelper::getInstance()->playSound(kCarSound);
    const int lo = std::max(0, std::min(m_iCarWayPoint, m_iTargetWayPoint));
    const int hi = std::max(0, std::max(m_iCarWayPoint, m_iTargetWayPoint));
    // Copies every point between the two, ends included, in rising order. From 5 to 2 this
    // collects 2, 3, 4, 5, and the reversal below makes it 5, 4, 3, 2.
    for (int i = lo; i <= hi; ++i) m_Route.push_back(m_WayPoints[static_cast<std::size_t>(i)]);
    if (m_iTargetWayPoint < m_iCarWayPoint) std::reverse(m_Route.begin(), m_Route.end());
    if (m_pScrollMap->isMapScrolling()) m_pScrollMap->finishScrollWithTarget();
    // The first leg starts only when the car has been centred; after that the map follows it until
    // moveStep ends the scroll.
    m_pScrollMap->centerTarget(m_pCar, kDriveScrollSpeed, [this]() {
        moveStep();
        m_pScrollMap->scrollWithTarget(m_pCar);
    });
}

// Drives one leg per call and is called again by the end of that leg. The front point is removed
// as the start and the next one stays in the queue as the end, to be the start of the following
// leg. The route 5, 4, 3, 2 thus takes three legs, and the fourth call finds nothing after 2 and
// arrives.
void MapScene::moveStep() {
    if (!m_pCar) return;
    m_pCar->stopActionByTag(kCarMoveTag);
    if (m_Route.empty()) return;
    const Vec2 start = wayPointCentre(m_Route.front());
    m_Route.pop_front();
    if (!m_Route.empty()) {
        const Vec2 end = wayPointCentre(m_Route.front());
        setCarDirByRoute(start, end);
        // Time follows distance, so the speed is the same on short and long legs: 150 map units
        // take half a second.
        const float seconds = start.distance(end) / kCarSpeed;
        engine::Action* leg = engine::Sequence::create(engine::MoveTo::create(seconds, end),
                                                       engine::CallFunc::create([this]() { moveStep(); }));
        leg->setTag(kCarMoveTag);
        m_pCar->runAction(leg);
        return;
    }
    // On a drive the position is stored only here, on arrival; if the drive is cut short, the
    // saved way point is still the old one.
    m_iCarWayPoint = m_iTargetWayPoint;
    DataHelper::getInstance()->setInt(StoredKeys::kCarWayPoint, m_iCarWayPoint);
    m_pScrollMap->finishScrollWithTarget();
    go2LevelScene();
}

// Picks the frame numbers from the direction of the leg; equal coordinates count as left and down.
// From (100, 100) to (200, 50) gives 4 and 2, hence car_2_4.png.
void MapScene::setCarDirByRoute(const Vec2& from, const Vec2& to) {
    m_iCarH = to.x <= from.x ? 3 : 4;
    m_iCarV = to.y <= from.y ? 2 : 1;
    showCarFrame();
}

void MapScene::showCarFrame() {
    if (!m_pCar) return;
    char frame[32];
    std::snprintf(frame, sizeof frame, "car_%d_%d.png", m_iCarV, m_iCarH);
    m_pCar->setSpriteFrame(frame);
}

void MapScene::go2LevelScene() {
    if (m_bLeaving) return;
    if (m_bFirstRun) setStringEncoded(StoredKeys::kEnteredFromMap, StoredKeys::kMarkerValue, false);
    // The event and the room both use the level index, not the map position: the first button,
    // position 0, opens room 1.
    const int levelIndex = levelIndexOfMapPosition(m_iTargetLevel);
    EventHelper::sendEvent(EVENT_LEVEL_ENTRY, levelIndex);
    engine::Scene* room = LevelScene::createScene(levelIndex, false);
    if (!room) {
        engine::log("MapScene: the clinic room %d could not be made", levelIndex);
        return;
    }
    // Set only after the room has been made; move and this method test it, so the scene is
    // replaced once.
    m_bLeaving = true;
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.f, room));
}

void MapScene::clickedBuilding(const std::string& /*name*/) {
    if (m_bBuildingBusy) return;
    m_bBuildingBusy = true;
    // The flag clears itself after half a second, so quick repeated taps on a building count as
    // one.
    scheduleOnce([this](float) { m_bBuildingBusy = false; }, 0.5f, "MapScene::buildingBusy");
}
