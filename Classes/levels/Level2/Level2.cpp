/*
 * Plays a scene in which tools from a bar are used on a patient skeleton: covers are laid on, an
 * ice pack is moved about, a syringe is pressed, an x-ray is run and a light is placed.
 * loadResourcesAsync queues the pictures and skeletons that init builds from, and tool events are
 * then told apart by the tool's name. A typical step removes its target rectangle, asks
 * setToolDoneWithoutImage whether the tool is done and, if so, turns the bar. The syringe and
 * x-ray steps finish later, in animation callbacks. skip records the group's verdict and adds the
 * next scene's layer.
 */
#include "levels/Level2/Level2.h"

#include <vector>

#include "app/AudioHelper.h"
#include "screens/MapScene.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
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
#include "levels/Level2/Level2_2.h"
#include "libs/AdapterScreen.h"
#include "libs/QZArmature.h"
#include "libs/TouchUtils.h"
#include "libs/VisibleRect.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"

using engine::Vec2;

// One verdict for the group: the constructor starts it at true, skip lowers it when this scene is
// unfinished and backToMapScene1 passes it to endGroup.
bool Level2::IsAllGameFinished = true;

namespace {

constexpr const char* kBlanketSound = "Sounds/Level3/blanket.mp3";
constexpr const char* kLightSound = "Sounds/Level2/light.mp3";
constexpr const char* kSwabSound = "Sounds/Level1/swab.mp3";
// Serves both as the tool's name in the bar and as the name of the syringe's skeleton. The plunger
// bone belongs to that skeleton, the mark and heart bones to the patient.
constexpr const char* kSyringeName = "syringe";
constexpr const char* kPlungerBone = "syringe_2";
constexpr const char* kSyringeMarkBone = "syringe_0";
constexpr const char* kHeartBone = "heart";
// Frames of the x-ray picture in the scene's sheet, in play order.
const char* const kXRayFrames[] = {"l2_xray_1.png", "l2_xray_2.png", "l2_xray_3.png"};
// Only the first tools of the bar take part in the scene.
constexpr int kRegisteredTools = 5;

engine::Vec2 rectCenter(const engine::Rect& r) {
    return Vec2(r.getMidX(), r.getMidY());
}

}  // namespace

CustomLevelLayer* Level2::create(int model) {
    return createLevel<Level2>(model);
}

Level2::Level2() {
    m_bodyName = kBodyName;
    m_bodyFile = kBodyFile;
    IsAllGameFinished = true;
}

Level2::~Level2() {
    // These caches are shared by the whole program and would keep the scene's data after it is
    // gone. The keys must match those used for loading and in createXRayAnimation.
    auto* data = engine::ArmatureDataManager::getInstance();
    if (!m_bodyFile.empty()) data->removeArmatureFileInfo(m_bodyFile);
    data->removeArmatureFileInfo(kSyringeFile);
    engine::AnimationCache::getInstance()->removeAnimation(kXRayAnimation);
}

void Level2::onExit() {
    stopStepSounds();
    LevelGroupEntry::onExit();
}

void Level2::loadResourcesAsync() {
    m_bodyName = kBodyName;
    m_bodyFile = kBodyFile;
    auto* data = engine::ArmatureDataManager::getInstance();
    data->removeArmatureFileInfo(m_bodyFile);
    data->removeArmatureFileInfo(kSyringeFile);
    CustomLevelLayer::loadResourcesAsync();
    addImageAsync(kBackground, [](engine::Texture2D*) {});
    // The sheet can be registered only once its texture has arrived. With a null texture no frames
    // are added here, so createXRayAnimation and the frame-based sprites have to cope with missing
    // ones.
    addImageAsync(kImagesTexture, [](engine::Texture2D* texture) {
        if (texture) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kImagesSheet, texture);
    });
    addArmatureFileInfoAsync(m_bodyFile, this, &CustomLevelLayer::loadAmartureFileEnd);
    addArmatureFileInfoAsync(kSyringeFile, this, &CustomLevelLayer::loadAmartureFileEnd);
}

