/*
 * Takes the entry layer's incision through three steps: stitching, bandaging and setting an
 * implant. onToolMove makes stitches that finishStitch counts; onToolEnterRect then lets
 * setupGauze and gauzeMoved pass control back and forth, one bandage phase at a time, until
 * initKnees fills the implant list. A button there leads through uiButtonCallback to showKnee, and
 * the second tap in tapImplant finishes the scene. Pictures are placed by world points, converted
 * to the space of their parent. skip combines this scene's result with Level3::IsAllGameFinished
 * and posts the closing notification after a delay.
 */
#include "levels/Level3/Level3_3.h"

#include <algorithm>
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
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ScrollView.h"
#include "levels/ItemPicker.h"
#include "levels/Level3/Level3.h"
#include "levels/Level3/Level3_2.h"
#include "libs/ClipLayer.h"
#include "libs/QZTouchableSprite.h"
#include "libs/TouchUtils.h"
#include "libs/VisibleRect.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"

using engine::Vec2;

namespace {

constexpr const char* kPlaceSound = "Sounds/Level1/place.mp3";
constexpr int kRegisteredTools = 3;
// The bandage window of one gauze phase, design points.
constexpr float kGauzeClipWidth = 160.f;
constexpr float kGauzeClipHeight = 200.f;

// A pattern may use the first number alone, since surplus arguments are ignored:
// ("needle1_%d.png", 2) gives needle1_2.png. Results longer than 127 characters are cut off.
std::string format(const char* pattern, int a, int b = 0) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

Vec2 toSpace(engine::Node* node, const Vec2& world) {
    return node ? node->convertToNodeSpace(world) : world;
}

Vec2 toWorld(engine::Node* node, const Vec2& local) {
    return node ? node->convertToWorldSpace(local) : local;
}

// The node's bounding box in world points (its parent's space converted).
engine::Rect worldBox(engine::Node* node) {
    // Two opposite corners are converted, then sorted, so a mirrored parent still yields a
    // positive size: corners at x 300 and 200 give origin 200 and width 100. The result assumes
    // that no ancestor is rotated.
    const engine::Rect box = node->getBoundingBox();
    engine::Node* parent = node->getParent();
    const Vec2 a = toWorld(parent, box.origin);
    const Vec2 b = toWorld(parent, Vec2(box.getMaxX(), box.getMaxY()));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

struct GauzePhase {
    const char* picture;
    CustomLevelLayer::Direction direction;
    Vec2 offset;  // from the reference point
};

// Indexed by m_gauzePhase, so it needs kGauzePhases rows. From a reference point of (300, 500) the
// first bandage lies at (295, 595); the next two follow lower down, and the drag direction
// alternates.
const GauzePhase kGauzePhaseTable[] = {
    {"Levels/Level3/stitches01.png", CustomLevelLayer::DIRECTION_RIGHT, Vec2(-5, 95)},
    {"Levels/Level3/stitches02.png", CustomLevelLayer::DIRECTION_LEFT, Vec2(-5, 45)},
    {"Levels/Level3/stitches03.png", CustomLevelLayer::DIRECTION_RIGHT, Vec2(0, -8)},
};

}  // namespace

Level3_3* Level3_3::create(Level3_2* level3_2) {
    auto* layer = new (std::nothrow) Level3_3();
    if (!layer) return nullptr;
    if (!layer->init(level3_2)) {
        delete layer;
        return nullptr;
    }
    // From here the autorelease pool owns the layer; it lasts only if the caller adds it to a
    // parent, as Level3_2::goTo2_3 does.
    layer->autorelease();
    return layer;
}

Level3_3::~Level3_3() {
    m_implantButtons.clear();
}

bool Level3_3::init(Level3_2* level3_2) {
    if (!initWithUI(kLayoutFile)) return false;
    // Must be set before the steps below, since initToolPage binds the tools to the incision found
    // through this pointer.
    m_pLevel3_2 = level3_2;
    if (!getEntry()) engine::log("Level3_3: no entry layer; the tools have no incision to work on");
    initWidgets();
    initToolPage();
    initSpecialTools();
    return true;
}

void Level3_3::onExit() {
    CustomLevelLayer::onExit();
}

Level3* Level3_3::getEntry() const {
    return m_pLevel3_2 ? m_pLevel3_2->getEntry() : nullptr;
}

engine::Sprite* Level3_3::incision() const {
    Level3* entry = getEntry();
    return entry ? entry->getIncision() : nullptr;
}

Vec2 Level3_3::getReferencePoint() const {
    Level3* entry = getEntry();
    return entry ? entry->getIncisionPoint() : Vec2::ZERO;
}

// The sign is tested before the cast, which would turn a negative index into a huge one.
QZTool* Level3_3::currentTool() const {
    return m_iCurrentTool >= 0 ? getToolAt(static_cast<std::size_t>(m_iCurrentTool)) : nullptr;
}

QZTool* Level3_3::kneeTool() const {
    return getToolAt(kKneeToolIndex);
}

void Level3_3::initWidgets() {
    for (const char* name : {"box_abs", "btn_done"})
        if (engine::ui::Widget* widget = findUIChildByName(name)) widget->setVisible(false);
    const ItemPicker picker = ItemPicker::find(this, kImplantCount, 0.8f);
    m_pImplantBox = picker.box;
    m_pImplantList = picker.list;
    if (!m_pImplantBox || !m_pImplantList) engine::log("Level3_3: %s has no implant list", kLayoutFile);
}

void Level3_3::initToolPage() {
    createTableAndPlate();
    ToolManager::getInstance()->clear(true);
    ToolManager::getInstance()->registerManager(this, 1);
    const Vec2 center = VisibleRect::center();
    m_pToolPageControl = ToolPageControl::create(kToolsFile, 200, Vec2(center.x, 0), 20);
    if (m_pToolPageControl) {
        m_pToolPageControl->setAnchorPoint(Vec2(0.5f, 0.f));
        m_pToolPageControl->setPosition(Vec2(center.x, 170));
        addToContentLayer(m_pToolPageControl, 100, engine::Node::INVALID_TAG);
        m_pToolPageControl->setCanDrag(false);
        int index = 0;
        for (Tool* tool : m_pToolPageControl->m_tools) {
            if (index >= kRegisteredTools) break;
            if (auto* qzTool = dynamic_cast<QZTool*>(tool)) {
                qzTool->bindNode(incision());
                initToolDelegate(qzTool, index);
            }
            ++index;
        }
    } else {
        engine::log("Level3_3: no tool bar from %s", kToolsFile);
    }
    if (QZTool* knee = getToolByName("knee")) {
        // Loaded through the cache first as a test, so that a missing file leaves the bar picture
        // in place.
        if (engine::TextureCache::getInstance()->addImage(kKneeToolImage))
            knee->updateNormalImg(kKneeToolImage);
        else
            engine::log("Level3_3: %s did not load; the knee tool keeps its bar picture", kKneeToolImage);
    }
}

void Level3_3::initSpecialTools() {
    if (QZTool* knee = getToolByName("knee")) knee->setClickLogicDown(true);
}

void Level3_3::onToolDown(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolDown(tool, point);
    if (!tool || tool->getName() != "knee") return;
    if (m_pImplantBox) m_pImplantBox->setVisible(true);
    dismissIndicator("");
    ToolManager::getInstance()->toolExitUse();
    // Disabled while the box is open; uiButtonCallback enables it again once an implant is chosen,
    // and its toolEnterUse answers the toolExitUse above.
    tool->setEnable(false);
}

void Level3_3::onToolUp(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolUp(tool, point);
}

void Level3_3::onToolMoveInRect(QZTool*, const std::string&, const Vec2&) {}

void Level3_3::onToolMove(QZTool* tool, const Vec2& /*previous*/, const Vec2& /*point*/) {
    if (!tool || tool->getName() != "stitches" || m_stitchCount >= kStitches) return;
    engine::Sprite* cut = incision();
    engine::Sprite* use = tool->m_pUseSprite;
    // A hidden needle means that a stitch is still being animated, so further movement over the
    // cut makes no new one until finishStitch shows the needle again.
    if (!cut || !use || !tool->isVisible()) return;
    const engine::Rect a = worldBox(cut);
    const engine::Size useSize = use->getBoundingBox().size;
    const engine::Rect b(use->convertToWorldSpace(Vec2::ZERO), useSize);
    if (!a.intersectsRect(b)) return;

    auto* stitch = engine::Sprite::createWithSpriteFrameName("l2_stitches0_1.png");
    if (stitch) {
        stitch->setName("Level3_3_stitch");
        add2ToolsLayer(stitch, 0, engine::Node::INVALID_TAG);
        // Each stitch sits 40 points below the one before. With the cut's top at 600 the four lie
        // at 580, 540, 500 and 460.
        stitch->setPosition(
            toSpace(m_pToolsLayer, Vec2(a.getMidX(), a.getMaxY() - 20 - 40.f * m_stitchCount)));
        stitch->setRotation(10.f);
        stitch->runAction(
            engine::Sequence::create(engine::Spawn::create(engine::RotateBy::create(0.5f, -90.f),
                                                           engine::MoveBy::create(0.5f, Vec2(10, 0))),
                                     engine::CallFunc::create([this, tool, stitch]() {
                                         // Removal drops the layer's reference to the sprite whose
                                         // action is running this code; hold keeps it alive until
                                         // finishStitch returns.
                                         engine::RefPtr<engine::Sprite> hold(stitch);
                                         stitch->removeFromParent();
                                         finishStitch(tool);
                                     })));
    }
    tool->setVisible(false);
    ToolManager::getInstance()->toolExitUse();
    onToolUp(tool, Vec2::ZERO);
    AudioHelper::getInstance()->playSound("Sounds/Level4/needle.mp3");
    if (!stitch) {
        engine::log("Level3_3: no stitch picture; the stitch is made at once");
        finishStitch(tool);
    }
}

void Level3_3::finishStitch(QZTool* needle) {
    needle->setVisible(true);
    // Counted before the picture changes, so the incision shows needle1_1.png to needle1_4.png,
    // one frame per stitch.
    ++m_stitchCount;
    if (engine::Sprite* cut = incision()) cut->setSpriteFrame(format("needle1_%d.png", m_stitchCount));
    if (m_stitchCount < kStitches) return;
    needle->removeBoneRect(needle->getBoneName());
    if (setToolDoneWithoutImage(needle, true, true)) turnToolBar();
}

void Level3_3::onToolEnterRect(QZTool* tool, const std::string& /*rectName*/, const Vec2& /*point*/) {
    // An existing gauze means the wrapping has begun, so entering again must not reset the phase.
    if (!tool || tool->getName() != "binder" || m_pGauze) return;
    tool->setVisible(false);
    tool->setEnable(false);
    dismissIndicator("");
    m_gauzePhase = 0;
    setupGauze();
}

void Level3_3::setupGauze() {
    if (m_gauzePhase < 0 || m_gauzePhase >= kGauzePhases) return;
    QZTool* binder = currentTool();
    if (binder) binder->removeBoneRect(binder->getBoneName());
    // The gauze is made once and reused, while bandage and window are new in each phase.
    // m_pGauzeClip then points to the newest; earlier ones stay in the content layer, which keeps
    // the finished bandages on screen.
    if (!m_pGauze) {
        m_pGauze = namespaceQZ::QZTouchableSprite::create(kGauzeFile);
        if (m_pGauze) {
            m_pGauze->setName("Level3_3_gauze");
            add2ToolsLayer(m_pGauze, 200, engine::Node::INVALID_TAG);
            moveGauze(m_pGauze, binder);
        }
    }
    const GauzePhase& phase = kGauzePhaseTable[m_gauzePhase];
    auto* bandage = engine::Sprite::create(phase.picture);
    if (!bandage) bandage = engine::Sprite::create();
    bandage->setName("ClipGauze");
    m_pGauzeClip = ClipLayer::create(engine::Size(kGauzeClipWidth, kGauzeClipHeight), Vec2::ZERO);
    if (m_pGauzeClip) {
        m_pGauzeClip->setName("Level3_3_gauze_clip");
        m_pGauzeClip->setOpacity(0);
        m_pGauzeClip->addChild(bandage);
        addToContentLayer(m_pGauzeClip, 50, engine::Node::INVALID_TAG);
    } else {
        addToContentLayer(bandage, 50, engine::Node::INVALID_TAG);
    }
    m_gauzeDirection = phase.direction;
    const Vec2 q = getReferencePoint() + phase.offset;
    // The parent is the window or the content layer, so this has to follow the adding above.
    bandage->setPosition(toSpace(bandage->getParent(), q));
    // The width is also the distance gauzeMoved waits for. With a width of 120 and q.x at 300, the
    // drag starts at 240 going right or at 360 going left.
    const float w = bandage->getContentSize().width;
    const bool rightward = phase.direction == DIRECTION_RIGHT;
    // The gauze and the window start beside the picture, on the side the drag starts from.
    const Vec2 start = rightward ? q - Vec2(w / 2.f, 0) : q + Vec2(w / 2.f, 0);
    if (m_pGauze) {
        m_pGauze->setScaleX(rightward ? -1.f : 1.f);
        m_pGauze->setPosition(toSpace(m_pToolsLayer, start));
    }
    // The window begins wholly outside the bandage: in the same example, going right, it spans 80
    // to 240. After a drag of 120 it spans 200 to 360 and uncovers the whole picture from 240 to
    // 360.
    if (m_pGauzeClip)
        m_pGauzeClip->setCutOriginByAnchor(start, rightward ? Vec2(1.f, 0.5f) : Vec2(0.f, 0.5f));
    showIndicator(toSpace(m_pIndicatorLayer, q + Vec2(0, -80)), phase.direction, "");
    if (!m_pGauze) {
        // Without the gauze picture nothing can be dragged: the bandage shows at once.
        engine::log("Level3_3: %s did not load; the gauze phase is made at once", kGauzeFile);
        // Signed to pass the direction test. gauzeMoved may call setupGauze again, so the
        // remaining phases can all run within this one call.
        gauzeMoved(rightward ? w : -w, binder);
    }
}

void Level3_3::moveGauze(namespaceQZ::QZTouchableSprite* gauze, QZTool* binder) {
    if (!gauze) return;
    gauze->setTouchEnable(
        [gauze](engine::Touch* touch, engine::Event*) {
            if (!gauze->isVisible() || !TouchUtils::checkTouchInNode(touch, gauze)) return false;
            AudioHelper::getInstance()->playSound("Sounds/Level2/bandage.mp3");
            return true;
        },
        [this, gauze, binder](engine::Touch* touch, engine::Event*) {
            if (!gauze->isVisible()) return;
            // The gauze's own listener calls this: keep it while the step may remove it.
            engine::RefPtr<namespaceQZ::QZTouchableSprite> hold(gauze);
            gauzeMoved(touch->getDelta().x, binder);
        },
        nullptr, nullptr);
}

void Level3_3::gauzeMoved(float dx, QZTool* binder) {
    if (m_gauzePhase >= kGauzePhases) return;
    // Movement against the arrow is dropped, not subtracted: going right, moves of 50, -20 and 30
    // add up to 80.
    if (m_gauzeDirection == DIRECTION_RIGHT ? dx < 0.f : dx > 0.f) return;
    if (m_pGauze) m_pGauze->setPosition(m_pGauze->getPosition() + Vec2(dx, 0));
    if (m_pGauzeClip) m_pGauzeClip->setCutMove(Vec2(dx, 0));
    m_gauzeDrag += std::fabs(dx);
    // Without a window the width counts as 0, so the first accepted move ends the phase.
    engine::Node* bandage = m_pGauzeClip ? m_pGauzeClip->getChildByName("ClipGauze") : nullptr;
    const float w = bandage ? bandage->getContentSize().width : 0.f;
    if (m_gauzeDrag < w) return;
    // Phase and distance are updated before setupGauze, because it may re-enter this method.
    ++m_gauzePhase;
    m_gauzeDrag = 0.f;
    dismissIndicator("");
    if (m_gauzePhase < kGauzePhases) {
        setupGauze();
        return;
    }
    if (!setToolDoneWithoutImage(binder, true, true)) return;
    if (m_pGauze) {
        m_pGauze->removeFromParent();
        m_pGauze = nullptr;
    }
    initKnees();
    turnToolBar();
}

void Level3_3::initKnees() {
    if (!m_pImplantList) return;
    const std::vector<engine::ui::Button*> buttons = ItemPicker::fill(
        m_pImplantList, kImplantCount, [](int i) { return format("tool1/items_%d.png", i); },
        engine::ui::TextureResType::PLIST);
    // The order matters: a button's place here becomes the implant index in uiButtonCallback. The
    // references also keep the pointers compared there valid.
    m_implantButtons.assign(buttons.begin(), buttons.end());
}

void Level3_3::uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        for (std::size_t i = 0; i < m_implantButtons.size(); ++i) {
            if (m_implantButtons[i].get() != sender) continue;
            // The implant covers the last bandage: it goes at the first choice.
            if (m_pGauzeClip) {
                m_pGauzeClip->removeFromParent();
                m_pGauzeClip = nullptr;
            }
            showKnee(static_cast<int>(i));
            AudioHelper::getInstance()->playSound(kPlaceSound);
            if (m_pImplantBox) m_pImplantBox->setVisible(false);
            ToolManager::getInstance()->toolEnterUse();
            // The choice stays open until the first tap, so the knee tool can reopen the box as
            // long as m_implantTaps is 0.
            if (QZTool* knee = kneeTool()) knee->setEnable(m_implantTaps == 0);
            return;
        }
    }
    CustomLevelLayer::uiButtonCallback(sender, type);
}

