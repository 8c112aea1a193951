# Precompiled headers: the standard library, the JSON reader and, for tests, GoogleTest are parsed
# once per build instead of once per source file. Only headers from outside the project go in, so
# the include views (cmake/layers.txt) still decide which of our folders a file may see.
#
# Two small targets compile the headers, one for the libraries and one for the tests; every library
# and test program reuses theirs (REUSE_FROM). They all get the same flags from trilane_flags, which
# GCC checks (-Winvalid-pch, an error under TRILANE_WERROR) before it uses a precompiled header.
option(TRILANE_PCH "Precompile the standard library, JSON and GoogleTest headers" ON)
if(TRILANE_PCH)
  # GCC 12 reports -Warray-bounds, -Wstringop-overflow and -Wstringop-overread inside libstdc++'s
  # string code once that code comes from a precompiled header rather than a system header (known
  # false positives it otherwise hides), in test files that build strings with operator+.
  list(APPEND TRILANE_TEST_COMPILE_OPTIONS -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()

set(TRILANE_PCH_COMMON
  <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <deque> <filesystem> <fstream> <functional> <map> <memory> <mutex> <optional> <set> <sstream>
  <string> <string_view> <thread> <unordered_map> <unordered_set> <utility> <variant> <vector>
  <nlohmann/json.hpp>)
set(TRILANE_PCH_TESTS ${TRILANE_PCH_COMMON} <gtest/gtest.h> <gmock/gmock.h>)

# trilane_use_pch(<target> LIBRARY|TEST)
function(trilane_use_pch target kind)
  if(NOT TRILANE_PCH)
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM trilane_pch_${kind})
endfunction()

# trilane_pch_owner(LIBRARY|TEST <deps>...)
# The target that compiles the headers of that kind: it has nothing but trilane_flags and the deps
# that show the headers, so that no library's own definitions (kissfft's, SDL's) end up in them.
function(trilane_pch_owner kind)
  set(name trilane_pch_${kind})
  set(source ${CMAKE_BINARY_DIR}/pch/${kind}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Compiles the precompiled headers of ${name}.\n")
  add_library(${name} OBJECT ${source})
  target_link_libraries(${name} PRIVATE trilane_flags ${ARGN})
  if(kind STREQUAL "TEST")
    set(headers ${TRILANE_PCH_TESTS})
  else()
    set(headers ${TRILANE_PCH_COMMON})
  endif()
  set(cxx_headers)
  foreach(header IN LISTS headers)
    list(APPEND cxx_headers "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
  endforeach()
  target_precompile_headers(${name} PRIVATE ${cxx_headers})
  if(kind STREQUAL "TEST")
    target_compile_options(${name} PRIVATE ${TRILANE_TEST_COMPILE_OPTIONS})
  endif()
endfunction()
