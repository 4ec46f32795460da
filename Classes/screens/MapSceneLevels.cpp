// The level buttons, their touches, and the level-up show that opens the next treatment.
#include "screens/MapScene.h"

#include <cstdio>

#include "app/AudioHelper.h"
#include "app/EncodedValues.h"
#include "screens/MapSceneValues.h"
#include "app/StoredKeys.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/tiled/TMXObjectGroup.h"
#include "engine/tiled/TMXTiledMap.h"
#include "engine/ui/Text.h"
#include "libs/CoverLayer.h"
#include "libs/QZFireworks.h"
#include "libs/QZPopups.h"
#include "libs/ScrollMap.h"
#include "libs/VisibleRect.h"

using engine::Armature;
using engine::Vec2;
using map_values::encodedInt;
using map_values::numberOf;
using map_values::textAsInt;
using map_values::textOf;

// Starts a level-up only when the level just completed is the one after the stored progress. With
// 2 stored, a completed value of 3 passes and leads to button index 3; 1 or 2 returns with nothing
// changed.
void MapScene::checkLevelUp() {
    const int progress = storedProgress();
    if (progress + 1 != s_whichLevelCompleted) return;
    runAction(engine::Sequence::create(
        engine::DelayTime::create(1.f), engine::CallFunc::create([this, progress]() {
            m_iNewProgress = progress + 1;
            // Stored before levelUp because setSpriteLevel reads it back to decide whether the
            // button is open. It also comes before the range check, so progress is kept even with
            // no button to show it on: with 6 buttons, a step from 5 to 6 is saved and ends in the
            // log line.
            setIntEncoded(StoredKeys::kProgress, m_iNewProgress);
            // m_Levels holds the buttons of the map named in s_pLevelsOwner, so a map that lost
            // ownership during the one-second delay must not open a button from that list.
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

// --- the buttons ---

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
        // Takes the number after the first underscore and makes it zero-based: "level_3" gives 2,
        // while "level_7" gives 6 and is skipped, as is a name without an underscore.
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
        // Later code takes a button's place in this list as its level index, so the map's objects
        // must come in level order with none skipped.
        m_Levels.pushBack(button);
        // Each string has its own allocation, so the pointer lent to the button stays valid when
        // the vector grows.
        m_levelWayPoints.push_back(std::make_unique<std::string>(textOf(object, "way_point")));
        button->setUserData(m_levelWayPoints.back().get());
    }
    if (m_bFirstRun) showHintArrow(nullptr);
    return true;
}

// Sets the button's side, number and tap state. Whether it is open comes from the stored progress,
// not from the last argument.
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
    // onTouchBegan reads this tag: 0 or more opens the level, -1 brings up the locked popup. With
    // 2 stored, index 2 gets tag 2 and index 3 gets -1.
    button->setTag(index <= storedProgress() ? index : -1);
}

// Puts the sparkle on the button of the lit level. Only when m_iLitLevel lies outside the level
// range does it search for the first button whose way point matches the one at m_iCarWayPoint.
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

// --- touches ---

bool MapScene::hitLevelButton(Armature* button, const Vec2& worldPoint) {
    if (!button) return false;
    // The tap area is given in the button's own space, x from -30 to 40 and y from 0 to 150, then
    // converted to world space so that it follows the scrolled map. An unscaled, unrotated button
    // at world (200, 300) takes touches from (170, 300) to (240, 450).
    const engine::Rect area = button->getNodeToWorldTransform().apply(engine::Rect(-30.f, 0.f, 70.f, 150.f));
    return area.containsPoint(worldPoint);
}

bool MapScene::hitBuilding(Armature* building, const Vec2& worldPoint) {
    if (!building) return false;
    engine::Bone* bone = building->getBone(building->getName() == "moregames" ? "home" : "mini_games");
    return bone && bone->getDisplayWorldBox().containsPoint(worldPoint);
}

// Acts as soon as the finger goes down. Returning false leaves the touch unclaimed: while the map
// scrolls, once a level is chosen, while leaving, or when nothing is hit. Level buttons are tested
// before buildings, so a button wins where the two overlap.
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
        // A locked button claims the touch even if its popup could not be made, so a building
        // behind it does not react.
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

// --- level-up and decorations ---

void MapScene::levelUp() {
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
            // Only frame events of the bone "up" drive the show: event "1" adds the fireworks,
            // event "2" switches to movement 2 and starts the 1.5 seconds before the cover closes
            // and the button opens.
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

void MapScene::lightUpLevel() {
    if (m_iNewProgress < 0 || m_iNewProgress >= static_cast<int>(m_Levels.size())) return;
    Armature* button = m_Levels.at(static_cast<std::size_t>(m_iNewProgress));
    setSpriteLevel(button, m_iNewProgress, true);
    showHintArrow(button);
    // The lit level advances one step at a time: with 2 lit and 3 as the new progress it becomes 3
    // and is saved. Any other gap leaves it unchanged.
    if (m_iLitLevel + 1 == m_iNewProgress) {
        m_iLitLevel = m_iNewProgress;
        setIntEncoded(StoredKeys::kLitLevel, m_iLitLevel);
    }
}

// A null button stands for the first one in the list. The new arrow is made before the old one is
// removed, so a missing frame leaves the old arrow in place.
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
    arrow->setAnchorPoint(Vec2(0.5f, 0.f));
    // The arrow's bottom centre goes one button height above the button's position: y 300 and
    // height 120 give 420. Both are children of the tiled map, so they share coordinates and move
    // together.
    arrow->setPosition(button->getPosition() + Vec2(0.f, button->getContentSize().height));
    m_pScrollMap->getTMXTiledMap()->addChild(arrow, 200);
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(1.f, Vec2(0.f, 30.f)), engine::MoveBy::create(1.f, Vec2(0.f, -30.f)))));
}
