list(APPEND ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PhysicsShape.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicsBody.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicsWorld.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicsContact.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventListenerPhysicsContact.cpp
)