void Level3_3::showKnee(int index) {
    m_implantIndex = index;
    QZTool* knee = kneeTool();
    if (knee) knee->removeBoneRect(knee->getBoneName());
    // File numbers start at 1: index 2 loads knee_3_level_1.png.
    const std::string file = format("Levels/Level3/knee_%d_level_1.png", index + 1);
    if (!m_pImplant) {
        m_pImplant = namespaceQZ::QZTouchableSprite::create(file);
        if (!m_pImplant) {
            // Without the picture the implant cannot be tapped: it counts as set.
            engine::log("Level3_3: implant picture %s could not be loaded", file.c_str());
            if (setToolDoneWithoutImage(knee, false, true)) setGameFinish(false, 0.5f);
            return;
        }
        m_pImplant->setName("Level3_3_implant");
        m_pImplant->setScale(0.46f);
        m_pImplant->setRotation(-2.f);
        // One level above the bandages at 50, so the implant covers them.
        addToContentLayer(m_pImplant, 51, engine::Node::INVALID_TAG);
        m_pImplant->setAnchorPoint(Vec2(0.5f, 1.f));
        m_pImplant->setPosition(toSpace(m_pContentLayer, getReferencePoint() + Vec2(-30, 200)));
        m_pImplant->setTouchEnable([this](engine::Touch* touch, engine::Event*) { return tapImplant(touch); },
                                   nullptr, nullptr, nullptr);
    } else {
        m_pImplant->setTexture(file);
    }
    const Vec2 at = toWorld(m_pContentLayer, m_pImplant->getPosition());
    showIndicator(toSpace(m_pIndicatorLayer, at + Vec2(-150, -100)), DIRECTION_RIGHT, "");
}

