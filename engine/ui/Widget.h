#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/ui/UITypes.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Touch;

namespace ui {

// Base of every widget: a node with a name, a description text, enabled / touch-enabled /
// bright states and a touch callback.
//
// Touch: a touch-enabled widget has its own one-by-one listener at scene-graph priority, so it
// is asked in draw order with every other listener. It claims a touch that begins inside it
// (hitTest) while it and all its ancestors are visible and its widget ancestors enabled, and
// inside every clipping ancestor; a claimed touch is swallowed unless setSwallowTouches(false).
// Widgets that are not touch-enabled (panels, layout roots, texts, images by default) have no
// listener and let every touch through. The callback gets BEGAN, MOVED, then ENDED when the
// finger is lifted inside the widget, CANCELED when outside (or the touch was taken over by a
// scrolling parent, or the widget was disabled or hidden meanwhile).
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3, CANCELLED = CANCELED };
    using TextureResType = ui::TextureResType;
    using ccWidgetTouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ccWidgetClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // The kind's text: "Widget", "Button", "CheckBox", "Text", "TextBMFont", "ImageView",
    // "Layout" or "ScrollView".
    virtual std::string getDescription() const;

    // A disabled widget takes no touch, nor does any widget below it.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // Bright: the normal look; not bright is the disabled look.
    void setBright(bool bright);
    bool isBright() const { return m_bright; }
    // Pressed look (set while a finger is down inside).
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return m_swallowTouches; }
    // Whether touch events are also offered to scrolling widget ancestors (default true).
    void setPropagateTouchEvents(bool propagate) { m_propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return m_propagateTouchEvents; }

    // Replaces the previous callback (an empty one removes it).
    void addTouchEventListener(const ccWidgetTouchCallback& callback);
    // Called after an ENDED touch event; replaces the previous one.
    void addClickEventListener(const ccWidgetClickCallback& callback);

    // World position of the anchor point.
    Vec2 getWorldPosition() const;
    // Whether a world point lies inside the content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Visible up to the root, enabled up through its widget ancestors, and inside every clipping
    // ancestor: what a touch needs to be claimed at `worldPoint`.
    bool canTakeTouchAt(const Vec2& worldPoint) const;

    // Whether the widget keeps its picture's (or text's) own size (true) or shows the picture
    // stretched to a content size set from outside (false).
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return m_ignoreSize; }
    void setContentSize(const Size& size) override;

    // The nearest widget ancestor, or null.
    Widget* getWidgetParent() const;

    // Touch positions of the current or last touch, world points.
    const Vec2& getTouchBeganPosition() const { return m_touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return m_touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return m_touchEndPosition; }

    // Clipping (panels and scroll views): drawing and touches are limited to the content rect.
    virtual bool isClippingEnabled() const { return false; }

    // The widget's own listener while touch-enabled (tests, and callers that re-order).
    EventListenerTouchOneByOne* getTouchListener() const { return m_touchListener; }

    // Called by a child widget for each phase of a touch it claimed; scroll views take over a
    // drag here. `sender` is the child that claimed the touch.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // Ends the claimed touch at once with CANCELED; later phases of that touch are ignored here
    // (a scroll view took it over).
    void cancelCurrentTouch();

    void setOpacity(std::uint8_t opacity) override;
    void setColor(const Color3B& color) override;

protected:
    Widget();

    // Runs init() on a freshly allocated widget: autoreleased on success, deleted on failure.
    template <typename T>
    static T* finishCreate(T* widget) {
        if (widget && widget->init()) {
            widget->autorelease();
            return widget;
        }
        delete widget;
        return nullptr;
    }

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // Look changes (pictures, title colour).
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // After the content size changed.
    virtual void onSizeChanged() {}
    // After opacity or colour changed (widgets with inner renderers forward them).
    virtual void onDisplayChanged() {}
    // An ENDED touch: subclasses act first (check boxes toggle), then the callbacks run.
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();
    void pushDownEvent();
    void moveEvent();

    void updateLook();
    void propagate(TouchEventType type, Touch* touch);

    bool m_enabled = true;
    bool m_bright = true;
    bool m_touchEnabled = false;
    bool m_highlighted = false;
    bool m_swallowTouches = true;
    bool m_propagateTouchEvents = true;
    bool m_ignoreSize = true;
    bool m_touchActive = false;  // a touch this widget claimed is down
    Vec2 m_touchBeganPosition;
    Vec2 m_touchMovePosition;
    Vec2 m_touchEndPosition;
    ccWidgetTouchCallback m_touchCallback;
    ccWidgetClickCallback m_clickCallback;
    EventListenerTouchOneByOne* m_touchListener = nullptr;  // retained while touch-enabled
};

}  // namespace ui
}  // namespace engine
