/*
 * Runs the blood draw as a chain in which the end of one step prepares the next. Dragging the
 * tourniquet onto the arm lays it down, a tap tightens it, and rubbing then brings out the vein.
 * The bottle opens, the swab is dipped and comes back under a new name to disinfect, and the
 * needle and the tube follow. Tool hooks start the steps, while touch listeners, animation end
 * handlers and delayed actions carry them on. Pictures or animations that fail to load leave null
 * members, and several steps have a shorter route for that case. goTo1_4 forces the finished look
 * however far the player got, then stacks the next scene.
 */
#include "levels/Level5/Level5_3.h"

#include <new>

#include "app/AudioHelper.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/skeleton/Bone.h"
#include "levels/Level5/Level5Common.h"
#include "levels/Level5/Level5_4.h"
#include "libs/AdapterScreen.h"
#include "libs/QZTouchableSprite.h"
#include "libs/VisibleRect.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolBean.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"
#include "services/QRVInternalLibManager.h"

using engine::Vec2;

namespace {

// Tag of the child that updateSwabTool takes off the swab tool when its picture changes.
constexpr int kShadowTag = 12124;
const char* const kSwabSound = "Sounds/Level2/swab.mp3";
const char* const kPlaceSound = "Sounds/Level1/place.mp3";

// Accepts both kinds of end, so a step moves on whether its animation plays once or is set to
// loop.
bool isEnd(engine::MovementEventType type) {
    return type == engine::MovementEventType::COMPLETE || type == engine::MovementEventType::LOOP_COMPLETE;
}

// Does nothing when the armature, the bone or its display is missing, so callers need no checks of
// their own.
void hideBoneDisplay(engine::Armature* armature, const char* bone) {
    engine::Bone* b = armature ? armature->getBone(bone) : nullptr;
    if (engine::Node* display = b ? b->getDisplayRenderNode() : nullptr) display->setVisible(false);
}

}  // namespace

