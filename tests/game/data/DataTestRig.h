#pragma once
// A fresh game world for one data test: a temporary folder (content root and data folder), the
// game's host with a fixed clock and the boot scene, a preference store in the folder, the log
// lines seen, and the static tables and loader settings reset before and after.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "game/data/ConfigLoader.h"
#include "game/data/DataCfg.h"
#include "game/data/GameCacheData.h"
#include "game/data/bd_const.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/prefs/PlayerPrefs.h"

namespace trilane::test {

class DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "trilane-data-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    base = pattern;
    content = base / "content";
    std::filesystem::create_directories(content);
    engine::Log::SetEcho(false);
    listener = engine::Log::AddListener([this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    bd_const::Reset();
    DataCfg::Reset();
    ConfigLoader::Configure({});
    host = std::make_unique<GameHost>(engine::EngineConfig{540, 960, 1, engine::DateTime{2026, 12, 22, 10, 0, 0, 0}});
    engineInstance = &host->engine();
    prefs = &host->OpenPrefs(base / "data");
    engineInstance->scenes().Register("Boot", 0, nullptr);
    engineInstance->scenes().LoadScene("Boot");
  }

  // The store closed, as a quitting game leaves it, and opened again in `folder` under base.
  void ReopenPrefs(const std::string& folder) {
    host->ClosePrefs();
    prefs = &host->OpenPrefs(base / folder);
  }
  // No engine, no store: the world of code that runs before the game is put together.
  void CloseHost() {
    host.reset();
    engineInstance = nullptr;
    prefs = nullptr;
  }

  void TearDown() override {
    CloseHost();
    ConfigLoader::Configure({});
    bd_const::Reset();
    DataCfg::Reset();
    engine::Log::RemoveListener(listener);
    engine::Log::SetEcho(true);
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
  }

  static void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  GameCacheData* MakeStore() {
    return engine::GameObject::Create("GameCacheData", nullptr)->AddComponent<GameCacheData>();
  }

  bool Logged(const std::string& part) const {
    for (const std::string& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path base, content;
  std::vector<std::string> lines;
  int listener = 0;
  std::unique_ptr<GameHost> host;
  engine::Engine* engineInstance = nullptr;  // the host's
  engine::PlayerPrefs* prefs = nullptr;      // the host's, null once closed
};

}  // namespace trilane::test
