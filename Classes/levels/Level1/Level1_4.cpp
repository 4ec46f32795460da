/*
 * Runs the closing scene, where a wound is stitched, pasted and bandaged. Stitches and paste start
 * when their tool enters the wound's rectangle, while the binder starts on touch down by opening
 * the item picker. Choosing an item there calls setupGauze, and dragGauze then winds the roll pass
 * by pass, calling setupGauze again between passes, until the last pass finishes the game.
 * m_iGauzePass, m_fDragSum and m_iDragDirection carry the winding from one touch to the next. skip
 * folds this scene's result into Level1::IsAllGameFinished and, once only, posts the notification
 * that ends the group.
 */
#include "levels/Level1/Level1_4.h"

#include <cmath>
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
#include "engine/ui/Helper.h"
#include "engine/ui/ScrollView.h"
#include "levels/ItemPicker.h"
#include "levels/Level1/Level1.h"
#include "levels/Level1/Level1_3.h"
#include "libs/AdapterScreen.h"
#include "libs/ClipLayer.h"
#include "libs/QZTouchableSprite.h"
#include "libs/TouchUtils.h"
#include "libs/VisibleRect.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"

using engine::Vec2;

namespace {

constexpr int kBarTools = 3;

// Patterns may use one or both numbers; an argument the pattern does not use is ignored. Text
// beyond 127 characters would be cut off, not written past the buffer.
std::string format(const char* pattern, int a, int b = 0) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

float designWidth() {
    const engine::Size design = AdapterScreen::getInstance()->m_designSize;
    return design.width > 0.f ? design.width : 640.f;
}

// A node's position is relative to its parent, so the parent does the conversion. A node without a
// parent is taken to be in world space already, and null gives the zero point.
Vec2 worldOf(engine::Node* node) {
    engine::Node* parent = node ? node->getParent() : nullptr;
    if (!node) return Vec2::ZERO;
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// Lets callers pass a layer that may be null; the world point then comes back unchanged.
Vec2 toNodeSpace(engine::Node* node, const Vec2& world) {
    return node ? node->convertToNodeSpace(world) : world;
}

}  // namespace

Level1_4* Level1_4::create() {
    auto* layer = new (std::nothrow) Level1_4();
    if (!layer) return nullptr;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Level1_4::~Level1_4() = default;

bool Level1_4::init() {
    // The scene's frames come with the third scene's sheet; it is loaded again if it went
    // (before the layout: its picker shows frames of it).
    auto* frames = engine::SpriteFrameCache::getInstance();
    // One frame stands for the whole sheet: if it is found, the sheet is taken as loaded.
    if (!frames->findSpriteFrame("needle1_1.png"))
        frames->addSpriteFramesWithFile(Level1_3::kImagesSheet, Level1_3::kImagesTexture);
    if (!initWithUI(kLayoutFile)) return false;
    // The order below matters: initPaste needs the list found here, initToolPage binds to the
    // wound made by initModel, and initSpecialTools looks up a tool that the tool page creates.
    initWidgets();
    initPaste();
    initModel();
    initToolPage();
    initSpecialTools();
    return true;
}

void Level1_4::initWidgets() {
    const ItemPicker picker = ItemPicker::find(this, kItemCount, 0.5f);
    m_pItemBox = picker.box;
    m_pItemList = picker.list;
    if (!m_pItemBox || !m_pItemList) engine::log("Level1_4: %s has no item picker", kLayoutFile);
}

// Fills the picker's list with one numbered picture per item from the given folder. Does nothing
// when the layout had no list.
void Level1_4::fillItems(const char* folder) {
    if (!m_pItemList) return;
    const std::vector<engine::ui::Button*> buttons = ItemPicker::fill(
        m_pItemList, kItemCount, [folder](int i) { return std::string(folder) + format("/items_%d.png", i); },
        engine::ui::TextureResType::PLIST);
    // Replaces the earlier set, so an index in m_itemButtons always belongs to the latest fill;
    // uiButtonCallback uses that index as the chosen bandage.
    m_itemButtons.assign(buttons.begin(), buttons.end());
}

void Level1_4::initPaste() {
    fillItems("tool2");
}
// Called once the paste is done, so that the picker offers the tool3 pictures when the binder
// opens it.
void Level1_4::initBinders() {
    fillItems("tool3");
}

// The wound is a child of the body and is placed in the body's own coordinates, so it follows the
// body. If either picture is missing m_pWound stays null, and code that uses it later checks for
// that.
void Level1_4::initModel() {
    const std::string file = format(kBodyFormat, getCurrentModelIndex());
    m_pBody = engine::Sprite::create(file);
    if (!m_pBody) {
        engine::log("Level1_4: no body picture %s; the tools have no target", file.c_str());
        return;
    }
    m_pBody->setName("Level1_4_body");
    m_pBody->setAnchorPoint(Vec2(0.5f, 1.f));
    _G_SetPosition(m_pBody, designWidth() / 2.f, 0, BORDER_DESIGN, BORDER_TOP);
    addToBgLayer(m_pBody, 0, 0);
    m_pWound = engine::Sprite::createWithSpriteFrameName("needle1_0.png");
    if (!m_pWound) {
        engine::log("Level1_4: no wound picture needle1_0.png; the tools have no target");
        return;
    }
    m_pWound->setName("Level1_4_wound");
    m_pWound->setPosition(Vec2(550, 756));
    m_pBody->addChild(m_pWound);
    m_pWound->setAnchorPoint(Vec2(0.85f, 0.76f));
}

void Level1_4::initToolPage() {
    m_pToolPageControl = makeToolBar(kToolsFile, "Level1_4", 40.f, 0);
    if (!m_pToolPageControl) return;
    // Advances for every entry, so a skipped one does not shift the numbers of the tools after it.
    int index = 0;
    for (Tool* tool : m_pToolPageControl->m_tools) {
        if (index >= kBarTools) break;
        if (auto* qzTool = dynamic_cast<QZTool*>(tool)) {
            qzTool->bindNode(m_pWound);
            initToolDelegate(qzTool, index);
        }
        ++index;
    }
}

// The binder has no branch in onToolEnterRect; its work begins in onToolDown.
void Level1_4::initSpecialTools() {
    if (QZTool* binder = getToolByName("binder")) binder->setClickLogicDown(true);
}

// Tags the action so that skip can find and stop it. The group end in skip is deliberately not
// started this way, or a second skip would stop it.
void Level1_4::runStep(engine::FiniteTimeAction* action) {
    if (!action) return;
    action->setTag(kStepActionTag);
    runAction(action);
}

// A negative index means no tool. It is tested before the cast, which would turn -1 into a huge
// unsigned index.
QZTool* Level1_4::currentTool() const {
    return m_iCurrentTool >= 0 ? getToolAt(static_cast<std::size_t>(m_iCurrentTool)) : nullptr;
}

// Needs both the flag, which earlier scenes clear when skipped unfinished, and this scene's own
// finish.
bool Level1_4::isAllSceneFinish() {
    return Level1::IsAllGameFinished && isGameFinish();
}

// Only a finished touch on a picker button is handled here, and it does not reach the base class.
// Every other sender or touch type is passed on.
void Level1_4::uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        for (std::size_t i = 0; i < m_itemButtons.size(); ++i) {
            if (m_itemButtons[i].get() != sender) continue;
            engine::log("show binder");
            // Stored from zero, while the picture files count from one: the third button stores 2
            // and leads to binder_3.png and binder_3_3.png.
            m_iChosenBandage = static_cast<int>(i);
            setupGauze();
            AudioHelper::getInstance()->playSound("Sounds/Level1/place.mp3");
            if (m_pItemBox) m_pItemBox->setVisible(false);
            return;
        }
    }
    CustomLevelLayer::uiButtonCallback(sender, type);
}

