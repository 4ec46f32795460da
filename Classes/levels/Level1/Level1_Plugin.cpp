/*
 * Runs a puzzle on a modal layer: electrodes are dragged one at a time onto sockets of a monitor
 * picture. init builds the arrow layer and the monitor before the tools, because the tools hang on
 * the monitor and draw their first arrow into that layer. When the unlocked tool reaches its
 * socket, its callback swaps the dragged picture for a plugged one, and setToolDoneWithoutImage
 * moves on to the next entry of m_electrodes. The last table row calls finish. Both finish and the
 * close button end in closeLayer, which tells the owner whether the task was done.
 */
#include "levels/Level1/Level1_Plugin.h"

#include <new>

#include "app/AudioHelper.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "libs/AdapterScreen.h"
#include "libs/ClipLayer.h"
#include "libs/QZTouchableSprite.h"

using engine::Vec2;

namespace {

// One table row. The name doubles as the tool's node name, by which rowOf finds the row again when
// the tool reports a hit.
struct Electrode {
    const char* name;
    const char* picture;
    Vec2 position;  // in the clip layer
    const char* socket;
    Vec2 socketPosition;  // on the monitor
    const char* plugged;
    const char* particles;
};

// Row order is play order, and row i belongs to m_pSockets[i]. Start and socket lie nearly above
// each other: electrode2 hangs from (132, 323) and its socket lies at (133, 409), a drag of 86
// units up.
const Electrode kTable[Level1_Plugin::kElectrodes] = {
    {"electrode1", "Electrode_1_3.png", Vec2(57, 323), "Electrode_1_5.png", Vec2(59, 409),
     "Electrode_1_4.png", "greenEffects.plist"},
    {"electrode2", "Electrode_2_3.png", Vec2(132, 323), "Electrode_2_5.png", Vec2(133, 409),
     "Electrode_2_4.png", "blackEffects.plist"},
    {"electrode3", "Electrode_3_3.png", Vec2(207, 323), "Electrode_3_5.png", Vec2(207, 409),
     "Electrode_3_4.png", "redEffects.plist"},
    {"electrode4", "Electrode_4_3.png", Vec2(282, 323), "Electrode_4_5.png", Vec2(281, 409),
     "Electrode_4_4.png", "brownEffects.plist"},
    {"electrode5", "Electrode_5_3.png", Vec2(357, 323), "Electrode_5_5.png", Vec2(355, 409),
     "Electrode_5_4.png", "whiteEffects.plist"},
};

// Table row of an electrode's node name, or -1.
int rowOf(const std::string& name) {
    for (int i = 0; i < Level1_Plugin::kElectrodes; ++i)
        if (name == kTable[i].name) return i;
    return -1;
}

// Grows the node by 1.2 in 0.3 s and undoes it in another 0.3 s, for ever. The tag lets
// onSpaToolDown stop this action alone.
engine::Action* pulse() {
    auto* scale = engine::ScaleBy::create(0.3f, 1.2f);
    auto* action = engine::RepeatForever::create(engine::Sequence::create(scale, scale->reverse()));
    action->setTag(Level1_Plugin::kPulseTag);
    return action;
}

}  // namespace

Level1_Plugin* Level1_Plugin::create() {
    auto* layer = new (std::nothrow) Level1_Plugin();
    if (!layer) return nullptr;
    // A failed layer is deleted directly because autorelease has not been called yet; a good one
    // belongs to the autorelease pool until a parent or a RefPtr retains it.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Level1_Plugin::~Level1_Plugin() = default;

void Level1_Plugin::onExit() {
    CFLayer::onExit();
}

// Null for an index outside 0 to 4 and also for a socket whose picture was missing.
engine::Sprite* Level1_Plugin::getSocket(int index) const {
    return index >= 0 && index < kElectrodes ? m_pSockets[index] : nullptr;
}

bool Level1_Plugin::init() {
    if (!namespaceQZ::QZWidgetLayer::init()) return false;
    auto* frames = engine::SpriteFrameCache::getInstance();
    // One frame stands for the sheet: when DSBS_bg.png is cached, the remaining pictures are taken
    // to be cached too and nothing is loaded.
    if (!frames->findSpriteFrame("DSBS_bg.png")) frames->addSpriteFramesWithFile(kSheet, kTexture);
    if (auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 100))) addToBgLayer(dim, 0, 0);
    m_pIndicatorLayer = engine::Layer::create();
    if (!m_pIndicatorLayer) return false;
    m_pIndicatorLayer->setPosition(Vec2::ZERO);
    addChild(m_pIndicatorLayer, 51);
    initView();
    // A modal overlay without its monitor could not be played or closed.
    if (!m_pMonitor) return false;
    initTools();
    // Claims and swallows a touch that gets as far as this layer, so the scene underneath does not
    // react. Scene-graph priority lets nodes drawn above the layer, such as the close button,
    // answer first.
    auto* modal = engine::EventListenerTouchOneByOne::create();
    modal->setSwallowTouches(true);
    modal->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(modal, this);
    return true;
}

