# The panel list: every header under a folder that declares a panel's description (a line
# `static const UIPanelDescription kDescription;` inside the panel's class) becomes one entry of a
# generated source, so adding a panel needs no list kept by hand. Run as
#   cmake -DROOT=<tree> -DFOLDER=<folder under it> -DTEMPLATE=<source.in> -DOUT=<source> -P PanelList.cmake
# The template gets @PANEL_FOLDER@, @PANEL_INCLUDES@ (one #include per panel header) and
# @PANEL_ENTRIES@ (one `Panel<Class>("folder/Class.h"),` line per panel), in the order of the
# headers' paths. Only a class at namespace level is a panel: braces are counted, so a class
# nested in another (or in a function) never takes the entry. Fails, naming the header, on a
# header declaring a description twice, a description outside a class or in a nested class, a
# code line naming `UIPanelDescription kDescription` in any other form (it would be left out
# unseen), or two panels of one class name.
cmake_minimum_required(VERSION 3.25)
foreach(arg ROOT FOLDER TEMPLATE OUT)
  if(NOT ${arg})
    message(FATAL_ERROR "usage: cmake -DROOT=<tree> -DFOLDER=<folder> -DTEMPLATE=<source.in> -DOUT=<source> -P PanelList.cmake")
  endif()
endforeach()

file(GLOB_RECURSE headers RELATIVE "${ROOT}" "${ROOT}/${FOLDER}/*.h")
list(SORT headers)

set(declaration "^[ \t]*static[ \t]+const[ \t]+UIPanelDescription[ \t]+kDescription[ \t]*<semicolon>")
# Any mention of the description's declaration, read or not.
set(mention "UIPanelDescription[ \t]+kDescription([^A-Za-z0-9_]|$)")
# A class being defined: its name, then a base list, a brace or the end of the line (a forward
# declaration ends in a semicolon and is no definition). Its body is the next brace opened.
set(class_head "^[ \t]*class[ \t]+([A-Za-z_][A-Za-z0-9_]*)([ \t]+final)?[ \t]*(:.*|{.*)?$")
set(namespace_head "^[ \t]*(inline[ \t]+)?namespace([ \t]+[A-Za-z_][A-Za-z0-9_:]*)?[ \t]*({.*)?$")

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
  # The open braces, innermost last: n for a namespace, c for a class, o for any other block.
  set(open_braces "")
  set(opening "o")      # what the next brace opens
  set(class "")         # the namespace-level class whose body is open
  set(class_depth 0)    # the brace depth of that body
  set(pending_class "")
  set(panel "")
  foreach(line IN LISTS lines)
    # Comments name the declaration freely; only code counts.
    string(REGEX REPLACE "//.*$" "" line "${line}")
    if(line MATCHES "^[ \t]*(/?\\*)")
      continue()
    endif()
    if(line MATCHES "${class_head}")
      set(opening "c")
      set(pending_class "${CMAKE_MATCH_1}")
    elseif(line MATCHES "${namespace_head}")
      set(opening "n")
    endif()
    list(LENGTH open_braces depth)
    if(line MATCHES "${declaration}")
      if(NOT panel STREQUAL "")
        message("panel list: ${header} declares a panel's kDescription twice; one panel class per header")
        math(EXPR faults "${faults} + 1")
      elseif(class STREQUAL "")
        message("panel list: ${header} declares kDescription outside a class")
        math(EXPR faults "${faults} + 1")
      elseif(NOT depth EQUAL class_depth)
        message("panel list: ${header} declares kDescription in a class nested in ${class}; a panel class stands at namespace level")
        math(EXPR faults "${faults} + 1")
      else()
        set(panel "${class}")
      endif()
    elseif(line MATCHES "${mention}")
      message("panel list: ${header} names kDescription in a declaration the list cannot read; write it `static const UIPanelDescription kDescription;`")
      math(EXPR faults "${faults} + 1")
    endif()
    string(REGEX MATCHALL "[{}]" braces "${line}")
    foreach(brace IN LISTS braces)
      if(brace STREQUAL "{")
        list(APPEND open_braces "${opening}")
        list(LENGTH open_braces depth)
        if(opening STREQUAL "c" AND class STREQUAL "")
          # A class counts only when every brace around it opens a namespace.
          set(around "${open_braces}")
          list(REMOVE_ITEM around "n")
          list(LENGTH around not_namespaces)
          if(not_namespaces EQUAL 1)
            set(class "${pending_class}")
            set(class_depth ${depth})
          endif()
        endif()
        set(opening "o")
      elseif(depth GREATER 0)
        if(depth EQUAL class_depth)
          set(class "")
          set(class_depth 0)
        endif()
        list(POP_BACK open_braces)
        list(LENGTH open_braces depth)
      endif()
    endforeach()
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
