/*
 * Loads, builds, skips and closes the scene, while the tool steps themselves live in
 * Level1Tools.cpp. loadResourcesAsync queues the pictures and skeletons, and init then builds
 * body, tool bar and defibrillator from them. A part that did not load is logged and left null,
 * and the scene is built without it. Both the skip and the group end bring the body back to a
 * known pose, because the layer stays in use beneath the later scenes. Timed steps run on this
 * layer under one tag, so that skip can stop them together.
 */
#include "levels/Level1/Level1.h"

#include "app/AudioHelper.h"
#include "screens/MapScene.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "levels/Level1/Level1_2.h"
#include "libs/AdapterScreen.h"
#include "libs/QZArmature.h"
#include "libs/VisibleRect.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"

using engine::Vec2;

bool Level1::IsAllGameFinished = true;

namespace {

// Only the first tools of the bar take part in the scene.
constexpr int kRegisteredTools = 5;

}  // namespace

CustomLevelLayer* Level1::create(int model) {
    return createLevel<Level1>(model);
}

// The flag is static and outlives the layer, so a new run of the group has to set it again after
// an earlier run was skipped.
Level1::Level1() {
    IsAllGameFinished = true;
}

Level1::~Level1() {
    // The body's data stays cached until the next loadResourcesAsync replaces it.
    auto* data = engine::ArmatureDataManager::getInstance();
    for (const char* file : {kLashFile, kDefibrillatorFile, kStethoscopeFile, kNeedleTubeFile})
        data->removeArmatureFileInfo(file);
}

void Level1::onEnterTransitionDidFinish() {
    CustomLevelLayer::onEnterTransitionDidFinish();
}

void Level1::uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    CustomLevelLayer::uiButtonCallback(sender, type);
}

void Level1::loadResourcesAsync() {
    m_bodyName = kBodyName;
    m_bodyFile = kBodyFile;
    const char* const files[] = {kBodyFile, kLashFile, kDefibrillatorFile, kStethoscopeFile, kNeedleTubeFile};
    auto* data = engine::ArmatureDataManager::getInstance();
    // The old entries go before the new loads are queued; removing them later could drop data that
    // had just been loaded.
    for (const char* file : files) data->removeArmatureFileInfo(file);
    CustomLevelLayer::loadResourcesAsync();
    addImageAsync(kBackground, [](engine::Texture2D*) {});
    addImageAsync(kImagesTexture, [](engine::Texture2D* texture) {
        if (texture)
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kImagesSheet, texture);
        else
            engine::log("Level1: %s did not load; the scene's pictures are missing", kImagesTexture);
    });
    for (const char* file : files)
        addArmatureFileInfoAsync(file, this, &CustomLevelLayer::loadAmartureFileEnd);
}

// The body comes first: initToolPage binds the tools to it and initSpecialTools takes its height
// from it. A missing body, bar or defibrillator does not make init fail; only the layout does.
bool Level1::init() {
    if (!initWithUI(kLayoutFile)) return false;
    setBackground(kBackground);
    initModel();
    initToolPage();
    initSpecialTools();
    return true;
}

void Level1::initModel() {
    if (m_bodyName.empty()) m_bodyName = kBodyName;
    m_pBody = engine::Armature::create(m_bodyName);
    if (!m_pBody) {
        engine::log("Level1: the patient %s is not loaded; the scene has no patient", m_bodyName.c_str());
        return;
    }
    m_pBody->setName(m_bodyName);
    _G_SetPosition(m_pBody, kBodyX, kBodyY, BORDER_DESIGN, BORDER_BOTTOM);
    addToContentLayer(m_pBody, 0, 0);
    playBody("default");
    hideHeartAndMark();
}

void Level1::initToolPage() {
    m_pToolPageControl = makeToolBar(kToolsFile, "Level1", 10.f, 0);
    if (!m_pToolPageControl) return;
    int index = 0;
    // The index counts the bar's entries, including one that is not a QZTool, so the delegate gets
    // the tool's place in the bar. Places 0 to 4 are registered; later ones are left alone.
    for (Tool* tool : m_pToolPageControl->m_tools) {
        if (index >= kRegisteredTools) break;
        if (auto* qzTool = dynamic_cast<QZTool*>(tool)) {
            qzTool->bindArmature(m_pBody);
            initToolDelegate(qzTool, index);
        }
        ++index;
    }
}

