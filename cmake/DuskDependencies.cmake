# Finds the libraries the project uses. Desktop-only pieces are optional so that an Android
# (NDK) build, which has none of them, still configures the engine, the game and the JNI library.
if(ANDROID)
  find_package(PkgConfig)  # not needed there: the NDK has no .pc files
else()
  find_package(PkgConfig REQUIRED)
endif()

# pugixml is the desktop's XML reader; the Android and browser builds use the engine's own.
# Any build can instead compile pugixml from a source tree for its target (an NDK ABI
# included), so nothing has to be cross-built and installed by hand.
set(DUSK_PUGIXML_SOURCE_DIR "" CACHE PATH
    "pugixml source tree (holding src/pugixml.cpp), compiled for the target and used for property lists")
if(DUSK_PUGIXML_SOURCE_DIR)
  find_path(DUSK_PUGIXML_SRC pugixml.cpp PATHS ${DUSK_PUGIXML_SOURCE_DIR}/src ${DUSK_PUGIXML_SOURCE_DIR}
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT DUSK_PUGIXML_SRC OR NOT EXISTS ${DUSK_PUGIXML_SRC}/pugixml.hpp)
    message(FATAL_ERROR "DUSK_PUGIXML_SOURCE_DIR=${DUSK_PUGIXML_SOURCE_DIR} holds no src/pugixml.cpp and "
                        "src/pugixml.hpp; point it at an unpacked pugixml release")
  endif()
  add_library(dusk_pugixml STATIC ${DUSK_PUGIXML_SRC}/pugixml.cpp)
  target_include_directories(dusk_pugixml SYSTEM PUBLIC ${DUSK_PUGIXML_SRC})
  # Its own code, its own warnings: -Werror is for ours.
  target_compile_options(dusk_pugixml PRIVATE -w)
  add_library(pugixml::pugixml ALIAS dusk_pugixml)
  message(STATUS "pugixml: built from ${DUSK_PUGIXML_SRC}")
elseif(NOT ANDROID AND NOT EMSCRIPTEN)
  find_package(pugixml)
endif()
# stb is built from its headers by engine/stb.

if(EMSCRIPTEN)
  # The page holds only the game, its engine and the browser host: none of the desktop's
  # libraries, tests or tools are looked for. emcc maps GLES2 onto WebGL with its own library.
  add_library(dusk_gles2_libs INTERFACE)
elseif(NOT ANDROID)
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
  if(CMAKE_CROSSCOMPILING)
    # The JDK's headers serve any Linux target: jni.h is architecture-free and jni_md.h picks
    # jlong's type by _LP64. The library never links libjvm (the JVM that loads it provides
    # JNIEnv), so the build machine's JDK is enough to build it for ARM.
    find_path(JNI_INCLUDE_DIR jni.h PATHS $ENV{JAVA_HOME}/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(JNI_INCLUDE_DIR AND EXISTS ${JNI_INCLUDE_DIR}/linux/jni_md.h)
      set(JNI_FOUND TRUE)
      set(JNI_INCLUDE_DIRS ${JNI_INCLUDE_DIR} ${JNI_INCLUDE_DIR}/linux)
    endif()
  else()
    find_package(JNI COMPONENTS JVM)
  endif()
  find_package(Java COMPONENTS Development)
  if(GLES2_FOUND)
    add_library(dusk_gles2_libs INTERFACE)
    target_link_libraries(dusk_gles2_libs INTERFACE PkgConfig::GLES2)
  elseif(CMAKE_CROSSCOMPILING)
    # No GLES2 library for the target here (Debian's would bring a second C library for it, at
    # odds with the cross one): the Khronos headers, the same for every architecture, still let
    # the renderer be compiled for it. Nothing that links it can be linked.
    find_path(GLES2_INCLUDE_DIR GLES2/gl2.h PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(GLES2_INCLUDE_DIR)
      add_library(dusk_gles2_libs INTERFACE)
      target_include_directories(dusk_gles2_libs SYSTEM INTERFACE ${GLES2_INCLUDE_DIR})
      set(DUSK_GLES2_HEADERS_ONLY TRUE)
    endif()
  endif()
else()
  # The NDK ships libGLESv2 and libEGL in its sysroot but no pkg-config files.
  find_library(GLESV2_LIBRARY GLESv2)
  find_library(EGL_LIBRARY EGL)
  find_path(GLES2_INCLUDE_DIR GLES2/gl2.h)
  if(NOT GLESV2_LIBRARY OR NOT EGL_LIBRARY OR NOT GLES2_INCLUDE_DIR)
    message(FATAL_ERROR "Android: libGLESv2, libEGL or GLES2/gl2.h not found in the toolchain's sysroot "
                        "(GLESV2_LIBRARY=${GLESV2_LIBRARY}, EGL_LIBRARY=${EGL_LIBRARY}); "
                        "use the NDK's android.toolchain.cmake with ANDROID_PLATFORM android-21 or later")
  endif()
  add_library(dusk_gles2_libs INTERFACE)
  target_include_directories(dusk_gles2_libs SYSTEM INTERFACE ${GLES2_INCLUDE_DIR})
  target_link_libraries(dusk_gles2_libs INTERFACE ${GLESV2_LIBRARY} ${EGL_LIBRARY})
endif()
