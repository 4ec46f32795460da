/*
 * Runs the surgery scene from loading to hand-over. The asynchronous loads fill the caches, then
 * init lays out the patient, the hidden incision and the guide line before the tool bar, whose
 * tools bind to them. Tool events are routed by tool name: most steps consume the rectangle they
 * entered, act on the body or the incision, and turn the bar once the tool reports itself done.
 * The last step announces the finish instead. Leaving, finished or not, passes through skip, which
 * resets the incision and stacks the next scene on top while this layer waits below for the group
 * end.
 */
#include "levels/Level3/Level3.h"

#include <vector>

#include "app/AudioHelper.h"
#include "screens/MapScene.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/events/Touch.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationCache.h"
#include "engine/render/AnimationFrame.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/skeleton/Bone.h"
#include "levels/Level3/Level3_2.h"
#include "libs/AdapterScreen.h"
#include "libs/ClipLayer.h"
#include "libs/QZTouchableSprite.h"
#include "libs/TouchUtils.h"
#include "libs/VisibleRect.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"

using engine::Vec2;

bool Level3::IsAllGameFinished = true;

namespace {

constexpr const char* kSwabSound = "Sounds/Level2/swab.mp3";
constexpr const char* kPlaceSound = "Sounds/Level1/place.mp3";
// Frames of the x-ray picture in the scene's sheet, in play order.
const char* const kXRayFrames[] = {"x_2.png", "x_3.png", "x_2.png", "x_3.png", "x_4.png"};
// Bar places of the tools bound to the body; the later ones work on the incision.
constexpr int kBodyTools = 2;
// An end index, not a count: places 0 and 1 bind to the body, places 2, 3 and 4 to the incision,
// and a tool at place 5 or later would stay unbound.
constexpr int kIncisionTools = 5;
// The guide line's clipping window, design points.
constexpr float kGuideClipWidth = 20.f;
constexpr float kGuideClipHeight = 154.f;
// Applied to the line only, not to its window. A picture 220 points high shrinks to 154 and would
// just fill the window's height.
constexpr float kGuideScale = 0.7f;

}  // namespace

CustomLevelLayer* Level3::create(int model) {
    return createLevel<Level3>(model);
}

// The flag is static and outlives the layer, so each new treatment has to set it again; otherwise
// one skipped treatment would mark the following ones as unfinished.
Level3::Level3() {
    IsAllGameFinished = true;
}

// m_bodyFile stays empty until loadResourcesAsync runs, so a layer that never started loading
// removes no armature data. The animation is dropped by name because createXRayAnimation keeps
// whatever is already cached under that name.
Level3::~Level3() {
    if (!m_bodyFile.empty()) engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(m_bodyFile);
    engine::AnimationCache::getInstance()->removeAnimation(kXRayAnimation);
}

Vec2 Level3::toSpace(engine::Node* node, const Vec2& world) {
    return node ? node->convertToNodeSpace(world) : world;
}

void Level3::onExit() {
    stopXRaySound();
    LevelGroupEntry::onExit();
}

void Level3::loadResourcesAsync() {
    m_bodyName = kBodyName;
    m_bodyFile = kBodyFile;
    // An earlier registration of the same file is dropped before the new load is queued.
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(m_bodyFile);
    CustomLevelLayer::loadResourcesAsync();
    addImageAsync(kBackground, [](engine::Texture2D*) {});
    // The sheet's frames can be registered only once their texture exists. initModel and
    // createXRayAnimation look frames up by name, so they depend on this callback having run.
    addImageAsync(kImagesTexture, [](engine::Texture2D* texture) {
        if (texture)
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kImagesSheet, texture);
        else
            engine::log("Level3: %s did not load; the scene's pictures are missing", kImagesTexture);
    });
    addArmatureFileInfoAsync(m_bodyFile, this, &CustomLevelLayer::loadAmartureFileEnd);
}