void Level1_Plugin::initView() {
    m_pMonitor = engine::Sprite::createWithSpriteFrameName("DSBS_bg.png");
    if (!m_pMonitor) {
        engine::log("Level1_Plugin: no monitor picture DSBS_bg.png");
        return;
    }
    m_pMonitor->setName("Level1_Plugin_monitor");
    const engine::Size design = AdapterScreen::getInstance()->m_designSize;
    // An unset design size falls back to 640 x 960, which puts the monitor at (320, 480).
    const float w = design.width > 0.f ? design.width : 640.f;
    const float h = design.height > 0.f ? design.height : 960.f;
    _G_SetPosition(m_pMonitor, w / 2.f, h / 2.f, BORDER_DESIGN, BORDER_DESIGN);
    addToBgLayer(m_pMonitor, 0, 0);
    for (int i = 0; i < kElectrodes; ++i) {
        m_pSockets[i] = engine::Sprite::createWithSpriteFrameName(kTable[i].socket);
        if (!m_pSockets[i]) {
            engine::log("Level1_Plugin: no socket picture %s", kTable[i].socket);
            continue;
        }
        m_pSockets[i]->setPosition(kTable[i].socketPosition);
        m_pMonitor->addChild(m_pSockets[i]);
    }
    m_pRedLight = engine::Sprite::createWithSpriteFrameName("redlight.png");
    if (m_pRedLight) {
        m_pRedLight->setPosition(Vec2(155, 488));
        m_pMonitor->addChild(m_pRedLight);
    }
    m_pGreenLight = engine::Sprite::createWithSpriteFrameName("greenlight_1.png");
    if (m_pGreenLight) {
        m_pGreenLight->setPosition(Vec2(230, 488));
        m_pMonitor->addChild(m_pGreenLight);
    }
    auto* close = namespaceQZ::QZTouchableSprite::createWithSpriteFrameName("btn_close1.png");
    m_pCloseButton = close;
    if (close) {
        close->setName("Level1_Plugin_close");
        close->setPosition(Vec2(401, 550));
        m_pMonitor->addChild(close);
        close->setTouchEnable(
            [this, close](engine::Touch* touch, engine::Event*) {
                // From the fifth plug on the button is dead, so a finished overlay cannot report
                // done = false during the closing delay.
                if (m_bFinished) return false;
                const Vec2 local = close->convertToNodeSpace(touch->getLocation());
                const engine::Size size = close->getContentSize();
                if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height) return false;
                AudioHelper::getInstance()->playSound("Sounds/Public/button.mp3");
                closeLayer(false);
                return true;
            },
            nullptr, nullptr, nullptr);
    } else {
        engine::log("Level1_Plugin: no close button picture btn_close1.png");
    }
    m_pClipLayer = ClipLayer::create(m_pMonitor->getContentSize(), Vec2::ZERO);
    if (m_pClipLayer) {
        m_pClipLayer->setName("Level1_Plugin_clip");
        m_pClipLayer->setOpacity(0);
        m_pMonitor->addChild(m_pClipLayer, 1);
        engine::Node* parent = m_pMonitor->getParent();
        // getPosition is in the parent's space, hence the parent's conversion; the anchor (0.5,
        // 0.5) then names this world point as the centre of the clip window.
        const Vec2 world =
            parent ? parent->convertToWorldSpace(m_pMonitor->getPosition()) : m_pMonitor->getPosition();
        m_pClipLayer->setCutOriginByAnchor(world, Vec2(0.5f, 0.5f));
    }
}

