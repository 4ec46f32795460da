/*
 * Plays the chest-opening scene as a chain of tool steps. create() runs init(), which lays out
 * background, cut, tool bar and plate in that order, since later parts use earlier ones. When a
 * tool reaches a target, onToolEnterRect picks the step by tool name; the step plays its animation
 * or waits for strokes, then marks the tool done and brings the bar back. The steps share the
 * scar, the breastbone armature and the saw's armature through members, and the pliers step must
 * run before saw and tweezers have their bone targets. skip() restores the background and stacks
 * Level2_3 into the running scene.
 */
#include "levels/Level2/Level2_2.h"

#include <cctype>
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
#include "levels/Level2/Level2.h"
#include "levels/Level2/Level2_3.h"
#include "libs/AdapterScreen.h"
#include "libs/QZArmature.h"
#include "libs/QZTouchableSprite.h"
#include "libs/TouchUtils.h"
#include "libs/VisibleRect.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolBean.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"

using engine::Vec2;

namespace {

constexpr const char* kPlaceSound = "Sounds/Level1/place.mp3";
// Only the first tools of the bar take part in the scene.
constexpr int kRegisteredTools = 4;
// Points added on every side of the saw's and tweezers' targets.
constexpr float kTargetGrowth = 50.f;
// The scar and the guide line hang from this height of the background picture.
constexpr float kScarTop = 950.f;
// These are names of sprite frames, not files, so their sheet must be in the frame cache before
// initToolPage builds the animations. addFrameAnimation accepts arrays of exactly three names.
const char* const kScarFrames[] = {"scar1.png", "scar2.png", "scar3.png"};
const char* const kPliersFrames[] = {"stretching_pliers_u1.png", "stretching_pliers_u2.png",
                                     "stretching_pliers_u3.png"};

Vec2 rectCenter(const engine::Rect& r) {
    return Vec2(r.getMidX(), r.getMidY());
}

// Converts a world point, such as the centre of a tool target, to the coordinates of the node that
// will be the parent. Without a node the point comes back unchanged.
Vec2 toNodeSpace(engine::Node* node, const Vec2& world) {
    return node ? node->convertToNodeSpace(world) : world;
}

// Registers a one-pass animation in the shared cache under the given name. An entry already there
// is kept. Missing frames are left out, so the animation gets shorter; if none is found nothing is
// registered, and enterPliers then takes its path without pictures.
void addFrameAnimation(const char* name, const char* const (&frames)[3], float delay) {
    auto* animations = engine::AnimationCache::getInstance();
    if (animations->getAnimation(name)) return;
    std::vector<engine::SpriteFrame*> found;
    for (const char* frame : frames)
        if (auto* f = engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame)) found.push_back(f);
    if (found.empty()) {
        engine::log("Level2_2: no frames for %s", name);
        return;
    }
    animations->addAnimation(engine::Animation::createWithSpriteFrames(found, delay, 1), name);
}

// A sprite of the first frame of a cached animation, or null.
engine::Sprite* firstFrameSprite(engine::Animation* animation) {
    // The empty check must come before at(0), which needs at least one frame.
    if (!animation || animation->getFrames().empty()) return nullptr;
    return engine::Sprite::createWithSpriteFrame(animation->getFrames().at(0)->getSpriteFrame());
}

// Grows the tool's rectangles "<base>_1" .. "<base>_<count>" by `by` points on every side.
void growRects(QZTool* tool, const std::string& base, int count, float by) {
    if (!tool) return;
    // Target names count from 1, not 0. A name the tool does not have is passed over, so count may
    // be larger than the number of targets still there.
    for (int i = 1; i <= count; ++i) {
        const std::string name = base + "_" + std::to_string(i);
        if (!tool->getBoneRects().count(name)) continue;
        const engine::Rect r = tool->getBoneRect(name);
        // The origin moves back by the margin and the size grows by twice as much, which keeps the
        // centre in place. With a margin of 50, a target at (100, 200) of 30 x 40 becomes (50,
        // 150) of 130 x 140, still centred on (115, 220). The growth adds up if the same target is
        // grown again.
        tool->updateBoneRect(name, engine::Rect(r.origin.x - by, r.origin.y - by, r.size.width + 2 * by,
                                                r.size.height + 2 * by));
    }
}

}  // namespace

