# The windowed half of the desktop game: SDL2 window and input, the GLES2 renderer, SDL2_mixer
# audio and the file store behind the game. hosts/desktop/CMakeLists.txt includes this and links
# `duskledger` against dusk_desktop_window when the libraries are there.
# The OpenGL ES 2.0 window alone, for the GL tests and benchmarks as well.
if(TARGET SDL2::SDL2)
  add_library(dusk_sdl_gl_window STATIC ${CMAKE_CURRENT_LIST_DIR}/sdl_gl_window.cpp)
  target_include_directories(dusk_sdl_gl_window PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(dusk_sdl_gl_window PUBLIC SDL2::SDL2)
endif()

if(TARGET SDL2::SDL2 AND TARGET dusk_gles2 AND (TARGET SDL2_mixer::SDL2_mixer OR TARGET SDL2_mixer::SDL2_mixer-static))
  add_library(dusk_desktop_window STATIC
    ${CMAKE_CURRENT_LIST_DIR}/desktop_game.cpp
    ${CMAKE_CURRENT_LIST_DIR}/desktop_host.cpp
    ${CMAKE_CURRENT_LIST_DIR}/desktop_log.cpp
    ${CMAKE_CURRENT_LIST_DIR}/desktop_options.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input_mapper.cpp
    ${CMAKE_CURRENT_LIST_DIR}/memory_report.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frame_report.cpp
    ${CMAKE_CURRENT_LIST_DIR}/report_fd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screenshot.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sdl_audio.cpp)
  if(TARGET SDL2_mixer::SDL2_mixer)
    set(dusk_mixer SDL2_mixer::SDL2_mixer)
  else()
    set(dusk_mixer SDL2_mixer::SDL2_mixer-static)
  endif()
  target_link_libraries(dusk_desktop_window
    PUBLIC dusk_host_kit dusk_game dusk_headless dusk_gles2 dusk_sdl_gl_window dusk_cli_options dusk_data_folder SDL2::SDL2 ${dusk_mixer}
    PRIVATE dusk_stb PkgConfig::GLES2)
  target_compile_definitions(dusk_desktop_window PRIVATE DUSK_BUILD_ASSETS_DIR="${DUSK_ASSETS_DIR}")
  set(DUSK_HAVE_DESKTOP_WINDOW ON)
else()
  set(DUSK_HAVE_DESKTOP_WINDOW OFF)
endif()
