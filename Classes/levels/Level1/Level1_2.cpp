/*
 * Runs the second scene of the level as a chain of four tool steps: x-ray, magnet, knife and
 * drain. init() builds a hidden close-up with the wound and the incision, then a tool bar whose
 * first tools are bound to their targets. When a tool reaches its target, onToolEnterRect() picks
 * the step by the tool's name; the step hides the tool, plays its effect and ends in a finish
 * method that marks the tool done. Timed waits started through runStep() share one action tag,
 * which skip() uses to stop them before it hands over to the next scene.
 */
#include "levels/Level1/Level1_2.h"

#include <cstdio>
#include <new>
#include <vector>

#include "app/AudioHelper.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationCache.h"
#include "engine/render/AnimationFrame.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/skeleton/Bone.h"
#include "levels/Level1/Level1.h"
#include "levels/Level1/Level1_3.h"
#include "libs/AdapterScreen.h"
#include "libs/QZTouchableSprite.h"
#include "libs/TouchUtils.h"
#include "libs/VisibleRect.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"

using engine::Vec2;

namespace {

// Only the first tools of the bar take part in the scene.
constexpr int kRegisteredTools = 4;
// The x-ray's frames in the scene's sheet, in play order.
const char* const kXRayFrames[] = {"l2_xray_1.png", "l2_xray_2.png", "l2_xray_1.png", "l2_xray_2.png",
                                   "l2_xray_3.png"};
// Where the wound lies on the close-up picture (its own points).
const Vec2 kWoundPosition(477, 756);

Vec2 rectCenter(const engine::Rect& r) {
    return Vec2(r.getMidX(), r.getMidY());
}

}  // namespace

