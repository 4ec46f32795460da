/*
 * Plays a closing sequence in which breastbone pieces are put back and nailed, the wound is
 * stitched, pasted and wrapped in gauze, and a knee picture is tapped through its stages. Tools
 * entering their target rects are sent by onToolEnterRect to a step, and a finished step marks its
 * tool done and turns the bar or ends the scene. The picker buttons share one list, and m_itemKind
 * decides whether a press means paste, binder or knee, so kind and list must change together. The
 * last nail creates the wound picture that the stitches mark and the gauze is placed by, so
 * nailing has to come before both.
 */
#include "levels/Level2/Level2_4.h"

#include <cstdio>
#include <new>

#include "app/AudioHelper.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Touch.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/skeleton/Bone.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ScrollView.h"
#include "levels/ItemPicker.h"
#include "levels/Level2/Level2.h"
#include "levels/Level2/Level2_2.h"
#include "libs/AdapterScreen.h"
#include "libs/ClipLayer.h"
#include "libs/QZArmature.h"
#include "libs/QZTouchableSprite.h"
#include "libs/TouchUtils.h"
#include "libs/VisibleRect.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolBean.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"
#include "services/QRVInternalLibManager.h"

using engine::Vec2;

namespace {

constexpr const char* kCutSheet = "Levels/Level2/level2_images1.plist";
constexpr const char* kCutTexture = "Levels/Level2/level2_images1.png";
constexpr const char* kImagesSheet = "Levels/Level2/level2_images4.plist";
constexpr const char* kImagesTexture = "Levels/Level2/level2_images4.png";
constexpr const char* kPlaceSound = "Sounds/Level1/place.mp3";
// The first four registered tools work on the breastbone, the next two on the cut picture.
constexpr int kBoneTools = 4;
// Tools from the seventh on are neither bound to a target nor given this scene as delegate by
// initToolPage.
constexpr int kRegisteredTools = 6;
constexpr int kStitches = 4;
constexpr int kPastes = 3;
constexpr float kNailGrowth = 50.f;

// A null node leaves the point in world coordinates.
Vec2 toNodeSpace(engine::Node* node, const Vec2& world) {
    return node ? node->convertToNodeSpace(world) : world;
}

// Both numbers are passed whatever the pattern holds; snprintf ignores a surplus argument, so
// patterns with a single %d work too. Patterns may contain only int conversions, and a result over
// 127 characters is cut short.
std::string format(const char* pattern, int a, int b = 0) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

bool isTablet() {
    return QRVInternalLibManager::getInstance()->isTablet();
}

}  // namespace

