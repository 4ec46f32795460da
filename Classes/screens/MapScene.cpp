/*
 * Makes the map scene, builds it behind its loading cover and runs its life on stage: music, the
 * refresh notice, the home button and the cloud. The create functions go no further than
 * initAsync, so scroll map, car and buttons are still null or empty until init calls build. The
 * building steps run in a fixed order because later ones use the scroll map and the way points
 * stored by earlier ones. The button list is static, so s_pLevelsOwner records which map may empty
 * it.
 */
#include "screens/MapScene.h"

#include "app/AudioHelper.h"
#include "app/EncodedValues.h"
#include "screens/HomeScene.h"
#include "screens/MapSceneValues.h"
#include "screens/SplashScreen.h"
#include "app/StoredKeys.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/tiled/TMXObjectGroup.h"
#include "engine/tiled/TMXTiledMap.h"
#include "libs/AdapterScreen.h"
#include "libs/QZUtility.h"
#include "libs/ScrollMap.h"
#include "services/EventHelper.h"

using engine::Armature;
using engine::Vec2;
using map_values::numberOf;
using map_values::textOf;

engine::Vector<engine::Armature*> MapScene::m_Levels;
int MapScene::s_whichLevelCompleted = 0;
// These are names to look up, not positions in m_WayPoints: for map position 2 the drive searches
// for the point named 9. Only when no point bears the name is the number tried as an index, which
// can never work for -13.
const int MapScene::wayPoints[LEVEL_COUNT] = {3, 5, 9, 11, -13, 16};
MapScene* MapScene::s_pLevelsOwner = nullptr;

namespace {

const char* const kRefreshUI = "REFREASH_UI";
const char* const kBuildKey = "MapScene::build";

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

// Only a map whose initAsync succeeded goes to the autorelease pool; a failed one is deleted here,
// so the caller gets either a usable map or null and never has to free anything.
MapScene* MapScene::create() {
    auto* map = new (std::nothrow) MapScene();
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
    // Another map may have filled the static list since, for instance while a fade shows two
    // scenes. Only the owner clears it, otherwise the newer map would lose its buttons.
    if (s_pLevelsOwner == this) {
        // The buttons' user data is freed with this map.
        for (Armature* button : m_Levels) button->setUserData(nullptr);
        m_Levels.clear();
        s_pLevelsOwner = nullptr;
    }
}

bool MapScene::initAsync() {
    if (!QZWidgetLayer::initAsync()) return false;
    layCover(SplashScreen::create());
    return true;
}

bool MapScene::initAsync(ADS_TYPE kind) {
    if (!QZWidgetLayer::initAsync()) return false;
    layCover(SplashScreen::create(kind));
    return true;
}

void MapScene::layCover(SplashScreen* cover) {
    if (cover) {
        addChild(cover, 200);
        // The callback is set before loadResources queues any image, so it is in place however
        // early the cover closes.
        cover->setCloseCallback([this]() { init(); });
    } else {
        // The cover's own line says why; the map must open all the same.
        engine::log("MapScene: no loading cover; the atlases load now and the map is built once it is on stage");
        // The zero delay puts init after the rest of this method, so the atlases, loaded
        // synchronously without a cover, are ready when build asks for their frames.
        scheduleOnce([this](float) { init(); }, 0.f, kBuildKey);
    }
    loadResources(cover);
    // Remembers whether the marker was still empty when this map was made; go2LevelScene writes it
    // on the first departure to a room.
    m_bFirstRun = getStringEncoded(StoredKeys::kEnteredFromMap, "", false).empty();
}

void MapScene::loadResources(SplashScreen* cover) {
    const char* const sheets[][2] = {{"UI/0027_Vantor_Ui0.png", "UI/0027_Vantor_Ui0.plist"},
                                     {"UI/0027_Vantor_Ui1.png", "UI/0027_Vantor_Ui1.plist"},
                                     {"MapScene/map_images.png", "MapScene/map_images.plist"}};
    for (const auto& sheet : sheets) {
        if (cover)
            cover->loadImageAsync(sheet[0], sheet[1], SplashScreen::TEXTURE_WITH_PLIST);
        else
            SplashScreen::loadImageNow(sheet[0], sheet[1], SplashScreen::TEXTURE_WITH_PLIST);
    }
}

bool MapScene::init() {
    // m_pScrollMap is tested as well because a build that fails after making it leaves m_bBuilt
    // false; a second run would then add a second scroll map and repeat the finished steps.
    if (m_bBuilt || m_pScrollMap) return false;  // the cover closes once; never build twice
    const bool built = build();
    m_bBuilt = built;
    checkLevelUp();
    return built;
}

// Keep this order: the animations, way points and car are placed on the tiled map of m_pScrollMap,
// and initCar reads the points that initWayPoints collects. A failure returns before the touch
// listener and the glide are set up, so a partly built map takes no taps through that listener.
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
        // Shared by both endings of the glide, with and without a car. It leaves the widgets
        // disabled if a level was chosen meanwhile, since the drive wants them off until the scene
        // changes.
        auto enableButtons = [this]() {
            if (m_pRootWidget && !m_bLevelChosen) m_pRootWidget->setEnabled(true);
        };
        if (m_pCar)
            m_pScrollMap->centerTarget(m_pCar, kGlideSpeed, enableButtons);
        else
            enableButtons();
    });
    return true;
}

