#pragma once
// A fresh game world for one data test: a temporary folder (content root and data folder), an
// engine with a fixed clock and the boot scene, a preference store in the folder, the log lines
// seen, and the static tables and loader settings reset before and after.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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
    engineInstance = std::make_unique<engine::Engine>(
        engine::EngineConfig{540, 960, 1, engine::DateTime{2026, 12, 22, 10, 0, 0, 0}});
    prefs = std::make_unique<engine::PlayerPrefs>((base / "data").string(),
                                                  [this] { return engineInstance->clock().Now(); });
    engineInstance->scenes().Register("Boot", 0, nullptr);
    engineInstance->scenes().LoadScene("Boot");
  }

  void TearDown() override {
    engineInstance.reset();
    prefs.reset();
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
  // Destroyed engine first: its teardown destroys the store, which may still log.
  std::unique_ptr<engine::PlayerPrefs> prefs;
  std::unique_ptr<engine::Engine> engineInstance;
};

}  // namespace trilane::test
