/*
 * Runs a stencil node through the same life cycle as its owner and wraps the owner's drawing in a
 * stencil pass on the canvas. The stencil sits outside the child list, so enter, exit and visit
 * are forwarded to it by hand. The isRunning checks in onEnter and onExit keep it from being
 * entered or left twice.
 */
#include "engine/render/ClippingNode.h"

#include "engine/render/Canvas.h"

namespace engine {

ClippingNode* ClippingNode::create() { return createWithInit<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) { return createWithInit<ClippingNode>(stencil); }

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

ClippingNode::~ClippingNode() {
    if (m_stencil) {
        if (m_stencil->isRunning()) m_stencil->onExit();
        m_stencil->release();
    }
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == m_stencil) return;
    if (m_stencil && m_stencil->isRunning()) {
        m_stencil->onExitTransitionDidStart();
        m_stencil->onExit();
    }
    // Retaining comes first: releasing the old stencil may destroy it, and with it the last other
    // reference to the new one.
    safeRetain(stencil);
    safeRelease(m_stencil);
    m_stencil = stencil;
    // A stencil set on a running node has missed both enter calls, so it gets them here; otherwise
    // the node's own onEnter passes them on.
    if (m_stencil && isRunning()) {
        m_stencil->onEnter();
        m_stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (m_stencil && !m_stencil->isRunning()) m_stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (m_stencil) m_stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (m_stencil) m_stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (m_stencil && m_stencil->isRunning()) m_stencil->onExit();
    Node::onExit();
}

void ClippingNode::visit(Canvas* canvas, const AffineTransform& parentTransform) {
    if (!m_visible || !canvas) return;
    if (!m_stencil || !m_stencil->isVisible()) {
        // Nothing is open: inverted, everything shows.
        if (m_inverted) Node::visit(canvas, parentTransform);
        return;
    }
    const AffineTransform t = parentTransform.concat(getNodeToParentTransform());
    canvas->beginStencil(m_alphaThreshold, m_inverted);
    m_stencil->visit(canvas, t);
    canvas->endStencilWrite();
    std::size_t i = 0;
    // One index runs through both loops, which relies on m_children being in z order: negative
    // ones come before draw, the rest after it.
    for (; i < m_children.size() && m_children[i]->getLocalZOrder() < 0; ++i) m_children[i]->visit(canvas, t);
    draw(canvas, t);
    for (; i < m_children.size(); ++i) m_children[i]->visit(canvas, t);
    canvas->endStencil();
}

}  // namespace engine
