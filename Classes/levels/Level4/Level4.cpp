#include "levels/Level4/Level4.h"

#include "app/AudioHelper.h"
#include "screens/MapScene.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/skeleton/Bone.h"
#include "engine/ui/Widget.h"
#include "levels/Level4/Level4Common.h"
#include "levels/Level4/Level4_2.h"
#include "libs/AdapterScreen.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"

using engine::Vec2;

bool Level4::IsAllGameFinished = true;

namespace {

constexpr const char* kKnifeName = "toothknife";
constexpr const char* kSalivaBone = "saliva";
// Movement indexes: the body's mouth opening; the head's idle and working movements.
constexpr int kBodyOpenIndex = 4;
constexpr int kHeadIdleIndex = 0;
constexpr int kHeadWorkIndex = 1;
constexpr float kZoomSeconds = 0.5f;
constexpr float kSalivaSeconds = 2.f;

}  // namespace

CustomLevelLayer* Level4::create(int model) {
    return createLevel<Level4>(model);
}

Level4::Level4() {
    IsAllGameFinished = true;
}

Level4::~Level4() {
    auto* data = engine::ArmatureDataManager::getInstance();
    data->removeArmatureFileInfo(kHeadFile);
    data->removeArmatureFileInfo(kBodyFile);
}

void Level4::loadResourcesAsync() {
    m_headName = kHeadName;
    m_bodyName = kBodyName;
    m_headFile = kHeadFile;
    m_bodyFile = kBodyFile;
    auto* data = engine::ArmatureDataManager::getInstance();
    data->removeArmatureFileInfo(m_headFile);
    data->removeArmatureFileInfo(m_bodyFile);
    CustomLevelLayer::loadResourcesAsync();
    addImageAsync(kBackground, [](engine::Texture2D*) {});
    addImageAsync(kImagesTexture, [](engine::Texture2D* texture) {
        if (texture) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kImagesSheet, texture);
    });
    // The two skeletons load at once, outside the pending count.
    for (const std::string* file : {&m_headFile, &m_bodyFile})
        if (!data->addArmatureFileInfo(*file)) engine::log("Level4: %s did not load", file->c_str());
}

bool Level4::init() {
    if (!initWithUI(kLayoutFile)) return false;
    setBackground(kBackground);
    initModel();
    initToolPage();
    return true;
}

void Level4::initModel() {
    m_pBody = engine::Armature::create(m_bodyName.empty() ? kBodyName : m_bodyName);
    if (!m_pBody) {
        engine::log("Level4: the patient %s is not loaded; the scene has no patient", kBodyName);
        return;
    }
    m_pBody->setName(kBodyName);
    _G_SetPosition(m_pBody, kBodyX, kBodyY, BORDER_DESIGN, BORDER_DESIGN);
    addToContentLayer(m_pBody, 0, engine::Node::INVALID_TAG);
    m_pBody->getAnimation()->play("calm");
}

void Level4::initToolPage() {
    m_pToolPageControl = level4::makeToolBar(this, kToolsFile, "Level4");
    if (!m_pToolPageControl) return;
    int index = 0;
    for (Tool* tool : m_pToolPageControl->m_tools) {
        if (auto* qzTool = dynamic_cast<QZTool*>(tool)) {
            if (index == 0) qzTool->bindArmature(m_pBody);
            initToolDelegate(qzTool, index);
        }
        ++index;
    }
}

void Level4::createHead() {
    if (m_pHead) return;
    m_pHead = engine::Armature::create(m_headName.empty() ? kHeadName : m_headName);
    if (!m_pHead) {
        engine::log("Level4: the head %s is not loaded; the close-up shows nothing", kHeadName);
        return;
    }
    m_pHead->setName(kHeadName);
    _G_SetPosition(m_pHead, kBodyX, kHeadY, BORDER_DESIGN, BORDER_DESIGN);
    addToContentLayer(m_pHead, 0, engine::Node::INVALID_TAG);
    playHead(kHeadIdleIndex);
}

