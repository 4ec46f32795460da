// The heart-work layer's further tool steps: knife, dash cuts, saw, arthroscope, scissor halves
// and bone fixing, reached when the scene's tools file names these tools.
#include <cmath>

#include "app/AudioHelper.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/Bone.h"
#include "levels/Level2/Level2_3.h"
#include "libs/QZArmature.h"
#include "libs/QZTouchableSprite.h"
#include "libs/TouchUtils.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"

using engine::Vec2;

namespace {

constexpr const char* kPlaceSound = "Sounds/Level1/place.mp3";
// Opacity taken off the sawn bone every 0.1 s (of 255).
constexpr float kSawFadeStep = 25.f;

// A null node gives back the world point unchanged, so callers can pass a layer pointer without
// checking it first.
Vec2 toNodeSpace(engine::Node* node, const Vec2& world) {
    return node ? node->convertToNodeSpace(world) : world;
}

// How a dash line is cut: the cutting armature, its turn and path, and the bone display it leaves.
struct DashCut {
    const char* armature;
    float rotation;
    Vec2 start;
    Vec2 movement;
    const char* targetBone;
    int targetDisplay;
};

// Only dash_1 and dash_2 are matched by name; any other name falls through to the sander cut on
// down_bone. The start is an offset from the top middle of the dash's rect and the movement is
// relative to that start, so dash_1 begins 100 above that point and ends 300 below it.
DashCut dashCutFor(const std::string& rectName) {
    if (rectName == "dash_1") return {"boneknife", 0.f, Vec2(0, 100), Vec2(0, -400), "up_bone", 1};
    if (rectName == "dash_2") return {"boneknife", 90.f, Vec2(-150, -50), Vec2(400, 0), "up_bone", 2};
    return {"sander", 90.f, Vec2(-150, -50), Vec2(400, 0), "down_bone", 1};
}

}  // namespace

// Shared way out for tools that hand over to an animation or a dragged picture. The rect is gone
// afterwards, so callers must read getBoneRect before calling this. The tool stays hidden until
// the caller's own end step shows it.
void Level2_3::releaseTool(QZTool* tool, const std::string& rectName) {
    tool->setVisible(false);
    tool->removeBoneRect(rectName);
    onToolUp(tool, Vec2::ZERO);
    ToolManager::getInstance()->toolExitUse();
}

// Swaps the dragged tool for a separate knife picture which the player then pulls down by hand.
// The step is finished by moveKnife once the drag is long enough, or right here when either the
// cut picture or the knife picture is absent.
void Level2_3::enterKnife(QZTool* tool, const std::string& rectName) {
    const engine::Rect r = tool->getBoneRect(rectName);
    namespaceQZ::QZTouchableSprite* knife = nullptr;
    if (m_pScar) {
        m_pScar->setVisible(true);
        // The cut starts at scale zero, so it is visible in name only; moveKnife grows it in step
        // with the drag.
        m_pScar->setScale(0.f);
        knife = namespaceQZ::QZTouchableSprite::createWithSpriteFrameName("scalpel_3.png");
        if (knife) {
            knife->setName("Level2_3_knife");
            knife->setAnchorPoint(Vec2(0.9f, 0.9f));
            knife->setPosition(toNodeSpace(m_pToolsLayer, Vec2(r.getMidX(), r.getMaxY())));
            add2ToolsLayer(knife, 200, engine::Node::INVALID_TAG);
            moveKnife(knife, tool);
        }
    }
    releaseTool(tool, rectName);
    AudioHelper::getInstance()->playSound("Sounds/Level2/stab.mp3");
    if (knife) return;
    // Nothing to cut with or into: the cut counts as made, so the scene goes on.
    engine::log("Level2_3: no knife or cut picture; the cut is made at once");
    // With no knife to drag, nothing would ever grow the cut from zero, so it is set to full size
    // here.
    if (m_pScar) m_pScar->setScale(1.f);
    if (m_pLine) m_pLine->setVisible(false);
    if (setToolDoneWithoutImage(tool, true, true)) {
        tool->setVisible(true);
        m_cutLength = 0.f;
        turnToolBarIn(0.5f);
    }
}