// A layer that fails init is deleted here because it has not been handed to the autorelease pool
// yet. On success the pool owns it, so the caller has to add it to a parent to keep it.
Level5_3* Level5_3::create(Level5* entry) {
    auto* layer = new (std::nothrow) Level5_3();
    if (!layer) return nullptr;
    if (!layer->init(entry)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Drops the data of the three animations that init loaded. Level5_4 creates its own "draw_blood"
// armature without loading that file, so this layer must still be alive when Level5_4 is built.
Level5_3::~Level5_3() {
    auto* data = engine::ArmatureDataManager::getInstance();
    for (const char* file : {kBottleFile, kNeedleFile, kRackFile}) data->removeArmatureFileInfo(file);
}

bool Level5_3::init(Level5* entry) {
    if (!initWithUI(kLayoutFile)) return false;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kImagesSheet, kImagesTexture);
    auto* data = engine::ArmatureDataManager::getInstance();
    // Old entries go first, so the files added below replace data that is still registered from an
    // earlier run of the scene.
    for (const char* file : {kBottleFile, kNeedleFile, kRackFile}) data->removeArmatureFileInfo(file);
    // A file that fails to load is logged but does not fail init. The matching armature pointer is
    // then expected to be null, and the steps test for that.
    for (const char* file : {kBottleFile, kNeedleFile, kRackFile})
        if (!data->addArmatureFileInfo(file)) engine::log("Level5_3: %s is not loaded", file);
    m_pEntry = entry;
    // The model has to exist before the tool page, which binds tools to the tourniquet and the
    // vein. initSpecialTools comes last because it looks its tools up by name in the finished bar.
    initModel();
    setBackground(kBackground);
    initToolPage();
    initSpecialTools();
    return true;
}

// The arm picture is the reference for the whole close-up: the tourniquet, the vein and the
// alcohol patch are placed from this world point, even while the picture is hidden.
Vec2 Level5_3::overlayCentre() const {
    return level5::worldCentre(m_pArmOverlay);
}

void Level5_3::initModel() {
    m_pArmOverlay = engine::Sprite::create(kArmOverlay);
    if (m_pArmOverlay) {
        m_pArmOverlay->setName("Level5_3_arm");
        // Above the background picture, which the layer sets after the model.
        addToBgLayer(m_pArmOverlay, 1, engine::Node::INVALID_TAG);
        // In design coordinates this is (320 + 105, 480 + 180), that is (425, 660).
        _G_SetPosition(m_pArmOverlay, 640 / 2 + 105, 960 / 2 + 180, BORDER_DESIGN, BORDER_DESIGN);
        // Stays hidden until goTo1_4 shows it as part of the finished look.
        m_pArmOverlay->setVisible(false);
    } else {
        engine::log("Level5_3: no arm overlay (%s)", kArmOverlay);
    }
    const Vec2 c = overlayCentre();
    const bool tablet = QRVInternalLibManager::getInstance()->isTablet();
    // The vein and the alcohol patch share this spot, 100 below the arm's centre. It lies 20 to
    // the left on a tablet and 50 on other devices, so a centre of (425, 660) gives (405, 560) or
    // (375, 560).
    const Vec2 veinPlace = c - (tablet ? Vec2(20, 100) : Vec2(50, 100));
    // Converts a world point into the content layer's space, since the offsets above are worked
    // out in world coordinates. A null node is skipped.
    auto place = [this](engine::Node* node, const Vec2& world) {
        if (node) node->setPosition(m_pContentLayer->convertToNodeSpace(world));
    };

    m_pTourniquet = namespaceQZ::QZTouchableSprite::createWithSpriteFrameName("tourniquet_U2.png");
    if (m_pTourniquet) {
        m_pTourniquet->setName("Level5_3_tourniquet");
        addToContentLayer(m_pTourniquet, 0, engine::Node::INVALID_TAG);
        place(m_pTourniquet, c);
        m_pTourniquet->setVisible(false);
    }
    m_pVein = namespaceQZ::QZTouchableSprite::createWithSpriteFrameName("Artery.png");
    if (m_pVein) {
        m_pVein->setName("Level5_3_vein");
        addToContentLayer(m_pVein, 0, engine::Node::INVALID_TAG);
        place(m_pVein, veinPlace);
        // Transparent instead of hidden: rubVein raises the opacity bit by bit, and 255 marks the
        // end of the rubbing. The alcohol patch below works the same way in disinfect.
        m_pVein->setOpacity(0);
    }
    m_pAlcohol = namespaceQZ::QZTouchableSprite::createWithSpriteFrameName("swab_alcohol.png");
    if (m_pAlcohol) {
        m_pAlcohol->setName("Level5_3_alcohol");
        addToContentLayer(m_pAlcohol, 0, engine::Node::INVALID_TAG);
        place(m_pAlcohol, veinPlace);
        m_pAlcohol->setOpacity(0);
    }
    m_pRack = engine::Armature::create("draw_blood");
    if (m_pRack) {
        m_pRack->setName("Level5_3_rack");
        addToContentLayer(m_pRack, 200, engine::Node::INVALID_TAG);
        // The start of the slide: showShelf moves the rack 350 to the left from here, and
        // finishTube moves it 350 back. A change to this position shifts both ends.
        _G_SetPosition(m_pRack, -100, 400, BORDER_RIGHT, BORDER_BOTTOM);
        m_pRack->setVisible(false);
    } else {
        engine::log("Level5_3: no rack animation (%s)", kRackFile);
    }
    if (engine::Armature* body = level5::entryBody(m_pEntry)) body->setVisible(false);
}

// Relies on the row order of the tools CSV. The index counts QZTool entries and skips others, so 0
// is the tourniquet, 1 the bottle, 2 the swab and 3 the needle. Reordering the rows would shift
// the wrong tools and bind the wrong targets.
void Level5_3::initToolPage() {
    m_pToolBar = makeToolBar(kToolsFile, "Level5_3", 0.f);
    m_pToolPageControl = m_pToolBar;
    if (!m_pToolBar) return;
    int index = 0;
    for (Tool* t : m_pToolBar->m_tools) {
        auto* tool = dynamic_cast<QZTool*>(t);
        if (!tool) continue;
        if (index == 1) tool->setPositionX(tool->getPositionX() - 100);
        if (index == 2) tool->setPositionX(tool->getPositionX() + 20);
        if (index == 0 && m_pTourniquet) tool->bindNode(m_pTourniquet);
        // The needle is aimed at the vein sprite, which must therefore already stand at its final
        // place.
        if (index == 3 && m_pVein) tool->bindNode(m_pVein);
        initToolDelegate(tool, index);
        ++index;
    }
}

void Level5_3::initSpecialTools() {
    QZTool* bottle = getToolByName("alcoholBottle");
    // Pressing the bottle is its whole step: onToolDown swaps it for the animation, with no drag
    // to a target.
    if (bottle) bottle->setClickLogicDown(true);
    // The swab's first target is the bottle tool itself. updateSwabTool later rebinds the same
    // swab to the vein.
    if (QZTool* swab = getToolByName("swab"); swab && bottle) swab->bindNode(bottle);
}

void Level5_3::endDrag(QZTool* tool) {
    onToolUp(tool, Vec2::ZERO);
    tool->setVisible(false);
    ToolManager::getInstance()->toolExitUse();
}

void Level5_3::onToolDown(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolDown(tool, point);
    if (!tool) return;
    const std::string name = tool->getName();
    if (name == "alcoholBottle") {
        onToolUp(tool, Vec2::ZERO);
        // With its rectangle gone, the bottle has no target left while the animation stands in for
        // it.
        tool->removeBoneRect(tool->getBoneName());
        changeBottlelToArmature(tool);
    } else if (name == "swab") {
        dismissIndicator("");
        // The count check guards begin() on an empty map. The arrow goes to the middle of the
        // first rectangle's top edge: x 100, width 60, y 200 and height 80 give the world point
        // (130, 280).
        if (tool->getBoneRectCount() > 0) {
            const engine::Rect r = tool->getBoneRects().begin()->second;
            showIndicator(m_pIndicatorLayer->convertToNodeSpace(Vec2(r.getMidX(), r.getMaxY())),
                          DIRECTION_DOWN, "");
        }
    } else if (name == "swab_cotton") {
        dismissIndicator("swab_cotton");
    }
}

void Level5_3::onToolUp(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolUp(tool, point);
}

// Starts the steps that need just a touch of the target, told apart by the tool's current name.
// The dipped swab is called "swab_cotton", matches no branch here and works through
// onToolMoveInRect instead.
void Level5_3::onToolEnterRect(QZTool* tool, const std::string& rectName, const Vec2& /*point*/) {
    if (!tool) return;
    // A copy, so that the name stays valid in fitTube even if the reference points into the tool's
    // own rectangle map, from which fitTube removes the entry.
    const std::string rect = rectName;
    const std::string name = tool->getName();
    if (name == "tourniquet") {
        endDrag(tool);
        tool->removeBoneRect(tool->getBoneName());
        setupTape(tool);
        AudioHelper::getInstance()->playSound(kPlaceSound);
    } else if (name == "swab") {
        dipSwab(tool);
    } else if (name == "bloodNeedle") {
        prick(tool);
    } else if (name == "tube") {
        fitTube(tool, rect);
    }
}

void Level5_3::onToolMoveInRect(QZTool* tool, const std::string& rectName, const Vec2& point) {
    if (tool && tool->getName() == "swab_cotton") disinfect(tool, rectName, point);
}

// Shows the loose tourniquet and installs two listeners: a tap on the tourniquet tightens it, and
// a drag on the vein rubs it. The vein's listener exists from the start but refuses touches until
// showHand has set m_bVeinRub. The tool is passed along because this step counts as done when the
// rubbing ends, not when the tourniquet lands.
void Level5_3::setupTape(QZTool* tool) {
    if (!m_pTourniquet) return;
    m_pTourniquet->setVisible(true);
    namespaceQZ::QZTouchableSprite* tape = m_pTourniquet;
    const bool tablet = QRVInternalLibManager::getInstance()->isTablet();
    tape->setTouchEnable(
        [this, tape, tablet](engine::Touch* touch, engine::Event*) {
            // Returning false leaves the touch unclaimed, so a tap beside the tourniquet can still
            // reach other listeners.
            if (!tape->isVisible() || !level5::hitsNode(tape, touch->getLocation())) return false;
            tape->setPosition(
                m_pContentLayer->convertToNodeSpace(overlayCentre() + (tablet ? Vec2(10, 0) : Vec2(5, 0))));
            tape->setSpriteFrame("tourniquet_U3.png");
            // The tightened picture hangs from a different point than the loose one, so the anchor
            // changes together with the frame and the position.
            tape->setAnchorPoint(Vec2(0.76f, 0.25f));
            dismissIndicator("");
            showHand();
            // Removing the listener from inside its own callback is deferred by the dispatcher.
            tape->runAction(engine::CallFunc::create([tape]() { tape->setTouchDisable(); }));
            return true;
        },
        nullptr, nullptr, nullptr);
    showIndicator(m_pIndicatorLayer->convertToNodeSpace(level5::worldCentre(tape) + Vec2(0, 60)),
                  DIRECTION_RIGHT_DOWN, "");
    if (m_pVein) {
        namespaceQZ::QZTouchableSprite* vein = m_pVein;
        vein->setTouchEnable(
            [this, vein](engine::Touch* touch, engine::Event*) {
                // The vein is hit-tested when a touch begins. Moves of an accepted touch then
                // count even if the finger leaves the vein, and a touch that began too early has
                // to be lifted and started again.
                return m_bVeinRub && level5::hitsNode(vein, touch->getLocation());
            },
            [this, tool](engine::Touch*, engine::Event*) { rubVein(tool); }, nullptr, nullptr);
    }
}

void Level5_3::showHand() {
    // A hand that already exists means the rubbing has been set up, so a second call changes
    // nothing.
    if (m_pHand) return;
    m_pHand = engine::Sprite::createWithSpriteFrameName("hand0.png");
    if (m_pHand) {
        m_pHand->setName("Level5_3_hand");
        add2ToolsLayer(m_pHand, 200, engine::Node::INVALID_TAG);
        m_pHand->setPosition(m_pToolsLayer->convertToNodeSpace(level5::worldCentre(m_pVein) + Vec2(-10, 0)));
        m_pHand->setVisible(false);
        // The hand starts 10 left of the vein's centre and moves 20 right and back, so it swings
        // between -10 and +10, half a second for a full cycle.
        auto* move = engine::MoveBy::create(0.25f, Vec2(20, 0));
        m_pHand->runAction(engine::RepeatForever::create(engine::Sequence::create(move, move->reverse())));
    }
    // Runs on the layer, not on the hand, so the rubbing is released after half a second even when
    // the hand picture is missing.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([this]() {
                                           m_bVeinRub = true;
                                           if (m_pHand) m_pHand->setVisible(true);
                                       })));
}

