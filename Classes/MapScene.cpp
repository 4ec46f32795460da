/*
 * Runs the treatment map. A cover hides the empty layer while textures load; when it closes,
 * init() builds the scrolling map with its buildings, level buttons and car. Touching an open
 * level resumes that button's animation, whose end calls move(); the car then drives through the
 * queue m_Route, leg by leg, until go2LevelScene() replaces the scene. Progress, lit level and the
 * car's way point are stored values, written back as they change. The flags m_bLevelChosen and
 * m_bLeaving stop a second choice from starting while one is under way.
 */
#include "MapScene.h"

#include <algorithm>
#include <cstdio>

#include "AlbumScene.h"
#include "AudioHelper.h"
#include "DataHelper.h"
#include "EncodedValues.h"
#include "HomeScene.h"
#include "LevelScene.h"
#include "SplashScreen.h"
#include "StoredKeys.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Touch.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/tiled/TMXObjectGroup.h"
#include "engine/tiled/TMXTiledMap.h"
#include "engine/ui/Text.h"
#include "libs/AdapterScreen.h"
#include "libs/CoverLayer.h"
#include "libs/QZFireworks.h"
#include "libs/QZPopups.h"
#include "libs/QZUtility.h"
#include "libs/ScrollMap.h"
#include "libs/VisibleRect.h"
#include "services/EventHelper.h"

using engine::Armature;
using engine::Vec2;

// Shared by all maps, with s_pLevelsOwner naming the one that filled it. A button's user data
// points to a string owned by that map, so the pointers must be cleared before the strings go or
// the list changes hands.
engine::Vector<engine::Armature*> MapScene::m_Levels;
int MapScene::s_whichLevelCompleted = 0;
// Where the car stops for a level, indexed by the button's tag. clickedLevel() reads an entry
// first as a way point name and then as a list index.
const int MapScene::wayPoints[LEVEL_COUNT] = {3, 5, 9, 11, -13, 16};
MapScene* MapScene::s_pLevelsOwner = nullptr;

namespace {

// Senders and the observer meet through this exact text, so it can't be changed on one side alone.
const char* const kRefreshUI = "REFREASH_UI";

// Reads the property as text and parses it, so "7" gives 7. A missing key gives 0, which means a
// way point without a name is found under the name 0.
int textAsInt(const engine::ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? 0 : engine::Value::parseInt(it->second.asString());
}

// A property the object lacks counts as 0, so a way point without width and height has its centre
// at its own x and y.
float numberOf(const engine::ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? 0.f : it->second.asFloat();
}

std::string textOf(const engine::ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? std::string() : it->second.asString();
}

// The getter's value is parsed into a number here; 0 is the default passed for a key with nothing
// stored.
int encodedInt(const char* key) {
    return engine::Value::parseInt(getIntEncoded(key, 0));
}

}  // namespace

// --- making ---

engine::Scene* MapScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    MapScene* map = create();
    if (!scene || !map) return nullptr;
    scene->addChild(map);
    return scene;
}

engine::Scene* MapScene::createScene(ADS_TYPE kind) {
    engine::Scene* scene = engine::Scene::create();
    MapScene* map = create(kind);
    if (!scene || !map) return nullptr;
    scene->addChild(map);
    return scene;
}

