/*
 * Runs a surgery scene as a chain of tool steps: a cut, a drilling, pulls that alternate with
 * scrapes, then stitches. A bar tool entering its rect reaches onToolEnterRect, which hands over
 * to the step for that tool's name; the step plays an animation or puts a draggable picture on the
 * tools layer, and a closing method or callback marks the tool done. Pliers and curette share
 * m_iPhase, which decides whose turn it is and where they work, while both kinds of drag share
 * m_fDragSum and m_lastPoint. The wound picture carries the visible progress, and skip leads on to
 * Level4_4.
 */
#include "levels/Level4/Level4_3.h"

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
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/skeleton/Bone.h"
#include "levels/Level4/Level4.h"
#include "levels/Level4/Level4Common.h"
#include "levels/Level4/Level4_4.h"
#include "libs/AdapterScreen.h"
#include "libs/QZTouchableSprite.h"
#include "libs/TouchUtils.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"

using engine::Vec2;

namespace {

// Seconds for turning the tool bar in and for sliding the tray, then the tray's x from the right
// border when it is out.
constexpr float kPageSeconds = 0.4f;
constexpr float kTraySeconds = 0.3f;
constexpr float kTrayOut = -330.f;

// Counted strokes go right or down.
bool countsAsStroke(const Vec2& delta) {
    // World y grows upward, so a negative delta.y is a downward move. A delta of (-5, -1) counts
    // because it goes down, (-5, 3) does not, and neither does a still finger at (0, 0).
    return delta.x > 0.f || delta.y < 0.f;
}

}  // namespace

// Returns null only when the allocation fails; init reports missing resources in the log and still
// returns true. The layer is autoreleased, so the caller must add it to a parent to keep it.
Level4_3* Level4_3::create(Level4* entry) {
    auto* layer = new (std::nothrow) Level4_3();
    if (!layer) return nullptr;
    layer->init(entry);
    layer->autorelease();
    return layer;
}

Level4_3::~Level4_3() {
    // Leaving the scene only hides this layer, so the drill's data stays registered until the
    // layer itself is destroyed.
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kDrillFile);
}

bool Level4_3::init(Level4* entry) {
    if (!initWithUI(kLayoutFile)) engine::log("Level4_3: no layout %s; the scene plays without it", kLayoutFile);
    m_pLevel4 = entry;
    // The entry layer's head would show behind this close-up. goTo1_4 makes it visible again, so
    // the two must stay paired.
    if (m_pLevel4 && m_pLevel4->getHead()) m_pLevel4->getHead()->setVisible(false);
    auto* data = engine::ArmatureDataManager::getInstance();
    // Any earlier registration of the same file is dropped first, so the add below starts from a
    // clean entry.
    data->removeArmatureFileInfo(kDrillFile);
    if (!data->addArmatureFileInfo(kDrillFile)) engine::log("Level4_3: %s did not load", kDrillFile);
    // The sheets must be in the cache before initWound, which creates its sprites by frame name.
    // initWound in turn must run before initToolPage, whose tool rects are measured from the wound
    // picture.
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("Levels/Level4/Level4_image3.plist", "Levels/Level4/Level4_image3.png");
    frames->addSpriteFramesWithFile("Levels/universal_images.plist", "Levels/universal_images.png");
    frames->addSpriteFramesWithFile("Levels/ui_tools.plist", "Levels/ui_tools.png");
    setBackground(kBackground);
    initWound();
    initToolPage();
    return true;
}

