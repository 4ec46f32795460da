list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/EffectActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DefaultEffects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BeforeEffects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UsingEffects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClickEffects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AfterEffects.cpp
)
