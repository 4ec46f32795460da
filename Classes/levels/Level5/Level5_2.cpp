/*
 * Runs a check-up with three tools on the body owned by the entry layer: a thermometer, an ice bag
 * and a stethoscope. Tool events are sorted by tool name; the thermometer and stethoscope start a
 * timed display on entering their rect, while the ice bag works move by move. The first two turn
 * the bar once their tool is done, and the stethoscope finishes the game instead. Temporary
 * sprites live in the tools layer, and the member pointers to them must be cleared whenever that
 * layer is emptied. The skip stops what is still running and stacks Level5_3.
 */
#include "levels/Level5/Level5_2.h"

#include <cstdio>
#include <new>

#include "app/AudioHelper.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/skeleton/Bone.h"
#include "levels/Level5/Level5.h"
#include "levels/Level5/Level5Common.h"
#include "levels/Level5/Level5_3.h"
#include "libs/AdapterScreen.h"
#include "libs/QZUtility.h"
#include "libs/VisibleRect.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"

using engine::Vec2;

namespace {

const char* const kPlaceSound = "Sounds/Level1/place.mp3";
constexpr int kBoundTools = 3;
// The stethoscope's closing step, stopped by a skip (its nodes are gone then).
constexpr int kStethoscopeDoneTag = 5203;

}  // namespace