MapScene* MapScene::create() {
    auto* map = new (std::nothrow) MapScene();
    // initAsync() only starts the loading, so the map handed back is still bare under its cover. A
    // map that fails here has not been given to the autorelease pool and is deleted directly.
    if (map && map->initAsync()) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

MapScene* MapScene::create(ADS_TYPE kind) {
    auto* map = new (std::nothrow) MapScene();
    if (map && map->initAsync(kind)) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

MapScene* MapScene::backFromLevel6(ADS_TYPE kind) {
    return create(kind);
}

MapScene::~MapScene() {
    engine::ArmatureDataManager* data = engine::ArmatureDataManager::getInstance();
    data->removeArmatureFileInfo(kLevelUpFile);
    data->removeArmatureFileInfo(kMoreGamesFile);
    data->removeArmatureFileInfo(kWheelFile);
    data->removeArmatureFileInfo(kLevelFile);
    // A newer map may already have taken the list over in initLevels(). Its buttons must then
    // stay, so only the current owner empties the list.
    if (s_pLevelsOwner == this) {
        // The buttons' user data is freed with this map.
        for (Armature* button : m_Levels) button->setUserData(nullptr);
        m_Levels.clear();
        s_pLevelsOwner = nullptr;
    }
}

// Puts up the cover and leaves the building to init(), because the textures load asynchronously
// and sprites made by frame name need them. The close callback is set before the loading is
// queued, so that no close can be missed.
bool MapScene::initAsync() {
    if (!QZWidgetLayer::initAsync()) return false;
    SplashScreen* cover = SplashScreen::create();
    if (!cover) return false;
    addChild(cover, 200);
    cover->setCloseCallback([this]() { init(); });
    loadResources(cover);
    // go2LevelScene() writes this marker, so the map counts as a first run until a level has been
    // entered from it once.
    m_bFirstRun = getStringEncoded(StoredKeys::kEnteredFromMap, "", false).empty();
    return true;
}

// Takes the same course as the plain form, with a cover made for the given kind.
bool MapScene::initAsync(ADS_TYPE kind) {
    if (!QZWidgetLayer::initAsync()) return false;
    SplashScreen* cover = SplashScreen::create(kind);
    if (!cover) return false;
    addChild(cover, 200);
    cover->setCloseCallback([this]() { init(); });
    loadResources(cover);
    m_bFirstRun = getStringEncoded(StoredKeys::kEnteredFromMap, "", false).empty();
    return true;
}

void MapScene::loadResources(SplashScreen* cover) {
    if (!cover) return;
    cover->loadImageAsync("UI/0027_Vantor_Ui0.png", "UI/0027_Vantor_Ui0.plist",
                          SplashScreen::TEXTURE_WITH_PLIST);
    cover->loadImageAsync("UI/0027_Vantor_Ui1.png", "UI/0027_Vantor_Ui1.plist",
                          SplashScreen::TEXTURE_WITH_PLIST);
    cover->loadImageAsync("MapScene/map_images.png", "MapScene/map_images.plist",
                          SplashScreen::TEXTURE_WITH_PLIST);
}

// A build that got as far as making the scroll map is not tried again, even if it failed later.
// checkLevelUp() runs after a failed build too, so a newly completed level is still recorded.
bool MapScene::init() {
    if (m_bBuilt || m_pScrollMap) return false;  // the cover closes once; never build twice
    const bool built = build();
    m_bBuilt = built;
    checkLevelUp();
    return built;
}

// The order matters: initCar() needs the way points, and initLevelParticles() needs the buttons,
// the lit level and the car's way point. A missing layout, map or object group ends the build with
// false, while a missing car, sparkle or label is tolerated.
bool MapScene::build() {
    if (!initWidget(kLayoutFile)) return false;
    m_pScrollMap = namespaceQZ::ScrollMap::create(kMapFile);
    if (!m_pScrollMap) return false;
    m_pScrollMap->setMapTop();
    addToBgLayer(m_pScrollMap, 0, -1);

    if (!initAnimations() || !initWayPoints() || !initLevels()) return false;
    initCar();
    initLevelParticles();
    initTouchListener();
    initUI();

    // The opening glide: top to bottom, then to the car; buttons only work afterwards.
    if (m_pRootWidget) m_pRootWidget->setEnabled(false);
    m_pScrollMap->scrollTop2Bottom(kGlideSpeed, [this]() {
        auto enableButtons = [this]() {
            // If a level has been chosen by now, the buttons stay off, as move() wants them
            // disabled for the drive.
            if (m_pRootWidget && !m_bLevelChosen) m_pRootWidget->setEnabled(true);
        };
        if (m_pCar)
            m_pScrollMap->centerTarget(m_pCar, kGlideSpeed, enableButtons);
        else
            enableButtons();
    });
    return true;
}

// A level is new only if it is exactly one past the stored progress. With progress 2, a completed
// level of 3 stores 3 and opens the button at index 3, the fourth one. After that progress + 1 is
// 4, so coming back with the same static value does not repeat the show.
void MapScene::checkLevelUp() {
    const int progress = storedProgress();
    if (progress + 1 != s_whichLevelCompleted) return;
    runAction(engine::Sequence::create(
        engine::DelayTime::create(1.f), engine::CallFunc::create([this, progress]() {
            m_iNewProgress = progress + 1;
            // Stored before the button is looked up, so the progress is kept even if this map has
            // no button to show it on.
            setIntEncoded(StoredKeys::kProgress, m_iNewProgress);
            if (m_iNewProgress < 0 || m_iNewProgress >= static_cast<int>(m_Levels.size()) ||
                s_pLevelsOwner != this) {
                engine::log("MapScene: no level button %d to open; the level-up is not shown",
                            m_iNewProgress);
                return;
            }
            levelUp();
        })));
}

int MapScene::storedProgress() {
    return encodedInt(StoredKeys::kProgress);
}

// --- building steps ---

bool MapScene::initAnimations() {
    engine::TMXObjectGroup* group = m_pScrollMap->getTMXTiledMap()->getObjectGroup("build");
    if (!group) {
        engine::log("can not find \" build \" group!");
        return false;
    }
    engine::ArmatureDataManager* data = engine::ArmatureDataManager::getInstance();
    data->addArmatureFileInfo(kMoreGamesFile);
    data->addArmatureFileInfo(kWheelFile);
    for (const engine::Value& value : group->getObjects()) {
        if (value.getType() != engine::Value::Type::MAP) continue;
        const engine::ValueMap& object = value.asValueMapRef();
        const std::string name = textOf(object, "name");
        Armature* building = nullptr;
        // The building gets a name of its own here, not the map object's. hitBuilding() chooses
        // the bone to test by that name, so the two places must change together.
        if (name == "build_1") {
            building = Armature::create("moregames");
            if (building) building->setName("moregames");
        } else if (name == "build_3") {
            building = Armature::create("wheel");
            if (building) building->setName("minigames");
        } else {
            continue;
        }
        if (!building) {
            engine::log("MapScene: the building %s could not be made", name.c_str());
            continue;
        }
        // Placed at the object's left edge and at y plus height: y 100 and height 50 put the
        // building at 150. The level buttons use the same rule for y.
        building->setPosition(numberOf(object, "x"), numberOf(object, "y") + numberOf(object, "height"));
        building->getAnimation()->playWithIndex(0);
        m_pScrollMap->getTMXTiledMap()->addChild(building, 50);
        m_Buildings.pushBack(building);
    }
    return true;
}

bool MapScene::initWayPoints() {
    engine::TMXObjectGroup* group = m_pScrollMap->getTMXTiledMap()->getObjectGroup("way_points");
    if (!group) {
        engine::log("can not find \" way_points \" group!");
        return false;
    }
    // Kept in the order of the map's object group. move() drives through neighbouring indices, so
    // that order is the road itself.
    m_WayPoints.clear();
    for (const engine::Value& value : group->getObjects())
        if (value.getType() == engine::Value::Type::MAP) m_WayPoints.push_back(value.asValueMapRef());
    return true;
}

// Takes over the static button list and refills it from the map. lightUpLevel() and
// initLevelParticles() address buttons by list position, so the level objects must stand in the
// group in level order.
bool MapScene::initLevels() {
    engine::TMXObjectGroup* group = m_pScrollMap->getTMXTiledMap()->getObjectGroup("level");
    if (!group) {
        engine::log("can not find \" levels \" group!");
        return false;
    }
    m_iLitLevel = encodedInt(StoredKeys::kLitLevel);
    if (s_pLevelsOwner && s_pLevelsOwner != this)
        for (Armature* button : m_Levels) button->setUserData(nullptr);  // that map frees its own
    m_Levels.clear();
    s_pLevelsOwner = this;
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kLevelFile);
    for (const engine::Value& value : group->getObjects()) {
        if (value.getType() != engine::Value::Type::MAP) continue;
        const engine::ValueMap& object = value.asValueMapRef();
        const std::string name = textOf(object, "name");
        const std::size_t cut = name.find('_');
        // The part after the first underscore counts from 1: "level_3" gives index 2. A name
        // without an underscore gives -1 and "level_7" gives 6; both fail the range test that
        // follows.
        const int index = cut == std::string::npos ? -1 : engine::Value::parseInt(name.substr(cut + 1)) - 1;
        if (index < 0 || index >= LEVEL_COUNT) {
            engine::log("MapScene: the level object \"%s\" names no level 1 to 6; skipped", name.c_str());
            continue;
        }
        Armature* button = Armature::create("map_level");
        if (!button) {
            engine::log("MapScene: the level button could not be made");
            break;
        }
        setSpriteLevel(button, index, index <= m_iLitLevel);
        button->setPosition(numberOf(object, "x") + 2.f * button->getContentSize().width - 35.f,
                            numberOf(object, "y") + numberOf(object, "height"));
        button->setName(name);
        m_pScrollMap->getTMXTiledMap()->addChild(button, 51);
        m_Levels.pushBack(button);
        // Each string sits behind its own pointer. When the vector grows it moves the pointers but
        // not the strings, so the addresses given to earlier buttons stay valid.
        m_levelWayPoints.push_back(std::make_unique<std::string>(textOf(object, "way_point")));
        button->setUserData(m_levelWayPoints.back().get());
    }
    if (m_bFirstRun) showHintArrow(nullptr);
    return true;
}

// Gives the button its resting look: the movement is started and paused at once, and waits like
// that until clickedLevel() resumes it. Indices 0, 1, 2 and 4 use the "right" movement and its
// number bone, the others the "left" one. The picture number counts from 1, so index 3 shows
// mlevelnumber_4.png.
void MapScene::setSpriteLevel(Armature* button, int index, bool /*open*/) {
    if (!button) return;
    const bool right = index == 0 || index == 1 || index == 2 || index == 4;
    button->getAnimation()->play(right ? "right" : "left", -1, 0);
    button->getAnimation()->pause();
    if (engine::Bone* bone = button->getBone(right ? "mumber_1" : "mumber_2")) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(bone->getDisplayRenderNode())) {
            char file[64];
            std::snprintf(file, sizeof file, "MapScene/map_level/mlevelnumber_%d.png", index + 1);
            sprite->setTexture(file);
        }
    }
    // onTouchBegan() tells open from locked by this tag. With stored progress 2, indices 0 to 2
    // are tagged with their index and 3 to 5 with -1. The progress is read afresh, so
    // lightUpLevel() can open a button by calling this again once the new value is stored.
    button->setTag(index <= storedProgress() ? index : -1);
}

