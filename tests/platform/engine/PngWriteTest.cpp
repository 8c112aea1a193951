#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/engine/render/TextureStore.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

// A screenshot that did not reach the disk must not be reported as written.
TEST(WritePng, SucceedsOnlyWhenEveryByteIsWritten) {
  const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 128};
  test_support::TempFolder dir;
  EXPECT_FALSE(WritePng("/dev/full", 2, 2, rgba));  // opens, refuses every write
  EXPECT_FALSE(WritePng(dir.Path(), 2, 2, rgba));
  EXPECT_FALSE(WritePng(dir.File("none/a.png"), 2, 2, rgba));

  ASSERT_TRUE(WritePng(dir.File("a.png"), 2, 2, rgba));
  std::ifstream in(dir.File("a.png"), std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int w = 0, h = 0;
  std::vector<uint8_t> back;
  std::string error;
  ASSERT_TRUE(DecodePicture(bytes.data(), bytes.size(), w, h, back, error)) << error;
  EXPECT_EQ(back, rgba);
}

}  // namespace
}  // namespace engine