// Builds the tray, the teeth and the wound. Each picture may be missing: the later steps test the
// pointers and fall back to fixed places or skip the visual part, so the scene can still be played
// through.
void Level4_3::initWound() {
    m_pTray = engine::Sprite::createWithSpriteFrameName("plate_2.png");
    if (m_pTray) {
        m_pTray->setName("Level4_3_tray");
        m_pTray->setAnchorPoint(Vec2(1.f, 0.24f));
        _G_SetPosition(m_pTray, 0, 200, BORDER_RIGHT, BORDER_DESIGN);
        addToContentLayer(m_pTray, 100, engine::Node::INVALID_TAG);
        // The tray is placed at its working position and then pushed 330 to the right, so it
        // starts parked until slideTray(true) is called.
        m_pTray->setPositionX(m_pTray->getPositionX() + 330.f);
    }
    if (auto* good = engine::Sprite::create("Levels/Level4/good_tooth.png")) {
        good->setName("Level4_3_good_teeth");
        _G_SetPosition(good, 320, 480, BORDER_DESIGN, BORDER_DESIGN);
        addToContentLayer(good, 98, engine::Node::INVALID_TAG);
    }
    m_pBadTeeth = engine::Sprite::createWithSpriteFrameName("bad_teeth.png");
    if (m_pBadTeeth) {
        m_pBadTeeth->setName("Level4_3_bad_teeth");
        _G_SetPosition(m_pBadTeeth, 400, 575, BORDER_DESIGN, BORDER_DESIGN);
        addToContentLayer(m_pBadTeeth, 1, engine::Node::INVALID_TAG);
    }
    m_pWound = engine::Sprite::createWithSpriteFrameName("needle1_0.png");
    if (m_pWound) {
        m_pWound->setName("Level4_3_wound");
        // The anchor at the middle of the left edge makes the cut grow from its starting point as
        // the knife scales it. The same anchor, place and tilt are restored after the last scrape.
        m_pWound->setAnchorPoint(Vec2(0.f, 0.5f));
        _G_SetPosition(m_pWound, 200, 570, BORDER_DESIGN, BORDER_DESIGN);
        m_pWound->setRotation(30.f);
        m_pWound->setOpacity(0);
        addToContentLayer(m_pWound, 0, engine::Node::INVALID_TAG);
    } else {
        engine::log("Level4_3: no wound picture; the tools aim at the middle of the mouth");
    }
}

// World rect at the wound, shifted vertically by dy. It starts at the picture's transformed lower
// left corner but takes the plain content size, so the picture's own scale and rotation do not
// change its width and height. Without a picture, dy = -30 gives x 220 to 420 and y 450 to 570.
engine::Rect Level4_3::woundRect(float dy) const {
    if (!m_pWound) return engine::Rect(220, 480 + dy, 200, 120);
    const Vec2 origin = m_pWound->convertToWorldSpace(Vec2::ZERO);
    const engine::Size size = m_pWound->getContentSize();
    return engine::Rect(origin.x, origin.y + dy, size.width, size.height);
}

// Position in the content layer from which pliers, drill, curette and flying pieces take their
// offsets. The fallback repeats the spot used in initWound, so those offsets hold without the
// picture too.
Vec2 Level4_3::badTeethPosition() const {
    return m_pBadTeeth ? m_pBadTeeth->getPosition() : _G_GetPosition(400, 575, BORDER_DESIGN, BORDER_DESIGN);
}

void Level4_3::initToolPage() {
    m_pToolPageControl = level4::makeToolBar(this, kToolsFile, "Level4_3");
    if (m_pToolPageControl) {
        int index = 0;
        for (Tool* tool : m_pToolPageControl->m_tools) {
            if (auto* qzTool = dynamic_cast<QZTool*>(tool)) {
                // The index counts every entry of the bar, including one that is not a QZTool, so
                // it stays the slot number.
                if (index == 2 || index == 3) level4::shiftBarTool(m_pToolPageControl, qzTool, Vec2(-100, 0));
                // The rect is registered under the tool's own bone name; the closing steps remove
                // it by that name or by the name passed to onToolEnterRect.
                qzTool->addRect(qzTool->getBoneName(), woundRect(-30.f));
                initToolDelegate(qzTool, index);
            }
            ++index;
        }
    }
    // The cut is not made yet.
    if (m_pWound) {
        // Flattening has to come after the rects are measured: with scaleY 0 the lower left corner
        // that woundRect converts would collapse onto the anchor point and the rects would sit too
        // high.
        m_pWound->setOpacity(255);
        m_pWound->setScaleY(0.f);
    }
}

