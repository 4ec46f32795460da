list(APPEND ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SkeletonData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkeletonReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BonePose.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArmatureDataManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Skin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bone.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Armature.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArmatureAnimation.cpp
)
