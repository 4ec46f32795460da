/*
 * Runs the heart replacement as a layer driven by tools from a bar. init loads the skeletons and
 * the sprite sheet, then builds the heart before the bar, because the tools are bound to it. From
 * then on control arrives through onToolEnterRect, which picks a step by tool name; the part,
 * scissors and new heart steps change the picture, remove the rectangle they were called for and
 * turn the bar when the tool is done. These steps share the picture slots, the heart cover and the
 * monitor, so one step hides or moves what another put up. skip drops the borrowed pointers and
 * leads to goTo2_4, which empties the slots and stacks the next scene.
 */
#include "levels/Level2/Level2_3.h"

#include <new>

#include "app/AudioHelper.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/skeleton/Bone.h"
#include "levels/Level2/Level2.h"
#include "levels/Level2/Level2_2.h"
#include "levels/Level2/Level2_4.h"
#include "libs/AdapterScreen.h"
#include "libs/QZArmature.h"
#include "libs/VisibleRect.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"

using engine::Vec2;

namespace {

// The old heart's vessels: the blue clip takes them away, the new heart brings them back.
const char* const kVesselBones[] = {"Layer7", "Layer8", "Layer9", "Layer10"};

// One clip, pipe or tube: its picture frame, the slot in m_pParts and the picture's top-left
// corner relative to (minX, maxY) of the tool's rectangle. The first three of each group of four
// lower the done count after every entry, done or not, so that each group counts as one tool.
struct PartStep {
    // Compared for equality with the tool's name, so a renamed tool in the CSV no longer reaches
    // its step.
    const char* tool;
    const char* frame;
    int index;
    // In world points, with y growing upwards: a greenClip rectangle with minX 100 and maxY 400
    // puts the picture's top-left corner at (95, 425).
    Vec2 offset;
    bool groupMember;
};

// The index values are also written out as literals elsewhere: enterPart tests 3, 4 and 11,
// enterNewHeart hides 0 to 7 and goTo2_4 lists the twelve slots. Renumbering a row means changing
// those places too.
const PartStep kPartSteps[] = {
    {"greenClip", "green_u.png", 0, Vec2(-5, 25), true},
    {"yellowClip", "yellow_u.png", 1, Vec2(-10, 0), true},
    {"redClip", "red_u.png", 2, Vec2(-10, 0), true},
    {"blueClip", "blue_u.png", 3, Vec2(-10, 0), false},
    {"greenPipe", "pipe_u_green.png", 4, Vec2(0, 8), true},
    {"yellowPipe", "pipe_u_yellow.png", 5, Vec2(-13, 0), true},
    {"redPipe", "pipe_u_red.png", 6, Vec2(-13, 0), true},
    {"bluePipe", "pipe_u_blue.png", 7, Vec2(-68, 0), false},
    {"tube1", "tube_u1.png", 8, Vec2(0, 0), true},
    {"tube2", "tube_u2.png", 9, Vec2(0, 20), true},
    {"tube3", "tube_u3.png", 10, Vec2(0, 20), true},
    {"tube4", "tube_u4.png", 11, Vec2(-20, 20), false},
};

// Null means the name belongs to no clip, pipe or tube. onToolEnterRect uses that as its test
// before it calls enterPart.
const PartStep* findPartStep(const std::string& name) {
    for (const PartStep& step : kPartSteps)
        if (name == step.tool) return &step;
    return nullptr;
}

// The monitor picture after each pipe; the green pipe puts the monitor up.
const char* monitorPicture(const std::string& pipe) {
    if (pipe == "greenPipe") return "Levels/Level2/monitor_1.png";
    if (pipe == "yellowPipe") return "Levels/Level2/monitor_2.png";
    if (pipe == "redPipe") return "Levels/Level2/monitor_3.png";
    if (pipe == "bluePipe") return "Levels/Level2/monitor_4.png";
    // Clips and tubes end here; the null tells enterPart to leave the monitor as it is.
    return nullptr;
}

// Tool rectangles are in world coordinates while pictures are placed in their parent's. Without a
// node the point comes back unchanged.
Vec2 toNodeSpace(engine::Node* node, const Vec2& world) {
    return node ? node->convertToNodeSpace(world) : world;
}

}  // namespace

