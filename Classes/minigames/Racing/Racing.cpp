/*
 * Runs a timed race on a physics scene, from the closing of the tips to the pop-up at its end. A
 * repeating timer spawns traffic, swipes change the ambulance's lane, and physics contacts are
 * sorted by body category into a crash or a slowdown. One speed factor drives the road animation,
 * the traffic speeds and the score rate, so a slowdown changes all three together. Both endings,
 * time running out and a crash, pass through gameOver(), which stops timers and listeners before
 * the pop-up opens.
 */
#include "minigames/Racing/Racing.h"

#include <algorithm>
#include <cmath>

#include "app/AudioHelper.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "libs/AdapterScreen.h"
#include "libs/QZUtility.h"
#include "libs/VisibleRect.h"

const std::array<std::string, 3> Racing::CAR_GEARS_LIST = {"yellow", "red", "purple"};

// Kept between races: a new race goes on with the lane walk where the last one stopped. From 0 and
// step 1 the first vehicle gets lane 1.
int Racing::s_iLastLane = 0;
int Racing::s_iLaneStep = 1;

namespace {

constexpr int ROAD_Z = 0;
constexpr int BLOCK_Z = 50;
constexpr int CAR_Z = 51;
constexpr int MY_CAR_Z = 52;
constexpr int START_LANE = 2;
// Points per frame at full speed.
constexpr float CAR_SPEED = -2.f;
constexpr float BLOCK_SPEED = -3.f;
constexpr float DRIVE_BY_INTERVAL = 2.f;

// Design x at the spawn height, only 40 apart because the road is narrow up there. The ambulance's
// lanes below are 180 to 200 points apart, measured from the middle of the screen.
const float kSpawnX[Car::LANE_COUNT] = {270.f, 310.f, 350.f, 390.f};
const float kMyCarX[Car::LANE_COUNT] = {-270.f, -90.f, 110.f, 290.f};
constexpr float SPAWN_Y = 600.f;
constexpr float MY_CAR_Y = 200.f;

bool isRoadCarName(const std::string& name) {
    return std::find(Racing::CAR_GEARS_LIST.begin(), Racing::CAR_GEARS_LIST.end(), name) !=
           Racing::CAR_GEARS_LIST.end();
}

}  // namespace