// The model comes before the tool page: the tools are bound to m_pBody and m_pIncision, which
// initModel creates.
bool Level3::init() {
    if (!initWithUI(kLayoutFile)) return false;
    setBackground(kBackground);
    initModel();
    initToolPage();
    return true;
}

// Takes the middle of the bone's picture in its own coordinates and lets the node transform carry
// it to the world, so the body's scale, position and current pose all count. A missing body, bone
// or display gives the zero point.
Vec2 Level3::getIncisionPoint() const {
    engine::Bone* bone = m_pBody ? m_pBody->getBone(kIncisionBone) : nullptr;
    engine::Node* display = bone ? bone->getDisplayRenderNode() : nullptr;
    if (!display) return Vec2::ZERO;
    const engine::Size size = display->getContentSize();
    return display->convertToWorldSpace(Vec2(size.width / 2.f, size.height / 2.f));
}

void Level3::initModel() {
    if (m_bodyName.empty()) m_bodyName = kBodyName;
    m_pBody = engine::Armature::create(m_bodyName);
    if (m_pBody) {
        m_pBody->setName(m_bodyName);
        m_pBody->setScale(0.6f);
        _G_SetPosition(m_pBody, 300, 900, BORDER_DESIGN, BORDER_BOTTOM);
        addToContentLayer(m_pBody, 0, engine::Node::INVALID_TAG);
        playBody("default");
    } else {
        engine::log("Level3: the patient %s is not loaded; the scene has no patient", m_bodyName.c_str());
    }
    if (!m_pBody || !m_pBody->getBone(kIncisionBone))
        engine::log("Level3: no bone %s; the incision lies at the origin", kIncisionBone);
    // Measured only after the body has been scaled, placed and set to its default pose, since each
    // of these moves the bone. Both the incision and the guide line are placed from this point.
    const Vec2 p = toSpace(m_pContentLayer, getIncisionPoint());

    m_pIncision = engine::Sprite::createWithSpriteFrameName("needle0.png");
    if (m_pIncision) {
        m_pIncision->setName("Level3_incision");
        // The anchor at the top edge keeps the upper end fixed while the scale grows, so the cut
        // lengthens downwards. With p.y = 600 and h = 200 the top lies at 750 and the full-size
        // bottom at 550, which centres the picture 50 above the bone point.
        m_pIncision->setAnchorPoint(Vec2(0.5f, 1.f));
        const float h = m_pIncision->getContentSize().height;
        m_pIncision->setPosition(Vec2(p.x, p.y + 50 + h / 2.f));
        // Transparent rather than missing, so that the tools can already bind to it; enterKnife
        // makes it opaque.
        m_pIncision->setOpacity(0);
        addToContentLayer(m_pIncision, 1, engine::Node::INVALID_TAG);
    } else {
        engine::log("Level3: no incision frame needle0.png; the incision tools have no target");
    }

    m_pGuideLine = engine::Sprite::createWithSpriteFrameName("dashed.png");
    m_pGuideClip = ClipLayer::create(engine::Size(kGuideClipWidth, kGuideClipHeight), Vec2::ZERO);
    if (!m_pGuideLine || !m_pGuideClip) {
        engine::log("Level3: no guide line (dashed.png); the cut has no guide");
        // Both pointers are kept or neither is, which lets the later code test the clip alone.
        m_pGuideLine = nullptr;
        m_pGuideClip = nullptr;
        return;
    }
    m_pGuideLine->setName("Level3_guide_line");
    m_pGuideLine->setAnchorPoint(Vec2(0.5f, 1.f));
    // The content size ignores the node's scale, so g is the unscaled height and the scale has to
    // be multiplied in below.
    const float g = m_pGuideLine->getContentSize().height;
    m_pGuideLine->setPosition(Vec2(p.x, p.y + 50 + g / 2.f - 40));
    m_pGuideClip->setName("Level3_guide_clip");
    m_pGuideClip->setOpacity(0);
    addToContentLayer(m_pGuideClip, 1, engine::Node::INVALID_TAG);
    m_pGuideClip->addChild(m_pGuideLine);
    // The window stands on the lower end of the scaled line; the cut moves it down.
    const Vec2 lowerEnd = m_pGuideLine->getPosition() + Vec2(0, -kGuideScale * g);
    // The line hangs from its top anchor, so its scaled lower end is 0.7 * g below its position:
    // 140 points for g = 200. The clip must already be in the content layer here, because the
    // conversion to world space goes through its parents.
    m_pGuideClip->setCutOriginByAnchor(m_pGuideClip->convertToWorldSpace(lowerEnd), Vec2(0.5f, 0.f));
    m_pGuideLine->setScale(kGuideScale);
    m_pGuideClip->setVisible(false);
}

