// The tool steps of the injection: the hooks, the accelerometer handler and the plaster picker.
#include <cstddef>
#include <string>

#include "app/AudioHelper.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/Acceleration.h"
#include "engine/events/Touch.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "engine/ui/Button.h"
#include "levels/Level6/Level6.h"
#include "libs/AdapterScreen.h"
#include "libs/QZArmature.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolBean.h"
#include "libs/runtimetool/tool_core/ToolManager.h"

using engine::Vec2;

namespace {

// Shared by enterNeedle1 and uiButtonCallback, so a changed path alters the sound of both steps.
constexpr const char* kPlaceSound = "Sounds/Level1/place.mp3";
constexpr const char* kWetSwabFrame = "swab_U_2.png";
constexpr int kShadowTag = 12124;

// Goes through world space because the pictures, the tools and the arrows sit in different layers;
// callers pass the result to toSpace for the layer they need. A 100 x 40 node gives the local
// point (50, 20), which is then converted. A null node gives the zero point, so callers with a
// better fallback test the node first.
Vec2 worldCentre(const engine::Node* node) {
    if (!node) return Vec2::ZERO;
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2.f, size.height / 2.f));
}

// Asked before a sprite is made from a frame name or given one, so that a missing picture leads to
// a fallback or a skipped step at the call site.
bool frameExists(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->findSpriteFrame(name) != nullptr;
}

// Gives the tool's three pictures one sprite frame (nothing when the frame is missing).
void reskin(QZTool* tool, const std::string& frame) {
    if (!frameExists(frame)) {
        engine::log("Level6: no sprite frame %s for the tool %s", frame.c_str(), tool->getName().c_str());
        return;
    }
    for (engine::Sprite* sprite : {tool->m_pNormalSprite, tool->m_pSelectSprite, tool->m_pUseSprite})
        if (sprite) sprite->setSpriteFrame(frame);
}

// Takes the end of a loop as well as the end of a movement. wetSwab needs this: it plays
// "Animation2" without a loop argument, so the movement may report either event.
bool isEnd(engine::MovementEventType type) {
    return type == engine::MovementEventType::COMPLETE || type == engine::MovementEventType::LOOP_COMPLETE;
}

}  // namespace

// Picking a tool up is itself the whole action for the two bottles and the paste; for the other
// tools it only moves the arrows on. The base class runs first, even for a null tool, and the name
// is compared after that.
void Level6::onToolDown(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolDown(tool, point);
    if (!tool) return;
    const std::string name = tool->getName();
    if (name == "alcoholBottle") {
        // The bottle is not dragged anywhere: it is let go at once and its rectangle removed
        // before the skeleton takes its place.
        onToolUp(tool, Vec2::ZERO);
        tool->removeBoneRect(tool->getBoneName());
        changeBottlelToArmature(tool);
    } else if (name == "swab") {
        dismissIndicator("");
        // The arrow stands 10 points above the top edge of the swab's target rectangle, and 8
        // points left of its middle. A rectangle from x 100 to 200 with its top at 300 gives the
        // world point (142, 310).
        const engine::Rect r = tool->getBoneRect(tool->getBoneName());
        showIndicator(toSpace(m_pIndicatorLayer, Vec2(r.getMidX() - 8.f, r.getMaxY() + 10.f)), DIRECTION_DOWN,
                      "");
    } else if (name == "swab_cotton") {
        dismissIndicator("swab_cotton");
    } else if (name == "needle2") {
        dismissIndicator("");
        showIndicator(std::string("needle1"));
        // needle1 was disabled when the site became clean, so that needle2 had to be taken first.
        // It is enabled here because it is now the target.
        if (QZTool* needle1 = getToolByName("needle1")) needle1->setEnable(true);
    } else if (name == "bottle") {
        onToolUp(tool, Vec2::ZERO);
        tool->removeBoneRect(tool->getBoneName());
        showBottleToShake(tool);
    } else if (name == "paste") {
        // The choice of plaster continues in uiButtonCallback, which calls showPaste and hides
        // this box again. The tool is disabled here, so it cannot be picked up a second time while
        // the box is open.
        if (m_pItemBox) m_pItemBox->setVisible(true);
        dismissIndicator("");
        ToolManager::getInstance()->toolExitUse();
        tool->setEnable(false);
    }
}

