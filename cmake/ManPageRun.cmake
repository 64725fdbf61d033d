# Writes OUT (wrenchworks.6.gz) from `EXE --man-page DATE`; fails the build when
# the game cannot produce it.
get_filename_component(dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
string(REGEX REPLACE "\\.gz$" "" page "${OUT}")
execute_process(COMMAND "${EXE}" --man-page "${DATE}" OUTPUT_FILE "${page}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${EXE} --man-page failed: ${failed}")
endif()
# -n: no name or time stamp inside, so the same page gives the same bytes.
execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip of ${page} failed: ${failed}")
endif()
