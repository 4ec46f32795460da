/*
 * Scrolls by moving one inner container, a child of the view that holds everything added to it.
 * Setters, jumps and drags all end in clampPosition, which keeps the container covering the view.
 * Touches come from the view's own handlers or, for a touched child, through interceptTouchEvent,
 * and both share the drag flags and m_dragStart. A drag begins, turns into a scroll once it passes
 * the threshold, and ends or is cancelled, which clears the flags.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/events/Touch.h"

namespace engine {
namespace ui {

ScrollView* ScrollView::create() { return finishCreate(new (std::nothrow) ScrollView()); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    m_inner = Layout::create();
    if (!m_inner) return false;
    m_inner->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // Node's version, because this class's addChild would hand the container to itself.
    Node::addChild(m_inner, 1);
    m_clipping = true;
    setTouchEnabled(true);
    return true;
}

ScrollView::~ScrollView() = default;

const Size& ScrollView::getInnerContainerSize() const { return m_inner->getContentSize(); }

const Vec2& ScrollView::getInnerContainerPosition() const { return m_inner->getPosition(); }

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    const Size old = m_inner->getContentSize();
    // The argument may refer to the container's own size, as when onSizeChanged calls, so it is
    // read before setContentSize changes it.
    const Size fitted(std::max(size.width, view.width), std::max(size.height, view.height));
    m_inner->setContentSize(fitted);
    // Keep the content's top edge where it was.
    Vec2 pos = m_inner->getPosition();
    // With a view height of 200 and a container of 300 at y -100, a new height of 500 gives y
    // -300, and the top stays at 200.
    pos.y += old.height - fitted.height;
    m_inner->setPosition(clampPosition(pos));
}

void ScrollView::onSizeChanged() {
    // The container may not exist yet when the size changes. Later this grows it to cover a larger
    // view and clamps its position again.
    if (m_inner) setInnerContainerSize(m_inner->getContentSize());
}

Vec2 ScrollView::clampPosition(const Vec2& position) const {
    const Size& view = getContentSize();
    const Size& inner = m_inner->getContentSize();
    // std::clamp needs a low bound no higher than its high one, hence the min with 0. View 200 and
    // inner 500 give a range of -300 to 0.
    const float minX = std::min(0.f, view.width - inner.width);
    const float minY = std::min(0.f, view.height - inner.height);
    return Vec2(std::clamp(position.x, minX, 0.f), std::clamp(position.y, minY, 0.f));
}

void ScrollView::setInnerContainerPosition(const Vec2& position) { m_inner->setPosition(clampPosition(position)); }

void ScrollView::jumpToTop() {
    setInnerContainerPosition(Vec2(m_inner->getPositionX(), getContentSize().height - getInnerContainerSize().height));
}

void ScrollView::jumpToBottom() { setInnerContainerPosition(Vec2(m_inner->getPositionX(), 0.f)); }

void ScrollView::jumpToLeft() { setInnerContainerPosition(Vec2(0.f, m_inner->getPositionY())); }

void ScrollView::jumpToRight() {
    setInnerContainerPosition(Vec2(getContentSize().width - getInnerContainerSize().width, m_inner->getPositionY()));
}

void ScrollView::jumpToPercentVertical(float percent) {
    const float range = getInnerContainerSize().height - getContentSize().height;
    const float p = std::clamp(percent, 0.f, 100.f) / 100.f;
    // With a range of 300, 0 percent gives -300 (top), 25 gives -225 and 100 gives 0 (bottom).
    setInnerContainerPosition(Vec2(m_inner->getPositionX(), -range + range * p));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    const float range = getInnerContainerSize().width - getContentSize().width;
    const float p = std::clamp(percent, 0.f, 100.f) / 100.f;
    setInnerContainerPosition(Vec2(-range * p, m_inner->getPositionY()));
}

// The unwanted axis is dropped in world space, before conversion. The difference of two converted
// points cancels the view's position but keeps its scale: in a view scaled by 2, a drag of 10
// moves the container by 5.
void ScrollView::scrollBy(const Vec2& delta) {
    Vec2 d = delta;
    if (m_direction == Direction::NONE) return;
    if (m_direction == Direction::VERTICAL) d.x = 0.f;
    if (m_direction == Direction::HORIZONTAL) d.y = 0.f;
    // The drag is in world points; the container moves in this view's space.
    const Vec2 local = convertToNodeSpace(m_dragStart + d) - convertToNodeSpace(m_dragStart);
    setInnerContainerPosition(m_inner->getPosition() + local);
}

// --- children go into the inner container ---

void ScrollView::addChild(Node* child) { m_inner->addChild(child); }
void ScrollView::addChild(Node* child, int localZOrder) { m_inner->addChild(child, localZOrder); }
void ScrollView::addChild(Node* child, int localZOrder, int tag) { m_inner->addChild(child, localZOrder, tag); }
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    m_inner->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child == m_inner) {
        ENGINE_ASSERT(false, "ScrollView: the inner container cannot be removed");
        return;
    }
    m_inner->removeChild(child, cleanup);
}

// Only the contents go; the container stays, so m_inner remains valid.
void ScrollView::removeAllChildren() { m_inner->removeAllChildren(); }
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { m_inner->removeAllChildrenWithCleanup(cleanup); }
const std::vector<Node*>& ScrollView::getChildren() const { return m_inner->getChildren(); }
std::size_t ScrollView::getChildrenCount() const { return m_inner->getChildrenCount(); }
Node* ScrollView::getChildByName(const std::string& name) const { return m_inner->getChildByName(name); }
Node* ScrollView::getChildByTag(int tag) const { return m_inner->getChildByTag(tag); }

// --- dragging ---

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) return false;
    m_dragging = true;
    m_scrolling = false;
    m_dragStart = touch->getLocation();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    // The base handler may run callbacks that release the view, and interceptTouchEvent still uses
    // it afterwards.
    RefPtr<ScrollView> keep(this);
    Layout::onTouchMoved(touch, event);
    interceptTouchEvent(TouchEventType::MOVED, this, touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<ScrollView> keep(this);
    m_dragging = m_scrolling = false;
    Layout::onTouchEnded(touch, event);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    RefPtr<ScrollView> keep(this);
    m_dragging = m_scrolling = false;
    Layout::onTouchCancelled(touch, event);
}

// Drives the scroll for the view's own moves and for touches on its contents. Unlike Widget's
// version, it does not pass the event on to an outer parent.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
        case TouchEventType::BEGAN:
            m_dragging = true;
            m_scrolling = false;
            m_dragStart = touch->getLocation();
            break;
        case TouchEventType::MOVED: {
            if (!m_dragging || m_direction == Direction::NONE) break;
            if (!m_scrolling) {
                const Vec2 moved = touch->getLocation() - m_dragStart;
                const float along = m_direction == Direction::VERTICAL     ? std::fabs(moved.y)
                                    : m_direction == Direction::HORIZONTAL ? std::fabs(moved.x)
                                                                           : moved.length();
                // With the default threshold of 10, vertical steps of 6 and 6 give 6, then 12: the
                // second starts the scroll and moves the content by its own 6 only.
                if (along < m_threshold) break;
                m_scrolling = true;
                // The drag is a scroll now: the child's tap is off.
                if (sender != this) sender->cancelCurrentTouch();
            }
            // From here m_dragStart follows the finger, as scrollBy converts each step from the
            // point where it began.
            m_dragStart = touch->getPreviousLocation();
            scrollBy(touch->getDelta());
            break;
        }
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            m_dragging = m_scrolling = false;
            break;
    }
}

}  // namespace ui
}  // namespace engine
