/*
 * Works out how a design area in points maps onto a frame in pixels. Changes to the frame or the
 * design size lead to updateDesignResolution, which derives the scales and the viewport that the
 * visible-area getters build on. Sizes that are not positive are replaced or refused before they
 * are stored, because both sizes end up as divisors or scales.
 */
#include "engine/platform/GLView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

GLView* GLView::create(const std::string& title) {
    return createWithInit<GLView>(title, Size(640.f, 960.f));
}

GLView* GLView::createWithRect(const std::string& title, const Rect& rect, float frameZoom) {
    if (!(frameZoom > 0.f)) frameZoom = 1.f;
    return createWithInit<GLView>(title, Size(rect.size.width * frameZoom, rect.size.height * frameZoom));
}

bool GLView::init(const std::string& title, const Size& frameSize) {
    m_viewName = title;
    if (!(frameSize.width > 0.f && frameSize.height > 0.f)) {
        log("GLView: frame size %.0f x %.0f is invalid, using 640 x 960", frameSize.width, frameSize.height);
        m_frameSize = Size(640.f, 960.f);
    } else {
        m_frameSize = frameSize;
    }
    // Points equal pixels until a design resolution is set, which matches the initial scales of 1.
    m_designResolutionSize = m_frameSize;
    m_viewPortRect = Rect(Vec2::ZERO, m_frameSize);
    return true;
}

void GLView::setFrameSize(float width, float height) {
    if (!(width > 0.f && height > 0.f)) {
        log("GLView: frame size %.0f x %.0f is invalid, ignored", width, height);
        return;
    }
    m_frameSize = Size(width, height);
    // UNKNOWN means no design resolution was set, so the design area simply follows the frame.
    if (m_policy == ResolutionPolicy::UNKNOWN) {
        m_designResolutionSize = m_frameSize;
        m_viewPortRect = Rect(Vec2::ZERO, m_frameSize);
    } else {
        updateDesignResolution();
    }
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0.f && height > 0.f)) {
        log("GLView: design resolution %.2f x %.2f is invalid, ignored", width, height);
        return;
    }
    // Storing UNKNOWN would make the next setFrameSize overwrite the design size given here.
    if (policy == ResolutionPolicy::UNKNOWN) policy = ResolutionPolicy::EXACT_FIT;
    m_designResolutionSize = Size(width, height);
    m_policy = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    m_scaleX = m_frameSize.width / m_designResolutionSize.width;
    m_scaleY = m_frameSize.height / m_designResolutionSize.height;
    switch (m_policy) {
        case ResolutionPolicy::NO_BORDER:
            // Frame 640 x 960 with design 320 x 568 gives scales 2 and 1.69; taking 2 makes the
            // viewport 640 x 1136, cut at top and bottom.
            m_scaleX = m_scaleY = std::max(m_scaleX, m_scaleY);
            break;
        case ResolutionPolicy::SHOW_ALL:
            // With the same sizes 1.69 is taken, leaving borders of about 50 pixels left and
            // right.
            m_scaleX = m_scaleY = std::min(m_scaleX, m_scaleY);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            m_scaleX = m_scaleY;
            // Replaces the requested width: for a design height of 568 on a 640 x 960 frame,
            // 378.67 is rounded up to 379, so the design area is not narrower than the frame.
            m_designResolutionSize.width = std::ceil(m_frameSize.width / m_scaleX);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            m_scaleY = m_scaleX;
            m_designResolutionSize.height = std::ceil(m_frameSize.height / m_scaleY);
            break;
        default:
            break;
    }
    const float w = m_designResolutionSize.width * m_scaleX;
    const float h = m_designResolutionSize.height * m_scaleY;
    // Centres the design area; the origin turns negative on an axis where it is larger than the
    // frame.
    m_viewPortRect = Rect((m_frameSize.width - w) / 2.f, (m_frameSize.height - h) / 2.f, w, h);
}

Size GLView::getVisibleSize() const {
    if (m_policy == ResolutionPolicy::NO_BORDER)
        return Size(m_frameSize.width / m_scaleX, m_frameSize.height / m_scaleY);
    return m_designResolutionSize;
}

Vec2 GLView::getVisibleOrigin() const {
    // Half of what is cut off on each axis: 568 points high with 480 visible puts the origin at y
    // = 44.
    if (m_policy == ResolutionPolicy::NO_BORDER)
        return Vec2((m_designResolutionSize.width - m_frameSize.width / m_scaleX) / 2.f,
                    (m_designResolutionSize.height - m_frameSize.height / m_scaleY) / 2.f);
    return Vec2::ZERO;
}

Rect GLView::getVisibleRect() const { return Rect(getVisibleOrigin(), getVisibleSize()); }

void GLView::setScissorInPoints(float x, float y, float width, float height) {
    m_scissorRect = Rect(x, y, width, height);
}

}  // namespace engine