// Returns null if allocation or init fails. A created layer is autoreleased, so the caller has to
// add it to a parent or retain it to keep it.
Level2_4* Level2_4::create(Level2_2* level2_2) {
    auto* layer = new (std::nothrow) Level2_4();
    if (!layer) return nullptr;
    if (!layer->init(level2_2)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Takes back the two armature files that init registers with the shared manager. This also runs
// for a layer whose init failed, because create deletes it.
Level2_4::~Level2_4() {
    auto* data = engine::ArmatureDataManager::getInstance();
    data->removeArmatureFileInfo(kCuttingBoneFile);
    data->removeArmatureFileInfo(kSuturerFile);
}

// Only a layout that fails to load makes this return false. Missing armatures or pictures are
// logged or passed over, and the steps that use them check for null or take a shortcut.
bool Level2_4::init(Level2_2* level2_2) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    // Before the layout: its picker shows frames of the scene's sheet.
    frames->addSpriteFramesWithFile(kImagesSheet, kImagesTexture);
    if (!initWithUI(kLayoutFile)) return false;
    m_pLevel2_2 = level2_2;
    // The closed cut's frame comes with the first scene's sheet (loaded again if it went).
    if (!frames->findSpriteFrame("scar_1.png")) frames->addSpriteFramesWithFile(kCutSheet, kCutTexture);
    auto* data = engine::ArmatureDataManager::getInstance();
    if (!data->addArmatureFileInfo(kCuttingBoneFile))
        engine::log("Level2_4: %s did not load", kCuttingBoneFile);
    if (!data->addArmatureFileInfo(kSuturerFile)) engine::log("Level2_4: %s did not load", kSuturerFile);
    setBackground(kBackground);
    if (m_pBackground) {
        m_pBgCover = engine::Sprite::create("Levels/Level2/bg4.png");
        if (m_pBgCover) {
            m_pBgCover->setName("Level2_4_cover");
            m_pBackground->addChild(m_pBgCover);
        }
    }
    m_pCuttingBone = namespaceQZ::QZArmature::create("cutting_bone");
    if (m_pCuttingBone) {
        m_pCuttingBone->setName("Level2_4_cutting_bone");
        // A design size that is not set falls back to a width of 640, which centres the bone at x
        // = 320.
        const engine::Size design = AdapterScreen::getInstance()->m_designSize;
        _G_SetPosition(m_pCuttingBone, (design.width > 0.f ? design.width : 640.f) / 2.f, 550, BORDER_DESIGN,
                       BORDER_TOP);
        addToContentLayer(m_pCuttingBone, 0, engine::Node::INVALID_TAG);
        // Pieces and nails begin hidden. enterRib and finishNail later show them one at a time
        // under their full names, such as bone_piece_2.
        setBoneVisible(m_pCuttingBone, "bone_piece", 3, false);
        setBoneVisible(m_pCuttingBone, "suture_nail", 6, false);
    } else {
        engine::log("Level2_4: the breastbone cutting_bone is not loaded");
    }
    // The cover is created only when there is a background, so testing the cover is enough before
    // the background's size is read.
    if (m_pBgCover) {
        m_pBgCover->setAnchorPoint(Vec2(0.5f, 1.f));
        m_pBgCover->setPosition(Vec2(m_pBackground->getContentSize().width / 2.f - 6, 879));
    }
    // The order counts for the last two calls: initSpecialTools looks up a tool of the bar that
    // initToolPage builds, and enlarges rects which exist only once the tool has its target.
    initWidgets();
    initModel();
    initToolPage();
    initSpecialTools();
    return true;
}

void Level2_4::onExit() {
    CustomLevelLayer::onExit();
}

// Both pointers can stay null when the layout has no picker; fillItems and the places that show or
// hide the box test for that.
void Level2_4::initWidgets() {
    const ItemPicker picker = ItemPicker::find(this, kItemCount, 0.8f);
    m_pItemBox = picker.box;
    m_pItemScroll = picker.list;
    if (!m_pItemBox || !m_pItemScroll) engine::log("Level2_4: %s has no item picker", kLayoutFile);
}

// Replaces the whole button list, so buttons of the former kind are no longer recognised. A
// button's place in m_itemButtons is the item number that uiButtonCallback passes on. The pictures
// are sprite frames, not files, so their sheet has to be loaded beforehand.
void Level2_4::fillItems(const char* folder) {
    if (!m_pItemScroll) return;
    const std::vector<engine::ui::Button*> buttons = ItemPicker::fill(
        m_pItemScroll, kItemCount,
        [folder](int i) { return std::string(folder) + format("/items_%d.png", i); },
        engine::ui::TextureResType::PLIST);
    m_itemButtons.assign(buttons.begin(), buttons.end());
}

void Level2_4::initPaste() {
    fillItems("tool2");
}
// Needs m_itemKind to be 1, which showPaste sets just before calling this.
void Level2_4::initBinders() {
    fillItems("tool3");
}
void Level2_4::initKnees() {
    fillItems("tool4");
}

// Gives the first four tools the breastbone armature as their target and the next two the cut
// picture that belongs to the second scene, not the wound picture made here later. Without that
// scene or its cut the bar still appears.
void Level2_4::initToolPage() {
    m_pToolPageControl = makeToolBar(kToolsFile, "Level2_4", 20.f);
    if (!m_pToolPageControl) return;
    engine::Sprite* cut = m_pLevel2_2 ? m_pLevel2_2->getScar() : nullptr;
    if (!cut) engine::log("Level2_4: no cut picture of the second scene; its tools have no targets");
    int index = 0;
    for (Tool* tool : m_pToolPageControl->m_tools) {
        if (index >= kRegisteredTools) break;
        if (auto* qzTool = dynamic_cast<QZTool*>(tool)) {
            if (index < kBoneTools)
                qzTool->bindArmature(m_pCuttingBone);
            else
                qzTool->bindNode(cut);
            initToolDelegate(qzTool, index);
        }
        // Counts every entry of the bar, also one that is not a QZTool, so the index passed to the
        // delegate stays equal to the position in the bar.
        ++index;
    }
}

// Widens each nail's target by 50 on all four sides so it is easier to hit. A rect of 20 by 20 at
// (100, 100) becomes 120 by 120 at (50, 50). Names count from 1, and a nail that has no rect is
// skipped.
void Level2_4::initSpecialTools() {
    QZTool* nails = getToolByName("suturing_nail");
    if (!nails || !nails->m_pToolBean) return;
    for (int i = 1; i <= nails->m_pToolBean->m_iBoneCount; ++i) {
        const std::string name = format("suture_nail_%d", i);
        if (!nails->getBoneRects().count(name)) continue;
        const engine::Rect r = nails->getBoneRect(name);
        nails->updateBoneRect(name,
                              engine::Rect(r.origin.x - kNailGrowth, r.origin.y - kNailGrowth,
                                           r.size.width + 2 * kNailGrowth, r.size.height + 2 * kNailGrowth));
    }
}

// Returns null when no tool is selected, marked by a negative index, so callers must check before
// using the result.
QZTool* Level2_4::currentTool() const {
    return m_iCurrentTool >= 0 ? getToolAt(static_cast<std::size_t>(m_iCurrentTool)) : nullptr;
}

bool Level2_4::isAllSceneFinish() {
    return Level2::IsAllGameFinished && isGameFinish();
}

// Finds the pressed button by its address and uses its position as the item. A match on release is
// handled completely here; other senders and other touch phases go to the base class.
void Level2_4::uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        for (std::size_t i = 0; i < m_itemButtons.size(); ++i) {
            if (m_itemButtons[i].get() != sender) continue;
            const int item = static_cast<int>(i);
            if (m_itemKind == 0) {
                engine::log("show paste");
                showPaste(item);
                AudioHelper::getInstance()->playSound("Sounds/Level3/bandage.mp3");
            } else if (m_itemKind == 1) {
                engine::log("show binder");
                m_binderItem = item;
                // No tool is passed because the choice comes from the picker, so setupGauze
                // neither hides a tool nor removes a rect on this path.
                setupGauze(nullptr);
                AudioHelper::getInstance()->playSound(kPlaceSound);
            } else if (m_itemKind == 2) {
                engine::log("show knee");
                showKnee(item);
                AudioHelper::getInstance()->playSound(kPlaceSound);
            }
            if (m_pItemBox) m_pItemBox->setVisible(false);
            return;
        }
    }
    CustomLevelLayer::uiButtonCallback(sender, type);
}

