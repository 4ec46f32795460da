list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Level5.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Level5_Prescriptives.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Level5_2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Level5_5.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Level5Common.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Level5_3.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Level5_4.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Level5_4_FindBlood.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EnergyBallScene.cpp
)
# The later scenes reach the group entry and the medicine scene once their sources are listed here.
file(READ ${CMAKE_CURRENT_LIST_FILE} _level5_sources)
if(_level5_sources MATCHES "/Level5\\.cpp" AND _level5_sources MATCHES "/Level5_5\\.cpp")
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/Level5Common.cpp ${CMAKE_CURRENT_LIST_DIR}/Level5_4.cpp
                              PROPERTIES COMPILE_DEFINITIONS LEVEL5_GROUP_LINKED)
endif()

