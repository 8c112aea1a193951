# Compiles one source with a target's include path and expects it to fail on exactly one header,
# after every include before it was found:
#   cmake -DCXX=<compiler> -DINCLUDES=<dir>[@@<dir>...] -DSOURCE=<file> -DHEADER=<header>
#         -DROOT=<source tree> -P ExpectIncludeFails.cmake
# The header must exist in the tree, or not finding it would prove nothing.
if(NOT EXISTS ${ROOT}/${HEADER})
  message(FATAL_ERROR "${HEADER} is not in ${ROOT}: point ${SOURCE} at a header that exists")
endif()
string(REPLACE "@@" ";" dirs "${INCLUDES}")
set(flags)
foreach(dir IN LISTS dirs)
  list(APPEND flags -I${dir})
endforeach()
execute_process(
  COMMAND ${CXX} -std=c++20 -fsyntax-only ${flags} ${SOURCE}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "${SOURCE} compiled, but it includes ${HEADER}, which its target may not see")
endif()
string(REPLACE "." "\\." header_regex "${HEADER}")
if(NOT "${out}${err}" MATCHES "${header_regex}: No such file or directory")
  message(FATAL_ERROR "${SOURCE} failed to compile for another reason than not finding ${HEADER}")
endif()