void Level4::playHead(int index) {
    if (m_pHead) m_pHead->getAnimation()->playWithIndex(index);
}

void Level4::consumeTool(QZTool* tool) {
    CustomLevelLayer::onToolUp(tool, Vec2::ZERO);
    tool->setEnable(false);
    tool->setVisible(false);
    ToolManager::getInstance()->toolExitUse();
}

void Level4::onToolDown(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolDown(tool, point);
}

void Level4::onToolUp(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolUp(tool, point);
    if (tool && tool->getName() == kKnifeName) stopKnifeWork();
}

void Level4::onToolMove(QZTool*, const Vec2&, const Vec2&) {}

void Level4::onToolEnterRect(QZTool* tool, const std::string& rectName, const Vec2& /*point*/) {
    if (!tool || tool->getName() == kKnifeName) return;
    // The steps remove the rectangle they were called for: keep a copy of its name.
    const std::string rect = rectName;
    consumeTool(tool);
    if (tool->getName() == "clip") {
        enterClip(tool, rect);
    } else if (tool->getName() == "slouch" && rect == kSalivaBone) {
        enterSlouch(tool, rect);
    }
}

void Level4::onToolMoveInRect(QZTool* tool, const std::string& rectName, const Vec2& point) {
    if (!tool || tool->getName() != kKnifeName) return;
    moveToothKnife(tool, std::string(rectName), point);
}

void Level4::onToolLeaveRect(QZTool* tool, const std::string& /*rectName*/, const Vec2& /*point*/) {
    if (!tool || tool->getName() != kKnifeName) return;
    AudioHelper::getInstance()->stopLoopSound();
    stopKnifeWork();
}

void Level4::enterClip(QZTool* tool, const std::string& rectName) {
    if (m_bClipStarted) return;
    m_bClipStarted = true;
    AudioHelper::getInstance()->playSound("Sounds/Public/aaa.mp3");
    if (!m_pBody || m_pBody->getAnimation()->getMovementCount() <= kBodyOpenIndex) {
        engine::log("Level4: the patient has no mouth-opening movement; the view zooms at once");
        zoomToHead(tool, rectName);
        return;
    }
    m_pBody->getAnimation()->setMovementEventCallFunc([this, tool, rectName](engine::Armature*,
                                                                             engine::MovementEventType type,
                                                                             const std::string& movement) {
        if (!level4::isMovementEnd(static_cast<int>(type)) || movement != "open") return;
        m_pBody->getAnimation()->setMovementEventCallFunc(nullptr);
        zoomToHead(tool, rectName);
    });
    m_pBody->getAnimation()->playWithIndex(kBodyOpenIndex, -1, 0);
}

void Level4::zoomToHead(QZTool* tool, const std::string& rectName) {
    tool->setVisible(false);
    tool->removeBoneRect(rectName);
    auto* done = engine::CallFunc::create([this]() { changeModel(); });
    if (!m_pBody) {
        runAction(done);
        return;
    }
    m_pBody->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(kZoomSeconds, 2.f),
                              engine::MoveBy::create(kZoomSeconds, Vec2(0, -kZoomDrop))),
        done));
}

void Level4::changeModel() {
    if (m_pBody) m_pBody->setVisible(false);
    createHead();
    if (QZTool* knife = getToolAt(1)) knife->bindArmature(m_pHead);
    if (setToolDoneWithoutImage(getToolAt(0), true, true)) turnToolBar();
}