Racing* Racing::create() {
    auto* layer = new Racing();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

Racing::Racing() {
    m_bNeedPhysicsScene = true;
}

Racing::~Racing() {
    m_cars.clear();
    // Without m_bLeaving the animation files stay loaded. resetGame() builds the next race while
    // this one still exists, so unloading them here would take them from the new race.
    if (!m_bLeaving) return;
    engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
    armatures->removeArmatureFileInfo(kRoadFile);
    armatures->removeArmatureFileInfo(kTrafficFile);
}

void Racing::onEnter() {
    MiniGameLayer::onEnter();
}

engine::Vec2 Racing::myCarPoint(int lane) {
    const float dx = lane >= 1 && lane <= Car::LANE_COUNT ? kMyCarX[lane - 1] : 0.f;
    return VisibleRect::bottom() + engine::Vec2(dx, MY_CAR_Y);
}

engine::Vec2 Racing::spawnPoint(int lane) {
    const float x = lane >= 1 && lane <= Car::LANE_COUNT ? kSpawnX[lane - 1] : 330.f;
    return _G_GetPosition(x, SPAWN_Y, BORDER_DESIGN, BORDER_DESIGN);
}

bool Racing::init() {
    if (!initWithUI("", true)) return false;

    engine::TextureCache::getInstance()->addImage(kBlockPicture);
    engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
    armatures->addArmatureFileInfo(kRoadFile);
    armatures->addArmatureFileInfo(kTrafficFile);
    // The chooser loads the ambulance; a race made elsewhere loads it itself.
    if (!armatures->isFileLoaded(kCarFile)) armatures->addArmatureFileInfo(kCarFile);

    initBackGround();
    initMyCar();
    setTouchEnable();
    return true;
}

void Racing::initBackGround() {
    m_pRoad = engine::Armature::create("car_BG_all");
    if (!m_pRoad) {
        engine::log("Racing: no road animation; the race goes on without a road");
        return;
    }
    _G_SetPosition(m_pRoad, 320.f, 480.f, BORDER_DESIGN, BORDER_DESIGN);
    addToBgLayer(m_pRoad, ROAD_Z, -1);
    m_pRoad->getAnimation()->play("car_bg_all");
    m_pRoad->getAnimation()->pause();
}

// Builds a box that gravity does not pull and damping does not slow. The same masks serve for
// collision and for contact reports, so a body asks for reports on exactly the categories it can
// collide with.
engine::PhysicsBody* Racing::makeBody(const engine::Size& size, float density, float restitution,
                                      float friction, int category, int masks) {
    engine::PhysicsBody* body =
        engine::PhysicsBody::createBox(size, engine::PhysicsMaterial(density, restitution, friction));
    body->setGravityEnable(false);
    body->setLinearDamping(0.f);
    body->setCategoryBitmask(category);
    body->setCollisionBitmask(masks);
    body->setContactTestBitmask(masks);
    return body;
}

void Racing::initMyCar() {
    m_pMyCar = Car::create("car", "ambulance", START_LANE);
    if (!m_pMyCar) {
        engine::log("Racing: the ambulance could not be made; nothing to steer");
        return;
    }
    const engine::Size size = m_pMyCar->getContentSize();
    // Half the width and height of the picture, so that a near miss at the edges of the drawing
    // does not count as a hit.
    m_pMyCar->setPhysicsBody(makeBody(engine::Size(size.width / 2.f, size.height / 2.f), 0.1f, 0.5f, 0.5f,
                                      CATEGORY_MY_CAR, CATEGORY_CAR | CATEGORY_BLOCK));
    setMyCarRow(START_LANE, true);
    m_pMyCar->updateCarScale();
    m_pMyCar->setIsMyCar(true);
    m_pMyCar->setBrokenName("ambulance_crash");
    addToContentLayer(m_pMyCar, MY_CAR_Z, -1);
}

void Racing::setTouchEnable() {
    m_pTouchListener = engine::EventListenerTouchOneByOne::create();
    m_pTouchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // Refusing the touch here means its end is never delivered, so a swipe begun while a lane
        // change runs has no effect.
        if (m_bPaused || !m_bStarted || !m_bSteeringAllowed) return false;
        m_touchStart = touch->getLocation();
        return true;
    };
    m_pTouchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 d = touch->getLocation() - m_touchStart;
        if (std::fabs(d.x) < SWIPE_MIN || !m_pMyCar) return;
        // One lane per swipe, however long. In lane 4 a swipe to the right clamps to 4 and runs
        // the move to the same point.
        const int lane = std::clamp(m_pMyCar->getRowIndex() + (d.x > 0.f ? 1 : -1), 1, Car::LANE_COUNT);
        setMyCarRow(lane, false);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pTouchListener, m_pContentLayer);

    m_pContactListener = engine::EventListenerPhysicsContact::create();
    m_pContactListener->onContactBegin = [this](engine::PhysicsContact& contact) {
        return onContactBegin(contact);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pContactListener, this);
}

void Racing::setMyCarRow(int lane, bool atOnce) {
    if (!m_pMyCar) return;
    const engine::Vec2 point = myCarPoint(lane);
    m_pMyCar->setRowIndex(lane);
    if (atOnce) {
        m_pMyCar->setPosition(point);
        return;
    }
    // Locked until the move is over: a second MoveTo on top of the first would have two actions
    // setting the position.
    m_bSteeringAllowed = false;
    m_pMyCar->runAction(
        engine::Sequence::create(engine::MoveTo::create(LANE_CHANGE_TIME, point),
                                 engine::CallFunc::create([this]() { m_bSteeringAllowed = true; })));
}

void Racing::onTipsLayerClosed(namespaceQZ::CoverLayer* cover) {
    MiniGameLayer::onTipsLayerClosed(cover);
    if (!m_bStarted) gameStart();
}

void Racing::gameStart() {
    // Flag and state come first, because generateGears() returns at once without them.
    m_bStarted = true;
    m_bSteeringAllowed = true;
    m_iSpeedState = SPEED_NORMAL;
    m_fScoreRate = 1.f;
    if (m_pRoad) m_pRoad->getAnimation()->resume();
    if (m_pMyCar) m_pMyCar->start();
    schedule([this](float dt) { generateGears(dt); }, SPAWN_INTERVAL, kSpawnKey);
    // The timer first fires after 1.5 s; this puts a vehicle on the road at once.
    generateGears(0.f);
    AudioHelper::getInstance()->playSound(kStartSound, false);
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(DRIVE_BY_INTERVAL),
        engine::CallFunc::create([]() { AudioHelper::getInstance()->playSound(kDriveBySound, false); }))));
}

