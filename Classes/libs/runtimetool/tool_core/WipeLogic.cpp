/*
 * Removes bubbles along the path of a touch, with a repeating timer doing the hit tests instead of
 * the touch handlers. A touch down starts the timer and sets both ends of the path; moves only
 * advance the newest point. Each check tests the held bubbles against the stretch since the
 * previous check, then makes the newest point the start of the next stretch. The touch end stops
 * the timer.
 */
#include "libs/runtimetool/tool_core/WipeLogic.h"

#include <algorithm>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

namespace {
// The timer is found by this key together with its target, so schedule and unschedule must use the
// same pair.
const char* const kCheckKey = "checkBubbles";

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

// The node's content rectangle under its node-to-world transform, as an axis-aligned box.
engine::Rect worldBox(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    // All four corners are needed because the node may be rotated: a 100 by 100 node turned by 45
    // degrees gets a box about 141 wide and high.
    const engine::Vec2 corners[] = {
        node->convertToWorldSpace({0.f, 0.f}), node->convertToWorldSpace({size.width, 0.f}),
        node->convertToWorldSpace({0.f, size.height}), node->convertToWorldSpace({size.width, size.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const engine::Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}
}  // namespace

RUNTIME_IMPLEMENT(Logic_4)

Logic_4::~Logic_4() {
    // The check timer captures this logic.
    if (engine::Scheduler* s = scheduler()) s->unscheduleAllForTarget(this);
}

void Logic_4::dataRefresh() {
    OperateLogic::dataRefresh();
}

void Logic_4::touchDown(const engine::Vec2& point) {
    OperateLogic::touchDown(point);
    m_lastPoint = point;
    // Starting both points at the touch keeps the first check from sweeping a line from where the
    // last stroke ended.
    m_checkedPoint = point;
    scheduler()->schedule([this](float dt) { checkBubbles(dt); }, this, CHECK_INTERVAL,
                          engine::Scheduler::REPEAT_FOREVER, 0.f, false, kCheckKey);
}

void Logic_4::touchMove(const engine::Vec2& previous, const engine::Vec2& current) {
    OperateLogic::touchMove(previous, current);
    // Only the newest point is kept, so several moves between two checks count as one straight
    // line.
    m_lastPoint = current;
}

void Logic_4::touchEnd(const engine::Vec2& point) {
    OperateLogic::touchEnd(point);
    scheduler()->unschedule(kCheckKey, this);
}

void Logic_4::clearResults() {
    for (engine::Node* node : m_results)
        node->runAction(
            engine::Sequence::create(engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
    m_results.clear();
}

void Logic_4::addNode(engine::Vector<engine::Node*>& nodes) {
    // A node held twice could be hit again after its first entry was erased.
    for (engine::Node* node : nodes)
        if (!m_results.contains(node)) m_results.pushBack(node);
    nodes.clear();
}

void Logic_4::checkBubbles(float /*elapsed*/) {
    int wiped = 0;
    // The index advances only on a miss, since erase moves the next bubble into place i. With A, B
    // and C held and B hit at 1, C is tested next at 1.
    for (std::size_t i = 0; i < m_results.size() && wiped < MAX_WIPED_PER_CHECK;) {
        engine::Node* bubble = m_results.at(i);
        if (!isCrossRect(bubble, m_lastPoint)) {
            ++i;
            continue;
        }
        bubble->runAction(
            engine::Sequence::create(engine::ScaleTo::create(0.3f, 0.1f), engine::RemoveSelf::create()));
        // Dropped as soon as it starts shrinking, so a later check cannot start the action again.
        m_results.erase(i);
        ++wiped;
    }
    m_checkedPoint = m_lastPoint;
}

bool Logic_4::isCrossRect(engine::Node* node, const engine::Vec2& point) const {
    if (!node) return false;
    const engine::Rect box = worldBox(node);
    // t runs from 1/20 to 1; the start is left out. A stretch 200 long is tested every 10.
    for (int i = 0; i < SAMPLES; ++i) {
        const float t = static_cast<float>(i + 1) / static_cast<float>(SAMPLES);
        const engine::Vec2 sample = i + 1 == SAMPLES ? point : m_checkedPoint + (point - m_checkedPoint) * t;
        if (box.containsPoint(sample)) return true;
    }
    return false;
}
