#pragma once
// A game world for the service facades: a fresh data folder, the game's host (an engine at a
// chosen moment with an empty boot scene, the preference store committed at each frame's end), the desktop services (GameServices, with the shipped
// content's AdSettings.json), a save store over a small level table, and the facades' static
// state reset before and after.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameHost.h"
#include "game/data/DataCfg.h"
#include "game/data/GameCacheData.h"
#include "game/services/AnalyticsUtility.h"
#include "game/services/AndroidNotificationSender.h"
#include "game/services/CrashReportUtility.h"
#include "game/services/GameServices.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/prefs/PlayerPrefs.h"
#include "tests/platform/analytics/ServiceTestSupport.h"
#include "tests/support/TestPaths.h"

namespace trilane::test {

class ServicesTest : public ::testing::Test {
 protected:
  void TearDown() override { Stop(); }

  // One run of the game at `now`: engine, store and services (after any run before it ended).
  void Start(engine::DateTime now, const std::string& openedFromNotification) {
    Stop();
    AnalyticsUtility::Reset();
    AndroidNotificationSender::Reset();
    CrashReportUtility::Reset();
    DataCfg::Reset();
    for (auto [id, path] : {std::pair{1, "CoffinDanceMeme"}, std::pair{35, "NeonDrift"}, std::pair{33, "LowTide"}}) {
      datatable_level row;
      row.id = id;
      row.musicPath = path;
      row.scene = "Level";
      DataCfg::datatable_levels[id] = row;
    }
    host_ = std::make_unique<GameHost>(engine::EngineConfig{540, 960, 1, now});
    engine_ = &host_->engine();
    prefs_ = &host_->OpenPrefs(folder_.Path());
    engine_->scenes().Register("Boot", 0, nullptr);
    ASSERT_TRUE(host_->StartGame());
    GameServices::Options options;
    options.dataDir = folder_.Path();
    options.contentDir = std::string(TRILANE_SOURCE_DIR) + "/content";
    options.ads = ads_;
    options.openedFromNotification = openedFromNotification;
    services_ = std::make_unique<GameServices>(options);
    store_ = engine::GameObject::Create("GameCacheData", nullptr)->AddComponent<GameCacheData>();
    store_->InitData();
  }

  void Stop() {
    host_.reset();
    engine_ = nullptr;
    prefs_ = nullptr;
    services_.reset();
    store_ = nullptr;
  }

  void Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(dt);
  }

  std::vector<nlohmann::json> Records() const { return services_test::ReadRecords(folder_.File("analytics.jsonl")); }
  // The last record of that kind and event (null when there is none).
  nlohmann::json Last(const std::string& kind, const std::string& event) const {
    auto all = services_test::RecordsOf(Records(), kind, event);
    return all.empty() ? nlohmann::json() : all.back();
  }

  services_test::TempFolder folder_;
  services_test::LogCapture log_;
  std::string ads_ = "fill";
  std::unique_ptr<GameHost> host_;
  engine::Engine* engine_ = nullptr;
  engine::PlayerPrefs* prefs_ = nullptr;
  std::unique_ptr<GameServices> services_;
  GameCacheData* store_ = nullptr;
};

}  // namespace trilane::test