// Puts one vehicle on the road per call while the speed is normal. During a slowdown nothing is
// spawned and the lane walk stands still.
void Racing::generateGears(float /*dt*/) {
    if (!m_bStarted || m_iSpeedState != SPEED_NORMAL) return;
    // The walk runs 1, 2, 3, 4, 3, 2, 1, 2 and so on: from 4 the step gives 5, which becomes 3
    // going down; from 1 it gives 0, which becomes 2 going up.
    s_iLastLane += s_iLaneStep;
    if (s_iLastLane >= 5) {
        s_iLastLane = 3;
        s_iLaneStep = -1;
    } else if (s_iLastLane <= 0) {
        s_iLastLane = 2;
        s_iLaneStep = 1;
    }
    const int lane = s_iLastLane;
    const bool roadCar = namespaceQZ::QZUtility::getRandNum(1, 10) <= 6;
    const std::string colour =
        roadCar ? CAR_GEARS_LIST[static_cast<std::size_t>(namespaceQZ::QZUtility::getRandNum(0, 2))]
                : std::string();
    Car* car = Car::create("car_yellow", roadCar ? colour : "roadblock", lane);
    if (!car) return;
    car->setPosition(spawnPoint(lane));
    engine::PhysicsBody* body = makeBody(car->getContentSize(), 0.f, 0.f, 0.f,
                                         roadCar ? CATEGORY_CAR : CATEGORY_BLOCK, CATEGORY_MY_CAR);
    // Traffic goes where its lane takes it; the world only reports its meetings with the ambulance.
    body->setDynamic(false);
    car->setPhysicsBody(body);
    car->setSpeed(roadCar ? CAR_SPEED : BLOCK_SPEED);
    // handleCollision() and doSetMySpeed() tell cars from roadblocks by this name.
    car->setName(roadCar ? colour : kBlockName);
    car->setIsMyCar(false);
    car->setRemoveCallback([this](Car* removed) { onCarRemove(removed); });
    if (!roadCar) car->setBrokenName("roadblock_crash");
    addToContentLayer(car, roadCar ? CAR_Z : BLOCK_Z, -1);
    car->start();
    m_cars.pushBack(car);
}

void Racing::onCarRemove(Car* car) {
    // Called from within removeCar(), which holds its own reference, so dropping this one cannot
    // destroy the car in the middle of it.
    m_cars.eraseObject(car);
}

bool Racing::onContactBegin(engine::PhysicsContact& contact) {
    engine::PhysicsShape* a = contact.getShapeA();
    engine::PhysicsShape* b = contact.getShapeB();
    // The order of the two shapes is open. The ambulance's body matches neither category, so the
    // second body is tried whenever the first one was the ambulance.
    if (!(a && handleCollision(a->getBody())) && b) handleCollision(b->getBody());
    // Hits are the game's own: the pair must not bounce, or the ambulance would drift off its
    // lane for good (no damping).
    contact.reject();
    return false;
}

bool Racing::handleCollision(engine::PhysicsBody* body) {
    if (!body) return false;
    auto* car = dynamic_cast<Car*>(body->getNode());
    if (body->getCategoryBitmask() == CATEGORY_CAR && car && isRoadCarName(car->getName())) {
        engine::log("hit car-------------");
        if (m_pMyCar) {
            // Cleared before broken(), which may end in the car being destroyed, so that pausing
            // and steering no longer reach it.
            Car* mine = m_pMyCar;
            m_pMyCar = nullptr;
            mine->broken();
        }
        AudioHelper::getInstance()->playSound(kCrashSound, false);
        gameOver();
        // Must come after gameOver(), whose stopAllActions() would drop this delayed pop-up.
        runAction(engine::Sequence::create(engine::DelayTime::create(CRASH_POPUP_DELAY),
                                           engine::CallFunc::create([this]() { popupFinishLayer(); })));
        return true;
    }
    if (body->getCategoryBitmask() == CATEGORY_BLOCK && car) {
        engine::log("hit block-------------");
        car->broken();
        slowDown();
        AudioHelper::getInstance()->playSound(kHitSound, false);
        return true;
    }
    return false;
}