// The knee tool is not dragged to a target: picking it up opens the picker, and the item chosen
// there starts showKnee. Other tools get just the base handling.
void Level2_4::onToolDown(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolDown(tool, point);
    if (!tool || tool->getName() != "knee") return;
    // The knee tool offers knee pictures.
    if (m_itemKind != 2) {
        m_itemKind = 2;
        initKnees();
    }
    if (m_pItemBox) m_pItemBox->setVisible(true);
    dismissIndicator("");
    // Ends the drag that has just begun, and the disabling below keeps the tool from being picked
    // up again while the choice is open.
    ToolManager::getInstance()->toolExitUse();
    tool->setEnable(false);
}

// A binder that is let go may still be running actions or a looped sound, so both are stopped
// before the base class handles the release.
void Level2_4::onToolUp(QZTool* tool, const Vec2& point) {
    if (tool && tool->getName() == "binder") {
        tool->stopAllActions();
        AudioHelper::getInstance()->stopLoopSound();
    }
    CustomLevelLayer::onToolUp(tool, point);
}

// Moving about inside a target does nothing; the steps here start on entering it.
void Level2_4::onToolMoveInRect(QZTool*, const std::string&, const Vec2&) {}

// Dispatches on the tool's name; a name not listed is ignored.
void Level2_4::onToolEnterRect(QZTool* tool, const std::string& rectName, const Vec2& /*point*/) {
    if (!tool) return;
    // Copied because the steps remove rects, and the reference passed in could belong to the very
    // entry being removed.
    const std::string rect = rectName;
    const std::string& name = tool->getName();
    if (name == "rib1" || name == "rib2" || name == "rib3") {
        enterRib(tool, rect);
    } else if (name == "suturing_nail") {
        enterNail(tool, rect);
    } else if (name == "stitches") {
        enterStitches(tool, rect);
    } else if (name == "paste") {
        tool->setVisible(false);
        ToolManager::getInstance()->toolExitUse();
        onToolUp(tool, Vec2::ZERO);
        // Dropping the tool itself lays the first picture, Paste_1.png; the other pictures are
        // reached through the picker.
        showPaste(0);
    } else if (name == "binder") {
        setupGauze(tool);
        tool->setVisible(false);
    }
}

