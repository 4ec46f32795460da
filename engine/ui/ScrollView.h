#pragma once

#include <string>
#include <vector>

#include "engine/ui/Layout.h"

namespace engine {
namespace ui {

// A clipping panel over a larger inner container that the finger drags. Children added to the
// scroll view go into the inner container; getChildren, getChildByName and getChildByTag called
// on a ScrollView look there too. The inner container is at least as large as the view; its
// lower-left corner stays within [view size - inner size, 0] on each scrolling axis, so the
// content never leaves a gap (no bounce). A drag that starts on a button inside scrolls the view
// once it passes a small threshold, and the button's touch is cancelled.
class ScrollView : public Layout {
public:
    using Direction = ScrollDirection;

    static ScrollView* create();
    bool init() override;
    ~ScrollView() override;

    std::string getDescription() const override { return "ScrollView"; }

    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }
    // Kept for layouts; the view never bounces past its edges.
    void setBounceEnabled(bool enabled) { m_bounce = enabled; }
    bool isBounceEnabled() const { return m_bounce; }

    Layout* getInnerContainer() const { return m_inner; }
    // Never smaller than the view; the content keeps its top-left corner in place.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // Lower-left corner of the inner container in the view's space (clamped).
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // Percent 0-100 of the scrollable range, from the top (vertical) or the left (horizontal).
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);

    // Drag distance, in points, after which a touch on a child becomes a scroll.
    void setScrollThreshold(float points) { m_threshold = points; }
    float getScrollThreshold() const { return m_threshold; }
    bool isScrolling() const { return m_scrolling; }

    // --- children go into the inner container ---
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const;
    Node* getChildByName(const std::string& name) const;
    template <typename T>
    T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    Node* getChildByTag(int tag) const;

    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

protected:
    ScrollView() = default;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onSizeChanged() override;

private:
    Vec2 clampPosition(const Vec2& position) const;
    void scrollBy(const Vec2& delta);

    Layout* m_inner = nullptr;  // a child of this view, borrowed (the view retains it as a child)
    Direction m_direction = Direction::VERTICAL;
    bool m_bounce = false;
    float m_threshold = 10.f;
    bool m_scrolling = false;   // the current drag scrolls the view
    bool m_dragging = false;    // a touch on the view or a child is down
    Vec2 m_dragStart;           // world point where the current touch began
};

}  // namespace ui
}  // namespace engine
