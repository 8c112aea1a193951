// The card flip as a player meets it: nine face-down cards, the first pick free, the deal made at
// that pick, each prize paid and on disk before the card turns over, further picks only after a
// video; and the pop-up sequence that opens it by itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/home/AutoUIPanelController.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/level/SettlementUIPanel.h"
#include "game/ui/rewards/DailyRewardUIPanel.h"
#include "game/ui/rewards/NewRewardItem.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "tests/game/ui/UITestRig.h"

namespace trilane::test {
namespace {

RewardData Gold(int amount) {
  RewardData row;
  row.rweardType = RweardType::Gold;
  row.goldNumber = amount;
  row.head = "rewards/coins_few";
  return row;
}

// The row names no song. Which one it stands for is settled when a card takes it, and with no
// special song left the card turns to gold.
RewardData SongRow() {
  RewardData row;
  row.rweardType = RweardType::MusicItem;
  return row;
}

// Sets up a store with one special song and a four-row prize table, then the UI root with its card
// panel. The tests press the real buttons and compare the cache before and after. The store is
// filled before the root is made, so the panels find their data in place.
class CardFlip : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    cache_ = MakeStore();
    datatable_level special;
    special.id = 903;
    special.musicPath = "HoneyStatic";
    special.musicName = "Honey Static";
    special.headSprite = "HoneyStatic";
    cache_->allMusicInfoItmes.push_back(special);
    // The fallback row (third from the end) pays 300; the largest amount is 3000.
    cache_->dailyRewards = {Gold(100), Gold(300), SongRow(), Gold(3000)};
    root_ = MakeRoot();
    ASSERT_NE(root_, nullptr);
    panel_ = root_->GetDailyRewardUIPanel();
    ASSERT_NE(panel_, nullptr);
    // Card() indexes this list without a check, so the tests depend on indices 0 to 8 being there.
    ASSERT_EQ(panel_->goList.size(), 9u);
  }
  // Adding 0.5 rounds to the nearest frame, so 0.3 s is 18 frames even if the product falls just
  // short of 18.
  void Wait(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5), 1.0 / 60); }
  NewRewardItem* Card(int i) const { return panel_->goList[static_cast<size_t>(i)]; }
  // The dealt prizes of the cards not picked.
  std::vector<RewardData> Dealt() const {
    // Returns copies of the prizes, so what the test counts no longer depends on the cards. Cards
    // that hold no prize yet are skipped.
    std::vector<RewardData> dealt;
    for (NewRewardItem* card : panel_->goList)
      if (!card->isReward && card->rewardData) dealt.push_back(*card->rewardData);
    return dealt;
  }

  GameCacheData* cache_ = nullptr;
  InternalUIRootUIPanel* root_ = nullptr;
  DailyRewardUIPanel* panel_ = nullptr;
};