// The digit after "rib" selects the piece, so rib2 shows bone_piece_2.
void Level2_4::enterRib(QZTool* tool, const std::string& rectName) {
    AudioHelper::getInstance()->playSound("Sounds/Level3/blanket.mp3");
    tool->removeBoneRect(rectName);
    const std::string& name = tool->getName();
    setBoneVisible(m_pCuttingBone, "bone_piece_" + name.substr(3), 0, true);
    if (setToolDoneWithoutImage(tool, true, true)) {
        tool->setVisible(false);
        turnToolBar();
    }
    // The three pieces count as one tool.
    if (name != "rib3") --m_iDoneToolCount;
}

// Hides the tool and plays the nail gun once at the target; finishNail runs when that animation
// ends and shows the tool again. Without the gun the nail is set immediately, so the tool cannot
// get stuck.
void Level2_4::enterNail(QZTool* tool, const std::string& rectName) {
    const engine::Rect r = tool->getBoneRect(rectName);
    tool->setVisible(false);
    showToolArmature(m_pSuturer, "suturing_nail_using", "Level2_4_suturer");
    AudioHelper::getInstance()->playSound("Sounds/Level2/suture.mp3");
    if (!m_pSuturer) {
        engine::log("Level2_4: the nail gun suturing_nail_using is not loaded; the nail goes in at once");
        finishNail(tool, rectName);
        return;
    }
    m_pSuturer->setPosition(toNodeSpace(m_pToolsLayer, Vec2(r.getMidX(), r.getMidY() + 70)));
    // The rect name is captured by value since the callback fires long after this method has
    // returned. Both end events are accepted, so the nail is set whichever one the animation
    // reports.
    m_pSuturer->getAnimation()->setMovementEventCallFunc(
        [this, tool, rectName](engine::Armature*, engine::MovementEventType type, const std::string&) {
            if (type != engine::MovementEventType::COMPLETE &&
                type != engine::MovementEventType::LOOP_COMPLETE)
                return;
            // The end step may remove the nail gun that is calling it.
            engine::RefPtr<engine::Armature> hold(m_pSuturer);
            finishNail(tool, rectName);
        });
    m_pSuturer->getAnimation()->play("Animation1", -1, 0);
}

// Runs once for each nail. While rects remain it only shows the nail, hides the gun and gives the
// tool back; the last nail clears away the bone scene and puts the closed wound in its place.
void Level2_4::finishNail(QZTool* tool, const std::string& rectName) {
    setBoneVisible(m_pCuttingBone, rectName, 0, true);
    tool->removeBoneRect(rectName);
    if (m_pSuturer) m_pSuturer->setVisible(false);
    tool->setVisible(true);
    if (tool->getBoneRectCount() > 0) return;
    setToolDoneWithoutImage(tool, true, true);
    setBackground(kClosedBackground);
    // Each removed node's pointer is cleared with it, because other methods take a non-null member
    // to mean that the node is still there.
    if (m_pSuturer) {
        m_pSuturer->removeFromParent();
        m_pSuturer = nullptr;
    }
    if (m_pBgCover) {
        m_pBgCover->removeFromParent();
        m_pBgCover = nullptr;
    }
    // Hung from its top centre on the background, so its position is in background coordinates,
    // which setupGauze relies on when converting it.
    if (!m_pWoundScar && m_pBackground) {
        m_pWoundScar = engine::Sprite::createWithSpriteFrameName("scar_1.png");
        if (m_pWoundScar) {
            m_pWoundScar->setName("Level2_4_wound");
            m_pWoundScar->setAnchorPoint(Vec2(0.5f, 1.f));
            m_pWoundScar->setPosition(Vec2(m_pBackground->getContentSize().width / 2.f, 950));
            m_pWoundScar->setVisible(true);
            m_pBackground->addChild(m_pWoundScar);
        }
    }
    if (m_pCuttingBone) {
        m_pCuttingBone->removeFromParent();
        m_pCuttingBone = nullptr;
    }
    turnToolBar();
}

