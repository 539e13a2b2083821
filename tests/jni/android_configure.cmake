# The Android configuration's dependency rules, checked without an NDK: the project is
# configured (never built) with ANDROID set and a stand-in sysroot searched the way the NDK's
# toolchain searches its own (CMAKE_FIND_ROOT_PATH, ONLY). Files there are empty placeholders:
# find_library and find_path only look for names.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -P android_configure.cmake
set(root ${WORK_DIR}/sysroot)
set(pugi ${WORK_DIR}/pugixml)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${root}/usr/lib ${root}/usr/include/GLES2 ${pugi}/src)

# configure(NAME EXPECT_OK TEXT ARGS...): configures and checks the outcome and that TEXT is said.
function(configure name expect_ok text)
  set(build ${WORK_DIR}/build-${name})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -DANDROID=ON -DCMAKE_FIND_ROOT_PATH=${root}
            -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY
            -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY -DSTB_INCLUDE_DIR=/usr/include/stb ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REPLACE "\n" " " flat "${out}")
  string(REGEX REPLACE " +" " " flat "${flat}")
  if(expect_ok AND NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: configure failed:\n${out}")
  elseif(NOT expect_ok AND status EQUAL 0)
    message(FATAL_ERROR "${name}: configure succeeded, it should have stopped")
  endif()
  string(FIND "${flat}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: no \"${text}\" in:\n${out}")
  endif()
  message(STATUS "${name}: ok")
endfunction()

configure(no_gles FALSE "libGLESv2, libEGL or GLES2/gl2.h not found")
file(TOUCH ${root}/usr/lib/libGLESv2.so ${root}/usr/lib/libEGL.so ${root}/usr/lib/liblog.so
     ${root}/usr/include/GLES2/gl2.h)
configure(empty_pugixml_tree FALSE "holds no src/pugixml.cpp" -DDUSK_PUGIXML_SOURCE_DIR=${pugi})
configure(own_xml_reader TRUE "Generating done")
file(TOUCH ${pugi}/src/pugixml.cpp ${pugi}/src/pugixml.hpp)
configure(pugixml_tree TRUE "pugixml: built from ${pugi}/src" -DDUSK_PUGIXML_SOURCE_DIR=${pugi})

# link_has(BUILD WANT PIECES...): whether libduskledger.so's link line names each piece.
function(link_has name want)
  file(READ ${WORK_DIR}/build-${name}/hosts/android/CMakeFiles/duskledger_jni.dir/link.txt link)
  foreach(piece ${ARGN})
    string(FIND "${link}" "${piece}" at)
    if(want AND at EQUAL -1)
      message(FATAL_ERROR "${name}: libduskledger.so does not link ${piece}:\n${link}")
    elseif(NOT want AND NOT at EQUAL -1)
      message(FATAL_ERROR "${name}: libduskledger.so links ${piece}:\n${link}")
    endif()
  endforeach()
endfunction()
# The library draws (the GLES2 renderer, GLESv2 and EGL from the sysroot) and needs pugixml
# only when it is given the tree.
link_has(own_xml_reader TRUE libdusk_gles2.a -lGLESv2 -lEGL -llog)
link_has(own_xml_reader FALSE pugixml)
link_has(pugixml_tree TRUE libdusk_gles2.a -lGLESv2 libdusk_pugixml.a)
file(REMOVE_RECURSE ${WORK_DIR})
