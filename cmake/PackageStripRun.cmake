# Run by CPack once the package's files are staged: takes from the program
# what Debian's own packaging strips besides the symbols, the compilers'
# version notes (.comment, .note), which nothing reads at run time.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_DIRECTORY}/*/games/wrenchworks")
if(NOT programs)
  message(FATAL_ERROR "No games/wrenchworks under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${program}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "strip ${program} failed: ${failed}")
  endif()
endforeach()
