list(APPEND ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Action.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActionInterval.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActionInstant.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActionTransform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActionColor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActionComposite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActionEase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Speed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActionManager.cpp
)