// Puts the car at the way point where the last drive ended. Without way points or without the
// frame, m_pCar stays unset and move() goes to the room without a drive.
void MapScene::initCar() {
    if (m_WayPoints.empty()) {
        engine::log("MapScene: the map has no way points; no car");
        return;
    }
    m_iCarWayPoint = DataHelper::getInstance()->getInt(StoredKeys::kCarWayPoint, 0);
    // Checked before it is used as an index. The fallback 0 does exist, since an empty list has
    // already returned above.
    if (!isWayPointIndex(m_iCarWayPoint)) {
        engine::log("MapScene: stored car way point %d is not on the map; the car starts at 0",
                    m_iCarWayPoint);
        m_iCarWayPoint = 0;
    }
    const engine::ValueMap& wayPoint = m_WayPoints[static_cast<std::size_t>(m_iCarWayPoint)];
    // The frame name holds the vertical code first, then the horizontal one: carH "L" gives 3 and
    // carV "T" gives 1, so the frame is car_1_3.png. setCarDirByRoute() uses the same codes during
    // the drive.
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
    // Order 48 lies below the buildings at 50 and the level buttons at 51, so the car passes
    // behind them.
    m_pScrollMap->getTMXTiledMap()->addChild(m_pCar, 48);
}

// Hangs the sparkle on the button of the lit level. Only if that number is outside the level range
// does the button at the car's way point get it, found by comparing way point names as numbers. A
// lit level in range but without a button gets no sparkle, as the second way is not tried then.
void MapScene::initLevelParticles() {
    Armature* target = nullptr;
    if (m_iLitLevel >= 0 && m_iLitLevel < LEVEL_COUNT) {
        if (m_iLitLevel < static_cast<int>(m_Levels.size()))
            target = m_Levels.at(static_cast<std::size_t>(m_iLitLevel));
    } else if (isWayPointIndex(m_iCarWayPoint)) {
        const int name = textAsInt(m_WayPoints[static_cast<std::size_t>(m_iCarWayPoint)], "name");
        for (Armature* button : m_Levels) {
            auto* wayPoint = static_cast<std::string*>(button->getUserData());
            if (wayPoint && engine::Value::parseInt(*wayPoint) == name) {
                target = button;
                break;
            }
        }
    }
    if (!target) return;
    engine::ParticleSystemQuad* sparkle = engine::ParticleSystemQuad::create(kSparkleFile);
    if (!sparkle) return;
    sparkle->setPositionY(120.f);
    target->addChild(sparkle, 200, kSparkleTag);
}