// The layer is autoreleased, so the caller must add it to a parent to keep it. A layer whose init
// fails is deleted here and never reaches the autorelease pool.
Level2_3* Level2_3::create(Level2_2* previous) {
    auto* layer = new (std::nothrow) Level2_3(previous);
    if (!layer) return nullptr;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Level2_3::Level2_3(Level2_2* previous) : m_pLevel2_2(previous) {}

// Also runs when create deletes a layer whose init failed, at which point none of these files had
// been added by it.
Level2_3::~Level2_3() {
    auto* data = engine::ArmatureDataManager::getInstance();
    for (const char* file : {"Levels/Level2/bone/bone.ExportJson", kHeartFile, kBoneKnifeFile, kSanderFile,
                             kScissorsFile, "Levels/Level2/suturing nail_using/suturing nail_using.ExportJson"})
        data->removeArmatureFileInfo(file);
}

bool Level2_3::init() {
    // The one failure that stops the build. A skeleton that does not load is only logged below,
    // and the scene goes on without it.
    if (!initWithUI(kLayoutFile)) return false;
    auto* data = engine::ArmatureDataManager::getInstance();
    for (const char* file : {kHeartFile, kBoneKnifeFile, kScissorsFile, kSanderFile})
        if (!data->addArmatureFileInfo(file)) engine::log("Level2_3: %s is not loaded", file);
    // Must come before any tool is used: the part pictures and the old heart on the plate are
    // created by frame name from this sheet.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kImagesSheet, kImagesTexture);
    setBackground(kBackground);
    if (m_pBackground) {
        m_pHeartCover = engine::Sprite::create(kHeartCover);
        if (m_pHeartCover) {
            m_pHeartCover->setName("Level2_3_cover");
            // Anchored at the middle of its top edge, so 879 is the height of that edge in the
            // background's own coordinates. On a background 640 wide, x would be 314. As a child
            // of the background it also scales with it.
            m_pHeartCover->setAnchorPoint(Vec2(0.5f, 1.f));
            m_pHeartCover->setPosition(m_pBackground->getContentSize().width / 2 - 6, 879);
            m_pBackground->addChild(m_pHeartCover);
        }
    }
    // The order matters: initToolPage binds the tools to m_pHeart, which initModel creates.
    initModel();
    initToolPage();
    initSpecialTools();
    return true;
}

void Level2_3::initModel() {
    m_pHeart = namespaceQZ::QZArmature::create(kHeartName);
    if (m_pHeart) {
        m_pHeart->setName(kHeartName);
        addToContentLayer(m_pHeart, 0, engine::Node::INVALID_TAG);
        _G_SetPosition(m_pHeart, 320, 480, BORDER_DESIGN, BORDER_DESIGN);
        setBoneVisible(m_pHeart, "Layer1", 0, false);
        setBoneVisible(m_pHeart, "Layer2", 0, false);
        m_pHeart->getAnimation()->play("appear");
    } else {
        engine::log("Level2_3: the heart is not loaded (%s); the scene has no heart", kHeartFile);
    }
    // Without a previous scene both pointers stay null, which is why each later use checks them.
    if (m_pLevel2_2) {
        m_pLine = m_pLevel2_2->getLine();
        m_pScar = m_pLevel2_2->getScar();
    }
    // These sprites still belong to Level2_2's background; hiding them here changes that layer,
    // and goTo2_4 makes the cut picture visible again.
    if (m_pLine) m_pLine->setVisible(false);
    if (m_pScar) m_pScar->setVisible(false);
}

void Level2_3::initToolPage() {
    m_pToolPageControl = makeToolBar(kToolsFile, "Level2_3", 80.f);
    if (!m_pToolPageControl) return;
    // The positions logged below are the laid-out ones.
    m_pToolPageControl->doLayout();
    // Counts registered tools, not bar positions: an entry that is no QZTool is passed over
    // without using up a number, so the indices given to initToolDelegate have no gaps.
    int index = 0;
    for (Tool* tool : m_pToolPageControl->m_tools) {
        if (index >= kMaxTools) break;
        auto* qzTool = dynamic_cast<QZTool*>(tool);
        if (!qzTool) continue;
        qzTool->bindArmature(m_pHeart);
        initToolDelegate(qzTool, index);
        // The shift is added to the offset the tool already has, so an offset set earlier is kept.
        if (qzTool->getName() == "heart")
            m_pToolPageControl->setToolOffset(qzTool,
                                              m_pToolPageControl->getToolOffset(qzTool) + Vec2(-40, 30));
        engine::log("tool %s position: %.f, %.f", qzTool->getName().c_str(), qzTool->getPositionX(),
                    qzTool->getPositionY());
        ++index;
    }
}

void Level2_3::initSpecialTools() {
    // The new heart needs nothing special; the look-up stays for scenes that adjust it.
    (void)getToolByName("heart");
}

// Null for an index outside 0 to 11, and also for a slot whose part has not been placed yet or
// that goTo2_4 has emptied.
engine::Sprite* Level2_3::getPart(int index) const {
    if (index < 0 || index >= kPartCount) return nullptr;
    return m_pParts[static_cast<std::size_t>(index)];
}

void Level2_3::setHeartLayersVisible(bool visible) {
    for (const char* bone : kVesselBones) setBoneVisible(m_pHeart, bone, 0, visible);
}

void Level2_3::onToolDown(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolDown(tool, point);
}

void Level2_3::onToolUp(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolUp(tool, point);
}

// The steps start on entering a rectangle, so movement inside one does nothing through this
// callback.
void Level2_3::onToolMoveInRect(QZTool*, const std::string&, const Vec2&) {}

// Chooses the step by tool name; a name that matches no branch is ignored. Most names must match
// exactly, but the dash cuts and bone fixing only need to contain their word, so numbered variants
// such as boneknife2 share one step.
void Level2_3::onToolEnterRect(QZTool* tool, const std::string& rectName, const Vec2& /*point*/) {
    if (!tool) return;
    // The steps remove the rectangle they were called for: keep a copy of its name.
    const std::string rect = rectName;
    const std::string name = tool->getName();
    if (name == "knife") {
        enterKnife(tool, rect);
    } else if (name.find("boneknife") != std::string::npos) {
        enterDash(tool, rect);
    } else if (name == "inside") {
        enterInside(tool, rect);
    } else if (name == "scissors_1") {
        enterScissorsLeft(tool, rect);
    } else if (name == "scissors_2") {
        enterScissorsRight(tool, rect);
    } else if (name.find("bone_fixed") != std::string::npos) {
        enterBoneFixed(tool, rect);
    } else if (name == "saw") {
        enterSaw(tool, rect);
    } else if (findPartStep(name)) {
        enterPart(tool, rect);
    } else if (name == "scissors") {
        enterScissors(tool, rect);
    } else if (name == "heart") {
        enterNewHeart(tool, rect);
    }
}

void Level2_3::enterPart(QZTool* tool, const std::string& rectName) {
    // Dereferenced without a check, so this method may only be called for a name that findPartStep
    // knows.
    const PartStep& step = *findPartStep(tool->getName());
    AudioHelper::getInstance()->playSound(kPlaceSound);
    // Slot 3 is the blue clip, the last of its group in the table.
    if (step.index == 3) setHeartLayersVisible(false);
    if (const char* monitor = monitorPicture(step.tool)) {
        if (step.index == 4) {
            // The green pipe starts the monitor afresh, so a second entry replaces the sprite
            // instead of adding another. The other pipes only change its texture and do nothing
            // when no monitor is up.
            if (m_pMonitor) m_pMonitor->removeFromParent();
            m_pMonitor = engine::Sprite::create(monitor);
            if (m_pMonitor) {
                m_pMonitor->setName("Level2_3_monitor");
                m_pMonitor->setPosition(50, 200);
                addToContentLayer(m_pMonitor, 50, engine::Node::INVALID_TAG);
            }
        } else if (m_pMonitor) {
            m_pMonitor->setTexture(monitor);
        }
    }
    // A reference to the slot, so the assignment below stores the new sprite in m_pParts. A slot
    // holds one picture: if the tool enters again, the earlier one is removed first.
    engine::Sprite*& part = m_pParts[static_cast<std::size_t>(step.index)];
    if (part) part->removeFromParent();
    part = engine::Sprite::createWithSpriteFrameName(step.frame);
    if (part) {
        // Read before removeBoneRect below takes the rectangle away, since the picture's place is
        // worked out from it.
        const engine::Rect r = tool->getBoneRect(tool->getBoneName());
        part->setName(std::string("Level2_3_") + step.tool);
        part->setAnchorPoint(Vec2(0.f, 1.f));
        part->setPosition(toNodeSpace(m_pContentLayer, Vec2(r.getMinX(), r.getMaxY()) + step.offset));
        addToContentLayer(part, 50, engine::Node::INVALID_TAG);
    }
    tool->removeBoneRect(rectName);
    const bool done = setToolDoneWithoutImage(tool, true, true);
    if (done) {
        tool->setVisible(false);
        // Slot 11 is the fourth tube: it finishes the scene instead of turning the bar to another
        // tool.
        if (step.index == 11)
            setGameFinish(false, 1.0f);
        else
            turnToolBar();
    }
    // Brings the count in line with getToolsNumber: twelve parts, the scissors and the new heart
    // are 14 tools, and taking off the nine group members leaves 5.
    if (step.groupMember) --m_iDoneToolCount;
}

void Level2_3::enterScissors(QZTool* tool, const std::string& rectName) {
    const engine::Rect r = tool->getBoneRect(rectName);
    showToolArmature(m_pScissors, "scissors_using", "Level2_3_scissors");
    tool->setVisible(false);
    AudioHelper::getInstance()->playSound("Sounds/Level2/scissor.mp3");
    if (!m_pScissors) {
        // Without the scissors' skeleton the cut is over at once.
        engine::log("Level2_3: no scissors animation (%s); the cut ends at once", kScissorsFile);
        finishScissors(tool, rectName);
        return;
    }
    // The animation sits 85 to the right of the rectangle's centre and 60 below it: a centre at
    // (300, 500) gives the world point (385, 440), which is then converted for the tools layer.
    m_pScissors->setPosition(toNodeSpace(m_pToolsLayer, Vec2(r.getMidX() + 85, r.getMidY() - 60)));
    m_pScissors->getAnimation()->setMovementEventCallFunc(
        [this, tool, rectName](engine::Armature*, engine::MovementEventType type, const std::string&) {
            // LOOP_COMPLETE counts as the end too, so an animation exported as looping is over
            // after its first pass. Other events, such as the start, are ignored.
            if (type != engine::MovementEventType::COMPLETE && type != engine::MovementEventType::LOOP_COMPLETE)
                return;
            finishScissors(tool, rectName);
        });
    m_pScissors->getAnimation()->play("Animation1");
}

// Reached from the animation's end or straight from enterScissors when there is no skeleton, so
// m_pScissors may be null here.
void Level2_3::finishScissors(QZTool* tool, const std::string& rectName) {
    if (m_pScissors) {
        m_pScissors->removeFromParent();
        m_pScissors = nullptr;
    }
    // Slides the cover over one second, from a height of 879 to 839 on the first cut. The plate
    // waits the same second before it sets out.
    if (m_pHeartCover) m_pHeartCover->runAction(engine::MoveBy::create(1.f, Vec2(20, -40)));
    setupPlate();
    tool->removeBoneRect(rectName);
    if (setToolDoneWithoutImage(tool, true, true)) {
        tool->setVisible(false);
        turnToolBar();
    } else {
        // Cuts are left: the scissors come back to the hand.
        tool->setVisible(true);
    }
}

void Level2_3::setupPlate() {
    // finishScissors calls this after every cut; once the plate exists, later cuts do not start a
    // second trip.
    if (m_pPlate) return;
    m_pPlate = engine::Sprite::create(kPlate);
    if (!m_pPlate) return;
    m_pPlate->setName("Level2_3_plate");
    addToContentLayer(m_pPlate, 99, engine::Node::INVALID_TAG);
    m_pPlate->setAnchorPoint(Vec2(0.5f, 1.f));
    // 125 points beyond the left edge of the visible area; the plate starts here and returns here.
    const Vec2 home = VisibleRect::left() - Vec2(125, 0);
    m_pPlate->setPosition(home);
    // Taken while the cover is still at its starting place, because its slide has only just been
    // queued. Without a cover the target is measured from the plate's own starting point.
    const Vec2 target = (m_pHeartCover ? m_pHeartCover->getPosition() : home) + Vec2(-200, -200);
    engine::Sprite* plate = m_pPlate;
    // Timeline in seconds: wait until 1.0, arrive at 1.8, swap the cover for the old heart on the
    // plate, wait until 2.8, be back at 3.3.
    m_pPlate->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.f), engine::MoveTo::create(0.8f, target), engine::CallFunc::create([this, plate]() {
            engine::log("Plate move end");
            plate->setLocalZOrder(99);
            // Looked up when the callback runs, not when the trip starts, because skip may have
            // removed the cover and cleared the pointer in between.
            if (m_pHeartCover) m_pHeartCover->setVisible(false);
            if (engine::Sprite* oldHeart = engine::Sprite::createWithSpriteFrameName("heart_s.png")) {
                oldHeart->setName("Level2_3_old_heart");
                oldHeart->setAnchorPoint(Vec2(0.5f, 0.f));
                oldHeart->setPosition(130, 10);
                // As a child of the plate, the old heart travels back with it.
                plate->addChild(oldHeart);
            }
        }),
        engine::DelayTime::create(1.f), engine::MoveTo::create(0.5f, home)));
}

