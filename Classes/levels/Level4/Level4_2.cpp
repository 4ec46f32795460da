#include "levels/Level4/Level4_2.h"

#include <new>

#include "app/AudioHelper.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/Acceleration.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "levels/Level4/Level4.h"
#include "levels/Level4/Level4Common.h"
#include "levels/Level4/Level4_3.h"
#include "libs/AdapterScreen.h"
#include "libs/QZArmature.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolBean.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"

using engine::Vec2;

bool Level4_2::s_hasPreviousSample = false;
double Level4_2::s_previousX = 0.0;
double Level4_2::s_previousY = 0.0;
double Level4_2::s_previousZ = 0.0;

namespace {

constexpr const char* kNeedleName = "needletube_2";
constexpr const char* kPlungerBone = "needletube_3";
constexpr float kPageSeconds = 0.4f;

}  // namespace

Level4_2* Level4_2::create(Level4* entry) {
    auto* layer = new (std::nothrow) Level4_2();
    if (!layer) return nullptr;
    if (!layer->init(entry)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Level4_2::~Level4_2() {
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kNeedleFile);
}

bool Level4_2::init(Level4* entry) {
    if (!initWithUI(kLayoutFile)) return false;
    auto* data = engine::ArmatureDataManager::getInstance();
    data->removeArmatureFileInfo(kNeedleFile);
    if (!data->addArmatureFileInfo(kNeedleFile)) engine::log("Level4_2: %s did not load", kNeedleFile);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kImagesSheet, kImagesTexture);
    m_pLevel4 = entry;
    initToolPage();
    return true;
}

void Level4_2::onExit() {
    engine::log("Level4_2::onExit");
    // The next play starts without an earlier sample to compare with.
    s_hasPreviousSample = false;
    CustomLevelLayer::onExit();
}

void Level4_2::initToolPage() {
    m_pToolPageControl = level4::makeToolBar(this, kToolsFile, "Level4_2");
    if (!m_pToolPageControl) return;
    int index = 0;
    for (Tool* tool : m_pToolPageControl->m_tools) {
        if (auto* qzTool = dynamic_cast<QZTool*>(tool)) {
            if (index == 0) {
                qzTool->bindArmature(m_pLevel4 ? m_pLevel4->getHead() : nullptr);
            } else if (index == 1) {
                level4::shiftBarTool(m_pToolPageControl, qzTool, Vec2(-130, 0));
                // The bottle works from a tap.
                qzTool->setClickLogicDown(true);
            } else if (index == 2) {
                level4::shiftBarTool(m_pToolPageControl, qzTool, Vec2(20, 0));
            }
            initToolDelegate(qzTool, index);
        }
        ++index;
    }
}

void Level4_2::addArrow(const Vec2& world, Direction direction) {
    showIndicator(level4::toNodeSpace(m_pIndicatorLayer, world), direction, "");
}

void Level4_2::onToolDown(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolDown(tool, point);
    if (!tool) return;
    if (tool->getName() == "mirror") {
        dismissIndicator("");
        const auto rects = tool->getBoneRects();
        for (const auto& entry : rects)
            addArrow(Vec2(entry.second.getMinX() + 90, entry.second.getMidY() - 30), DIRECTION_RIGHT);
    } else if (tool->getName() == "bottle" && !m_pBottle) {
        onToolUp(tool, Vec2::ZERO);
        showBottleToShake(tool);
    }
}

void Level4_2::onToolUp(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolUp(tool, point);
}

void Level4_2::onToolMoveInRect(QZTool*, const std::string&, const Vec2&) {}

void Level4_2::onToolEnterRect(QZTool* tool, const std::string& rectName, const Vec2& /*point*/) {
    if (!tool) return;
    const std::string rect = rectName;
    const std::string& name = tool->getName();
    if (name == "mirror") {
        enterMirror(tool, rect);
    } else if (name == "needle" && rect == "bottle") {
        onToolUp(tool, Vec2::ZERO);
        tool->setVisible(false);
        ToolManager::getInstance()->toolExitUse();
        tool->removeBoneRect(tool->getBoneName());
        showNeedle(tool);
    } else if (name == "light") {
        enterLight(tool, rect);
    }
}

void Level4_2::enterMirror(QZTool* tool, const std::string& rectName) {
    onToolUp(tool, Vec2::ZERO);
    tool->setEnable(false);
    ToolManager::getInstance()->toolExitUse();
    tool->setVisible(false);
    tool->removeBoneRect(rectName);
    auto grown = [this, tool]() {
        tool->setVisible(true);
        ToolManager::getInstance()->toolEnterUse();
        if (setToolDoneWithoutImage(tool, true, true)) turnToolBarIn(kPageSeconds);
    };
    if (m_pMouth) {
        grown();
        return;
    }
    m_pMouth = engine::Sprite::create("Levels/Level4/mouth.png");
    if (!m_pMouth) {
        engine::log("Level4_2: no mouth close-up picture; the mirror is done at once");
        grown();
        return;
    }
    m_pMouth->setName("Level4_2_mouth");
    m_pMouth->setScale(0.f);
    _G_SetPosition(m_pMouth, 320, 500, BORDER_DESIGN, BORDER_DESIGN);
    addToContentLayer(m_pMouth, 1, engine::Node::INVALID_TAG);
    m_pSwelling = engine::Sprite::create("Levels/Level4/hongzhong.png");
    if (m_pSwelling) {
        m_pSwelling->setName("Level4_2_swelling");
        m_pSwelling->setPosition(Vec2(264, 278));
        m_pMouth->addChild(m_pSwelling);
    }
    m_pMouth->runAction(
        engine::Sequence::create(engine::ScaleTo::create(1.f, 1.f), engine::CallFunc::create(grown)));
}