// Only a missing layout fails the scene. The patient has to be made before initToolPage, which
// binds the tools to it.
bool Level2::init() {
    if (!initWithUI(kLayoutFile)) return false;
    setBackground(kBackground);
    createXRayAnimation();
    initModel();
    initToolPage();
    return true;
}

void Level2::createXRayAnimation() {
    auto* cache = engine::SpriteFrameCache::getInstance();
    std::vector<engine::SpriteFrame*> frames;
    // Missing frames are left out, so with one of the three absent the x-ray plays two frames and
    // ends one kXRayFrameDelay sooner.
    for (const char* name : kXRayFrames) {
        if (auto* frame = cache->findSpriteFrame(name)) frames.push_back(frame);
    }
    if (frames.empty()) {
        engine::log("Level2: no x-ray frames in %s; the x-ray step shows no picture", kImagesSheet);
        return;
    }
    auto* animation = engine::Animation::createWithSpriteFrames(frames, kXRayFrameDelay, 1);
    engine::AnimationCache::getInstance()->addAnimation(animation, kXRayAnimation);
}

void Level2::initModel() {
    m_pBody = engine::Armature::create(m_bodyName);
    if (!m_pBody) {
        engine::log("Level2: the patient %s is not loaded; the scene has no patient", m_bodyName.c_str());
        return;
    }
    m_pBody->setName(m_bodyName);
    _G_SetPosition(m_pBody, 320, 750, BORDER_DESIGN, BORDER_BOTTOM);
    addToContentLayer(m_pBody, 0, engine::Node::INVALID_TAG);
    playBody("default");
    // Both bones start hidden. onToolDown shows the mark when the syringe is taken; the heart
    // serves only as the place for the light's arrow.
    setBoneVisible(m_pBody, kSyringeMarkBone, 0, false);
    setBoneVisible(m_pBody, kHeartBone, 0, false);
}

void Level2::initToolPage() {
    m_pToolPageControl = makeToolBar(kToolsFile, "Level2", 10.f);
    if (!m_pToolPageControl) return;
    int index = 0;
    // index counts bar places, not registered tools: a tool of another type in place 1 uses up its
    // place, and only places 0, 2, 3 and 4 are wired.
    for (Tool* tool : m_pToolPageControl->m_tools) {
        if (index >= kRegisteredTools) break;
        if (auto* qzTool = dynamic_cast<QZTool*>(tool)) {
            qzTool->bindArmature(m_pBody);
            initToolDelegate(qzTool, index);
        }
        ++index;
    }
}

// Lays a picture by its top left corner at a world point. A null sprite is passed through, so
// callers can hand in a factory's result unchecked and test only what comes back.
engine::Sprite* Level2::layPicture(engine::Sprite* sprite, const Vec2& worldPoint, int z) {
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(Vec2(0.f, 1.f));
    sprite->setPosition(m_pContentLayer ? m_pContentLayer->convertToNodeSpace(worldPoint) : worldPoint);
    addToContentLayer(sprite, z, engine::Node::INVALID_TAG);
    return sprite;
}

void Level2::onToolDown(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolDown(tool, point);
    if (!tool) return;
    const std::string& name = tool->getName();
    if (name == kSyringeName) {
        if (engine::Bone* mark = m_pBody ? m_pBody->getBone(kSyringeMarkBone) : nullptr) {
            if (engine::Node* display = mark->getDisplayRenderNode()) {
                // A release makes the mark transparent; taking the syringe again shows it fully.
                display->setVisible(true);
                display->setOpacity(255);
            }
            setNodeScale(mark);
        }
        dismissIndicator("");
    } else if (name == "icepack") {
        playBody("hurt");
    } else if (name == "light") {
        if (engine::Bone* heart = m_pBody ? m_pBody->getBone(kHeartBone) : nullptr) {
            // The arrow points at the heart where it lies on screen.
            const Vec2 world = heart->convertToWorldSpace(Vec2::ZERO);
            showIndicator(m_pIndicatorLayer ? m_pIndicatorLayer->convertToNodeSpace(world) : world,
                          DIRECTION_LEFT, "");
        }
        AudioHelper::getInstance()->playSound(kLightSound);
    }
}