// All four stitches use the same rect, entered again for each one, and the count sets the height.
// With a top edge at 500, counts 0 to 3 put the stitch at 480, 440, 400 and 360. The count itself
// goes up in finishStitch, once the stitch has been shown.
void Level2_4::enterStitches(QZTool* tool, const std::string& rectName) {
    const engine::Rect r = tool->getBoneRect(rectName);
    engine::Sprite* stitch = showStitch(tool, "stitches_u.png", "Level2_4_stitch",
                                        Vec2(r.getMidX(), r.getMaxY() - 20 - 40.f * m_stitchCount),
                                        engine::Node::INVALID_TAG, [this, tool]() { finishStitch(tool); });
    if (!stitch) {
        engine::log("Level2_4: no stitch picture; the stitch is made at once");
        finishStitch(tool);
    }
}

void Level2_4::finishStitch(QZTool* tool) {
    tool->setVisible(true);
    // A callback arriving after the fourth stitch only shows the tool again; otherwise it would
    // ask for a fifth needle frame and finish the tool twice.
    if (m_stitchCount >= kStitches) return;
    ++m_stitchCount;
    if (m_pWoundScar) m_pWoundScar->setSpriteFrame(format("needle_%d.png", m_stitchCount));
    if (m_stitchCount < kStitches) return;
    // The rect has to survive until now, since removing it earlier would leave the remaining
    // stitches without a target.
    tool->removeBoneRect(tool->getBoneName());
    if (setToolDoneWithoutImage(tool, true, true)) turnToolBar();
}

// Stacks the pastes downwards from 70 above the cut's centre, one paste height apart. On a cut 300
// high with pastes 60 high, indexes 0, 1 and 2 land at y = 220, 160 and 100 inside the cut. The
// second scene's cut is preferred, then this scene's own wound; with neither, the result is false
// and *world is left unwritten.
bool Level2_4::pastePoint(int index, float pasteHeight, Vec2* world) const {
    engine::Sprite* cut = m_pLevel2_2 ? m_pLevel2_2->getScar() : nullptr;
    if (!cut) cut = m_pWoundScar;
    if (!cut) return false;
    const engine::Size size = cut->getContentSize();
    *world = cut->convertToWorldSpace(Vec2(size.width / 2.f, size.height / 2.f + 70.f - index * pasteHeight));
    return true;
}

// Lays one paste, from the tool or from the picker, and closes the step after the third. Paste and
// particles sit in different layers, so the same world point is converted separately for each.
void Level2_4::showPaste(int item) {
    auto* paste = engine::Sprite::create(format("Levels/Level2/Paste_%d.png", item + 1));
    Vec2 world;
    if (paste && pastePoint(m_pasteCount, paste->getContentSize().height, &world)) {
        paste->setName("Level2_4_paste");
        paste->setPosition(toNodeSpace(m_pContentLayer, world));
        addToContentLayer(paste, 50, engine::Node::INVALID_TAG);
        if (auto* cream = engine::ParticleSystemQuad::create("Levels/particles/creamparticles.plist")) {
            cream->setPosition(toNodeSpace(m_pUILayer, world));
            addToUILayer(cream, 200, engine::Node::INVALID_TAG);
        }
        AudioHelper::getInstance()->playSound("Sounds/Level1/magic_zing.mp3");
    } else {
        engine::log("Level2_4: paste %d could not be laid", item + 1);
    }
    // Counts also when the picture could not be laid, so a missing file does not keep the step
    // from ending.
    ++m_pasteCount;
    QZTool* tool = currentTool();
    // Tested for equality so that the ending is queued once; a fourth paste during the half-second
    // wait raises the count to 4 and matches neither branch.
    if (m_pasteCount == kPastes) {
        if (tool) {
            // Done before the delay rather than after it, so the tool can no longer enter its
            // target while the ending is pending.
            tool->removeBoneRect(tool->getBoneName());
            tool->setEnable(false);
        }
        runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                           engine::CallFunc::create([this, tool]() {
                                               if (!setToolDoneWithoutImage(tool, true, true)) return;
                                               if (tool) tool->setVisible(true);
                                               // From here a picker press means a binder, so the
                                               // kind changes together with the buttons.
                                               m_itemKind = 1;
                                               initBinders();
                                               turnToolBar();
                                           })));
    } else if (m_pasteCount < kPastes) {
        runAction(
            engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([this]() {
                                         // The tool was hidden when it entered the target. It is
                                         // looked up again at this moment, so the one shown is
                                         // whichever tool is current after the delay.
                                         if (QZTool* current = currentTool()) current->setVisible(true);
                                     })));
    }
}