// Adds up the downward drag in m_cutLength and shows it as the scale of the cut. With a cut 200
// high, 50 of drag gives a scale of 0.25. The step ends only when the ratio passes 1, so exactly
// 200 leaves the knife in place and the next bit of drag ends it.
void Level2_3::moveKnife(namespaceQZ::QZTouchableSprite* knife, QZTool* tool) {
    if (!knife) return;
    knife->setTouchEnable(
        [knife](engine::Touch* touch, engine::Event*) {
            if (!TouchUtils::checkTouchInNode(touch, knife)) return false;
            AudioHelper::getInstance()->playSound("Sounds/Level1/blood_squirt_hard.mp3");
            return true;
        },
        [this, knife, tool](engine::Touch* touch, engine::Event*) {
            const float dy = touch->getDelta().y;
            // Upward moves are dropped, so the knife cannot be pushed back and the cut never
            // shrinks. A purely sideways move has a dy of zero and passes, but adds nothing.
            if (dy > 0.f) return;
            knife->setPosition(knife->getPosition() + Vec2(0, dy));
            m_cutLength += std::fabs(dy);
            if (!m_pScar) return;
            const float height = m_pScar->getContentSize().height;
            // A cut picture without height cannot give a ratio; the value 2 is over the limit and
            // so ends the step on this move.
            float scale = height > 0.f ? m_cutLength / height : 2.f;
            if (scale > 1.f) {
                scale = 1.f;
                knife->removeFromParent();
                if (m_pLine) m_pLine->setVisible(false);
                if (setToolDoneWithoutImage(tool, true, true)) {
                    tool->setVisible(true);
                    m_cutLength = 0.f;
                    turnToolBarIn(0.5f);
                }
            }
            m_pScar->setScale(scale);
        },
        nullptr, nullptr);
}

// Plays one cut along a dash line and leaves the matching bone display behind. The tool is done
// only when its last rect has been cut, so a tool that still has rects is simply shown again for
// the next line.
void Level2_3::enterDash(QZTool* tool, const std::string& rectName) {
    const engine::Rect r = tool->getBoneRect(rectName);
    tool->setVisible(false);
    engine::Bone* bone = m_pHeart ? m_pHeart->getBone(rectName) : nullptr;
    const DashCut cut = dashCutFor(rectName);
    // The second line becomes a target only once the first has been entered. Adding it here,
    // before dash_1 is removed, keeps the rect count above zero when endCut runs, so the tool is
    // not finished after the first cut.
    if (rectName == "dash_1" && m_pHeart) tool->addBoneRect(m_pHeart, "dash_2");
    if (bone) bone->changeDisplayWithIndex(0, false);

    // Holds the cut by value because the animated path runs it about a second later, 0.5 s of
    // waiting and 0.5 s of movement, when the locals of this method no longer exist.
    auto endCut = [this, tool, cut]() {
        if (engine::Bone* target = m_pHeart ? m_pHeart->getBone(cut.targetBone) : nullptr)
            target->changeDisplayWithIndex(cut.targetDisplay, false);
        tool->setVisible(true);
        if (tool->getBoneRectCount() > 0) return;
        // Both switch to the next tool: the bar moves on by two.
        switchTool(true);
        if (setToolDoneWithoutImage(tool, true, true)) turnToolBarIn(0.5f);
    };

    namespaceQZ::QZArmature* cutter = namespaceQZ::QZArmature::create(cut.armature);
    if (cutter) {
        cutter->setName(std::string("Level2_3_") + cut.armature);
        cutter->getAnimation()->playWithIndex(0);
        cutter->setRotation(cut.rotation);
        // The start offset is added in world space, before the conversion into the tools layer,
        // while the movement in the action below is applied in the layer's own units.
        cutter->setPosition(toNodeSpace(m_pToolsLayer, Vec2(r.getMidX(), r.getMaxY()) + cut.start));
        cutter->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.5f), engine::EaseSineInOut::create(engine::MoveBy::create(0.5f, cut.movement)),
            engine::CallFunc::create(endCut), engine::RemoveSelf::create()));
    } else {
        engine::log("Level2_3: no %s animation; the line is cut at once", cut.armature);
    }
    tool->removeBoneRect(rectName);
    add2ToolsLayer(cutter, 200, engine::Node::INVALID_TAG);
    onToolUp(tool, Vec2::ZERO);
    ToolManager::getInstance()->toolExitUse();
    // Without an animation the end step has to wait until here: by now this rect is removed, so
    // the count it checks is right, and the tool it shows is not hidden again by the lines above.
    if (!cutter) endCut();
}