void MapScene::initTouchListener() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    if (!listener) return;
    // A touch for which onTouchBegan() returns true goes no further; with false it is left to the
    // other listeners.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchBegan(touch); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void MapScene::initUI() {
    m_pTextCoin = dynamic_cast<engine::ui::Text*>(findUIChildByName("text_coin"));
    m_pTextGem = dynamic_cast<engine::ui::Text*>(findUIChildByName("text_gem"));
    if (m_pTextCoin) m_pTextCoin->setVisible(false);
    if (m_pTextGem) m_pTextGem->setVisible(false);
    // If either label is missing, the steps below are skipped, the first refresh and the album
    // part among them. With both present, the labels are filled although they are hidden.
    if (!m_pTextCoin || !m_pTextGem) return;
    if (auto* w = findUIChildByName("icon_coin")) w->setVisible(false);
    if (auto* w = findUIChildByName("textcoin")) w->setVisible(false);
    if (auto* w = findUIChildByName("coin_add")) {
        w->setEnabled(false);
        w->setVisible(false);
    }
    refreshUI(nullptr);
    AlbumScene::refreshPhotoList();
    if (auto* w = findUIChildByName("icon_album")) {
        w->setVisible(false);
        w->setTouchEnabled(false);
    }
    if (auto* w = findUIChildByName("photoalbum_abs")) w->setTouchEnabled(false);
}

