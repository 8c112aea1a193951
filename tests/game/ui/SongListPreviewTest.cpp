// The song list's preview as the player meets it on the rows: a row's preview button loads and
// loops that song through the list's own source, with the sound wave following it and the row's
// loading indicator up until it sounds; another row replaces it; closing stops it; the home
// screen's Play and the results screen put the wave away.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/data/GameCacheData.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/common/RawWaveImage.h"
#include "game/ui/common/SongPreview.h"
#include "game/ui/common/SoundWaveUI.h"
#include "game/ui/home/CellViewRow.h"
#include "game/ui/home/GoldUIPanel.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/home/MultipleCellTypes.h"
#include "game/ui/home/NewMusicListUIPanel.h"
#include "game/ui/level/SettlementUIPanel.h"
#include "platform/catalog/AssetCatalog.h"
#include "platform/engine/backend/headless/audio/WavFileWriter.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "tests/game/ui/UITestRig.h"
#include "tests/game/StandInRun.h"

namespace trilane::test {
namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60;
// A tone the sound wave shows: spectrum bin 40 of 128 at 48 kHz, which drives the wave's bar 8.
constexpr float kWaveTone = 7500;
constexpr size_t kWaveBar = 8;

// Ten seconds of a steady tone, written where the catalogue looks for a song's clip.
void WriteSong(const fs::path& file, float hz) {
  engine::WavFileWriter writer;
  ASSERT_TRUE(writer.Open(file.string(), 22050, 60));
  std::vector<float> block(2 * 22050);
  for (int second = 0; second < 10; ++second) {
    for (int i = 0; i < 22050; ++i)
      block[2 * i] = block[2 * i + 1] = 0.5f * static_cast<float>(std::sin(2 * 3.14159265 * hz * i / 22050));
    writer.Write(block.data(), 22050);
  }
  writer.Close();
}

class SongListPreview : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    fs::path clips = fs::path(folder_.Path()) / "content/Assets/_Resources/MusicClip";
    fs::create_directories(clips);
    WriteSong(clips / "Alpha.mp3", 440);
    WriteSong(clips / "Beta.mp3", 660);
    WriteSong(clips / "Gamma.mp3", kWaveTone);
    host_->OpenHeadlessAudio(48000);
    catalog::AssetCatalog& assets =
        host_->OpenCatalog(catalog::CatalogSettings{fs::path(folder_.Path()) / "content", {}, 1, 1u << 20});
    assets.InitializeAsync(nullptr);
    cache_ = MakeStore();
    int32_t id = 1;
    for (const char* path : {"Alpha", "Beta", "Gamma"}) {
      datatable_level row;
      row.id = id;
      row.group = 1;
      row.musicPath = path;
      row.musicName = path;
      row.newSortId = id++;
      cache_->musicInfoDic[row.group].push_back(row);
      cache_->allMusicInfoItmes.push_back(row);
    }
    root_ = MakeRoot();
    ASSERT_NE(root_, nullptr);
    list_ = root_->GetNewMusicListUIPanel();
    ASSERT_NE(list_, nullptr);
    Frames(1, kFrame);
  }
  void Open() {
    list_->Show();
    Frames(2, kFrame);
  }
  CellViewRow* RowOf(const std::string& path) {
    for (CellViewRow* row : list_->multipleCellTypes->Rows())
      if (row->gameObject()->activeInHierarchy() && row->musicID == path) return row;
    return nullptr;
  }
  const RowData& DataOf(const std::string& path) {
    for (const RowData& d : list_->multipleCellTypes->shownPage())
      if (d.id == path) return d;
    ADD_FAILURE() << "no row data for " << path;
    return list_->multipleCellTypes->shownPage().front();
  }
  engine::AudioSource& Source() { return list_->preview().source(); }
  std::string Playing() { return Source().clip() && Source().isPlaying() ? Source().clip()->name() : std::string(); }
  SoundWaveUI* Wave() { return root_->Existing<SoundWaveUI>(); }
  static bool On(engine::GameObject* o) { return o && o->activeSelf(); }
  static bool On(engine::Button* b) { return b && b->gameObject()->activeSelf(); }

  GameCacheData* cache_ = nullptr;
  InternalUIRootUIPanel* root_ = nullptr;
  NewMusicListUIPanel* list_ = nullptr;
  test_support::StandInRun run_;
};

