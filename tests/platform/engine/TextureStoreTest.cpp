#include "platform/engine/render/TextureStore.h"

#include <gtest/gtest.h>

#include "tests/support/OversizedFiles.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

// A picture is refused when its header claims more pixels than a picture may have (checked
// before decoding, so a 54-byte file cannot cost 100 MB), or when its file is over the limit or is
// not a file at all.
TEST(TextureStore, PicturesTooLargeForTheirKindAreRefusedBeforeDecoding) {
  test_support::TempFolder folder;
  const std::string header = test_support::BmpHeader(5000, 5000);
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  std::string error;
  EXPECT_FALSE(DecodePicture(reinterpret_cast<const uint8_t*>(header.data()), header.size(), width, height, rgba, error));
  EXPECT_NE(error.find("5000 x 5000"), std::string::npos) << error;
  EXPECT_NE(error.find("over the 64 MiB limit"), std::string::npos) << error;
  EXPECT_TRUE(rgba.empty());

  const std::string big = folder.File("big.png");
  test_support::WriteSparse(big, "\x89PNG", (32ull << 20) + 1);
  struct Case {
    std::string path;
    std::string expect;
  };
  const Case cases[] = {
      {big, big + " is 33554433 bytes, over the 32 MiB limit for a picture"},
      {"/dev/zero", "/dev/zero: it is a device"},
      {folder.Path(), ": it is a folder"},
  };
  TextureStore store;
  for (const Case& c : cases) {
    EXPECT_EQ(store.LoadFile(c.path, error), 0u);
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
  }
  EXPECT_TRUE(store.all().empty());
}

}  // namespace
}  // namespace engine
