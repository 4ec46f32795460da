// The tool steps of the chest surgery's first scene.
#include "app/AudioHelper.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "levels/Level1/Level1.h"
#include "libs/AdapterScreen.h"
#include "libs/QZArmature.h"
#include "libs/TouchUtils.h"
#include "libs/VisibleRect.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"

using engine::Vec2;

namespace {

constexpr const char* kPlungerPop = "Sounds/Level1/plunger_pop_1.mp3";
constexpr const char* kPlaceSound = "Sounds/Level1/place.mp3";
// These names must match the literals in Level1::hideHeartAndMark, which hides the same two bones.
constexpr const char* kHeartBone = "heart";
constexpr const char* kMarkBone = "syringe_0";
// Frame of the lash's snip at which it waits for the finger.
constexpr int kLashWaitFrame = 15;
// Frame of "default_cut" from which the cut shows.
constexpr int kCutStartFrame = 10;

Vec2 rectCenter(const engine::Rect& r) {
    return Vec2(r.getMidX(), r.getMidY());
}

// Gives null when the armature or the bone is missing, so a caller that uses the node directly has
// to check it first.
engine::Node* boneDisplay(engine::Armature* armature, const std::string& name) {
    engine::Bone* bone = armature ? armature->getBone(name) : nullptr;
    return bone ? bone->getDisplayRenderNode() : nullptr;
}

// A node's position is given in its parent's space, so the parent converts it; without a parent it
// is taken as it is. The result is the node's anchor point, not its middle: for the plate,
// anchored at (0.5, 1), it is the middle of the top edge.
Vec2 worldPosition(const engine::Node* node) {
    const engine::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// Unlike worldPosition this ignores the anchor: a node of 80 x 40 gives the world place of its
// local point (40, 20).
Vec2 worldCenter(const engine::Node* node) {
    const engine::Size& s = node->getContentSize();
    return node->convertToWorldSpace(Vec2(s.width / 2.f, s.height / 2.f));
}

// One beat grows to 1.2 times the size in 0.3 s and shrinks back in another 0.3 s. Stopping it
// midway leaves the node at some size in between, so whoever stops it for good must reset the
// scale, as tapDefibrillator does.
engine::ActionInterval* pulse() {
    auto* grow = engine::ScaleBy::create(0.3f, 1.2f);
    auto* forever = engine::RepeatForever::create(engine::Sequence::create(grow, grow->reverse()));
    forever->setTag(CustomLevelLayer::PULSE_ACTION_TAG);
    return forever;
}

}  // namespace

// Adds the hints for the tool just picked up to the framework's handling. The bottle calls
// setupPlate on every pick-up, which does nothing once the plate exists.
void Level1::onToolDown(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolDown(tool, point);
    if (!tool) return;
    const std::string& name = tool->getName();
    if (name == "bbstethoscope") {
        dismissIndicator("");
        setBoneVisible(m_pBody, kHeartBone, 0, true);
    } else if (name == "bottle") {
        AudioHelper::getInstance()->playSound(kPlungerPop);
        setupPlate();
    } else if (name == "syringe") {
        dismissIndicator("");
        AudioHelper::getInstance()->playSound(kPlungerPop);
        setBoneVisible(m_pBody, kMarkBone, 0, true);
    }
}

// Also reached from the steps through releaseTool, so the mark disappears both when the finger
// lifts and when the syringe reaches its target. The heart is hidden in enterStethoscope instead.
void Level1::onToolUp(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolUp(tool, point);
    if (tool && tool->getName() == "syringe") setBoneVisible(m_pBody, kMarkBone, 0, false);
}

// The steps start when a tool enters a rectangle, so moving about inside one does nothing here.
void Level1::onToolMoveInRect(QZTool*, const std::string&, const Vec2&) {}

// Picks the step by the tool's name; a tool with another name has no step in this scene.
void Level1::onToolEnterRect(QZTool* tool, const std::string& rectName, const Vec2& /*point*/) {
    if (!tool) return;
    // The steps remove the rectangle they were called for: keep a copy of its name.
    const std::string rect = rectName;
    const std::string& name = tool->getName();
    if (name == "scissors") {
        enterScissors(tool, rect);
    } else if (name == "bbstethoscope") {
        enterStethoscope(tool, rect);
    } else if (name == "bottle") {
        enterBottle(tool, rect);
    } else if (name == "syringe") {
        enterSyringe(tool, rect);
    } else if (name == "oxygen") {
        enterOxygen(tool, rect);
    }
}

// The rectangle is gone afterwards, so a caller that needs its place must read it first, as
// enterSyringe does.
void Level1::releaseTool(QZTool* tool, const std::string& rectName) {
    onToolUp(tool, Vec2::ZERO);
    ToolManager::getInstance()->toolExitUse();
    tool->setVisible(false);
    tool->removeBoneRect(rectName);
}

// Swaps the scissors for the lash, which the finger then drags down through moveLash until
// finishScissors ends the step. The lash is made only while there is none, so entering again with
// a lash in place merely puts the tool away.
void Level1::enterScissors(QZTool* tool, const std::string& rectName) {
    onToolUp(tool, Vec2::ZERO);
    const engine::Rect r = tool->getBoneRect(rectName);
    const bool first = m_pLash == nullptr;
    if (first) m_pLash = namespaceQZ::QZArmature::create("lash");
    if (first && m_pLash) {
        m_pLash->setName("Level1_lash");
        // With the rectangle's middle at (320, 700) the lash is placed at (500, 710) and the
        // indicator at (380, 710).
        const Vec2 world(r.getMidX() + 180, r.getMidY() + 10);
        m_pLash->setPosition(toTools(world));
        add2ToolsLayer(m_pLash, 200, 0);
        m_pLash->getAnimation()->play("Animation1");
        m_pLash->getAnimation()->gotoAndPause(kLashWaitFrame);
        showIndicator(toIndicator(world + Vec2(-120, 0)), DIRECTION_DOWN, "");
        m_bLashActive = true;
        m_pLash->setTouchEnable(
            [this](engine::Touch* touch, engine::Event*) {
                // A touch counts only while the cut is open and only on the bone "scissors_3";
                // returning false leaves the touch unclaimed, so no strokes follow from it.
                if (!m_bLashActive || !m_pLash) return false;
                if (!TouchUtils::checkTouchInNode(touch, boneDisplay(m_pLash, "scissors_3"))) return false;
                // The snipping runs while the finger is down and is paused when it lifts, so the
                // sound is played only when the movement starts up again.
                if (m_pLash->getAnimation()->isPause()) {
                    m_pLash->getAnimation()->resume();
                    AudioHelper::getInstance()->playSound("Sounds/Level1/scissor.mp3");
                }
                return true;
            },
            [this, tool](engine::Touch* touch, engine::Event*) { moveLash(tool, touch->getDelta().y); },
            [this](engine::Touch*, engine::Event*) {
                if (m_pLash) m_pLash->getAnimation()->pause();
            },
            nullptr);
    }
    tool->setVisible(false);
    tool->removeBoneRect(tool->getBoneName());
    ToolManager::getInstance()->toolExitUse();
    if (first && !m_pLash) {
        // Without the lash the cut cannot be dragged: the chest opens at once.
        engine::log("Level1: the lash is not loaded (%s); the chest opens at once", kLashFile);
        // This has to come after the tool was hidden above, because finishScissors shows it again.
        finishScissors(tool);
    }
}

// Adds up the downward strokes and drives the cut from the sum. Strokes of -60, +30 and -50 give
// 110, which is past 100, so the cut starts to show; a further -90 makes 200 and ends the step.
void Level1::moveLash(QZTool* tool, float dy) {
    // Only downward strokes cut, and only their vertical part counts.
    if (dy > 0.f || !m_pLash || !m_bLashActive) return;
    engine::RefPtr<namespaceQZ::QZArmature> hold(m_pLash);  // the cut may remove the lash
    m_pLash->setPosition(m_pLash->getPosition() + Vec2(0, dy));
    m_fLashDragSum += -dy;
    // The movement's name is checked so that later strokes do not start the cut afresh. One stroke
    // of 200 or more passes both thresholds in the same call.
    if (m_fLashDragSum >= kLashCutLength / 2.f && m_pBody &&
        m_pBody->getAnimation()->getCurrentMovementID() != "default_cut") {
        m_pBody->getAnimation()->play("default_cut", -1, 0);
        m_pBody->getAnimation()->gotoAndPlay(kCutStartFrame);
    }
    if (m_fLashDragSum >= kLashCutLength) finishScissors(tool);
}

// Ends the cut, whether it was dragged or the lash was missing. The flag and the sum are cleared
// before the lash is removed, so that a late stroke finds the step closed. The defibrillator
// follows even when the tool bar is not turned in.
void Level1::finishScissors(QZTool* tool) {
    dismissIndicator("");
    m_bLashActive = false;
    m_fLashDragSum = 0.f;
    tool->setVisible(true);
    tool->setEnable(false);
    if (m_pLash) {
        m_pLash->removeFromParent();
        m_pLash = nullptr;
    }
    playBody("default_2");
    hideHeartAndMark();
    if (setToolDoneWithoutImage(tool, false, true)) turnToolBarIn(0.5f);
    showDefibrillator(tool);
}

void Level1::showDefibrillator(QZTool* /*scissors*/) {
    QZTool* stethoscope = getToolByName("bbstethoscope");
    // Hidden so that the stethoscope cannot be taken before the defibrillator is done;
    // endDefibrillator shows it again.
    if (stethoscope) stethoscope->setVisible(false);
    if (!m_pDefibrillator) {
        // Without the instrument its step counts as given, so the scene goes on.
        engine::log("Level1: no defibrillator; its step ends at once");
        endDefibrillator();
        return;
    }
    // An earlier pulse is stopped first, since two running at once would scale the instrument
    // together.
    m_pDefibrillator->stopActionByTag(PULSE_ACTION_TAG);
    m_pDefibrillator->runAction(pulse());
    m_iDefibrillatorTaps = 0;
    m_iDefibrillatorReady = 1;
    m_pDefibrillator->setTouchEnable(
        [this](engine::Touch* touch, engine::Event*) { return tapDefibrillator(touch->getLocation()); },
        nullptr, nullptr, nullptr);
    // The movement has been paused since initSpecialTools, so it completes only after the second
    // tap has resumed it. The end is put off by 0.5 s through runStep, which also keeps the
    // defibrillator from being removed inside its own callback.
    m_pDefibrillator->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature*, engine::MovementEventType type, const std::string&) {
            if (type != engine::MovementEventType::COMPLETE) return;
            runStep(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                             engine::CallFunc::create([this]() { endDefibrillator(); })));
        });
}

