#pragma once

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "libs/QZWidgetLayer.h"

namespace engine {
class EventListenerTouchOneByOne;
}

namespace namespaceQZ {

// A modal cover: a tint over the whole window (in the background sub-layer), an optional
// layout, and a touch listener that claims and swallows every touch while the cover itself is
// visible. Covers register on BackStack when made and close last in, first out: only the top
// cover can close. A destroyed cover leaves the stack.
class CoverLayer : public QZWidgetLayer {
public:
    static const engine::Color4B DEFAULT_COLOR;  // (0, 0, 0, 204)

    using CloseCallback = std::function<void(CoverLayer*)>;

    static CoverLayer* create();
    static CoverLayer* create(const engine::Color4B& color);
    static CoverLayer* create(const std::string& file);
    static CoverLayer* create(const std::string& file, const engine::Color4B& color);

    CoverLayer() = default;
    ~CoverLayer() override;

    using QZWidgetLayer::init;
    // initWithColor(DEFAULT_COLOR).
    bool init() override;
    bool initWithColor(const engine::Color4B& color);
    // An empty file gives a cover without layout. A layout that does not load answers false
    // before anything reaches the back stack.
    bool initWithFC(const std::string& file, const engine::Color4B& color);

    // Run by closeCoverLayer while the cover is still on stage.
    void setCloseCallback(const CloseCallback& callback);

    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void uiCheckboxCallback(engine::Ref* sender, engine::ui::CheckBox::EventType type) override;

    // Only when this cover is the top of the back stack: pops it, runs the close callback,
    // then removes the cover from its parent (with cleanup). Else nothing at all.
    virtual void closeCoverLayer(engine::Ref* sender = nullptr);

    engine::EventListenerTouchOneByOne* getTouchListener() const { return m_pTouchListener; }

protected:
    // Made by initWithFC; retained here as well as by the dispatcher. Subclasses may replace
    // its handlers.
    engine::EventListenerTouchOneByOne* m_pTouchListener = nullptr;
    CloseCallback m_closeCallback;
};

}  // namespace namespaceQZ
