// Files over the size limit of their kind: refused with a message that names the file and the
// limit, and never at the cost of what else the catalogue serves.
#include "tests/platform/catalog/CatalogTestFolder.h"
#include "tests/support/OversizedFiles.h"

namespace catalog::test {
namespace {

const std::string kConst = "Assets/_Data/Json/bd_const.json";
const std::string kChart = "Assets/_Resources/Level/Song.asset";
constexpr std::uint64_t kMiB = 1024 * 1024;

class LimitTest : public CatalogTestFolder {
 protected:
  void SetUp() override {
    CatalogTestFolder::SetUp();
    Write(content / kConst, "shipped");
    Write(content / kChart, "shipped chart");
    logId = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
      if (level != engine::LogLevel::Info) warnings.push_back(line);
    });
  }
  void TearDown() override {
    engine::Log::RemoveListener(logId);
    CatalogTestFolder::TearDown();
  }

  // Valid JSON, padded with spaces to more than `bytes`.
  static std::string Padded(const std::string& json, std::uint64_t bytes) {
    return json + std::string(bytes + 1 - json.size(), ' ');
  }

  bool Warned(const std::string& a, const std::string& b) const {
    return std::any_of(warnings.begin(), warnings.end(), [&](const std::string& line) {
      return line.find(a) != std::string::npos && line.find(b) != std::string::npos;
    });
  }

  std::string LoadText(const std::string& address) {
    Handle<std::string> handle = catalogue->LoadTextAsync(address);
    PumpUntilDone(handle);
    std::string text = handle.Result() ? *handle.Result() : "(failed: " + handle.Error().message + ")";
    catalogue->Release(handle);
    return text;
  }

  int logId = 0;
  std::vector<std::string> warnings;
};

// One oversized file in a pack costs that file only: the pack's other files are served, and the
// address falls back to the installed content.
TEST_F(LimitTest, AnOversizedPackFileIsLeftOutAndTheInstalledContentServesIt) {
  WritePack("patch", "builtin", 2, {{kConst, "patched"}, {kChart, ""}});
  test_support::WriteSparse(packs / "patch" / kChart, "", 32 * kMiB + 1);
  MakeInitialized();
  EXPECT_TRUE(Warned("Pack \"patch\"", kChart)) << ::testing::PrintToString(warnings);
  EXPECT_TRUE(Warned(kChart, "over the 32 MiB limit for a chart")) << ::testing::PrintToString(warnings);
  EXPECT_EQ(Check(LoadStatus::Succeeded), (std::vector<std::string>{"builtin"}));
  EXPECT_EQ(Update({"builtin"}), LoadStatus::Succeeded);
  EXPECT_EQ(LoadText(kConst), "patched");
  EXPECT_EQ(LoadText(kChart), "shipped chart");
}

// Manifests and the install record are read whole, so they are bounded too; one over its limit
// is refused like a damaged one, even when it is valid JSON.
TEST_F(LimitTest, OversizedManifestsAndInstallRecordsAreRefusedLikeDamagedOnes) {
  Write(content / "catalog.json", Padded("{\"catalog\": \"base\", \"version\": 1, \"addresses\": []}", 4 * kMiB));
  WritePack("huge", "huge", 1, {{"Assets/x.txt", "x"}});
  Write(packs / "huge/catalog.json", Padded("{\"catalog\": \"huge\", \"version\": 1, \"addresses\": [\"Assets/x.txt\"]}", 4 * kMiB));
  WritePack("patch", "builtin", 2, {{kConst, "patched"}});
  Write(packs / "installed.json", Padded("{\"installed\": [{\"catalog\": \"builtin\", \"version\": 2}]}", 1 * kMiB));
  MakeInitialized();
  EXPECT_TRUE(Warned((content / "catalog.json").string(), "over the 4 MiB limit for a catalog manifest"))
      << ::testing::PrintToString(warnings);
  EXPECT_TRUE(Warned("Pack \"huge\"", "over the 4 MiB limit for a catalog manifest"));
  EXPECT_TRUE(Warned("installed.json", "over the 1 MiB limit for a data folder record"));
  // Every file under the root is served (no manifest), the record is read as empty and the
  // oversized pack is not a pack.
  EXPECT_EQ(LoadText(kConst), "shipped");
  EXPECT_EQ(Check(LoadStatus::Succeeded), (std::vector<std::string>{"builtin"}));
}

