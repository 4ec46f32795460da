/*
 * Plays the medicine scene as a chain of tool steps: a press opens the bottle, dragging it to the
 * spoon pours, and dragging the spoon to the patient feeds and finishes the scene. The tool
 * callbacks start each step, which hides the tool, plays a movement on the one shared armature and
 * continues in a closure when that movement ends. The bottle's name is the state: it changes from
 * "drug" to "drug_u" once opened, and the callbacks branch on it. Without the armature the
 * closures run at once, so the scene can still be played through.
 */
#include "levels/Level5/Level5_5.h"

#include <new>

#include "app/AudioHelper.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "levels/Level5/Level5.h"
#include "levels/Level5/Level5Common.h"
#include "libs/VisibleRect.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolBean.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"

using engine::Vec2;

namespace {

// Accepts both kinds of ending, so a step continues whether the movement is reported as complete
// or as a completed loop. Callers also compare the movement id.
bool isEnd(engine::MovementEventType type) {
    return type == engine::MovementEventType::COMPLETE || type == engine::MovementEventType::LOOP_COMPLETE;
}

// Gives the normal, selected and used states the same picture, so the tool keeps its look while it
// is dragged. Missing sprites are skipped.
void setPictures(QZTool* tool, const char* frame) {
    for (engine::Sprite* s : {tool->m_pNormalSprite, tool->m_pSelectSprite, tool->m_pUseSprite})
        if (s) s->setSpriteFrame(frame);
}

}  // namespace