TEST_F(CardFlip, TheFirstPickPaysBeforeItShowsAndDealsTheOtherCardsFromTheOpeningsTable) {
  // The inputs are whether a first prize was won before and whether the special song is still
  // locked. Gold is given as a range because the third case draws its amount, while equal ends
  // demand an exact sum.
  struct Case {
    const char* name;
    int32_t firstDailyReward;
    bool songLocked;
    // What the first pick pays.
    bool paysSong;
    int goldPaidAtLeast, goldPaidAtMost;
    int32_t firstDailyRewardAfter;
    int dealtSongs;  // among the other eight cards
  };
  const Case cases[] = {
      {"never won, a special song left: the song", 0, true, true, 0, 0, 1, 0},
      {"never won, no special song left: the fallback row's gold", 0, false, false, 300, 300, 0, 0},
      {"won before: gold below the largest amount", 1, true, false, 100, 300, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The three cases share one cache and one panel. The first leaves the song unlocked and the
    // flag at 1, so both are set anew for each case.
    cache_->FirstDailyReward(c.firstDailyReward);
    cache_->SetMusicUnlock("HoneyStatic", c.songLocked ? 0 : 1);
    // Gold adds up over the cases, so payments are measured as a difference from here.
    const int32_t goldBefore = cache_->PlayerGold();
    panel_->Show(false);
    Wait(0.1);
    ASSERT_TRUE(panel_->gameObject()->activeSelf());
    EXPECT_FALSE(panel_->closeButton->gameObject()->activeSelf()) << "the free pick comes first";

    Card(4)->button->onClick.Invoke();
    EXPECT_FALSE(prefs_->HasUncommittedWrites()) << "the prize is on disk before the card shows it";
    const int paid = cache_->PlayerGold() - goldBefore;
    // An unlocked song alone proves nothing when it was unlocked from the start, as in the second
    // case, so it must also have been locked before the pick.
    EXPECT_EQ(cache_->GetMusicUnlock("HoneyStatic") == 1 && c.songLocked, c.paysSong);
    if (c.paysSong) {
      EXPECT_EQ(paid, 0);
      EXPECT_EQ(Card(4)->goldNumberText->text, "Honey Static");
    } else {
      EXPECT_GE(paid, c.goldPaidAtLeast);
      EXPECT_LE(paid, c.goldPaidAtMost);
      EXPECT_EQ(Card(4)->goldNumberText->text, "X" + std::to_string(paid));
    }
    EXPECT_EQ(cache_->FirstDailyReward(), c.firstDailyRewardAfter);

    // Eight cards remain after one pick. In the first case the only special song has just been
    // won, so none may be dealt again; in the third it is still locked and appears exactly once.
    const std::vector<RewardData> dealt = Dealt();
    ASSERT_EQ(dealt.size(), 8u);
    int songs = 0;
    for (const RewardData& prize : dealt) songs += prize.rweardType == RweardType::MusicItem ? 1 : 0;
    EXPECT_EQ(songs, c.dealtSongs);

    Wait(0.3);
    EXPECT_EQ(panel_->numberText->text, "X8");
    EXPECT_TRUE(panel_->playVideoButton->gameObject()->activeSelf());
    EXPECT_TRUE(panel_->closeButton->gameObject()->activeSelf());
    const int32_t goldAfterFirst = cache_->PlayerGold();
    // No video was watched, so this press must neither pay nor mark the card as taken.
    Card(0)->button->onClick.Invoke();
    EXPECT_EQ(cache_->PlayerGold(), goldAfterFirst) << "a second pick needs a video";
    EXPECT_FALSE(Card(0)->isReward);
    // Closes the panel so that the next case starts from a fresh opening.
    panel_->CloseButtonClick();
  }
}

TEST_F(CardFlip, AVideoThatCannotBeShownReplaysTheTipAndUnlocksNoCard) {
  cache_->FirstDailyReward(1);
  panel_->Show(false);
  Card(0)->button->onClick.Invoke();
  Wait(0.3);
  panel_->playVideoButton->onClick.Invoke();  // no advert controller in this rig: no video
  EXPECT_TRUE(panel_->goTap->activeSelf());
  const int32_t gold = cache_->PlayerGold();
  Card(1)->button->onClick.Invoke();
  EXPECT_EQ(cache_->PlayerGold(), gold);
  // The free pick is the one that counts; neither the failed video nor the press on card 1 adds to
  // it.
  EXPECT_EQ(panel_->RewardNumber(), 1);
}

TEST_F(CardFlip, ASongCardWithNoSpecialSongLeftPaysTheFallbackRow) {
  cache_->SetMusicUnlock("HoneyStatic", 1);
  panel_->Show(false);
  // Hands the row straight to a card, which tests the card's own fallback apart from the deal.
  Card(0)->SetRewardData(SongRow());
  // The card stores the row it fell back to and not the song row it was given, so its type, amount
  // and text agree. Of the four rows, the third from the end is the one with 300.
  ASSERT_TRUE(Card(0)->rewardData.has_value());
  EXPECT_EQ(Card(0)->rewardData->rweardType, RweardType::Gold);
  EXPECT_EQ(Card(0)->rewardData->goldNumber, 300);
  EXPECT_EQ(Card(0)->goldNumberText->text, "X300");
  EXPECT_TRUE(Card(0)->musicName.empty());
}

// Adds the pop-up sequence to the card flip's store and panel. The sequence is reached through
// host_ and not through the UI root, so it carries on when a test destroys the root and makes
// another.
class PopUps : public CardFlip {
 protected:
  AutoUIPanelController& Sequence() { return host_->popups(); }
  // A candidate that always qualifies and counts its openings.
  AutoUIPanelController::Candidate Counting(int& opened) {
    // A candidate is a pair: whether the panel qualifies, and how to open it, returning true once
    // it has opened. The counter is held by reference and has to stay in scope for as long as the
    // sequence may run.
    return {[] { return true; }, [&opened] {
              ++opened;
              return true;
            }};
  }
};

TEST_F(PopUps, OnlyTheFirstTwoOfThreeQualifyingPanelsOpenAndEachAfterTheOneBeforeCloses) {
  // With the guide value at 0 nothing would open, as the guide test shows, so it is set to 1
  // first.
  cache_->GuideInternalStart(1);
  cache_->PlayLevelNumber(5);
  int login = 0, rate = 0;
  Sequence().SetCandidate(AllAutoUIPanel::LoginUIPanel, Counting(login));
  Sequence().SetCandidate(AllAutoUIPanel::RateUIPanel, Counting(rate));
  Sequence().Init();
  EXPECT_EQ(login, 1);
  EXPECT_FALSE(panel_->gameObject()->activeSelf()) << "the card flip waits for the login panel to close";
  Sequence().NextAutoUIPanel();  // the login panel closes
  EXPECT_TRUE(panel_->gameObject()->activeSelf());
  EXPECT_EQ(cache_->GetDailyRewardSumNumber(), 5) << "it opened by itself at this results count";
  // Closing the card flip moves the sequence on by itself. Two panels have opened by then, so the
  // rating panel stays shut although it qualifies.
  panel_->CloseButtonClick();
  EXPECT_EQ(rate, 0) << "two panels per home screen";

  // A new Init starts a new count of two. The card flip has already opened at 5 results and is
  // passed over, which leaves the second place to the rating panel.
  Sequence().Init();
  EXPECT_EQ(login, 2);
  Sequence().NextAutoUIPanel();
  EXPECT_FALSE(panel_->gameObject()->activeSelf()) << "not again at the same results count";
  EXPECT_EQ(rate, 1);
}

TEST_F(PopUps, NothingOpensByItselfDuringTheFirstRunGuideOrInAChallenge) {
  cache_->PlayLevelNumber(5);
  int login = 0;
  Sequence().SetCandidate(AllAutoUIPanel::LoginUIPanel, Counting(login));
  struct Case {
    const char* name;
    int32_t guide, challenge;
    bool opens;
  };
  // The first two cases each have one obstacle, so either is shown to be enough by itself. The
  // third has neither and proves that the candidate can open.
  for (const Case& c : {Case{"guide", 0, 0, false}, Case{"challenge", 1, 1, false}, Case{"neither", 1, 0, true}}) {
    SCOPED_TRACE(c.name);
    cache_->GuideInternalStart(c.guide);
    cache_->ChallengeLevelPattern(c.challenge);
    // The candidate refers to this variable, so resetting it here restarts its count for the case.
    login = 0;
    Sequence().Init();
    EXPECT_EQ(login, c.opens ? 1 : 0);
  }
}

TEST_F(PopUps, ThePushOfferAndTheChallengeTakeTurnsAndOneOpeningWaitsForTwoMoreResults) {
  cache_->GuideInternalStart(1);
  cache_->PlayLevelNumber(1);
  std::vector<std::string> opened;
  Sequence().openPush = [&opened] {
    opened.push_back("push");
    return true;
  };
  Sequence().openChallenge = [&opened] {
    opened.push_back("challenge");
    return true;
  };
  // Written directly to give enough results for an offer at once. Opening one sets the count back
  // to 0, which is why the second Init below does nothing.
  Sequence().levelNumber = 3;
  Sequence().Init();  // parity 0, the challenge not done: the challenge first
  EXPECT_EQ(opened, (std::vector<std::string>{"challenge"}));
  EXPECT_EQ(Sequence().LevelNumber(), 0);
  Sequence().Init();
  EXPECT_EQ(opened.size(), 1u) << "no result since it opened";
  // Two results since the last opening are enough again, and this time it is the push offer's
  // turn.
  Sequence().LevelNumber(2);
  Sequence().Init();  // parity 1: the push offer
  EXPECT_EQ(opened, (std::vector<std::string>{"challenge", "push"}));
  EXPECT_EQ(cache_->PushNumber(), 1);
}

TEST_F(PopUps, AfterTheLevelSceneIsMadeAgainTheSequenceOpensOnTheNewRootsPanel) {
  cache_->GuideInternalStart(1);
  cache_->PlayLevelNumber(5);
  Sequence().Init();
  ASSERT_TRUE(panel_->gameObject()->activeSelf());
  // The sequence has already opened a panel under this root. A frame runs before the new root is
  // made so that the destruction can take effect, and the sequence must not go on using the old
  // panel.
  engine::GameObject::Destroy(root_->gameObject());
  Frames(1, 1.0 / 60);
  root_ = MakeRoot();
  ASSERT_NE(root_, nullptr);
  // The first opening was recorded at 5 results, so the count has to move on or the card flip
  // would be passed over.
  cache_->PlayLevelNumber(10);
  Sequence().Init();
  // The panel is looked up on the new root because panel_ still points to the one that went with
  // the old root.
  DailyRewardUIPanel* again = root_->Existing<DailyRewardUIPanel>();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->gameObject()->activeSelf());
}

