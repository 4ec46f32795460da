/*
 * Turns touch steps into events, and adds a second logic that stores an index. Each Logic_7 touch
 * override runs the base step first and then calls report, so listeners hear of a step after the
 * base has handled it.
 */
#include "libs/runtimetool/tool_core/ReportLogics.h"

#include "libs/runtimetool/tool_core/LogicData.h"
#include "libs/runtimetool/tool_core/ToolBean.h"

RUNTIME_IMPLEMENT(Logic_7)
RUNTIME_IMPLEMENT(Logic_MakeUp)

void Logic_7::dataRefresh() {
    OperateLogic::dataRefresh();
}

void Logic_7::report(const char* eventName) {
    // Without data the event is still sent, with an empty name.
    logic_support::sendLogicEvent(eventName, m_pTool, m_pData ? m_pData->m_boneName : std::string());
}

void Logic_7::touchDown(const engine::Vec2& point) {
    OperateLogic::touchDown(point);
    report(kLogicBeginEvent);
}

void Logic_7::touchMove(const engine::Vec2& previous, const engine::Vec2& current) {
    OperateLogic::touchMove(previous, current);
    report(kLogicMoveEvent);
}

void Logic_7::touchEnd(const engine::Vec2& point) {
    OperateLogic::touchEnd(point);
    report(kLogicDoneEvent);
}

void Logic_7::touchClick(const engine::Vec2& point) {
    OperateLogic::touchClick(point);
    report(kLogicClickEvent);
}

void Logic_MakeUp::updateIndex(long index) {
    m_index = index;
}
