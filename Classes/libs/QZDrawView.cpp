/*
 * Lets a finger draw on a canvas picture. Touches are converted to the draw node's space, wrapped
 * with a type and the current colour, and sent through drawPoint to the began, moved or ended
 * step. Those steps share m_lastPoint, so a stroke needs its began event before the others. The
 * draw node sits inside a clipping node whose stencil is a second sprite of the canvas picture,
 * while the canvas itself lies beneath, outside the clip. Until a canvas has been set, touches are
 * refused.
 */
#include "libs/QZDrawView.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"

using engine::Vec2;

namespace namespaceQZ {

QZDrawView* QZDrawView::create() {
    return engine::createWithInit<QZDrawView>();
}

QZDrawView* QZDrawView::create(const std::string& canvasFile) {
    return engine::createWithInit<QZDrawView>(canvasFile);
}

QZDrawView::~QZDrawView() {
    if (m_pTouchListener) {
        getEventDispatcher()->removeEventListener(m_pTouchListener);
        m_pTouchListener->release();
    }
}

bool QZDrawView::init() {
    if (!engine::Node::init()) return false;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    if (!listener) return false;
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        // Checked only when a touch begins: switching drawing off during a stroke lets that stroke
        // run to its end.
        if (!m_bDrawEnable || !m_pCanvas) return false;
        const engine::Size& size = m_pCanvas->getContentSize();
        const Vec2 p = m_pCanvas->convertTouchToNodeSpace(touch);
        // Set only by a touch that starts on the canvas. A stroke that starts beside it and then
        // crosses it leaves the flag as it was.
        if (engine::Rect(0.f, 0.f, size.width, size.height).containsPoint(p)) m_bDrawBegin = true;
        // Strokes may start beside the canvas; the clip shows only what lies on it.
        onDrawBegan(touch, event);
        return true;
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        onDrawMoved(touch, event);
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onDrawEnded(touch, event);
    };
    listener->retain();
    // Stored before the nodes are made, so that if one of them fails the destructor can still
    // unregister and release the listener.
    m_pTouchListener = listener;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    m_pClippingNode = engine::ClippingNode::create();
    m_pDrawNode = engine::DrawNode::create();
    if (!m_pClippingNode || !m_pDrawNode) return false;
    // Transparent canvas pixels keep the clip closed, so strokes follow the canvas shape.
    m_pClippingNode->setAlphaThreshold(0.f);
    addChild(m_pClippingNode);
    m_pClippingNode->addChild(m_pDrawNode);
    return true;
}

bool QZDrawView::init(const std::string& canvasFile) {
    if (!init()) return false;
    // A picture that fails to load does not fail the view; setCanvas can be called again later
    // with another file.
    setCanvas(canvasFile);
    return true;
}

void QZDrawView::setCanvas(const std::string& file) {
    if (!m_pClippingNode) return;
    if (!m_pCanvas) {
        engine::Sprite* canvas = engine::Sprite::create(file);
        // Two sprites of one file, because one is drawn as the canvas and the other serves only as
        // the clip shape.
        engine::Sprite* stencil = engine::Sprite::create(file);
        // Both or neither: m_pCanvas is still null after a failure, so the next call again tries
        // to make the pair.
        if (!canvas || !stencil) {
            engine::log("QZDrawView: the canvas %s could not be made", file.c_str());
            return;
        }
        m_pCanvas = canvas;
        addChild(canvas, -1);
        m_pStencil = stencil;
        m_pClippingNode->setStencil(stencil);
    } else if (engine::Sprite* picture = engine::Sprite::create(file)) {
        m_pCanvas->setSpriteFrame(picture->getSpriteFrame());
    } else {
        engine::log("QZDrawView: the canvas %s could not be made", file.c_str());
    }
    // m_pCanvas is set on each path that gets here. After a failed replacement it still has the
    // old picture, so the size does not change.
    m_pClippingNode->setContentSize(m_pCanvas->getContentSize());
}

void QZDrawView::clear() {
    // m_lastPoint is kept, so a stroke in progress goes on from where the finger last was.
    if (m_pDrawNode) m_pDrawNode->clear();
    m_bDrawBegin = false;
}

void QZDrawView::drawPoint(_DrawPoint point) {
    switch (point.type) {
        case _DrawPoint::BEGAN:
            startDrawPoint(point);
            break;
        case _DrawPoint::MOVED:
            drawMovePoint(point);
            break;
        case _DrawPoint::ENDED:
            endDrawPoint(point);
            break;
        default:
            break;
    }
}

void QZDrawView::startDrawPoint(_DrawPoint point) {
    // The radius is m_pointSize and the segments take m_lineWidth as half their thickness, so with
    // both at 4 the dot and the line are equally 8 points wide.
    if (m_pDrawNode) m_pDrawNode->drawDot(point.point, m_pointSize, point.color);
    m_lastPoint = point.point;
}

void QZDrawView::drawMovePoint(_DrawPoint point) {
    // Joins the new point to the previous one, then steps on. Began at (10, 10), moved to (20, 10)
    // and (20, 30) gives the segments (10, 10)-(20, 10) and (20, 10)-(20, 30).
    if (m_pDrawNode) m_pDrawNode->drawSegment(point.point, m_lastPoint, m_lineWidth, point.color);
    m_lastPoint = point.point;
}

void QZDrawView::endDrawPoint(_DrawPoint point) {
    // m_lastPoint needs no update here, as the next began event overwrites it.
    if (m_pDrawNode) m_pDrawNode->drawSegment(point.point, m_lastPoint, m_lineWidth, point.color);
}

_DrawPoint QZDrawView::touchPoint(engine::Touch* touch, int type) const {
    // Uses m_pDrawNode without a test; the three touch handlers check it before they call.
    return _DrawPoint(m_pDrawNode->convertTouchToNodeSpace(touch), type, m_drawColor);
}

void QZDrawView::onDrawBegan(engine::Touch* touch, engine::Event*) {
    if (touch && m_pDrawNode) drawPoint(touchPoint(touch, _DrawPoint::BEGAN));
}

void QZDrawView::onDrawMoved(engine::Touch* touch, engine::Event*) {
    if (touch && m_pDrawNode) drawPoint(touchPoint(touch, _DrawPoint::MOVED));
}

void QZDrawView::onDrawEnded(engine::Touch* touch, engine::Event*) {
    if (touch && m_pDrawNode) drawPoint(touchPoint(touch, _DrawPoint::ENDED));
}

}  // namespace namespaceQZ