// Prepares a handle to pull and a gauze picture behind a clip that follows it. It can be reached
// from the binder tool, which passes itself, or from the picker, which passes null; m_pGauze makes
// sure that only the first successful call builds anything.
void Level2_4::setupGauze(QZTool* tool) {
    if (m_pGauze) return;
    if (!m_pWoundScar || !m_pBackground) {
        engine::log("Level2_4: no closed cut yet; the gauze waits for it");
        return;
    }
    const bool tablet = isTablet();
    const Vec2 scar = m_pBackground->convertToWorldSpace(m_pWoundScar->getPosition());
    if (tool) tool->setVisible(false);
    if (auto* handle = namespaceQZ::QZTouchableSprite::createWithSpriteFrameName("gauze_u1.png")) {
        handle->setName("Level2_4_gauze_handle");
        handle->setAnchorPoint(Vec2(0.f, 1.f));
        // Tablets use other offsets. For a scar at (320, 500) the handle goes to (200, 470) on a
        // tablet and to (180, 550) otherwise, because subtracting -50 raises it.
        handle->setPosition(toNodeSpace(m_pContentLayer, scar - (tablet ? Vec2(120, 30) : Vec2(140, -50))));
        // One level above the gauze, so the handle stays on top of the strip it pulls out.
        addToContentLayer(handle, 52, engine::Node::INVALID_TAG);
        moveGauze(handle);
    }
    dismissIndicator("");
    showIndicator(toNodeSpace(m_pIndicatorLayer, Vec2(scar.x - 80, scar.y)), DIRECTION_DOWN, "");
    m_pGauzeClip = ClipLayer::create(engine::Size(500, 600), Vec2::ZERO);
    m_pGauze = engine::Sprite::createWithSpriteFrameName("gauze_u2.png");
    // An empty sprite stands in for a missing frame, so m_pGauze is set from here on and the lines
    // below need no null checks.
    if (!m_pGauze) m_pGauze = engine::Sprite::create();
    m_pGauze->setName("ClipGauze");
    m_pGauze->setAnchorPoint(Vec2(0.5f, 1.f));
    const Vec2 gauzeAt = scar - (tablet ? Vec2(50, 80) : Vec2(70, 0));
    if (m_pGauzeClip) {
        m_pGauzeClip->setName("Level2_4_gauze_clip");
        m_pGauzeClip->setOpacity(0);
        addToContentLayer(m_pGauzeClip, 51, engine::Node::INVALID_TAG);
        m_pGauze->setPosition(toNodeSpace(m_pGauzeClip, gauzeAt));
        m_pGauzeClip->addChild(m_pGauze);
        // The clip's origin is given in world coordinates and later shifted by moveGauze. If there
        // is no clip, the branch below shows the gauze whole from the start.
        m_pGauzeClip->setCutOriginByAnchor(tablet ? scar - Vec2(0, 80) : scar, Vec2(0.5f, 0.f));
    } else {
        m_pGauze->setPosition(toNodeSpace(m_pContentLayer, gauzeAt));
        addToContentLayer(m_pGauze, 51, engine::Node::INVALID_TAG);
    }
    if (tool) tool->removeBoneRect("wound");
}

// Lets the handle be pulled down only, and finishes the binder when the total pull reaches the
// gauze's height. For a gauze 300 high, three pulls of 100 are enough, as reaching the height
// exactly counts.
void Level2_4::moveGauze(namespaceQZ::QZTouchableSprite* handle) {
    if (!handle) return;
    handle->setTouchEnable(
        [handle](engine::Touch* touch, engine::Event*) {
            return handle->isVisible() && TouchUtils::checkTouchInNode(touch, handle);
        },
        [this, handle](engine::Touch* touch, engine::Event*) {
            const float dy = touch->getDelta().y;
            if (!handle->isVisible() || dy > 0.f) return;
            handle->setPosition(handle->getPosition() + Vec2(0, dy));
            // The clip window takes the same step as the handle, which keeps the revealed edge
            // level with it.
            if (m_pGauzeClip) m_pGauzeClip->setCutMove(Vec2(0, dy));
            m_gauzeDrag += -dy;
            const float height = m_pGauze ? m_pGauze->getContentSize().height : 0.f;
            if (m_gauzeDrag < height) return;
            QZTool* tool = currentTool();
            if (tool) tool->setVisible(false);
            dismissIndicator("");
            m_gauzeDrag = 0.f;
            // The handle is removed inside its own touch callback. This reference keeps it, and
            // the callback it owns, alive until the callback has returned.
            engine::RefPtr<namespaceQZ::QZTouchableSprite> hold(handle);
            handle->removeFromParent();
            setToolDoneWithoutImage(tool, true, true);
            ++m_iDoneToolCount;
            setGameFinish(false, 0.5f);
        },
        nullptr, nullptr);
}