// Two taps on the paddle do the step. The first (count 0) moves the instrument to the body and the
// second (count 1) fires it; from count 2 on taps are refused. So are taps during the move, while
// the ready flag is 0, which lasts 0.6 s.
bool Level1::tapDefibrillator(const Vec2& world) {
    if (!m_pDefibrillator || m_iDefibrillatorTaps > 1 || !m_iDefibrillatorReady) return false;
    engine::Node* paddle = boneDisplay(m_pDefibrillator, "defibrillator_1");
    if (!namespaceQZ::QZArmature::isPointInNode(paddle, world)) return false;
    if (m_iDefibrillatorTaps == 0) {
        m_iDefibrillatorReady = 0;
        m_pDefibrillator->stopActionByTag(PULSE_ACTION_TAG);
        // The stopped pulse may have left the instrument anywhere up to 1.2 times its size.
        m_pDefibrillator->setScale(1.f);
        const Vec2 body =
            m_pBody ? worldPosition(m_pBody) : _G_GetPosition(kBodyX, kBodyY, BORDER_DESIGN, BORDER_BOTTOM);
        // The target is converted from world to tools-layer space: a body at (320, 700) gives the
        // world point (200, 450).
        m_pDefibrillator->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.1f), engine::MoveTo::create(0.5f, toTools(body + Vec2(-120, -250))),
            engine::CallFunc::create([this]() {
                if (!m_pDefibrillator) return;
                // The paddle's place is read only now, after the move, so the indicator points at
                // where it has come to rest.
                if (engine::Node* p = boneDisplay(m_pDefibrillator, "defibrillator_1"))
                    showIndicator(toIndicator(worldCenter(p)), DIRECTION_DOWN, "");
                // Set even when the paddle was not found and no indicator is shown; otherwise the
                // second tap would stay locked.
                m_iDefibrillatorReady = 1;
            })));
        AudioHelper::getInstance()->playSound("Sounds/Level3/defibriStarting.mp3");
    } else {
        dismissIndicator("");
        m_pDefibrillator->getAnimation()->resume();
        AudioHelper::getInstance()->playSound("Sounds/Level3/defibriSnap.mp3");
    }
    ++m_iDefibrillatorTaps;
    return true;
}