void Level6::onToolUp(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolUp(tool, point);
}

// Reaching the target finishes the drag for the three tools handled here. "swab_cotton" is absent
// because it has to be rubbed over its target, which onToolMoveInRect handles.
void Level6::onToolEnterRect(QZTool* tool, const std::string& /*rectName*/, const Vec2& /*point*/) {
    if (!tool) return;
    const std::string name = tool->getName();
    if (name == "swab") {
        onToolUp(tool, Vec2::ZERO);
        tool->setVisible(false);
        ToolManager::getInstance()->toolExitUse();
        tool->removeBoneRect(tool->getBoneName());
        // Comes last because it starts the bottle's animation, at whose end the same tool returns
        // under the name "swab_cotton". The tool stays hidden until then.
        wetSwab(tool);
    } else if (name == "needle2") {
        enterNeedle1(tool);
    } else if (name == "needle") {
        enterBottle(tool);
    }
}

void Level6::onToolMoveInRect(QZTool* tool, const std::string& rectName, const Vec2& point) {
    // Passes a copy of the name: moveSwabCotton removes the rectangle with that name, and the copy
    // stays valid even if the caller's reference points into the removed entry.
    if (tool && tool->getName() == "swab_cotton") moveSwabCotton(tool, std::string(rectName), point);
}

// Replaces the tool's picture with an animated bottle at the same place. The tool counts as done
// only when "Animation1" ends, and the skeleton stays in m_pAlcoholBottle for wetSwab to use.
void Level6::changeBottlelToArmature(QZTool* tool) {
    m_pAlcoholBottle = engine::Armature::create("AlcoholBottle");
    if (!m_pAlcoholBottle) {
        // Without the bottle's skeleton the bottle counts as opened; the swab is wetted at once.
        engine::log("Level6: the alcohol bottle is not loaded (%s)", kAlcoholBottleFile);
        setToolDoneWithoutImage(tool, true, true);
        return;
    }
    tool->setVisible(false);
    m_pAlcoholBottle->setName("AlcoholBottle");
    m_pAlcoholBottle->setPosition(toSpace(m_pContentLayer, worldCentre(tool->m_pNormalSprite)));
    addToContentLayer(m_pAlcoholBottle, 100, 0);
    // The handler is set before play, so the end of the movement cannot be missed. It holds a
    // plain pointer to the tool, which must therefore outlive the animation.
    m_pAlcoholBottle->getAnimation()->setMovementEventCallFunc(
        [this, tool](engine::Armature*, engine::MovementEventType type, const std::string& movement) {
            if (isEnd(type) && movement == "Animation1") setToolDoneWithoutImage(tool, true, true);
        });
    m_pAlcoholBottle->getAnimation()->play("Animation1", -1, 0);
}

// Runs "Animation2" and then "Animation3" on the opened bottle, and only then turns the tool into
// the wet swab. Setting this handler replaces the one from changeBottlelToArmature. With no
// skeleton the swab changes at once, so the level can go on.
void Level6::wetSwab(QZTool* swab) {
    if (!m_pAlcoholBottle) {
        updateSwabTool(swab);
        return;
    }
    m_pAlcoholBottle->getAnimation()->setMovementEventCallFunc(
        [this, swab](engine::Armature*, engine::MovementEventType type, const std::string& movement) {
            // moveSwabCotton sets the pointer to null when it removes the bottle, so it is tested
            // on each event.
            if (!isEnd(type) || !m_pAlcoholBottle) return;
            if (movement == "Animation2") {
                m_pAlcoholBottle->getAnimation()->play("Animation3", -1, 0);
            } else if (movement == "Animation3") {
                updateSwabTool(swab);
                // The bottle's own swab and alcohol are hidden once the separate flying sprite
                // takes over; otherwise two swabs would be seen.
                setBoneVisible(m_pAlcoholBottle, "Alcohol", 0, false);
                setBoneVisible(m_pAlcoholBottle, "swab_U", 0, false);
            }
        });
    m_pAlcoholBottle->getAnimation()->play("Animation2");
}

