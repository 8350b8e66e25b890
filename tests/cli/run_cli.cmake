# Runs steamcalc-cli (or the window program) once and checks its exit status
# and output.
#   -DCLI=<program> -DARGS=<arguments separated by |> -DEXPECT_EXIT=<status>
#   [-DEXPECT_STDOUT=<regular expression that stdout must match>]
# A usage error (status 2) must print nothing on stdout and exactly one line
# on stderr, starting with the program's name.
string(REPLACE "|" ";" args "${ARGS}")
get_filename_component(program "${CLI}" NAME)
execute_process(COMMAND ${CLI} ${args}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL EXPECT_EXIT)
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECT_EXIT}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(EXPECT_EXIT STREQUAL "2")
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "a usage error printed on stdout:\n${out}")
  endif()
  string(REGEX MATCHALL "\n" breaks "${err}")
  list(LENGTH breaks nbreaks)
  if(NOT nbreaks EQUAL 1 OR NOT err MATCHES "^${program}: .+\n$")
    message(FATAL_ERROR "expected one line on stderr, got:\n${err}")
  endif()
endif()
if(DEFINED EXPECT_STDOUT AND NOT out MATCHES "${EXPECT_STDOUT}")
  message(FATAL_ERROR "stdout does not match '${EXPECT_STDOUT}':\n${out}")
endif()