// Reached after the animation, or directly from showDefibrillator when there is no instrument, so
// both ways go on identically.
void Level1::endDefibrillator() {
    if (m_pDefibrillator) {
        m_pDefibrillator->removeFromParent();
        m_pDefibrillator = nullptr;
    }
    // The defibrillator is not one of the bar's tools and does not pass through
    // setToolDoneWithoutImage, so its step is counted here by hand.
    ++m_iDoneToolCount;
    AudioHelper::getInstance()->playSound("Sounds/Public/done.mp3");
    switchTool(true);
    if (QZTool* stethoscope = getToolByName("bbstethoscope")) stethoscope->setVisible(true);
}

// Shows the chest piece and the listening animation in place of the tool. The step ends 1 s after
// the animation completes, or 1 s from now when there is no animation.
void Level1::enterStethoscope(QZTool* tool, const std::string& rectName) {
    setBoneVisible(m_pBody, kHeartBone, 0, false);
    // Read before the rectangle is removed at the end of the method, since both pictures are
    // placed by it.
    const engine::Rect r = tool->getBoneRect(rectName);
    engine::Sprite* chestPiece = engine::Sprite::createWithSpriteFrameName("bbstethoscope_1.png");
    if (chestPiece) {
        chestPiece->setName("Level1_chest_piece");
        chestPiece->setAnchorPoint(Vec2(0.45f, 0.95f));
        chestPiece->setPosition(toTools(rectCenter(r)));
        add2ToolsLayer(chestPiece, 200, 0);
    }
    // Keeps the chest piece alive for the delayed callbacks; it is null when the picture is
    // missing, which finishStethoscope allows for.
    engine::RefPtr<engine::Node> piece(chestPiece);
    auto* stethoscope = engine::Armature::create("stethoscope");
    if (stethoscope) {
        stethoscope->setName("Level1_stethoscope");
        stethoscope->setPosition(toTools(Vec2(r.getMidX() + 150, r.getMidY())));
        add2ToolsLayer(stethoscope, 200, 0);
        // The animation is set going and paused further down, then resumed here after 0.2 s
        // together with the heartbeat sound. The action belongs to the stethoscope, so the
        // captured pointer is not used beyond its life.
        stethoscope->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.2f), engine::CallFunc::create([stethoscope]() {
                stethoscope->getAnimation()->resume();
                AudioHelper::getInstance()->playSound("Sounds/Level1/heart.mp3");
            })));
        stethoscope->getAnimation()->setMovementEventCallFunc(
            [this, tool, piece](engine::Armature* armature, engine::MovementEventType type,
                                const std::string&) {
                if (type != engine::MovementEventType::COMPLETE) return;
                // Holds the armature through the 1 s wait, so that finishStethoscope still gets a
                // live node to remove.
                engine::RefPtr<engine::Node> listener(armature);
                runStep(engine::Sequence::create(engine::DelayTime::create(1.f),
                                                 engine::CallFunc::create([this, tool, piece, listener]() {
                                                     finishStethoscope(tool, piece.get(), listener.get());
                                                 })));
            });
        stethoscope->getAnimation()->play("Animation1", -1, 0);
        stethoscope->getAnimation()->pause();
    } else {
        // Without the animation the listening lasts as long as its wait.
        engine::log("Level1: the stethoscope is not loaded (%s)", kStethoscopeFile);
        runStep(engine::Sequence::create(engine::DelayTime::create(1.f),
                                         engine::CallFunc::create([this, tool, piece]() {
                                             finishStethoscope(tool, piece.get(), nullptr);
                                         })));
    }
    tool->setVisible(false);
    tool->removeBoneRect(tool->getBoneName());
    onToolUp(tool, Vec2::ZERO);
    ToolManager::getInstance()->toolExitUse();
}

