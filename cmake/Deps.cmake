# Third-party dependencies, all from the Debian archive (see scripts/install-deps).
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SDL2 REQUIRED)
find_package(Java 11 REQUIRED COMPONENTS Development)
find_package(JNI REQUIRED)
include(UseJava)
if(CLINIC_BENCH)
  find_package(benchmark REQUIRED)
endif()

pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)

# Pictures are decoded by libpng and libjpeg-turbo, fonts read by FreeType.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Freetype REQUIRED)

# stb (picture writers, the placeholder tool's font rasteriser) is header-only; the Debian package puts it in /usr/include/stb.
find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)

find_path(CHIPMUNK_INCLUDE_DIR chipmunk/chipmunk.h REQUIRED)
find_library(CHIPMUNK_LIBRARY chipmunk REQUIRED)
add_library(chipmunk_lib INTERFACE)
target_include_directories(chipmunk_lib INTERFACE ${CHIPMUNK_INCLUDE_DIR})
target_link_libraries(chipmunk_lib INTERFACE ${CHIPMUNK_LIBRARY})

find_file(CLINIC_TTF_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED)
