/*
 * Leads the player from the prescription to three treated wounds and then stacks Level5_2 on the
 * same running scene. Pressing the vial opens a pop-up, whose success replaces the vial with an
 * animated one; the tweezers take the cotton, become a loose sprite to be dragged to that vial,
 * and return to the bar as a soaked tool that rubs the wounds. The tools' names act as the state:
 * the handlers choose their step by name, and renaming the tweezers switches them from picking up
 * to rubbing. This layer stays alive below the next scene, and allGameEnd closes the group from
 * here with the shared result flag.
 */
#include "levels/Level5/Level5.h"

#include "app/AudioHelper.h"
#include "screens/MapScene.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/skeleton/Bone.h"
#include "levels/Level5/Level5Common.h"
#include "levels/Level5/Level5_2.h"
#include "levels/Level5/Level5_Prescriptives.h"
#include "libs/AdapterScreen.h"
#include "libs/QZTouchableSprite.h"
#include "libs/VisibleRect.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolBean.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"

using engine::Vec2;

bool Level5::IsAllGameFinished = true;

namespace {

constexpr int kShadowTag = 12124;
const char* const kClickSound = "Sounds/Level3/mouse-click.mp3";
const char* const kSoakedTweezers = "tweezers_U_5.png";
// The two tables are paired by position: entry i of the potion bones covers entry i of the wound
// bones. woundOf relies on this, so both must change together.
const char* const kPotionBones[] = {"wound_5_1", "wound_5_2", "wound_5_3"};
const char* const kWoundBones[] = {"wound_1", "wound_2", "wound_3"};

// A one-shot animation reports COMPLETE and a looping one LOOP_COMPLETE at each round, so callers
// also have to look at the animation's name.
bool isEnd(engine::MovementEventType type) {
    return type == engine::MovementEventType::COMPLETE || type == engine::MovementEventType::LOOP_COMPLETE;
}

engine::Node* boneDisplay(engine::Armature* armature, const char* bone) {
    engine::Bone* b = armature ? armature->getBone(bone) : nullptr;
    return b ? b->getDisplayRenderNode() : nullptr;
}

void setBoneOpacity(engine::Armature* armature, const char* bone, int opacity) {
    // The cast keeps only the low eight bits, so callers must stay within 0 to 255; 256 would turn
    // into 0. A missing bone is passed over.
    if (engine::Node* display = boneDisplay(armature, bone))
        display->setOpacity(static_cast<uint8_t>(opacity));
}

// The wound under a potion bone ("wound_5_2" -> "wound_2"); empty for any other name.
std::string woundOf(const std::string& potion) {
    for (int i = 0; i < 3; ++i)
        if (potion == kPotionBones[i]) return kWoundBones[i];
    return std::string();
}

}  // namespace

CustomLevelLayer* Level5::create(int model) {
    return createLevel<Level5>(model);
}

Level5::Level5() {
    // The flag is static and would otherwise keep the result of an earlier visit. Each new entry
    // layer starts the group as finished, and a skipped scene lowers the flag.
    IsAllGameFinished = true;
}

Level5::~Level5() {
    auto* data = engine::ArmatureDataManager::getInstance();
    // The file name is empty if loadResourcesAsync was not run on this object, and then there is
    // no body data to remove.
    if (!m_bodyFile.empty()) data->removeArmatureFileInfo(m_bodyFile);
    for (const char* file : {kBigVialFile, kVial1File, kVial2File, kVial3File})
        data->removeArmatureFileInfo(file);
}

void Level5::loadResourcesAsync() {
    // The names are set first because both the removal and the loading below use m_bodyFile. Old
    // data is removed before new loads are queued, so the removal cannot hit what they bring in.
    m_bodyName = kBodyName;
    m_bodyFile = kBodyFile;
    auto* data = engine::ArmatureDataManager::getInstance();
    data->removeArmatureFileInfo(m_bodyFile);
    for (const char* file : {kBigVialFile, kVial1File, kVial2File, kVial3File})
        data->removeArmatureFileInfo(file);
    CustomLevelLayer::loadResourcesAsync();
    addImageAsync(kBackground, [](engine::Texture2D*) {});
    addImageAsync(kImagesTexture, [](engine::Texture2D* texture) {
        // The sheet's frames refer to the texture, so they are registered only when it has
        // arrived; a failed image adds no frames.
        if (texture) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kImagesSheet, texture);
    });
    addArmatureFileInfoAsync(m_bodyFile, this, &CustomLevelLayer::loadAmartureFileEnd);
    for (const char* file : {kBigVialFile, kVial1File, kVial2File, kVial3File})
        addArmatureFileInfoAsync(file, this, &CustomLevelLayer::loadAmartureFileEnd);
}

