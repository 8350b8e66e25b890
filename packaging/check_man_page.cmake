# Renders a manual page as man shows it, in the C locale (ASCII) and in
# C.UTF-8, and checks what a reader sees:
#   cmake -DMAN=<man> -DPAGE=<page.1.gz> -DASCII=<text> -DUTF8=<text> -P check_man_page.cmake
# ASCII and UTF8 are texts that the rendering in that locale must hold (the
# Russian words transliterated, and as written); in neither does the
# copyright run into the licence.
foreach(locale C C.UTF-8)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=${locale} MANWIDTH=200 MAN_DISABLE_SECCOMP=1
            ${MAN} -l ${PAGE}
    RESULT_VARIABLE status OUTPUT_VARIABLE shown ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "man -l ${PAGE} in ${locale}: status ${status}\n${errors}")
  endif()
  if(locale STREQUAL "C")
    set(expected "${ASCII}")
  else()
    set(expected "${UTF8}")
  endif()
  string(FIND "${shown}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "man -l ${PAGE} in ${locale} does not show \"${expected}\":\n${shown}")
  endif()
  if(shown MATCHES "developers +License")
    message(FATAL_ERROR "man -l ${PAGE} in ${locale}: the copyright runs into the licence")
  endif()
endforeach()