Level5_5* Level5_5::create(Level5* entry) {
    auto* layer = new (std::nothrow) Level5_5();
    if (!layer) return nullptr;
    if (!layer->init(entry)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Also runs when init fails, since create deletes the layer.
Level5_5::~Level5_5() {
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kMedicineFile);
}

// The old armature data is removed before it is added again. A failed load is just logged, because
// every step has a path without the animation. The tool bar must exist before initSpecialTools
// looks up the bottle in it.
bool Level5_5::init(Level5* entry) {
    if (!initWithUI(kLayoutFile)) return false;
    auto* data = engine::ArmatureDataManager::getInstance();
    data->removeArmatureFileInfo(kMedicineFile);
    if (!data->addArmatureFileInfo(kMedicineFile)) engine::log("Level5_5: %s is not loaded", kMedicineFile);
    m_pEntry = entry;
    initModel();
    initToolPage();
    initSpecialTools();
    return true;
}

// IsAllGameFinished carries the result of the earlier scenes, so a single unfinished one keeps
// this false.
bool Level5_5::isAllSceneFinish() {
    return Level5::IsAllGameFinished && isGameFinish();
}

void Level5_5::initModel() {}

// The manager is cleared and this layer registered before the new bar creates its tools.
void Level5_5::initToolPage() {
    ToolManager::getInstance()->clear(true);
    ToolManager::getInstance()->registerManager(this, 1);
    const Vec2 center = VisibleRect::center();
    m_pToolPageControl = ToolPageControl::create(kToolsFile, 200, Vec2(center.x - 100, 0), 80);
    if (!m_pToolPageControl) {
        engine::log("Level5_5: no tool bar from %s", kToolsFile);
        return;
    }
    m_pToolPageControl->setAnchorPoint(Vec2(0.5f, 0.f));
    m_pToolPageControl->setPosition(Vec2(center.x, 170));
    addToContentLayer(m_pToolPageControl, 100, engine::Node::INVALID_TAG);
    engine::Armature* body = level5::entryBody(m_pEntry);
    // The index also advances past entries that are not a QZTool, so it stays equal to the
    // position in m_tools that toolAt uses. Index 1 is the spoon, the tool bound to the patient's
    // body.
    int index = 0;
    for (Tool* t : m_pToolPageControl->m_tools) {
        if (auto* tool = dynamic_cast<QZTool*>(t)) {
            if (index == 1 && body) tool->bindArmature(body);
            initToolDelegate(tool, index);
        }
        ++index;
    }
}

// The bottle reacts to the press itself until it is open; updateBottleTool turns this off again
// for dragging.
void Level5_5::initSpecialTools() {
    if (QZTool* bottle = getToolByName("drug")) bottle->setClickLogicDown(true);
}

// Null without a tool bar, for an index out of range or for an entry of another type.
QZTool* Level5_5::toolAt(int index) const {
    if (!m_pToolPageControl || index < 0 || index >= static_cast<int>(m_pToolPageControl->m_tools.size()))
        return nullptr;
    return dynamic_cast<QZTool*>(m_pToolPageControl->m_tools.at(index));
}

// Pressing the closed bottle ends the press at once through onToolUp, since this step is a tap and
// not a drag. Its old target is dropped before updateBottleTool gives it the spoon as the new one.
void Level5_5::onToolDown(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolDown(tool, point);
    if (!tool) return;
    const std::string name = tool->getName();
    if (name == "drug") {
        onToolUp(tool, Vec2::ZERO);
        if (tool->getBoneRectCount() > 0) tool->removeBoneRect(tool->getBoneName());
        changeBottlelToArmature(tool);
    } else if (name == "drug_u") {
        dismissIndicator("drug_u");
    }
}

void Level5_5::onToolUp(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolUp(tool, point);
}

// In both branches the drag is ended before the animation starts. The bottle's target is removed
// here, so that it cannot pour twice; the spoon's is removed in showFeedMidicine, which still
// needs its rectangle.
void Level5_5::onToolEnterRect(QZTool* tool, const std::string& rectName, const Vec2& /*point*/) {
    if (!tool) return;
    const std::string name = tool->getName();
    if (name == "drug_u" && rectName == "spoon") {
        onToolUp(tool, Vec2::ZERO);
        ToolManager::getInstance()->toolExitUse();
        tool->removeBoneRect("spoon");
        showPourMedicine(tool);
    } else if (name == "spoon") {
        onToolUp(tool, Vec2::ZERO);
        tool->setVisible(false);
        ToolManager::getInstance()->toolExitUse();
        showFeedMidicine(tool);
    }
}

void Level5_5::onToolMoveInRect(QZTool* /*tool*/, const std::string& /*rectName*/, const Vec2& /*point*/) {}

// Hides the bottle and plays the opening in its place, centred on the same point. The armature
// made here is kept, hidden, for pouring and feeding.
void Level5_5::changeBottlelToArmature(QZTool* bottle) {
    bottle->setVisible(false);
    // The indicator is shown after updateBottleTool has renamed the bottle, so it is filed under
    // "drug_u", the name onToolDown dismisses.
    auto opened = [this, bottle]() {
        updateBottleTool(bottle);
        if (m_pMedicine) m_pMedicine->setVisible(false);
        showIndicator(bottle->getName());
    };
    if (m_pMedicine) m_pMedicine->removeFromParent();
    m_pMedicine = engine::Armature::create(kMedicineName);
    if (!m_pMedicine) {
        // Without the animation the bottle opens at once.
        engine::log("Level5_5: the medicine animation is not loaded (%s)", kMedicineFile);
        opened();
        return;
    }
    m_pMedicine->setName("Level5_5_medicine");
    addToContentLayer(m_pMedicine, 100, engine::Node::INVALID_TAG);
    m_pMedicine->setPosition(
        m_pContentLayer->convertToNodeSpace(level5::worldCentre(bottle->m_pNormalSprite)));
    m_pMedicine->getAnimation()->setMovementEventCallFunc(
        [opened](engine::Armature*, engine::MovementEventType type, const std::string& id) {
            if (isEnd(type) && id == "De_Cap") opened();
        });
    m_pMedicine->getAnimation()->play("De_Cap", -1, 0);
}

// Turns the opened bottle into a draggable tool whose target is the spoon. The bone name is set
// before the spoon is bound and its rectangle is read.
void Level5_5::updateBottleTool(QZTool* bottle) {
    QZTool* spoon = toolAt(1);
    if (spoon && spoon->m_pNormalSprite && spoon->m_pSelectSprite)
        spoon->m_pNormalSprite->setSpriteFrame(spoon->m_pSelectSprite->getSpriteFrame());
    bottle->setVisible(true);
    if (bottle->m_pToolBean) bottle->m_pToolBean->m_boneName = "spoon";
    if (spoon) {
        bottle->bindNode(spoon);
        engine::Rect r = bottle->getBoneRect("spoon");
        // Grows the target by the margin on all four sides: with a margin of 10, a 100 by 40
        // rectangle would become 120 by 60.
        r = engine::Rect(r.getMinX() - kSpoonMargin, r.getMinY() - kSpoonMargin,
                         r.size.width + 2 * kSpoonMargin, r.size.height + 2 * kSpoonMargin);
        bottle->updateBoneRect("spoon", r);
    }
    bottle->setResponsePoint(Vec2(1.f, 0.5f));
    // From here on the callbacks take their "drug_u" branches, so another press no longer plays
    // the opening.
    bottle->setName("drug_u");
    bottle->setClickLogicDown(false);
    setPictures(bottle, "medicament_U.png");
}

// Hides both tools while the armature shows them pouring, then brings them back with the spoon
// filled and marks the bottle done.
void Level5_5::showPourMedicine(QZTool* bottle) {
    QZTool* spoon = toolAt(1);
    const Vec2 at = spoon ? level5::worldCentre(spoon->m_pNormalSprite) : level5::worldCentre(bottle);
    bottle->setVisible(false);
    if (spoon) spoon->setVisible(false);
    auto poured = [this, bottle, spoon]() {
        if (m_pMedicine) m_pMedicine->setVisible(false);
        bottle->setVisible(true);
        if (spoon) {
            spoon->setVisible(true);
            setPictures(spoon, "green_spoon_U2.png");
        }
        setToolDoneWithoutImage(bottle, true, true);
    };
    if (!m_pMedicine) {
        poured();
        return;
    }
    m_pMedicine->setVisible(true);
    // The offset is applied in world space and then converted: a spoon centred at (500, 300) puts
    // the armature at world (340, 330).
    m_pMedicine->setPosition(m_pContentLayer->convertToNodeSpace(at + Vec2(-160, 30)));
    m_pMedicine->getAnimation()->setMovementEventCallFunc(
        [poured](engine::Armature*, engine::MovementEventType type, const std::string& id) {
            if (isEnd(type) && id == "Pour_the_medicine") poured();
        });
    m_pMedicine->getAnimation()->play("Pour_the_medicine", -1, 0);
}

void Level5_5::showFeedMidicine(QZTool* spoon) {
    const std::string bone = spoon->getBoneName();
    // Read before the removal below, because the rectangle places the feeding animation. One with
    // its middle at (400, 500) gives world (300, 590).
    const engine::Rect r = spoon->getBoneRect(bone);
    spoon->removeBoneRect(bone);
    auto fed = [this, spoon]() {
        spoon->setVisible(true);
        if (m_pMedicine) {
            m_pMedicine->removeFromParent();
            // Cleared together with the removal, so that skip does not touch an armature that is
            // gone.
            m_pMedicine = nullptr;
        }
        if (spoon->m_pNormalSprite) spoon->m_pNormalSprite->setSpriteFrame("spoon.png");
        // The scene finishes only if marking the spoon as done succeeds.
        if (setToolDoneWithoutImage(spoon, false, true)) setGameFinish(false, kFinishDelay);
    };
    if (!m_pMedicine) {
        fed();
        return;
    }
    m_pMedicine->setVisible(true);
    m_pMedicine->setPosition(m_pContentLayer->convertToNodeSpace(Vec2(r.getMidX() - 100, r.getMidY() + 90)));
    m_pMedicine->getAnimation()->setMovementEventCallFunc(
        [fed](engine::Armature*, engine::MovementEventType type, const std::string& id) {
            if (isEnd(type) && id == "feeding_cup") fed();
        });
    m_pMedicine->getAnimation()->play("feeding_cup", -1, 0);
}

// Ends the scene and, after a delay, the whole group of scenes. The result is stored before the
// notification goes out, so listeners can read it.
void Level5_5::skip() {
    CustomLevelLayer::skip();
    // A step still playing must not finish the scene after it ended.
    if (m_pMedicine) {
        m_pMedicine->getAnimation()->setMovementEventCallFunc(nullptr);
        m_pMedicine->setVisible(false);
    }
    Level5::IsAllGameFinished = isAllSceneFinish();
    // Repeated calls still update the result above, but the end is posted once.
    if (m_bEndPosted) return;
    m_bEndPosted = true;
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kGroupEndDelay), engine::CallFunc::create([this]() {
            setVisible(false);
            engine::NotificationCenter::getInstance()->postNotification(Level5::kAllGameEnd);
        })));
}
