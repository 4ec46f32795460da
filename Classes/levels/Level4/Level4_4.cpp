/*
 * Runs the scene as a chain in which each finished step gives the next tool its target. The
 * tweezers first aim at the cotton, then under a new name at the sore spot; when that is wiped
 * away the suction tube gets the saliva bone, and after the zoom and a page turn the ice bag gets
 * the face bone. The head and the body belong to the entry layer, so their bones are reached
 * through m_pLevel4 with a check for null at each use. Where a picture, a bone or the clock is
 * absent, the step mostly completes at once so that the chain goes on. The clock's end finishes
 * the scene, and skip stores the group's result and then announces it.
 */
#include "levels/Level4/Level4_4.h"

#include <new>

#include "app/AudioHelper.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/skeleton/Bone.h"
#include "levels/Level4/Level4.h"
#include "levels/Level4/Level4Common.h"
#include "libs/AdapterScreen.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"

using engine::Vec2;

namespace {

// The bone names double as rect names: a target added under one of them comes back as rectName in
// onToolEnterRect, so both uses must share the same string.
constexpr const char* kSalivaBone = "saliva";
constexpr const char* kFaceBone = "face_1";
constexpr float kSalivaSeconds = 2.f;
constexpr float kZoomSeconds = 0.5f;
constexpr float kPageSeconds = 0.3f;
constexpr float kThanksSeconds = 1.f;
constexpr float kGroupEndDelay = 0.5f;

}  // namespace

Level4_4* Level4_4::create(Level4* entry) {
    auto* layer = new (std::nothrow) Level4_4();
    if (!layer) return nullptr;
    // Until autorelease is called the layer has no other owner, so a failed init has to delete it
    // here.
    if (!layer->init(entry)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Level4_4::~Level4_4() {
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kClockFile);
}

bool Level4_4::init(Level4* entry) {
    if (!initWithUI(kLayoutFile)) return false;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Levels/Level4/Level4_image4.plist",
                                                                     "Levels/Level4/Level4_image4.png");
    auto* data = engine::ArmatureDataManager::getInstance();
    // Any data already registered for the clock is dropped first, so the load below starts afresh.
    // A failed load is only logged, because layIceBag can do without the clock.
    data->removeArmatureFileInfo(kClockFile);
    if (!data->addArmatureFileInfo(kClockFile)) engine::log("Level4_4: %s did not load", kClockFile);
    m_pLevel4 = entry;
    initWound();
    initToolPage();
    return true;
}

void Level4_4::initWound() {
    m_pHurt = engine::Sprite::createWithSpriteFrameName("hurt.png");
    if (!m_pHurt) {
        engine::log("Level4_4: no sore-spot picture; the wiping is done at its first move");
        return;
    }
    m_pHurt->setName("Level4_4_hurt");
    _G_SetPosition(m_pHurt, 260, 410, BORDER_DESIGN, BORDER_DESIGN);
    m_pHurt->setScale(0.5f);
    addToContentLayer(m_pHurt, 1, engine::Node::INVALID_TAG);
    if (auto* circle = engine::Sprite::createWithSpriteFrameName("circle.png")) {
        const engine::Size size = m_pHurt->getContentSize();
        // A child is placed in its parent's unscaled space, so half the content size is the centre
        // whatever the parent's scale: a picture of 80 by 60 gives (40, 30). The circle shrinks
        // and hides together with the sore spot.
        circle->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
        m_pHurt->addChild(circle);
    }
}