void Level3::initToolPage() {
    createTableAndPlate();
    // The tool manager is a shared singleton, so it is emptied before this layer registers with
    // it.
    ToolManager::getInstance()->clear(true);
    ToolManager::getInstance()->registerManager(this, 1);
    const Vec2 center = VisibleRect::center();
    m_pToolPageControl = ToolPageControl::create(kToolsFile, 200, Vec2(center.x, 0), 0);
    if (m_pToolPageControl) {
        m_pToolPageControl->setAnchorPoint(Vec2(0.5f, 0.f));
        m_pToolPageControl->setPosition(Vec2(center.x, 170));
        addToContentLayer(m_pToolPageControl, 100, engine::Node::INVALID_TAG);
        m_pToolPageControl->setCanDrag(false);
        int index = 0;
        // The index advances for every entry of the bar, including one that is not a QZTool, so it
        // remains the bar place that the limits above refer to.
        for (Tool* tool : m_pToolPageControl->m_tools) {
            if (auto* qzTool = dynamic_cast<QZTool*>(tool)) {
                if (index < kBodyTools) {
                    qzTool->bindArmature(m_pBody);
                } else if (index < kIncisionTools) {
                    qzTool->bindNode(m_pIncision);
                    engine::log(" i = %d", index);
                }
                initToolDelegate(qzTool, index);
            }
            ++index;
        }
    } else {
        engine::log("Level3: no tool bar from %s", kToolsFile);
    }
    createXRayAnimation();
}

void Level3::createXRayAnimation() {
    auto* animations = engine::AnimationCache::getInstance();
    if (animations->getAnimation(kXRayAnimation)) return;
    auto* cache = engine::SpriteFrameCache::getInstance();
    std::vector<engine::SpriteFrame*> frames;
    // Missing frames are left out and the rest keep their order. All five give 5 * 0.4 = 2
    // seconds; without x_2.png, which occurs twice, three frames and 1.2 seconds remain.
    for (const char* name : kXRayFrames)
        if (auto* frame = cache->findSpriteFrame(name)) frames.push_back(frame);
    if (frames.empty()) {
        engine::log("Level3: no x-ray frames in %s; the x-ray step shows no picture", kImagesSheet);
        return;
    }
    animations->addAnimation(engine::Animation::createWithSpriteFrames(frames, kXRayFrameDelay, 1),
                             kXRayAnimation);
}

void Level3::onToolDown(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolDown(tool, point);
    if (!tool) return;
    const std::string& name = tool->getName();
    if (name == "icepack") {
        playBody("hurt");
    } else if (name == "knife") {
        // The guide appears when the knife is first picked up and is hidden again in goTo2_2.
        if (m_pGuideClip) m_pGuideClip->setVisible(true);
    } else if (name == "scissors2") {
        dismissIndicator("");
        // The hint stands 20 points to the right of the target rectangle and therefore points
        // left.
        const engine::Rect r = tool->getBoneRect(tool->getBoneName());
        showIndicator(toSpace(m_pIndicatorLayer, Vec2(r.getMaxX() + 20, r.getMidY())), DIRECTION_LEFT, "");
    }
}

void Level3::onToolUp(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolUp(tool, point);
    if (tool && tool->getName() == "icepack") playBody("default");
}