// The layer is autoreleased, so the caller has to add it to a parent or retain it to keep it.
// Gives null when memory runs out or init() fails, and in the second case the half-built layer is
// deleted here.
Level1_2* Level1_2::create(Level1* entry) {
    auto* layer = new (std::nothrow) Level1_2();
    if (!layer) return nullptr;
    if (!layer->init(entry)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Takes back what init() put into the shared caches. The x-ray animation has to go too, since
// createXRayAnimation() keeps whatever it finds under that name.
Level1_2::~Level1_2() {
    auto* data = engine::ArmatureDataManager::getInstance();
    data->removeArmatureFileInfo(kDrainFile);
    data->removeArmatureFileInfo(kSheetIronFile);
    engine::AnimationCache::getInstance()->removeAnimation(kXRayAnimation);
}

// Fails only when the layout does not load; a missing animation file is logged and the steps fall
// back to a plain wait. initModel() must come before initToolPage(), which copies the wound
// pointer into the tools' targets.
bool Level1_2::init(Level1* entry) {
    if (!initWithUI(kLayoutFile)) return false;
    m_pEntry = entry;
    // The wound, incision, magnet and scalpel are looked up by frame name, so the sheet has to be
    // in the cache before initModel().
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kImagesSheet, kImagesTexture);
    auto* data = engine::ArmatureDataManager::getInstance();
    for (const char* file : {kDrainFile, kSheetIronFile}) {
        // An entry left from an earlier visit is dropped first, so that the add below starts from
        // a clean registration.
        data->removeArmatureFileInfo(file);
        if (!data->addArmatureFileInfo(file)) engine::log("Level1_2: %s did not load", file);
    }
    initModel();
    initToolPage();
    return true;
}

// The x-ray loop is stopped here as well, because the layer can leave the stage before
// finishXRay() gets to run.
void Level1_2::onExit() {
    stopXRaySound();
    CustomLevelLayer::onExit();
}

void Level1_2::initModel() {
    char file[64];
    std::snprintf(file, sizeof file, kCloseUpFormat, getCurrentModelIndex());
    m_pCloseUp = engine::Sprite::create(file);
    if (!m_pCloseUp) {
        engine::log("Level1_2: no close-up picture %s; the wound tools have no target", file);
        return;
    }
    m_pCloseUp->setName("Level1_2_closeup");
    // Anchored at the middle of its top edge, so the picture hangs down from the top border. A
    // design width of 640, also the fallback when the width is not positive, puts it at x = 320.
    m_pCloseUp->setAnchorPoint(Vec2(0.5f, 1.f));
    const engine::Size design = AdapterScreen::getInstance()->m_designSize;
    _G_SetPosition(m_pCloseUp, (design.width > 0.f ? design.width : 640.f) / 2.f, 0, BORDER_DESIGN,
                   BORDER_TOP);
    addToBgLayer(m_pCloseUp, 0, 0);

    m_pWound = engine::Sprite::createWithSpriteFrameName("hurt.png");
    if (m_pWound) {
        m_pWound->setName("Level1_2_wound");
        m_pWound->setPosition(kWoundPosition);
        m_pCloseUp->addChild(m_pWound);
        // Made only when the wound exists, which is what lets the block below read the wound's
        // size without a check of its own.
        m_pIncision = engine::Sprite::createWithSpriteFrameName("needle1_0.png");
    } else {
        engine::log("Level1_2: no hurt.png; the wound tools have no target");
    }
    if (m_pIncision) {
        const engine::Size& w = m_pWound->getContentSize();
        m_pIncision->setName("Level1_2_incision");
        // Half the wound's size to the left of and below its position: a wound of 100 by 60 would
        // put the incision at (427, 726). With the anchor near its lower left end, scaling from 0
        // to 1 makes the cut grow to the right and upwards from there.
        m_pIncision->setPosition(kWoundPosition - Vec2(w.width / 2.f, w.height / 2.f));
        m_pCloseUp->addChild(m_pIncision);
        m_pIncision->setAnchorPoint(Vec2(0.07f, 0.2f));
        m_pIncision->setVisible(false);
        m_pIncision->setScale(0.f);
    }
    // Stays hidden until the magnet is first picked up; startMagnet() then swaps it in for the
    // body.
    m_pCloseUp->setVisible(false);
}

// Binds tools to targets by position: the first tool of the bar gets the "bra" bone's node, the
// next three the wound. The order of the targets therefore has to match the order of the tools in
// kToolsFile.
void Level1_2::initToolPage() {
    createTableAndPlate();
    ToolManager::getInstance()->clear(true);
    ToolManager::getInstance()->registerManager(this, 1);
    // Stays null without an entry, a body or that bone, and the first tool is then bound to null.
    engine::Node* bra = nullptr;
    if (engine::Armature* body = m_pEntry ? m_pEntry->getBody() : nullptr)
        if (engine::Bone* bone = body->getBone("bra")) bra = bone->getDisplayRenderNode();
    engine::Node* const targets[kRegisteredTools] = {bra, m_pWound, m_pWound, m_pWound};
    const Vec2 center = VisibleRect::center();
    m_pToolPageControl = ToolPageControl::create(kToolsFile, 200, Vec2(center.x, 0), 10);
    if (m_pToolPageControl) {
        m_pToolPageControl->setAnchorPoint(Vec2(0.5f, 0.f));
        m_pToolPageControl->setPosition(Vec2(center.x, 170));
        addToContentLayer(m_pToolPageControl, 100, 0);
        m_pToolPageControl->setDragEnable(false);
        int index = 0;
        for (Tool* tool : m_pToolPageControl->m_tools) {
            if (index >= kRegisteredTools) break;
            if (auto* qzTool = dynamic_cast<QZTool*>(tool)) {
                qzTool->bindNode(targets[index]);
                initToolDelegate(qzTool, index);
            }
            // Counts entries that are not a QZTool as well, so the later tools keep their own
            // targets.
            ++index;
        }
    } else {
        engine::log("Level1_2: no tool bar from %s", kToolsFile);
    }
    createXRayAnimation();
}

// Frames that are not found are left out, and the rest still play in order. With none at all
// nothing is cached, and enterXRay() handles the missing picture.
void Level1_2::createXRayAnimation() {
    auto* animations = engine::AnimationCache::getInstance();
    if (animations->getAnimation(kXRayAnimation)) return;
    std::vector<engine::SpriteFrame*> frames;
    for (const char* name : kXRayFrames)
        if (auto* frame = engine::SpriteFrameCache::getInstance()->findSpriteFrame(name))
            frames.push_back(frame);
    if (frames.empty()) {
        engine::log("Level1_2: no x-ray frames in %s", kImagesSheet);
        return;
    }
    animations->addAnimation(engine::Animation::createWithSpriteFrames(frames, kXRayFrameDelay, 1),
                             kXRayAnimation);
}

// Runs the action on the layer itself, not on a tool's node, under the tag that skip() searches
// for. Several steps may carry the tag at the same time.
void Level1_2::runStep(engine::FiniteTimeAction* action) {
    if (!action) return;
    action->setTag(kStepActionTag);
    runAction(action);
}

void Level1_2::releaseTool(QZTool* tool) {
    onToolUp(tool, Vec2::ZERO);
    ToolManager::getInstance()->toolExitUse();
}

// Tool rectangles come in world points, while the effects are children of the tools layer. Without
// that layer the point is returned unchanged.
Vec2 Level1_2::toTools(const Vec2& world) const {
    return m_pToolsLayer ? m_pToolsLayer->convertToNodeSpace(world) : world;
}

// The first press on the magnet goes to startMagnet(), which calls the base handler itself once
// the close-up is shown. Every later press takes the usual path.
void Level1_2::onToolDown(QZTool* tool, const Vec2& point) {
    if (tool && tool->getName() == "magnet" && !m_bMagnetStarted) {
        startMagnet(tool, point);
        return;
    }
    CustomLevelLayer::onToolDown(tool, point);
}

void Level1_2::startMagnet(QZTool* tool, const Vec2& point) {
    // Set before the zoom starts, so a second press during the zoom does not start another one.
    m_bMagnetStarted = true;
    engine::Armature* body = m_pEntry ? m_pEntry->getBody() : nullptr;
    auto reveal = [this, tool, point]() {
        // The body is asked for again because this can run a whole zoom later than the check
        // above.
        if (m_pEntry && m_pEntry->getBody()) m_pEntry->getBody()->setVisible(false);
        if (m_pCloseUp) m_pCloseUp->setVisible(true);
        // The arrows only help while the finger still holds the magnet.
        if (tool->getToolActionType() != 2) CustomLevelLayer::onToolDown(tool, point);
    };
    if (!body) {
        reveal();
        return;
    }
    // Move and scale run side by side for kZoomDuration, and only then does the close-up replace
    // the body.
    body->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(kZoomDuration, Vec2(0, kZoomRise)),
                              engine::ScaleTo::create(kZoomDuration, kZoomScale)),
        engine::CallFunc::create(reveal)));
}