void Level1::initSpecialTools() {
    m_pDefibrillator = namespaceQZ::QZArmature::create("defibrillator");
    if (!m_pDefibrillator) {
        engine::log("Level1: the defibrillator is not loaded (%s)", kDefibrillatorFile);
        return;
    }
    m_pDefibrillator->setName("Level1_defibrillator");
    add2ToolsLayer(m_pDefibrillator, 200, 0);
    // Without a body the height comes from the place where initModel would have put it, so the
    // defibrillator stands at the same spot either way.
    const float bodyY =
        m_pBody ? m_pBody->getPositionY() : _G_GetPosition(kBodyX, kBodyY, BORDER_DESIGN, BORDER_BOTTOM).y;
    m_pDefibrillator->setPosition(toTools(Vec2(VisibleRect::left().x + 100, bodyY - 250)));
    // Started and paused at once, the animation waits at its beginning until the second tap in
    // tapDefibrillator resumes it.
    m_pDefibrillator->getAnimation()->play("Animation1", -1, 0);
    m_pDefibrillator->getAnimation()->pause();
}

// Both bones stay hidden until their tool is picked up: onToolDown shows the heart for the
// stethoscope and the mark for the syringe.
void Level1::hideHeartAndMark() {
    setBoneVisible(m_pBody, "heart", 0, false);
    setBoneVisible(m_pBody, "syringe_0", 0, false);
}

// The action runs on the layer and not on an instrument, so removing the instrument does not end
// the step. A null action is ignored.
void Level1::runStep(engine::FiniteTimeAction* action) {
    if (!action) return;
    action->setTag(kStepActionTag);
    runAction(action);
}

Vec2 Level1::toIndicator(const Vec2& world) const {
    return m_pIndicatorLayer ? m_pIndicatorLayer->convertToNodeSpace(world) : world;
}

Vec2 Level1::toTools(const Vec2& world) const {
    return m_pToolsLayer ? m_pToolsLayer->convertToNodeSpace(world) : world;
}

void Level1::skip() {
    CustomLevelLayer::skip();
    // The framework's skip emptied the tools layer: the instruments are gone, and their timed
    // steps on this layer must not run on them.
    while (getActionByTag(kStepActionTag)) stopActionByTag(kStepActionTag);
    m_pLash = nullptr;
    m_pNeedleTube = nullptr;
    m_pDefibrillator = nullptr;
    m_bLashActive = false;
    m_bNeedleTapArmed = false;
    // A scene that was already finished through its tools keeps the flag, even if skip is then
    // called.
    if (!isGameFinish()) IsAllGameFinished = false;
    goTo1_2();
}

void Level1::goTo1_2() {
    // This is the pose finishScissors leaves, so a scene skipped before the cut hands over the
    // same body as one played through.
    playBody("default_2");
    hideHeartAndMark();
    clearTool();
    removeMoreGameButton();
    Level1_2* next = Level1_2::create(this);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (next && scene) scene->addChild(next);
    if (!next) engine::log("Level1: the second scene could not be made");
}

void Level1::allGameEnd(engine::Ref* /*sender*/) {
    setVisible(true);
    if (m_pBody) {
        // A zoom that was still running would carry the body off again.
        m_pBody->stopAllActions();
        m_pBody->setVisible(true);
        m_pBody->setScale(1.f);
        // The same placement as in initModel; the actions have to be stopped before it, or a
        // running move would override it.
        _G_SetPosition(m_pBody, kBodyX, kBodyY, BORDER_DESIGN, BORDER_BOTTOM);
    }
    backToMapScene1();
}

void Level1::backToMapScene1() {
    playBody("default");
    hideHeartAndMark();
    endGroup(kGroupEnd, IsAllGameFinished, m_pBody);
}
