# Regenerates correlations/rounded_math_tables.h into OUT with its generator
# and compares it with the committed header byte for byte.
#   -DPYTHON=<python3> -DGENERATOR=<generate.py> -DHEADER=<committed header> -DOUT=<scratch file>
execute_process(COMMAND "${PYTHON}" "${GENERATOR}" OUTPUT_FILE "${OUT}"
                RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed (${status}):\n${err}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}" "${HEADER}"
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  find_program(DIFF diff)
  if(DIFF)
    execute_process(COMMAND "${DIFF}" -u "${HEADER}" "${OUT}" OUTPUT_VARIABLE d)
    string(SUBSTRING "${d}" 0 4000 d)
    message(STATUS "committed (-) and regenerated (+):\n${d}")
  endif()
  message(FATAL_ERROR "${HEADER} is not what its generator writes: regenerate with "
                      "`python3 tools/math_tables/generate.py > correlations/rounded_math_tables.h`")
endif()
