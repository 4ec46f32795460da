#pragma once

#include "engine/base/Geometry.h"
#include "libs/runtimetool/tool_core/OperateLogic.h"

// Reports each touch step as a custom event with (tool, the ToolBean's m_boneName):
// "logic_begin" on down, "logic_move" on each move, "logic_done" on end, "logic_click" on a tap.
class Logic_7 : public OperateLogic {
    RUNTIME_DECLARE(Logic_7)

public:
    void dataRefresh() override;
    void touchDown(const engine::Vec2& point) override;
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
    void touchEnd(const engine::Vec2& point) override;
    void touchClick(const engine::Vec2& point) override;

private:
    void report(const char* eventName);
};

// The base logic (the particle) with an index that a scene may set.
class Logic_MakeUp : public OperateLogic {
    RUNTIME_DECLARE(Logic_MakeUp)

public:
    virtual void updateIndex(long index);
    long getIndex() const { return m_index; }

private:
    long m_index = 1;
};
