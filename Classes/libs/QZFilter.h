#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class ClippingNode;
class Sprite;
}  // namespace engine

namespace namespaceQZ {

// A content picture seen only through a movable window: a clipping node (at the centre of the
// visible rectangle) whose stencil is a sprite. The window is moved with move(); it can be kept
// on screen, and it reports when it comes to cover one of a set of named world rectangles.
class QZFilter : public engine::Node {
public:
    // (name of the covered rectangle, the lens box in world points).
    using OverlapListener = std::function<void(const std::string&, const engine::Rect&)>;

    // Null when either sprite is missing or the node cannot be built.
    static QZFilter* create(engine::Sprite* stencil, engine::Sprite* content);
    static QZFilter* createWithPath(const std::string& stencilFile, const std::string& contentFile);
    static QZFilter* createWithFrameName(const std::string& stencilFrame, const std::string& contentFrame);

    virtual engine::ClippingNode* getClippingNode() const { return m_pClippingNode; }
    virtual engine::Sprite* getStencil() const { return m_pStencil; }
    virtual engine::Sprite* getContent() const { return m_pContent; }
    virtual engine::Sprite* getFilterEffect() const { return m_pFilterEffect; }
    virtual bool getLimitedInScreen() const { return m_bLimitedInScreen; }
    virtual void setLimitedInScreen(bool limited) { m_bLimitedInScreen = limited; }
    using engine::Node::init;
    virtual bool init(engine::Sprite* stencil, engine::Sprite* content);
    virtual bool initWithFrameName(const std::string& stencilFrame, const std::string& contentFrame);
    virtual bool initWithPath(const std::string& stencilFile, const std::string& contentFile);
    virtual bool getOverlapEnable() const { return m_bOverlapEnable; }
    virtual void setOverlapEnable(bool enable) { m_bOverlapEnable = enable; }

    // Stencil pixels whose alpha is not above it keep the window closed.
    void setAlphaThreshold(float threshold);
    // Shows the content outside the stencil instead.
    void setInverted(bool inverted);
    // A sprite (a lens frame) that moves with the window, drawn over the content; null is ignored.
    void addFilterEffect(engine::Sprite* effect);
    // Moves the window by delta (clipping-node points), clamped to the screen when limited.
    void move(const engine::Vec2& delta);

    // A rectangle in world points; a name already present keeps its rectangle.
    void addCheckRect(const std::string& name, const engine::Rect& rect);
    // The node's box: origin at its local (0, 0) in world points, size of its bounding box.
    void addCheckObject(const std::string& name, engine::Node* node);
    void removeCheckRect(const std::string& name);
    int getCheckCount() const { return static_cast<int>(m_checkRects.size()); }
    bool isCheckListEmpty() const { return m_checkRects.empty(); }
    // Stores the listener and turns the overlap check on.
    void setOverlapListener(OverlapListener listener);
    // Reports at most one covered rectangle, the first by name.
    void checkOverlap();

    // The window's box in world points (its size as the stencil's bounding box).
    engine::Rect getStencilWorldBox() const;
    const engine::Vec2& getMinPosition() const { return m_minPosition; }
    const engine::Vec2& getMaxPosition() const { return m_maxPosition; }
    float getMaxArea() const { return m_maxArea; }

protected:
    QZFilter() = default;
    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);

    engine::ClippingNode* m_pClippingNode = nullptr;  // child
    engine::Sprite* m_pStencil = nullptr;             // held by the clipping node
    engine::Sprite* m_pContent = nullptr;             // child of the clipping node, z 0
    engine::Sprite* m_pFilterEffect = nullptr;        // child of the clipping node, z 10
    bool m_bLimitedInScreen = true;
    engine::Vec2 m_minPosition;  // range of the stencil's position, clipping-node points
    engine::Vec2 m_maxPosition;
    std::map<std::string, engine::Rect> m_checkRects;  // world points, ordered by name
    float m_maxArea = 0.f;                             // largest box area seen, square points
    OverlapListener m_overlapListener;
    bool m_bOverlapEnable = false;
};

}  // namespace namespaceQZ
