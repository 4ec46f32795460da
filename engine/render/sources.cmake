list(APPEND ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BlendFunc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Canvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CanvasDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CanvasSampleCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CanvasSpans.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CanvasSpansAvx2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClippingNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JpegDecoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayerColor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PngDecoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderTexture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourcePath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scale9Sprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteFrameCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteSheetReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Texture2D.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextureCache.cpp
)
# The rasterizer's inner loops run every frame of the window host: optimise them in every build type.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/CanvasDraw.cpp ${CMAKE_CURRENT_LIST_DIR}/CanvasSpans.cpp PROPERTIES COMPILE_OPTIONS "-O2")
# Only called where the processor has AVX2.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/CanvasSpansAvx2.cpp PROPERTIES COMPILE_OPTIONS "-O2;-mavx2")

# Labels, bitmap fonts and frame animations are listed by their own file.
include(${CMAKE_CURRENT_LIST_DIR}/sources-text.cmake OPTIONAL)
