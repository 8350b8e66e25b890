# cmake -DSOURCE=<repository> -DCOMMIT=<commit> -DOUT=<folder> -P extract_before.cmake
# Writes the correlations as they were at COMMIT into OUT/correlations/, for
# the side-by-side benchmark (they are compiled in another namespace).
foreach(file steam.h steam.cpp saturation.h saturation.cpp calc_error.h calc_error.cpp)
  execute_process(COMMAND git -C ${SOURCE} show ${COMMIT}:correlations/${file}
                  OUTPUT_FILE ${OUT}/correlations/${file}.new RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "git show ${COMMIT}:correlations/${file} failed")
  endif()
  file(COPY_FILE ${OUT}/correlations/${file}.new ${OUT}/correlations/${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${OUT}/correlations/${file}.new)
endforeach()