void Level1_2::onToolUp(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolUp(tool, point);
}

void Level1_2::onToolMoveInRect(QZTool*, const std::string&, const Vec2&) {}

void Level1_2::onToolEnterRect(QZTool* tool, const std::string& rectName, const Vec2& /*point*/) {
    if (!tool) return;
    // The steps remove the rectangle they were called for: keep a copy of its name.
    const std::string rect = rectName;
    const std::string& name = tool->getName();
    if (name == "xray") {
        enterXRay(tool, rect);
    } else if (name == "magnet") {
        enterMagnet(tool, rect);
    } else if (name == "knife") {
        enterKnife(tool, rect);
    } else if (name == "intrathoracic_drain") {
        enterDrain(tool, rect);
    }
}

// The scan ends through finishXRay() in either case: from the picture's callback, or directly when
// there is no picture. The rectangle is read first because it is removed further down.
void Level1_2::enterXRay(QZTool* tool, const std::string& rectName) {
    dismissIndicator("");
    const engine::Rect r = tool->getBoneRect(rectName);
    engine::Sprite* picture = showXRayPicture(kXRayAnimation, "Level1_2_xray", rectCenter(r), 0,
                                              [this, tool]() { finishXRay(tool); });
    tool->setVisible(false);
    releaseTool(tool);
    tool->removeBoneRect(tool->getBoneName());
    if (!picture) {
        // Without the x-ray pictures the scan ends at once, so the scene can go on.
        engine::log("Level1_2: no %s animation; the x-ray ends without a picture", kXRayAnimation);
        finishXRay(tool);
    }
}

