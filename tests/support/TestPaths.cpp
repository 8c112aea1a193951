/*
 * Returns two paths fixed by macros when this file is compiled.
 */
#include "tests/support/TestPaths.h"

namespace test_support {

const char* SourceDir() { return TRILANE_TEST_SOURCE_DIR; }
const char* BuildDir() { return TRILANE_TEST_BUILD_DIR; }

}  // namespace test_support
