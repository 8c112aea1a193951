# Runs the include check on a fixture tree and holds its verdict and output to what is expected:
#   cmake -DCHECK=<CheckLayers.cmake> -DROOT=<tree> -DTABLE=<table> -DEXPECT=pass|fail
#         -DMATCH=<regex>[@@<regex>...] -P ExpectLayerCheck.cmake
# Every MATCH must appear in the check's output.
execute_process(
  COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -DTABLE=${TABLE} -P ${CHECK}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(output "${out}${err}")
message("${output}")
if(EXPECT STREQUAL "pass" AND NOT result EQUAL 0)
  message(FATAL_ERROR "the check failed on a tree it should pass")
elseif(EXPECT STREQUAL "fail" AND result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree it should fail")
endif()
string(REPLACE "@@" ";" matches "${MATCH}")
foreach(match IN LISTS matches)
  if(NOT output MATCHES "${match}")
    message(FATAL_ERROR "the check's output lacks: ${match}")
  endif()
endforeach()
