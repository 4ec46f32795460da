/*
 * Runs a small search game: a joystick moves a lens over a picture, and the lens reports the cells
 * it overlaps. The joystick handler just stores the held direction, and a repeating timer reads it
 * and moves the filter. An overlap reaches getTarget, which marks the cell, fills an icon and
 * takes the name off the filter's check list. When that list is empty the back button appears, and
 * pressing it stops the game, informs the owner and removes the layer.
 */
#include "levels/Level5/Level5_4_FindBlood.h"

#include <new>

#include "app/AudioHelper.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "levels/Level5/Level5Common.h"
#include "levels/Level5/Level5_4.h"
#include "libs/QZFilter.h"
#include "libs/VisibleRect.h"
#include "services/AdsManager.h"

using engine::Vec2;

namespace {
// schedule and unschedule must use the same key, or the steering timer would go on after leaving.
const char* const kMoveKey = "Level5_4_FindBlood::moveJoystick";
}  // namespace

// A row's position is the index that getCell and isFound take. Its name also identifies the cell
// in the filter, and getTarget matches on it.
const std::array<Level5_4_FindBlood::Cell, Level5_4_FindBlood::kCellCount> Level5_4_FindBlood::kCells = {{
    {"blood_1", Vec2(500, 720)},
    {"blood_2", Vec2(200, 700)},
    {"blood_3", Vec2(220, 380)},
}};

// The result is autoreleased, so the caller has to add it to a parent or retain it. A failed init
// deletes the half-built layer here.
Level5_4_FindBlood* Level5_4_FindBlood::create(Level5_4* owner) {
    auto* layer = new (std::nothrow) Level5_4_FindBlood();
    if (!layer) return nullptr;
    if (!layer->init(owner)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The sprite sheet has to be loaded before the three init helpers, because they create sprites by
// frame name. A missing lens, joystick or strip is logged and does not fail init; only a layout
// that cannot be loaded does.
bool Level5_4_FindBlood::init(Level5_4* owner) {
    if (!initWithFile(kLayoutFile)) return false;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet, kTexture);
    m_pOwner = owner;
    if (auto* black = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255)))
        addToBgLayer(black, 0, engine::Node::INVALID_TAG);
    initFilter();
    initJoystick();
    initBanner();
    m_pBack = dynamic_cast<engine::ui::Button*>(findUIChildByName("btn_back"));
    if (m_pBack) m_pBack->setVisible(false);
    return true;
}

// Null for an index outside the table, and also for a cell whose sprite could not be created.
engine::Sprite* Level5_4_FindBlood::getCell(int index) const {
    if (index < 0 || index >= kCellCount) return nullptr;
    return m_cells[static_cast<std::size_t>(index)];
}

bool Level5_4_FindBlood::isFound(int index) const {
    return index >= 0 && index < kCellCount && m_found[static_cast<std::size_t>(index)];
}

void Level5_4_FindBlood::onEnter() {
    QZWidgetLayer::onEnter();
    AdsManager::getInstance()->setVisiable(ADS_BANNER, false);
}

void Level5_4_FindBlood::onExit() {
    QZWidgetLayer::onExit();
}

// Builds the lens from a stencil and the picture. If either is missing, m_pFilter stays null and
// no cells are placed, which is why the other methods test the pointer before using it.
void Level5_4_FindBlood::initFilter() {
    engine::Sprite* stencil = engine::Sprite::createWithSpriteFrameName("stencil.png");
    engine::Sprite* content = engine::Sprite::create(kPicture);
    m_pFilter = (stencil && content) ? namespaceQZ::QZFilter::create(stencil, content) : nullptr;
    if (!m_pFilter) {
        engine::log("Level5_4_FindBlood: no lens (stencil.png or %s missing)", kPicture);
        return;
    }
    m_pFilter->setName("Level5_4_lens");
    addToContentLayer(m_pFilter, 0, engine::Node::INVALID_TAG);
    const engine::Size visible = VisibleRect::getVisibleRect().size;
    const engine::Size lens = stencil->getContentSize();
    // Top left start position, counted from the middle of the visible area. With a 640 by 960 area
    // and a 200 by 200 lens it is (-220, 380).
    const Vec2 corner(-visible.width / 2 + lens.width / 2, visible.height / 2 - lens.height / 2);
    stencil->setPosition(corner);
    if (auto* found = engine::Sprite::createWithSpriteFrameName("found.png")) {
        m_pFilter->addFilterEffect(found);
        found->setPosition(corner);
    }
    // The cells are children of the picture, so they keep their place on it. Each is registered
    // under its table name, the one getTarget gets back.
    for (std::size_t i = 0; i < kCells.size(); ++i) {
        auto* cell = engine::Sprite::createWithSpriteFrameName("hemocyte.png");
        if (!cell) continue;
        cell->setName(kCells[i].name);
        cell->setPosition(kCells[i].position);
        content->addChild(cell);
        m_cells[i] = cell;
        m_pFilter->addCheckObject(kCells[i].name, cell);
    }
    m_pFilter->setOverlapListener(
        [this](const std::string& name, const engine::Rect& box) { getTarget(name, box); });
}