void Level4_4::initToolPage() {
    m_pToolPageControl = level4::makeToolBar(this, kToolsFile, "Level4_4");
    if (!m_pToolPageControl) return;
    int index = 0;
    // The index also counts entries that are not QZTools, so the number given to initToolDelegate
    // stays the tool's place in the list.
    for (Tool* tool : m_pToolPageControl->m_tools) {
        if (auto* qzTool = dynamic_cast<QZTool*>(tool)) {
            if (index == 0) level4::shiftBarTool(m_pToolPageControl, qzTool, Vec2(-100, 0));
            if (index == 1) level4::shiftBarTool(m_pToolPageControl, qzTool, Vec2(-20, 0));
            initToolDelegate(qzTool, index);
        }
        ++index;
    }
    QZTool* tweezers = getToolByName("tweezers");
    QZTool* cotton = getToolByName("cotton");
    // The tweezers' first target is the cotton's own picture; entering it leads to pickUpCotton.
    if (tweezers && cotton) tweezers->bindNode(cotton->m_pSelectSprite);
}

bool Level4_4::isAllSceneFinish() {
    // The static flag carries the result of the scenes before this one. Once it is false,
    // finishing this scene cannot make the group count as complete.
    return Level4::IsAllGameFinished && isGameFinish();
}

void Level4_4::onToolDown(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolDown(tool, point);
}

void Level4_4::onToolUp(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolUp(tool, point);
}

// The tool's rect is left in place, so callers remove it themselves. suckSaliva shows the tool
// again later, while layIceBag leaves it hidden and puts a picture in its place.
void Level4_4::consumeTool(QZTool* tool) {
    CustomLevelLayer::onToolUp(tool, Vec2::ZERO);
    tool->setEnable(false);
    tool->setVisible(false);
    ToolManager::getInstance()->toolExitUse();
}

void Level4_4::onToolEnterRect(QZTool* tool, const std::string& rectName, const Vec2& /*point*/) {
    if (!tool) return;
    // The handlers remove the rect of this name from the tool, so they work on a copy that does
    // not depend on the caller's string.
    const std::string rect = rectName;
    const std::string& name = tool->getName();
    if (name == "tweezers") {
        pickUpCotton(tool);
    } else if (name == "slouch" && rect == kSalivaBone) {
        suckSaliva(tool, rect);
    } else if (name == "icebag" && rect == kFaceBone) {
        layIceBag(tool, rect);
    }
}

void Level4_4::onToolMoveInRect(QZTool* tool, const std::string& rectName, const Vec2& /*point*/) {
    if (tool && tool->getName() == "c_tweezers") wipe(tool, std::string(rectName));
}

// One tool object plays two parts. It is disabled and out of use while its pictures, response
// point, target and name change, and only then put back into use. As "c_tweezers" it no longer
// matches in onToolEnterRect, and its moves reach wipe instead.
void Level4_4::pickUpCotton(QZTool* tool) {
    dismissIndicator("");
    tool->setEnable(false);
    ToolManager::getInstance()->toolExitUse();
    if (QZTool* cotton = getToolByName("cotton")) cotton->setVisible(false);
    for (engine::Sprite* picture : {tool->m_pNormalSprite, tool->m_pSelectSprite, tool->m_pUseSprite})
        if (picture) picture->setSpriteFrame("tweezers_U_2.png");
    tool->setResponsePoint(Vec2(0.158f, 0.725f));
    // Without the sore spot a plain rect keeps the step playable. In design units its corner (200,
    // 350) plus half its side, 60, gives (260, 410), the place where initWound puts the picture.
    if (m_pHurt)
        tool->bindNode(m_pHurt);
    else
        tool->addRect(tool->getBoneName(), engine::Rect(_G_GetPosition(200, 350, BORDER_DESIGN, BORDER_DESIGN), engine::Size(120, 120)));
    tool->setName("c_tweezers");
    tool->setEnable(true);
    ToolManager::getInstance()->toolEnterUse();
}