void Level4_2::showBottleToShake(QZTool* tool) {
    tool->setVisible(false);
    m_pBottle = engine::Sprite::createWithSpriteFrameName("bottle.png");
    if (!m_pBottle) {
        engine::log("Level4_2: no bottle picture; the bottle counts as shaken");
        onBottleShaked();
        return;
    }
    m_pBottle->setName("Level4_2_bottle");
    add2ToolsLayer(m_pBottle, 50, engine::Node::INVALID_TAG);
    m_pBottle->setPosition(level4::toNodeSpace(m_pToolsLayer, level4::worldCenterOf(tool->m_pNormalSprite)));
    const Vec2 target =
        level4::toNodeSpace(m_pToolsLayer, _G_GetPosition(320, 400, BORDER_DESIGN, BORDER_BOTTOM));
    engine::Sprite* bottle = m_pBottle;
    bottle->runAction(engine::Sequence::create(
        engine::MoveTo::create(1.f, target), engine::CallFunc::create([this, bottle]() {
            const engine::Size size = bottle->getContentSize();
            const Vec2 center(size.width / 2.f, size.height / 2.f);
            if (auto* device = engine::Sprite::createWithSpriteFrameName("ipad.png")) {
                device->setPosition(center + Vec2(0, 100));
                device->setRotation(-30.f);
                device->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    engine::RotateBy::create(0.6f, 60.f), engine::RotateBy::create(0.6f, -60.f))));
                bottle->addChild(device);
                if (auto* title = engine::Sprite::createWithSpriteFrameName("title_shake.png")) {
                    title->setPosition(device->getPosition() + Vec2(0, -100));
                    bottle->addChild(title);
                }
            }
            m_bShakeArmed = true;
            setAccelerometerEnabled(true);
        })));
}

void Level4_2::onAcceleration(engine::Acceleration* acceleration, engine::Event* /*event*/) {
    if (!m_bShakeArmed || !acceleration) return;
    if (!s_hasPreviousSample) {
        s_previousX = acceleration->x;
        s_previousY = acceleration->y;
        s_previousZ = acceleration->z;
        s_hasPreviousSample = true;
    }
    const double dx = acceleration->x - s_previousX;
    const double dy = acceleration->y - s_previousY;
    const double dz = acceleration->z - s_previousZ;
    s_previousX = acceleration->x;
    s_previousY = acceleration->y;
    s_previousZ = acceleration->z;
    if (dx * dx + dy * dy + dz * dz <= kShakeThreshold) return;
    if (m_pBottle) {
        auto* jiggle = engine::MoveBy::create(0.2f, Vec2(15, 15));
        m_pBottle->runAction(engine::Repeat::create(engine::Sequence::create(jiggle, jiggle->reverse()), 3));
    }
    onBottleShaked();
}

void Level4_2::onBottleShaked() {
    setAccelerometerEnabled(false);
    m_bShakeArmed = false;
    if (m_pBottle) m_pBottle->removeAllChildren();
    if (QZTool* needle = getToolAt(2)) {
        if (needle->m_pToolBean) needle->m_pToolBean->m_boneName = "bottle";
        if (m_pBottle)
            needle->bindNode(m_pBottle);
        else
            needle->addRect("bottle", engine::Rect(220, 400, 200, 200));
    }
    setToolDoneWithoutImage(getToolAt(1), true, true);
}

void Level4_2::showNeedle(QZTool* tool) {
    m_pNeedle = namespaceQZ::QZArmature::create(kNeedleName);
    if (!m_pNeedle) {
        engine::log("Level4_2: the needle %s is not loaded; the injection counts as given", kNeedleName);
        if (m_pBottle) m_pBottle->removeFromParent();
        m_pBottle = nullptr;
        finishInjection(tool);
        return;
    }
    m_pNeedle->setName("Level4_2_needle");
    add2ToolsLayer(m_pNeedle, 50, engine::Node::INVALID_TAG);
    m_pNeedle->setPosition((m_pBottle ? m_pBottle->getPosition() : Vec2(320, 400)) + Vec2(105, 0));
    if (m_pBottle) {
        m_pBottle->removeFromParent();
        m_pBottle = nullptr;
    }
    m_iNeedleState = 0;
    m_pNeedle->getAnimation()->setMovementEventCallFunc(
        [this, tool](engine::Armature*, engine::MovementEventType type, const std::string& movement) {
            if (type != engine::MovementEventType::COMPLETE) return;
            onNeedleMovementEnd(tool, movement);
        });
    m_pNeedle->setTouchEnable(
        [this](engine::Touch* touch, engine::Event*) { return onNeedleTouch(touch->getLocation()); }, nullptr,
        nullptr, nullptr);
    m_pNeedle->getAnimation()->play("rotate", -1, 0);
}