// Turns the dry swab into the cleaning tool: new picture, the injection site as target and a new
// name. A temporary sprite then flies from the bottle to the swab's place, and the real tool shows
// only when it arrives.
void Level6::updateSwabTool(QZTool* swab) {
    reskin(swab, kWetSwabFrame);
    if (swab->m_pToolBean) swab->m_pToolBean->m_boneName = kSiteBone;
    swab->bindArmature(m_pBody);
    // The handlers choose by name, so from here on this tool takes the "swab_cotton" branches.
    // Renaming it without changing onToolDown, onToolMoveInRect and the indicator's name would
    // stop the cleaning step.
    swab->setName("swab_cotton");
    if (engine::Node* shadow = swab->getChildByTag(kShadowTag)) shadow->removeFromParent();
    swab->setResponsePoint(Vec2(0.1f, 0.85f));

    // Shared by both paths: it ends the flight, or runs at once when there is no picture to fly.
    // Leaving it out of either one would keep the swab hidden for good.
    auto arrive = [this, swab]() {
        swab->setVisible(true);
        showIndicator(toSpace(m_pIndicatorLayer, worldCentre(swab) + Vec2(0.f, 50.f)), DIRECTION_DOWN,
                      "swab_cotton");
    };
    engine::Sprite* flying =
        frameExists(kWetSwabFrame) ? engine::Sprite::createWithSpriteFrameName(kWetSwabFrame) : nullptr;
    if (!flying) {
        arrive();
        return;
    }
    QZTool* bottle = getToolByName("alcoholBottle");
    flying->setName("Level6_flying_swab");
    flying->setAnchorPoint(Vec2(0.1f, 0.85f));
    const Vec2 from = (bottle ? worldCentre(bottle) : worldCentre(swab)) + Vec2(-20.f, 100.f);
    flying->setPosition(toSpace(m_pToolsLayer, from));
    add2ToolsLayer(flying, 200, 0);
    const engine::Size& size = flying->getContentSize();
    // The anchor (0.1, 0.85) lies near the picture's top left corner, so the target is moved by
    // half the size towards that corner. For a 60 x 100 picture the anchor lands at (-30, +50)
    // from the swab's centre, which puts the picture's middle only 6 points left of it and 15
    // above.
    const Vec2 to = worldCentre(swab) + Vec2(-size.width / 2.f, size.height / 2.f);
    flying->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, toSpace(m_pToolsLayer, to)),
                                               engine::CallFunc::create(arrive),
                                               engine::RemoveSelf::create()));
}

// Called for each move inside the rectangle; showBone makes the bone a little more opaque and
// answers the opacity reached. An answer of 120 returns and waits for more rubbing, while 255 goes
// on to finish the step, as does a negative answer.
void Level6::moveSwabCotton(QZTool* tool, const std::string& rectName, const Vec2& /*point*/) {
    engine::Bone* bone = m_pBody ? m_pBody->getBone(rectName) : nullptr;
    const int opacity = showBone(bone, kCleanStep);
    // A bone without a display cannot be shown: it counts as clean.
    if (opacity >= 0 && opacity < 255) return;
    AudioHelper::getInstance()->stopLoopSound();
    tool->removeBoneRect(rectName);
    if (!setToolDoneWithoutImage(tool, true, true)) return;
    if (m_pAlcoholBottle) {
        // The layer holds the bottle, and this pointer only borrows it. It is cleared in the same
        // step so that later tests do not reach a removed node.
        m_pAlcoholBottle->removeFromParent();
        m_pAlcoholBottle = nullptr;
    }
    turnToolBar();
    // Sets the order of the next step: needle2 must be picked up before needle1 accepts anything,
    // and onToolDown enables needle1 at that point.
    if (QZTool* needle1 = getToolByName("needle1")) needle1->setEnable(false);
    if (QZTool* needle2 = getToolByName("needle2")) needle2->setEnable(true);
    switchTool(true);
    showIndicator(toSpace(m_pIndicatorLayer, Vec2(450.f, 270.f)), DIRECTION_DOWN, "needle2");
}