// --- stage ---

void MapScene::onEnter() {
    QZWidgetLayer::onEnter();
    EventHelper::sendEvent(EVENT_MAP, 0);
    // Added here and removed in onExit(), so the map is notified only while it is on stage.
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref* sender) { refreshUI(sender); }, kRefreshUI);
    AudioHelper::getInstance()->playMusic(kMusic, true);
    // Catches up on changes announced while the map was off stage. Before initUI() has found the
    // labels there is nothing to fill.
    refreshUI(nullptr);
}

void MapScene::onExit() {
    engine::NotificationCenter::getInstance()->removeObserver(this, kRefreshUI);
    QZWidgetLayer::onExit();
}

void MapScene::refreshUI(engine::Ref* /*sender*/) {
    if (m_pTextCoin) m_pTextCoin->setString(std::to_string(encodedInt(StoredKeys::kCoins)));
    if (m_pTextGem) m_pTextGem->setString(std::to_string(encodedInt(StoredKeys::kGems)));
}

// Buttons are ignored while the map scrolls, once a level is chosen and once the scene is being
// left. The sound comes on press and the home action on release.
void MapScene::uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (m_pScrollMap && m_pScrollMap->isMapScrolling()) return;
    if (m_bLevelChosen || m_bLeaving) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) return;
    if (type == engine::ui::Widget::TouchEventType::BEGAN) {
        AudioHelper::getInstance()->playSound(kButtonSound);
    } else if (type == engine::ui::Widget::TouchEventType::ENDED && widget->getName() == "btn_home") {
        engine::Scene* home = HomeScene::createScene(ADS_CROSSPROMO);
        if (!home) {
            engine::log("MapScene: the start screen could not be made");
            return;
        }
        // Set only once the new scene exists, so if it can't be made the button can be pressed
        // again.
        m_bLeaving = true;
        engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.f, home));
    }
}

void MapScene::uiCheckboxCallback(engine::Ref*, engine::ui::CheckBox::EventType) {}

// --- touches ---

bool MapScene::hitLevelButton(Armature* button, const Vec2& worldPoint) {
    if (!button) return false;
    const engine::Rect area = button->getNodeToWorldTransform().apply(engine::Rect(-30.f, 0.f, 70.f, 150.f));
    return area.containsPoint(worldPoint);
}

// Tests the box of one named bone instead of the whole armature; without that bone the building
// can't be hit.
bool MapScene::hitBuilding(Armature* building, const Vec2& worldPoint) {
    if (!building) return false;
    engine::Bone* bone = building->getBone(building->getName() == "moregames" ? "home" : "mini_games");
    return bone && bone->getDisplayWorldBox().containsPoint(worldPoint);
}

// Level buttons are tried before buildings, and the first hit settles the touch. An open level
// goes to clickedLevel(), a locked one shows a pop-up with the locked text. Touches are refused
// while the map scrolls, which covers the opening glide and the car's drive.
bool MapScene::onTouchBegan(engine::Touch* touch) {
    if (!m_pScrollMap || m_pScrollMap->isMapScrolling()) return false;
    if (m_bLevelChosen || m_bLeaving) return false;
    const Vec2 p = touch->getLocation();
    // A copy: a handler may change the list.
    const engine::Vector<Armature*> levels = m_Levels;
    for (Armature* button : levels) {
        if (!hitLevelButton(button, p)) continue;
        if (button->getTag() >= 0) {
            clickedLevel(button);
            return true;
        }
        AudioHelper::getInstance()->playSound(kButtonSound);
        if (namespaceQZ::QZPopups* popup = namespaceQZ::QZPopups::create(kPopupFile, nullptr)) {
            engine::Node* scene = getScene();
            if (!scene) scene = engine::Director::getInstance()->getRunningScene();
            if (scene) scene->addChild(popup, 200);
            if (auto* text = dynamic_cast<engine::ui::Text*>(popup->findUIChildByName("text")))
                text->setString(kLockedText);
        }
        return true;
    }
    for (Armature* building : m_Buildings) {
        if (hitBuilding(building, p)) {
            clickedBuilding(building->getName());
            return true;
        }
    }
    return false;
}