bool Level5::init() {
    if (!initWithUI(kLayoutFile)) return false;
    setBackground(kBackground);
    initModel();
    initToolPage();
    // Has to follow initToolPage, because it looks the tools up by name in the finished bar.
    initSpecialTools();
    return true;
}

void Level5::initModel() {
    // Covers a layer whose resources were not loaded through loadResourcesAsync, where the name
    // would still be empty.
    if (m_bodyName.empty()) m_bodyName = kBodyName;
    m_pBody = engine::Armature::create(m_bodyName);
    if (!m_pBody) {
        engine::log("Level5: the patient %s is not loaded; the scene has no patient", m_bodyName.c_str());
        return;
    }
    m_pBody->setName(m_bodyName);
    _G_SetPosition(m_pBody, 320, 300, BORDER_DESIGN, BORDER_BOTTOM);
    addToContentLayer(m_pBody, 0, engine::Node::INVALID_TAG);
    m_pBody->getAnimation()->play("calm");
    // The potion starts out invisible over each wound, and rubWound raises its opacity step by
    // step.
    for (const char* bone : kPotionBones) setBoneOpacity(m_pBody, bone, 0);
    if (engine::Node* circle = boneDisplay(m_pBody, "circle")) circle->setVisible(false);
}

void Level5::initToolPage() {
    m_pToolPageControl = makeToolBar(kToolsFile, "Level5", 20.f, engine::Node::INVALID_TAG, true, -200.f);
    if (!m_pToolPageControl) return;
    int index = 0;
    for (Tool* t : m_pToolPageControl->m_tools) {
        if (auto* tool = dynamic_cast<QZTool*>(t)) initToolDelegate(tool, index);
        ++index;
    }
}

void Level5::initSpecialTools() {
    if (QZTool* vial = getToolByName("vial")) vial->setClickLogicDown(true);
    QZTool* cotton = getToolByName("cottonBall");
    QZTool* tweezers = getToolByName("tweezers");
    // The cotton's picture in the bar is the tweezers' first target; entering it starts
    // pickUpCotton.
    if (tweezers && cotton && cotton->m_pNormalSprite) tweezers->bindNode(cotton->m_pNormalSprite);
}

// Finds a tool by its place in the bar, which still works after the tweezers are renamed. The
// callers take 0 as the vial, 1 as the cotton and 2 as the tweezers, so the order in the tools
// file matters. An index out of range or an entry of another type gives null.
QZTool* Level5::toolAt(int index) const {
    if (!m_pToolPageControl || index < 0 || index >= static_cast<int>(m_pToolPageControl->m_tools.size()))
        return nullptr;
    return dynamic_cast<QZTool*>(m_pToolPageControl->m_tools.at(index));
}

void Level5::onToolDown(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolDown(tool, point);
    if (!tool) return;
    // The name is taken by value, so it stays the same while the calls below act on the tool.
    const std::string name = tool->getName();
    if (name == "vial") {
        openPrescription(tool);
    } else if (name == "tweezers" || name == "tweezers_cotton") {
        dismissIndicator(name);
        AudioHelper::getInstance()->playSound(kClickSound);
    }
}

void Level5::onToolUp(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolUp(tool, point);
}

void Level5::onToolEnterRect(QZTool* tool, const std::string& /*rectName*/, const Vec2& /*point*/) {
    if (tool && tool->getName() == "tweezers") pickUpCotton(tool);
}

void Level5::onToolMoveInRect(QZTool* tool, const std::string& rectName, const Vec2& point) {
    // The name is copied because rubWound removes the rect it belongs to.
    if (tool && tool->getName() == "tweezers_cotton") rubWound(tool, std::string(rectName), point);
}