// Called for the moves of a touch on the vein. Each call passes a step of 2 to showNode and leaves
// until the result is 255; the call that reaches it ends the sound, the hand and the tourniquet
// step together.
void Level5_3::rubVein(QZTool* tool) {
    if (!m_bVeinRub || !m_pVein) return;
    AudioHelper::getInstance()->playLoopSound(kSwabSound, 1.5f, 2);
    if (showNode(m_pVein, 2) != 255) return;
    AudioHelper::getInstance()->stopLoopSound();
    if (m_pHand) {
        m_pHand->removeFromParent();
        m_pHand = nullptr;
    }
    m_bVeinRub = false;
    if (setToolDoneWithoutImage(tool, true, true)) turnToolBarIn(level5::kBarTurnSeconds);
    namespaceQZ::QZTouchableSprite* vein = m_pVein;
    // This runs inside the vein's own touch callback, so the listener is taken off by an action
    // after the callback has returned.
    vein->runAction(engine::CallFunc::create([vein]() { vein->setTouchDisable(); }));
}

// Hides the bottle tool and plays the opening animation in its place. The step is done when
// "Animation1" ends. The armature stays on screen, because dipSwab plays its next animations on
// it.
void Level5_3::changeBottlelToArmature(QZTool* tool) {
    tool->setVisible(false);
    if (m_pBottle) m_pBottle->removeFromParent();
    m_pBottle = engine::Armature::create("AlcoholBottle");
    if (!m_pBottle) {
        // Without the bottle's animation it counts as opened at once.
        engine::log("Level5_3: no bottle animation (%s)", kBottleFile);
        setToolDoneWithoutImage(tool, true, true);
        return;
    }
    m_pBottle->setName("Level5_3_bottle");
    addToContentLayer(m_pBottle, 100, engine::Node::INVALID_TAG);
    m_pBottle->setPosition(m_pContentLayer->convertToNodeSpace(level5::worldCentre(tool->m_pNormalSprite)));
    m_pBottle->getAnimation()->setMovementEventCallFunc(
        [this, tool](engine::Armature*, engine::MovementEventType type, const std::string& id) {
            // The id check ties the completion to the opening, since the same armature goes on to
            // play other animations.
            if (isEnd(type) && id == "Animation1") setToolDoneWithoutImage(tool, true, true);
        });
    m_pBottle->getAnimation()->play("Animation1", -1, 0);
}