// Joins the two parts of the syringe: needle2 disappears and needle1 takes the picture of the
// complete one. The toolbar turns a second later, but the bottle is enabled at once.
void Level6::enterNeedle1(QZTool* tool) {
    onToolUp(tool, Vec2::ZERO);
    tool->setVisible(false);
    ToolManager::getInstance()->toolExitUse();
    tool->removeBoneRect(tool->getBoneName());
    if (QZTool* needle1 = getToolByName("needle1")) {
        reskin(needle1, "needle_1.png");
        // reskin changes only the tool's three pictures, so the child with this tag gets its
        // matching frame separately. The cast leaves it alone if it is not a sprite.
        if (auto* shadow = dynamic_cast<engine::Sprite*>(needle1->getChildByTag(kShadowTag)))
            if (frameExists("needle_S.png")) shadow->setSpriteFrame("needle_S.png");
    }
    // needle1 is never marked done: it is counted here, so that needle2 makes the count its own
    // place in the bar (tools before needle1 are all done by now).
    for (std::size_t i = 0; i < m_tools.size(); ++i)
        if (m_tools[i]->getName() == "needle1") m_iDoneToolCount = static_cast<int>(i) + 1;
    // Has to follow the loop. With needle1 at index 2 the loop sets the count to 3, and needle2 is
    // then counted on top of that; in the opposite order the loop would overwrite the count.
    setToolDoneWithoutImage(tool, true, true);
    runAction(engine::Sequence::create(engine::DelayTime::create(1.f),
                                       engine::CallFunc::create([this]() { turnToolBar(); })));
    if (QZTool* bottle = getToolByName("bottle")) bottle->setEnable(true);
    AudioHelper::getInstance()->playSound(kPlaceSound);
}

// Puts a free sprite in place of the bottle tool and moves it to the shaking spot in one second.
// The sprite outlives the shaking: onBottleShaked makes it the needle's target, and showNeedle
// reads its position and removes it.
void Level6::showBottleToShake(QZTool* tool) {
    tool->setVisible(false);
    if (frameExists("bottle_U.png")) {
        m_pShakeBottle = engine::Sprite::createWithSpriteFrameName("bottle_U.png");
    } else {
        engine::log("Level6: no sprite frame bottle_U.png; the vial shows as a plain box");
        m_pShakeBottle = engine::Sprite::create();
        // A sprite without a picture has no size of its own. The box gives it one, which
        // worldCentre and the centring of the child pictures rely on.
        m_pShakeBottle->setTextureRect(engine::Rect(0.f, 0.f, 80.f, 120.f));
    }
    m_pShakeBottle->setName("Level6_shake_bottle");
    m_pShakeBottle->setPosition(toSpace(m_pToolsLayer, worldCentre(tool->m_pNormalSprite)));
    add2ToolsLayer(m_pShakeBottle, 50, 0);
    // x counts from the design area and y from the visible bottom edge. With a design offset of 40
    // points the window x is 360.
    const Vec2 spot = toSpace(m_pToolsLayer, _G_GetPosition(320, 400, BORDER_DESIGN, BORDER_BOTTOM));
    engine::Sprite* bottle = m_pShakeBottle;
    auto arrived = engine::CallFunc::create([this, bottle]() {
        const engine::Size& size = bottle->getContentSize();
        const Vec2 middle(size.width / 2.f, size.height / 2.f);
        m_pShakeDevice =
            frameExists("IPAD.png") ? engine::Sprite::createWithSpriteFrameName("IPAD.png") : nullptr;
        if (m_pShakeDevice) {
            m_pShakeDevice->setName("Level6_shake_device");
            m_pShakeDevice->setPosition(middle);
            m_pShakeDevice->setRotation(-30.f);
            bottle->addChild(m_pShakeDevice);
            // Starts at -30 degrees, turns by 60 to +30 and back again, so each cycle of 1.2
            // seconds ends where it began and the endless repeat does not drift.
            auto* rock = engine::RotateBy::create(0.6f, 60.f);
            m_pShakeDevice->runAction(
                engine::RepeatForever::create(engine::Sequence::create(rock, rock->reverse())));
        }
        m_pShakeTitle = frameExists("title_shake.png")
                            ? engine::Sprite::createWithSpriteFrameName("title_shake.png")
                            : nullptr;
        if (m_pShakeTitle) {
            m_pShakeTitle->setName("Level6_shake_title");
            m_pShakeTitle->setPosition(middle + Vec2(0.f, -200.f));
            bottle->addChild(m_pShakeTitle);
        }
        // The old sample is dropped before arming, so the first reading after arrival is not
        // compared with one from an earlier time. Arming only here also means that shaking during
        // the flight has no effect.
        m_bHasPreviousSample = false;
        m_bShakeArmed = true;
    });
    m_pShakeBottle->runAction(engine::Sequence::create(engine::MoveTo::create(1.f, spot), arrived));
}