void Level5::openPrescription(QZTool* vial) {
    Level5_Prescriptives* popup = Level5_Prescriptives::create();
    if (!popup) {
        engine::log("Level5: the prescription pop-up cannot be made");
        return;
    }
    popup->setName("Level5_prescription");
    popup->setCloseCallback([this, vial](bool success) {
        // Closing without success changes nothing, so the vial can be pressed again. Only success
        // swaps the vial, marks it done and points to the tweezers.
        if (!success) return;
        changeVialToArmature(vial);
        setToolDoneWithoutImage(vial, true, true);
        skipCurrentTool();
        showIndicator("tweezers");
    });
    addToUILayer(popup, 0, engine::Node::INVALID_TAG);
    AudioHelper::getInstance()->playSound("Sounds/Level5/glass_bottle_click.mp3");
}

void Level5::changeVialToArmature(QZTool* vial) {
    vial->setVisible(false);
    if (m_pBigVial) m_pBigVial->removeFromParent();
    m_pBigVial = engine::Armature::create("big_vial");
    if (!m_pBigVial) {
        engine::log("Level5: the big vial is not loaded (%s)", kBigVialFile);
        return;
    }
    m_pBigVial->setName("Level5_big_vial");
    addToContentLayer(m_pBigVial, 100, engine::Node::INVALID_TAG);
    // The hidden tool still has its place in the bar, so its picture's centre can be used to put
    // the big vial exactly over it.
    m_pBigVial->setPosition(m_pContentLayer->convertToNodeSpace(level5::worldCentre(vial->m_pNormalSprite)));
    m_pBigVial->getAnimation()->play("Mana_Stone");
    // The names form a small chain. checkTweezers succeeding starts "tweezers", its end starts
    // "tweezers_2", and the end of that soaks the tool and goes back to "Mana_Stone". Ends of
    // "Mana_Stone" itself match no branch and are ignored.
    m_pBigVial->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature*, engine::MovementEventType type, const std::string& id) {
            if (!isEnd(type) || !m_pBigVial) return;
            if (id == "tweezers") {
                m_pBigVial->getAnimation()->play("tweezers_2");
            } else if (id == "tweezers_2") {
                updateTweezersTool();
                m_pBigVial->getAnimation()->play("Mana_Stone");
            }
        });
}

// Takes the tweezers out of the bar and gives the player a loose pair instead. The bar tool stays
// hidden until updateTweezersTool brings it back soaked.
void Level5::pickUpCotton(QZTool* tool) {
    dismissIndicator("");
    tool->setVisible(false);
    onToolUp(tool, Vec2::ZERO);
    ToolManager::getInstance()->toolExitUse();
    // The cotton must stop being a target, or the renamed tool would carry it along with the
    // wounds.
    tool->removeBoneRect(tool->getBoneName());
    setupTweezers();
    if (QZTool* cotton = toolAt(1)) cotton->stopAllActions();
    AudioHelper::getInstance()->playSound("Sounds/Level1/large_metal_clippers.mp3");
    // Without the big vial there is nothing to dip into, and without the loose tweezers nothing to
    // dip with: the cotton counts as soaked at once.
    if (!m_pBigVial || !m_pTweezers) {
        if (m_pTweezers) {
            m_pTweezers->removeFromParent();
            m_pTweezers = nullptr;
        }
        dismissIndicator("");
        updateTweezersTool();
    }
}