void Level4::moveToothKnife(QZTool* tool, const std::string& rectName, const Vec2& point) {
    if (!m_bKnifeWorking) {
        m_bKnifeWorking = true;
        playHead(kHeadWorkIndex);
    }
    engine::Bone* bad = m_pHead ? m_pHead->getBone(rectName) : nullptr;
    const int left = fadeBone(bad, kToothStep);
    engine::Bone* good =
        m_pHead ? m_pHead->getBone(rectName == "badteeth1" ? "goodteeth1" : "goodteeth2") : nullptr;
    showBone(good, kToothStep);
    // A tooth whose bone is missing counts as gone (fading answers -1).
    if (left > 0) return;
    tool->removeBoneRect(rectName);
    m_bKnifeWorking = false;
    playHead(kHeadIdleIndex);
    dismissIndicator("");
    onToolDown(tool, point);
    if (setToolDoneWithoutImage(tool, true, true)) {
        AudioHelper::getInstance()->stopLoopSound();
        if (QZTool* slouch = getToolAt(2)) slouch->addBoneRect(m_pHead, kSalivaBone);
    }
}

void Level4::stopKnifeWork() {
    if (!m_bKnifeWorking) return;
    m_bKnifeWorking = false;
    playHead(kHeadIdleIndex);
}

void Level4::enterSlouch(QZTool* tool, const std::string& rectName) {
    AudioHelper::getInstance()->playSound("Sounds/Level2/blood squirt wet.mp3");
    engine::Sprite* suction = engine::Sprite::createWithSpriteFrameName("slouch.png");
    Vec2 spot;
    if (suction && level4::boneDisplayCenter(m_pHead, kSalivaBone, spot)) {
        suction->setName("Level4_slouch");
        suction->setAnchorPoint(Vec2(0.28f, 0.765f));
        suction->setPosition(level4::toNodeSpace(m_pContentLayer, spot));
        addToContentLayer(suction, 100, engine::Node::INVALID_TAG);
    } else {
        suction = nullptr;
    }
    tool->removeBoneRect(rectName);
    auto finish = [this, tool, suction]() {
        if (suction) suction->setVisible(false);
        tool->setVisible(true);
        if (setToolDoneWithoutImage(tool, false, true)) setGameFinish(false, 0.5f);
    };
    engine::Bone* saliva = m_pHead ? m_pHead->getBone(kSalivaBone) : nullptr;
    if (!saliva) {
        engine::log("Level4: the head has no saliva; the suction ends at once");
        finish();
        return;
    }
    saliva->runAction(engine::Sequence::create(engine::ScaleTo::create(kSalivaSeconds, 0.f),
                                               engine::CallFunc::create(finish)));
}

void Level4::skip() {
    CustomLevelLayer::skip();
    if (!isGameFinish()) IsAllGameFinished = false;
    goTo2_2();
    engine::log("------->>>>>>16");
}

void Level4::goTo2_2() {
    clearTool();
    // A skip in the middle of a step: its remaining steps must not run under the next scene.
    if (m_pBody) {
        m_pBody->stopAllActions();
        m_pBody->getAnimation()->setMovementEventCallFunc(nullptr);
    }
    m_bKnifeWorking = false;
    if (!m_pHead) {
        createHead();
        if (m_pBody) {
            m_pBody->setVisible(false);
            m_pBody->setPositionY(m_pBody->getPositionY() - kZoomDrop);
        }
        playHead(kHeadIdleIndex);
    }
    if (engine::Bone* saliva = m_pHead ? m_pHead->getBone(kSalivaBone) : nullptr) saliva->stopAllActions();
    if (engine::Node* display = level4::boneDisplay(m_pHead, kSalivaBone)) display->setOpacity(0);
    if (m_pRootWidget) m_pRootWidget->setEnabled(false);
    Level4_2* next = Level4_2::create(this);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (next && scene) scene->addChild(next);
    if (!next) engine::log("Level4: the next scene could not be made");
}

void Level4::backToMapScene1() {
    if (m_pBody) {
        m_pBody->stopAllActions();
        m_pBody->runAction(engine::Spawn::create(engine::ScaleTo::create(0.f, 1.f),
                                                 engine::MoveTo::create(0.f, Vec2(kBodyX, kBodyY))));
        m_pBody->setVisible(true);
    }
    if (m_pHead) m_pHead->setVisible(false);
    endGroup(kGroupEnd, IsAllGameFinished, m_pBody);
}