// Shows the saw over the bone while the bone fades away, then ends the scene instead of moving the
// tool bar on. The saw is kept in m_pBoneKnife so that the end step can find it after this method
// has returned.
void Level2_3::enterSaw(QZTool* tool, const std::string& rectName) {
    const engine::Rect r = tool->getBoneRect(rectName);
    showToolArmature(m_pBoneKnife, "boneknife", "Level2_3_saw");
    if (m_pBoneKnife) {
        m_pBoneKnife->setPosition(toNodeSpace(m_pToolsLayer, Vec2(r.getMidX() + 35, r.getMidY() - 60)));
        m_pBoneKnife->getAnimation()->playWithIndex(0);
    }
    // The tool leaves before the fade starts: a bone with nothing to fade ends the fade at once,
    // and its end shows the tool again.
    releaseTool(tool, rectName);
    dismissIndicator("");
    AudioHelper::getInstance()->playSound("Sounds/Level2/electronic.mp3");
    // The saw is hidden after each fade but removed only when the tool is accepted as done. The
    // pointer is cleared together with the removal, since later code tests it to see whether a saw
    // exists.
    auto endSaw = [this, tool]() {
        if (m_pBoneKnife) m_pBoneKnife->setVisible(false);
        tool->setVisible(true);
        if (setToolDoneWithoutImage(tool, false, true)) {
            if (m_pBoneKnife) {
                m_pBoneKnife->removeFromParent();
                m_pBoneKnife = nullptr;
            }
            setGameFinish(false, 0.5f);
        }
    };
    engine::Bone* bone = m_pHeart ? m_pHeart->getBone(rectName) : nullptr;
    if (bone) {
        // A fully opaque bone needs eleven steps, as 255 / 25 is 10.2, so the saw stays on screen
        // for a little over a second.
        fadeBoneAuto(bone, kSawFadeStep, endSaw);
    } else {
        engine::log("Level2_3: the heart has no bone %s to saw", rectName.c_str());
        endSaw();
    }
}

// Shows the scope at the rect's centre for half a second and then zooms in on the bone. If the
// scope picture is missing the zoom starts at once, so the step still completes.
void Level2_3::enterInside(QZTool* tool, const std::string& rectName) {
    AudioHelper::getInstance()->playSound(kPlaceSound);
    const engine::Rect r = tool->getBoneRect(rectName);
    tool->removeBoneRect(rectName);
    tool->setVisible(false);
    engine::Sprite* scope = engine::Sprite::createWithSpriteFrameName("arthroscope_3.png");
    if (!scope) {
        showBigBone(tool);
        return;
    }
    scope->setName("Level2_3_arthroscope");
    scope->setAnchorPoint(Vec2(0.03f, 0.7f));
    scope->setPosition(toNodeSpace(m_pToolsLayer, Vec2(r.getMidX(), r.getMidY())));
    add2ToolsLayer(scope, 0, engine::Node::INVALID_TAG);
    scope->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                              engine::CallFunc::create([this, tool]() { showBigBone(tool); }),
                                              engine::RemoveSelf::create()));
}

// Common end of the arthroscope and scissors steps. The background grows to twice its size in one
// second, and only then is its texture swapped, the heart shown and the tool marked done. Without
// a background these end actions run immediately.
void Level2_3::showBigBone(QZTool* tool) {
    auto zoomed = [this, tool]() {
        if (m_pBackground) m_pBackground->setTexture("Levels/Level2/leg_bg2.jpg");
        if (m_pHeart) m_pHeart->setVisible(true);
        if (setToolDoneWithoutImage(tool, true, true)) turnToolBarIn(0.5f);
    };
    if (!m_pBackground) {
        zoomed();
        return;
    }
    m_pBackground->runAction(
        engine::Sequence::create(engine::ScaleTo::create(1.f, 2.f), engine::CallFunc::create(zoomed)));
}

// Places the first half and finishes its tool straight away. The sprite stays in a member because
// it has to wait on screen until the other half arrives and moveScissors pulls both apart.
void Level2_3::enterScissorsLeft(QZTool* tool, const std::string& rectName) {
    const engine::Rect r = tool->getBoneRect(rectName);
    m_pScissorsLeft = engine::Sprite::createWithSpriteFrameName("l3_scissors1.png");
    if (m_pScissorsLeft) {
        m_pScissorsLeft->setName("Level2_3_scissors_left");
        // This half is anchored near its right edge and the other near its left edge, and both are
        // set 10 left of their rect's centre, so each extends outwards from its point.
        m_pScissorsLeft->setAnchorPoint(Vec2(0.9f, 0.5f));
        m_pScissorsLeft->setPosition(toNodeSpace(m_pToolsLayer, Vec2(r.getMidX() - 10, r.getMidY())));
        add2ToolsLayer(m_pScissorsLeft, 0, engine::Node::INVALID_TAG);
    }
    tool->setVisible(false);
    tool->removeBoneRect(rectName);
    if (setToolDoneWithoutImage(tool, true, true)) turnToolBarIn(0.5f);
    AudioHelper::getInstance()->playSound(kPlaceSound);
}

