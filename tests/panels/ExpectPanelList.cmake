# Writes the panel list of a fixture tree and holds the verdict, the output and the list written
# to what is expected:
#   cmake -DLIST=<PanelList.cmake> -DROOT=<tree> -DOUT=<file> -DTEMPLATE=<source.in> -DEXPECT=pass|fail
#         -DMATCH=<regex>[@@<regex>...] [-DABSENT=<regex>[@@<regex>...]] -P ExpectPanelList.cmake
# Every MATCH must appear in the output and the list together; no ABSENT in either.
file(REMOVE "${OUT}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -DFOLDER=game/ui -DTEMPLATE=${TEMPLATE} -DOUT=${OUT} -P ${LIST}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(written "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" written)
endif()
set(output "${out}${err}${written}")
message("${output}")
if(EXPECT STREQUAL "pass" AND NOT result EQUAL 0)
  message(FATAL_ERROR "the panel list failed on a tree it should take")
elseif(EXPECT STREQUAL "fail" AND (result EQUAL 0 OR EXISTS "${OUT}"))
  message(FATAL_ERROR "the panel list took a tree it should refuse, or wrote a list for it")
endif()
string(REPLACE "@@" ";" matches "${MATCH}")
foreach(match IN LISTS matches)
  if(NOT output MATCHES "${match}")
    message(FATAL_ERROR "the output lacks: ${match}")
  endif()
endforeach()
string(REPLACE "@@" ";" absents "${ABSENT}")
foreach(absent IN LISTS absents)
  if(output MATCHES "${absent}")
    message(FATAL_ERROR "the output has what it must not: ${absent}")
  endif()
endforeach()
