/*
 * Connects a tool's touch steps to the level layer through six hooks that setToolAndNode binds.
 * Each touch runs the base logic first and then the hook; a move goes on to moveToBoneRectCheck,
 * which compares the point with the tool's rectangles and keeps the name of the current one in
 * m_currentRect.
 */
#include "levels/BonesLogic.h"

#include "levels/CustomLevelLayer.h"
#include "libs/runtimetool/tool_core/QZTool.h"

RUNTIME_IMPLEMENT(BonesLogic)

bool BonesLogic::init() { return OperateLogic::init(); }

void BonesLogic::setToolAndNode(Tool* tool, engine::Node* node) {
    OperateLogic::setToolAndNode(tool, node);
    // The old hooks go first, so passing a null node unbinds the logic. CustomLevelLayer's
    // destructor relies on this to keep tools that outlive it from calling it.
    m_toolDown = nullptr;
    m_toolMove = nullptr;
    m_toolUp = nullptr;
    m_toolEnterRect = nullptr;
    m_toolMoveInRect = nullptr;
    m_toolLeaveRect = nullptr;
    auto* layer = dynamic_cast<CustomLevelLayer*>(node);
    if (!layer) return;
    // The layer outlives its tools' logics: ToolManager is cleared when the next scene builds
    // its bar, and the layer holds its tools until it is destroyed.
    m_toolDown = [layer](QZTool* t, const engine::Vec2& p) { layer->onToolDown(t, p); };
    m_toolMove = [layer](QZTool* t, const engine::Vec2& a, const engine::Vec2& b) { layer->onToolMove(t, a, b); };
    m_toolUp = [layer](QZTool* t, const engine::Vec2& p) { layer->onToolUp(t, p); };
    m_toolEnterRect = [layer](QZTool* t, const std::string& r, const engine::Vec2& p) { layer->onToolEnterRect(t, r, p); };
    m_toolMoveInRect = [layer](QZTool* t, const std::string& r, const engine::Vec2& p) {
        layer->onToolMoveInRect(t, r, p);
    };
    m_toolLeaveRect = [layer](QZTool* t, const std::string& r, const engine::Vec2& p) { layer->onToolLeaveRect(t, r, p); };
}

void BonesLogic::dataRefresh() { OperateLogic::dataRefresh(); }

// Null when the tool is not a QZTool; the rectangle walk then ends at once.
QZTool* BonesLogic::qzTool() const { return dynamic_cast<QZTool*>(m_pTool); }

void BonesLogic::touchDown(const engine::Vec2& point) {
    OperateLogic::touchDown(point);
    if (m_toolDown) m_toolDown(qzTool(), point);
}

void BonesLogic::touchMove(const engine::Vec2& previous, const engine::Vec2& current) {
    // A hook may end the use or drop the layer's last hold on the tool.
    engine::RefPtr<BonesLogic> self(this);
    OperateLogic::touchMove(previous, current);
    if (m_toolMove) m_toolMove(qzTool(), previous, current);
    moveToBoneRectCheck(current);
}

void BonesLogic::touchEnd(const engine::Vec2& point) {
    OperateLogic::touchEnd(point);
    if (m_toolUp) m_toolUp(qzTool(), point);
}

void BonesLogic::touchClick(const engine::Vec2& point) { OperateLogic::touchClick(point); }

void BonesLogic::onToolEnterRect(const std::string&, const engine::Vec2&) {}

void BonesLogic::onToolMoveInRect(const std::string&, const engine::Vec2&) {}

void BonesLogic::onToolLeaveRect(const std::string&, const engine::Vec2&) {}

void BonesLogic::moveToBoneRectCheck(const engine::Vec2& point) {
    QZTool* tool = qzTool();
    if (!tool) return;
    engine::RefPtr<BonesLogic> self(this);
    // The first rectangle holding the point wins where several overlap. With one rectangle A, the
    // points outside, in A, in A, outside report nothing, enter A, move-in A and leave A.
    for (const auto& entry : tool->getBoneRects()) {
        if (!entry.second.containsPoint(point)) continue;
        // A copy: the hooks may remove this rectangle (the map entry goes with it).
        const std::string name = entry.first;
        if (m_currentRect != name) {
            // Set before the hooks run, so getCurrentRect already names the new rectangle inside
            // them.
            m_currentRect = name;
            onToolEnterRect(name, point);
            if (m_toolEnterRect) m_toolEnterRect(tool, name, point);
        } else {
            onToolMoveInRect(name, point);
            if (m_toolMoveInRect) m_toolMoveInRect(tool, name, point);
        }
        // The walk must end here: a hook may have changed the map that the loop iterates over.
        return;
    }
    if (m_currentRect.empty()) return;
    const std::string name = m_currentRect;
    // A rectangle that was removed while the point was in it gets no leave report; its name is
    // just forgotten.
    if (tool->getBoneRects().count(name)) {
        onToolLeaveRect(name, point);
        if (m_toolLeaveRect) m_toolLeaveRect(tool, name, point);
    }
    m_currentRect.clear();
}