// Unlike the first half, this one does not mark its tool done here; that happens at the end of the
// chain moveScissors, opened, showBigBone.
void Level2_3::enterScissorsRight(QZTool* tool, const std::string& rectName) {
    const engine::Rect r = tool->getBoneRect(rectName);
    m_pScissorsRight = engine::Sprite::createWithSpriteFrameName("l3_scissors2.png");
    if (m_pScissorsRight) {
        m_pScissorsRight->setName("Level2_3_scissors_right");
        m_pScissorsRight->setAnchorPoint(Vec2(0.1f, 0.5f));
        m_pScissorsRight->setPosition(toNodeSpace(m_pToolsLayer, Vec2(r.getMidX() - 10, r.getMidY())));
        add2ToolsLayer(m_pScissorsRight, 0, engine::Node::INVALID_TAG);
    }
    tool->setVisible(false);
    tool->removeBoneRect(rectName);
    moveScissors(tool);
    AudioHelper::getInstance()->playSound(kPlaceSound);
}

// Opens the cut in 0.9 s while the halves slide apart, then hides all three and goes on to the
// zoom. The halves move only if both exist, but the rest runs either way, so a missing picture
// does not stop the scene.
void Level2_3::moveScissors(QZTool* tool) {
    if (m_pScissorsLeft && m_pScissorsRight) {
        m_pScissorsLeft->runAction(engine::MoveBy::create(0.9f, Vec2(-50, 0)));
        m_pScissorsRight->runAction(engine::MoveBy::create(0.9f, Vec2(65, 0)));
    }
    auto opened = [this, tool]() {
        if (m_pScissorsLeft) m_pScissorsLeft->setVisible(false);
        if (m_pScissorsRight) m_pScissorsRight->setVisible(false);
        if (m_pScar) m_pScar->setVisible(false);
        showBigBone(tool);
    };
    if (!m_pScar) {
        // No cut to open: the view still follows once the halves have moved.
        runAction(engine::Sequence::create(engine::DelayTime::create(0.9f), engine::CallFunc::create(opened)));
        return;
    }
    const Vec2 anchor = m_pScar->getAnchorPoint();
    const engine::Size size = m_pScar->getContentSize();
    // Moves the position to the picture's centre before the anchor goes there, so at scale 1 the
    // picture does not jump. With an anchor of (0.5, 1) and a size of 100 by 200 the shift is (0,
    // -100). The size must be read before the new frame is set, as that can change it.
    m_pScar->setPosition(m_pScar->getPosition() +
                         Vec2((0.5f - anchor.x) * size.width, (0.5f - anchor.y) * size.height));
    m_pScar->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_pScar->setSpriteFrame("needle_anim_3.png");
    // Starts as a narrow slit at a tenth of its width and full height, so the widening looks like
    // an opening cut.
    m_pScar->setScale(0.1f, 1.f);
    m_pScar->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.9f, 1.f, 1.f), engine::CallFunc::create(opened)));
}

// Switches the bone to its fixed display, then splits on the tool's name: bone_fixed_1 leads on to
// the next tool, and any other tool ends the scene.
void Level2_3::enterBoneFixed(QZTool* tool, const std::string& rectName) {
    if (engine::Bone* bone = m_pHeart ? m_pHeart->getBone(rectName) : nullptr) bone->changeDisplayWithIndex(1, false);
    tool->removeBoneRect(rectName);
    tool->setVisible(false);
    if (tool->getName() == "bone_fixed_1") {
        if (setToolDoneWithoutImage(tool, true, true)) {
            turnToolBarIn(0.5f);
            // Waits for the same half second that was given to the tool bar before the heart plays
            // its next animation, and does so only if the tool was accepted as done.
            runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([this]() {
                                                   if (m_pHeart) m_pHeart->getAnimation()->play("downbone");
                                               })));
        }
        return;
    }
    // Any nail ends the scene, the tool done or not.
    setToolDoneWithoutImage(tool, true, true);
    setGameFinish(false, 0.5f);
    if (m_pScar) m_pScar->setSpriteFrame("needle1.png");
}