// Shows the tool again in any case, but brings the tool bar back only when the tool is accepted as
// done.
void Level1_2::finishXRay(QZTool* tool) {
    // The loop belongs to the picture that ended, also when the tool is not done yet.
    stopXRaySound();
    tool->setVisible(true);
    if (setToolDoneWithoutImage(tool, true, true)) {
        AudioHelper::getInstance()->stopAllSound();
        turnToolBarIn(0.5f);
    }
}

// Shows a magnet above the wound and lets the iron travel to it. For a rectangle from (200, 300)
// to (300, 380) the magnet goes to (250, 430) and the iron to (250, 380), both in world points
// before toTools().
void Level1_2::enterMagnet(QZTool* tool, const std::string& rectName) {
    const engine::Rect r = tool->getBoneRect(rectName);
    engine::Sprite* magnet = engine::Sprite::createWithSpriteFrameName("magnet_2.png");
    if (magnet) {
        magnet->setName("Level1_2_magnet");
        magnet->setAnchorPoint(Vec2(0.4f, 0.f));
        magnet->setPosition(toTools(Vec2(r.getMidX(), r.getMaxY() + 50)));
        add2ToolsLayer(magnet, 200, 0);
    }
    engine::Armature* iron = engine::Armature::create("sheet_iron");
    if (iron) {
        iron->setName("Level1_2_sheet_iron");
        iron->setPosition(toTools(Vec2(r.getMidX(), r.getMidY() + 40)));
        add2ToolsLayer(iron, 200, 0);
        // The animation is started and paused at once further down, so it holds its beginning
        // until this wait resumes it.
        iron->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.2f),
                                     engine::CallFunc::create([iron]() { iron->getAnimation()->resume(); })));
        // Holds a reference, so the magnet stays valid for the callbacks even if it leaves its
        // parent earlier. It is null when the magnet's picture was not found.
        engine::RefPtr<engine::Node> keepMagnet(magnet);
        iron->getAnimation()->setMovementEventCallFunc(
            [this, tool, keepMagnet](engine::Armature* armature, engine::MovementEventType type,
                                     const std::string&) {
                if (type != engine::MovementEventType::COMPLETE) return;
                // Without a magnet the iron moves to where it already is, so the step keeps its
                // timing and still reaches finishMagnet().
                const Vec2 to = keepMagnet ? keepMagnet->getPosition() : armature->getPosition();
                armature->runAction(engine::Sequence::create(
                    engine::MoveTo::create(0.5f, to), engine::CallFunc::create([]() {
                        AudioHelper::getInstance()->playSound("Sounds/Level1/Metal_hit.mp3");
                    }),
                    engine::DelayTime::create(0.2f),
                    engine::CallFunc::create([this, tool, keepMagnet, armature]() {
                        finishMagnet(tool, keepMagnet.get(), armature);
                    })));
            });
        iron->getAnimation()->play("Animation1", -1, 0);
        iron->getAnimation()->pause();
    } else {
        // Without the sheet of iron the pull ends after its wait.
        engine::log("Level1_2: the sheet iron is not loaded (%s)", kSheetIronFile);
        engine::RefPtr<engine::Node> keepMagnet(magnet);
        runStep(engine::Sequence::create(engine::DelayTime::create(0.2f),
                                         engine::CallFunc::create([this, tool, keepMagnet]() {
                                             finishMagnet(tool, keepMagnet.get(), nullptr);
                                         })));
    }
    tool->setVisible(false);
    tool->removeBoneRect(tool->getBoneName());
    releaseTool(tool);
}