// Detects a shake from the change between two successive samples, so the steady pull of gravity
// cancels out. The first sample after arming is compared with itself and gives d = 0.
void Level6::onAcceleration(engine::Acceleration* acceleration, engine::Event* /*event*/) {
    if (!m_bShakeArmed || !acceleration) return;
    const double sample[3] = {acceleration->x, acceleration->y, acceleration->z};
    if (!m_bHasPreviousSample) {
        for (int i = 0; i < 3; ++i) m_previous[i] = sample[i];
        m_bHasPreviousSample = true;
    }
    double d = 0.0;
    // d is the squared distance, with no root taken, so kShakeThreshold is on the squared scale
    // too. From (0, 0, -1) to (1, 2, -1) d is 1 + 4 + 0 = 5.
    for (int i = 0; i < 3; ++i) d += (sample[i] - m_previous[i]) * (sample[i] - m_previous[i]);
    // Stored even when the change is too small, so a slow tilt is not added up into a shake.
    for (int i = 0; i < 3; ++i) m_previous[i] = sample[i];
    if (d <= kShakeThreshold) return;
    if (m_pShakeBottle) {
        // Each move is followed by its reverse, so after three rounds, 1.2 seconds in all, the
        // bottle is back where it started.
        auto* jiggle = engine::MoveBy::create(0.2f, Vec2(15.f, 15.f));
        m_pShakeBottle->runAction(
            engine::Repeat::create(engine::Sequence::create(jiggle, jiggle->reverse()), 3));
    }
    onBottleShaked();
}

// Ends the shaking step and prepares the needle. The device and the title are children of the
// bottle sprite and are removed one by one, because the bottle itself must stay as the needle's
// target.
void Level6::onBottleShaked() {
    disarmShake();
    if (m_pShakeDevice) {
        m_pShakeDevice->removeFromParent();
        m_pShakeDevice = nullptr;
    }
    if (m_pShakeTitle) {
        m_pShakeTitle->removeFromParent();
        m_pShakeTitle = nullptr;
    }
    if (QZTool* needle = getToolByName("needle")) {
        if (needle->m_pToolBean) needle->m_pToolBean->m_boneName = "bottle";
        needle->bindNode(m_pShakeBottle);
    }
    if (QZTool* bottle = getToolByName("bottle")) setToolDoneWithoutImage(bottle, true, true);
}

void Level6::enterBottle(QZTool* tool) {
    onToolUp(tool, Vec2::ZERO);
    tool->setVisible(false);
    ToolManager::getInstance()->toolExitUse();
    tool->removeBoneRect(tool->getBoneName());
    showNeedle(tool);
}