// Returns an autoreleased layer, so the caller must add it to a parent or retain it to keep it.
// When init() fails the half-built layer is deleted here and the result is null.
Level2_2* Level2_2::create() {
    auto* layer = new (std::nothrow) Level2_2();
    if (!layer) return nullptr;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The caches are singletons that outlive this layer. Since addFrameAnimation keeps an entry it
// finds, taking the animations out lets the next instance build them anew from the frames loaded
// then.
Level2_2::~Level2_2() {
    engine::AnimationCache::getInstance()->removeAnimation(kScarAnimation);
    engine::AnimationCache::getInstance()->removeAnimation(kPliersAnimation);
    auto* data = engine::ArmatureDataManager::getInstance();
    data->removeArmatureFileInfo(kCutterFile);
    data->removeArmatureFileInfo(kCuttingBoneFile);
}

bool Level2_2::init() {
    // Failure of the layout is the one case that makes init() return false; pictures, armatures or
    // a tool bar that are missing leave the scene running with less in it.
    if (!initWithUI(kLayoutFile)) return false;
    // The scene's pictures come from the sheet the first scene loaded for the treatment.
    setBackground(kBackground);
    auto* data = engine::ArmatureDataManager::getInstance();
    if (!data->addArmatureFileInfo(kCutterFile)) engine::log("Level2_2: %s did not load", kCutterFile);
    if (!data->addArmatureFileInfo(kCuttingBoneFile))
        engine::log("Level2_2: %s did not load", kCuttingBoneFile);
    // The order counts: initModel hangs the cut on the background set above, initToolPage binds
    // the tools to the scar made by initModel, and initSpecialTools looks up tools that
    // initToolPage has registered.
    initModel();
    initToolPage();
    initSpecialTools();
    m_pPlate = engine::Sprite::create("Levels/Level2/plate_s.png");
    if (m_pPlate) {
        m_pPlate->setName("Level2_2_plate");
        m_pPlate->setAnchorPoint(Vec2(0.5f, 1.f));
        // The plate waits with the middle of its top edge 125 points left of the visible area's
        // left edge, until picking up the tweezers moves it in (onToolDown).
        m_pPlate->setPosition(toNodeSpace(m_pContentLayer, VisibleRect::left() - Vec2(125, 400)));
        addToContentLayer(m_pPlate, 100, engine::Node::INVALID_TAG);
    }
    return true;
}

void Level2_2::initModel() {
    // Children of the background picture; without one they hang in the content layer at the
    // same place.
    engine::Node* parent = m_pBackground;
    float x = parent ? parent->getContentSize().width / 2.f : 320.f;
    if (!parent) engine::log("Level2_2: no background; the cut lies in the content layer");
    m_pLine = engine::Sprite::create("Levels/Level2/line.png");
    // The scar is a frame of the shared sheet while the line is a file of its own, so either can
    // be missing without the other. The code below and the steps therefore test each pointer.
    m_pScar = engine::Sprite::createWithSpriteFrameName("scar_1.png");
    for (engine::Sprite* sprite : {m_pLine, m_pScar}) {
        if (!sprite) continue;
        // With the anchor at the top centre, scaling the scar in moveKnife keeps its upper end
        // fixed, so the cut lengthens downwards along the line.
        sprite->setAnchorPoint(Vec2(0.5f, 1.f));
        sprite->setPosition(Vec2(x, kScarTop));
        if (parent)
            parent->addChild(sprite);
        else
            addToContentLayer(sprite, 0, engine::Node::INVALID_TAG);
    }
    if (m_pLine) m_pLine->setName("Level2_2_line");
    if (m_pScar) {
        m_pScar->setName("Level2_2_scar");
        // Hidden until the knife reaches its target; enterKnife shows it at scale 0.
        m_pScar->setVisible(false);
    }
}

void Level2_2::initToolPage() {
    createTableAndPlate();
    // The tool manager is a singleton used by other scenes too, so it is emptied before this layer
    // registers and its own tools are made.
    ToolManager::getInstance()->clear(true);
    ToolManager::getInstance()->registerManager(this, 1);
    const Vec2 center = VisibleRect::center();
    m_pToolPageControl = ToolPageControl::create(kToolsFile, 200, Vec2(center.x, 0), 80);
    if (!m_pToolPageControl) {
        engine::log("Level2_2: no tool bar from %s", kToolsFile);
    } else {
        m_pToolPageControl->setAnchorPoint(Vec2(0.5f, 0.f));
        m_pToolPageControl->setPosition(Vec2(center.x, 170));
        addToContentLayer(m_pToolPageControl, 100, engine::Node::INVALID_TAG);
        m_pToolPageControl->setDragEnable(false);
        int index = 0;
        for (Tool* tool : m_pToolPageControl->m_tools) {
            if (index >= kRegisteredTools) break;
            if (auto* qzTool = dynamic_cast<QZTool*>(tool)) {
                // The scar is the first binding for these tools; openChest later binds saw and
                // tweezers to the breastbone instead.
                qzTool->bindNode(m_pScar);
                initToolDelegate(qzTool, index);
                engine::log("tool %s position: %.f, %.f", qzTool->getName().c_str(), qzTool->getPositionX(),
                            qzTool->getPositionY());
            }
            // Counts every entry of the bar, also one that is no QZTool, so the index given to
            // initToolDelegate is the position in the bar.
            ++index;
        }
    }
    addFrameAnimation(kScarAnimation, kScarFrames, kOpeningFrameDelay);
    addFrameAnimation(kPliersAnimation, kPliersFrames, kOpeningFrameDelay);
}

void Level2_2::initSpecialTools() {
    QZTool* saw = getToolByName("saw");
    QZTool* tweezers = getToolByName("tweezers");
    // Both tools are needed; if either is missing the tweezers keep the pictures they came with.
    if (!saw || !tweezers) return;
    tweezers->updateNormalImg("Levels/Level2/tweezers_s.png");
    tweezers->updateSelectImg("Levels/Level2/tweezers_s.png");
    tweezers->updateUseImg("Levels/Level2/tweezers_s.png");
    // Their targets are grown once they are bound to the breastbone (openChest).
}

void Level2_2::onToolDown(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolDown(tool, point);
    if (!tool || tool->getName() != "tweezers" || !m_pPlate) return;
    // The target is an absolute point, so picking up the tweezers again for the next piece leaves
    // a plate that has arrived where it is.
    m_pPlate->runAction(engine::MoveTo::create(0.8f, Vec2(200, 400)));
}

// Besides the framework, enterKnife and enterSaw call this themselves to end a drag whose tool
// they have hidden.
void Level2_2::onToolUp(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolUp(tool, point);
}

// Moving inside a target has no effect in this scene: the steps start on entering it, and the
// knife's strokes are handled by the touch callbacks of its own sprite.
void Level2_2::onToolMoveInRect(QZTool*, const std::string&, const Vec2&) {}

// Chooses the step by the tool's name; a tool with another name is ignored. Where a step tests the
// result of setToolDoneWithoutImage, the bar comes back only if the tool was accepted as done.
void Level2_2::onToolEnterRect(QZTool* tool, const std::string& rectName, const Vec2& /*point*/) {
    if (!tool) return;
    // The steps remove the rectangle they were called for: keep a copy of its name.
    const std::string rect = rectName;
    const std::string& name = tool->getName();
    if (name == "knife") {
        enterKnife(tool, rect);
    } else if (name == "stretching_pliers") {
        enterPliers(tool, rect);
    } else if (name == "saw") {
        enterSaw(tool, rect);
    } else if (name == "tweezers") {
        enterTweezers(tool, rect);
    } else if (name == "inside") {
        AudioHelper::getInstance()->playSound(kPlaceSound);
        tool->removeBoneRect(rect);
        tool->setVisible(false);
    } else if (name == "scissors_1") {
        tool->setVisible(false);
        tool->removeBoneRect(rect);
        if (setToolDoneWithoutImage(tool, true, true)) turnToolBarIn(0.5f);
        AudioHelper::getInstance()->playSound(kPlaceSound);
    } else if (name == "scissors_2") {
        tool->setVisible(false);
        tool->removeBoneRect(rect);
        moveScissors(tool);
        AudioHelper::getInstance()->playSound(kPlaceSound);
    }
}

// Swaps the dragged tool for a touchable knife sprite at the target. The tool is hidden and its
// drag ended here, while the cut itself is made later by the player's strokes in moveKnife.
void Level2_2::enterKnife(QZTool* tool, const std::string& rectName) {
    // The target is read first because removeBoneRect below takes it out of the tool.
    const engine::Rect r = tool->getBoneRect(rectName);
    if (m_pScar) {
        m_pScar->setVisible(true);
        // At scale 0 the scar is visible but has no size, so it appears with the first downward
        // stroke.
        m_pScar->setScale(0.f);
        if (auto* knife = namespaceQZ::QZTouchableSprite::createWithSpriteFrameName("knife_u.png")) {
            knife->setName("Level2_2_knife");
            knife->setAnchorPoint(Vec2(0.9f, 0.9f));
            // The anchor of 0.9, 0.9 puts a point near the picture's upper right corner on the
            // target, 20 points left of its middle and 5 below its top edge.
            knife->setPosition(toNodeSpace(m_pToolsLayer, Vec2(r.getMidX() - 20, r.getMaxY() - 5)));
            add2ToolsLayer(knife, 200, engine::Node::INVALID_TAG);
            moveKnife(knife, tool);
        } else {
            engine::log("Level2_2: no knife picture; the cut is made at once");
            m_pScar->setScale(1.f);
            if (m_pLine) m_pLine->setVisible(false);
            if (setToolDoneWithoutImage(tool, true, true)) turnToolBarIn(0.5f);
        }
    }
    tool->setVisible(false);
    tool->removeBoneRect(rectName);
    // No touch has ended here, so a zero point stands in for the position of the release.
    onToolUp(tool, Vec2::ZERO);
    ToolManager::getInstance()->toolExitUse();
    AudioHelper::getInstance()->playSound("Sounds/Level2/stab.mp3");
}

// Turns strokes on the knife into the length of the cut. The downward distance of all strokes is
// summed in m_cutLength and divided by the scar's height to give its scale. With a scar 400 high,
// strokes of 100 and 60 give 160 / 400 = 0.4. Once the sum passes 400 the scale is held at 1, the
// knife and guide line go and the tool is done.
void Level2_2::moveKnife(namespaceQZ::QZTouchableSprite* knife, QZTool* tool) {
    if (!knife) return;
    knife->setTouchEnable(
        [knife](engine::Touch* touch, engine::Event*) {
            // Refusing a touch that starts beside the knife keeps its later moves from adding to
            // the cut.
            if (!TouchUtils::checkTouchInNode(touch, knife)) return false;
            AudioHelper::getInstance()->playSound("Sounds/Level1/blood_squirt_hard.mp3");
            return true;
        },
        [this, knife, tool](engine::Touch* touch, engine::Event*) {
            const float dy = touch->getDelta().y;
            if (dy > 0.f) return;  // only downward (or sideways) strokes cut
            // The horizontal part of the stroke is dropped, so the knife stays on the line.
            knife->setPosition(knife->getPosition() + Vec2(0, dy));
            m_cutLength += -dy;
            if (!m_pScar) return;
            // The content size does not change with the scale, so the divisor stays the same while
            // the scar grows.
            const float height = m_pScar->getContentSize().height;
            float scale = height > 0.f ? m_cutLength / height : 1.f;
            if (scale > 1.f) {
                scale = 1.f;
                // Keeps the knife alive to the end of this callback.
                engine::RefPtr<namespaceQZ::QZTouchableSprite> hold(knife);
                knife->removeFromParent();
                if (m_pLine) m_pLine->setVisible(false);
                if (setToolDoneWithoutImage(tool, true, true)) {
                    tool->setVisible(true);
                    m_cutLength = 0.f;
                    turnToolBarIn(0.5f);
                }
            }
            // Also reached by the last stroke, after the knife is gone, and leaves the scar at its
            // full size.
            m_pScar->setScale(scale);
        },
        nullptr, nullptr);
}

// Plays two animations at the target side by side, the opening cut and the pliers. Only the cut's
// sequence, or the fallback at the end when its frames are missing, calls openChest; the pliers
// are decoration, and the scene goes on without them.
void Level2_2::enterPliers(QZTool* tool, const std::string& rectName) {
    if (m_pScar) m_pScar->setVisible(false);
    const engine::Rect r = tool->getBoneRect(rectName);
    auto* cache = engine::AnimationCache::getInstance();
    engine::Animation* scarAnimation = cache->getAnimation(kScarAnimation);
    engine::Sprite* opening = firstFrameSprite(scarAnimation);
    if (opening) {
        opening->setName("Level2_2_opening");
        add2ToolsLayer(opening, 200, engine::Node::INVALID_TAG);
        tool->setVisible(false);
        // The target is removed as the animation starts, so the pliers cannot enter it a second
        // time while it plays.
        tool->removeBoneRect(rectName);
        opening->setPosition(toNodeSpace(m_pToolsLayer, rectCenter(r)));
        // The last frame stays for 1.1 s more before the sprite is removed and the chest opens.
        opening->runAction(engine::Sequence::create(engine::Animate::create(scarAnimation),
                                                    engine::DelayTime::create(1.1f),
                                                    engine::CallFunc::create([this, tool, opening]() {
                                                        opening->removeFromParent();
                                                        openChest(tool);
                                                    })));
    }
    engine::Animation* pliersAnimation = cache->getAnimation(kPliersAnimation);
    if (engine::Sprite* pliers = firstFrameSprite(pliersAnimation)) {
        pliers->setName("Level2_2_pliers");
        add2ToolsLayer(pliers, 200, engine::Node::INVALID_TAG);
        pliers->setPosition(toNodeSpace(m_pToolsLayer, Vec2(r.getMidX() - 35, r.getMidY() - 45)));
        pliers->runAction(engine::Sequence::create(
            engine::Animate::create(pliersAnimation), engine::DelayTime::create(1.1f),
            engine::CallFunc::create([pliers]() { pliers->removeFromParent(); })));
    }
    if (!opening) {
        // Without the opening pictures the chest opens at once, so the scene can go on.
        engine::log("Level2_2: no %s animation; the chest opens at once", kScarAnimation);
        tool->setVisible(false);
        tool->removeBoneRect(rectName);
        openChest(tool);
    }
}

// Switches the scene from the cut skin to the open chest: new background, a cover picture on it,
// and the breastbone, to which saw and tweezers are then bound. It stops at the start if the
// pliers are not accepted as done. Cover and breastbone are made only when not there yet.
void Level2_2::openChest(QZTool* tool) {
    if (!setToolDoneWithoutImage(tool, true, true)) return;
    setBackground(kOpenBackground);
    if (m_pBackground && !m_pBgCover) {
        m_pBgCover = engine::Sprite::create("Levels/Level2/bg4.png");
        if (m_pBgCover) {
            m_pBgCover->setName("Level2_2_cover");
            m_pBgCover->setAnchorPoint(Vec2(0.5f, 1.f));
            // The cover is a child of the background, so these are points of that picture: centred
            // across it, with the top edge at height 880.
            m_pBgCover->setPosition(Vec2(m_pBackground->getContentSize().width / 2.f, 880));
            m_pBackground->addChild(m_pBgCover);
        }
    }
    if (!m_pCuttingBone) {
        m_pCuttingBone = namespaceQZ::QZArmature::create("cutting_bone");
        if (m_pCuttingBone) {
            m_pCuttingBone->setName("Level2_2_cutting_bone");
            const engine::Size design = AdapterScreen::getInstance()->m_designSize;
            // Centred across the design width; should that be 0, the fallback of 640 gives 320.
            _G_SetPosition(m_pCuttingBone, (design.width > 0.f ? design.width : 640.f) / 2.f, 550,
                           BORDER_DESIGN, BORDER_TOP);
            addToContentLayer(m_pCuttingBone, 0, engine::Node::INVALID_TAG);
        } else {
            engine::log("Level2_2: the breastbone cutting_bone is not loaded");
        }
    }
    if (m_pCuttingBone) {
        for (const char* name : {"saw", "tweezers"}) {
            QZTool* bound = getToolByName(name);
            if (!bound) continue;
            bound->bindArmature(m_pCuttingBone);
            // Bigger targets for small fingers.
            const int count = bound->m_pToolBean ? bound->m_pToolBean->m_iBoneCount : 0;
            growRects(bound, bound->getBoneName(), count, kTargetGrowth);
        }
        // Here a base name goes with a count of 6; enterSaw passes a full bone name with 0
        // instead. The "hurt" marks start hidden and enterSaw shows them one by one.
        setBoneVisible(m_pCuttingBone, "suture_nail", 6, false);
        setBoneVisible(m_pCuttingBone, "hurt", 6, false);
    }
    turnToolBarIn(0.5f);
}

// Plays the saw at one target, then swaps that bone for its cut mark. The armature is kept hidden
// between cuts and removed after the last one.
void Level2_2::enterSaw(QZTool* tool, const std::string& rectName) {
    const engine::Rect r = tool->getBoneRect(rectName);
    showToolArmature(m_pCutter, "cutter_using", "Level2_2_cutter");
    tool->setVisible(false);
    AudioHelper::getInstance()->playSound("Sounds/Level2/electronic.mp3");
    std::string mark = "hurt_";
    // The mark takes the last digit of the target's name: a target ending in _3 gives "hurt_3".
    // Only one character is read, which covers the numbers 1 to 9.
    if (!rectName.empty() && std::isdigit(static_cast<unsigned char>(rectName.back())))
        mark += rectName.back();
    // Target and mark names are captured by value because this usually runs from the armature's
    // callback, after enterSaw has returned.
    auto finishCut = [this, tool, rectName, mark]() {
        // Both bones must exist, so the line and its mark change together or not at all.
        if (m_pCuttingBone && m_pCuttingBone->getBone(rectName) && m_pCuttingBone->getBone(mark)) {
            setBoneVisible(m_pCuttingBone, rectName, 0, false);
            setBoneVisible(m_pCuttingBone, mark, 0, true);
        }
        // The current target is still counted at this point, so 1 means it is the last. With three
        // targets, the first two cuts see 3 and 2 and give the saw back; the third sees 1 and
        // finishes the tool.
        if (tool->getBoneRectCount() == 1) {
            if (m_pCutter) {
                m_pCutter->removeFromParent();
                // Cleared so that the test after this and a later skip() do not meet a pointer to
                // a removed node.
                m_pCutter = nullptr;
            }
            tool->removeBoneRect(rectName);
            if (setToolDoneWithoutImage(tool, true, true)) turnToolBarIn(0.5f);
        } else {
            tool->setVisible(true);
            if (m_pCutter) m_pCutter->setVisible(false);
            onToolUp(tool, Vec2::ZERO);
            ToolManager::getInstance()->toolExitUse();
            tool->removeBoneRect(rectName);
            dismissIndicator("");
        }
    };
    if (m_pCutter) {
        m_pCutter->setPosition(toNodeSpace(m_pToolsLayer, Vec2(r.getMidX() + 85, r.getMidY() - 60)));
        // Set anew for every cut, since the closure holds the name of the present target, and set
        // before play() so that the end of the movement finds it in place.
        m_pCutter->getAnimation()->setMovementEventCallFunc(
            [this, finishCut](engine::Armature*, engine::MovementEventType type, const std::string&) {
                // The start of the movement is also reported here and must not count as a finished
                // cut.
                if (type != engine::MovementEventType::COMPLETE &&
                    type != engine::MovementEventType::LOOP_COMPLETE)
                    return;
                // The callback may remove the cutter that is calling it.
                engine::RefPtr<engine::Armature> hold(m_pCutter);
                finishCut();
            });
        m_pCutter->getAnimation()->play("appear", -1, 0);
    }
    AudioHelper::getInstance()->playSound("Sounds/Level3/electronic.mp3");
    if (!m_pCutter) {
        // Without the saw's animation the line is cut at once.
        engine::log("Level2_2: the saw cutter_using is not loaded; the line is cut at once");
        finishCut();
    }
}

void Level2_2::enterTweezers(QZTool* tool, const std::string& rectName) {
    // Disabled until setToolAnimationDone, so no second piece can be taken while this one is being
    // lifted. The four turns of 0.3 s make that 1.2 s.
    tool->setEnable(false);
    ToolManager::getInstance()->toolExitUse();
    tool->setVisible(false);
    dismissIndicator("");
    AudioHelper::getInstance()->stopLoopSound();
    const engine::Rect r = tool->getBoneRect(rectName);
    auto* sprite = namespaceQZ::QZTouchableSprite::createWithSpriteFrameName("tweezers_u.png");
    if (!sprite) {
        // Without the tweezers' picture the piece goes onto the plate at once.
        engine::log("Level2_2: no tweezers picture; the piece is lifted at once");
        setToolAnimationDone(nullptr, tool, rectName);
        return;
    }
    AudioHelper::getInstance()->playSound("Sounds/Level1/curet.mp3");
    sprite->setName("Level2_2_tweezers");
    add2ToolsLayer(sprite, 200, engine::Node::INVALID_TAG);
    // Rotation turns about the anchor, so the tweezers swing around their top left corner, which
    // lies 100 points above the target's centre.
    sprite->setAnchorPoint(Vec2(0.f, 1.f));
    sprite->setPosition(toNodeSpace(m_pToolsLayer, Vec2(r.getMidX(), r.getMidY() + 100)));
    sprite->runAction(
        engine::Sequence::create(engine::RotateTo::create(0.3f, 20.f), engine::RotateTo::create(0.3f, 0.f),
                                 engine::RotateTo::create(0.3f, 20.f), engine::RotateTo::create(0.3f, 0.f),
                                 engine::CallFunc::create([this, sprite, tool, rectName]() {
                                     setToolAnimationDone(sprite, tool, rectName);
                                 })));
}

// Ends the lifting of one piece: gives the tweezers back, lays the piece on the plate, hides its
// bone and removes its target. The sprite may be null, as enterTweezers calls this directly when
// it has no picture. The scene is finished when no target is left.
void Level2_2::setToolAnimationDone(namespaceQZ::QZTouchableSprite* sprite, QZTool* tool,
                                    const std::string& rectName) {
    if (sprite) sprite->setVisible(false);
    if (!tool) return;
    tool->setVisible(true);
    tool->setEnable(true);
    if (!rectName.empty()) {
        const char* picture = "tweezers_u.png";
        float offset = 0.f;
        if (rectName == "bone_piece_1") {
            picture = "rib_s1.png";
        } else if (rectName == "bone_piece_2") {
            picture = "rib_s2.png";
            offset = 15.f;
        } else if (rectName == "bone_piece_3") {
            picture = "rib_s3.png";
            offset = 30.f;
        }
        if (m_pPlate) {
            if (auto* piece = engine::Sprite::createWithSpriteFrameName(picture)) {
                piece->setName("Level2_2_piece");
                // The offset sets the pieces 15 points apart on the plate: bone_piece_1 at height
                // 30, bone_piece_2 at 45 and bone_piece_3 at 60.
                piece->setPosition(Vec2(130, 30 + offset));
                m_pPlate->addChild(piece);
            }
        }
        if (m_pCuttingBone) setBoneVisible(m_pCuttingBone, rectName, 0, false);
        tool->removeBoneRect(rectName);
        ToolManager::getInstance()->toolExitUse();
        dismissIndicator("");
    }
    // Unlike in enterSaw, the target has already been removed, so the last piece leaves 0.
    if (tool->getBoneRectCount() == 0) {
        // This step does not go through setToolDoneWithoutImage, so the count is set by hand, to
        // the same number as kRegisteredTools.
        m_iDoneToolCount = 4;
        setGameFinish(false, 0.5f);
    }
}

// Shows the scar being drawn open sideways and then finishes the scene. Without a scar it finishes
// at once.
void Level2_2::moveScissors(QZTool* tool) {
    auto finish = [this, tool]() {
        setToolDoneWithoutImage(tool, false, true);
        setGameFinish(false, 0.5f);
    };
    if (!m_pScar) {
        finish();
        return;
    }
    const Vec2 anchor = m_pScar->getAnchorPoint();
    const engine::Size size = m_pScar->getContentSize();
    // Moving the anchor alone would shift the picture, so the position makes up for it first. With
    // anchor (0.5, 1) and a size of 40 x 200 the shift is (0, -100), exactly the way from the top
    // edge to the middle.
    m_pScar->setPosition(m_pScar->getPosition() +
                         Vec2((0.5f - anchor.x) * size.width, (0.5f - anchor.y) * size.height));
    m_pScar->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_pScar->setSpriteFrame("needle_anim_3.png");
    // Starts at a tenth of the width and full height, so the action below widens the picture
    // evenly to both sides of its new centre anchor.
    m_pScar->setScale(0.1f, 1.f);
    m_pScar->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.9f, 1.f, 1.f), engine::CallFunc::create(finish)));
}