// Takes a point in content layer coordinates and passes through world space, because the indicator
// layer has its own coordinate space.
void Level4_3::addArrow(const Vec2& contentPoint, Direction direction) {
    const Vec2 world = m_pContentLayer ? m_pContentLayer->convertToWorldSpace(contentPoint) : contentPoint;
    showIndicator(level4::toNodeSpace(m_pIndicatorLayer, world), direction, "");
}

void Level4_3::pulse(QZTool* tool) {
    // The tag keeps one pulse per tool. A second ScaleBy running on the same node would multiply
    // with the first and distort its size.
    if (!tool || tool->getActionByTag(PULSE_ACTION_TAG)) return;
    auto* scale = engine::ScaleBy::create(0.3f, 1.2f);
    auto* action = engine::RepeatForever::create(engine::Sequence::create(scale, scale->reverse()));
    action->setTag(PULSE_ACTION_TAG);
    tool->runAction(action);
}

void Level4_3::slideTray(bool in) {
    if (!m_pTray) return;
    // A slide still under way is dropped, otherwise two MoveTo actions would pull the tray to
    // different ends at the same time.
    m_pTray->stopAllActions();
    m_pTray->runAction(
        engine::MoveTo::create(kTraySeconds, _G_GetPosition(in ? 0.f : kTrayOut, 200, BORDER_RIGHT, BORDER_DESIGN)));
}

void Level4_3::consumeTool(QZTool* tool, bool curette) {
    tool->setEnable(false);
    ToolManager::getInstance()->toolExitUse();
    tool->setVisible(false);
    if (curette) {
        dismissIndicator("");
        AudioHelper::getInstance()->stopLoopSound();
    } else {
        onToolUp(tool, Vec2::ZERO);
    }
}

void Level4_3::onToolDown(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolDown(tool, point);
    // The tray is needed only for what the curette scrapes off, so it comes in when that tool is
    // picked up.
    if (tool && tool->getName() == "tool4") slideTray(true);
}

void Level4_3::onToolUp(QZTool* tool, const Vec2& point) {
    // A null tool and all tools but the curette take the base handling. The curette replaces it
    // with its own clean-up, which also sends the tray out.
    if (!tool || tool->getName() != "tool4") {
        CustomLevelLayer::onToolUp(tool, point);
        return;
    }
    dismissIndicator("");
    AudioHelper::getInstance()->stopLoopSound();
    slideTray(false);
}

// The steps start on entering a rect, so movement inside it is ignored.
void Level4_3::onToolMoveInRect(QZTool*, const std::string&, const Vec2&) {}

void Level4_3::onToolEnterRect(QZTool* tool, const std::string& rectName, const Vec2& /*point*/) {
    if (!tool) return;
    // A copy, because handlers remove rects by this name and the reference passed in might belong
    // to the rect being removed.
    const std::string rect = rectName;
    const std::string& name = tool->getName();
    if (name == "knife") {
        enterKnife(tool, rect);
    } else if (name == "tool3") {
        enterDrill(tool, rect);
    } else if (name == "tool1") {
        enterPliers(tool);
    } else if (name == "tool4") {
        enterCurette(tool);
    } else if (name == "stitches") {
        enterStitches(tool, rect);
    }
}