Level5_2* Level5_2::create(Level5* entry) {
    auto* layer = new (std::nothrow) Level5_2();
    if (!layer) return nullptr;
    // Only a layout that fails to load ends here; a missing tool bar or stethoscope file still
    // gives a usable layer.
    if (!layer->init(entry)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Level5_2::~Level5_2() {
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kStethoscopeFile);
}

bool Level5_2::init(Level5* entry) {
    if (!initWithUI(kLayoutFile)) return false;
    auto* data = engine::ArmatureDataManager::getInstance();
    // Any earlier registration of the file is dropped first, so the add below starts afresh. A
    // failed add is only logged, since enterStethoscope can end without the animation.
    data->removeArmatureFileInfo(kStethoscopeFile);
    if (!data->addArmatureFileInfo(kStethoscopeFile))
        engine::log("Level5_2: %s is not loaded", kStethoscopeFile);
    // Must be set before initModel and initToolPage, which both reach the body through it.
    m_pEntry = entry;
    initModel();
    initToolPage();
    return true;
}

// The circle is a bone of the shared body, not of this layer, so a change made here outlasts the
// scene. Without entry, body, bone or display the call does nothing.
void Level5_2::setCircleVisible(bool visible) {
    engine::Armature* body = level5::entryBody(m_pEntry);
    engine::Bone* circle = body ? body->getBone("circle") : nullptr;
    if (engine::Node* display = circle ? circle->getDisplayRenderNode() : nullptr)
        display->setVisible(visible);
}

void Level5_2::initModel() {
    setCircleVisible(false);
}

void Level5_2::initToolPage() {
    m_pToolBar = makeToolBar(kToolsFile, "Level5_2", 0.f);
    m_pToolPageControl = m_pToolBar;
    if (!m_pToolBar) return;
    engine::Armature* body = level5::entryBody(m_pEntry);
    int index = 0;
    // The index counts every entry of the bar, also one that is not a QZTool, so the delegate gets
    // the tool's place in the bar. Only places 0 to 2 are bound to the body.
    for (Tool* t : m_pToolBar->m_tools) {
        if (auto* tool = dynamic_cast<QZTool*>(t)) {
            if (index < kBoundTools && body) tool->bindArmature(body);
            initToolDelegate(tool, index);
        }
        ++index;
    }
}

void Level5_2::onToolDown(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolDown(tool, point);
    if (!tool) return;
    const std::string& name = tool->getName();
    if (name == "icebag") {
        dismissIndicator("");
        // moveIceBag removes the rects as they fade, so there may be none left to point at.
        if (tool->getBoneRectCount() > 0) {
            const engine::Rect r = tool->getBoneRect(tool->getBoneName());
            // The arrow sits 70 units in from the left edge at half height: a rect at (200, 100)
            // sized 300 by 80 gives (270, 140), still in world space.
            const Vec2 at(r.getMinX() + 70, r.getMidY());
            showIndicator(m_pIndicatorLayer->convertToNodeSpace(at), DIRECTION_RIGHT, "");
        }
    } else if (name == "echometer") {
        dismissIndicator("");
        // The circle shows only while the stethoscope is held; onToolUp and enterStethoscope hide
        // it again.
        setCircleVisible(true);
    }
}

void Level5_2::onToolUp(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolUp(tool, point);
    if (tool && tool->getName() == "echometer") setCircleVisible(false);
}

void Level5_2::onToolEnterRect(QZTool* tool, const std::string& rectName, const Vec2& /*point*/) {
    if (!tool) return;
    // A copy, because the handlers remove bone rects from the tool and the reference may point
    // into what is removed.
    const std::string rect = rectName;
    const std::string& name = tool->getName();
    if (name == "weatherglass")
        enterThermometer(tool, rect);
    else if (name == "echometer")
        enterStethoscope(tool, rect);
}

void Level5_2::onToolMoveInRect(QZTool* tool, const std::string& rectName, const Vec2& point) {
    if (tool && tool->getName() == "icebag") moveIceBag(tool, std::string(rectName), point);
}

void Level5_2::enterThermometer(QZTool* tool, const std::string& rectName) {
    // Read before the rect is removed further down, as the glass is placed at its centre.
    const engine::Rect r = tool->getBoneRect(rectName);
    // Ends the drag by hand: the tool is taken from the player here, without a real release.
    onToolUp(tool, Vec2::ZERO);
    if (!m_pGlass) {
        m_pGlass = engine::Sprite::createWithSpriteFrameName("weatherglass_U.png");
        if (m_pGlass) {
            m_pGlass->setName("Level5_2_glass");
            // The right end of the sprite, at half its height, lies on the rect's centre, so the
            // glass extends to the left of it.
            m_pGlass->setAnchorPoint(Vec2(1.f, 0.5f));
            add2ToolsLayer(m_pGlass, 0, engine::Node::INVALID_TAG);
            m_pGlass->setPosition(m_pToolsLayer->convertToNodeSpace(Vec2(r.getMidX(), r.getMidY())));
        }
    }
    // The tool stays hidden while the glass stands in for it; thermometerDone shows it again.
    tool->setVisible(false);
    ToolManager::getInstance()->toolExitUse();
    tool->removeBoneRect(tool->getBoneName());
    setupThermometer(tool);
    AudioHelper::getInstance()->playSound(kPlaceSound);
}

void Level5_2::setupThermometer(QZTool* tool) {
    auto* display = engine::Sprite::createWithSpriteFrameName("thermometer.png");
    if (!display) {
        // The reading has nowhere to show; the measurement still takes its time.
        engine::log("Level5_2: no thermometer.png; the reading is not shown");
        display = engine::Sprite::create();
    }
    display->setName("Level5_2_thermometer");
    add2ToolsLayer(display, 0, engine::Node::INVALID_TAG);
    _G_SetPosition(display, 450, 700, BORDER_DESIGN, BORDER_DESIGN);
    m_pReading = engine::Label::createWithTTF("96.8", kFontFile, 42, engine::Size::ZERO,
                                              engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    if (m_pReading) {
        m_pReading->setName("Level5_2_reading");
        m_pReading->setPosition(Vec2(60, 38));
        m_pReading->setColor(engine::Color3B(255, 100, 24));
        display->addChild(m_pReading);
    } else {
        engine::log("Level5_2: the reading's font %s cannot be used", kFontFile);
    }
    AudioHelper::getInstance()->stopSound(m_thermometerSound);
    // The sound loops, so its handle is kept for thermometerDone or skip to end it.
    m_thermometerSound = AudioHelper::getInstance()->playSound("Sounds/Level5/thermometer.mp3", true);
    engine::Label* reading = m_pReading;
    // The raw label pointer is good for as long as the action runs, since the label is a child of
    // the display that runs it. Without a label the steps pass with no text.
    auto* newReading = engine::CallFunc::create([reading]() {
        if (!reading) return;
        char text[16];
        // The number is drawn in tenths, so 981 is shown as 98.1. Each step overwrites the one
        // before, and the last reading stays for the closing second.
        std::snprintf(text, sizeof text, "%.1f", namespaceQZ::QZUtility::getRandNum(975, 985) / 10.0);
        reading->setString(text);
    });
    // The sequence runs on the display so that emptying the tools layer (a skip) ends it.
    display->runAction(engine::Sequence::create(
        engine::Repeat::create(
            engine::Sequence::create(engine::DelayTime::create(kReadingInterval), newReading), kReadings),
        engine::DelayTime::create(1.f), engine::CallFunc::create([this, tool]() { thermometerDone(tool); })));
}

// Runs as the last step of the display's sequence. The glass and reading go with the tools layer,
// so their pointers are cleared right after the reset.
void Level5_2::thermometerDone(QZTool* tool) {
    tool->setVisible(true);
    resetToolsLayer("");
    m_pGlass = nullptr;
    m_pReading = nullptr;
    m_thermometerSound = 0;
    AudioHelper::getInstance()->stopAllSound();
    if (!setToolDoneWithoutImage(tool, true, true)) return;
    engine::log("Thermometer Done!");
    turnToolBarIn(level5::kBarTurnSeconds);
}

// Called for each move inside a rect. One move takes kIceBagStep off the bone's opacity, and while
// some is left nothing else happens. At zero the rect is removed so that the spot no longer
// responds, and the bar turns only if the tool then counts as done.
void Level5_2::moveIceBag(QZTool* tool, const std::string& rectName, const Vec2& point) {
    AudioHelper::getInstance()->playLoopSound("Sounds/Level2/swab.mp3", 1.5f, 2);
    engine::Armature* body = level5::entryBody(m_pEntry);
    // A missing bone (or display) counts as faded already.
    if (fadeBone(body ? body->getBone(rectName) : nullptr, kIceBagStep) > 0) return;
    AudioHelper::getInstance()->stopLoopSound();
    tool->removeBoneRect(rectName);
    if (!setToolDoneWithoutImage(tool, true, true)) return;
    onToolUp(tool, point);
    turnToolBarIn(level5::kBarTurnSeconds);
}

void Level5_2::enterStethoscope(QZTool* tool, const std::string& rectName) {
    // The rect has to be read before removeBoneRect below takes it away.
    const engine::Rect r = tool->getBoneRect(rectName);
    const Vec2 middle(r.getMidX(), r.getMidY());
    setCircleVisible(false);
    m_pStethoscopeMark = engine::Sprite::createWithSpriteFrameName("echometer_U.png");
    if (m_pStethoscopeMark) {
        m_pStethoscopeMark->setName("Level5_2_echometer");
        m_pStethoscopeMark->setAnchorPoint(Vec2(0.6f, 0.95f));
        add2ToolsLayer(m_pStethoscopeMark, 200, engine::Node::INVALID_TAG);
        m_pStethoscopeMark->setPosition(m_pToolsLayer->convertToNodeSpace(middle));
    }
    engine::Sprite* mark = m_pStethoscopeMark;
    // Shared by two paths: the end of the animation, and the direct call at the bottom when there
    // is no armature. It waits a second, clears both nodes and then closes the tool.
    auto finish = [this, tool, mark](engine::Armature* stethoscope) {
        auto* done = engine::Sequence::create(engine::DelayTime::create(1.f),
                                              engine::CallFunc::create([this, tool, mark, stethoscope]() {
                                                  tool->setVisible(true);
                                                  if (mark) mark->removeFromParent();
                                                  if (stethoscope) stethoscope->removeFromParent();
                                                  m_pStethoscopeMark = nullptr;
                                                  if (setToolDoneWithoutImage(tool, false, true))
                                                      setGameFinish(false, 0.5f);
                                              }));
        // The sequence runs on this layer, because it removes the mark and the stethoscope itself.
        // Emptying the tools layer therefore does not end it, and skip needs the tag to stop it.
        done->setTag(kStethoscopeDoneTag);
        runAction(done);
    };
    auto* stethoscope = engine::Armature::create("stethoscope");
    if (stethoscope) {
        stethoscope->setName("Level5_2_stethoscope");
        add2ToolsLayer(stethoscope, 200, engine::Node::INVALID_TAG);
        stethoscope->setPosition(m_pToolsLayer->convertToNodeSpace(middle + Vec2(150, 0)));
        // The animation is started and paused at once below, so it stands still for 0.2 s and then
        // begins together with the heartbeat.
        stethoscope->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.2f), engine::CallFunc::create([stethoscope]() {
                stethoscope->getAnimation()->resume();
                AudioHelper::getInstance()->playSound("Sounds/Level1/heart.mp3");
            })));
        stethoscope->getAnimation()->play("Animation1", -1, 0);
        stethoscope->getAnimation()->pause();
        stethoscope->getAnimation()->setMovementEventCallFunc(
            [finish](engine::Armature* armature, engine::MovementEventType type, const std::string&) {
                // Other movement events, such as the start, must not close the tool.
                if (type == engine::MovementEventType::COMPLETE) finish(armature);
            });
    } else {
        engine::log("Level5_2: the stethoscope is not loaded (%s)", kStethoscopeFile);
    }
    tool->setVisible(false);
    // With the rect gone, the hidden tool cannot enter it a second time and start another
    // examination.
    tool->removeBoneRect(tool->getBoneName());
    onToolUp(tool, Vec2::ZERO);
    ToolManager::getInstance()->toolExitUse();
    AudioHelper::getInstance()->playSound(kPlaceSound);
    // Without its animation the heartbeat is not shown, and the check-up ends all the same.
    if (!stethoscope) finish(nullptr);
}