bool Level4_2::onNeedleTouch(const Vec2& location) {
    if (!m_pNeedle) return false;
    if (!namespaceQZ::QZArmature::isPointInNode(level4::boneDisplay(m_pNeedle, kPlungerBone), location))
        return false;
    if (m_iNeedleState == 1) {
        m_pNeedle->getAnimation()->play("RP", -1, 0);
        dismissIndicator("");
        m_iNeedleState = 2;
    } else if (m_iNeedleState == 3) {
        m_pNeedle->getAnimation()->resume();
        dismissIndicator("");
        m_iNeedleState = 4;
    }
    return true;
}

void Level4_2::onNeedleMovementEnd(QZTool* tool, const std::string& movement) {
    if (!m_pNeedle) return;
    const auto worldOf = [this](const Vec2& local) {
        return m_pToolsLayer ? m_pToolsLayer->convertToWorldSpace(local) : local;
    };
    if (m_iNeedleState == 0 && movement == "rotate") {
        addArrow(worldOf(m_pNeedle->getPosition() + Vec2(-150, 220)), DIRECTION_UP);
        AudioHelper::getInstance()->playSound("Sounds/Level2/plunger-pop-1.mp3");
        m_iNeedleState = 1;
    } else if (m_iNeedleState == 2 && movement == "RP") {
        Vec2 mouth(320, 500);
        if (m_pMouth) mouth = m_pMouth->getParent()->convertToWorldSpace(m_pMouth->getPosition());
        m_pNeedle->setPosition(level4::toNodeSpace(m_pToolsLayer, mouth) + Vec2(120, -155));
        m_pNeedle->getAnimation()->play("rotate_2", -1, 0);
    } else if (m_iNeedleState == 2 && movement == "rotate_2") {
        m_pNeedle->setPosition(m_pNeedle->getPosition() + Vec2(-100, 50));
        if (engine::Armature* head = m_pLevel4 ? m_pLevel4->getHead() : nullptr)
            head->getAnimation()->play("hurt");
        m_pNeedle->getAnimation()->play("injection", -1, 0);
        m_pNeedle->getAnimation()->pause();
        addArrow(worldOf(m_pNeedle->getPosition() + Vec2(-80, 260)), DIRECTION_LEFT_DOWN);
        AudioHelper::getInstance()->playSound("Sounds/Public/hurt.mp3");
        m_iNeedleState = 3;
    } else if (m_iNeedleState == 4 && movement == "injection") {
        // The callback runs on the needle that is removed here.
        engine::RefPtr<namespaceQZ::QZArmature> hold(m_pNeedle);
        m_pNeedle->removeFromParent();
        m_pNeedle = nullptr;
        finishInjection(tool);
    }
}

void Level4_2::finishInjection(QZTool* tool) {
    if (engine::Armature* head = m_pLevel4 ? m_pLevel4->getHead() : nullptr)
        head->getAnimation()->playWithIndex(0);
    tool->setVisible(true);
    if (!setToolDoneWithoutImage(tool, true, true)) return;
    if (m_pSwelling) m_pSwelling->setVisible(false);
    if (QZTool* light = getToolByName("light")) {
        if (m_pMouth)
            light->bindNode(m_pMouth);
        else
            light->addRect(light->getBoneName(), engine::Rect(120, 300, 400, 400));
    }
    turnToolBarIn(kPageSeconds);
}

void Level4_2::enterLight(QZTool* tool, const std::string& /*rectName*/) {
    tool->removeBoneRect(tool->getBoneName());
    tool->setVisible(false);
    m_pLight = engine::Sprite::createWithSpriteFrameName("light.png");
    if (m_pLight) {
        m_pLight->setName("Level4_2_light");
        m_pLight->setAnchorPoint(Vec2(0.2733f, 0.305f));
        m_pLight->setPosition(m_pMouth ? m_pMouth->getPosition()
                                       : _G_GetPosition(320, 500, BORDER_DESIGN, BORDER_DESIGN));
        addToContentLayer(m_pLight, 2, engine::Node::INVALID_TAG);
    }
    if (setToolDoneWithoutImage(tool, false, true)) setGameFinish(false, 0.5f);
}

void Level4_2::skip() {
    CustomLevelLayer::skip();
    // The framework's skip emptied the tools layer: the bottle and the needle went with it.
    m_pBottle = nullptr;
    m_pNeedle = nullptr;
    m_bShakeArmed = false;
    setAccelerometerEnabled(false);
    if (m_pMouth) m_pMouth->stopAllActions();
    if (!isGameFinish()) Level4::IsAllGameFinished = false;
    goTo1_3();
    engine::log("------->>>>>>17");
}

void Level4_2::goTo1_3() {
    clearTool();
    setVisible(false);
    Level4_3* next = Level4_3::create(m_pLevel4);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (next && scene) scene->addChild(next);
    if (!next) engine::log("Level4_2: the next scene could not be made");
}
