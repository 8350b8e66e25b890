# Runs a validator on a file and fails unless it succeeds and says nothing
# but its success message: hints and notes count as failures.
#   -DCOMMAND=<program;arguments> -DFILE=<file> [-DSUCCESS=<the success line>]
execute_process(COMMAND ${COMMAND} ${FILE}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(said "${out}${err}")
if(DEFINED SUCCESS)
  string(REGEX REPLACE "[^\n]*${SUCCESS}[^\n]*\n?" "" said "${said}")
endif()
string(STRIP "${said}" said)
if(NOT status EQUAL 0 OR NOT said STREQUAL "")
  message(FATAL_ERROR "${COMMAND} ${FILE}: status ${status}\n${out}${err}")
endif()
