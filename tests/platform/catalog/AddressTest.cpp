/*
 * Checks which addresses the catalogue serves and how it refuses the others. The fixture puts
 * files both inside and outside the content root and joins them with symbolic links, then each
 * test requests an address and pumps the catalogue until the handle is done. A malformed address,
 * a link that leaves the root and a file that is not there each have their own error code.
 */
#include <unistd.h>

#include "tests/platform/catalog/CatalogTestFolder.h"

namespace catalog::test {
namespace {

class AddressTest : public CatalogTestFolder {
 protected:
  void SetUp() override {
    // Must come first: it creates the temporary folder and sets `base` and `content`, which the
    // lines below build on.
    CatalogTestFolder::SetUp();
    Write(content / "Assets/_Data/Json/bd_const.json", "{}");
    Write(base / "secret.txt", "outside");
    Write(base / "elsewhere/inner.txt", "outside too");
    std::filesystem::create_symlink(base / "secret.txt", content / "Assets/link_out.txt");
    // A relative link is resolved from its own folder, so three steps up from content/Assets/_Data
    // lead to `base`, just outside the root.
    std::filesystem::create_symlink("../../../secret.txt", content / "Assets/_Data/relative_out.txt");
    std::filesystem::create_symlink(base / "elsewhere", content / "Assets/dir_out");
    std::filesystem::create_symlink("Json/bd_const.json", content / "Assets/_Data/inside_link.json");
  }
};

struct RefusedCase {
  std::string address;
  ErrorCode code;
};

TEST_F(AddressTest, RefusedAddressesFailWithTheirCodeAndNameTheAddress) {
  // The explicit length keeps the NUL and what follows it; without it the string would end at
  // "Assets/a".
  const std::string withNul("Assets/a\0b.json", 15);
  // "Assets/_Data/.." would stay inside the root and is refused all the same. A missing file
  // behind an outward link gives OutsideRoot, not NotFound, so the answer does not tell what
  // exists out there. A folder counts as NotFound.
  const std::vector<RefusedCase> cases = {
      {"", ErrorCode::InvalidAddress},
      {"/etc/passwd", ErrorCode::InvalidAddress},
      {(base / "secret.txt").string(), ErrorCode::InvalidAddress},
      {"../secret.txt", ErrorCode::InvalidAddress},
      {"Assets/../../secret.txt", ErrorCode::InvalidAddress},
      {"Assets/_Data/..", ErrorCode::InvalidAddress},
      {"Assets\\_Data\\Json\\bd_const.json", ErrorCode::InvalidAddress},
      {withNul, ErrorCode::InvalidAddress},
      {"Assets//_Data/Json/bd_const.json", ErrorCode::InvalidAddress},
      {"Assets/./_Data/Json/bd_const.json", ErrorCode::InvalidAddress},
      {"Assets/_Data/Json/", ErrorCode::InvalidAddress},
      {"Assets/link_out.txt", ErrorCode::OutsideRoot},
      {"Assets/_Data/relative_out.txt", ErrorCode::OutsideRoot},
      {"Assets/dir_out/inner.txt", ErrorCode::OutsideRoot},
      {"Assets/dir_out/missing.txt", ErrorCode::OutsideRoot},
      {"Assets/_Data/Json", ErrorCode::NotFound},
      {"Assets/_Data/Json/missing.json", ErrorCode::NotFound},
  };
  AssetCatalog& catalog = MakeInitialized();
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE("address: " + c.address);
    Handle<std::string> handle = catalog.LoadTextAsync(c.address);
    std::vector<LoadError> failures;
    // Collects every call, so the size check below also catches a failure reported twice.
    handle.OnFailed([&](const LoadError& error) { failures.push_back(error); });
    PumpUntilDone(handle);
    EXPECT_EQ(handle.Status(), LoadStatus::Failed);
    EXPECT_EQ(handle.Result(), nullptr);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(ToText(failures[0].code), ToText(c.code)) << failures[0].message;
    EXPECT_EQ(failures[0].address, c.address);
    // An empty string is found in any message, so searching for it would prove nothing, and the
    // address with a NUL is left out of the search too.
    if (!c.address.empty() && c.address != withNul) {
      EXPECT_NE(failures[0].message.find(c.address), std::string::npos) << failures[0].message;
    }
  }
}

TEST_F(AddressTest, SymlinkThatStaysInsideTheRootIsServed) {
  AssetCatalog& catalog = MakeInitialized();
  Handle<std::string> handle = catalog.LoadTextAsync("Assets/_Data/inside_link.json");
  PumpUntilDone(handle);
  ASSERT_EQ(handle.Status(), LoadStatus::Succeeded) << handle.Error().message;
  EXPECT_EQ(*handle.Result(), "{}");
}

TEST_F(AddressTest, DownloadSizeOfARefusedAddressFailsWithZero) {
  AssetCatalog& catalog = MakeInitialized();
  // Starts at a value other than zero, so the final check shows that the callback really ran and
  // reported 0 despite the failure.
  std::uint64_t reported = 99;
  Handle<std::uint64_t> handle = catalog.GetDownloadSizeAsync("../secret.txt", [&](std::uint64_t b) { reported = b; });
  PumpUntilDone(handle);
  EXPECT_EQ(handle.Status(), LoadStatus::Failed);
  EXPECT_EQ(handle.Error().code, ErrorCode::InvalidAddress);
  EXPECT_EQ(reported, 0u);
}

}  // namespace
}  // namespace catalog::test