void Level3::onToolEnterRect(QZTool* tool, const std::string& rectName, const Vec2& /*point*/) {
    if (!tool) return;
    // The steps remove the rectangle they were called for: keep a copy of its name.
    const std::string rect = rectName;
    const std::string& name = tool->getName();
    if (name == "x_ray") {
        enterXRay(tool, rect);
    } else if (name == "knife") {
        enterKnife(tool, rect);
    } else if (name == "scissors1") {
        enterScissors1(tool, rect);
    } else if (name == "scissors2") {
        enterScissors2(tool, rect);
    }
}

void Level3::onToolMoveInRect(QZTool* tool, const std::string& rectName, const Vec2& point) {
    // The ice pack is the one tool that works by rubbing, so it is handled on moves and has no
    // branch in onToolEnterRect. At 6 of 255 per move, 42 moves leave an opacity of 3 and the 43rd
    // uses it up.
    if (!tool || tool->getName() != "icepack") return;
    moveIcePack(tool, std::string(rectName), point, kIcePackStep, kSwabSound);
}

void Level3::enterXRay(QZTool* tool, const std::string& rectName) {
    dismissIndicator("");
    // The rectangle is read first because the step removes it further down.
    const engine::Rect r = tool->getBoneRect(rectName);
    engine::Sprite* picture =
        showXRayPicture(kXRayAnimation, "Level3_x_ray", Vec2(r.getMidX(), r.getMidY() - 30),
                        engine::Node::INVALID_TAG, [this, tool]() { finishXRay(tool); });
    if (picture) {
        playBody("default");
    } else {
        engine::log("Level3: no %s animation; the x-ray ends without a picture", kXRayAnimation);
    }
    tool->setVisible(false);
    // The step ends the drag itself instead of waiting for the finger to lift: the tool goes
    // through its normal release handling, then the manager stops using it.
    onToolUp(tool, Vec2::ZERO);
    ToolManager::getInstance()->toolExitUse();
    tool->removeBoneRect(tool->getBoneName());
    // Without a picture no end callback will come, so the step is finished here, after the
    // rectangle is gone, which is what the completion check has to see.
    if (!picture) finishXRay(tool);
}

void Level3::finishXRay(QZTool* tool) {
    // The loop belongs to the picture that ended, also when rectangles are left.
    stopXRaySound();
    // Shown again whether or not the tool is done: with rectangles left, the player needs it for
    // the next one.
    tool->setVisible(true);
    if (setToolDoneWithoutImage(tool, true, true)) {
        playBody("default");
        // Silencing everything has to come before the done sound, or it would cut that sound off
        // too.
        AudioHelper::getInstance()->stopAllSound();
        AudioHelper::getInstance()->playSound("Sounds/Public/done.mp3");
        turnToolBar();
    }
}

void Level3::enterKnife(QZTool* tool, const std::string& rectName) {
    const engine::Rect r = tool->getBoneRect(rectName);
    if (m_pIncision) {
        // Opaque but scaled to nothing, so the incision is still not seen; from here on the drag
        // reveals it through its scale alone.
        m_pIncision->setOpacity(255);
        m_pIncision->setScale(0.f);
    }
    m_pScalpel = namespaceQZ::QZTouchableSprite::createWithSpriteFrameName("scalpel_3.png");
    if (m_pScalpel) {
        m_pScalpel->setName("Level3_scalpel");
        add2ToolsLayer(m_pScalpel, 200, engine::Node::INVALID_TAG);
        m_pScalpel->setRotation(15.f);
        m_pScalpel->setAnchorPoint(Vec2(0.9f, 0.9f));
        m_pScalpel->setPosition(toSpace(m_pToolsLayer, Vec2(r.getMidX(), r.getMaxY() - 10)));
        setKnifeEvent(m_pScalpel, tool);
    }
    tool->setVisible(false);
    tool->removeBoneRect(rectName);
    onToolUp(tool, Vec2::ZERO);
    ToolManager::getInstance()->toolExitUse();
    AudioHelper::getInstance()->playSound("Sounds/Level3/stab.mp3");
    if (!m_pScalpel) {
        // Without the scalpel the cut cannot be dragged: it is made at once.
        engine::log("Level3: no scalpel frame scalpel_3.png; the cut is made at once");
        if (m_pIncision) m_pIncision->setScale(1.f);
        if (setToolDoneWithoutImage(tool, true, true)) {
            turnToolBar();
            tool->setVisible(true);
        }
    }
}