// Either node may be null when its picture or skeleton was missing; the tool is brought back and
// marked done all the same.
void Level1::finishStethoscope(QZTool* tool, engine::Node* chestPiece, engine::Node* stethoscope) {
    tool->setVisible(true);
    if (chestPiece) chestPiece->removeFromParent();
    if (stethoscope) stethoscope->removeFromParent();
    if (setToolDoneWithoutImage(tool, true, true)) turnToolBarIn(0.5f);
}

void Level1::setupPlate() {
    // When the picture is missing the pointer stays null, so the next pick-up of the bottle tries
    // again.
    if (m_pPlate) return;
    m_pPlate = engine::Sprite::createWithSpriteFrameName("Small_plates.png");
    if (!m_pPlate) {
        engine::log("Level1: no Small_plates.png; the bottle has nowhere to go");
        return;
    }
    m_pPlate->setName("Level1_plate");
    // With its top edge as the anchor and the visible bottom as its place, the plate starts wholly
    // below the screen and slides up into view.
    m_pPlate->setAnchorPoint(Vec2(0.5f, 1.f));
    m_pPlate->setPosition(m_pContentLayer ? m_pContentLayer->convertToNodeSpace(VisibleRect::bottom())
                                          : VisibleRect::bottom());
    addToContentLayer(m_pPlate, 99, 0);
    const Vec2 body =
        m_pBody ? m_pBody->getPosition() : _G_GetPosition(kBodyX, kBodyY, BORDER_DESIGN, BORDER_BOTTOM);
    engine::Sprite* plate = m_pPlate;
    // A body at (320, 700) brings the plate to (320, 400).
    m_pPlate->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.4f, body + Vec2(0, -300)), engine::CallFunc::create([this, plate]() {
            plate->setLocalZOrder(99);
            showIndicator(toIndicator(worldPosition(plate) + Vec2(-20, 30)), DIRECTION_DOWN, "");
            // The bottle gets its target only when the slide has ended, so it cannot be set down
            // on a moving plate. The call relies on the bottle being third in the bar, at index 2.
            if (QZTool* bottle = getToolAt(2)) bottle->addNodeRect(plate, "plate");
        })));
}