// --- building steps ---

bool MapScene::initAnimations() {
    engine::TMXObjectGroup* group = m_pScrollMap->getTMXTiledMap()->getObjectGroup("build");
    // A missing group fails the whole build, whereas a single building that cannot be made is
    // logged further down and skipped.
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
        // The building stands at the object's y plus its height: an object with y 100 and height
        // 50 puts it at 150.
        building->setPosition(numberOf(object, "x"), numberOf(object, "y") + numberOf(object, "height"));
        building->getAnimation()->playWithIndex(0);
        // As a child of the tiled map the building scrolls with it; at 50 it is drawn above the
        // car, which is added at 48.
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
    // The order of the group is kept, because the drive goes from one index to the next and the
    // saved car position is such an index.
    m_WayPoints.clear();
    for (const engine::Value& value : group->getObjects())
        if (value.getType() == engine::Value::Type::MAP) m_WayPoints.push_back(value.asValueMapRef());
    return true;
}

void MapScene::initTouchListener() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    if (!listener) return;
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchBegan(touch); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// --- stage ---

void MapScene::onEnter() {
    QZWidgetLayer::onEnter();
    EventHelper::sendEvent(EVENT_MAP, 0);
    // Observed only while on stage; onExit removes it under the same name, so no notice reaches
    // the lambda's this after the map has left.
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref* sender) { refreshUI(sender); }, kRefreshUI);
    AudioHelper::getInstance()->playMusic(kMusic, true);
    // Picks up coins and gems changed while the map was off stage. It may run before build has
    // found the texts, which refreshUI allows for.
    refreshUI(nullptr);
}

void MapScene::onExit() {
    engine::NotificationCenter::getInstance()->removeObserver(this, kRefreshUI);
    QZWidgetLayer::onExit();
}

void MapScene::uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // The scroll map can be null here because the layout is loaded before it and its creation may
    // fail.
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
        // Set only once the start screen exists, so a failure above leaves the button usable; from
        // here on, further presses and a pending drive cannot order a second change of scene.
        m_bLeaving = true;
        engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.f, home));
    }
}

void MapScene::uiCheckboxCallback(engine::Ref*, engine::ui::CheckBox::EventType) {}

// --- decorations ---

void MapScene::showCloud() {
    engine::Sprite* cloud = engine::Sprite::createWithSpriteFrameName("cloud.png");
    if (!cloud) {
        engine::log("MapScene: the frame cloud.png is missing; no cloud");
        return;
    }
    engine::Size design = AdapterScreen::getInstance()->m_designSize;
    // Written as a negated comparison so that a NaN height, like zero or a negative one, also
    // falls back to 960.
    if (!(design.height > 0.f)) design.height = 960.f;
    const float width = cloud->getContentSize().width;
    const Vec2 start = _G_GetPosition(-width / 2.f, design.height / 2.f, BORDER_RIGHT, BORDER_DESIGN);
    cloud->setPosition(start);
    addToContentLayer(cloud, 0, -1);
    // The visible width plus one cloud width: with 640 and a 200 wide cloud it drifts 840 to the
    // left in 5 seconds, then waits 2 seconds before the next round.
    const float distance = engine::Director::getInstance()->getVisibleSize().width + width;
    cloud->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(5.f, Vec2(-distance, 0.f)), engine::DelayTime::create(2.f),
        engine::CallFuncN::create([start](engine::Node* node) {
            // The random offset is added to the captured start and not to the current place, so
            // the height stays within 200 of the start however many rounds pass.
            node->setPosition(start.x,
                              start.y + static_cast<float>(namespaceQZ::QZUtility::getRandNum(-200, 200)));
        }))));
}