// Shows the chosen knee and advances it one picture per tap: level_1 at first, level_2 after one
// tap and level_3 after two, which ends the scene.
void Level2_4::showKnee(int item) {
    QZTool* tool = currentTool();
    if (tool) tool->removeBoneRect(tool->getBoneName());
    auto* knee =
        namespaceQZ::QZTouchableSprite::create(format("Levels/Level2/knee_%d_level_1.png", item + 1));
    if (!knee) {
        // Without the picture the knee step cannot be played: it counts as made.
        engine::log("Level2_4: knee picture %d could not be loaded", item + 1);
        if (setToolDoneWithoutImage(tool, false, true)) setGameFinish(false, 0.5f);
        return;
    }
    knee->setName("Level2_4_knee");
    knee->setAnchorPoint(Vec2(0.5f, 1.f));
    const engine::Size design = AdapterScreen::getInstance()->m_designSize;
    const float w = design.width > 0.f ? design.width : 640.f;
    const float h = design.height > 0.f ? design.height : 960.f;
    // With the fallback size of 640 by 960 this gives (268, 844).
    _G_SetPosition(knee, w / 2.f - 52, h / 2.f + 364, BORDER_DESIGN, BORDER_DESIGN);
    addToContentLayer(knee, 51, engine::Node::INVALID_TAG);
    const Vec2 at = knee->getPosition();
    // The indicator lives in another layer, so the knee's position goes through world space;
    // without a content layer it is used as it is.
    showIndicator(
        toNodeSpace(m_pIndicatorLayer, m_pContentLayer ? m_pContentLayer->convertToWorldSpace(at) : at) +
            Vec2(-200, -100),
        DIRECTION_DOWN, "");
    knee->setTouchEnable(
        [this, knee, item, tool](engine::Touch* touch, engine::Event*) {
            if (!knee->isVisible() || !TouchUtils::checkTouchInNode(touch, knee)) return false;
            AudioHelper::getInstance()->playSound(kPlaceSound);
            ++m_kneeLevel;
            knee->setTexture(format("Levels/Level2/knee_%d_level_%d.png", item + 1, m_kneeLevel + 1));
            dismissIndicator("");
            if (m_kneeLevel < 2) {
                const Vec2 world = m_pContentLayer ? m_pContentLayer->convertToWorldSpace(knee->getPosition())
                                                   : knee->getPosition();
                // After the first tap the pointer sits 320 below the knee's top, 220 for the level
                // plus 100, where it began at 100 below.
                showIndicator(toNodeSpace(m_pIndicatorLayer, world) + Vec2(-200, -220.f * m_kneeLevel - 100),
                              DIRECTION_DOWN, "");
            } else {
                // Stops further taps, which would otherwise ask for a fourth picture and finish
                // the scene again.
                knee->setTouchDisable();
                if (setToolDoneWithoutImage(tool, false, true)) {
                    AudioHelper::getInstance()->playSound("Levels/VoiceOver/17.mp3");
                    setGameFinish(false, 0.5f);
                }
            }
            return true;
        },
        nullptr, nullptr, nullptr);
}

// Ends this scene and, after a delay, the whole group. The base call comes first, so the finished
// state read below is the one it leaves behind.
void Level2_4::skip() {
    CustomLevelLayer::skip();
    // The framework's skip removed every node of the tools layer, the nail gun with it.
    m_pSuturer = nullptr;
    // isAllSceneFinish already includes the old flag, so this can turn the flag from true to false
    // but never back.
    Level2::IsAllGameFinished = isAllSceneFinish();
    // Skipping again during the delay must not queue a second ending, or the closing notification
    // would be posted twice.
    if (m_bGroupEndQueued) return;
    m_bGroupEndQueued = true;
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kGroupEndDelay), engine::CallFunc::create([this]() {
            // Both this layer and the second scene are hidden before observers hear of the end.
            setVisible(false);
            if (m_pLevel2_2) m_pLevel2_2->setVisible(false);
            engine::NotificationCenter::getInstance()->postNotification(kAllGameEnd);
        })));
}
