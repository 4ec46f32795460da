# Labels, bitmap fonts and frame animations.
list(APPEND ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BMFontConfiguration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LabelFontTTF.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Label.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LabelBMFont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimationFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Animation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimationCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Animate.cpp
)