// A load of a file over its limit fails on the first Pump, without reading it or waiting the
// frames its size would take; so does a decoder's read of another address, and a picture whose
// header claims more pixels than a picture may have.
TEST_F(LimitTest, LoadsOverTheLimitFailAtOnceNamingTheAddressAndTheLimit) {
  test_support::WriteSparse(content / "Assets/big.bin", "", 64 * kMiB + 1);
  Write(content / "Assets/_Resources/Icon/Huge.bmp", test_support::BmpHeader(5000, 5000));
  AssetCatalog& catalog = MakeInitialized();
  Handle<std::vector<std::uint8_t>> big = catalog.LoadBinaryAsync("Assets/big.bin");
  Handle<Picture> huge = catalog.LoadPictureAsync("Assets/_Resources/Icon/Huge.bmp");
  Handle<std::string> reader = catalog.LoadAsync<std::string>(
      kConst, [](const LoadedFile& file, std::string& error) -> std::shared_ptr<std::string> {
        std::vector<std::uint8_t> other;
        LoadError why;
        if (file.readAddress("Assets/big.bin", other, why)) return std::make_shared<std::string>("read it");
        error = why.message;
        return nullptr;
      });
  catalog.Pump();
  ASSERT_TRUE(big.IsDone());
  ASSERT_TRUE(huge.IsDone());
  ASSERT_TRUE(reader.IsDone());
  EXPECT_EQ(big.Status(), LoadStatus::Failed);
  EXPECT_EQ(big.Error().code, ErrorCode::TooLarge);
  EXPECT_NE(big.Error().message.find("Assets/big.bin"), std::string::npos) << big.Error().message;
  EXPECT_NE(big.Error().message.find("over the 64 MiB limit for an asset"), std::string::npos) << big.Error().message;
  EXPECT_EQ(huge.Status(), LoadStatus::Failed);
  EXPECT_NE(huge.Error().message.find("5000 x 5000"), std::string::npos) << huge.Error().message;
  EXPECT_EQ(reader.Status(), LoadStatus::Failed);
  EXPECT_NE(reader.Error().message.find("over the 64 MiB limit for an asset"), std::string::npos)
      << reader.Error().message;
}

// A pack's file is checked again when it is loaded, through the same walk that refuses links: one
// that grew over its limit after the scan fails at once, and so does a decoder's read of it.
TEST_F(LimitTest, APackFileThatGrewOverItsLimitAfterTheScanFailsItsLoadAtOnce) {
  WritePack("patch", "builtin", 2, {{kConst, "patched"}, {kChart, "pack chart"}});
  AssetCatalog& catalog = MakeInitialized();
  EXPECT_EQ(Update({"builtin"}), LoadStatus::Succeeded);
  ASSERT_EQ(LoadText(kChart), "pack chart");
  test_support::WriteSparse(packs / "patch" / kChart, "", 32 * kMiB + 1);

  Handle<std::string> chart = catalog.LoadTextAsync(kChart);
  Handle<std::string> reader = catalog.LoadAsync<std::string>(
      kConst, [](const LoadedFile& file, std::string& error) -> std::shared_ptr<std::string> {
        std::vector<std::uint8_t> other;
        LoadError why;
        if (file.readAddress(kChart, other, why)) return std::make_shared<std::string>("read it");
        error = why.message;
        return nullptr;
      });
  catalog.Pump();
  ASSERT_TRUE(chart.IsDone());
  EXPECT_EQ(chart.Error().code, ErrorCode::TooLarge) << chart.Error().message;
  EXPECT_NE(chart.Error().message.find(kChart), std::string::npos) << chart.Error().message;
  EXPECT_NE(chart.Error().message.find("over the 32 MiB limit for a chart"), std::string::npos)
      << chart.Error().message;
  PumpUntilDone(reader);
  EXPECT_EQ(reader.Status(), LoadStatus::Failed);
  EXPECT_NE(reader.Error().message.find("over the 32 MiB limit for a chart"), std::string::npos)
      << reader.Error().message;
}

}  // namespace
}  // namespace catalog::test
