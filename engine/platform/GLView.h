#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// How the design resolution maps onto the frame.
enum class ResolutionPolicy {
    EXACT_FIT = 0,     // both axes stretched to fill; the whole design area shows
    NO_BORDER = 1,     // uniform scale that fills the frame; the design area may be cut
    SHOW_ALL = 2,      // uniform scale that shows all of it; the frame may have borders
    FIXED_HEIGHT = 3,  // height kept, width follows the frame's aspect
    FIXED_WIDTH = 4,   // width kept, height follows the frame's aspect
    UNKNOWN = 5,
};

// The view: a frame in pixels, the design resolution in points that the game lays out in, and
// the scissor state the canvas reads. Headless: nothing is drawn here.
class GLView : public Ref {
public:
    // A frame of 640 x 960 pixels, design resolution equal to it.
    static GLView* create(const std::string& title);
    // A frame the size of `rect` times `frameZoom`.
    static GLView* createWithRect(const std::string& title, const Rect& rect, float frameZoom = 1.f);
    bool init(const std::string& title, const Size& frameSize);

    const std::string& getViewName() const { return m_viewName; }

    // Pixels. Changing the frame re-applies the design resolution.
    const Size& getFrameSize() const { return m_frameSize; }
    void setFrameSize(float width, float height);

    // Points. A zero or negative size is refused (logged).
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return m_designResolutionSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    // Pixels per point.
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // The part of the frame the design resolution covers, in pixels.
    const Rect& getViewPortRect() const { return m_viewPortRect; }

    // The part of the design area on screen, in points.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getVisibleRect() const;

    // Scissor in design points, as the canvas applies it.
    void setScissorInPoints(float x, float y, float width, float height);
    void enableScissor() { m_scissorEnabled = true; }
    void disableScissor() { m_scissorEnabled = false; }
    bool isScissorEnabled() const { return m_scissorEnabled; }
    const Rect& getScissorRect() const { return m_scissorRect; }

    bool isOpenGLReady() const { return true; }

private:
    void updateDesignResolution();

    std::string m_viewName;
    Size m_frameSize{640.f, 960.f};
    Size m_designResolutionSize{640.f, 960.f};
    ResolutionPolicy m_policy = ResolutionPolicy::UNKNOWN;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    Rect m_viewPortRect{0.f, 0.f, 640.f, 960.f};
    Rect m_scissorRect;
    bool m_scissorEnabled = false;
};

}  // namespace engine