void Level5_2::skip() {
    CustomLevelLayer::skip();
    // Left running, this step would call removeFromParent on nodes that the framework's skip has
    // already released.
    stopActionByTag(kStethoscopeDoneTag);
    // The framework's skip emptied the tools layer: the thermometer and stethoscope are gone.
    m_pGlass = nullptr;
    m_pReading = nullptr;
    m_pStethoscopeMark = nullptr;
    // Zero means that no thermometer loop is running, which is also what thermometerDone leaves
    // behind.
    if (m_thermometerSound) {
        AudioHelper::getInstance()->stopSound(m_thermometerSound);
        m_thermometerSound = 0;
    }
    AudioHelper::getInstance()->stopLoopSound();
    // The body stays on view beneath the next scene, so a circle shown by a held stethoscope has
    // to be hidden here.
    setCircleVisible(false);
    // The flag is left alone when the tools have finished the scene, so moving on normally does
    // not count as skipping.
    if (!isGameFinish()) level5::clearAllFinished();
    goTo1_3();
}

// This layer is hidden, not removed, and the next one is added to the running scene with the same
// entry, so it works on the same body. If the layer cannot be created or no scene is running,
// nothing is stacked.
void Level5_2::goTo1_3() {
    setVisible(false);
    clearTool();
    Level5_3* next = Level5_3::create(m_pEntry);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (next && scene) scene->addChild(next);
}
