// The song offer the results screen hands over to: the ring's steps (each offer and each video
// 20 %), the unlock at 100 % and the song that follows, "No, thanks", and what a process killed
// right after a video leaves on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/data/GameCacheData.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/level/NewSkinUIPanel.h"
#include "game/ui/level/SettlementUIPanel.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "tests/game/ui/UITestRig.h"

namespace trilane::test {
namespace {

// Plays the way from a won song's results to the offer of a locked song, with one locked song and
// two owned ones in the table. The stored count for the offered song drives everything: the
// results add one when they make the offer, a rewarded video adds another, and each step is worth
// a fifth of the ring. Tests preset the count, walk through the results to the offer, then call
// the reward handlers or press its buttons. Several checks come before any frame is run, because
// they are about what is already committed at that moment.
constexpr const char* kOffered = "GlassGarden";

// Null counts as off, and so does a button under a hidden parent, since the whole hierarchy is
// asked.
bool On(const engine::Button* b) { return b && b->gameObject()->activeInHierarchy(); }

class SongOffer : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    cache_ = MakeStore();
    for (auto [id, path] : {std::pair{1, "FirstSteps"}, std::pair{2, "VelvetRain"}, std::pair{20001, kOffered}}) {
      datatable_level row;
      row.id = id;
      row.musicPath = path;
      row.musicName = path;
      row.group = id > 10000 ? 4 : 1;  // the offered group, not the rotation
      row.musicUnlockType = 2;
      cache_->allMusicInfoItmes.push_back(row);
    }
    // With both rotation songs owned, kOffered is the only locked song left, so the offer cannot
    // fall on another.
    cache_->SetMusicUnlock("FirstSteps", 1);
    cache_->SetMusicUnlock("VelvetRain", 1);
    root_ = MakeRoot();
    // The home panel is switched off so that the results are shown without it.
    root_->GetInternalStartUIPanel()->gameObject()->SetActive(false);
    results_ = root_->GetSettlementUIPanel();
  }
  // A won song's results, the plain reward taken, until its coins have flown.
  NewSkinUIPanel* ToTheOffer() {
    GameData run;
    run.Progress = 1;
    run.IsSuccess = true;
    results_->Show(run);
    // 100 frames are about 1.7 seconds, run before the button is pressed; the 120 after it give
    // the coins two seconds to fly.
    Frames(100, 1.0 / 60);
    results_->noThanksButton->onClick.Invoke();
    Frames(120, 1.0 / 60);
    NewSkinUIPanel* offer = root_->Existing<NewSkinUIPanel>();
    // A panel that was never made and one that exists but is hidden both come back as null, so a
    // test's single null check covers the two.
    return offer && offer->gameObject()->activeSelf() ? offer : nullptr;
  }
  void Offered(int times) {
    // Each call adds one, and the results add one more on the way to the offer: Offered(3) opens
    // the ring at 4 of 5, or 80 %, and Offered(4) opens it full.
    for (int i = 0; i < times; ++i) cache_->SetSettlementMusicUnlockNumber(kOffered);
  }
  int Count() const { return cache_->GetSettlementMusicUnlockNumber(kOffered); }

  GameCacheData* cache_ = nullptr;
  InternalUIRootUIPanel* root_ = nullptr;
  SettlementUIPanel* results_ = nullptr;
};

TEST_F(SongOffer, TheFirstOfferOpensAtTwentyPercentAndOneVideoTakesItToForty) {
  NewSkinUIPanel* offer = ToTheOffer();
  ASSERT_NE(offer, nullptr) << "a locked song is offered after the coins";
  EXPECT_EQ(Count(), 1) << "the results counted the offer";
  // The count is already committed when the offer is up, so no later frame is needed to save it.
  EXPECT_FALSE(prefs_->HasUncommittedWrites());
  EXPECT_TRUE(results_->gameObject()->activeSelf()) << "the results wait under the offer";
  EXPECT_FLOAT_EQ(offer->ShownProgress(), 0.2f);
  EXPECT_EQ(offer->musicProgressText->text, "20%");
  EXPECT_TRUE(On(offer->adButton));
  EXPECT_TRUE(On(offer->nextLevelButton));
  EXPECT_FALSE(On(offer->unLock));

  // Stands for a watched video. The count and the commit are checked at once, the ring only after
  // 40 frames, because it fills over time.
  offer->ProgressRewarded();
  EXPECT_EQ(Count(), 2);
  EXPECT_FALSE(prefs_->HasUncommittedWrites()) << "on disk before the ring fills";
  EXPECT_FALSE(On(offer->adButton)) << "one video a showing";
  Frames(40, 1.0 / 60);
  EXPECT_FLOAT_EQ(offer->ShownProgress(), 0.4f);
  EXPECT_EQ(offer->musicProgressText->text, "40%");
  // The same showing is answered twice; the count has to stay at 2, so a repeated callback cannot
  // give a second step.
  offer->ProgressRewarded();
  EXPECT_EQ(Count(), 2) << "a second answer counts nothing";
}

