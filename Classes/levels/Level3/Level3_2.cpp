/*
 * Plays a bone close-up worked on by two tools, "pump" and "saw". onToolEnterRect starts a step:
 * it hides the tool, removes the target it touched and starts an animation or a fade, whose end
 * calls finishPumpStroke or finishPiece to bring the tool back and report progress to the
 * framework. When the pump armature or a bone piece is missing, the step calls its finish method
 * itself, so the scene goes on. skip hides the layer, sets m_bSkipped so that late step ends
 * return early, and stacks Level3_3 through goTo2_3.
 */
#include "levels/Level3/Level3_2.h"

#include <new>

#include "app/AudioHelper.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/skeleton/Bone.h"
#include "levels/Level3/Level3.h"
#include "levels/Level3/Level3_3.h"
#include "libs/AdapterScreen.h"
#include "libs/QZArmature.h"
#include "libs/VisibleRect.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolBean.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"

using engine::Vec2;

namespace {

// Only the first tools of the bar take part in the scene.
constexpr int kRegisteredTools = 2;

Vec2 toSpace(engine::Node* node, const Vec2& world) {
    return node ? node->convertToNodeSpace(world) : world;
}

}  // namespace

Level3_2* Level3_2::create(Level3* entry) {
    auto* layer = new (std::nothrow) Level3_2();
    if (!layer) return nullptr;
    if (!layer->init(entry)) {
        // Nothing else owns the layer before autorelease, so a failed one is deleted directly.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Level3_2::~Level3_2() {
    auto* data = engine::ArmatureDataManager::getInstance();
    data->removeArmatureFileInfo(kBoneFile);
    data->removeArmatureFileInfo(kPumpFile);
    data->removeArmatureFileInfo(kSanderFile);
}

bool Level3_2::init(Level3* entry) {
    m_pEntry = entry;
    if (!initWithUI(kLayoutFile)) return false;
    // The armature data must be loaded before initModel, which creates the bone from it. A file
    // that fails is only logged, because enterPump and enterSaw check for a missing bone, pump or
    // sander.
    auto* data = engine::ArmatureDataManager::getInstance();
    for (const char* file : {kBoneFile, kPumpFile, kSanderFile})
        if (!data->addArmatureFileInfo(file)) engine::log("Level3_2: %s did not load", file);
    setBackground(kBackground);
    engine::log("------->>>>>>3");
    initModel();
    engine::log("------->>>>>>4");
    initToolPage();
    engine::log("------->>>>>>5");
    initSpecialTools();
    engine::log("------->>>>>>6");
    return true;
}

void Level3_2::initModel() {
    m_pBone = namespaceQZ::QZArmature::create("bone");
    if (!m_pBone) {
        engine::log("Level3_2: the bone model is not loaded; the scene has no bone");
        return;
    }
    m_pBone->setName("Level3_2_bone");
    // An unset design size falls back to 640 x 960, which puts the bone at (320, 580).
    const engine::Size design = AdapterScreen::getInstance()->m_designSize;
    const float w = design.width > 0.f ? design.width : 640.f;
    const float h = design.height > 0.f ? design.height : 960.f;
    addToContentLayer(m_pBone, 0, engine::Node::INVALID_TAG);
    _G_SetPosition(m_pBone, w / 2.f, h / 2.f + 100, BORDER_DESIGN, BORDER_DESIGN);
    m_pBone->getAnimation()->play("default");
}

void Level3_2::initToolPage() {
    m_pToolPageControl = makeToolBar(kToolsFile, "Level3_2", 0.f);
    if (!m_pToolPageControl) return;
    // Counts bar entries, not only QZTool ones, so the delegate index equals the tool's place in
    // the bar.
    int index = 0;
    for (Tool* tool : m_pToolPageControl->m_tools) {
        if (index >= kRegisteredTools) break;
        if (auto* qzTool = dynamic_cast<QZTool*>(tool)) {
            qzTool->bindArmature(m_pBone);
            initToolDelegate(qzTool, index);
        }
        ++index;
    }
}

// Enlarges the targets "saw_1", "saw_2" and so on by 50 points per side, leaving out names without
// a rect. A 60 x 40 target at (100, 200) becomes 160 x 140 at (50, 150); its centre stays put, so
// the sander position computed in enterSaw is unaffected.
void Level3_2::initSpecialTools() {
    QZTool* saw = getToolByName("saw");
    if (!saw || !saw->m_pToolBean) return;
    for (int i = 1; i <= saw->m_pToolBean->m_iBoneCount; ++i) {
        const std::string name = "saw_" + std::to_string(i);
        if (!saw->getBoneRects().count(name)) continue;
        const engine::Rect r = saw->getBoneRect(name);
        saw->updateBoneRect(name,
                            engine::Rect(r.origin.x - kSawGrowth, r.origin.y - kSawGrowth,
                                         r.size.width + 2 * kSawGrowth, r.size.height + 2 * kSawGrowth));
    }
}

void Level3_2::onToolDown(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolDown(tool, point);
}

void Level3_2::onToolUp(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolUp(tool, point);
}

// Both tools act on entering a target, so movement inside one has no effect.
void Level3_2::onToolMoveInRect(QZTool*, const std::string&, const Vec2&) {}

void Level3_2::onToolEnterRect(QZTool* tool, const std::string& rectName, const Vec2& /*point*/) {
    if (!tool) return;
    // A private copy keeps the name valid after removeBoneRect, even if the reference points into
    // the tool's own rect data.
    const std::string rect = rectName;
    if (tool->getName() == "pump")
        enterPump(tool, rect);
    else if (tool->getName() == "saw")
        enterSaw(tool, rect);
}

void Level3_2::enterPump(QZTool* tool, const std::string& rectName) {
    // Read before removeBoneRect below takes the target away.
    const engine::Rect r = tool->getBoneRect(rectName);
    m_pPump = engine::Armature::create("pump");
    if (m_pPump) {
        m_pPump->setName("Level3_2_pump");
        add2ToolsLayer(m_pPump, 0, engine::Node::INVALID_TAG);
        m_pPump->setPosition(toSpace(m_pToolsLayer, Vec2(r.getMidX() - 40, r.getMinY() - 330)));
        m_pPump->getAnimation()->playWithIndex(0, -1, 0);
        if (m_pBone) m_pBone->getAnimation()->play("action", -1, 0);
        m_pPump->getAnimation()->setMovementEventCallFunc(
            [this, tool](engine::Armature*, engine::MovementEventType type, const std::string&) {
                if (type == engine::MovementEventType::COMPLETE) finishPumpStroke(tool);
            });
        AudioHelper::getInstance()->playSound("Sounds/Level2/blood squirt wet.mp3");
    } else {
        engine::log("Level3_2: the pump is not loaded; the stroke counts at once");
    }
    // The tool stays hidden while the pump plays. These steps also precede the direct
    // finishPumpStroke call below, which would otherwise show the tool only for it to be hidden
    // again.
    tool->setVisible(false);
    tool->removeBoneRect(rectName);
    onToolUp(tool, Vec2::ZERO);
    ToolManager::getInstance()->toolExitUse();
    dismissIndicator("");
    if (!m_pPump) finishPumpStroke(tool);
}

void Level3_2::finishPumpStroke(QZTool* tool) {
    if (m_pPump) {
        // The stroke's end is reported by the pump itself: keep it until the report returns.
        engine::RefPtr<engine::Armature> hold(m_pPump);
        m_pPump->removeFromParent();
        m_pPump = nullptr;
    }
    if (m_bSkipped) return;
    AudioHelper::getInstance()->stopAllSound();
    tool->setVisible(true);
    if (setToolDoneWithoutImage(tool, true, true)) turnToolBar();
}

void Level3_2::enterSaw(QZTool* tool, const std::string& rectName) {
    const engine::Rect r = tool->getBoneRect(rectName);
    // One sander serves all pieces: created at the first, hidden by finishPiece between them and
    // removed after the last.
    if (!m_pSander) {
        m_pSander = engine::Armature::create("sander");
        if (m_pSander) {
            m_pSander->setName("Level3_2_sander");
            add2ToolsLayer(m_pSander, 0, engine::Node::INVALID_TAG);
        } else {
            engine::log("Level3_2: the sander is not loaded");
        }
    } else {
        m_pSander->setVisible(true);
    }
    if (m_pSander) {
        m_pSander->setPosition(toSpace(m_pToolsLayer, Vec2(r.getMidX() + 35, r.getMidY() - 60)));
        m_pSander->getAnimation()->playWithIndex(0);
    }
    // Saw targets carry the names of the bones they cover, so rectName finds the piece as well.
    engine::Bone* piece = m_pBone ? m_pBone->getBone(rectName) : nullptr;
    // At a step of 25 out of 255 every 0.1 s, an opaque piece is gone after eleven steps, about
    // 1.1 s; the tool stays hidden until then.
    if (piece) fadeBoneAuto(piece, kSawStep, [this, tool]() { finishPiece(tool); });
    tool->removeBoneRect(rectName);
    tool->setVisible(false);
    onToolUp(tool, Vec2::ZERO);
    ToolManager::getInstance()->toolExitUse();
    dismissIndicator("");
    AudioHelper::getInstance()->playSound("Sounds/Level3/electronic.mp3");
    if (!piece) {
        // Nothing to fade: the piece counts as sawn at once.
        engine::log("Level3_2: no bone piece %s; it counts as sawn", rectName.c_str());
        finishPiece(tool);
    }
}

void Level3_2::finishPiece(QZTool* tool) {
    if (m_bSkipped) return;
    if (m_pSander) m_pSander->setVisible(false);
    tool->setVisible(true);
    if (!setToolDoneWithoutImage(tool, false, true)) return;
    if (m_pSander) {
        m_pSander->removeFromParent();
        m_pSander = nullptr;
    }
    setGameFinish(false, 0.5f);
}

void Level3_2::skip() {
    CustomLevelLayer::skip();
    // The framework's skip emptied the tools layer: the pump and the sander went with it. A
    // piece that still fades must not finish this scene a second time.
    m_pPump = nullptr;
    m_pSander = nullptr;
    m_bSkipped = true;
    // The flag is only cleared here, not set, so an unfinished scene still counts against the
    // verdict that Level3_3 forms later.
    if (!isGameFinish()) Level3::IsAllGameFinished = false;
    // Hidden rather than removed: Level3_3 keeps a pointer to this layer and reaches the entry
    // layer through it.
    setVisible(false);
    goTo2_3();
    engine::log("------->>>>>>14");
}

void Level3_2::goTo2_3() {
    // Cleared before the next layer is created, because Level3_3 registers itself with the same
    // ToolManager while it is being built.
    clearTool();
    Level3_3* next = Level3_3::create(this);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (next && scene)
        scene->addChild(next);
    else
        engine::log("Level3_2: the closing scene could not be opened");
}
