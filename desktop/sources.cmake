# The host's parts (a library, so that tests and benchmarks can use them); main.cpp is the program.
list(APPEND DESKTOP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/HostOptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Script.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScriptPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneQuery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Trace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TraceTaps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameHooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Host.cpp
)