bool Level3_3::tapImplant(engine::Touch* touch) {
    if (!m_pImplant || !m_pImplant->isVisible() || m_implantTaps >= 2) return false;
    if (!TouchUtils::checkTouchInNode(touch, m_pImplant)) return false;
    QZTool* knee = kneeTool();
    ToolManager::getInstance()->toolExitUse();
    // The first tap settles the implant: the knee tool is disabled and can no longer open the box.
    if (knee) knee->setEnable(false);
    if (m_pToolPageControl) m_pToolPageControl->setEnabled(false);
    AudioHelper::getInstance()->playSound(kPlaceSound);
    ++m_implantTaps;
    // Level 1 was shown at the choice, so the first tap brings level 2 and the second level 3:
    // index 2 gives knee_3_level_2.png, then knee_3_level_3.png.
    m_pImplant->setTexture(
        format("Levels/Level3/knee_%d_level_%d.png", m_implantIndex + 1, m_implantTaps + 1));
    dismissIndicator("");
    if (m_implantTaps == 1) {
        const Vec2 at = toWorld(m_pContentLayer, m_pImplant->getPosition());
        showIndicator(toSpace(m_pIndicatorLayer, at + Vec2(-150, -200)), DIRECTION_RIGHT, "");
    } else {
        m_pImplant->setTouchDisable();
        if (setToolDoneWithoutImage(knee, false, true)) setGameFinish(false, 0.5f);
    }
    return true;
}

bool Level3_3::isAllSceneFinish() {
    return Level3::IsAllGameFinished && isGameFinish();
}

void Level3_3::skip() {
    CustomLevelLayer::skip();
    // The framework's skip emptied the tools layer, the gauze with it.
    m_pGauze = nullptr;
    // The flag is combined with its own old value: once Level3_2 has cleared it, finishing this
    // scene cannot raise it again.
    Level3::IsAllGameFinished = isAllSceneFinish();
    engine::log("------->>>>>>15");
    // A repeated skip refreshes the verdict but posts no second notification.
    if (m_bGroupEndQueued) return;
    m_bGroupEndQueued = true;
    // The delay runs as an action of this layer, so the layer must stay in the running scene until
    // it ends.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kGroupEndDelay), engine::CallFunc::create([this]() {
            // Tools are cleared first, because the listeners may end the treatment and take this
            // layer down during the post.
            clearTool();
            engine::NotificationCenter::getInstance()->postNotification(Level3::kAllGameEnd);
        })));
}