TEST_F(PopUps, ResultsCountTheLevelNumberAndTheHomeScreenOfANewSongStartsTheSequence) {
  cache_->GuideInternalStart(1);
  cache_->PlayLevelNumber(10);
  // The last opening is recorded at 5 and the results stand at 10, so the card flip qualifies as
  // soon as the sequence starts.
  cache_->SetDailyRewardSumNumber(5);
  InternalStartPlayUIPanel* home = root_->GetInternalStartUIPanel();
  ASSERT_NE(home, nullptr);
  datatable_level song;
  song.id = 1;
  song.musicPath = "Song1";
  cache_->allMusicInfoItmes.push_back(song);
  // The home panel is given a pointer into the song list. Nothing is added to the list afterwards,
  // so the pointer stays valid for both calls.
  home->Init(&cache_->allMusicInfoItmes.back(), true);
  EXPECT_FALSE(panel_->gameObject()->activeSelf()) << "the continue state after a revive starts nothing";
  home->Init(&cache_->allMusicInfoItmes.back(), false);
  EXPECT_TRUE(panel_->gameObject()->activeSelf());

  const int before = Sequence().LevelNumber();
  // Showing the results raises two counters by one: the sequence's own, which spaces the offers,
  // and the stored results count, from 10 to 11.
  root_->GetSettlementUIPanel()->Show(GameData{});
  EXPECT_EQ(Sequence().LevelNumber(), before + 1);
  EXPECT_EQ(cache_->PlayLevelNumber(), 11);
}

}  // namespace
}  // namespace trilane::test