// Without the joystick pictures the timer is not started either, so the lens stays where it is.
void Level5_4_FindBlood::initJoystick() {
    m_pJoystick = namespaceQZ::QZJoystick::createWithFrameName("lens_1.png", "lens.png");
    if (!m_pJoystick) {
        engine::log("Level5_4_FindBlood: no joystick (lens_1.png, lens.png)");
        return;
    }
    m_pJoystick->setName("Level5_4_joystick");
    const engine::Size size = m_pJoystick->getContentSize();
    addToContentLayer(m_pJoystick, 50, engine::Node::INVALID_TAG);
    // Keeps a gap of 20 to the top and right edges. A 200 by 200 joystick has its centre 120 left
    // of and 120 below the corner.
    m_pJoystick->setPosition(VisibleRect::rightTop() - Vec2(size.width / 2 + 20, size.height / 2 + 20));
    m_pJoystick->setJoystickPositionChangeHandler(
        [this](const Vec2& position, const Vec2& previous, namespaceQZ::QZJoystickEnum direction) {
            joystickPositionChanged(position, previous, direction);
        });
    m_pJoystick->setActive();
    schedule([this](float dt) { moveJoystick(dt); }, kStepInterval, kMoveKey);
}

// Builds the strip of result icons, not the ad banner that onEnter hides. A missing icon is
// skipped, so m_icons can be shorter than kCellCount.
void Level5_4_FindBlood::initBanner() {
    auto* strip = engine::Sprite::create(kStrip);
    if (!strip) {
        engine::log("Level5_4_FindBlood: no strip (%s); no icons", kStrip);
        return;
    }
    strip->setName("Level5_4_strip");
    addToContentLayer(strip, 50, engine::Node::INVALID_TAG);
    strip->setAnchorPoint(Vec2(0.5f, 0.f));
    strip->setPosition(VisibleRect::center().x, -105);
    for (int k = 0; k < kCellCount; ++k) {
        auto* icon = engine::Sprite::createWithSpriteFrameName("empty_icon.png");
        if (!icon) continue;
        // The offsets from the strip's middle are -200, 0 and 200 for k = 0, 1 and 2.
        icon->setPosition(strip->getContentSize().width / 2 + 200.f * (k - 1), 200);
        strip->addChild(icon);
        m_icons.push_back(icon);
    }
}

// Keeps the direction alone, as a sign that the joystick is held; moveJoystick reads the velocity
// itself.
void Level5_4_FindBlood::joystickPositionChanged(const Vec2&, const Vec2&,
                                                 namespaceQZ::QZJoystickEnum direction) {
    m_direction = direction;
}

// The elapsed time is ignored, so the distance is per call: a velocity of (40, -20) moves the lens
// by (2, -1). Changing kStepInterval therefore changes the speed too.
void Level5_4_FindBlood::moveJoystick(float) {
    if (m_direction == namespaceQZ::JOYSTICK_NONE || !m_pFilter || !m_pJoystick) return;
    const Vec2 velocity = m_pJoystick->getVelocity();
    m_pFilter->move(Vec2(velocity.x * kSpeed, velocity.y * kSpeed));
}

// Called by the filter's overlap listener with the name of the cell under the lens. The found flag
// follows the table and the icons follow the order of finding: if blood_3 comes first, m_found[2]
// is set but the leftmost icon is filled.
void Level5_4_FindBlood::getTarget(const std::string& name, const engine::Rect&) {
    for (std::size_t i = 0; i < kCells.size(); ++i)
        if (name == kCells[i].name) m_found[i] = true;
    for (engine::Sprite* icon : m_icons) {
        // An icon with a child counts as filled. The loop stops after the first empty one, so one
        // find fills one icon.
        if (!icon->getChildren().empty()) continue;
        const engine::Size size = icon->getContentSize();
        const Vec2 middle(size.width / 2, size.height / 2);
        if (auto* cell = engine::Sprite::createWithSpriteFrameName("hemocyte.png")) {
            cell->setPosition(middle);
            icon->addChild(cell);
        }
        if (engine::Node* particle = level5::addParticle(icon, "Levels/particles/tool.plist",
                                                         icon->convertToWorldSpace(middle), 0))
            particle->setName("particle_animation");
        break;
    }
    if (!m_pFilter) return;
    m_pFilter->removeCheckRect(name);
    // Counted after the removal, so it is the number still to find; the voice line and the test
    // for the end both depend on that order.
    const int left = m_pFilter->getCheckCount();
    AudioHelper::getInstance()->playSound(left == 1 ? "Levels/VoiceOver/find2.mp3"
                                                    : "Levels/VoiceOver/find1.mp3");
    AudioHelper::getInstance()->playSound("Sounds/Public/done.mp3");
    if (m_pFilter->isCheckListEmpty() && m_pBack) {
        m_pBack->setVisible(true);
        auto* grow = engine::ScaleBy::create(0.3f, 1.2f);
        m_pBack->runAction(engine::RepeatForever::create(engine::Sequence::create(grow, grow->reverse())));
    }
}

// The press plays the click and the release leaves. m_bLeaving makes a second release during the
// 0.1 s wait do nothing, so the owner is told once.
void Level5_4_FindBlood::uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (sender != m_pBack || !m_pBack || !m_pBack->isVisible()) return;
    if (type == engine::ui::Widget::TouchEventType::BEGAN) {
        AudioHelper::getInstance()->playSound("Sounds/Public/button.mp3");
        return;
    }
    if (type != engine::ui::Widget::TouchEventType::ENDED || m_bLeaving) return;
    m_bLeaving = true;
    // Overlaps, joystick and timer are stopped first, so that nothing more is found or moved
    // during the wait.
    if (m_pFilter) m_pFilter->setOverlapEnable(false);
    if (m_pJoystick) m_pJoystick->setDisable();
    m_direction = namespaceQZ::JOYSTICK_NONE;
    unschedule(kMoveKey);
    // The owner is called before the removal, because removing the layer can destroy it and
    // m_pOwner with it.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::CallFunc::create([this]() {
                                           if (m_pOwner) m_pOwner->backFromFindBlood();
                                           removeFromParent();
                                       })));
}
