/*
 * Plays a scene in which three tools act on one bone picture, each leaving it with a new frame.
 * init loads the pictures, places the bone and binds the bar's tools to it; from then on
 * onToolEnterRect picks the step by the tool's name. A step hides the dragged tool, shows its own
 * picture or armature in the tools layer, and reports the tool done later through
 * setToolDoneWithoutImage; the cream step also finishes the game. Because steps end later through
 * raw pointers, skip stops the tagged ones and clears the member pointers before goTo1_4 stacks
 * the next scene.
 */
#include "levels/Level1/Level1_3.h"

#include <cstdio>
#include <new>

#include "app/AudioHelper.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "levels/Level1/Level1.h"
#include "levels/Level1/Level1_4.h"
#include "libs/AdapterScreen.h"
#include "libs/QZTouchableSprite.h"
#include "libs/VisibleRect.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"

using engine::Vec2;

namespace {

constexpr const char* kClippersSound = "Sounds/Level1/large_metal_clippers.mp3";
constexpr const char* kDoneSound = "Sounds/Public/done.mp3";
// Upper bound on the bar entries that initToolPage binds to the bone; entries after the third stay
// unbound.
constexpr int kBarTools = 3;

}  // namespace

// A layer whose init fails is deleted directly, as it is not yet in the autorelease pool. On
// success the caller gets a pointer it does not own and must add to a parent to keep.
Level1_3* Level1_3::create() {
    auto* layer = new (std::nothrow) Level1_3();
    if (!layer) return nullptr;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Level1_3::~Level1_3() {
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kBbFile);
}

bool Level1_3::init() {
    if (!initWithUI(kLayoutFile)) return false;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kImagesSheet, kImagesTexture);
    auto* data = engine::ArmatureDataManager::getInstance();
    data->removeArmatureFileInfo(kBbFile);
    // A failed load does not fail init: the scene still opens, and enterBb completes its step
    // without the tube if the armature cannot be created.
    if (!data->addArmatureFileInfo(kBbFile)) engine::log("Level1_3: %s did not load", kBbFile);
    // The bone has to exist before the tool page, because initToolPage hands m_pBone to bindNode.
    initModel();
    initToolPage();
    return true;
}

void Level1_3::initModel() {
    const engine::Size design = AdapterScreen::getInstance()->m_designSize;
    // Without a usable design width, 640 is assumed, which centres the background at x 320.
    const float width = design.width > 0.f ? design.width : 640.f;
    if (auto* bg = engine::Sprite::create(kBackground)) {
        bg->setName("Level1_3_bg");
        bg->setAnchorPoint(Vec2(0.5f, 1.f));
        _G_SetPosition(bg, width / 2.f, 0, BORDER_DESIGN, BORDER_TOP);
        addToBgLayer(bg, 0, 0);
    } else {
        engine::log("Level1_3: no background %s", kBackground);
    }
    m_pBone = engine::Sprite::createWithSpriteFrameName("tweezers_1.png");
    if (!m_pBone) {
        engine::log("Level1_3: no bone picture tweezers_1.png; the tools have no target");
        return;
    }
    m_pBone->setName("Level1_3_bone");
    _G_SetPosition(m_pBone, 420, 420, BORDER_DESIGN, BORDER_BOTTOM);
    // With the anchor at the bottom middle, the bone's position is the foot of the picture; the
    // offsets the steps add to bonePosition are measured from there.
    m_pBone->setAnchorPoint(Vec2(0.5f, 0.f));
    addToContentLayer(m_pBone, 50, 0);
}

void Level1_3::initToolPage() {
    m_pToolPageControl = makeToolBar(kToolsFile, "Level1_3", 40.f, 0);
    if (!m_pToolPageControl) return;
    // Counts every entry, also one that is not a QZTool, so the number given to initToolDelegate
    // stays the tool's place in the bar. If the second of three entries failed the cast, the third
    // would still get 2.
    int index = 0;
    for (Tool* tool : m_pToolPageControl->m_tools) {
        if (index >= kBarTools) break;
        if (auto* qzTool = dynamic_cast<QZTool*>(tool)) {
            qzTool->bindNode(m_pBone);
            initToolDelegate(qzTool, index);
        }
        ++index;
    }
}