void Level5::setupTweezers() {
    if (m_pTweezers) m_pTweezers->removeFromParent();
    m_pTweezers = namespaceQZ::QZTouchableSprite::createWithSpriteFrameName("tweezers_U.png");
    if (!m_pTweezers) {
        engine::log("Level5: no loose tweezers picture; the cotton is soaked at once");
        return;
    }
    // The listeners capture this local pointer, since the member is set to null while the move
    // callback is still using the sprite.
    namespaceQZ::QZTouchableSprite* loose = m_pTweezers;
    loose->setName("Level5_loose_tweezers");
    add2ToolsLayer(loose, 200, engine::Node::INVALID_TAG);
    loose->setTouchEnable([loose](engine::Touch* touch,
                                  engine::Event*) { return level5::hitsNode(loose, touch->getLocation()); },
                          [this, loose](engine::Touch* touch, engine::Event*) {
                              // Moving by the touch's delta keeps the point where the player
                              // gripped the sprite; setting it to the touch itself would make it
                              // jump.
                              loose->setPosition(loose->getPosition() + touch->getDelta());
                              if (!checkTweezers()) return;
                              // The sprite is removed from inside its own listener: the dispatcher holds it
                              // until the callback returns.
                              m_pTweezers = nullptr;
                              loose->removeFromParent();
                              if (m_pBigVial) m_pBigVial->getAnimation()->play("tweezers");
                              dismissIndicator("");
                          },
                          nullptr, nullptr);
    QZTool* cotton = toolAt(1);
    // The pair starts 100 units above the cotton, or above the screen's centre when there is no
    // such tool.
    const Vec2 at = (cotton ? level5::worldCentre(cotton) : VisibleRect::center()) + Vec2(0, 100);
    loose->setPosition(m_pToolsLayer->convertToNodeSpace(at));
    if (QZTool* vial = toolAt(0)) {
        // The centre plus half the height is the vial's upper edge: a centre at y = 200 and a
        // height of 80 put the arrow at 240.
        const Vec2 above = level5::worldCentre(vial) + Vec2(0, vial->getContentSize().height / 2);
        showIndicator(m_pIndicatorLayer->convertToNodeSpace(above), DIRECTION_DOWN, "vial");
    }
}

bool Level5::checkTweezers() {
    if (!m_pTweezers || !m_pBigVial) return false;
    const engine::Rect vial = level5::boneWorldBox(m_pBigVial, "big_vial");
    // A box without width and height means the bone shows nothing yet. Testing it would compare
    // the tweezers with a mere point, so it counts as not reached.
    if (vial.size.width <= 0 && vial.size.height <= 0) return false;
    return level5::worldBox(m_pTweezers).intersectsRect(vial);
}

void Level5::updateTweezersTool() {
    QZTool* tool = toolAt(2);
    if (!tool) return;
    for (engine::Sprite* s : {tool->m_pNormalSprite, tool->m_pSelectSprite, tool->m_pUseSprite})
        if (s) s->setSpriteFrame(kSoakedTweezers);
    if (tool->m_pToolBean) {
        // The base name and the count stand for the three potion bones "wound_5_1" to "wound_5_3".
        // They are set before bindArmature, so that binding to the patient works with the new
        // target.
        tool->m_pToolBean->m_boneName = "wound_5";
        tool->m_pToolBean->m_iBoneCount = 3;
    }
    if (m_pBody) tool->bindArmature(m_pBody);
    // From here on the tool's moves go to rubWound, and entering a rect no longer leads to
    // pickUpCotton.
    tool->setName("tweezers_cotton");
    tool->removeChildByTag(kShadowTag);
    tool->setResponsePoint(Vec2(0.16f, 0.75f));

    // Shared by both ways to the end: called directly when there is no picture to fly, otherwise
    // after the flight.
    auto showTool = [this, tool]() {
        tool->setVisible(true);
        const Vec2 above = level5::worldCentre(tool) + Vec2(0, tool->getContentSize().height / 2);
        showIndicator(m_pIndicatorLayer->convertToNodeSpace(above), DIRECTION_DOWN, "tweezers_cotton");
    };
    auto* flying = engine::Sprite::createWithSpriteFrameName(kSoakedTweezers);
    if (!flying) {
        showTool();
        return;
    }
    flying->setName("Level5_flying_tweezers");
    flying->setAnchorPoint(Vec2(0.16f, 0.75f));
    add2ToolsLayer(flying, 200, engine::Node::INVALID_TAG);
    QZTool* vial = toolAt(0);
    const Vec2 from = (vial ? level5::worldCentre(vial) : level5::worldCentre(tool)) + Vec2(-20, 100);
    flying->setPosition(m_pToolsLayer->convertToNodeSpace(from));
    const engine::Size size = flying->getContentSize();
    // The goal is the upper left corner around the tool's centre: a picture of 100 by 60 ends 50
    // to the left and 30 up. Its anchor, equal to the tool's response point, lands there.
    const Vec2 to = level5::worldCentre(tool) + Vec2(-size.width / 2, size.height / 2);
    flying->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.5f, m_pToolsLayer->convertToNodeSpace(to)),
                                 engine::CallFunc::create([showTool, flying]() {
                                     // The bar tool is shown before the flying picture goes, so
                                     // the tweezers do not vanish in between.
                                     showTool();
                                     flying->removeFromParent();
                                 })));
}