void Level1_Plugin::initTools() {
    engine::Node* holder = m_pClipLayer ? static_cast<engine::Node*>(m_pClipLayer) : m_pMonitor;
    // Counts the tools really made, while i counts table rows. If electrode2 cannot be made,
    // electrode3 is entry 1 of m_electrodes but still row 2, which is why hits are matched by
    // name.
    int index = 0;
    for (int i = 0; i < kElectrodes; ++i) {
        const Electrode& e = kTable[i];
        SpaTool* tool = SpaTool::createWithSpriteFrameName(e.picture, "", e.picture);
        if (!tool) {
            engine::log("Level1_Plugin: electrode %s could not be made", e.name);
            continue;
        }
        holder->addChild(tool);
        tool->setName(e.name);
        tool->setPosition(e.position);
        tool->setAnchorPoint(Vec2(0.5f, 1.f));
        tool->setDragPoint(Vec2(0.5f, 0.8f));
        tool->setResponsePoint(Vec2(0.5f, 1.f));
        if (m_pSockets[i]) tool->addRect("slot", m_pSockets[i]);
        // Rows after the first start locked; switchSpaTool unlocks them in turn.
        if (i > 0) tool->setEnable(false);
        // Must be read before initToolDelegate, which appends the tool and so makes the list
        // non-empty.
        const bool first = m_electrodes.empty();
        initToolDelegate(tool, index++);
        if (first) showIndicator(holder->convertToWorldSpace(tool->getPosition()));
    }
}

void Level1_Plugin::initToolDelegate(SpaTool* tool, int /*index*/) {
    if (!tool) return;
    tool->m_onToolDown = [this](SpaTool* t, const Vec2& p) { onSpaToolDown(t, p); };
    tool->m_onToolUp = [this](SpaTool* t, const Vec2& p) { onSpaToolUp(t, p); };
    tool->m_onEnterRect = [this](SpaTool* t, const std::string& r, const Vec2& p) {
        onSpaToolEnterRect(t, r, p);
    };
    tool->m_onMoveInRect = [this](SpaTool* t, const std::string& r, const Vec2& p) {
        onSpaToolMoveInRect(t, r, p);
    };
    if (m_electrodes.empty()) tool->runAction(pulse());
    m_electrodes.emplace_back(tool);
}

void Level1_Plugin::showIndicator(const Vec2& point) {
    if (!m_pIndicatorLayer) return;
    auto* arrow = engine::Sprite::createWithSpriteFrameName("arrow.png");
    if (!arrow) {
        engine::log("Level1_Plugin: no arrow picture arrow.png");
        return;
    }
    // The bottom centre of the arrow sits on the point; the bob then dips 10 units and returns,
    // 0.5 s a cycle.
    arrow->setAnchorPoint(Vec2(0.5f, 0.f));
    arrow->setPosition(m_pIndicatorLayer->convertToNodeSpace(point));
    m_pIndicatorLayer->addChild(arrow);
    auto* bob = engine::MoveBy::create(0.25f, Vec2(0, -10));
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(bob, bob->reverse())));
}

void Level1_Plugin::showIndicator(SpaTool* tool) {
    if (!tool) return;
    // The rectangles are taken as world coordinates; one from (100, 200) to (160, 240) gets its
    // arrow at (130, 240).
    for (const auto& entry : tool->getBoneRects())
        showIndicator(Vec2(entry.second.getMidX(), entry.second.getMaxY()));
}

void Level1_Plugin::dismissIndicator() {
    if (m_pIndicatorLayer) m_pIndicatorLayer->removeAllChildren();
}

// Refuses while a rectangle is left, so the caller has to remove the one just reached first.
// Success locks the tool and clears the arrows.
bool Level1_Plugin::setToolDone(SpaTool* tool, const std::string& /*name*/) {
    if (!tool || tool->getBoneRectCount() > 0) return false;
    tool->setEnable(false);
    tool->restoreTool();
    dismissIndicator();
    return true;
}

bool Level1_Plugin::setToolDoneWithoutImage(SpaTool* tool, bool next) {
    if (!setToolDone(tool, "")) return false;
    if (next) switchSpaTool();
    return true;
}