void Level1_3::onToolDown(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolDown(tool, point);
}
void Level1_3::onToolUp(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolUp(tool, point);
}
void Level1_3::onToolMoveInRect(QZTool*, const std::string&, const Vec2&) {}

void Level1_3::onToolEnterRect(QZTool* tool, const std::string& rectName, const Vec2& /*point*/) {
    if (!tool) return;
    // The steps below may remove the rectangle that rectName refers to.
    const std::string rect = rectName;
    const std::string& name = tool->getName();
    if (name == "tweezers")
        enterTweezers(tool, rect);
    else if (name == "pliers")
        enterPliers(tool);
    else if (name == "bb")
        enterBb(tool, rect);
}

// The bone lies in the content layer while the steps' pictures lie in the tools layer, so its
// position goes through world space before it can be used there.
Vec2 Level1_3::bonePosition() const {
    if (!m_pBone) return VisibleRect::center();
    engine::Node* parent = m_pBone->getParent();
    const Vec2 world = parent ? parent->convertToWorldSpace(m_pBone->getPosition()) : m_pBone->getPosition();
    return toTools(world);
}

Vec2 Level1_3::toTools(const Vec2& world) const {
    return m_pToolsLayer ? m_pToolsLayer->convertToNodeSpace(world) : world;
}

// Each step run here shares one tag, by which skip finds it. An action started on the layer
// directly would outlive a skip.
void Level1_3::runStep(engine::FiniteTimeAction* action) {
    if (!action) return;
    action->setTag(kStepActionTag);
    runAction(action);
}

// Swaps the bone's frame at once and lets a separate piece drift away and fade; the tool counts as
// done only when the piece is gone.
void Level1_3::enterTweezers(QZTool* tool, const std::string& rectName) {
    tool->removeBoneRect(rectName);
    AudioHelper::getInstance()->playSound(kClippersSound);
    if (m_pBone) m_pBone->setSpriteFrame("bone_1.png");
    onToolUp(tool, Vec2::ZERO);
    ToolManager::getInstance()->toolExitUse();
    tool->setVisible(false);
    // Shared by both ways out: called at once when the piece has no picture, otherwise after its
    // flight. The bar returns only if the tool was accepted as done.
    auto finish = [this, tool]() {
        tool->setVisible(true);
        if (setToolDoneWithoutImage(tool, true, true)) turnToolBarIn(0.1f);
    };
    auto* piece = engine::Sprite::createWithSpriteFrameName("tweezers_2.png");
    if (!piece) {
        engine::log("Level1_3: no picture tweezers_2.png; the piece is lifted at once");
        finish();
        return;
    }
    piece->setName("Level1_3_piece");
    piece->setAnchorPoint(Vec2(0.5f, 0.f));
    piece->setPosition(bonePosition() + Vec2(0, 30));
    add2ToolsLayer(piece, 200, 0);
    // The piece waits 0.2 seconds, then moves and fades together for one second, so the tool is
    // done about 1.2 seconds after the touch.
    piece->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.2f),
        engine::Spawn::create(engine::MoveBy::create(1.f, Vec2(-80, -80)), engine::FadeOut::create(1.f)),
        engine::CallFunc::create([piece, finish]() {
            piece->removeFromParent();
            finish();
        })));
}