// Replaces the bottle and the needle tool with the animated syringe, which then runs on movement
// ends and taps. The tool stays hidden until the injection is over, or returns at once when the
// skeleton is missing.
void Level6::showNeedle(QZTool* tool) {
    // Read before the bottle is removed below. The fallback is the same place worked out from the
    // design: 320 + 105 = 425, at height 400.
    const Vec2 at = m_pShakeBottle
                        ? m_pShakeBottle->getPosition() + Vec2(105.f, 0.f)
                        : toSpace(m_pToolsLayer, _G_GetPosition(425, 400, BORDER_DESIGN, BORDER_BOTTOM));
    if (m_pShakeBottle) {
        m_pShakeBottle->removeFromParent();
        m_pShakeBottle = nullptr;
    }
    m_iNeedleStep = 0;
    m_pNeedle = namespaceQZ::QZArmature::create("needletube_2");
    if (!m_pNeedle) {
        // Without the syringe's skeleton the injection counts as given.
        engine::log("Level6: the syringe is not loaded (%s)", kNeedleFile);
        tool->setVisible(true);
        if (setToolDoneWithoutImage(tool, true, true)) turnToolBar();
        return;
    }
    m_pNeedle->setName("needletube_2");
    m_pNeedle->setPosition(at);
    add2ToolsLayer(m_pNeedle, 50, 0);
    m_pNeedle->getAnimation()->setMovementEventCallFunc(
        [this, tool](engine::Armature*, engine::MovementEventType type, const std::string& movement) {
            // All four syringe movements are played with loop 0, so a plain COMPLETE marks the end
            // of each. "injection" closes the whole step here; the others go to onNeedleMovement.
            if (type != engine::MovementEventType::COMPLETE) return;
            if (movement == "injection") {
                if (m_pNeedle) {
                    m_pNeedle->removeFromParent();
                    m_pNeedle = nullptr;
                }
                m_iNeedleStep = 0;
                playBody("calm");
                if (setToolDoneWithoutImage(tool, true, true)) turnToolBar();
                tool->setVisible(true);
                return;
            }
            onNeedleMovement(movement);
        });
    m_pNeedle->setTouchEnable([this](engine::Touch* touch, engine::Event*) { return onNeedleTouch(touch); },
                              nullptr, nullptr, nullptr);
    m_pNeedle->getAnimation()->play("rotate", -1, 0);
}

// Moves the syringe on when a movement ends. m_iNeedleStep is 0 while "rotate" plays, 1 while
// waiting for the first tap, 2 during "RP" and "rotate_2", 3 while waiting for the second tap and
// 4 during the injection. onNeedleTouch makes the changes from 1 to 2 and from 3 to 4.
void Level6::onNeedleMovement(const std::string& movement) {
    if (!m_pNeedle) return;
    // Arrow points are given in the tools layer's space, like the needle's position.
    auto arrowAt = [this](const Vec2& offset, Direction direction) {
        const Vec2 world = m_pToolsLayer
                               ? m_pToolsLayer->convertToWorldSpace(m_pNeedle->getPosition() + offset)
                               : m_pNeedle->getPosition() + offset;
        showIndicator(toSpace(m_pIndicatorLayer, world), direction, "");
    };
    if (movement == "rotate") {
        m_iNeedleStep = 1;
        arrowAt(Vec2(-150.f, 220.f), DIRECTION_UP);
    } else if (movement == "RP") {
        engine::Node* site = siteDisplay();
        const Vec2 world =
            (site ? worldCentre(site) : _G_GetPosition(320, 600, BORDER_DESIGN, BORDER_BOTTOM)) +
            Vec2(210.f, -120.f);
        // The move to the injection site happens between "RP" and "rotate_2", so no movement is
        // playing while the position jumps.
        m_pNeedle->setPosition(toSpace(m_pToolsLayer, world));
        m_pNeedle->getAnimation()->play("rotate_2", -1, 0);
    } else if (movement == "rotate_2") {
        m_iNeedleStep = 3;
        playBody("sad");
        m_pNeedle->getAnimation()->play("injection", -1, 0);
        // Paused right after play, so "injection" is loaded but held at its start until the second
        // tap resumes it.
        m_pNeedle->getAnimation()->pause();
        arrowAt(Vec2(-80.f, 260.f), DIRECTION_LEFT_DOWN);
        AudioHelper::getInstance()->playSound("Sounds/Public/hurt.mp3");
    }
}