void Level2::onToolUp(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolUp(tool, point);
    if (!tool) return;
    const std::string& name = tool->getName();
    if (name == kSyringeName) {
        engine::Bone* bone = m_pBody ? m_pBody->getBone(tool->getBoneName()) : nullptr;
        if (engine::Node* display = bone ? bone->getDisplayRenderNode() : nullptr) display->setOpacity(0);
    } else if (name == "icepack") {
        playBody("default");
    }
}

void Level2::onToolEnterRect(QZTool* tool, const std::string& rectName, const Vec2& /*point*/) {
    if (!tool) return;
    // The hooks remove the rectangle they were called for: keep a copy of its name.
    const std::string rect = rectName;
    const std::string& name = tool->getName();
    // The ice pack has no branch here: it works by being moved about, in onToolMoveInRect.
    if (name == "hat") {
        enterHat(tool, rect);
    } else if (name == "mask") {
        enterMask(tool, rect);
    } else if (name == "cloth") {
        enterCloth(tool, rect);
    } else if (name == kSyringeName) {
        enterSyringe(tool, rect);
    } else if (name == "light") {
        enterLight(tool, rect);
    } else if (name == "x_ray") {
        enterXRay(tool, rect);
    }
}

void Level2::onToolMoveInRect(QZTool* tool, const std::string& rectName, const Vec2& point) {
    if (!tool || tool->getName() != "icepack") return;
    moveIcePack(tool, std::string(rectName), point, kIcePackStep, kSwabSound);
}

void Level2::enterHat(QZTool* tool, const std::string& rectName) {
    AudioHelper::getInstance()->playSound(kBlanketSound);
    setBoneVisible(m_pBody, "hair_5", 0, false);
    setBoneVisible(m_pBody, "hair_4", 0, false);
    setBoneVisible(m_pBody, "Layer2", 0, false);
    // Read before the rectangle is removed below. The hat's top left corner goes 25 units in from
    // the rectangle's: with left 100 and top 500 it lies at (125, 475).
    const engine::Rect r = tool->getBoneRect(tool->getBoneName());
    if (auto* hat = layPicture(engine::Sprite::create("Levels/Level2/hat_u.png"),
                               Vec2(r.getMinX() + 25, r.getMaxY() - 25), 50))
        hat->setName("Level2_hat");
    tool->removeBoneRect(rectName);
    if (setToolDoneWithoutImage(tool, true, true)) {
        tool->setVisible(false);
        turnToolBar();
    }
}

void Level2::enterMask(QZTool* tool, const std::string& rectName) {
    AudioHelper::getInstance()->playSound(kBlanketSound);
    const engine::Rect r = tool->getBoneRect(tool->getBoneName());
    // Kept in a member, unlike the hat and cloth, because goTo2_2 takes the mask off before the
    // next scene.
    m_pMaskSprite = layPicture(engine::Sprite::createWithSpriteFrameName("mask_u.png"),
                               Vec2(r.getMinX() + 40, r.getMaxY() - 125), 50);
    if (m_pMaskSprite) m_pMaskSprite->setName("Level2_mask");
    tool->removeBoneRect(rectName);
    if (setToolDoneWithoutImage(tool, true, true)) {
        tool->setVisible(false);
        turnToolBar();
    }
}

void Level2::enterCloth(QZTool* tool, const std::string& rectName) {
    setBoneVisible(m_pBody, "body_1", 0, false);
    setBoneVisible(m_pBody, "bra", 0, false);
    AudioHelper::getInstance()->playSound(kBlanketSound);
    const engine::Rect r = tool->getBoneRect(tool->getBoneName());
    if (auto* cloth = layPicture(engine::Sprite::create("Levels/Level2/cloth_u.png"),
                                 Vec2(r.getMinX() + 6, r.getMaxY() - 55), 50))
        cloth->setName("Level2_cloth");
    tool->removeBoneRect(rectName);
    if (setToolDoneWithoutImage(tool, true, true)) {
        tool->setVisible(false);
        turnToolBar();
    }
}