// Hides the swab and lets the bottle show the dipping: "Animation2" leads to "Animation3", and the
// end of that gives the swab back through updateSwabTool. Without a bottle armature the swab is
// changed at once.
void Level5_3::dipSwab(QZTool* tool) {
    endDrag(tool);
    tool->removeBoneRect(tool->getBoneName());
    if (!m_pBottle) {
        updateSwabTool(tool);
        return;
    }
    // Replaces the handler from the opening, so the bottle step is not reported done a second
    // time.
    m_pBottle->getAnimation()->setMovementEventCallFunc(
        [this, tool](engine::Armature*, engine::MovementEventType type, const std::string& id) {
            if (!isEnd(type)) return;
            if (id == "Animation2") {
                m_pBottle->getAnimation()->play("Animation3", -1, 0);
            } else if (id == "Animation3") {
                updateSwabTool(tool);
                // By now the swab has left the bottle as the flying sprite or as the tool, so the
                // animation's own parts are hidden.
                hideBoneDisplay(m_pBottle, "Alcohol");
                hideBoneDisplay(m_pBottle, "swab_U");
            }
        });
    m_pBottle->getAnimation()->play("Animation2");
}

// Turns the used swab into the tool of the next step instead of creating another: new picture, new
// target, new name. A sprite then flies from the bottle to the bar, and the real tool appears when
// it lands.
void Level5_3::updateSwabTool(QZTool* tool) {
    for (engine::Sprite* s : {tool->m_pNormalSprite, tool->m_pSelectSprite, tool->m_pUseSprite})
        if (s) s->setSpriteFrame("swab_U_2.png");
    // Set before bindNode below. disinfect accepts just the rectangle called "blood", so the two
    // names have to stay the same.
    if (tool->m_pToolBean) tool->m_pToolBean->m_boneName = "blood";
    if (m_pVein) tool->bindNode(m_pVein);
    // The new name moves the tool to other branches: entering a target no longer starts a dip, and
    // moving inside one now calls disinfect.
    tool->setName("swab_cotton");
    tool->removeChildByTag(kShadowTag);
    // The same fraction of the picture as the flying sprite's anchor below.
    tool->setResponsePoint(Vec2(0.1f, 0.85f));

    QZTool* bottle = getToolByName("alcoholBottle");
    auto* flying = engine::Sprite::createWithSpriteFrameName("swab_U_2.png");
    // Without the flying picture the tool is shown at once, so the step can still go on.
    if (!flying) {
        tool->setVisible(true);
        showIndicator(m_pIndicatorLayer->convertToNodeSpace(level5::worldCentre(tool) + Vec2(0, 50)),
                      DIRECTION_DOWN, "swab_cotton");
        return;
    }
    flying->setName("Level5_3_flying_swab");
    flying->setAnchorPoint(Vec2(0.1f, 0.85f));
    add2ToolsLayer(flying, 200, engine::Node::INVALID_TAG);
    const Vec2 from = (bottle ? level5::worldCentre(bottle) : level5::worldCentre(tool)) + Vec2(-20, 100);
    flying->setPosition(m_pToolsLayer->convertToNodeSpace(from));
    const engine::Size size = flying->getContentSize();
    // Aims at the top left corner of a picture of this size centred on the tool. A size of 80 by
    // 120 gives an offset of (-40, +60).
    const Vec2 to = level5::worldCentre(tool) + Vec2(-size.width / 2, size.height / 2);
    flying->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5f, m_pToolsLayer->convertToNodeSpace(to)),
        engine::CallFunc::create([this, tool, flying]() {
            tool->setVisible(true);
            showIndicator(m_pIndicatorLayer->convertToNodeSpace(level5::worldCentre(tool) + Vec2(0, 50)),
                          DIRECTION_DOWN, "swab_cotton");
            // Removal comes last, because the sprite owns the action that is running this lambda.
            flying->removeFromParent();
        })));
}