// Replaces the dragged tool with a touchable picture over the hidden bone. The step then waits for
// taps: each valid one goes through tapPliers, and the one that reaches kSqueezes starts
// finishPliers.
void Level1_3::enterPliers(QZTool* tool) {
    onToolUp(tool, Vec2::ZERO);
    m_pPliers = namespaceQZ::QZTouchableSprite::createWithSpriteFrameName("pliers_2_3.png");
    if (m_pPliers) {
        if (m_pBone) m_pBone->setVisible(false);
        m_pPliers->setName("Level1_3_pliers");
        m_pPliers->setAnchorPoint(Vec2(0.5f, 0.75f));
        m_pPliers->setPosition(bonePosition() + Vec2(0, 40));
        add2ToolsLayer(m_pPliers, 200, 0);
        // The arrow goes into the indicator layer, so the pliers' place is taken to world space
        // first and then into that layer.
        const Vec2 world = m_pToolsLayer ? m_pToolsLayer->convertToWorldSpace(m_pPliers->getPosition())
                                         : m_pPliers->getPosition();
        const Vec2 arrow = world + Vec2(-100, -80);
        showIndicator(m_pIndicatorLayer ? m_pIndicatorLayer->convertToNodeSpace(arrow) : arrow,
                      DIRECTION_DOWN, "");
        m_pPliers->setTouchEnable(
            [this, tool](engine::Touch* touch, engine::Event*) {
                // The picture stays touchable for the half second before finishPliers removes it.
                // Testing the count first keeps a fourth tap from raising it to 4 and from
                // starting finishPliers a second time.
                if (m_iPliersSqueezes >= kSqueezes) {
                    AudioHelper::getInstance()->playSound(kDoneSound);
                    turnToolBarIn(0.5f);
                    return false;
                }
                if (!tapPliers(touch->getLocation())) return false;
                if (m_iPliersSqueezes == kSqueezes) finishPliers(tool);
                return true;
            },
            nullptr, nullptr, nullptr);
    } else {
        engine::log("Level1_3: no picture pliers_2_3.png; the pliers cannot squeeze");
    }
    tool->setVisible(false);
    ToolManager::getInstance()->toolExitUse();
    tool->removeBoneRect(tool->getBoneName());
    AudioHelper::getInstance()->playSound(kClippersSound);
}

// Accepts a tap only inside the picture's own rectangle, tested in its local space so that
// position and anchor need no extra arithmetic. A miss returns false and leaves the count alone.
bool Level1_3::tapPliers(const Vec2& world) {
    const Vec2 local = m_pPliers->convertToNodeSpace(world);
    const engine::Size size = m_pPliers->getContentSize();
    if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height) return false;
    AudioHelper::getInstance()->playSound("Sounds/Level3/finger_breaking.mp3");
    char frame[32];
    // The number is built from the count before it is raised: the three taps show pliers_3.png,
    // pliers_4.png and pliers_5.png.
    std::snprintf(frame, sizeof frame, "pliers_%d.png", m_iPliersSqueezes + 3);
    m_pPliers->setSpriteFrame(frame);
    ++m_iPliersSqueezes;
    return true;
}

void Level1_3::finishPliers(QZTool* tool) {
    dismissIndicator("");
    // The delayed step keeps its own pointer to the picture it must remove, and clears the member
    // only if it still refers to that picture.
    namespaceQZ::QZTouchableSprite* pliers = m_pPliers;
    pliers->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                               engine::CallFunc::create([this, tool, pliers]() {
                                                   pliers->removeFromParent();
                                                   if (m_pPliers == pliers) m_pPliers = nullptr;
                                                   if (m_pBone) {
                                                       m_pBone->setSpriteFrame("bone_2.png");
                                                       m_pBone->setVisible(true);
                                                   }
                                                   tool->setVisible(true);
                                                   if (setToolDoneWithoutImage(tool, true, true))
                                                       turnToolBarIn(0.5f);
                                               })));
}