// A tap counts only on the display of kNeedleTapBone. It answers true there in every step, but
// only steps 1 and 3 react; raising the step at once keeps a second quick tap from starting the
// movement again.
bool Level6::onNeedleTouch(engine::Touch* touch) {
    if (!m_pNeedle || !touch) return false;
    engine::Bone* bone = m_pNeedle->getBone(kNeedleTapBone);
    engine::Node* display = bone ? bone->getDisplayRenderNode() : nullptr;
    if (!namespaceQZ::QZArmature::isPointInNode(display, touch->getLocation())) return false;
    if (m_iNeedleStep == 1) {
        m_iNeedleStep = 2;
        m_pNeedle->getAnimation()->play("RP", -1, 0);
        dismissIndicator("");
    } else if (m_iNeedleStep == 3) {
        m_iNeedleStep = 4;
        m_pNeedle->getAnimation()->resume();
        dismissIndicator("");
    }
    return true;
}

void Level6::uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        for (std::size_t i = 0; i < m_itemButtons.size(); ++i) {
            // The button's index selects the plaster picture, so the order of m_itemButtons must
            // match the file numbers. Other senders, and events other than ENDED, fall through to
            // the base class.
            if (m_itemButtons[i].get() != sender) continue;
            showPaste(static_cast<int>(i));
            AudioHelper::getInstance()->playSound(kPlaceSound);
            if (m_pItemBox) m_pItemBox->setVisible(false);
            return;
        }
    }
    CustomLevelLayer::uiButtonCallback(sender, type);
}

// Puts the chosen plaster on the site and ends the level half a second later. A missing picture is
// only logged, so the level can still end.
void Level6::showPaste(int index) {
    QZTool* tool = getToolAt(static_cast<std::size_t>(m_iCurrentTool));
    // File numbers start at 1: index 0 gives "woundplast2_U1_1.png".
    const std::string file =
        "Levels/Level6/woundplast2_U" + std::to_string(index + 1) + "_" + std::to_string(index + 1) + ".png";
    if (auto* plaster = engine::Sprite::create(file)) {
        plaster->setName("Level6_plaster");
        addToContentLayer(plaster, 50, 0);
        plaster->setScale(0.8f);
        engine::Node* site = siteDisplay();
        const Vec2 world =
            (site ? worldCentre(site) : _G_GetPosition(320, 600, BORDER_DESIGN, BORDER_BOTTOM)) +
            Vec2(10.f, 0.f) + Vec2(5.f, -10.f);
        plaster->setPosition(toSpace(m_pContentLayer, world));
        // Made after the plaster has its position, because worldCentre reads that position to
        // place the particles.
        if (auto* cream = engine::ParticleSystemQuad::create("Levels/particles/creamparticles.plist")) {
            cream->setPosition(toSpace(m_pUILayer, worldCentre(plaster)));
            addToUILayer(cream, 200, 0);
        }
    } else {
        engine::log("Level6: no plaster picture %s", file.c_str());
    }
    if (tool) {
        tool->removeBoneRect(tool->getBoneName());
        tool->setEnable(false);
    }
    runAction(
        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([this, tool]() {
                                     // Without a tool the level still ends; with one, the end
                                     // waits for setToolDoneWithoutImage to answer true.
                                     if (tool && !setToolDoneWithoutImage(tool, false, true)) return;
                                     setGameFinish(false, 0.5f);
                                     IsAllGameFinished = true;
                                 })));
}