// Fades the alcohol patch in while the swab moves over the vein, in steps of 4 where the rubbing
// uses 2. At 255 the rectangle is removed first, so further moves cannot finish the step again.
void Level5_3::disinfect(QZTool* tool, const std::string& rectName, const Vec2& point) {
    if (rectName != "blood" || !m_pAlcohol) return;
    AudioHelper::getInstance()->playLoopSound(kSwabSound, 1.5f, 2);
    if (showNode(m_pAlcohol, 4) != 255) return;
    AudioHelper::getInstance()->stopLoopSound();
    tool->removeBoneRect(rectName);
    if (!setToolDoneWithoutImage(tool, true, true)) return;
    onToolUp(tool, point);
    if (m_pBottle) m_pBottle->setVisible(false);
    turnToolBarIn(level5::kBarTurnSeconds);
}

void Level5_3::prick(QZTool* tool) {
    // Read before the rectangle is removed below, as the needle's position is worked out from it.
    const engine::Rect r = tool->getBoneRect(tool->getBoneName());
    endDrag(tool);
    tool->removeBoneRect(tool->getBoneName());
    if (m_pNeedle) m_pNeedle->removeFromParent();
    m_pNeedle = engine::Armature::create("Blood_needle");
    if (m_pNeedle) {
        m_pNeedle->setName("Level5_3_needle");
        add2ToolsLayer(m_pNeedle, 0, engine::Node::INVALID_TAG);
        // The needle goes 34 right of and 100 below the target's centre: a centre of (300, 500)
        // gives (334, 400).
        m_pNeedle->setPosition(m_pToolsLayer->convertToNodeSpace(Vec2(r.getMidX() + 34, r.getMidY() - 100)));
        m_pNeedle->getAnimation()->play("Animation2");
        if (QZTool* tube = getToolByName("tube")) {
            if (tube->m_pToolBean) {
                // The tube's target is a bone of the needle that has just been created, so the
                // bean is changed here, before bindArmature, and cannot be set up with the rest of
                // the bar.
                tube->m_pToolBean->m_boneName = "Blood_needle_1";
                tube->m_pToolBean->m_iBoneCount = 1;
            }
            tube->bindArmature(m_pNeedle);
        }
    } else {
        // The prick still counts as done. fitTube finds no needle later and goes straight to the
        // rack.
        engine::log("Level5_3: no needle animation (%s)", kNeedleFile);
    }
    if (setToolDoneWithoutImage(tool, true, true)) turnToolBarIn(level5::kBarTurnSeconds);
    AudioHelper::getInstance()->playSound("Sounds/Level3/stab.mp3");
    AudioHelper::getInstance()->playSound("Sounds/Public/hurt.mp3");
}