void Level1_4::onToolDown(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolDown(tool, point);
    if (!tool || tool->getName() != "binder") return;
    if (m_pItemBox) m_pItemBox->setVisible(true);
    dismissIndicator("");
    // From here the picker takes over from the dragged tool, so its use is ended and it is
    // disabled against a second press.
    ToolManager::getInstance()->toolExitUse();
    tool->setEnable(false);
}

void Level1_4::onToolUp(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolUp(tool, point);
}

void Level1_4::onToolMoveInRect(QZTool*, const std::string&, const Vec2&) {}

void Level1_4::onToolEnterRect(QZTool* tool, const std::string& rectName, const Vec2& /*point*/) {
    if (!tool) return;
    // A copy stays valid even if handling the tool drops the rectangle that rectName refers to.
    const std::string rect = rectName;
    const std::string& name = tool->getName();
    if (name == "stitches") {
        enterStitches(tool, rect);
    } else if (name == "paste") {
        tool->setVisible(false);
        ToolManager::getInstance()->toolExitUse();
        onToolUp(tool, Vec2::ZERO);
        showPaste(0);
    }
}

// Each stitch is set a little further along the wound. From the rectangle's centre the first is
// offset by (-50, -10) and the second, with the count at 1, by (-10, -2).
void Level1_4::enterStitches(QZTool* tool, const std::string& rectName) {
    const engine::Rect r = tool->getBoneRect(rectName);
    const float n = static_cast<float>(m_iStitchCount);
    engine::Sprite* stitch = showStitch(tool, "l2_stitches0_1.png", "Level1_4_stitch",
                                        Vec2(r.getMidX() - 50 + 40 * n, r.getMidY() - 10 + 8 * n), 0,
                                        [this, tool]() { finishStitch(tool); });
    if (!stitch) {
        engine::log("Level1_4: no stitch picture l2_stitches0_1.png; the stitch is made at once");
        finishStitch(tool);
    }
}

