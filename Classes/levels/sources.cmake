list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CustomLevelLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CustomLevelLayerCreators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CustomLevelLayerTools.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CustomLevelLayerFinish.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CustomLevelLayerPopups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelGroupEntry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemPicker.cpp
)
list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BonesLogic.cpp
)