// Hides the tube and lets the needle's "Animation1" show it filling the place; the rack comes when
// that ends.
void Level5_3::fitTube(QZTool* tool, const std::string& rectName) {
    onToolUp(tool, Vec2::ZERO);
    tool->setVisible(false);
    tool->removeBoneRect(rectName);
    AudioHelper::getInstance()->playSound(kPlaceSound);
    if (!m_pNeedle) {
        showShelf(tool);
        return;
    }
    m_pNeedle->getAnimation()->setMovementEventCallFunc(
        [this, tool](engine::Armature*, engine::MovementEventType type, const std::string& id) {
            if (isEnd(type) && id == "Animation1") showShelf(tool);
        });
    m_pNeedle->getAnimation()->play("Animation1", -1, 0);
}

// The last step: the rack slides in, the needle goes, "put_in" plays, and finishTube reports the
// tube done and slides the rack out before the finish is set. The two lambdas are shared with the
// route without a rack, which runs them one after the other.
void Level5_3::showShelf(QZTool* tool) {
    auto finishTube = [this, tool]() {
        if (setToolDoneWithoutImage(tool, false, true)) {
            auto done = engine::CallFunc::create([this]() { setGameFinish(false, 0.5f); });
            // With a rack, the finish waits for the 0.8 second slide out; otherwise the layer runs
            // it directly.
            if (m_pRack)
                m_pRack->runAction(
                    engine::Sequence::create(engine::MoveBy::create(0.8f, Vec2(350, 0)), done));
            else
                runAction(done);
        }
        AudioHelper::getInstance()->playSound(kPlaceSound);
    };
    auto removeNeedle = [this]() {
        if (m_pNeedle) {
            // The needle's own movement handler runs this; let it return first.
            engine::Armature* needle = m_pNeedle;
            // Cleared at once although the node goes a little later, so no other method uses a
            // needle that is about to disappear.
            m_pNeedle = nullptr;
            needle->runAction(engine::RemoveSelf::create());
        }
    };
    if (!m_pRack) {
        removeNeedle();
        finishTube();
        return;
    }
    m_pRack->setVisible(true);
    m_pRack->getAnimation()->play("shelf");
    m_pRack->getAnimation()->setMovementEventCallFunc(
        [finishTube](engine::Armature*, engine::MovementEventType type, const std::string& id) {
            // "shelf" runs on the same armature, so the id check keeps its end from finishing the
            // tube too early.
            if (isEnd(type) && id == "put_in") finishTube();
        });
    m_pRack->runAction(engine::Sequence::create(engine::MoveBy::create(0.8f, Vec2(-350, 0)),
                                                engine::CallFunc::create([this, removeNeedle]() {
                                                    // The needle stays in the arm until the rack has
                                                    // arrived.
                                                    removeNeedle();
                                                    m_pRack->getAnimation()->play("put_in");
                                                })));
}