// Called for every move inside the target. At kWipeStep = 5 a fully opaque spot needs 51 moves: 50
// leave an opacity of 5 and the next one brings it to 0.
void Level4_4::wipe(QZTool* tool, const std::string& rectName) {
    AudioHelper::getInstance()->playLoopSound("Sounds/Level2/swab.mp3", 1.5f, 2);
    // A missing sore spot (fading answers -1) counts as wiped.
    if (fadeNode(m_pHurt, kWipeStep) > 0) return;
    if (m_pHurt) m_pHurt->setVisible(false);
    // The rect goes before the tools are marked done, so later moves do not find this target and
    // finish the step twice.
    tool->removeBoneRect(rectName);
    setToolDoneWithoutImage(tool, true, true);
    if (!setToolDoneWithoutImage(getToolByName("cotton"), true, true)) return;
    // The suction tube answers only to the saliva rect, which is added here once the wiping has
    // been counted.
    if (QZTool* slouch = getToolByName("slouch"))
        slouch->addBoneRect(m_pLevel4 ? m_pLevel4->getHead() : nullptr, kSalivaBone);
}

void Level4_4::suckSaliva(QZTool* tool, const std::string& rectName) {
    AudioHelper::getInstance()->playSound("Sounds/Level2/blood squirt wet.mp3");
    consumeTool(tool);
    engine::Armature* head = m_pLevel4 ? m_pLevel4->getHead() : nullptr;
    engine::Sprite* suction = engine::Sprite::createWithSpriteFrameName("slouch.png");
    Vec2 spot;
    // The anchor is the point of the picture that lies on the saliva's centre. The centre comes in
    // world space and has to be converted for the content layer.
    if (suction && level4::boneDisplayCenter(head, kSalivaBone, spot)) {
        suction->setName("Level4_4_slouch");
        suction->setAnchorPoint(Vec2(0.28f, 0.765f));
        suction->setPosition(level4::toNodeSpace(m_pContentLayer, spot));
        addToContentLayer(suction, 100, engine::Node::INVALID_TAG);
    } else {
        // A picture that was not added to a layer has no parent to keep it, so the pointer is
        // cleared before the lambda below captures it for use two seconds later.
        suction = nullptr;
    }
    tool->removeBoneRect(rectName);
    auto sucked = [this, tool, suction]() {
        if (suction) suction->setVisible(false);
        tool->setVisible(true);
        zoomOut(tool);
    };
    engine::Bone* saliva = head ? head->getBone(kSalivaBone) : nullptr;
    // With no saliva to shrink there is no action to wait for, and the next step starts directly.
    if (!saliva) {
        sucked();
        return;
    }
    saliva->runAction(engine::Sequence::create(engine::ScaleTo::create(kSalivaSeconds, 0.f),
                                               engine::CallFunc::create(sucked)));
}

// Swaps the close-up head for the whole body. The scale and the move run side by side in the
// Spawn, so zoomed follows after 0.5 s, not after 1 s.
void Level4_4::zoomOut(QZTool* tool) {
    engine::Armature* body = m_pLevel4 ? m_pLevel4->getBody() : nullptr;
    if (m_pLevel4 && m_pLevel4->getHead()) m_pLevel4->getHead()->setVisible(false);
    auto zoomed = [this, tool, body]() {
        if (!setToolDoneWithoutImage(tool, true, true)) return;
        if (body) body->getAnimation()->playWithIndex(0);
        if (!m_pToolPageControl) return;
        // The bar goes two pages on, for example from page 0 to page 2. The ice bag gets its
        // target in the scroll's callback, so it cannot be applied before the page has turned.
        m_pToolPageControl->scrollToPage(m_pToolPageControl->getCurPageIndex() + 2, kPageSeconds, [this](int) {
            QZTool* iceBag = getToolByName("icebag");
            if (iceBag) iceBag->addBoneRect(m_pLevel4 ? m_pLevel4->getBody() : nullptr, kFaceBone);
        });
    };
    if (!body) {
        zoomed();
        return;
    }
    body->setVisible(true);
    body->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(kZoomSeconds, 1.f),
                              engine::MoveBy::create(kZoomSeconds, Vec2(0, Level4::kZoomDrop))),
        engine::CallFunc::create(zoomed)));
}

