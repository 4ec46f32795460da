/*
 * Scrolls a tiled map by changing the position of the map node. Drags and timed runs both move it
 * through scroll(), which clamps y, while following a node and the final snap of centerTarget set
 * a position from centredPosition(), which does its own clamping. m_isScrolling is the lock
 * between them: an automatic scroll sets it before scheduling its timer, and the drag handlers and
 * the other automatic scrolls check it. Each timed run clears it before calling back.
 */
#include "libs/ScrollMap.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/tiled/TMXTiledMap.h"
#include "libs/AdapterScreen.h"

using engine::Vec2;

namespace namespaceQZ {

ScrollMap* ScrollMap::create(const std::string& mapFile) {
    auto* layer = new (std::nothrow) ScrollMap();
    if (layer && layer->init(mapFile)) {
        layer->autorelease();
        return layer;
    }
    // Reached with null or with a layer whose init failed. That layer was not yet autoreleased, so
    // it is deleted directly.
    delete layer;
    return nullptr;
}

ScrollMap* ScrollMap::createWithBg(const std::string& mapFile, const std::string& background) {
    auto* layer = new (std::nothrow) ScrollMap();
    if (layer && layer->initWithBg(mapFile, background)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

ScrollMap::~ScrollMap() = default;

bool ScrollMap::init(const std::string& mapFile) {
    if (!engine::Layer::init()) return false;
    m_pMap = engine::TMXTiledMap::create(mapFile);
    if (!m_pMap) {
        engine::log("ScrollMap: the map %s could not be made", mapFile.c_str());
        return false;
    }
    engine::Size design = AdapterScreen::getInstance()->m_designSize;
    if (!(design.width > 0.f)) design.width = 640.f;
    // Anchored at the middle of its bottom edge, so y = 0 means the map's bottom is on the
    // screen's bottom.
    m_pMap->setAnchorPoint(Vec2(0.5f, 0.f));
    _G_SetPosition(m_pMap, design.width / 2.f, 0.f, BORDER_DESIGN, BORDER_BOTTOM);
    addChild(m_pMap);
    const engine::Size& tiles = m_pMap->getMapSize();
    const engine::Size& tile = m_pMap->getTileSize();
    // For example, 10 x 40 tiles of 64 x 64 give 640 x 2560 points. The scroll range uses this
    // copy because setMapBackground replaces the node's content size.
    m_mapSize = engine::Size(tiles.width * tile.width, tiles.height * tile.height);
    installDragListener();
    return true;
}

bool ScrollMap::initWithBg(const std::string& mapFile, const std::string& background) {
    if (!init(mapFile)) return false;
    setMapBackground(background);
    return true;
}

void ScrollMap::setMapBackground(const std::string& file) {
    if (!m_pMap) return;
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) {
        engine::log("ScrollMap: the background %s could not be made", file.c_str());
        return;
    }
    // The old picture goes only once the new one exists, so a failed load leaves it showing.
    if (m_pMapBackground) m_pMapBackground->removeFromParent();
    m_pMapBackground = sprite;
    sprite->setAnchorPoint(Vec2(0.f, 0.f));
    m_pMap->addChild(sprite, 0);
    m_pMap->setContentSize(sprite->getContentSize());
}

void ScrollMap::installDragListener() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    if (!listener) return;
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) { return !m_isScrolling; };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        // Checked again because an automatic scroll can start while a finger is already down.
        if (!m_isScrolling) scroll(touch->getDelta());
    };
    listener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
    listener->onTouchCancelled = [](engine::Touch*, engine::Event*) {};
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, m_pMap);
    m_pDragListener = listener;
}

Vec2 ScrollMap::minContainerOffset() const {
    if (!m_pMap) return Vec2::ZERO;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // For a visible height of 960 and an unscaled map height of 2560, the lowest y is 960 - 2560 =
    // -1600.
    return Vec2(visible.width - m_mapSize.width * m_pMap->getScaleX(),
                visible.height - m_mapSize.height * m_pMap->getScaleY());
}

Vec2 ScrollMap::maxContainerOffset() const {
    return Vec2::ZERO;
}

void ScrollMap::setMapTop() {
    if (m_pMap) m_pMap->setPositionY(minContainerOffset().y);
}

void ScrollMap::setMapBottom() {
    if (m_pMap) m_pMap->setPositionY(0.f);
}