// Swaps the bar tool for a draggable knife set near the left end of the tool's rect. Without the
// knife picture the cut is finished at once, so the chain of steps cannot stall here.
void Level4_3::enterKnife(QZTool* tool, const std::string& rectName) {
    const engine::Rect r = tool->getBoneRect(rectName);
    consumeTool(tool, false);
    auto* knife = namespaceQZ::QZTouchableSprite::createWithSpriteFrameName("knife_U.png");
    if (!knife) {
        engine::log("Level4_3: no knife picture; the cut is made at once");
        finishCut(tool);
        return;
    }
    knife->setName("Level4_3_knife");
    knife->setAnchorPoint(Vec2(1.f, 0.115f));
    knife->setPosition(level4::toNodeSpace(m_pToolsLayer, Vec2(r.getMinX() + 40, r.getMidY() + 20)));
    add2ToolsLayer(knife, 200, engine::Node::INVALID_TAG);
    const Vec2 arrow = m_pToolsLayer ? m_pToolsLayer->convertToWorldSpace(knife->getPosition()) : knife->getPosition();
    showIndicator(level4::toNodeSpace(m_pIndicatorLayer, arrow + Vec2(0, 50)), DIRECTION_RIGHT_DOWN, "");
    setEvent(knife, tool);
}

// Turns drag distance into cut length. Strokes add up over several touches, since m_fDragSum is
// cleared only when the cut is finished, while m_lastPoint restarts with each touch.
void Level4_3::setEvent(namespaceQZ::QZTouchableSprite* knife, QZTool* tool) {
    knife->setTouchEnable(
        [this, knife](engine::Touch* touch, engine::Event*) {
            if (!knife->isVisible() || !TouchUtils::checkTouchInNode(touch, knife)) return false;
            AudioHelper::getInstance()->playSound("Sounds/Level2/swab.mp3");
            m_lastPoint = touch->getLocation();
            return true;
        },
        [this, knife, tool](engine::Touch* touch, engine::Event*) {
            // A move that does not count also leaves m_lastPoint alone, so the next counted one is
            // measured from the last counted point. From x 100 back to 70 and then on to 80 adds
            // 20, not 10.
            if (!knife->isVisible() || !countsAsStroke(touch->getDelta())) return;
            const Vec2 location = touch->getLocation();
            const float d = location.distance(m_lastPoint);
            m_lastPoint = location;
            // Knife and wound advance by the same fraction: strokes adding up to kCutScaleLength
            // move the knife by exactly (355, -205) and bring the wound to scale 1.
            knife->setPosition(knife->getPosition() + Vec2(355, -205) * (d / kCutScaleLength));
            m_fDragSum += d;
            if (m_pWound) m_pWound->setScale(m_fDragSum / kCutScaleLength);
            if (m_fDragSum < kCutLength) return;
            // Touch is switched off before finishing, so that further moves of the same finger
            // cannot finish the cut a second time.
            knife->setTouchDisable();
            knife->setVisible(false);
            finishCut(tool);
        },
        nullptr, nullptr);
}

void Level4_3::finishCut(QZTool* tool) {
    tool->setVisible(true);
    if (m_pWound) m_pWound->setScale(1.f);
    tool->removeBoneRect(tool->getBoneName());
    if (!setToolDoneWithoutImage(tool, true, true)) return;
    dismissIndicator("");
    // The pliers add to the same sum, so it must be back at zero before their first pull.
    m_fDragSum = 0.f;
    // Runs after the cut has been stretched to double height. The scale returns to 1 because the
    // new frame already shows the open wound, and the anchor moves to the centre so that the
    // picture sits in the middle of the mouth.
    auto opened = [this]() {
        if (m_pWound) {
            m_pWound->setScale(1.f);
            m_pWound->setRotation(0.f);
            m_pWound->setAnchorPoint(Vec2(0.5f, 0.5f));
            _G_SetPosition(m_pWound, 320, 490, BORDER_DESIGN, BORDER_DESIGN);
            m_pWound->setSpriteFrame("wound.png");
        }
        turnToolBarIn(kPageSeconds);
    };
    if (!m_pWound) {
        opened();
        return;
    }
    m_pWound->runAction(
        engine::Sequence::create(engine::ScaleTo::create(1.f, 1.f, 2.f), engine::CallFunc::create(opened)));
}

