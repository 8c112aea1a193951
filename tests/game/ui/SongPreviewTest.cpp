// The song list's looping preview: a clip loaded through the catalogue off the frame, looped at
// the sound switch's volume, kept sounding on a second tap, replaced by another song, stopped on
// close, and a failed load that changes nothing but the log.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "game/ui/common/SongPreview.h"
#include "platform/catalog/AssetCatalog.h"
#include "platform/engine/backend/headless/audio/WavFileWriter.h"
#include "tests/game/ui/UITestRig.h"
#include "tests/support/LogCapture.h"

namespace trilane::test {
namespace {

namespace fs = std::filesystem;

// Half a minute of a steady tone: long enough to be streamed as the songs are.
void WriteSong(const fs::path& file, float hz) {
  engine::WavFileWriter writer;
  ASSERT_TRUE(writer.Open(file.string(), 22050, 60));
  std::vector<float> block(2 * 22050);
  for (int second = 0; second < 30; ++second) {
    for (int i = 0; i < 22050; ++i)
      block[2 * i] = block[2 * i + 1] = 0.5f * static_cast<float>(std::sin(2 * 3.14159265 * hz * i / 22050));
    writer.Write(block.data(), 22050);
  }
  writer.Close();
}

class SongPreviewTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    fs::path clips = fs::path(folder_.Path()) / "content/Assets/_Resources/MusicClip";
    fs::create_directories(clips);
    // The catalogue serves addresses as they are asked for; the file behind a ".mp3" address may
    // hold any sound the decoder reads.
    WriteSong(clips / "SongA.mp3", 440);
    WriteSong(clips / "SongB.mp3", 660);
    std::vector<char> junk(4000, 'x');
    std::ofstream(clips / "Broken.mp3", std::ios::binary).write(junk.data(), static_cast<std::streamsize>(junk.size()));
    host_->OpenHeadlessAudio(48000);
    catalog::AssetCatalog& assets =
        host_->OpenCatalog(catalog::CatalogSettings{fs::path(folder_.Path()) / "content", {}, 1, 1u << 20});
    assets.InitializeAsync(nullptr);
    Frames(1, 1.0 / 60);
    preview_ = std::make_unique<SongPreview>();
  }
  void TearDown() override {
    preview_.reset();
    UITest::TearDown();
  }
  // Plays `song` and counts the times it says it is ready.
  void Tap(const std::string& song) {
    preview_->Play(song, [this, song] { ++ready_[song]; });
  }
  engine::AudioSource& Source() { return preview_->source(); }
  std::string Playing() { return Source().clip() && Source().isPlaying() ? Source().clip()->name() : std::string(); }

  std::unique_ptr<SongPreview> preview_;
  std::map<std::string, int> ready_;
};

TEST_F(SongPreviewTest, LoadsOffTheFrameThenLoopsAtFullVolume) {
  Tap("SongA");
  EXPECT_TRUE(preview_->IsLoading());
  EXPECT_EQ(Playing(), "") << "the clip lands in a later frame";
  Frames(5, 1.0 / 60);
  EXPECT_FALSE(preview_->IsLoading());
  EXPECT_EQ(Playing(), "SongA");
  EXPECT_TRUE(Source().loop());
  EXPECT_EQ(Source().volume(), 1.0f);
  EXPECT_EQ(ready_["SongA"], 1);
  EXPECT_EQ(preview_->songId(), "SongA");
}

TEST_F(SongPreviewTest, ASecondTapOnTheSameSongKeepsItPlayingWithoutARestart) {
  Tap("SongA");
  Frames(60, 1.0 / 60);
  ASSERT_EQ(Playing(), "SongA");
  const int before = Source().timeSamples();
  ASSERT_GT(before, 22050 / 2);
  Tap("SongA");
  Frames(5, 1.0 / 60);
  EXPECT_EQ(Playing(), "SongA");
  EXPECT_GT(Source().timeSamples(), before) << "the preview went back to its start";
  EXPECT_EQ(ready_["SongA"], 2) << "the second tap's row still hears that its song is ready";
}

TEST_F(SongPreviewTest, AnotherSongReplacesItAndANewerTapCancelsAnOlderLoad) {
  Tap("SongA");
  Frames(30, 1.0 / 60);
  ASSERT_EQ(Playing(), "SongA");
  Tap("SongB");
  Frames(5, 1.0 / 60);
  EXPECT_EQ(Playing(), "SongB");
  EXPECT_LT(Source().timeSamples(), 22050 / 4) << "the new song starts from its beginning";

  Tap("SongA");
  Tap("SongB");  // before A has landed
  Frames(5, 1.0 / 60);
  EXPECT_EQ(Playing(), "SongB");
  EXPECT_EQ(ready_["SongA"], 1) << "the cancelled load never reports";
}

TEST_F(SongPreviewTest, StopSilencesItAndCancelsALoadUnderWay) {
  Tap("SongA");
  Frames(5, 1.0 / 60);
  preview_->Stop();
  EXPECT_EQ(Source().clip(), nullptr);
  EXPECT_FALSE(Source().isPlaying());
  EXPECT_EQ(preview_->songId(), "");

  Tap("SongB");
  preview_->Stop();
  Frames(5, 1.0 / 60);
  EXPECT_EQ(Source().clip(), nullptr) << "a load stopped before it landed still played";
  EXPECT_EQ(ready_["SongB"], 0);
}

TEST_F(SongPreviewTest, AFailedLoadIsLoggedAndChangesNothing) {
  test_support::LogCapture log;
  struct Case {
    const char* song;
    const char* playingBefore;  // null: nothing plays
  };
  for (Case c : {Case{"Broken", nullptr}, Case{"NoSuchSong", nullptr}, Case{"Broken", "SongA"}}) {
    SCOPED_TRACE(c.song);
    preview_->Stop();
    if (c.playingBefore) {
      Tap(c.playingBefore);
      Frames(5, 1.0 / 60);
    }
    Tap(c.song);
    Frames(5, 1.0 / 60);
    EXPECT_EQ(Playing(), c.playingBefore ? c.playingBefore : "");
    EXPECT_EQ(ready_[c.song], 0);
    EXPECT_EQ(preview_->songId(), c.playingBefore ? c.playingBefore : "");
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error, {"SongPreview: the preview of Broken did not load"}), 2);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, {"SongPreview: the preview of NoSuchSong did not load"}), 1);
}

TEST_F(SongPreviewTest, PlaysAtTheSoundSwitchsVolume) {
  GameCacheData* store = MakeStore();
  store->SetVoice(1);  // sound off
  Tap("SongA");
  Frames(5, 1.0 / 60);
  EXPECT_EQ(Playing(), "SongA");
  EXPECT_EQ(Source().volume(), 0.0f);
  store->SetVoice(0);
  Tap("SongB");
  Frames(5, 1.0 / 60);
  EXPECT_EQ(Source().volume(), 1.0f);
}

}  // namespace
}  // namespace trilane::test