// --- the drive ---

bool MapScene::isWayPointIndex(int index) const {
    return index >= 0 && index < static_cast<int>(m_WayPoints.size());
}

// Names are numbers from the map and need not match list positions: a way point named 9 may stand
// at index 4. The first match wins, and -1 means there is none.
int MapScene::wayPointIndexOfName(int name) const {
    for (std::size_t i = 0; i < m_WayPoints.size(); ++i)
        if (textAsInt(m_WayPoints[i], "name") == name) return static_cast<int>(i);
    return -1;
}

// The car is placed and driven by centres: x 100 with width 40 gives 120.
Vec2 MapScene::wayPointCentre(const engine::ValueMap& wayPoint) {
    return Vec2(numberOf(wayPoint, "x") + numberOf(wayPoint, "width") / 2.f,
                numberOf(wayPoint, "y") + numberOf(wayPoint, "height") / 2.f);
}

// The first two positions on the map are swapped against the room indices: 0 leads to room 1 and 1
// to room 0, while 2 stays 2.
int MapScene::levelIndexOfMapPosition(int position) {
    if (position == 0) return 1;
    if (position == 1) return 0;
    return position;
}

// Fixes the target level and way point at once, but leaves the driving to the end of the button's
// animation. The tag must be an open level's index, which onTouchBegan() has tested.
void MapScene::clickedLevel(Armature* button) {
    if (!button || m_bLevelChosen) return;
    m_bLevelChosen = true;
    button->removeChildByTag(kSparkleTag);
    button->getAnimation()->resume();
    AudioHelper::getInstance()->playSound(kButtonSound);
    m_iTargetLevel = button->getTag();
    if (m_iTargetLevel >= 0 && m_iTargetLevel < LEVEL_COUNT) {
        // Level 0 has the entry 3. If a way point is named 3, its index is taken; if not, 3 itself
        // serves as the index, provided the list has at least four points. If that fails too, the
        // button's own way point is looked up by name, and -1 remains when nothing fits.
        m_iTargetWayPoint = wayPoints[m_iTargetLevel];
        const int byName = wayPointIndexOfName(m_iTargetWayPoint);
        if (byName >= 0) m_iTargetWayPoint = byName;
        if (!isWayPointIndex(m_iTargetWayPoint)) {
            // No way point of that name and no such index: the button's own way point instead.
            auto* own = static_cast<std::string*>(button->getUserData());
            const int fallback = own ? wayPointIndexOfName(engine::Value::parseInt(*own)) : -1;
            engine::log("MapScene: level %d stops at no way point %d; using %d", m_iTargetLevel,
                        m_iTargetWayPoint, fallback);
            m_iTargetWayPoint = fallback;
        }
    }
    // The movement was left paused, so its end comes only after the resume above. Either kind of
    // completion starts the drive.
    button->getAnimation()->setMovementEventCallFunc([this](Armature*, engine::MovementEventType type,
                                                            const std::string&) {
        if (type == engine::MovementEventType::COMPLETE || type == engine::MovementEventType::LOOP_COMPLETE)
            move();
    });
}

// Works out the stretch of road between the car and the target and starts the drive. If the car is
// already there, or the car or a valid way point is missing, the room opens at once.
void MapScene::move() {
    if (m_bLeaving) return;
    if (m_pRootWidget) m_pRootWidget->setEnabled(false);
    m_Route.clear();
    // Without a car or a way point to stop at there is nothing to drive: straight to the room.
    if (m_iTargetWayPoint == m_iCarWayPoint || !m_pCar || !isWayPointIndex(m_iTargetWayPoint) ||
        !isWayPointIndex(m_iCarWayPoint)) {
        // The car can't be shown driving, but its stored place still moves to the target, so the
        // next map puts it at the level just visited.
        if (isWayPointIndex(m_iTargetWayPoint) && m_iTargetWayPoint != m_iCarWayPoint) {
            m_iCarWayPoint = m_iTargetWayPoint;
            DataHelper::getInstance()->setInt(StoredKeys::kCarWayPoint, m_iCarWayPoint);
        }
        go2LevelScene();
        return;
    }
    AudioHelper::getInstance()->playSound(kCarSound);
    // The route holds both ends. From 2 to 5 it is 2, 3, 4, 5; from 5 to 2 the same stretch is
    // collected upwards and then reversed to 5, 4, 3, 2.
    const int lo = std::max(0, std::min(m_iCarWayPoint, m_iTargetWayPoint));
    const int hi = std::max(0, std::max(m_iCarWayPoint, m_iTargetWayPoint));
    for (int i = lo; i <= hi; ++i) m_Route.push_back(m_WayPoints[static_cast<std::size_t>(i)]);
    if (m_iTargetWayPoint < m_iCarWayPoint) std::reverse(m_Route.begin(), m_Route.end());
    if (m_pScrollMap->isMapScrolling()) m_pScrollMap->finishScrollWithTarget();
    // The car waits until the map has centred on it. Then the first leg starts, and the map
    // follows the car until moveStep() ends the following on arrival.
    m_pScrollMap->centerTarget(m_pCar, kDriveScrollSpeed, [this]() {
        moveStep();
        m_pScrollMap->scrollWithTarget(m_pCar);
    });
}

