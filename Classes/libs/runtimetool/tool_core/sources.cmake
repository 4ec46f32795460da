list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RuntimeFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CreateDynamic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Effect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OperateLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToolBean.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Tool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QZTool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToolManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToolRow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToolPageControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogicData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BubbleLogics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WipeLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RectLogics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportLogics.cpp
)
