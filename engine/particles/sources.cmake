list(APPEND ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ParticleConfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParticleSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParticleSystemQuad.cpp
)
