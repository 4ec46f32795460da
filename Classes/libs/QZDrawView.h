#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class ClippingNode;
class DrawNode;
class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
}  // namespace engine

namespace namespaceQZ {

// One drawing event, in the draw layer's points.
struct _DrawPoint {
    enum { BEGAN = 1, MOVED = 2, ENDED = 3 };

    _DrawPoint(const engine::Vec2& p, int t, const engine::Color4F& c) : point(p), type(t), color(c) {}

    engine::Vec2 point;
    int type;  // 1 began, 2 moved, 3 ended
    engine::Color4F color;
};

// Finger drawing on a canvas picture: a dot where a stroke starts, segments along the finger.
// The strokes are clipped to the canvas shape (its pixels that are not fully transparent).
class QZDrawView : public engine::Node {
public:
    static QZDrawView* create();
    // Null when the view cannot be built; a missing canvas picture leaves the view without one.
    static QZDrawView* create(const std::string& canvasFile);

    ~QZDrawView() override;

    bool init() override;
    bool init(const std::string& canvasFile);

    virtual bool getDrawEnable() const { return m_bDrawEnable; }
    virtual void setDrawEnable(bool enable) { m_bDrawEnable = enable; }
    virtual float getPointSize() const { return m_pointSize; }
    virtual void setPointSize(float size) { m_pointSize = size; }
    virtual float getLineWidth() const { return m_lineWidth; }
    virtual void setLineWidth(float width) { m_lineWidth = width; }
    virtual const engine::Color4F& getDrawColor() const { return m_drawColor; }
    virtual void setDrawColor(const engine::Color4F& color) { m_drawColor = color; }

    // The first call makes the canvas and the clip shape; later calls change only the canvas
    // picture (the clip shape stays the first picture's).
    void setCanvas(const std::string& file);
    // A touch began on the canvas since the last clear.
    bool isDrawBegin() const { return m_bDrawBegin; }
    void clear();

    void drawPoint(_DrawPoint point);
    void startDrawPoint(_DrawPoint point);
    void drawMovePoint(_DrawPoint point);
    void endDrawPoint(_DrawPoint point);

    void onDrawBegan(engine::Touch* touch, engine::Event* event);
    void onDrawMoved(engine::Touch* touch, engine::Event* event);
    void onDrawEnded(engine::Touch* touch, engine::Event* event);

    engine::ClippingNode* getClippingNode() const { return m_pClippingNode; }
    engine::Sprite* getCanvas() const { return m_pCanvas; }
    engine::Sprite* getStencil() const { return m_pStencil; }
    engine::DrawNode* getDrawNode() const { return m_pDrawNode; }

protected:
    QZDrawView() = default;
    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);

    _DrawPoint touchPoint(engine::Touch* touch, int type) const;

    engine::ClippingNode* m_pClippingNode = nullptr;  // child
    engine::Sprite* m_pStencil = nullptr;             // held by the clipping node
    engine::Sprite* m_pCanvas = nullptr;              // child, z -1
    engine::DrawNode* m_pDrawNode = nullptr;          // child of the clipping node
    engine::Vec2 m_lastPoint;
    engine::EventListenerTouchOneByOne* m_pTouchListener = nullptr;  // retained
    bool m_bDrawBegin = false;
    bool m_bDrawEnable = true;
    float m_pointSize = 4.f;  // dot radius, points
    float m_lineWidth = 4.f;  // half the stroke's thickness, points
    engine::Color4F m_drawColor = engine::Color4F(0.f, 0.f, 0.f, 0.f);
};

}  // namespace namespaceQZ
