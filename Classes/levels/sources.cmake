list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CustomLevelLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CustomLevelLayerCreators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CustomLevelLayerTools.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CustomLevelLayerFinish.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CustomLevelLayerPopups.cpp
  # Minimal forms of the map and the more-games button, which the level layer calls; their own
  # folders take them over when they are built.
  ${CMAKE_CURRENT_LIST_DIR}/../MapScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../services/QRVMoreGameButton.cpp
)