// Called when a stitch's animation ends, or at once without its picture. The count is raised
// before the frame is chosen, so the first stitch shows needle1_1.png.
void Level1_4::finishStitch(QZTool* tool) {
    tool->setVisible(true);
    if (m_iStitchCount >= kStitches) return;
    ++m_iStitchCount;
    if (m_pWound) m_pWound->setSpriteFrame(format("needle1_%d.png", m_iStitchCount));
    if (m_iStitchCount < kStitches) return;
    // The rectangle goes only after the last stitch; until then the tool must be able to enter it
    // again.
    tool->removeBoneRect(tool->getBoneName());
    if (setToolDoneWithoutImage(tool, true, true)) turnToolBarIn(0.5f);
}

void Level1_4::showPaste(int index) {
    // Taken now and captured below, so the delayed step completes this tool even if the current
    // one changes meanwhile.
    QZTool* tool = currentTool();
    if (tool) tool->removeBoneRect(tool->getBoneName());
    auto* paste = engine::Sprite::create(format("Levels/Level1/Paste_%d.png", index + 1));
    if (paste && m_pWound) {
        const engine::Size size = m_pWound->getContentSize();
        const Vec2 world = m_pWound->convertToWorldSpace(Vec2(size.width / 2.f, size.height / 2.f));
        paste->setName("Level1_4_paste");
        paste->setPosition(toNodeSpace(m_pContentLayer, world));
        addToContentLayer(paste, 50, 0);
        if (auto* cream = engine::ParticleSystemQuad::create("Levels/particles/creamparticles.plist")) {
            cream->setPosition(toNodeSpace(m_pUILayer, world));
            addToUILayer(cream, 200, 0);
        }
        AudioHelper::getInstance()->playSound("Sounds/Level1/magic_zing.mp3");
    } else {
        engine::log("Level1_4: paste %d could not be laid", index + 1);
    }
    // Runs even when no paste could be laid, so a missing picture does not hold up the scene. The
    // picker is refilled and the bar returned only if the tool was accepted as done.
    runStep(
        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([this, tool]() {
                                     if (!setToolDoneWithoutImage(tool, true, true)) return;
                                     initBinders();
                                     turnToolBarIn(0.5f);
                                 })));
}

// Prepares one winding pass: first from the picker, then from dragGauze for each further pass. The
// roll is made once and reused, while each pass gets its own strip and clip layer, so gauze
// already wound stays in the content layer.
void Level1_4::setupGauze() {
    QZTool* tool = currentTool();
    if (tool && tool->getBoneRectCount() > 0) tool->removeBoneRect(tool->getBoneName());
    if (!m_pGauzeRoll) {
        m_pGauzeRoll = namespaceQZ::QZTouchableSprite::create(
            format("Levels/Level1/binder_%d.png", m_iChosenBandage + 1));
        if (!m_pGauzeRoll) {
            engine::log("Level1_4: no gauze roll picture %d; the bandage cannot be wound",
                        m_iChosenBandage + 1);
            return;
        }
        m_pGauzeRoll->setName("Level1_4_roll");
        add2ToolsLayer(m_pGauzeRoll, 200, 0);
        moveGauze(m_pGauzeRoll, tool);
    }
    auto* strip = engine::Sprite::create(
        format("Levels/Level1/binder_%d_%d.png", m_iChosenBandage + 1, m_iChosenBandage + 1));
    if (!strip) {
        engine::log("Level1_4: no gauze strip picture %d", m_iChosenBandage + 1);
        // An empty sprite stands in so that the pass can still be set up. It has no width, so the
        // first accepted drag completes the pass.
        strip = engine::Sprite::create();
    }
    // dragGauze finds the strip by this name to learn how far the roll must travel.
    strip->setName("ClipGauze");
    m_pClipLayer = ClipLayer::create(engine::Size(580, 130), Vec2::ZERO);
    if (!m_pClipLayer) return;
    m_pClipLayer->setName("Level1_4_clip");
    m_pClipLayer->setOpacity(0);
    m_pClipLayer->addChild(strip);
    addToContentLayer(m_pClipLayer, 50, 0);
    // Pass 0 runs to the right and later passes to the left, at a different height.
    const bool rightward = m_iGauzePass == 0;
    m_iDragDirection = rightward ? kDragRight : kDragLeft;
    _G_SetPosition(strip, designWidth() / 2.f, rightward ? 370.f : 440.f, BORDER_DESIGN, BORDER_TOP);
    // Read only after the strip has its parent and position, since both enter the conversion.
    const Vec2 stripWorld = worldOf(strip);
    const float halfWidth = strip->getContentSize().width / 2.f;
    // The end of the strip where the pass starts. For a strip 580 wide centred at x 320 that is 30
    // going right and 610 going left.
    const Vec2 edge = stripWorld + Vec2(rightward ? -halfWidth : halfWidth, 0);
    m_pGauzeRoll->setScaleX(rightward ? -1.f : 1.f);
    m_pGauzeRoll->setPosition(toNodeSpace(m_pToolsLayer, edge));
    m_pClipLayer->setCutOriginByAnchor(edge, rightward ? Vec2(1.f, 0.5f) : Vec2(0.f, 0.5f));
    showIndicator(toNodeSpace(m_pIndicatorLayer, stripWorld + Vec2(0, -80)),
                  rightward ? DIRECTION_RIGHT : DIRECTION_LEFT, "");
}

