list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/HomeScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoryScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SplashScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MapScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MapSceneCounters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MapSceneDrive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MapSceneLevels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AlbumScene.cpp
)