TEST_F(SongListPreview, ARowsPreviewLoopsThroughTheListsSourceUntilAnotherRowReplacesItOrTheListCloses) {
  Open();
  ASSERT_NE(Wave(), nullptr) << "opening the list shows the sound wave";
  EXPECT_TRUE(Wave()->gameObject()->activeSelf());
  EXPECT_EQ(Wave()->audioSource(), &Source());

  CellViewRow* alpha = RowOf("Alpha");
  ASSERT_NE(alpha, nullptr);
  ASSERT_TRUE(On(alpha->musicPlayButton));
  alpha->musicPlayButton->onClick.Invoke();
  EXPECT_TRUE(On(alpha->goLoadAniamtor)) << "the row shows it is loading";
  EXPECT_EQ(cache_->selectedMusicItmeID, "Alpha");
  EXPECT_TRUE(On(alpha->goSelect));
  EXPECT_FALSE(On(alpha->musicPlayButton));
  Frames(5, kFrame);
  EXPECT_EQ(Playing(), "Alpha");
  EXPECT_TRUE(Source().loop());
  EXPECT_FALSE(On(alpha->goLoadAniamtor)) << "the indicator goes once the song sounds";

  // A second tap on the same row (from code; its button is hidden now) does not restart it.
  Frames(30, kFrame);
  const int before = Source().timeSamples();
  alpha->MusicPlayButtonClick();
  Frames(5, kFrame);
  EXPECT_EQ(Playing(), "Alpha");
  EXPECT_GT(Source().timeSamples(), before);

  CellViewRow* beta = RowOf("Beta");
  ASSERT_NE(beta, nullptr);
  beta->musicPlayButton->onClick.Invoke();
  EXPECT_FALSE(On(alpha->goSelect)) << "every row's preview look follows the new choice";
  EXPECT_TRUE(On(alpha->musicPlayButton));
  Frames(5, kFrame);
  EXPECT_EQ(Playing(), "Beta");
  EXPECT_FALSE(On(beta->goLoadAniamtor));

  list_->hideButton->onClick.Invoke();
  EXPECT_EQ(Source().clip(), nullptr);
  EXPECT_FALSE(Source().isPlaying());
  EXPECT_FALSE(Wave()->gameObject()->activeSelf());
  EXPECT_EQ(cache_->selectedMusicItmeID, "");
}

TEST_F(SongListPreview, TheWaveLiesOverTheListUnderTheCurrencyBarAndGoesWhileAPanelCoversTheList) {
  Open();
  ASSERT_NE(Wave(), nullptr);
  engine::GameObject* wave = Wave()->gameObject();
  ASSERT_EQ(wave->parent(), root_->gameObject());
  ASSERT_EQ(root_->normalUIPanelParent->parent(), root_->gameObject());
  // Siblings draw in order: the wave after the list's layer, before the bar's and the pop-ups'.
  EXPECT_GT(wave->GetSiblingIndex(), root_->normalUIPanelParent->GetSiblingIndex());
  EXPECT_LT(wave->GetSiblingIndex(), root_->permanentUIPanelParent->GetSiblingIndex());
  EXPECT_LT(wave->GetSiblingIndex(), root_->notificationUIPanelParent->GetSiblingIndex());

  // A panel opened over the list (the gold panel, from a price the player cannot pay) covers the
  // wave too; it comes back when that panel goes.
  GoldUIPanel* gold = root_->GetGoldUIPanel();
  ASSERT_NE(gold, nullptr);
  gold->Init(false);
  Frames(1, kFrame);
  EXPECT_FALSE(wave->activeSelf()) << "the wave draws over the gold panel";
  gold->CloseButton();
  Frames(1, kFrame);
  EXPECT_TRUE(wave->activeSelf());
  list_->HideButtonClick(true);
  Frames(1, kFrame);
  EXPECT_FALSE(wave->activeSelf());
}

TEST_F(SongListPreview, OpeningSetsTheSourceToTheSoundSwitch) {
  cache_->SetVoice(1);  // sound off
  Open();
  EXPECT_EQ(Source().volume(), 0.0f);
  list_->HideButtonClick(true);
  cache_->SetVoice(0);
  Open();
  EXPECT_EQ(Source().volume(), 1.0f);
}

TEST_F(SongListPreview, ARecycledRowsLoadingIndicatorBelongsToItsOwnSong) {
  Open();
  CellViewRow* tapped = RowOf("Alpha");
  CellViewRow* other = RowOf("Gamma");
  ASSERT_NE(tapped, nullptr);
  ASSERT_NE(other, nullptr);
  tapped->musicPlayButton->onClick.Invoke();
  ASSERT_TRUE(On(tapped->goLoadAniamtor));
  // While Alpha loads, the tapped row is reused for Beta and another row comes to show Alpha.
  tapped->SetData(DataOf("Beta"), 1);
  other->SetData(DataOf("Alpha"), 0);
  EXPECT_FALSE(On(tapped->goLoadAniamtor)) << "Beta is not loading";
  EXPECT_TRUE(On(other->goLoadAniamtor)) << "the row now showing Alpha shows its load";
  Frames(5, kFrame);
  ASSERT_EQ(Playing(), "Alpha");
  EXPECT_FALSE(On(other->goLoadAniamtor)) << "Alpha's row keeps spinning after Alpha sounds";
}