// Zooms the background to twice its size over 1 s before the scene finishes; skip() reverses that
// zoom. Without a background the finish runs on the layer itself.
void Level2_2::showBigBone(QZTool* tool) {
    if (!setToolDoneWithoutImage(tool, false, true)) return;
    auto finish = engine::CallFunc::create([this]() { setGameFinish(false, 0.5f); });
    if (m_pBackground)
        m_pBackground->runAction(engine::Sequence::create(engine::ScaleTo::create(1.f, 2.f), finish));
    else
        runAction(finish);
}

void Level2_2::skip() {
    CustomLevelLayer::skip();
    // The framework's skip removed every node of the tools layer, the cutter with it.
    m_pCutter = nullptr;
    // The flag belongs to the whole group: it is cleared here and not set again, so one unfinished
    // scene is enough to change the group's end.
    if (!isGameFinish()) Level2::IsAllGameFinished = false;
    if (!m_pBackground) {
        goTo2_3();
        return;
    }
    // openChest may have put the open chest here; the next scene starts from the closed picture
    // again.
    m_pBackground->setTexture(kBackground);
    // Without a zoom there is nothing to undo and the next scene comes at once; otherwise it waits
    // 1 s for the background to shrink back to scale 1.
    if (m_pBackground->getScale() <= 1.f) {
        goTo2_3();
        return;
    }
    m_pBackground->runAction(engine::Sequence::create(engine::ScaleTo::create(1.f, 1.f),
                                                      engine::CallFunc::create([this]() { goTo2_3(); })));
}

// Hands over to Level2_3, which receives this layer and is added to the running scene. This layer
// is not removed and stays beneath it with the cut shown in full.
void Level2_2::goTo2_3() {
    removeMoreGameButton();
    if (m_pLine) m_pLine->setVisible(false);
    if (m_pScar) {
        // The later scenes work on the whole cut, also when this scene was skipped mid-cut.
        m_pScar->stopAllActions();
        m_pScar->setScale(1.f);
        m_pScar->setVisible(true);
    }
    clearTool();
    Level2_3* next = Level2_3::create(this);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (next && scene) scene->addChild(next);
    if (!next) engine::log("Level2_2: the next scene could not be made");
}
