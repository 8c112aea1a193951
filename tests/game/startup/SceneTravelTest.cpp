/*
 * Drives a scene switcher through a real engine holding three one-object scenes, stepping frames
 * by hand until the switch reports it is idle. The fixture loads Boot before it creates the
 * switcher, so each test starts from Boot. Results are read from the start, progress and finish
 * callbacks and from the engine's own scene list.
 */
#include <gtest/gtest.h>

#include "game/startup/SwitchSceneUtility.h"
#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"

namespace trilane {
namespace {

struct SceneTravel : ::testing::Test {
  SceneTravel() {
    auto& scenes = engine.scenes();
    scenes.Register("Boot", 0, [](engine::Scene& s) { s.CreateObject("Launch"); });
    scenes.Register("Game", 1, [](engine::Scene& s) { s.CreateObject("RhythmGameController"); });
    scenes.Register("Other", 2, [](engine::Scene& s) { s.CreateObject("OtherRoot"); });
    scenes.LoadScene("Boot");
    switcher = engine::GameObject::Create("Load", nullptr)->AddComponent<SwitchSceneUtility>();
  }
  void RunUntilIdle() {
    // The cap of 60 frames, one simulated second, makes a switch that never ends fail the checks
    // instead of hanging the run.
    for (int i = 0; i < 60 && switcher->isLoading; ++i) engine.RunFrame(1.0 / 60);
  }
  std::vector<std::string> log;
  engine::Engine engine{engine::EngineConfig{}};
  SwitchSceneUtility* switcher = nullptr;
};

TEST_F(SceneTravel, FromBootKeepsBootAndReportsProgressThenFinishes) {
  std::vector<float> progress;
  switcher->SwitchTo(
      "Game", [&](const std::string& n) { log.push_back("start " + n); },
      [&](const std::string&, float p) { progress.push_back(p); },
      [&](const std::string& n) { log.push_back("finish " + n + " active=" + engine.scenes().activeScene()->name()); });
  // A second switch while one runs is ignored, and the first one's callbacks still run.
  switcher->SwitchTo("Other", [&](const std::string& n) { log.push_back("start " + n); }, nullptr, nullptr);
  RunUntilIdle();
  // The exact match also shows that "start Other" was never logged, and that Game was already
  // active when its finish callback ran.
  EXPECT_EQ(log, (std::vector<std::string>{"start Game", "finish Game active=Game"}));
  ASSERT_FALSE(progress.empty());
  // Equal neighbours pass, so progress may repeat a figure but not fall.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_NE(engine.scenes().GetSceneByName("Boot"), nullptr) << "the boot scene is never unloaded";
  EXPECT_FALSE(switcher->isLoading);
  EXPECT_TRUE(switcher->curName.empty());
}

TEST_F(SceneTravel, FromAnotherSceneUnloadsItBeforeFinish) {
  switcher->SwitchTo("Game", nullptr, nullptr, nullptr);
  RunUntilIdle();
  bool gameGoneAtFinish = false;
  // Looked up inside the callback, because after the frames have run it could no longer be told
  // whether Game went before or after finish.
  switcher->SwitchTo("Other", nullptr, nullptr,
                     [&](const std::string&) { gameGoneAtFinish = engine.scenes().GetSceneByName("Game") == nullptr; });
  RunUntilIdle();
  EXPECT_TRUE(gameGoneAtFinish);
  EXPECT_EQ(engine.scenes().activeScene()->name(), "Other");
  EXPECT_NE(engine.scenes().GetSceneByName("Boot"), nullptr);
}

TEST_F(SceneTravel, UnknownSceneIsGivenUp) {
  switcher->SwitchTo("Nowhere", nullptr, nullptr, nullptr);
  // No frame has run, so the switch must be dropped within the call itself.
  EXPECT_FALSE(switcher->isLoading);
}

}  // namespace
}  // namespace trilane
