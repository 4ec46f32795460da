/*
 * Shows a content sprite through a movable stencil window and tells a listener when the window
 * covers a named rectangle. The create functions end in init, which builds the clipping node at
 * the screen centre and works out how far the window may travel. From then on move drives
 * everything: it clamps the stencil's position, shifts the optional frame by the same step and,
 * when enabled, runs checkOverlap. Positions are in clipping-node points, whereas the rectangles
 * and the reported box are in world points, so getStencilWorldBox converts between them.
 */
#include "libs/QZFilter.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "libs/VisibleRect.h"

using engine::Rect;
using engine::Vec2;

namespace namespaceQZ {

namespace {

// Within [lo, hi]; a range turned over (a window larger than the screen) gives hi.
float clampTo(float v, float lo, float hi) {
    // The upper bound is applied last and so wins. With lo 50 and hi -50, as for a window 100
    // points wider than the screen, each v ends at -50.
    return std::min(std::max(v, lo), hi);
}

bool contains(const Rect& outer, const Rect& inner) {
    // Shared edges count as inside, so two equal boxes contain each other.
    return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
           inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

float area(const Rect& r) {
    return r.size.width * r.size.height;
}

}  // namespace

QZFilter* QZFilter::create(engine::Sprite* stencil, engine::Sprite* content) {
    return engine::createWithInit<QZFilter>(stencil, content);
}

QZFilter* QZFilter::createWithPath(const std::string& stencilFile, const std::string& contentFile) {
    auto* filter = new (std::nothrow) QZFilter();
    if (filter && filter->initWithPath(stencilFile, contentFile)) {
        filter->autorelease();
        return filter;
    }
    delete filter;
    return nullptr;
}

QZFilter* QZFilter::createWithFrameName(const std::string& stencilFrame, const std::string& contentFrame) {
    auto* filter = new (std::nothrow) QZFilter();
    if (filter && filter->initWithFrameName(stencilFrame, contentFrame)) {
        filter->autorelease();
        return filter;
    }
    delete filter;
    return nullptr;
}

bool QZFilter::initWithPath(const std::string& stencilFile, const std::string& contentFile) {
    engine::Sprite* stencil = engine::Sprite::create(stencilFile);
    engine::Sprite* content = engine::Sprite::create(contentFile);
    if (!stencil || !content) {
        engine::log("QZFilter: the pictures %s and %s are needed", stencilFile.c_str(), contentFile.c_str());
        return false;
    }
    return init(stencil, content);
}

bool QZFilter::initWithFrameName(const std::string& stencilFrame, const std::string& contentFrame) {
    engine::Sprite* stencil = engine::Sprite::createWithSpriteFrameName(stencilFrame);
    engine::Sprite* content = engine::Sprite::createWithSpriteFrameName(contentFrame);
    if (!stencil || !content) {
        engine::log("QZFilter: the frames %s and %s are needed", stencilFrame.c_str(), contentFrame.c_str());
        return false;
    }
    return init(stencil, content);
}

bool QZFilter::init(engine::Sprite* stencil, engine::Sprite* content) {
    if (!stencil || !content || !engine::Node::init()) return false;
    m_pStencil = stencil;
    m_pContent = content;
    m_pClippingNode = engine::ClippingNode::create();
    if (!m_pClippingNode) return false;
    addChild(m_pClippingNode, 0);
    // The travel range below relies on this: stencil position (0, 0) is the middle of the screen.
    m_pClippingNode->setPosition(VisibleRect::center());
    m_pClippingNode->setContentSize(content->getContentSize());
    m_pClippingNode->setStencil(stencil);
    m_pClippingNode->addChild(content, 0);

    // The stencil's position is its centre, in a space whose origin is the screen centre.
    const engine::Size visible = VisibleRect::visibleSize();
    const engine::Size window = stencil->getContentSize();
    // Example: a visible size of 960 x 640 and a window of 200 x 100 give x from -380 to 380 and y
    // from -270 to 270, which keeps the whole window on screen. The range is worked out once, from
    // the stencil's content size at this moment.
    m_minPosition =
        Vec2(-visible.width / 2.f + window.width / 2.f, -visible.height / 2.f + window.height / 2.f);
    m_maxPosition =
        Vec2(visible.width / 2.f - window.width / 2.f, visible.height / 2.f - window.height / 2.f);
    // Starting from the stencil's own box lets a window of unchanged size count as the enclosing
    // box in checkOverlap.
    m_maxArea = std::max(m_maxArea, area(stencil->getBoundingBox()));
    return true;
}

void QZFilter::setAlphaThreshold(float threshold) {
    if (m_pClippingNode) m_pClippingNode->setAlphaThreshold(threshold);
}

void QZFilter::setInverted(bool inverted) {
    if (m_pClippingNode) m_pClippingNode->setInverted(inverted);
}

void QZFilter::addFilterEffect(engine::Sprite* effect) {
    if (!effect || !m_pClippingNode) return;
    m_pFilterEffect = effect;
    // Above the content at z 0, and inside the clipping node, so the effect is subject to the same
    // clip.
    m_pClippingNode->addChild(effect, 10);
}

void QZFilter::move(const Vec2& delta) {
    if (!m_pStencil) return;
    const Vec2 old = m_pStencil->getPosition();
    Vec2 p = old + delta;
    if (m_bLimitedInScreen) {
        p.x = clampTo(p.x, m_minPosition.x, m_maxPosition.x);
        p.y = clampTo(p.y, m_minPosition.y, m_maxPosition.y);
    }
    m_pStencil->setPosition(p);
    // The frame follows the step actually made, not the one asked for.
    if (m_pFilterEffect) m_pFilterEffect->setPosition(m_pFilterEffect->getPosition() + (p - old));
    // Runs on each move, even one clamped to nothing, so a listener can hear of the same rectangle
    // repeatedly while it stays covered.
    if (m_bOverlapEnable) checkOverlap();
}

void QZFilter::addCheckRect(const std::string& name, const Rect& rect) {
    // emplace does not overwrite: a duplicate name leaves both the old rectangle and the recorded
    // area alone.
    if (!m_checkRects.emplace(name, rect).second) return;
    m_maxArea = std::max(m_maxArea, area(rect));
}

void QZFilter::addCheckObject(const std::string& name, engine::Node* node) {
    if (!node) {
        engine::log("QZFilter: no node for the check rectangle %s", name.c_str());
        return;
    }
    // Only the rectangle is stored, not the node, so later movement of the node is not followed.
    addCheckRect(name, Rect(node->convertToWorldSpace(Vec2()), node->getBoundingBox().size));
}

void QZFilter::removeCheckRect(const std::string& name) {
    // m_maxArea is not lowered; it only ever grows.
    m_checkRects.erase(name);
}

void QZFilter::setOverlapListener(OverlapListener listener) {
    m_overlapListener = std::move(listener);
    // An empty function turns the check on as well; checkOverlap tests for it before calling.
    m_bOverlapEnable = true;
}

Rect QZFilter::getStencilWorldBox() const {
    if (!m_pStencil || !m_pClippingNode) return Rect();
    const Rect box = m_pStencil->getBoundingBox();
    // Only the origin is converted. The size is taken over as it is, so it matches world points
    // only while the clipping node and its parents are unscaled and unrotated.
    return Rect(m_pClippingNode->convertToWorldSpace(box.origin), box.size);
}

void QZFilter::checkOverlap() {
    if (!m_pStencil || !m_pClippingNode) return;
    const Rect lens = getStencilWorldBox();
    for (const auto& entry : m_checkRects) {
        // Covered: one box lies within the other and the enclosing one is no larger than the
        // largest box recorded. A mere nearness never counts, even when a large rectangle has
        // raised the recorded area.
        const Rect* enclosing = nullptr;
        if (contains(lens, entry.second)) {
            enclosing = &lens;
        } else if (contains(entry.second, lens)) {
            enclosing = &entry.second;
        }
        // Each stored rectangle has already been counted in m_maxArea, so only the lens can exceed
        // it, for instance when scaled up after init: a 100 x 100 stencil records 10000, and at
        // scale 2 its 40000 no longer counts unless a rectangle that large was added.
        if (!enclosing || area(*enclosing) > m_maxArea) continue;
        // Copies: the listener may remove the entry (or clear the listener) while it runs.
        const std::string name = entry.first;
        OverlapListener listener = m_overlapListener;
        if (listener) listener(name, lens);
        // Leaving at once is also what makes removal by the listener harmless: the loop's iterator
        // may point to an erased entry by now.
        return;
    }
}

}  // namespace namespaceQZ