void Level4_4::layIceBag(QZTool* tool, const std::string& rectName) {
    // Only one sound id is kept, so a loop still running must be stopped before the id is
    // overwritten; otherwise nothing could stop it.
    stopClockSound();
    m_clockSoundId = AudioHelper::getInstance()->playSound("Sounds/Level4/clock.mp3", true);
    consumeTool(tool);
    Vec2 face;
    if (level4::boneDisplayCenter(m_pLevel4 ? m_pLevel4->getBody() : nullptr, kFaceBone, face)) {
        m_pIceBag = engine::Sprite::createWithSpriteFrameName("tool6_u.png");
        if (m_pIceBag) {
            m_pIceBag->setName("Level4_4_icebag");
            m_pIceBag->setPosition(level4::toNodeSpace(m_pToolsLayer, face + Vec2(3, 15)));
            add2ToolsLayer(m_pIceBag, 0, engine::Node::INVALID_TAG);
        }
    }
    tool->removeBoneRect(rectName);
    // Black at an opacity of 150 of 255 dims the scene to a little under half its brightness. The
    // clock is a child of the cover, so removing the cover takes the clock along.
    m_pClockCover = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150));
    engine::Armature* clock = engine::Armature::create("clock");
    if (m_pClockCover) {
        m_pClockCover->setName("Level4_4_clock_cover");
        add2ToolsLayer(m_pClockCover, 200, engine::Node::INVALID_TAG);
        if (clock) {
            clock->setName("Level4_4_clock");
            _G_SetPosition(clock, 320, 480, BORDER_DESIGN, BORDER_DESIGN);
            m_pClockCover->addChild(clock);
        }
    }
    if (!clock || !m_pClockCover) {
        engine::log("Level4_4: no clock; the ice bag's time ends at once");
        clockEnded(tool);
        return;
    }
    clock->getAnimation()->setMovementEventCallFunc(
        [this, tool](engine::Armature*, engine::MovementEventType type, const std::string&) {
            if (level4::isMovementEnd(static_cast<int>(type))) clockEnded(tool);
        });
    clock->getAnimation()->play("Animation1", -1, 0);
}

void Level4_4::clockEnded(QZTool* tool) {
    // An animation can report its end more than once. The flag lets only the first report through,
    // so the voice and the finish are not queued twice.
    if (m_bClockEnded) return;
    m_bClockEnded = true;
    stopClockSound();
    AudioHelper::getInstance()->stopLoopSound();
    AudioHelper::getInstance()->playSound("Sounds/voice/thankudoctor.mp3");
    runAction(engine::Sequence::create(engine::DelayTime::create(kThanksSeconds), engine::CallFunc::create([this, tool]() {
        if (!setToolDoneWithoutImage(tool, false, true)) return;
        if (m_pClockCover) {
            m_pClockCover->removeFromParent();
            m_pClockCover = nullptr;
        }
        if (m_pIceBag) m_pIceBag->setVisible(false);
        setGameFinish(false, 0.5f);
    })));
}

void Level4_4::stopClockSound() {
    // Zero stands for no running clock sound, which makes repeated calls harmless.
    if (m_clockSoundId == 0) return;
    AudioHelper::getInstance()->stopSound(m_clockSoundId);
    m_clockSoundId = 0;
}

void Level4_4::skip() {
    CustomLevelLayer::skip();
    // The framework's skip emptied the tools layer: the clock and the ice bag went with it, and
    // the clock's loop would otherwise go on for ever.
    m_pClockCover = nullptr;
    m_pIceBag = nullptr;
    stopClockSound();
    // Stored before the notification is queued, so its receivers read the final result. As the old
    // value is part of the new one, a second skip can lower the flag but not raise it.
    Level4::IsAllGameFinished = isAllSceneFinish();
    // Skip may run again within the delay; the flag keeps the group's end from being posted twice.
    if (!m_bGroupEndQueued) {
        m_bGroupEndQueued = true;
        runAction(engine::Sequence::create(engine::DelayTime::create(kGroupEndDelay), engine::CallFunc::create([this]() {
            setVisible(false);
            engine::NotificationCenter::getInstance()->postNotification(Level4::kAllGameEnd);
        })));
    }
    engine::log("------->>>>>>19");
}
