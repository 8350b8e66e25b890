# Puts a preamble before a manual page that help2man wrote:
#   cmake -DPAGE=<page> -DPREAMBLE=<file> -P prepend.cmake
# The preamble declares the page's encoding, which man reads from the first
# line only, so that the UTF-8 of the Russian texts is not taken for another
# encoding, and gives the Cyrillic letters their fallbacks.
file(READ "${PREAMBLE}" preamble)
file(READ "${PAGE}" page)
file(WRITE "${PAGE}" "${preamble}${page}")
