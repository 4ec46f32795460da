list(APPEND GAME_SOURCES)
list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AudioHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EncodedValues.cpp
)
list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/GameApplication.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HomeScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoryScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SplashScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MapScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MapSceneCounters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MapSceneDrive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MapSceneLevels.cpp
)
list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AlbumScene.cpp
)
list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MiniGameLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MiniGameLayerCreators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MiniTipsLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MiniPauseLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MiniFinishLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MiniPopupLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MiniGamesScene.cpp
)
