// The game's host as the program, the rigs and the benchmarks use it: the store's writes reach
// the disk at the end of each frame and when the game is paused, and sound is pulled per frame.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/GameHost.h"
#include "platform/engine/Log.h"
#include "platform/engine/backend/headless/audio/HeadlessAudioDevice.h"
#include "platform/engine/prefs/PlayerPrefs.h"
#include "tests/support/TempFolder.h"

namespace trilane {
namespace {

class GameHostTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetEcho(false); }
  void TearDown() override {
    host_.reset();
    engine::Log::SetEcho(true);
  }
  // What another reader of the data folder finds on disk now.
  std::string OnDisk() const { return OnDisk(folder_.Path()); }
  static std::string OnDisk(const std::string& folder) {
    std::ostringstream out;
    std::string error;
    engine::PlayerPrefs::DumpStore(folder, out, error);
    return out.str();
  }

  test_support::TempFolder folder_;
  std::unique_ptr<GameHost> host_ =
      std::make_unique<GameHost>(engine::EngineConfig{540, 960, 1, engine::DateTime{2026, 12, 22, 10, 0, 0, 0}});
};

TEST_F(GameHostTest, StoreWritesOfAFrameReachTheDiskAtItsEnd) {
  engine::PlayerPrefs& prefs = host_->OpenPrefs(folder_.Path());
  host_->engine().scenes().Register("Boot", 0, nullptr);
  ASSERT_TRUE(host_->StartGame());
  prefs.SetInt("PlayerGold", 40);
  EXPECT_EQ(OnDisk().find("PlayerGold"), std::string::npos);
  host_->engine().RunFrame(1.0 / 60);
  EXPECT_NE(OnDisk().find("PlayerGold"), std::string::npos);
}

TEST_F(GameHostTest, PausingTheGameSavesWithoutWaitingForTheFrame) {
  engine::PlayerPrefs& prefs = host_->OpenPrefs(folder_.Path());
  host_->engine().scenes().Register("Boot", 0, nullptr);
  ASSERT_TRUE(host_->StartGame());
  host_->engine().RunFrame(1.0 / 60);
  prefs.SetInt("PlayerGold", 41);
  host_->engine().SendApplicationPause(true);
  EXPECT_NE(OnDisk().find("PlayerGold"), std::string::npos);
}

TEST_F(GameHostTest, TheStoreClosesAsAQuittingGameDoesAndOpensAgainElsewhere) {
  engine::PlayerPrefs& prefs = host_->OpenPrefs(folder_.Path());
  host_->engine().scenes().Register("Boot", 0, nullptr);
  ASSERT_TRUE(host_->StartGame());
  prefs.SetInt("PlayerGold", 42);
  host_->ClosePrefs();
  EXPECT_EQ(host_->prefs(), nullptr);
  EXPECT_EQ(engine::PlayerPrefs::Instance(), nullptr);
  EXPECT_NE(OnDisk().find("PlayerGold\tint\t42"), std::string::npos) << "closing saves";
  host_->engine().RunFrame(1.0 / 60);  // nothing left to commit at the frame's end, or on a pause
  host_->engine().SendApplicationPause(true);

  test_support::TempFolder other;
  engine::PlayerPrefs& again = host_->OpenPrefs(other.Path());
  EXPECT_EQ(again.GetInt("PlayerGold", 0), 0);
  again.SetInt("PlayerGold", 5);
  host_->engine().SendApplicationPause(false);
  host_->engine().SendApplicationPause(true);
  EXPECT_NE(OnDisk(other.Path()).find("PlayerGold\tint\t5"), std::string::npos) << "a pause saves the new store";
  host_->engine().RunFrame(1.0 / 60);
}

TEST_F(GameHostTest, StartGameFailsWithoutABootScene) { EXPECT_FALSE(host_->StartGame()); }

TEST_F(GameHostTest, PulledSoundAdvancesWithEveryFrame) {
  auto& device = static_cast<engine::HeadlessAudioDevice&>(host_->OpenHeadlessAudio(48000));
  EXPECT_EQ(&host_->OpenHeadlessAudio(48000), &device) << "opened once";
  host_->engine().scenes().Register("Boot", 0, nullptr);
  ASSERT_TRUE(host_->StartGame());
  const auto before = device.FramesMixed();
  for (int i = 0; i < 6; ++i) host_->engine().RunFrame(1.0 / 60);
  EXPECT_EQ(device.FramesMixed() - before, 6 * 800);
}

// Sound closed and opened again (a rig restarting the game) is pulled by the new device alone:
// the closed one, freed with its mixer, is never advanced again.
TEST_F(GameHostTest, AudioOpenedAgainIsPulledOncePerFrameByTheNewDeviceOnly) {
  auto& first = static_cast<engine::HeadlessAudioDevice&>(host_->OpenHeadlessAudio(48000));
  host_->engine().RunFrame(1.0 / 10);
  EXPECT_EQ(first.FramesMixed(), 4800);
  host_->CloseAudio();
  auto& second = static_cast<engine::HeadlessAudioDevice&>(host_->OpenHeadlessAudio(48000));
  for (int i = 0; i < 3; ++i) host_->engine().RunFrame(1.0 / 10);
  EXPECT_EQ(second.FramesMixed(), 3 * 4800);
}

}  // namespace
}  // namespace trilane
