list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MiniGameLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MiniGameLayerCreators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MiniTipsLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MiniPauseLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MiniFinishLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MiniPopupLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MiniGamesScene.cpp
)