void Level1::enterBottle(QZTool* tool, const std::string& rectName) {
    releaseTool(tool, rectName);
    if (setToolDoneWithoutImage(tool, true, true)) {
        engine::Sprite* bottle = m_pPlate ? engine::Sprite::createWithSpriteFrameName("bottle.png") : nullptr;
        if (bottle) {
            bottle->setName("Level1_bottle");
            // Anchored at its foot, the bottle stands on the middle of the plate. As the plate's
            // child it is placed in the plate's own space.
            bottle->setAnchorPoint(Vec2(0.5f, 0.f));
            bottle->setPosition(_G_GetCenterOfNode(m_pPlate, 0, 0));
            m_pPlate->addChild(bottle);
        }
        // Without the bottle's picture the syringe draws from the plate.
        engine::Node* target = bottle ? static_cast<engine::Node*>(bottle) : m_pPlate;
        // This gives the syringe its "bottle" rectangle, so the bottle must be put down first. The
        // syringe is expected at index 3 of the bar.
        if (QZTool* syringe = getToolAt(3); syringe && target) syringe->addNodeRect(target, "bottle");
        turnToolBarIn(0.5f);
    }
    AudioHelper::getInstance()->playSound(kPlaceSound);
}

// Replaces the syringe with the needle tube, whose animation stops at its frame events and goes on
// at a tap. When the movement "action4" completes, finishInjection ends the step.
void Level1::enterSyringe(QZTool* tool, const std::string& rectName) {
    // Read before releaseTool removes the rectangle; it is the fallback when the mark's bone has
    // no node.
    const engine::Rect r = tool->getBoneRect(rectName);
    releaseTool(tool, rectName);
    m_bNeedleTapArmed = false;
    // A tube already in place means the injection is under way, so no second one is made.
    if (m_pNeedleTube) return;
    m_pNeedleTube = namespaceQZ::QZArmature::create("needletube");
    if (!m_pNeedleTube) {
        // Without the needle tube the injection cannot be shown: it counts as given.
        engine::log("Level1: the needle tube is not loaded (%s); the injection ends at once",
                    kNeedleTubeFile);
        finishInjection(tool);
        return;
    }
    m_pNeedleTube->setName("Level1_needletube");
    add2ToolsLayer(m_pNeedleTube, 200, 0);
    engine::Node* mark = boneDisplay(m_pBody, kMarkBone);
    // A mark centred on (400, 600) puts the tube at (290, 560).
    const Vec2 at = (mark ? worldCenter(mark) : rectCenter(r)) + Vec2(-110, -40);
    m_pNeedleTube->setPosition(toTools(at));
    m_pNeedleTube->setTouchEnable(
        [this](engine::Touch* touch, engine::Event*) {
            // One tap is good for one pause: it disarms itself here, and the next frame event arms
            // it again.
            if (!m_bNeedleTapArmed || !m_pNeedleTube) return false;
            if (!TouchUtils::checkTouchInNode(touch, boneDisplay(m_pNeedleTube, "needletube_2")))
                return false;
            if (m_pNeedleTube->getAnimation()->isPause()) m_pNeedleTube->getAnimation()->resume();
            m_bNeedleTapArmed = false;
            AudioHelper::getInstance()->playSound("Sounds/Level2/bloodSquirtWet.mp3");
            return true;
        },
        nullptr, nullptr, nullptr);
    // The callbacks are set before play is called, so that no event of the movement is missed.
    // Each frame event pauses the tube and arms the tap; event "1" also makes the patient react
    // and shows where to tap.
    m_pNeedleTube->getAnimation()->setFrameEventCallFunc(
        [this](engine::Bone*, const std::string& evt, int, int) {
            if (!m_pNeedleTube) return;
            if (evt == "1") {
                AudioHelper::getInstance()->playSound("Levels/VoiceOver/13.mp3");
                AudioHelper::getInstance()->playSound("Sounds/Level1/bloodSquirt.mp3");
                playBody("hurt_2");
                showIndicator(toIndicator(worldPosition(m_pNeedleTube) + Vec2(-60, 0)), DIRECTION_DOWN, "");
            }
            m_pNeedleTube->getAnimation()->pause();
            m_bNeedleTapArmed = true;
        });
    m_pNeedleTube->getAnimation()->setMovementEventCallFunc(
        [this, tool](engine::Armature*, engine::MovementEventType type, const std::string& movement) {
            // Completing any other movement does not end the injection. A loop's end counts as
            // well as a plain end.
            if (movement != "action4") return;
            if (type != engine::MovementEventType::COMPLETE &&
                type != engine::MovementEventType::LOOP_COMPLETE)
                return;
            finishInjection(tool);
        });
    m_pNeedleTube->getAnimation()->play("action4", -1, 0);
    setBoneVisible(m_pBody, kMarkBone, 0, false);
}