void Level5_3::skip() {
    CustomLevelLayer::skip();
    // The framework's skip emptied the tools layer.
    m_pHand = nullptr;
    // The needle and the hand were children of that layer, so the old pointers must not be used
    // again.
    m_pNeedle = nullptr;
    m_bVeinRub = false;
    // A scene that was finished keeps the group's flag, so going through here after a normal
    // finish costs nothing.
    if (!isGameFinish()) level5::clearAllFinished();
    goTo1_4();
}

// Sets the end state outright instead of relying on the steps, because a skip can come in the
// middle of any of them. Level5_4 draws over this layer, so it is not hidden.
void Level5_3::goTo1_4() {
    if (engine::Armature* body = level5::entryBody(m_pEntry)) body->setVisible(false);
    if (m_pArmOverlay) m_pArmOverlay->setVisible(true);
    if (m_pTourniquet) {
        m_pTourniquet->setVisible(false);
        m_pTourniquet->setTouchDisable();
    }
    if (m_pVein) {
        m_pVein->setOpacity(255);
        m_pVein->setTouchDisable();
    }
    if (m_pAlcohol) m_pAlcohol->setOpacity(255);
    if (m_pRack) {
        // Ends a running slide, whose callback would otherwise still work with m_pRack or set the
        // finish.
        m_pRack->stopAllActions();
        m_pRack->removeFromParent();
        m_pRack = nullptr;
    }
    if (m_pBottle) {
        m_pBottle->removeFromParent();
        m_pBottle = nullptr;
    }
    clearTool();
    // Passes itself on, because Level5_4 places its plaster by this layer's vein and hides this
    // layer when it ends.
    Level5_4* next = Level5_4::create(m_pEntry, this);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (next && scene) scene->addChild(next);
}
