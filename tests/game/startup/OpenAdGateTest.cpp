// The end of a later launch's start-up screen, as the advert network answers: the screen waits
// for an app-open advert only while one may still come, never longer than the longest wait, and
// reports how long it waited.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/data/store/StoreKeys.h"
#include "game/services/ADUtility.h"
#include "game/startup/GameManager.h"
#include "game/startup/LoadingUIPanel.h"
#include "game/startup/OpenAdGate.h"
#include "platform/ads/AdProvider.h"
#include "platform/ads/SimulatedAdOverlay.h"
#include "platform/engine/ui/Canvas.h"
#include "tests/game/StandInRun.h"
#include "tests/game/services/ServicesRig.h"
#include "tests/support/TestPaths.h"

namespace trilane::test {
namespace {

namespace fs = std::filesystem;

constexpr double kDt = 1.0 / 60;

class OpenAdGateTest : public ServicesTest {
 protected:
  // A later launch (the third) on the advert network of `mode`, whose loads are answered
  // `loadFrames` frames after they are asked.
  void Launch(const std::string& mode, int loadFrames) {
    gate_.reset();
    run_.reset();
    t_ = 0;
    advertShownAfter_ = -1;
    ads_ = mode;
    Start(engine::DateTime{2026, 12, 22, 10, 0, 0, 0}, "");
    UseAdSettings(loadFrames);
    prefs_->SetInt(std::string(keys::LoginTime.name), 2);
    manager_ = engine::GameObject::Create("GameManager", nullptr)->AddComponent<GameManager>();
    engine::GameObject* canvas = engine::GameObject::Create("LoadingCanvas", nullptr);
    canvas->AddComponent<engine::Canvas>();
    loading_ = canvas->AddComponent<LoadingUIPanel>();
    loading_->Build(canvas);
    facade_ = engine::GameObject::Create("ADUtility", nullptr)->AddComponent<ADUtility>();
    run_ = std::make_unique<test_support::StandInRun>();
    gate_ = std::make_unique<OpenAdGate>();
    loading_->ShowInit();
    manager_->RefreshDay();
    facade_->InitAD();
  }
  void TearDown() override {
    gate_.reset();
    run_.reset();
    ServicesTest::TearDown();
  }

  // The shipped advert settings with loads answered `loadFrames` frames after they are asked.
  void UseAdSettings(int loadFrames) {
    const fs::path content = folder_.Path() + "/content";
    fs::create_directories(content);
    std::ifstream in(std::string(TRILANE_SOURCE_DIR) + "/content/AdSettings.json");
    nlohmann::json settings = nlohmann::json::parse(in);
    settings["ADUtility"]["loadFrames"] = loadFrames;
    std::ofstream(content / "AdSettings.json") << settings.dump();
    GameServices::Options options;
    options.dataDir = folder_.Path();
    options.contentDir = content.string();
    options.ads = ads_;
    services_.reset();
    services_ = std::make_unique<GameServices>(options);
  }

  // Frames as the level runner plays them: the run's frame begins, then the engine's.
  void Frame() {
    run_->frameBegins.Emit();
    engine_->RunFrame(kDt);
    t_ += kDt;
  }
  // The song is ready `afterFrames` frames into the launch; then frames run until the start-up
  // loading is over or `limit` seconds have passed. Returns the seconds from the song's readiness
  // to the screen's end (negative when it did not end).
  double SongReadyAfter(int afterFrames, double limit) {
    for (int i = 0; i < afterFrames; ++i) Frame();
    loading_->HideInit();
    loading_->Show(false);
    const double readyAt = t_;
    run_->songReady.Emit();
    while (t_ - readyAt < limit && StartupScreenUp()) {
      if (ads::SimulatedAdOverlay* advert = services_->adProvider().showing()) {
        advertShownAfter_ = t_ - readyAt;
        advert->Close();
      }
      Frame();
    }
    return StartupScreenUp() ? -1 : t_ - readyAt;
  }
  bool StartupScreenUp() const { return loading_->IsInitLoading || loading_->isShown(); }
  // The last "Waiting" loading report's seconds; -1 when none was sent.
  int WaitReported() const {
    int seconds = -1;
    for (const nlohmann::json& r : services_test::RecordsOf(Records(), "track", "Loading"))
      if (r["properties"]["Ctype"] == "Waiting") seconds = r["properties"]["duration"];
    return seconds;
  }

  GameManager* manager_ = nullptr;
  LoadingUIPanel* loading_ = nullptr;
  ADUtility* facade_ = nullptr;
  std::unique_ptr<test_support::StandInRun> run_;
  std::unique_ptr<OpenAdGate> gate_;
  double t_ = 0;
  double advertShownAfter_ = -1;
};

// No advert can come: the network had no fill, or failed. The screen goes as soon as that is
// known, whether the answer came before the song was ready or after it.
TEST_F(OpenAdGateTest, TheScreenGoesAsSoonAsNoAdvertCanCome) {
  struct Case {
    const char* mode;
    int songReadyAfterFrames;
    double goneBy;  // seconds after the song is ready
    int reported;
  };
  // The SDK answers its start 2 frames after InitAD and a load 3 frames after it is asked.
  const Case cases[] = {
      {"nofill", 20, 2 * kDt, 0},
      {"fail", 20, 2 * kDt, 0},
      {"nofill", 1, 6 * kDt, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + ", song ready after " + std::to_string(c.songReadyAfterFrames) + " frames");
    Launch(c.mode, 3);
    const double gone = SongReadyAfter(c.songReadyAfterFrames, 10);
    ASSERT_GE(gone, 0) << "the start-up screen never went";
    EXPECT_LE(gone, c.goneBy + 1e-6);
    EXPECT_LT(advertShownAfter_, 0);
    EXPECT_EQ(WaitReported(), c.reported);
  }
}

// An advert still on its way is waited for and shown once it is loaded; one that takes longer
// than the longest wait is not waited for past it.
TEST_F(OpenAdGateTest, AnAdvertOnItsWayIsWaitedForUpToTheLongestWait) {
  Launch("fill", 90);  // loaded 1.5 s after it is asked
  ASSERT_GE(SongReadyAfter(1, 10), 0);
  EXPECT_NEAR(advertShownAfter_, 1.5, 4 * kDt);
  EXPECT_EQ(WaitReported(), 2);

  Launch("fill", 600);  // 10 s
  const double gone = SongReadyAfter(1, 10);
  EXPECT_NEAR(gone, LoadingUIPanel::kOpenAdWaitSeconds, 3 * kDt);
  EXPECT_LT(advertShownAfter_, 0);
  EXPECT_EQ(WaitReported(), static_cast<int>(LoadingUIPanel::kOpenAdWaitSeconds));
}

}  // namespace
}  // namespace trilane::test