TEST_F(SongOffer, TheLastStepTurnsTheOfferIntoAnUnlockAndItsVideoPlaysTheSongNext) {
  Offered(3);
  NewSkinUIPanel* offer = ToTheOffer();
  ASSERT_NE(offer, nullptr);
  EXPECT_FLOAT_EQ(offer->ShownProgress(), 0.8f);
  // The video raises the count from 4 to 5, which fills the ring and swaps the plain next button
  // for the unlock and its "No, thanks".
  offer->ProgressRewarded();
  Frames(40, 1.0 / 60);
  EXPECT_FLOAT_EQ(offer->ShownProgress(), 1.0f);
  EXPECT_TRUE(On(offer->unLock));
  EXPECT_TRUE(On(offer->noThanks));
  EXPECT_FALSE(On(offer->nextLevelButton));

  offer->UnlockRewarded();
  EXPECT_EQ(cache_->GetMusicUnlock(kOffered), 1);
  Frames(3, 1.0 / 60);
  EXPECT_FALSE(offer->gameObject()->activeSelf());
  EXPECT_FALSE(results_->gameObject()->activeSelf());
  EXPECT_EQ(cache_->PlayerPlayMusicID(), kOffered) << "the unlocked song is played next";
  // The table holds no other locked song, so null is the right answer once this one is owned.
  EXPECT_EQ(cache_->GetSettlementMusicInfo(), nullptr) << "an unlocked song is offered no more";
}

TEST_F(SongOffer, AtTheFifthOfferItOpensFullAndNoThanksGoesOnToTheChosenSong) {
  Offered(4);
  NewSkinUIPanel* offer = ToTheOffer();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(Count(), 5);
  EXPECT_FLOAT_EQ(offer->ShownProgress(), 1.0f);
  EXPECT_TRUE(On(offer->unLock));
  EXPECT_FALSE(On(offer->adButton));
  // Copied before the press, so the expected song stays fixed even if going on changes the store's
  // own field.
  const std::string chosen = cache_->nextPlayMusicInfoItemID;
  offer->noThanks->onClick.Invoke();
  Frames(3, 1.0 / 60);
  EXPECT_EQ(cache_->PlayerPlayMusicID(), chosen);
  EXPECT_EQ(cache_->GetMusicUnlock(kOffered), 0);
  EXPECT_EQ(cache_->RoleUnlockRedPoint(), 1);
}

TEST_F(SongOffer, AProcessKilledRightAfterTheUnlockVideoHasTheSongOnDisk) {
  Offered(4);
  NewSkinUIPanel* offer = ToTheOffer();
  ASSERT_NE(offer, nullptr);
  offer->UnlockRewarded();
  // The files as a process killed now would leave them, before any frame's own commit.
  std::filesystem::copy(folder_.File("data"), folder_.File("killed"), std::filesystem::copy_options::recursive);
  // The store is closed only after the copy is made, so nothing that closing might write can reach
  // the copied files.
  host_->ClosePrefs();
  prefs_ = &host_->OpenPrefs(folder_.File("killed"));
  EXPECT_EQ(prefs_->GetInt(std::string("MusicUnlock_") + kOffered, -1), 1);
  // Four preset offers and the one the results counted; unlocking adds no step of its own.
  EXPECT_EQ(prefs_->GetInt(std::string("SettlementMusicUnlockNumber_") + kOffered, -1), 5);
}

}  // namespace
}  // namespace trilane::test