// The dragged distance divided by the incision's height becomes its scale. With a height of 200,
// 30 points down give 0.15 and another 100 give 0.65. The cut ends only when the ratio exceeds 1,
// so exactly 200 points still need a further step. Without an incision the ratio is 2, and the
// first move that is not upward ends the cut.
void Level3::setKnifeEvent(namespaceQZ::QZTouchableSprite* scalpel, QZTool* knife) {
    if (!scalpel) return;
    scalpel->setTouchEnable(
        [this, scalpel](engine::Touch* touch, engine::Event*) {
            // A touch that starts outside the scalpel is refused, so its moves do not cut.
            if (!TouchUtils::checkTouchInNode(touch, scalpel)) return false;
            playBody("hurt");
            return true;
        },
        [this, scalpel, knife](engine::Touch* touch, engine::Event*) {
            const float dy = touch->getDelta().y;
            // Only downward steps cut; the scalpel follows the finger vertically.
            if (dy > 0.f) return;
            scalpel->setPosition(scalpel->getPosition() + Vec2(0, dy));
            m_cutDistance += -dy;
            if (m_pGuideClip) m_pGuideClip->setCutMove(Vec2(0, dy));
            const float height = m_pIncision ? m_pIncision->getContentSize().height : 0.f;
            float ratio = height > 0.f ? m_cutDistance / height : 2.f;
            if (ratio > 1.f) {
                ratio = 1.f;
                // This callback belongs to the scalpel's listener: keep the scalpel until it returns.
                engine::RefPtr<namespaceQZ::QZTouchableSprite> hold(scalpel);
                scalpel->removeFromParent();
                m_pScalpel = nullptr;
                if (setToolDoneWithoutImage(knife, true, true)) {
                    turnToolBar();
                    knife->setVisible(true);
                    playBody("default");
                    m_cutDistance = 0.f;
                }
            }
            // Also runs for the step that ended the cut, which is why the ratio was clamped: the
            // incision ends at exactly its full size.
            if (m_pIncision) m_pIncision->setScale(ratio);
        },
        nullptr, nullptr);
}

void Level3::enterScissors1(QZTool* tool, const std::string& rectName) {
    const engine::Rect r = tool->getBoneRect(rectName);
    m_pScissors1 = engine::Sprite::createWithSpriteFrameName("l2_scissors1.png");
    if (m_pScissors1) {
        m_pScissors1->setName("Level3_blade_1");
        add2ToolsLayer(m_pScissors1, 0, engine::Node::INVALID_TAG);
        m_pScissors1->setAnchorPoint(Vec2(1.f, 0.5f));
        // Anchored at its right edge, 5 points past the middle; the second blade is anchored at
        // its left edge, 5 points before it. Over the same centre they overlap by 10 points, and
        // the 5-point moves in moveScissors bring both edges to the middle.
        m_pScissors1->setPosition(toSpace(m_pToolsLayer, Vec2(r.getMidX() + 5, r.getMidY())));
    }
    tool->setVisible(false);
    tool->removeBoneRect(rectName);
    // The tool is not shown again, since the blade sprite now stands in its place.
    if (setToolDoneWithoutImage(tool, true, true)) turnToolBar();
    AudioHelper::getInstance()->playSound(kPlaceSound);
}