// Plays the drill once at the bad teeth. The closing lambda serves both the normal end and a drill
// that did not load, and it holds rectName by value because it runs after this call has returned.
void Level4_3::enterDrill(QZTool* tool, const std::string& rectName) {
    consumeTool(tool, false);
    engine::Armature* drill = engine::Armature::create("NewAnimation");
    auto drilled = [this, tool, rectName, drill]() {
        if (m_pWound) m_pWound->setSpriteFrame("l_wound_1.png");
        tool->removeBoneRect(rectName);
        tool->setVisible(true);
        if (drill) drill->setVisible(false);
        if (setToolDoneWithoutImage(tool, true, true)) turnToolBarIn(kPageSeconds);
    };
    AudioHelper::getInstance()->playSound("Sounds/Level1/drilltooth.mp3");
    if (!drill) {
        engine::log("Level4_3: the drill NewAnimation is not loaded; the drilling ends at once");
        drilled();
        return;
    }
    drill->setName("Level4_3_drill");
    const Vec2 world = m_pContentLayer ? m_pContentLayer->convertToWorldSpace(badTeethPosition() + Vec2(-90, -50))
                                       : badTeethPosition() + Vec2(-90, -50);
    drill->setPosition(level4::toNodeSpace(m_pToolsLayer, world));
    add2ToolsLayer(drill, 0, engine::Node::INVALID_TAG);
    // The handler is set before playback starts so the end cannot be missed, and it unhooks itself
    // so that drilled runs once.
    drill->getAnimation()->setMovementEventCallFunc(
        [drilled](engine::Armature* armature, engine::MovementEventType type, const std::string&) {
            if (!level4::isMovementEnd(static_cast<int>(type))) return;
            armature->getAnimation()->setMovementEventCallFunc(nullptr);
            drilled();
        });
    drill->getAnimation()->playWithIndex(0, -1, 0);
}

// Used for two pulls: phase 0 is the first, and the second comes in phase 1 after the first scrape
// has landed. They differ in grip point, arrow and direction of travel.
void Level4_3::enterPliers(QZTool* tool) {
    consumeTool(tool, false);
    auto* pliers = namespaceQZ::QZTouchableSprite::createWithSpriteFrameName("tool1_u.png");
    if (!pliers) {
        engine::log("Level4_3: no pliers picture; the pull is made at once");
        finishPull(tool);
        return;
    }
    pliers->setName("Level4_3_pliers");
    pliers->setAnchorPoint(Vec2(0.6866f, 0.18f));
    const bool first = m_iPhase == 0;
    const Vec2 place = badTeethPosition() + (first ? Vec2(-120, -25) : Vec2(-20, -35));
    const Vec2 world = m_pContentLayer ? m_pContentLayer->convertToWorldSpace(place) : place;
    pliers->setPosition(level4::toNodeSpace(m_pToolsLayer, world));
    add2ToolsLayer(pliers, 200, engine::Node::INVALID_TAG);
    if (first)
        addArrow(place + Vec2(-50, -50), DIRECTION_RIGHT_DOWN);
    else
        addArrow(place, DIRECTION_LEFT_DOWN);
    setToolEvent(pliers, tool);
}

// Works like the knife's drag, with the path chosen by phase. Phases above 1 are refused because
// both pulls are over by then.
void Level4_3::setToolEvent(namespaceQZ::QZTouchableSprite* pliers, QZTool* tool) {
    pliers->setTouchEnable(
        [this, pliers](engine::Touch* touch, engine::Event*) {
            if (!pliers->isVisible() || !TouchUtils::checkTouchInNode(touch, pliers)) return false;
            m_lastPoint = touch->getLocation();
            AudioHelper::getInstance()->playSound("Sounds/Level1/cutoff.mp3");
            return true;
        },
        [this, pliers, tool](engine::Touch* touch, engine::Event*) {
            if (!pliers->isVisible() || m_iPhase > 1 || !countsAsStroke(touch->getDelta())) return;
            const Vec2 location = touch->getLocation();
            const float d = location.distance(m_lastPoint);
            m_lastPoint = location;
            const bool first = m_iPhase == 0;
            const Vec2 path = first ? Vec2(205, -94) : Vec2(-79, -106);
            // Both paths are scaled by kFirstPullLength, while the second pull ends at
            // kSecondPullLength. In the first pull, half of kFirstPullLength moves the pliers by
            // (102.5, -47).
            pliers->setPosition(pliers->getPosition() + path * (d / kFirstPullLength));
            m_fDragSum += d;
            if (m_fDragSum < (first ? kFirstPullLength : kSecondPullLength)) return;
            pliers->setTouchDisable();
            pliers->setVisible(false);
            finishPull(tool);
        },
        nullptr, nullptr);
}