void Level2::enterLight(QZTool* tool, const std::string& rectName) {
    const engine::Rect r = tool->getBoneRect(rectName);
    tool->removeBoneRect(rectName);
    AudioHelper::getInstance()->playSound(kLightSound);
    // Here the second argument is false and the bar is not turned: the light is the closing step,
    // and setGameFinish ends the scene instead.
    if (setToolDoneWithoutImage(tool, false, true)) {
        tool->setVisible(false);
        m_pLightSprite = engine::Sprite::createWithSpriteFrameName("light.png");
        if (m_pLightSprite) {
            m_pLightSprite->setName("Level2_light");
            // The point a quarter in from the picture's lower left corner lands 40 units right of
            // the rectangle's centre; z 100 keeps the lamp over the covers at 50.
            m_pLightSprite->setAnchorPoint(Vec2(0.25f, 0.25f));
            const Vec2 world(r.getMidX() + 40, r.getMidY());
            m_pLightSprite->setPosition(m_pContentLayer ? m_pContentLayer->convertToNodeSpace(world) : world);
            addToContentLayer(m_pLightSprite, 100, engine::Node::INVALID_TAG);
        }
        setGameFinish(false, 0.5f);
    }
    playBody("default");
}

void Level2::enterSyringe(QZTool* tool, const std::string& rectName) {
    // A copy taken now: the rectangle is removed below, while the callbacks set in createSyringe
    // still need its numbers later.
    const engine::Rect r = tool->getBoneRect(rectName);
    // A syringe already on screen is not made twice; a further hit only puts the tool away again.
    const bool first = m_pSyringe == nullptr;
    if (first) createSyringe(tool, r);
    tool->setVisible(false);
    tool->removeBoneRect(tool->getBoneName());
    // The drag is ended by hand, since the tool vanishes before the player lets go: onToolUp makes
    // the mark transparent and toolExitUse tells the manager the tool is no longer in use.
    onToolUp(tool, Vec2::ZERO);
    ToolManager::getInstance()->toolExitUse();
    // Without its skeleton the syringe cannot come on screen: the injection counts as given.
    if (first && !m_pSyringe) finishInjection(tool);
}

// The syringe passes through these stages: default_1 plays once, its end arms the plunger, a press
// starts action, a frame event "1" pauses it and arms the plunger again, and the next press
// resumes. The end of action calls finishInjection. With two such events in action, three presses
// are needed.
void Level2::createSyringe(QZTool* tool, const engine::Rect& r) {
    m_pSyringe = namespaceQZ::QZArmature::create(kSyringeName);
    if (!m_pSyringe) {
        engine::log("Level2: the syringe is not loaded (%s)", kSyringeFile);
        return;
    }
    m_pSyringe->setName("Level2_syringe");
    m_pSyringe->setAnchorPoint(Vec2(0.9f, 0.2f));
    m_pSyringe->setPosition(m_pToolsLayer ? m_pToolsLayer->convertToNodeSpace(rectCenter(r)) : rectCenter(r));
    add2ToolsLayer(m_pSyringe, 200, engine::Node::INVALID_TAG);

    engine::Bone* plungerBone = m_pSyringe->getBone(kPlungerBone);
    engine::Node* plunger = plungerBone ? plungerBone->getDisplayRenderNode() : nullptr;
    m_pSyringe->setTouchEnable(
        [this, plunger](engine::Touch* touch, engine::Event*) {
            // m_bSyringeReady is the gate: presses count only in a waiting stage, and taking one
            // clears it, so a double tap cannot restart the animation.
            if (!m_bSyringeReady || !m_pSyringe || !plunger) return false;
            if (!TouchUtils::checkTouchInNode(touch, plunger)) return false;
            m_bSyringeReady = false;
            auto* animation = m_pSyringe->getAnimation();
            if (animation->isPause())
                animation->resume();
            else
                animation->play("action", -1, 0);
            AudioHelper::getInstance()->playSound("Sounds/Level2/bloodSquirtWet.mp3");
            return true;
        },
        nullptr, nullptr, nullptr);

    m_pSyringe->getAnimation()->setMovementEventCallFunc(
        [this, tool, r](engine::Armature*, engine::MovementEventType type, const std::string& movement) {
            if (type != engine::MovementEventType::COMPLETE &&
                type != engine::MovementEventType::LOOP_COMPLETE)
                return;
            if (movement == "default_1") {
                m_bSyringeReady = true;
                const Vec2 world(r.getMinX() - 110, r.getMaxY() + 90);
                showIndicator(m_pIndicatorLayer ? m_pIndicatorLayer->convertToNodeSpace(world) : world,
                              DIRECTION_DOWN, "");
                AudioHelper::getInstance()->playSound("Levels/VoiceOver/13.mp3");
                AudioHelper::getInstance()->playSound("Sounds/Level1/bloodSquirt.mp3");
            } else if (movement == "action") {
                finishInjection(tool);
            }
        });
    m_pSyringe->getAnimation()->setFrameEventCallFunc(
        [this](engine::Bone*, const std::string& evt, int, int) {
            if (evt != "1" || !m_pSyringe) return;
            m_pSyringe->getAnimation()->pause();
            m_bSyringeReady = true;
        });
    // Started after both callbacks are set, so no event of the first movement is missed.
    m_pSyringe->getAnimation()->play("default_1", -1, 0);
    playBody("hurt");
}

