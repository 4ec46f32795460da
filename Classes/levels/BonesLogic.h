#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "libs/runtimetool/tool_core/OperateLogic.h"

class QZTool;

// The logic of the surgery tools: passes a tool's down, move and up steps on to the level layer
// that ToolManager is registered under, and on every move walks the tool's target rectangles,
// reporting enter, move-in and leave. Points are world positions of the tool's response point.
class BonesLogic : public OperateLogic {
    RUNTIME_DECLARE(BonesLogic)

public:
    using PointHook = std::function<void(QZTool*, const engine::Vec2&)>;
    using MoveHook = std::function<void(QZTool*, const engine::Vec2&, const engine::Vec2&)>;
    using RectHook = std::function<void(QZTool*, const std::string&, const engine::Vec2&)>;

    bool init() override;
    // With a level layer as node, binds the six hooks to its tool operations.
    void setToolAndNode(Tool* tool, engine::Node* node) override;
    void dataRefresh() override;
    void touchDown(const engine::Vec2& point) override;
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
    void touchEnd(const engine::Vec2& point) override;
    void touchClick(const engine::Vec2& point) override;

    // Each runs just before the matching level-layer hook; empty here.
    virtual void onToolEnterRect(const std::string& rectName, const engine::Vec2& point);
    virtual void onToolMoveInRect(const std::string& rectName, const engine::Vec2& point);
    virtual void onToolLeaveRect(const std::string& rectName, const engine::Vec2& point);

    // The rectangle walk of one move.
    void moveToBoneRectCheck(const engine::Vec2& point);

    // The rectangle the response point was last found in; empty: none.
    const std::string& getCurrentRect() const { return m_currentRect; }

protected:
    QZTool* qzTool() const;

    PointHook m_toolDown;
    MoveHook m_toolMove;
    PointHook m_toolUp;
    RectHook m_toolEnterRect;
    RectHook m_toolMoveInRect;
    RectHook m_toolLeaveRect;
    std::string m_currentRect;
};