// Advances the phase and passes the turn on. After the first pull (0 to 1) the pliers keep their
// rect, since they come back, and the curette is enabled. After the second (1 to 2) the rect goes
// and the pliers are marked done.
void Level4_3::finishPull(QZTool* tool) {
    dismissIndicator("");
    m_fDragSum = 0.f;
    tool->setVisible(true);
    ++m_iPhase;
    if (m_iPhase == 1) {
        tool->setEnable(false);
        ToolManager::getInstance()->toolExitUse();
        if (QZTool* curette = getToolByName("tool4")) {
            curette->setEnable(true);
            ToolManager::getInstance()->toolEnterUse();
            pulse(curette);
        }
        if (m_pBadTeeth) m_pBadTeeth->setSpriteFrame("bad_teeth1.png");
        return;
    }
    tool->removeBoneRect(tool->getBoneName());
    setToolDoneWithoutImage(tool, true, true);
    if (m_pWound) m_pWound->setSpriteFrame("l_wound_2.png");
}

void Level4_3::enterCurette(QZTool* tool) {
    // One scrape at a time, and none before the first pull has loosened something. The flag is
    // held until the piece has landed, not just until the curette stops moving.
    if (m_bScraping || m_iPhase < 1) return;
    m_bScraping = true;
    consumeTool(tool, true);
    const bool first = m_iPhase == 1;
    Vec2 place = badTeethPosition();
    // These offsets match the start points given to throwPiece in setToolAnimationDone, so each
    // piece leaves from where the curette worked. With the teeth at (400, 575), phase 2 works at
    // (410, 435) and phase 3 at (330, 495).
    if (m_iPhase == 2) place += Vec2(10, -140);
    if (m_iPhase == 3) place += Vec2(-70, -80);
    auto* curette = namespaceQZ::QZTouchableSprite::createWithSpriteFrameName(first ? "tool4_u1.png" : "tool4_u.png");
    if (!curette) {
        engine::log("Level4_3: no curette picture; the scrape is made at once");
        setToolAnimationDone(nullptr, tool);
        return;
    }
    curette->setName("Level4_3_curette");
    // The two frames are held at mirrored heights: 0.836 is 1 - 0.164.
    curette->setAnchorPoint(first ? Vec2(0.949f, 0.836f) : Vec2(0.949f, 0.164f));
    const Vec2 world = m_pContentLayer ? m_pContentLayer->convertToWorldSpace(place) : place;
    curette->setPosition(level4::toNodeSpace(m_pToolsLayer, world));
    add2ToolsLayer(curette, 200, engine::Node::INVALID_TAG);
    AudioHelper::getInstance()->playSound("Sounds/Level1/curet.mp3");
    // Four turns of 0.3 seconds, 1.2 in all, before the result is shown.
    curette->runAction(engine::Sequence::create(
        engine::RotateTo::create(0.3f, 20.f), engine::RotateTo::create(0.3f, 0.f), engine::RotateTo::create(0.3f, 20.f),
        engine::RotateTo::create(0.3f, 0.f),
        engine::CallFunc::create([this, curette, tool]() { setToolAnimationDone(curette, tool); })));
}