// Reached from the end of action, or straight from enterSyringe when there is no skeleton, hence
// the null test. Clearing m_pSyringe lets a hit on a later rectangle create a new one.
void Level2::finishInjection(QZTool* tool) {
    if (m_pSyringe) {
        m_pSyringe->removeFromParent();
        m_pSyringe = nullptr;
    }
    m_bSyringeReady = false;
    tool->setVisible(true);
    playBody("default");
    if (setToolDoneWithoutImage(tool, true, true)) {
        setBoneVisible(m_pBody, kSyringeMarkBone, 0, false);
        turnToolBar();
    }
}

void Level2::enterXRay(QZTool* tool, const std::string& rectName) {
    dismissIndicator("");
    const engine::Rect r = tool->getBoneRect(rectName);
    engine::Sprite* picture =
        showXRayPicture(kXRayAnimation, "Level2_x_ray", rectCenter(r), engine::Node::INVALID_TAG,
                        [this, tool]() { finishXRay(tool); });
    if (picture) {
        playBody("default");
    } else {
        engine::log("Level2: no %s animation; the x-ray ends without a picture", kXRayAnimation);
    }
    tool->setVisible(false);
    onToolUp(tool, Vec2::ZERO);
    ToolManager::getInstance()->toolExitUse();
    tool->removeBoneRect(tool->getBoneName());
    // With a picture, its callback finishes the step later. Without one no callback comes, so the
    // step ends here, after the rectangle has been removed.
    if (!picture) finishXRay(tool);
}

void Level2::finishXRay(QZTool* tool) {
    // The loop belongs to the picture that ended, also when rectangles are left.
    stopXRaySound();
    tool->setVisible(true);
    if (setToolDoneWithoutImage(tool, true, true)) {
        playBody("default");
        AudioHelper::getInstance()->stopAllSound();
        turnToolBar();
    }
}

// Shared by onExit and skip, where a step can be broken off while its looping sound still runs.
void Level2::stopStepSounds() {
    stopXRaySound();
    AudioHelper::getInstance()->stopLoopSound();
}

void Level2::skip() {
    CustomLevelLayer::skip();
    // The framework's skip removed every node of the tools layer, the syringe with it.
    m_pSyringe = nullptr;
    m_bSyringeReady = false;
    stopStepSounds();
    // A finished scene leaves the flag alone, so it cannot wipe out an earlier false.
    if (!isGameFinish()) IsAllGameFinished = false;
    goTo2_2();
}

// Takes off the mask and the lamp but leaves this layer and its patient in place; the next layer
// is added to the same running scene.
void Level2::goTo2_2() {
    removeMoreGameButton();
    if (m_pMaskSprite) {
        m_pMaskSprite->removeFromParent();
        // The content layer held the only reference.
        m_pMaskSprite = nullptr;
    }
    if (m_pLightSprite) {
        m_pLightSprite->removeFromParent();
        m_pLightSprite = nullptr;
    }
    playBody("default");
    clearTool();
    Level2_2* next = Level2_2::create();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (next && scene) scene->addChild(next);
}

void Level2::backToMapScene1() {
    endGroup(kGroupEnd, IsAllGameFinished, m_pBody);
}