void Level1_Plugin::switchSpaTool() {
    // Past the last tool the counter stays at the list's size: with five tools it goes from 4 to 5
    // and nothing more is unlocked.
    ++m_iCurrentElectrode;
    if (m_iCurrentElectrode >= static_cast<int>(m_electrodes.size())) return;
    SpaTool* tool = m_electrodes[static_cast<std::size_t>(m_iCurrentElectrode)].get();
    // The unlocked electrode takes its in-use picture as the resting one; without such a frame it
    // keeps the old look.
    if (tool->m_pNormalSprite && tool->m_pUseSprite && tool->m_pUseSprite->getSpriteFrame())
        tool->m_pNormalSprite->setSpriteFrame(tool->m_pUseSprite->getSpriteFrame());
    tool->setEnable(true);
    tool->runAction(pulse());
}

void Level1_Plugin::onSpaToolDown(SpaTool* tool, const Vec2& /*point*/) {
    dismissIndicator();
    showIndicator(tool);
    tool->stopActionByTag(kPulseTag);
    // The pulse may stop half grown; the dragged picture keeps the electrode's own size.
    tool->setScale(1.f);
}

void Level1_Plugin::onSpaToolUp(SpaTool*, const Vec2&) {
    dismissIndicator();
}

void Level1_Plugin::onSpaToolMoveInRect(SpaTool*, const std::string&, const Vec2&) {}

void Level1_Plugin::onSpaToolEnterRect(SpaTool* tool, const std::string& rectName, const Vec2& /*point*/) {
    if (!tool) return;
    const int row = rowOf(tool->getName());
    if (row < 0) return;
    // A copy, since rectName may refer to the very entry that removeBoneRect erases.
    const std::string rect = rectName;
    tool->setVisible(false);
    tool->removeBoneRect(rect);
    AudioHelper* audio = AudioHelper::getInstance();
    audio->stopAllSound();
    audio->playSound("Sounds/Level1/place.mp3");
    audio->playSound("Sounds/Level1/electric.mp3");
    if (setToolDoneWithoutImage(tool, true) && m_pMonitor) {
        const Electrode& e = kTable[row];
        const Vec2 at = m_pSockets[row] ? m_pSockets[row]->getPosition() : e.socketPosition;
        if (auto* sparks = engine::ParticleSystemQuad::create(std::string(kParticleFolder) + e.particles)) {
            sparks->setPosition(at);
            m_pMonitor->addChild(sparks);
        }
        if (auto* plugged = engine::Sprite::createWithSpriteFrameName(e.plugged)) {
            plugged->setName(std::string("Level1_Plugin_plugged") + std::to_string(row + 1));
            // The socket point falls 8% of the picture's height below its top edge, so the larger
            // part of the plugged electrode hangs under the socket.
            plugged->setAnchorPoint(Vec2(0.5f, 0.92f));
            plugged->setPosition(at);
            m_pMonitor->addChild(plugged);
        }
    }
    // Completion hangs on the last row, 4, and not on a count, which relies on the tools being
    // unlocked in table order.
    if (row == kElectrodes - 1) {
        finish();
        audio->playSound("Sounds/Level1/linesuccess.mp3");
    }
}

void Level1_Plugin::finish() {
    m_bFinished = true;
    if (m_pRedLight) m_pRedLight->setSpriteFrame("redlight_1.png");
    if (m_pGreenLight) m_pGreenLight->setSpriteFrame("greenlight.png");
    AudioHelper::getInstance()->playSound("Sounds/Level1/mouse_click.mp3");
    // The delay is an action of this layer and ends in the same closeLayer the button uses, here
    // with done = true.
    runAction(engine::Sequence::create(engine::DelayTime::create(kCloseDelay),
                                       engine::CallFunc::create([this]() { closeLayer(true); })));
}

void Level1_Plugin::closeLayer(bool done) {
    if (m_bClosed) return;
    // Set before the callback runs, so a callback that calls closeLayer again returns at once and
    // is not called twice.
    m_bClosed = true;
    // The callback's owner or the parent may hold the last reference.
    engine::RefPtr<Level1_Plugin> hold(this);
    if (m_closeCallback) m_closeCallback(done);
    removeFromParent();
}