// Shows the result of a scrape and throws the loose piece; what comes next is unlocked only in the
// landing callback. Here curette is null when its picture was missing. The phase goes from 2 to 3
// in this method, while the step from 1 to 2 is left to finishPull.
void Level4_3::setToolAnimationDone(namespaceQZ::QZTouchableSprite* curette, QZTool* tool) {
    if (curette) curette->setVisible(false);
    tool->setVisible(true);
    tool->setEnable(false);
    ToolManager::getInstance()->toolExitUse();
    const Vec2 teeth = badTeethPosition();
    if (m_iPhase == 1) {
        // From the second scrape on, the tool uses the other frame, so its response point moves to
        // that frame's tip, the same value as the anchor in enterCurette.
        if (tool->m_pUseSprite) tool->m_pUseSprite->setSpriteFrame("tool4_u.png");
        tool->setResponsePoint(Vec2(0.949f, 0.164f));
        // Hidden by opacity and not removed, because badTeethPosition still reads this sprite's
        // position for the later steps.
        if (m_pBadTeeth) m_pBadTeeth->setOpacity(0);
        throwPiece("teeth_s_1.png", teeth, [this]() {
            m_bScraping = false;
            if (QZTool* pliers = getToolByName("tool1")) {
                pliers->setEnable(true);
                ToolManager::getInstance()->toolEnterUse();
                pulse(pliers);
            }
        });
    } else if (m_iPhase == 2) {
        if (m_pWound) m_pWound->setSpriteFrame("l_wound_3.png");
        throwPiece("yayin_s_1.png", teeth + Vec2(10, -140), [this, tool]() {
            m_bScraping = false;
            m_iPhase = 3;
            tool->setEnable(true);
            ToolManager::getInstance()->toolEnterUse();
            pulse(tool);
        });
    } else {
        // Shown ready at once; a new scrape waits for the piece to land.
        tool->setEnable(true);
        ToolManager::getInstance()->toolEnterUse();
        if (m_pWound) m_pWound->setSpriteFrame("l_wound_4.png");
        throwPiece("yayin_s_2.png", teeth + Vec2(-70, -80), [this, tool]() {
            // The wound shrinks for half a second and then becomes a closed cut again at the place
            // and tilt set in initWound, ready for the stitches. m_bScraping is not cleared on
            // this path, so enterCurette accepts no further scrape.
            auto closed = [this, tool]() {
                if (m_pWound) {
                    m_pWound->setSpriteFrame("needle1_0.png");
                    m_pWound->setAnchorPoint(Vec2(0.f, 0.5f));
                    _G_SetPosition(m_pWound, 200, 570, BORDER_DESIGN, BORDER_DESIGN);
                    m_pWound->setRotation(30.f);
                }
                tool->removeBoneRect(tool->getBoneName());
                if (setToolDoneWithoutImage(tool, true, true)) turnToolBarIn(kPageSeconds);
            };
            if (!m_pWound) {
                closed();
                return;
            }
            m_pWound->runAction(engine::Sequence::create(engine::ScaleTo::create(0.5f, 0.7f, 0.3f),
                                                         engine::CallFunc::create(closed)));
        });
    }
}

// Lets a piece jump onto the tray, then plays the sound, sends the tray out and calls landed. With
// no tray or no frame, landed is called at once so the game goes on. It is called unchecked and
// must not be empty.
void Level4_3::throwPiece(const std::string& frame, const Vec2& start, const std::function<void()>& landed) {
    engine::Sprite* piece = m_pTray ? engine::Sprite::createWithSpriteFrameName(frame) : nullptr;
    if (!piece) {
        landed();
        return;
    }
    piece->setName("Level4_3_piece");
    const Vec2 world = m_pContentLayer ? m_pContentLayer->convertToWorldSpace(start) : start;
    // The piece becomes a child of the tray, so its start is converted to tray space; it then
    // rides along when the tray slides out.
    piece->setPosition(m_pTray->convertToNodeSpace(world));
    m_pTray->addChild(piece);
    const engine::Size size = m_pTray->getContentSize();
    piece->runAction(engine::Sequence::create(
        engine::JumpTo::create(0.8f, Vec2(size.width / 2.f, size.height / 2.f), 20.f, 1),
        engine::CallFunc::create([this, landed]() {
            AudioHelper::getInstance()->playSound("Sounds/Level1/putinplate.mp3");
            slideTray(false);
            landed();
        })));
}