// Either node may be null, since each of them is optional in enterMagnet().
void Level1_2::finishMagnet(QZTool* tool, engine::Node* magnet, engine::Node* iron) {
    tool->setVisible(true);
    if (magnet) magnet->removeFromParent();
    if (iron) iron->removeFromParent();
    if (setToolDoneWithoutImage(tool, true, true)) turnToolBarIn(0.5f);
}

// Unlike the other tools, the knife does not finish on a timer: the player drags the scalpel that
// is placed here, and setKnifeEvent() turns the strokes into the cut.
void Level1_2::enterKnife(QZTool* tool, const std::string& rectName) {
    onToolUp(tool, Vec2::ZERO);
    bool scalpelMade = false;
    if (m_pIncision) {
        // Nothing shows yet, as the scale is still 0 until the first stroke.
        m_pIncision->setVisible(true);
        const engine::Rect r = tool->getBoneRect(rectName);
        auto* scalpel = namespaceQZ::QZTouchableSprite::createWithSpriteFrameName("scalpel_3.png");
        if (scalpel) {
            scalpel->setName("Level1_2_scalpel");
            add2ToolsLayer(scalpel, 200, 0);
            scalpel->setRotation(-25.f);
            scalpel->setAnchorPoint(Vec2(1.f, 0.85f));
            scalpel->setPosition(toTools(Vec2(r.getMinX() + 15, r.getMinY())));
            setKnifeEvent(scalpel, tool);
            scalpelMade = true;
            const Vec2 arrow(r.getMidX(), r.getMaxY() + 10);
            showIndicator(m_pIndicatorLayer ? m_pIndicatorLayer->convertToNodeSpace(arrow) : arrow,
                          DIRECTION_RIGHT, "");
            AudioHelper::getInstance()->playSound("Sounds/Level3/stab.mp3");
        }
    }
    // Decided here but acted on only after the knife is hidden and released. cutIncision() makes
    // the knife visible again, and an earlier call would be undone by the hiding below.
    const bool cutAtOnce = m_pIncision && !scalpelMade;
    tool->setVisible(false);
    tool->removeBoneRect(rectName);
    ToolManager::getInstance()->toolExitUse();
    if (cutAtOnce) {
        // Without the scalpel's picture the incision is made at once.
        engine::log("Level1_2: no scalpel_3.png; the incision is made at once");
        cutIncision(tool, 1.f, true);
    }
}

// A drag counts only when it begins on the scalpel. Each stroke to the right moves the scalpel
// along a fixed slope and lengthens the incision by the same horizontal distance.
void Level1_2::setKnifeEvent(namespaceQZ::QZTouchableSprite* scalpel, QZTool* knife) {
    if (!scalpel) return;
    scalpel->setTouchEnable(
        [scalpel](engine::Touch* touch, engine::Event*) {
            if (!TouchUtils::checkTouchInNode(touch, scalpel)) return false;
            AudioHelper::getInstance()->playSound("Sounds/Level1/blood_squirt_hard.mp3");
            return true;
        },
        [this, scalpel, knife](engine::Touch* touch, engine::Event*) {
            const float dx = touch->getDelta().x;
            if (dx < 0.f) return;                                          // only rightward strokes cut
            engine::RefPtr<namespaceQZ::QZTouchableSprite> hold(scalpel);  // the cut may remove it
            scalpel->setPosition(scalpel->getPosition() + Vec2(dx, kScalpelSlope * dx));
            // The sum is kept between drags, so lifting the finger loses no progress;
            // cutIncision() resets it when the knife is done.
            m_fKnifeDragSum += dx;
            if (!m_pIncision) return;
            // If kIncisionLength were 200, a sum of 50 would give a scale of 0.25, 200 would give
            // 1 without ending the cut, and 210 would end it with the scale held at 1.
            const float ratio = m_fKnifeDragSum / kIncisionLength;
            // The whole length only opens the incision fully; the next stroke past it ends the cut.
            const bool complete = ratio > 1.f;
            if (complete) scalpel->removeFromParent();
            cutIncision(knife, complete ? 1.f : ratio, complete);
        },
        nullptr, nullptr);
}