// Drives one leg per call and is called again at the end of each leg. The front point is where the
// car stands; it is removed, and the new front is the next stop. Four points thus make three legs,
// and the fourth call finds the queue empty after the removal and ends the drive.
void MapScene::moveStep() {
    if (!m_pCar) return;
    m_pCar->stopActionByTag(kCarMoveTag);
    if (m_Route.empty()) return;
    const Vec2 start = wayPointCentre(m_Route.front());
    m_Route.pop_front();
    if (!m_Route.empty()) {
        const Vec2 end = wayPointCentre(m_Route.front());
        setCarDirByRoute(start, end);
        // The time follows from the distance, so the car keeps the same average speed on short and
        // long legs.
        const float seconds = start.distance(end) / kCarSpeed;
        engine::Action* leg = engine::Sequence::create(engine::MoveTo::create(seconds, end),
                                                       engine::CallFunc::create([this]() { moveStep(); }));
        leg->setTag(kCarMoveTag);
        m_pCar->runAction(leg);
        return;
    }
    // The new place is stored only on arrival, so a drive that is cut short leaves the old way
    // point in storage.
    m_iCarWayPoint = m_iTargetWayPoint;
    DataHelper::getInstance()->setInt(StoredKeys::kCarWayPoint, m_iCarWayPoint);
    m_pScrollMap->finishScrollWithTarget();
    go2LevelScene();
}

// Left or straight gives 3 and right gives 4; down or level gives 2 and up gives 1. From (100,
// 100) to (50, 200) the car shows car_1_3.png.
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

// Ends both the drive and the case without one. The first-run marker is written here, so the next
// map shows no first-run arrow. The room index is the swapped one from levelIndexOfMapPosition(),
// and the event reports that same index.
void MapScene::go2LevelScene() {
    if (m_bLeaving) return;
    if (m_bFirstRun) setStringEncoded(StoredKeys::kEnteredFromMap, StoredKeys::kMarkerValue, false);
    const int levelIndex = levelIndexOfMapPosition(m_iTargetLevel);
    EventHelper::sendEvent(EVENT_LEVEL_ENTRY, levelIndex);
    engine::Scene* room = LevelScene::createScene(levelIndex, false);
    if (!room) {
        engine::log("MapScene: the clinic room %d could not be made", levelIndex);
        return;
    }
    // From here on move(), the touches and the buttons do nothing, so the fade can't be started
    // twice.
    m_bLeaving = true;
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.f, room));
}

void MapScene::clickedBuilding(const std::string& /*name*/) {
    // Taps are ignored for half a second after one that counted: a second tap at 0.3 s is dropped,
    // one at 0.6 s counts again.
    if (m_bBuildingBusy) return;
    m_bBuildingBusy = true;
    scheduleOnce([this](float) { m_bBuildingBusy = false; }, 0.5f, "MapScene::buildingBusy");
}

// --- level-up and decorations ---

void MapScene::levelUp() {
    // The show plays on a cover above the map. Each early exit calls lightUpLevel() itself,
    // because the button has to open even if the show can't be played.
    namespaceQZ::CoverLayer* cover = namespaceQZ::CoverLayer::create();
    if (!cover) {
        lightUpLevel();
        return;
    }
    addChild(cover, 200);
    AudioHelper::getInstance()->playSound(kLevelUpSound);
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kLevelUpFile);
    Armature* show = Armature::create("Animation_levelup");
    if (!show) {
        // Without the show nothing would close the cover: open the level at once.
        engine::log("MapScene: the level-up animation is missing");
        cover->closeCoverLayer();
        lightUpLevel();
        return;
    }
    show->setPosition(VisibleRect::center());
    cover->addChild(show, 5);
    show->getAnimation()->playWithIndex(1);
    // The show belongs to the cover, so the cover is alive whenever the show calls back; only the
    // delayed close keeps its own reference (a reference held by the show would never be dropped).
    show->getAnimation()->setFrameEventCallFunc(
        [this, cover, show](engine::Bone* bone, const std::string& evt, int, int) {
            // Frame events of the bone "up" carry the show on. Event 1 adds the fireworks; event 2
            // switches to movement 2 and, 1.5 s later, closes the cover and opens the level.
            // Without event 2 in the animation the cover would stay.
            if (!bone || bone->getName() != "up") return;
            if (evt == "1") {
                if (namespaceQZ::QZFireworks* fireworks = namespaceQZ::QZFireworks::createLevelUp())
                    cover->addChild(fireworks, 6);
            } else if (evt == "2") {
                show->getAnimation()->playWithIndex(2);
                engine::RefPtr<namespaceQZ::CoverLayer> keep(cover);
                runAction(engine::Sequence::create(engine::DelayTime::create(1.5f),
                                                   engine::CallFunc::create([this, keep]() {
                                                       keep->closeCoverLayer();
                                                       lightUpLevel();
                                                   })));
            }
        });
}