// Called when the tube's movement ends, or at once when there is no tube. The body goes back from
// "hurt_2" to its calm pose before the tool is marked done.
void Level1::finishInjection(QZTool* tool) {
    playBody("default_2");
    hideHeartAndMark();
    tool->setVisible(true);
    dismissIndicator("");
    // When the tool is not accepted as done, the tube stays and the scene does not finish.
    if (!setToolDoneWithoutImage(tool, true, true)) return;
    if (m_pNeedleTube) {
        // The tube may be the one calling: it is kept until its callback has returned.
        engine::RefPtr<namespaceQZ::QZArmature> hold(m_pNeedleTube);
        m_pNeedleTube->removeFromParent();
        m_pNeedleTube = nullptr;
        m_bNeedleTapArmed = false;
    }
    setGameFinish(false, 0.5f);
}

// The optional oxygen step: the mask is laid where the tool entered, so the rectangle is read
// before it is removed.
void Level1::enterOxygen(QZTool* tool, const std::string& rectName) {
    const engine::Rect r = tool->getBoneRect(rectName);
    tool->removeBoneRect(rectName);
    AudioHelper::getInstance()->playSound(kPlaceSound);
    if (!setToolDoneWithoutImage(tool, true, true)) return;
    // Hidden only once the step is accepted; otherwise the tool stays in view.
    tool->setVisible(false);
    if (auto* mask = engine::Sprite::createWithSpriteFrameName("oxygen_u.png")) {
        mask->setName("Level1_oxygen");
        mask->setAnchorPoint(Vec2(0.2f, 0.95f));
        mask->setPosition(toTools(rectCenter(r)));
        add2ToolsLayer(mask, 200, 0);
    }
    // Finishes the scene just as finishInjection does, even if the mask's picture is missing.
    setGameFinish(false, 0.5f);
}