// Plays the tube's animation over the bone; its completion leads to finishBb. Without the armature
// finishBb is called directly, so the scene can still be finished.
void Level1_3::enterBb(QZTool* tool, const std::string& rectName) {
    tool->removeBoneRect(rectName);
    tool->setVisible(false);
    m_pBb = engine::Armature::create("bb");
    if (!m_pBb) {
        engine::log("Level1_3: the cream tube bb is not loaded; the bone is treated at once");
        finishBb(tool);
        return;
    }
    m_pBb->setName("Level1_3_bb");
    m_pBb->setPosition(bonePosition() + Vec2(-35, 40));
    add2ToolsLayer(m_pBb, 200, 0);
    m_pBb->getAnimation()->setMovementEventCallFunc(
        [this, tool](engine::Armature*, engine::MovementEventType type, const std::string&) {
            // Other movement events are ignored, so starting the animation does not finish the
            // step.
            if (type == engine::MovementEventType::COMPLETE) finishBb(tool);
        });
    m_pBb->getAnimation()->play("Animation1", -1, 0);
    // The animation is held on its start and resumed 0.2 seconds later together with the squirt
    // sound.
    m_pBb->getAnimation()->pause();
    engine::Armature* bb = m_pBb;
    // The callback holds a bare pointer to the tube. It goes through runStep so that a skip, which
    // empties the tools layer, also stops it before it can use that pointer.
    runStep(engine::Sequence::create(engine::DelayTime::create(0.2f), engine::CallFunc::create([bb]() {
                                         bb->getAnimation()->resume();
                                         AudioHelper::getInstance()->playSound(
                                             "Sounds/Level1/squish_wetSlime3.mp3");
                                     })));
}

// Runs inside the tube's movement callback when there is a tube, so the tube is not removed here
// but by the delayed step on the layer.
void Level1_3::finishBb(QZTool* tool) {
    AudioHelper::getInstance()->playSound("Sounds/Level1/magic_zing.mp3");
    // The added 35 undoes the tube's shift to the left. For a bone at (300, 500) the tube stands
    // at (265, 540) and the cream appears at (300, 540), with or without a tube.
    const Vec2 at = (m_pBb ? m_pBb->getPosition() : bonePosition() + Vec2(-35, 40)) + Vec2(35, 0);
    if (auto* cream = engine::ParticleSystemQuad::create("Levels/particles/creamparticles.plist")) {
        const Vec2 world = m_pToolsLayer ? m_pToolsLayer->convertToWorldSpace(at) : at;
        cream->setPosition(m_pUILayer ? m_pUILayer->convertToNodeSpace(world) : world);
        addToUILayer(cream, 200, 0);
    }
    if (m_pBone) m_pBone->setSpriteFrame("bone_3.png");
    runStep(
        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([this, tool]() {
                                     if (!setToolDoneWithoutImage(tool, false, true)) return;
                                     tool->setVisible(true);
                                     if (m_pBb) {
                                         m_pBb->removeFromParent();
                                         m_pBb = nullptr;
                                     }
                                     // Reached only when the tool was accepted as done; this is
                                     // what finishes the scene's game.
                                     setGameFinish(false, 0.5f);
                                 })));
}

void Level1_3::skip() {
    CustomLevelLayer::skip();
    // The framework's skip emptied the tools layer; the scene's timed steps must not run on.
    while (getActionByTag(kStepActionTag)) stopActionByTag(kStepActionTag);
    // Both pointed to children of the emptied tools layer. m_pBone stays, since it belongs to the
    // content layer.
    m_pPliers = nullptr;
    m_pBb = nullptr;
    // The flag is only ever cleared here, never set, so an earlier scene's unfinished state is
    // kept.
    if (!isGameFinish()) Level1::IsAllGameFinished = false;
    goTo1_4();
}

void Level1_3::goTo1_4() {
    removeMoreGameButton();
    setVisible(false);
    clearTool();
    Level1_4* next = Level1_4::create();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // The scene's child list is what keeps the new layer alive; without a running scene it is left
    // to the autorelease pool.
    if (next && scene) scene->addChild(next);
    if (!next) engine::log("Level1_3: the last scene could not be made");
}