void Racing::slowDown() {
    // A further hit during recovery starts the slowdown again from the present factor, not from 1.
    m_iSpeedState = SPEED_SLOWING;
    schedule([this](float dt) { updateMySpeed(dt); }, SPEED_TICK, kSpeedKey);
}

void Racing::updateMySpeed(float /*dt*/) {
    // Steps of 0.1 in float: compare with half a step so that rounding never skips a turn.
    if (m_iSpeedState == SPEED_SLOWING) {
        // From 1.0 it takes nine ticks to reach 0.1 and a tenth to change state, then the same on
        // the way up: 20 ticks of 0.2 s, about 4 s in all.
        if (m_fSpeedFactor > 0.1f + 0.05f) {
            m_fSpeedFactor = std::max(0.1f, m_fSpeedFactor - 0.1f);
            doSetMySpeed();
        } else {
            m_fSpeedFactor = 0.1f;
            m_iSpeedState = SPEED_RECOVERING;
        }
    } else if (m_iSpeedState == SPEED_RECOVERING) {
        if (m_fSpeedFactor < 1.f - 0.05f) {
            m_fSpeedFactor = std::min(1.f, m_fSpeedFactor + 0.1f);
            doSetMySpeed();
        } else {
            m_fSpeedFactor = 1.f;
            m_fScoreRate = 1.f;
            m_iSpeedState = SPEED_NORMAL;
            unschedule(kSpeedKey);
        }
    }
}

void Racing::doSetMySpeed() {
    if (m_pRoad) m_pRoad->getAnimation()->setSpeedScale(m_fSpeedFactor);
    m_fScoreRate = m_fSpeedFactor;
    for (Car* car : m_cars) {
        if (car->getName() == kBlockName) {
            car->setSpeed(BLOCK_SPEED * m_fSpeedFactor);
        } else {
            // Cars drive on their own, so slowing lets them pull away: factor 1 gives -2, 0.5
            // gives 0 and 0.1 gives +1.6, up the screen. Roadblocks stand on the road and only
            // slow down, to -0.3 at 0.1.
            car->setSpeed(CAR_SPEED * (2.f * m_fSpeedFactor - 1.f));
        }
    }
}

void Racing::timeUpdate(float /*dt*/) {
    if (!m_bStarted) return;
    m_iGameTime -= 1;
    refreshTimeText();
    // Truncated in float: a rate that stepped down to 0.5999999 earns 5.
    m_iScore = static_cast<int>(static_cast<float>(m_iScore) + m_fScoreRate * 10.f);
    refreshScoreText();
    // When this check fails the pop-up opens at once; only a crash waits for its delay.
    if (!isGameSuccess()) {
        gameOver();
        popupFinishLayer();
    }
}

void Racing::gameOver() {
    // One end per race: a second end would pay the gems twice.
    if (m_bGameFinish) return;
    m_bStarted = false;
    m_iSpeedState = SPEED_OVER;
    // Factor 0 halts the road, the roadblocks and the score, while doSetMySpeed() sends the
    // remaining cars up the road at 2 points per frame.
    m_fSpeedFactor = 0.f;
    // Ends the repeating drive-by sound.
    stopAllActions();
    doSetMySpeed();
    finishGame();
    unschedule(kSpawnKey);
    unschedule(kSpeedKey);
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    if (m_pTouchListener) dispatcher->removeEventListener(m_pTouchListener);
    if (m_pContactListener) dispatcher->removeEventListener(m_pContactListener);
    m_pTouchListener = nullptr;
    m_pContactListener = nullptr;
}

bool Racing::pauseGame() {
    if (m_pRoad) m_pRoad->getAnimation()->pause();
    if (m_pMyCar) m_pMyCar->pauseCar();
    for (Car* car : m_cars) car->pauseCar();
    return MiniGameLayer::pauseGame();
}

bool Racing::resumeGame() {
    if (m_pRoad) m_pRoad->getAnimation()->resume();
    if (m_pMyCar) m_pMyCar->resumeCar();
    for (Car* car : m_cars) car->resumeCar();
    return MiniGameLayer::resumeGame();
}

void Racing::resetGame() {
    // Made before the scene is replaced, so a failure can still fall back to the base class's
    // restart.
    Racing* layer = create();
    if (!layer) {
        MiniGameLayer::resetGame();
        return;
    }
    engine::Scene* scene = engine::Scene::createWithPhysics();
    scene->addChild(layer);
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, scene));
}
