# The layer table (cmake/layers.txt) says which folder may include which. Each library gets an
# include view built from it: a folder in the build tree holding symbolic links to only the source
# folders its layer may see, so that an include against the table fails to compile while every
# include is still written from the root ("platform/engine/Log.h"). The include check
# (ctest -R include_layers) holds every include against the same table.
include(${CMAKE_CURRENT_LIST_DIR}/LayerTable.cmake)
trilane_read_layer_table(${PROJECT_SOURCE_DIR}/cmake/layers.txt)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/cmake/layers.txt)

# trilane_include_view(<out-var> <folder>...)
# The view that shows exactly these source folders (paths from the root), made at configure time
# under build/include-views/ and shared by every target that sees the same folders.
function(trilane_include_view out)
  set(folders ${ARGN})
  list(REMOVE_DUPLICATES folders)
  list(SORT folders)
  set(shown)
  foreach(folder IN LISTS folders)
    set(covered FALSE)
    foreach(other IN LISTS folders)
      string(FIND "${folder}" "${other}/" at)
      if(at EQUAL 0)
        set(covered TRUE)
      endif()
    endforeach()
    if(NOT covered)
      list(APPEND shown ${folder})
    endif()
  endforeach()
  string(JOIN "+" name ${shown})
  string(REPLACE "/" "." name "${name}")
  string(LENGTH "${name}" length)
  if(length GREATER 120)
    string(MD5 name "${name}")
  endif()
  set(view ${CMAKE_BINARY_DIR}/include-views/${name})
  foreach(folder IN LISTS shown)
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
      message(FATAL_ERROR "include view: no source folder ${folder}")
    endif()
    set(link ${view}/${folder})
    set(points_to "")
    if(IS_SYMLINK ${link})
      file(READ_SYMLINK ${link} points_to)
    endif()
    if(NOT points_to STREQUAL "${PROJECT_SOURCE_DIR}/${folder}")
      get_filename_component(parent ${link} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${view} PARENT_SCOPE)
endfunction()

# trilane_layer_view(<out-var> <layer>...)
# The view of folders of the layer table: each layer's folder and every folder it may include.
function(trilane_layer_view out)
  set(folders)
  foreach(layer IN LISTS ARGN)
    if(NOT DEFINED LAYER_IS_${layer})
      message(FATAL_ERROR "${layer} is not a folder of cmake/layers.txt")
    endif()
    list(APPEND folders ${layer} ${LAYER_ALLOWS_${layer}})
  endforeach()
  # A folder listed in the table may have no sources of its own yet (the catch-all "platform").
  set(existing)
  foreach(folder IN LISTS folders)
    if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
      list(APPEND existing ${folder})
    endif()
  endforeach()
  trilane_include_view(view ${existing})
  set(${out} ${view} PARENT_SCOPE)
endfunction()

# trilane_library(<target> [DIR <folder>] [EXCLUDE <subfolder>...] [LAYERS <layer>...]
#                 [PUBLIC <deps>...] [PRIVATE <deps>...])
# A static library made of every .cpp under DIR (default: the calling folder), minus the EXCLUDEd
# subfolders. It sees the view of its LAYERS (default: the table's folder holding DIR) and passes
# that view on to whatever links it. SDL's include path, for example, is known only to the
# backends.
function(trilane_library target)
  cmake_parse_arguments(A "" "DIR" "EXCLUDE;LAYERS;PUBLIC;PRIVATE" ${ARGN})
  if(NOT A_DIR)
    set(A_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT A_LAYERS)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${A_DIR})
    if(DEFINED LAYER_IS_${rel})
      set(A_LAYERS ${rel})
    else()
      trilane_layer_of(${rel}/x A_LAYERS)
      if(A_LAYERS STREQUAL "")
        message(FATAL_ERROR "${target}: ${rel} is in no folder of cmake/layers.txt")
      endif()
    endif()
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp)
  foreach(ex IN LISTS A_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${A_DIR}/${ex}/")
  endforeach()
  trilane_layer_view(view ${A_LAYERS})
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${view})
  target_link_libraries(${target} PUBLIC trilane_flags ${A_PUBLIC} PRIVATE ${A_PRIVATE})
endfunction()

# trilane_test(<name> SOURCES <files>... DEPS <targets>...)
# One GoogleTest program; every TEST becomes a CTest case. Tests run from the build folder with
# TRILANE_SOURCE_DIR and TRILANE_BUILD_DIR in their environment. A test sees tests/ and what its
# DEPS show.
function(trilane_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  trilane_include_view(view tests)
  target_include_directories(${name} PRIVATE ${view})
  target_link_libraries(${name} PRIVATE trilane_flags ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    TRILANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TRILANE_BUILD_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_BINARY_DIR} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TRILANE_SOURCE_DIR=${PROJECT_SOURCE_DIR};TRILANE_BUILD_DIR=${PROJECT_BINARY_DIR}")
endfunction()
