#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
}  // namespace engine

namespace namespaceQZ {

class QZFilter;
class QZTouchableSprite;

// A magnifying glass: a handle the finger drags and a lens window (a QZFilter, not limited to
// the screen) that follows it and shows the content enlarged about the point under the lens.
// While it is on stage it takes every touch, so nothing below it is touched.
class QZMagnifier : public engine::Node {
public:
    // Null when any of the three is missing.
    static QZMagnifier* create(QZTouchableSprite* handle, engine::Sprite* stencil, engine::Sprite* content);
    static QZMagnifier* createWithPath(const std::string& handleFile, const std::string& stencilFile,
                                       const std::string& contentFile);
    static QZMagnifier* createWithFrameName(const std::string& handleFrame, const std::string& stencilFrame,
                                            const std::string& contentFrame);

    QZMagnifier() = default;
    ~QZMagnifier() override;

    using engine::Node::init;
    virtual bool init(QZTouchableSprite* handle, engine::Sprite* stencil, engine::Sprite* content);
    virtual bool initWithPath(const std::string& handleFile, const std::string& stencilFile,
                              const std::string& contentFile);
    virtual bool initWithFrameName(const std::string& handleFrame, const std::string& stencilFrame,
                                   const std::string& contentFrame);

    // The content's scale inside the lens.
    void setZoomSize(float zoom);
    QZTouchableSprite* getHandShank() const { return m_pHandShank; }
    QZFilter* getFilter() const { return m_pFilter; }
    void moveMagnifier(const engine::Vec2& delta);
    // Places the handle at p; the lens moves by the same step and the content is re-anchored
    // under it.
    void setMagnifierPosition(const engine::Vec2& p);
    // The lens centre in world points as fractions of the visible width and height.
    engine::Vec2 getZoomPosition() const;
    // The running scene drawn at the visible size into a new sprite (aliased), or null.
    engine::Sprite* snapshot();

protected:
    QZFilter* m_pFilter = nullptr;                             // child
    QZTouchableSprite* m_pHandShank = nullptr;                 // child
    engine::EventListenerTouchOneByOne* m_pBlocker = nullptr;  // retained; claims every touch
};

}  // namespace namespaceQZ