// The previewed row draws the list's picture of the wave round its cover, and it is the only row
// that does, whichever song a reused row comes to show.
TEST_F(SongListPreview, OnlyThePreviewedRowDrawsThePictureOfTheWaveAndItPulsesWithTheWave) {
  Open();
  CellViewRow* gamma = RowOf("Gamma");
  CellViewRow* alpha = RowOf("Alpha");
  ASSERT_NE(gamma, nullptr);
  ASSERT_NE(alpha, nullptr);
  ASSERT_NE(gamma->PlayMusicRawImage, nullptr);
  ASSERT_NE(alpha->PlayMusicRawImage, nullptr);
  EXPECT_FALSE(On(gamma->PlayMusicRawImage->gameObject())) << "nothing is previewed yet";

  gamma->musicPlayButton->onClick.Invoke();
  Frames(12, kFrame);
  ASSERT_EQ(Playing(), "Gamma");
  RawWaveImage* shown = gamma->PlayMusicRawImage;
  EXPECT_TRUE(On(shown->gameObject()));
  EXPECT_EQ(shown->texture(), list_->PlayMusicRawImagePosShow().get());
  EXPECT_FALSE(On(alpha->PlayMusicRawImage->gameObject()));
  EXPECT_EQ(alpha->PlayMusicRawImage->texture(), nullptr);

  // The picture is the wave as it stands: the tone's bar up, the rest about flat; the row's ring
  // draws it at the same place round the circle.
  const std::vector<float>& levels = list_->PlayMusicRawImagePosShow()->levels();
  ASSERT_EQ(levels.size(), Wave()->allSoundWaveItemRigth.size());
  const float cap = Wave()->maxLength + Wave()->phaseValue - 1;
  const float standing = Wave()->allSoundWaveItemRigth[kWaveBar]->transform.localScale.y;
  ASSERT_GT(standing, 1.0f);
  EXPECT_NEAR(levels[kWaveBar], standing / cap, 0.02f);
  EXPECT_LT(levels[kWaveBar + 20], levels[kWaveBar] / 10);
  ASSERT_EQ(shown->bars.size(), 32u);
  EXPECT_GT(shown->bars[kWaveBar / 2]->transform.localScale.y, 2.0f);
  EXPECT_LT(shown->bars[kWaveBar / 2 + 10]->transform.localScale.y, 1.25f);

  // Rows reused for other songs: the picture goes with the song, not with the row.
  gamma->SetData(DataOf("Beta"), 1);
  alpha->SetData(DataOf("Gamma"), 0);
  EXPECT_FALSE(On(gamma->PlayMusicRawImage->gameObject()));
  EXPECT_TRUE(On(alpha->PlayMusicRawImage->gameObject()));

  // Closed and opened again, nothing is previewed and no row draws it.
  list_->HideButtonClick(true);
  Open();
  for (CellViewRow* row : list_->multipleCellTypes->Rows())
    EXPECT_FALSE(On(row->PlayMusicRawImage->gameObject())) << row->musicID;
}

TEST_F(SongListPreview, TheHomeScreensPlayAndTheResultsScreenPutTheWaveAway) {
  Open();
  list_->HideButtonClick(true);
  for (const char* who : {"home Play", "results"}) {
    SCOPED_TRACE(who);
    Open();
    ASSERT_NE(Wave(), nullptr);
    ASSERT_TRUE(Wave()->gameObject()->activeSelf());
    list_->gameObject()->SetActive(false);  // the list is closed without going through its button
    if (std::string(who) == "home Play") {
      cache_->GuideInternalStart(1);
      InternalStartPlayUIPanel* home = root_->GetInternalStartUIPanel();
      ASSERT_NE(home, nullptr);
      home->Init(&cache_->allMusicInfoItmes[0], false);
      Frames(120, kFrame);
      home->PlayButtonClick();
      EXPECT_EQ(run_.commands.back(), "StartPass");
    } else {
      SettlementUIPanel* results = root_->GetSettlementUIPanel();
      ASSERT_NE(results, nullptr);
      results->Hide();
    }
    EXPECT_FALSE(Wave()->gameObject()->activeSelf());
  }
}

}  // namespace
}  // namespace trilane::test