void Level3::enterScissors2(QZTool* tool, const std::string& rectName) {
    const engine::Rect r = tool->getBoneRect(rectName);
    m_pScissors2 = engine::Sprite::createWithSpriteFrameName("l2_scissors2.png");
    if (m_pScissors2) {
        m_pScissors2->setName("Level3_blade_2");
        add2ToolsLayer(m_pScissors2, 0, engine::Node::INVALID_TAG);
        m_pScissors2->setAnchorPoint(Vec2(0.f, 0.5f));
        m_pScissors2->setPosition(toSpace(m_pToolsLayer, Vec2(r.getMidX() - 5, r.getMidY())));
    }
    tool->setVisible(false);
    tool->removeBoneRect(rectName);
    // Called after the rectangle is removed, because without an incision moveScissors finishes the
    // tool at once.
    moveScissors(tool);
    AudioHelper::getInstance()->playSound(kPlaceSound);
}

void Level3::moveScissors(QZTool* tool) {
    playBody("hurt");
    if (m_pScissors1 && m_pScissors2) {
        m_pScissors1->runAction(engine::MoveBy::create(kScissorsTime, Vec2(-5, 0)));
        m_pScissors2->runAction(engine::MoveBy::create(kScissorsTime, Vec2(5, 0)));
    }
    // The finish hangs on the incision's action, so without that sprite it has to be called
    // directly.
    if (!m_pIncision) {
        finishScissors(tool);
        return;
    }
    // Only the width grows, to 1.5 times, in the same 0.9 seconds the blades take to part; the
    // callback then finishes the step.
    m_pIncision->runAction(
        engine::Sequence::create(engine::ScaleTo::create(kScissorsTime, 1.5f, 1.f),
                                 engine::CallFunc::create([this, tool]() { finishScissors(tool); })));
}

void Level3::finishScissors(QZTool* tool) {
    if (m_pIncision) {
        // The opened picture replaces the stretched one, so the scale returns to 1 with it.
        m_pIncision->setSpriteFrame("needle1.png");
        m_pIncision->setScale(1.f);
    }
    playBody("default");
    // The result is not needed: this is the last tool, so the scene's finish follows instead of a
    // turn of the bar.
    setToolDoneWithoutImage(tool, false, true);
    setGameFinish(false, 0.5f);
}

void Level3::skip() {
    CustomLevelLayer::skip();
    // The framework's skip emptied the tools layer: the scalpel, the blades and the x-ray went.
    m_pScalpel = nullptr;
    m_pScissors1 = nullptr;
    m_pScissors2 = nullptr;
    stopXRaySound();
    AudioHelper::getInstance()->stopLoopSound();
    // The flag is only ever cleared here, so an earlier unfinished scene cannot be covered up by a
    // finished one.
    if (!isGameFinish()) IsAllGameFinished = false;
    goTo2_2();
    engine::log("------->>>>>>13");
}

void Level3::goTo2_2() {
    if (m_pIncision) {
        // A cut or an opening still under way must not change the incision scene 2 finds.
        m_pIncision->stopAllActions();
        m_pIncision->setOpacity(255);
        m_pIncision->setSpriteFrame("needle0.png");
        m_pIncision->setScale(1.f);
    }
    if (m_pGuideClip) m_pGuideClip->setVisible(false);
    m_cutDistance = 0.f;
    playBody("default");
    if (engine::Bone* bone = m_pBody ? m_pBody->getBone(kHiddenBone) : nullptr)
        if (engine::Node* display = bone->getDisplayRenderNode()) display->setVisible(false);
    clearTool();
    Level3_2* next = Level3_2::create(this);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (next && scene)
        scene->addChild(next);
    else
        engine::log("Level3: the bone scene could not be opened");
}

void Level3::backToMapScene1() {
    // One group end per treatment, however often the end is announced.
    if (m_bGroupEnded) return;
    m_bGroupEnded = true;
    // The closing animation plays on this body, so it is made visible before the group end starts.
    if (m_pBody) m_pBody->setVisible(true);
    endGroup(kGroupEnd, IsAllGameFinished, m_pBody);
}