void ScrollMap::scroll(const Vec2& delta) {
    if (!m_pMap) return;
    // With minY = -1600, a y of -1650 becomes -1600 and a y of 20 becomes 0. The lower bound is
    // applied last, so it wins when minY is above 0.
    const float minY = minContainerOffset().y;
    const float y = m_pMap->getPositionY() + delta.y;
    // A map shorter than the view (minY above 0) always rests at minY.
    m_pMap->setPositionY(std::max(minY, std::min(0.f, y)));
}

void ScrollMap::scrollTop2Bottom(float speed, const ScrollCallback& callback) {
    if (m_isScrolling || !m_pMap) return;
    m_isScrolling = true;
    setMapTop();
    schedule(
        [this, speed, callback](float) {
            // A positive speed raises y towards 0: from -1600 at 4 points a tick the run takes 400
            // ticks. On a map taller than the view, the speed must be above 0 for the run to end.
            scroll(Vec2(0.f, speed));
            if (m_pMap->getPositionY() >= 0.f) {
                // Cleared before the callback, so that the callback can start another automatic
                // scroll.
                m_isScrolling = false;
                const ScrollCallback done = callback;  // the timer and its copy go now
                unschedule(kTop2BottomKey);
                if (done) done();
            }
        },
        kTickInterval, kTop2BottomKey);
}

Vec2 ScrollMap::centredPosition(const Vec2& point) const {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // With a window height of 960 and a map height of 2560, vy is held within 480..2080. A point
    // at y = 1000 gives 480 - 1000 = -520, one at 100 gives 0 and one at 2500 gives -1600. The
    // upper limit comes second, so it decides for a map shorter than the window.
    float vy = std::trunc(std::max(point.y, win.height / 2.f));
    vy = std::trunc(std::min(m_mapSize.height - win.height / 2.f, vy));
    return Vec2(win.width / 2.f, win.height / 2.f - vy);
}

void ScrollMap::setViewPointCenter(const Vec2& point) {
    // Sets the position directly, x included, without passing through scroll().
    if (m_pMap) m_pMap->setPosition(centredPosition(point));
}

void ScrollMap::scrollWithTarget(engine::Node* node) {
    if (m_isScrolling || !m_pMap || !node) return;
    m_isScrolling = true;
    // The timer keeps the node alive while it follows it.
    engine::RefPtr<engine::Node> target(node);
    schedule([this, target](float) { setViewPointCenter(target->getPosition()); }, kTickInterval,
             kWithTargetKey);
}

void ScrollMap::finishScrollWithTarget() {
    // Removing the timer also drops its reference to the followed node. Until this call, dragging
    // and other automatic scrolls stay refused.
    unschedule(kWithTargetKey);
    m_isScrolling = false;
}

void ScrollMap::centerTarget(engine::Node* node, float speed, const ScrollCallback& callback) {
    if (m_isScrolling || !m_pMap || !node) return;
    m_isScrolling = true;
    // Computed once: a node that moves during the run does not change the destination.
    const Vec2 target = centredPosition(node->getPosition());
    const Vec2 d = target - m_pMap->getPosition();
    // Only the sign of the distance matters. From y = -200 to -520 at speed 8 the step is -8;
    // after 39 ticks the map is at -512, within one step, and the run ends.
    const Vec2 step(d.x > 0.f ? speed : -speed, d.y > 0.f ? speed : -speed);
    schedule(
        [this, target, step, callback](float) {
            // Read before the move, so that a tick clamped to no movement can be recognised.
            const float before = m_pMap->getPositionY();
            scroll(step);
            const Vec2 p = m_pMap->getPosition();
            // Scrolling moves y only, so x (never closer when it is off the target) cannot decide; and a tick
            // that no longer moves the map (the range's end) ends it too, instead of keeping the map busy for
            // good.
            const bool arrived = std::fabs(p.y - target.y) <= std::fabs(step.y);
            const bool stuck = p.y == before;
            if (!arrived && !stuck) return;
            m_isScrolling = false;
            // Closes the remainder of up to one step in y and sets x, which scroll() leaves alone.
            m_pMap->setPosition(target);
            const ScrollCallback done = callback;  // the timer and its copy go now
            unschedule(kCenterTargetKey);
            if (done) done();
        },
        kTickInterval, kCenterTargetKey);
}

}  // namespace namespaceQZ