// Makes one stitch per entry into the rect; m_bStitching ignores entries while a stitch is still
// turning.
void Level4_3::enterStitches(QZTool* tool, const std::string& rectName) {
    if (m_bStitching) return;
    m_bStitching = true;
    onToolUp(tool, Vec2::ZERO);
    ToolManager::getInstance()->toolExitUse();
    const int n = m_iStitchCount;
    const Vec2 c = level4::worldCenterOf(m_pWound);
    auto stitched = [this, tool, rectName](engine::Node* stitch) {
        if (stitch) stitch->removeFromParent();
        m_bStitching = false;
        tool->setVisible(true);
        ++m_iStitchCount;
        if (m_pWound) m_pWound->setSpriteFrame("needle1_" + std::to_string(m_iStitchCount) + ".png");
        // The rect is replaced after each stitch by one further down: dy is -30 after the first
        // and -60 after the second. The first removal uses the bone's name, later ones use
        // "wound". When kStitches is reached, the rect just added is taken away again.
        tool->removeBoneRect(rectName);
        tool->addRect("wound", woundRect(-30.f * static_cast<float>(m_iStitchCount)));
        if (m_iStitchCount < kStitches) return;
        tool->removeBoneRect("wound");
        if (setToolDoneWithoutImage(tool, false, true)) setGameFinish(false, 0.5f);
    };
    auto* stitch = engine::Sprite::createWithSpriteFrameName("stitches.png");
    if (!stitch) {
        stitched(nullptr);
        return;
    }
    stitch->setName("Level4_3_stitch");
    const float k = static_cast<float>(n);
    // The stitches run down to the right along the cut. Relative to the wound's centre they start
    // at (-60, 70), then (-10, 35), then (40, 0).
    stitch->setPosition(level4::toNodeSpace(m_pToolsLayer, Vec2(c.x - 60 + 50 * k, c.y + 70 - 35 * k)));
    stitch->setRotation(10.f);
    add2ToolsLayer(stitch, 0, engine::Node::INVALID_TAG);
    stitch->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::RotateBy::create(0.5f, -90.f), engine::MoveBy::create(0.5f, Vec2(10, 0))),
        engine::CallFuncN::create(stitched)));
}

// Leaves the scene whether or not it was finished; only an unfinished one clears the level's
// shared IsAllGameFinished flag.
void Level4_3::skip() {
    CustomLevelLayer::skip();
    // Pieces still in the air land without their steps: the scene is over.
    if (m_pTray)
        for (engine::Node* piece : m_pTray->getChildren()) piece->stopAllActions();
    // Stops a pending opening or closing of the wound, whose callback would otherwise mark a tool
    // done and turn the bar in on a scene already left.
    if (m_pWound) m_pWound->stopAllActions();
    if (!isGameFinish()) Level4::IsAllGameFinished = false;
    goTo1_4();
    engine::log("------->>>>>>18");
}

// Hides this layer without removing it, gives the entry layer its head back with the saliva at
// full scale and opacity, and adds Level4_4 to the running scene with the same entry layer.
void Level4_3::goTo1_4() {
    setVisible(false);
    clearTool();
    if (engine::Armature* head = m_pLevel4 ? m_pLevel4->getHead() : nullptr) {
        head->setVisible(true);
        if (engine::Bone* saliva = head->getBone("saliva")) saliva->setScale(1.f);
        if (engine::Node* display = level4::boneDisplay(head, "saliva")) display->setOpacity(255);
    }
    Level4_4* next = Level4_4::create(m_pLevel4);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (next && scene) scene->addChild(next);
    if (!next) engine::log("Level4_3: the last scene could not be made");
}
