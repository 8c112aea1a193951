#pragma once

// Where this build's sources and build folder are, for the tests and benchmarks that read shipped
// content or built pictures. The paths are compiled into one small library, not into every test
// file, so that a test file compiles to the same object in any checkout and the compiler cache
// shares it between clones.
namespace test_support {

const char* SourceDir();
const char* BuildDir();

}  // namespace test_support

#define TRILANE_SOURCE_DIR (::test_support::SourceDir())
#define TRILANE_BUILD_DIR (::test_support::BuildDir())
