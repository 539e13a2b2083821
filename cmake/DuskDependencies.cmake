# Finds the libraries the project uses. Desktop-only pieces are optional so that an Android
# (NDK) build, which has none of them, still configures the engine, the game and the JNI library.
find_package(PkgConfig REQUIRED)

# pugixml is the desktop's XML reader; the Android and browser builds use the engine's own.
if(NOT ANDROID AND NOT EMSCRIPTEN)
  find_package(pugixml)
endif()
# stb is built from its headers by engine/stb.

if(NOT ANDROID)
  find_package(GTest)
  find_package(benchmark)
  find_package(SDL2)
  find_package(SDL2_mixer)
  pkg_check_modules(GLES2 IMPORTED_TARGET glesv2)
  pkg_check_modules(EGL IMPORTED_TARGET egl)
  find_library(MP3LAME_LIBRARY mp3lame)
  find_path(MP3LAME_INCLUDE_DIR lame/lame.h)
  if(NOT DEFINED ENV{JAVA_HOME} AND EXISTS /usr/lib/jvm/java-17-openjdk-amd64)
    set(ENV{JAVA_HOME} /usr/lib/jvm/java-17-openjdk-amd64)
  endif()
  find_package(JNI COMPONENTS JVM)
  find_package(Java COMPONENTS Development)
else()
  pkg_check_modules(GLES2 IMPORTED_TARGET glesv2)
endif()
