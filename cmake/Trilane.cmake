# trilane_library(<target> [DIR <folder>] [EXCLUDE <subfolder>...] [PUBLIC <deps>...] [PRIVATE <deps>...])
# A static library made of every .cpp under DIR (default: the calling folder), minus the EXCLUDEd
# subfolders. Headers are included from the project root ("platform/engine/Log.h"), so a target
# reaches another layer's headers only through the libraries it links: SDL's include path, for
# example, is known only to the backends.
function(trilane_library target)
  cmake_parse_arguments(A "" "DIR" "EXCLUDE;PUBLIC;PRIVATE" ${ARGN})
  if(NOT A_DIR)
    set(A_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp)
  foreach(ex IN LISTS A_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${A_DIR}/${ex}/")
  endforeach()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC trilane_flags ${A_PUBLIC} PRIVATE ${A_PRIVATE})
endfunction()

# trilane_test(<name> SOURCES <files>... DEPS <targets>...)
# One GoogleTest program; every TEST becomes a CTest case. Tests run from the build folder with
# TRILANE_SOURCE_DIR and TRILANE_BUILD_DIR in their environment.
function(trilane_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE trilane_flags ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    TRILANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TRILANE_BUILD_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_BINARY_DIR} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TRILANE_SOURCE_DIR=${PROJECT_SOURCE_DIR};TRILANE_BUILD_DIR=${PROJECT_BINARY_DIR}")
endfunction()
