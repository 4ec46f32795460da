list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AudioHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EncodedValues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameApplication.cpp
)