// Restyles the button of the new level and points the arrow at it. It relies on checkLevelUp()
// having stored the progress already, as setSpriteLevel() sets the tag from the stored value.
void MapScene::lightUpLevel() {
    if (m_iNewProgress < 0 || m_iNewProgress >= static_cast<int>(m_Levels.size())) return;
    Armature* button = m_Levels.at(static_cast<std::size_t>(m_iNewProgress));
    setSpriteLevel(button, m_iNewProgress, true);
    showHintArrow(button);
    // The lit level moves on by one step at most. With 1 lit and new progress 2 it becomes 2 and
    // is stored; with 0 lit it stays 0. The sparkle itself is not moved here: the next map reads
    // the number in initLevels().
    if (m_iLitLevel + 1 == m_iNewProgress) {
        m_iLitLevel = m_iNewProgress;
        setIntEncoded(StoredKeys::kLitLevel, m_iLitLevel);
    }
}

// A null button stands for the first in the list, which is how initLevels() asks for the arrow on
// a first run.
void MapScene::showHintArrow(Armature* button) {
    if (!button) {
        if (m_Levels.empty()) return;
        button = m_Levels.at(0);
    }
    if (!m_pScrollMap) return;
    engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("map_arrow.png");
    if (!arrow) {
        engine::log("MapScene: the frame map_arrow.png is missing; no hint arrow");
        return;
    }
    // One arrow at a time.
    if (m_pHintArrow) m_pHintArrow->removeFromParent();
    m_pHintArrow = arrow;
    // With the anchor at the middle of its lower edge, the arrow stands on the point one button
    // height above the button's position.
    arrow->setAnchorPoint(Vec2(0.5f, 0.f));
    arrow->setPosition(button->getPosition() + Vec2(0.f, button->getContentSize().height));
    m_pScrollMap->getTMXTiledMap()->addChild(arrow, 200);
    // Up 30 and down 30 cancel out, so the arrow does not drift however long it repeats.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(1.f, Vec2(0.f, 30.f)), engine::MoveBy::create(1.f, Vec2(0.f, -30.f)))));
}

// Sends one cloud across the screen again and again: 5 s of travel, a 2 s pause, then back to the
// start at a new height.
void MapScene::showCloud() {
    engine::Sprite* cloud = engine::Sprite::createWithSpriteFrameName("cloud.png");
    if (!cloud) {
        engine::log("MapScene: the frame cloud.png is missing; no cloud");
        return;
    }
    engine::Size design = AdapterScreen::getInstance()->m_designSize;
    // Written as a negated test so that a height that is not a number also falls back to 960.
    if (!(design.height > 0.f)) design.height = 960.f;
    const float width = cloud->getContentSize().width;
    const Vec2 start = _G_GetPosition(-width / 2.f, design.height / 2.f, BORDER_RIGHT, BORDER_DESIGN);
    cloud->setPosition(start);
    addToContentLayer(cloud, 0, -1);
    // The cloud has to cover the visible width plus its own to pass from wholly outside on one
    // side to wholly outside on the other: 640 and a cloud of 200 make 840.
    const float distance = engine::Director::getInstance()->getVisibleSize().width + width;
    cloud->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(5.f, Vec2(-distance, 0.f)), engine::DelayTime::create(2.f),
        engine::CallFuncN::create([start](engine::Node* node) {
            // The offset of up to 200 either way is added to the first start height, not to the
            // last one, so the heights don't wander off over many rounds.
            node->setPosition(start.x,
                              start.y + static_cast<float>(namespaceQZ::QZUtility::getRandNum(-200, 200)));
        }))));
}