void Level2_3::enterNewHeart(QZTool* tool, const std::string& rectName) {
    setHeartLayersVisible(true);
    AudioHelper::getInstance()->playSound(kPlaceSound);
    if (m_pHeartCover) {
        // The reverse of the (20, -40) slide in finishScissors, so a cover lowered to 839 is back
        // at 879 under the new heart.
        m_pHeartCover->setPosition(m_pHeartCover->getPosition() + Vec2(-20, 40));
        m_pHeartCover->setVisible(true);
    }
    tool->removeBoneRect(rectName);
    for (int i = 0; i < 8; ++i)
        if (engine::Sprite* part = m_pParts[static_cast<std::size_t>(i)]) part->setVisible(false);
    // The clips and pipes in slots 0 to 7 were only hidden above; their sprites and pointers stay
    // until goTo2_4 removes them. The tubes in slots 8 to 11 are left alone.
    if (setToolDoneWithoutImage(tool, true, true)) {
        tool->setVisible(false);
        if (m_pMonitor) {
            m_pMonitor->removeFromParent();
            // Cleared along with the removal, because the content layer owned the sprite and
            // enterPart tests this pointer.
            m_pMonitor = nullptr;
        }
        turnToolBar();
    }
}

// Continues to goTo2_4 on each path: at once without a background or when its scale is 1 or less,
// otherwise after it has shrunk back.
void Level2_3::skip() {
    CustomLevelLayer::skip();
    // The framework's skip removed every node of the tools layer.
    m_pScissors = nullptr;
    m_pBoneKnife = nullptr;
    m_pScissorsLeft = nullptr;
    m_pScissorsRight = nullptr;
    if (m_pHeartCover) {
        m_pHeartCover->removeFromParent();
        // The background held the only reference; the plate's trip checks for it.
        m_pHeartCover = nullptr;
    }
    if (!isGameFinish()) Level2::IsAllGameFinished = false;
    if (m_pHeart) m_pHeart->setVisible(false);
    if (!m_pBackground) {
        goTo2_4();
        return;
    }
    m_pBackground->setOpacity(0);
    if (m_pBackground->getScale() <= 1.f) {
        goTo2_4();
        return;
    }
    // A background enlarged to, say, 1.5 takes one second to return to 1, and only then does the
    // next scene go on top.
    m_pBackground->runAction(engine::Sequence::create(engine::ScaleTo::create(1.f, 1.f),
                                                      engine::CallFunc::create([this]() { goTo2_4(); })));
}

void Level2_3::goTo2_4() {
    removeMoreGameButton();
    if (m_pLine) m_pLine->setVisible(false);
    if (m_pScar) m_pScar->setVisible(true);
    clearTool();
    // Receives the Level2_2 pointer, not this layer, so the next scene is tied to the same earlier
    // scene as this one; the pointer may be null.
    Level2_4* next = Level2_4::create(m_pLevel2_2);
    // The tubes first, then the clips and pipes; the content layer held their only references.
    for (int i : {8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7}) {
        engine::Sprite*& part = m_pParts[static_cast<std::size_t>(i)];
        if (!part) continue;
        part->removeFromParent();
        // Emptied so that getPart returns null afterwards instead of a pointer to a removed
        // sprite.
        part = nullptr;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Nothing is stacked when the next scene could not be built or no scene is running; the
    // clearing above has happened by then either way.
    if (next && scene) scene->addChild(next);
}