// Set once, when the roll is created. The handlers serve every pass because dragGauze reads the
// current direction and clip layer from the members.
void Level1_4::moveGauze(namespaceQZ::QZTouchableSprite* roll, QZTool* /*tool*/) {
    if (!roll) return;
    roll->setTouchEnable(
        [roll](engine::Touch* touch, engine::Event*) {
            if (!roll->isVisible() || !TouchUtils::checkTouchInNode(touch, roll)) return false;
            AudioHelper::getInstance()->playSound("Sounds/Level3/bandage.mp3");
            return true;
        },
        [this, roll](engine::Touch* touch, engine::Event*) {
            if (!roll->isVisible()) return;
            dragGauze(touch->getDelta());
        },
        nullptr, nullptr);
}

// Moves the roll and the clip window by the same horizontal amount and adds up the distance. When
// the sum reaches the strip's width the pass is over: with a width of 580, drags of 200, 200 and
// 180 complete it.
void Level1_4::dragGauze(const Vec2& delta) {
    if (!m_pGauzeRoll || !m_pClipLayer || m_iGauzePass >= kGauzePasses) return;
    // A drag against the pass is dropped, not subtracted, so the roll never goes back and the sum
    // never falls.
    if (m_iDragDirection == kDragLeft && delta.x > 0.f) return;
    if (m_iDragDirection == kDragRight && delta.x < 0.f) return;
    const Vec2 move(delta.x, 0.f);
    engine::Node* strip = m_pClipLayer->getChildByName("ClipGauze");
    const float length = strip ? strip->getContentSize().width : 0.f;
    m_pGauzeRoll->setPosition(m_pGauzeRoll->getPosition() + move);
    m_pClipLayer->setCutMove(move);
    m_fDragSum += std::fabs(move.x) + std::fabs(move.y);
    if (m_fDragSum < length) return;
    ++m_iGauzePass;
    // Distance beyond the strip's width is not carried over; the next pass starts from zero.
    m_fDragSum = 0.f;
    dismissIndicator("");
    if (m_iGauzePass < kGauzePasses) {
        setupGauze();
        return;
    }
    if (!setToolDoneWithoutImage(currentTool(), false, true)) return;
    // The roll's own touch handler is running: keep it alive until it returns.
    engine::RefPtr<namespaceQZ::QZTouchableSprite> hold(m_pGauzeRoll);
    m_pGauzeRoll->removeFromParent();
    m_pGauzeRoll = nullptr;
    AudioHelper::getInstance()->playSound("Levels/VoiceOver/17.mp3");
    setGameFinish(false, 0.5f);
}

void Level1_4::skip() {
    CustomLevelLayer::skip();
    // The framework's skip emptied the tools layer, the roll with it.
    while (getActionByTag(kStepActionTag)) stopActionByTag(kStepActionTag);
    m_pGauzeRoll = nullptr;
    // isAllSceneFinish reads the old flag before it is overwritten, so false from an earlier scene
    // stays false.
    Level1::IsAllGameFinished = isAllSceneFinish();
    engine::log("------->>>>>>12");
    // A repeated skip stops here, so the group end is posted only once.
    if (m_bGroupEndQueued) return;
    m_bGroupEndQueued = true;
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kGroupEndDelay), engine::CallFunc::create([this]() {
            setVisible(false);
            engine::NotificationCenter::getInstance()->postNotification(kAllGameEnd);
        })));
}