// Sets the incision's scale on every call, but finishes the knife only when the cut is complete
// and the tool is accepted as done.
void Level1_2::cutIncision(QZTool* knife, float ratio, bool complete) {
    if (complete && setToolDoneWithoutImage(knife, true, true)) {
        knife->setVisible(true);
        m_fKnifeDragSum = 0.f;
        turnToolBarIn(0.5f);
    }
    if (m_pIncision) m_pIncision->setScale(ratio);
}

void Level1_2::enterDrain(QZTool* tool, const std::string& rectName) {
    const engine::Rect r = tool->getBoneRect(rectName);
    tool->removeBoneRect(rectName);
    tool->setVisible(false);
    AudioHelper::getInstance()->playSound("Sounds/Level1/place.mp3");
    engine::Armature* drain = engine::Armature::create("intrathoracic-drain");
    // Shared by both ways out: with the drain's node after its animation, or with null when there
    // is none. The reference keeps the node valid through the half second of waiting.
    auto finishLater = [this, tool](engine::Node* node) {
        engine::RefPtr<engine::Node> keep(node);
        runStep(engine::Sequence::create(
            engine::DelayTime::create(0.5f),
            engine::CallFunc::create([this, tool, keep]() { finishDrain(tool, keep.get()); })));
    };
    if (!drain) {
        // Without the drain's animation it runs for its wait only.
        engine::log("Level1_2: the drain is not loaded (%s)", kDrainFile);
        finishLater(nullptr);
        return;
    }
    drain->setName("Level1_2_drain");
    // The offset is taken in world points: a rectangle centred on (400, 500) puts the drain at
    // (200, 370) before the conversion.
    drain->setPosition(toTools(Vec2(r.getMidX() - 200, r.getMidY() - 130)));
    add2ToolsLayer(drain, 200, 0);
    drain->getAnimation()->setMovementEventCallFunc(
        [finishLater](engine::Armature* armature, engine::MovementEventType type, const std::string&) {
            if (type == engine::MovementEventType::COMPLETE) finishLater(armature);
        });
    drain->getAnimation()->play("Animation1", -1, 0);
    drain->getAnimation()->pause();
    // The step holds the drain as a plain pointer, so it must not run once the tools layer has
    // been emptied; the shared tag lets skip() stop it.
    runStep(engine::Sequence::create(engine::DelayTime::create(0.2f), engine::CallFunc::create([drain]() {
                                         drain->getAnimation()->resume();
                                         AudioHelper::getInstance()->playSound(
                                             "Sounds/Level1/mechine_buzz.mp3");
                                     })));
}

// The last step of the scene: instead of bringing the tool bar back it ends the game, and only
// when the tool is accepted as done.
void Level1_2::finishDrain(QZTool* tool, engine::Node* drain) {
    if (!setToolDoneWithoutImage(tool, false, true)) return;
    tool->setVisible(true);
    if (drain) drain->removeFromParent();
    setGameFinish(false, 0.5f);
}

void Level1_2::skip() {
    CustomLevelLayer::skip();
    // The framework's skip emptied the tools layer; the scene's timed steps must not run on.
    while (getActionByTag(kStepActionTag)) stopActionByTag(kStepActionTag);
    stopXRaySound();
    // This flag belongs to the whole level, so leaving the scene unfinished is remembered beyond
    // this layer.
    if (!isGameFinish()) Level1::IsAllGameFinished = false;
    goTo1_3();
}

// This layer is hidden and its tools cleared, not removed, before the next one joins the running
// scene.
void Level1_2::goTo1_3() {
    removeMoreGameButton();
    setVisible(false);
    clearTool();
    Level1_3* next = Level1_3::create();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (next && scene) scene->addChild(next);
    if (!next) engine::log("Level1_2: the third scene could not be made");
}
