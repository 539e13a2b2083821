# Plays scripts/replays/playthrough.txt headless and compares the SHA-256 of its whole trace
# with the committed value in playthrough.sha256, so any drift in behaviour fails one check.
# When a change moves the trace on purpose, print the new value with
#   build/hosts/desktop/duskledger --headless --replay scripts/replays/playthrough.txt | sha256sum
# and commit it, saying in the commit which trace lines moved and why.
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
execute_process(
  COMMAND ${emulator} "${GAME}" --headless --assets "${ASSETS}" --replay "${REPLAY}"
  OUTPUT_VARIABLE trace
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the replay stopped with status ${status}:\n${errors}")
endif()
string(SHA256 actual "${trace}")
file(STRINGS "${EXPECTED}" expected LIMIT_COUNT 1 REGEX "^[0-9a-f]+")
string(REGEX MATCH "^[0-9a-f]+" expected "${expected}")
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "the playthrough trace moved: SHA-256 ${actual}, committed ${expected} (${EXPECTED})")
endif()
