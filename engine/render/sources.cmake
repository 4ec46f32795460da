list(APPEND ENGINE_SOURCES)

# Labels, bitmap fonts and frame animations are listed by their own file.
include(${CMAKE_CURRENT_LIST_DIR}/sources-text.cmake OPTIONAL)
