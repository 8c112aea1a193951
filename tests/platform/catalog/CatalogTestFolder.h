#pragma once
// A fresh temporary folder for one test, removed afterwards, with helpers to lay out content and
// packs, and a catalogue built over it that the test pumps by hand.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/catalog/AssetCatalog.h"
#include "platform/engine/Log.h"

namespace catalog::test {

class CatalogTestFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "trilane-catalog-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    base = pattern;
    content = base / "content";
    packs = base / "data" / "packs";
    std::filesystem::create_directories(content);
    engine::Log::SetEcho(false);
  }

  void TearDown() override {
    catalogue.reset();
    engine::Log::SetEcho(true);
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
  }

  static void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  void WritePack(const std::string& folder, const std::string& catalogName, int version,
                 const std::vector<std::pair<std::string, std::string>>& files) {
    std::string list;
    for (const auto& [address, bytes] : files) {
      Write(packs / folder / address, bytes);
      list += (list.empty() ? "\"" : ", \"") + address + "\"";
    }
    Write(packs / folder / "catalog.json", "{\"catalog\": \"" + catalogName + "\", \"version\": " +
                                               std::to_string(version) + ", \"addresses\": [" + list + "]}");
  }

  AssetCatalog& Make() { return MakeWith(1u << 20, 2); }

  AssetCatalog& MakeWith(std::uint64_t bytesPerFrame, int threads) {
    catalogue.reset();
    catalogue = std::make_unique<AssetCatalog>(CatalogSettings{content, packs, threads, bytesPerFrame});
    return *catalogue;
  }

  static constexpr int kMaxFrames = 100;

  // Pumps until the handle is done, at most kMaxFrames times; returns the Pumps it took.
  int PumpUntilDone(const OperationHandle& handle) {
    const int maxFrames = kMaxFrames;
    int frames = 0;
    while (!handle.IsDone() && frames < maxFrames) {
      catalogue->Pump();
      ++frames;
    }
    EXPECT_TRUE(handle.IsDone()) << "still not done after " << maxFrames << " frames: " << handle.Address();
    return frames;
  }

  AssetCatalog& MakeInitialized() {
    AssetCatalog& made = Make();
    PumpUntilDone(made.InitializeAsync(nullptr));
    return made;
  }

  // Runs a check for catalog updates to its end: the catalogs it found, none when it failed.
  std::vector<std::string> Check(LoadStatus expected) {
    Handle<std::vector<std::string>> handle = catalogue->CheckForCatalogUpdates(nullptr);
    PumpUntilDone(handle);
    EXPECT_EQ(handle.Status(), expected) << handle.Error().message;
    std::vector<std::string> names = handle.Result() ? *handle.Result() : std::vector<std::string>{};
    catalogue->Release(handle);
    return names;
  }

  // Runs an update of the named catalogs to its end; how it ended.
  LoadStatus Update(std::vector<std::string> names) {
    Handle<std::vector<std::string>> handle = catalogue->UpdateCatalogs(std::move(names), nullptr);
    PumpUntilDone(handle);
    LoadStatus status = handle.Status();
    catalogue->Release(handle);
    return status;
  }

  std::filesystem::path base;
  std::filesystem::path content;
  std::filesystem::path packs;
  std::unique_ptr<AssetCatalog> catalogue;
};

}  // namespace catalog::test
