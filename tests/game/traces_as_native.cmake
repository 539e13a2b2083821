# A cross build's check: every committed replay (each *.txt of the REPLAY_DIRS folders) played
# headless by the cross-built game under its emulator prints the trace, the standard error and
# the exit status that the build machine's own game (NATIVE_GAME) prints, byte for byte. A
# difference names the replay and shows the first lines that differ.
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
separate_arguments(dirs UNIX_COMMAND "${REPLAY_DIRS}")
set(replays "")
foreach(dir ${dirs})
  file(GLOB found ${dir}/*.txt)
  list(APPEND replays ${found})
endforeach()
list(LENGTH replays count)
if(count EQUAL 0)
  message(FATAL_ERROR "no replay found in ${REPLAY_DIRS}")
endif()

set(work ${CMAKE_CURRENT_BINARY_DIR}/traces_as_native)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
set(moved 0)
foreach(replay ${replays})
  get_filename_component(name ${replay} NAME_WE)
  foreach(side native cross)
    if(side STREQUAL "native")
      set(run "${NATIVE_GAME}")
    else()
      set(run ${emulator} "${GAME}")
    endif()
    execute_process(
      COMMAND ${run} --headless --assets "${ASSETS}" --replay "${replay}"
      OUTPUT_FILE ${work}/${name}.${side}.out
      ERROR_FILE ${work}/${name}.${side}.err
      RESULT_VARIABLE status)
    file(APPEND ${work}/${name}.${side}.err "exit status: ${status}\n")
  endforeach()
  foreach(stream out err)
    set(what "trace")
    if(stream STREQUAL "err")
      set(what "standard error and exit status")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${work}/${name}.native.${stream} ${work}/${name}.cross.${stream}
                    RESULT_VARIABLE differs)
    if(differs)
      math(EXPR moved "${moved} + 1")
      execute_process(COMMAND diff ${work}/${name}.native.${stream} ${work}/${name}.cross.${stream} OUTPUT_VARIABLE shown)
      string(SUBSTRING "${shown}" 0 2000 shown)
      message(SEND_ERROR "${replay}: the ${what} of the two games differ (< native, > cross):\n${shown}")
    endif()
  endforeach()
endforeach()
if(moved EQUAL 0)
  message(STATUS "${count} replays: the same trace, standard error and exit status as the native game")
  file(REMOVE_RECURSE ${work})
endif()