void Level5::rubWound(QZTool* tool, const std::string& rectName, const Vec2& point) {
    const std::string wound = woundOf(rectName);
    // Rects other than the three potion bones have no wound and are ignored.
    if (wound.empty()) return;
    AudioHelper::getInstance()->playLoopSound("Sounds/Level5/swab.mp3", 1.5f, 2);
    engine::Bone* potion = m_pBody ? m_pBody->getBone(rectName) : nullptr;
    // Each move adds kPotionStep, and the wound is done only when the opacity reads exactly 255.
    const int opacity = showBone(potion, kPotionStep);
    // A missing potion bone counts as covered, so that the wound can still be done.
    if (opacity >= 0 && opacity != 255) return;
    if (opacity < 0) engine::log("Level5: no potion bone %s on the patient", rectName.c_str());
    AudioHelper::getInstance()->stopLoopSound();
    AudioHelper::getInstance()->playSound("Sounds/Level5/Magic zing.mp3");
    // Once covered, the potion and the wound below it fade away together, leaving healed skin.
    fadeBoneAuto(potion, 10, nullptr);
    fadeBoneAuto(m_pBody ? m_pBody->getBone(wound) : nullptr, 10, nullptr);
    // The rect is read before it is removed below, as its middle is where the particles appear.
    const engine::Rect r = tool->getBoneRect(rectName);
    level5::addParticle(m_pUILayer, "Levels/particles/creamparticles.plist", Vec2(r.getMidX(), r.getMidY()),
                        200);
    tool->removeBoneRect(rectName);
    dismissIndicator("");
    // The base handler is named directly, because this class's own onToolDown would also play the
    // click sound again.
    CustomLevelLayer::onToolDown(tool, point);
    // Only the rubbed wound's rect has been removed, so the others remain targets. The finish is
    // reached only on a true result.
    if (!setToolDoneWithoutImage(tool, false, true)) return;
    onToolUp(tool, point);
    // The cotton is used up without being marked done anywhere in this class, so the count for the
    // three tools is set outright.
    m_iDoneToolCount = 3;
    setGameFinish(false, 1.f);
}

void Level5::skip() {
    CustomLevelLayer::skip();
    // The framework's skip emptied the tools layer, the loose tweezers with it.
    m_pTweezers = nullptr;
    AudioHelper::getInstance()->stopLoopSound();
    // The flag is only ever lowered here, so a later finished scene cannot hide that this one was
    // left incomplete.
    if (!isGameFinish()) IsAllGameFinished = false;
    goTo1_2();
}

void Level5::goTo1_2() {
    // Potion and wounds are both made invisible, so the patient looks treated in the next scene
    // even if this one was skipped halfway.
    for (const char* bone : kPotionBones) setBoneOpacity(m_pBody, bone, 0);
    for (const char* bone : kWoundBones) setBoneOpacity(m_pBody, bone, 0);
    if (m_pBigVial) {
        m_pBigVial->removeFromParent();
        // The vial's animation callback checks this pointer, and pickUpCotton does too, so it must
        // not keep pointing at the removed armature.
        m_pBigVial = nullptr;
    }
    clearTool();
    Level5_2* next = Level5_2::create(this);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // The next layer becomes a sibling in the running scene, not a child, so hiding this layer
    // would not hide it.
    if (next && scene) scene->addChild(next);
}

void Level5::allGameEnd(engine::Ref* /*sender*/) {
    // The layer is shown before the ending because endGroup is given the patient that stands on
    // it.
    setVisible(true);
    backToMapScene1();
}

void Level5::backToMapScene1() {
    endGroup(kGroupEnd, IsAllGameFinished, m_pBody);
}
