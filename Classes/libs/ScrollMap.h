#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
class TMXTiledMap;
}  // namespace engine

namespace namespaceQZ {

// A layer showing a tiled map taller than the screen, scrolled vertically by moving the map node
// (the layer itself never moves): by dragging, by a run from the map's top to its bottom, by
// following a node, or by bringing a node to the middle of the window. While one of those
// automatic scrolls runs, dragging is off and a second automatic scroll is refused.
//
// The map's y position ranges from minContainerOffset().y (its top edge at the top of the visible
// area) to 0 (its bottom edge at the bottom of the window); its x stays where init put it.
class ScrollMap : public engine::Layer {
public:
    using ScrollCallback = std::function<void()>;

    // Timer keys, on this layer, every kTickInterval seconds.
    static constexpr const char* kTop2BottomKey = "ScrollMap::scrollTop2Bottom";
    static constexpr const char* kWithTargetKey = "ScrollMap::scrollWithTarget";
    static constexpr const char* kCenterTargetKey = "ScrollMap::centerTarget";
    static constexpr float kTickInterval = 0.01f;

    // Null when the map file cannot be read.
    static ScrollMap* create(const std::string& mapFile);
    // The same, with a background picture under the map (a missing picture only logs).
    static ScrollMap* createWithBg(const std::string& mapFile, const std::string& background);

    ~ScrollMap() override;

    using engine::Layer::init;
    virtual bool init(const std::string& mapFile);
    virtual bool initWithBg(const std::string& mapFile, const std::string& background);

    // A sprite anchored at its bottom-left corner, child of the map at z 0; the map's content
    // size becomes the sprite's. Nothing when the picture cannot be made.
    void setMapBackground(const std::string& file);

    engine::Vec2 minContainerOffset() const;
    engine::Vec2 maxContainerOffset() const;
    void setMapTop();
    void setMapBottom();
    // Moves the map by delta.y within the range; x unchanged.
    void scroll(const engine::Vec2& delta);

    // From the top to the bottom, `speed` points a tick; the callback runs at the bottom.
    // Refused (callback dropped) while an automatic scroll runs.
    void scrollTop2Bottom(float speed, const ScrollCallback& callback);
    // Shows the map point (map coordinates) in the middle of the window, within the map's extent.
    void setViewPointCenter(const engine::Vec2& point);
    // Keeps the node (a child of the map) centred every tick until finishScrollWithTarget.
    void scrollWithTarget(engine::Node* node);
    void finishScrollWithTarget();
    // Scrolls `speed` points a tick until the node is centred, then calls back. Refused (callback
    // dropped) while an automatic scroll runs.
    void centerTarget(engine::Node* node, float speed, const ScrollCallback& callback);

    engine::TMXTiledMap* getTMXTiledMap() const { return m_pMap; }
    engine::Sprite* getMapBackground() const { return m_pMapBackground; }
    const engine::Size& getMapSize() const { return m_mapSize; }
    bool isMapScrolling() const { return m_isScrolling; }
    engine::EventListenerTouchOneByOne* getDragListener() const { return m_pDragListener; }

protected:
    ScrollMap() = default;

    // The map position that shows `point` in the middle of the window (whole points of map height).
    engine::Vec2 centredPosition(const engine::Vec2& point) const;
    void installDragListener();

    engine::TMXTiledMap* m_pMap = nullptr;       // child of this layer
    engine::Sprite* m_pMapBackground = nullptr;  // child of the map, or null
    engine::Size m_mapSize;                      // points: tiles x tile size, unscaled
    bool m_isScrolling = false;
    engine::EventListenerTouchOneByOne* m_pDragListener = nullptr;  // owned by the dispatcher
};

}  // namespace namespaceQZ
