# The panel list: every header under a folder that declares a panel's description (a line
# `static const UIPanelDescription kDescription;` inside the panel's class) becomes one entry of a
# generated source, so adding a panel needs no list kept by hand. Run as
#   cmake -DROOT=<tree> -DFOLDER=<folder under it> -DTEMPLATE=<source.in> -DOUT=<source> -P PanelList.cmake
# The template gets @PANEL_FOLDER@, @PANEL_INCLUDES@ (one #include per panel header) and
# @PANEL_ENTRIES@ (one `Panel<Class>("folder/Class.h"),` line per panel), in the order of the
# headers' paths. Fails, naming the header, on a header declaring a description twice, a
# description outside a class, or two panels of one class name.
cmake_minimum_required(VERSION 3.25)
foreach(arg ROOT FOLDER TEMPLATE OUT)
  if(NOT ${arg})
    message(FATAL_ERROR "usage: cmake -DROOT=<tree> -DFOLDER=<folder> -DTEMPLATE=<source.in> -DOUT=<source> -P PanelList.cmake")
  endif()
endforeach()

file(GLOB_RECURSE headers RELATIVE "${ROOT}" "${ROOT}/${FOLDER}/*.h")
list(SORT headers)

set(declaration "^[ \t]*static[ \t]+const[ \t]+UIPanelDescription[ \t]+kDescription[ \t]*<semicolon>")
# A class being defined: its name, then a base list, a brace or the end of the line (a forward
# declaration ends in a semicolon and is no definition).
set(class_head "^[ \t]*class[ \t]+([A-Za-z_][A-Za-z0-9_]*)([ \t]+final)?[ \t]*(:.*|{.*)?$")

set(faults 0)
set(PANEL_INCLUDES "")
set(PANEL_ENTRIES "")
set(classes)
foreach(header IN LISTS headers)
  file(READ "${ROOT}/${header}" text)
  # One list element per line; the semicolons of the code must not split it further.
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(class "")
  set(panel "")
  foreach(line IN LISTS lines)
    if(line MATCHES "${class_head}")
      set(class "${CMAKE_MATCH_1}")
    elseif(line MATCHES "${declaration}")
      if(NOT panel STREQUAL "")
        message("panel list: ${header} declares a panel's kDescription twice; one panel class per header")
        math(EXPR faults "${faults} + 1")
      elseif(class STREQUAL "")
        message("panel list: ${header} declares kDescription outside a class")
        math(EXPR faults "${faults} + 1")
      else()
        set(panel "${class}")
      endif()
    endif()
  endforeach()
  if(panel STREQUAL "")
    continue()
  endif()
  if(panel IN_LIST classes)
    message("panel list: ${header} declares the panel ${panel}, which another header declares already")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  list(APPEND classes "${panel}")
  string(APPEND PANEL_INCLUDES "#include \"${header}\"\n")
  string(APPEND PANEL_ENTRIES "      Panel<${panel}>(\"${header}\"),\n")
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "panel list: ${faults} fault(s) under ${FOLDER}; no list written")
endif()
set(PANEL_FOLDER "${FOLDER}")
configure_file("${TEMPLATE}" "${OUT}" @ONLY)
# Newer than every header it was made from, so the build does not make it again until one changes.
file(TOUCH "${OUT}")
list(LENGTH classes count)
message(STATUS "panel list: ${count} panel(s) under ${FOLDER}: ${classes}")
