// The home screen between songs and the currency bar over it: Play's guards, the continue state,
// what three-milestone songs unlock, the level strip, the event countdown, the role trial, and
// the bar's count-up and coin burst.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "game/data/GameCacheData.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UIAutoPilot.h"
#include "game/ui/framework/UIToggleRoot.h"
#include "game/ui/home/GoldUIPanel.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/home/TokensUIPanel.h"
#include "game/ui/level/InternalUIController.h"
#include "platform/catalog/AssetCatalog.h"
#include "platform/engine/render/TextureStore.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIQueries.h"
#include "tests/game/ui/UITestRig.h"
#include "tests/game/StandInRun.h"

namespace trilane::test {
namespace {

// The currency bar as the root brings it up. The store gets 1000 gold before the root is made, so
// the bar's first text is "1000" and later tests can tell an old text from a new balance.
class CurrencyBar : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    cache_ = MakeStore();
    cache_->PlayerGoldUpdate(IncreaseOrDecrease::Increase, 1000);
    root_ = MakeRoot();
    ASSERT_NE(root_, nullptr);
    bar_ = root_->GetTokensUIPanel();
    ASSERT_NE(bar_, nullptr);
  }
  GameCacheData* cache_ = nullptr;
  InternalUIRootUIPanel* root_ = nullptr;
  TokensUIPanel* bar_ = nullptr;
};

TEST_F(CurrencyBar, ComesWithTheRootOverThePanelsShowingTheGoldAndOpensTheGoldPanel) {
  EXPECT_EQ(bar_->gameObject()->parent(), root_->permanentUIPanelParent);
  EXPECT_EQ(root_->createdCount(22), 1);
  EXPECT_TRUE(bar_->gameObject()->activeSelf());
  EXPECT_EQ(bar_->coinsText->text, "1000");
  // The tap handler is checked only after a frame has run, not straight after the bar is made.
  Frames(1, 1.0 / 60);
  EXPECT_TRUE(bar_->coinsButtonBound());
  EXPECT_TRUE(bar_->coinsButton->interactable);
  EXPECT_TRUE(bar_->goRad->activeSelf()) << "no gold video watched today";
  EXPECT_TRUE(bar_->goPlus->activeSelf());
  // Existing only looks a panel up. A call that makes the panel would hide whether the tap did it.
  EXPECT_EQ(root_->Existing<GoldUIPanel>(), nullptr) << "the gold panel is made on the first tap";
  bar_->coinsButton->onClick.Invoke();
  GoldUIPanel* gold = root_->Existing<GoldUIPanel>();
  ASSERT_NE(gold, nullptr);
  EXPECT_TRUE(gold->gameObject()->activeSelf());
  // None of the day's gold videos has been watched, so all five are left.
  EXPECT_EQ(gold->redText->text, "5");
}

TEST_F(CurrencyBar, TheRedDotShowsWhileAGoldVideoIsLeftToday) {
  // The clock reads 2026-12-22 10:00; the count starts again on the first opening of a new day.
  struct Case {
    int32_t watched;
    std::string resetDate;
    bool dot;
  };
  // Five is the day's limit: four watched leaves one, so the dot shows. The stored count is only
  // worth something together with its date, which is why five watched yesterday shows the dot and
  // five watched today does not.
  const Case cases[] = {
      {4, "2026_12_22", true},
      {5, "2026_12_22", false},
      {5, "2026_12_21", true},  // yesterday's five: today's five are still to come
      {5, "2026_12_23", false}, // the clock set back: no new day
      {5, "-1", false},         // no reset date: the count stands
  };
  Frames(1, 1.0 / 60);
  ASSERT_TRUE(bar_->coinsButtonBound());
  for (const Case& c : cases) {
    cache_->GoldAdNumber(c.watched);
    cache_->GoldAdUpDataTime(c.resetDate);
    // Init works the dot out again from the store. It only reads: the count and the date must come
    // out as they went in, even on a new day.
    bar_->Init();
    EXPECT_EQ(bar_->goRad->activeSelf(), c.dot) << c.watched << " on " << c.resetDate;
    EXPECT_EQ(cache_->GoldAdNumber(), c.watched) << "the bar changes no count";
    EXPECT_EQ(cache_->GoldAdUpDataTime(), c.resetDate) << "the bar stores no date";
  }
}

TEST_F(CurrencyBar, TheGoldReadsClearOfTheCoinAndThePlusWhateverItsLength) {
  Frames(1, 1.0 / 60);
  ASSERT_TRUE(bar_->goPlus->activeSelf());
  engine::GameObject* coin = bar_->coinsButton->gameObject()->FindChild("goldIcon");
  ASSERT_NE(coin, nullptr);
  // From one digit to seven, so both the shortest and a very long number are measured.
  for (int gold : {0, 5000, 99999, 9999999}) {
    SCOPED_TRACE(gold);
    // Taking the whole balance away first makes the new balance exactly `gold`, whatever the pass
    // before left.
    cache_->PlayerGoldUpdate(IncreaseOrDecrease::Decrease, cache_->PlayerGold());
    cache_->PlayerGoldUpdate(IncreaseOrDecrease::Increase, gold);
    bar_->CurrencyData();
    ASSERT_EQ(bar_->coinsText->text, std::to_string(gold));
    engine::DrawList list;
    // The frame is drawn before the rectangles are read, so they belong to the number just set.
    engine_->Render(list);
    engine::Rect text, coinRect, plus;
    // Tells a text that was not found from one with an empty rectangle, which could pass the
    // comparisons below by chance.
    bool drawn = false;
    for (const engine::SeenRect& r : engine::SeenTextsAndButtons(bar_->gameObject()))
      if (r.object == bar_->coinsText->gameObject()) text = r.rect, drawn = true;
    ASSERT_TRUE(drawn);
    ASSERT_TRUE(engine::ScreenRectOf(coin, coinRect));
    ASSERT_TRUE(engine::ScreenRectOf(bar_->goPlus, plus));
    // The number's left edge must lie at or past the coin's right edge, and its right edge at or
    // before the plus.
    EXPECT_GE(text.x, coinRect.x + coinRect.width) << "the number runs into the coin";
    EXPECT_LE(text.x + text.width, plus.x) << "the number runs under the plus";
  }
}

TEST_F(CurrencyBar, CountsToTheBalanceInAThirdOfASecondEvenWhilePaused) {
  cache_->PlayerGoldUpdate(IncreaseOrDecrease::Increase, 300);
  EXPECT_EQ(bar_->coinsText->text, "1000") << "the text waits for the count";
  // The count must run on real time: with play time standing still it still has to arrive.
  engine_->time().timeScale = 0;
  bar_->UpDateCurrencyData();
  // 10 of the 20 frames that a third of a second has at 60 fps, so the number is on its way
  // between 1000 and 1300.
  Frames(10, 1.0 / 60);
  int midway = bar_->DisplayedGold(-1);
  EXPECT_GT(midway, 1000);
  EXPECT_LT(midway, 1300);
  // 22 frames in all, two more than the count needs.
  Frames(12, 1.0 / 60);
  EXPECT_EQ(bar_->coinsText->text, "1300");

  // Down as well, and a second count starts where the first one is.
  bar_->UpDateCurrencyData(700);
  // 0.1 s of the way from 1300 down to 700, so the number shown is strictly between the two.
  Frames(6, 1.0 / 60);
  int shown = bar_->DisplayedGold(-1);
  ASSERT_LT(shown, 1300);
  ASSERT_GT(shown, 700);
  bar_->UpDateCurrencyData(2000);
  // Two frames are a tenth of the count. At an even pace about 1120 is shown by now, and a tenth
  // of the way to 2000 gives about 1208. Starting again from 700 would give 830, below the number
  // shown, and starting from 1300 would give 1370.
  Frames(2, 1.0 / 60);
  EXPECT_GE(bar_->DisplayedGold(-1), shown) << "from the number shown, not from 700";
  EXPECT_LT(bar_->DisplayedGold(-1), 1300) << "from the number shown, not from 1300";
  Frames(30, 1.0 / 60);
  EXPECT_EQ(bar_->coinsText->text, "2000");
}

TEST_F(CurrencyBar, BurstFliesItsCoinsCountsUpOnTheFirstAndCallsTheActionOnceOnTheLast) {
  // The store has the gold before the burst starts; the text stays at 1000 until the first coin
  // lands.
  cache_->PlayerGoldUpdate(IncreaseOrDecrease::Increase, 250);
  int calls = 0;
  // Stays -1 if the action never runs, so a missing call cannot pass for "no coins flying".
  int flyingAtTheEnd = -1;
  // Counts the coins still active at the moment of the call, which is the only time that tells
  // whether the last one had landed.
  bar_->SettlementGoldAnimator({0, -300}, [&] {
    ++calls;
    flyingAtTheEnd = 0;
    for (const auto& coin : bar_->tokenParent->children()) flyingAtTheEnd += coin->activeSelf();
  });
  // All coins are made at once, at the call, and not one by one as they set off.
  EXPECT_EQ(bar_->tokenParent->childCount(), bar_->countVlaue);
  EXPECT_EQ(calls, 0);
  // After half a second no coin has landed, so neither the count nor the action has started.
  Frames(30, 1.0 / 60);
  EXPECT_EQ(calls, 0) << "the coins are still on their way";
  EXPECT_EQ(bar_->coinsText->text, "1000");
  // Three seconds after the start every coin is in and the count that began with the first is
  // finished.
  Frames(150, 1.0 / 60);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(flyingAtTheEnd, 0) << "the burst ends when its last coin has landed, whichever that is";
  EXPECT_EQ(bar_->coinsText->text, "1250");
  // One more second shows that the action is not called again and that the landed coins have left
  // the parent.
  Frames(60, 1.0 / 60);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(bar_->tokenParent->childCount(), 0) << "every coin is gone after it lands";
}

TEST_F(CurrencyBar, ShowingResetsTheTextAndNewShowHideLeavesIt) {
  // A text that matches no balance: whatever writes the balance over it gives itself away.
  bar_->coinsText->text = "12";
  bar_->NewShowHide(false);
  bar_->NewShowHide(true);
  EXPECT_EQ(bar_->coinsText->text, "12");
  bar_->ShowHide(false);
  EXPECT_FALSE(bar_->gameObject()->activeSelf());
  bar_->ShowHide(true);
  EXPECT_EQ(bar_->coinsText->text, "1000");
  bar_->coinsText->text = "not a number";
  // There is no number to count from, so the balance is written at once, without a frame passing.
  bar_->UpDateCurrencyData();
  EXPECT_EQ(bar_->coinsText->text, "1000") << "an unreadable text is replaced by the balance";
}

using Home = InternalStartPlayUIPanel;

// The home screen over a store with four songs, Song1 to Song4. No guide stage is set, so a test
// that does not call GuideDone meets the first-run guide on its first show.
class HomeScreen : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    cache_ = MakeStore();
    for (int id = 1; id <= 4; ++id) {
      datatable_level row;
      row.id = id;
      row.musicPath = "Song" + std::to_string(id);
      row.musicName = "Song " + std::to_string(id);
      row.artName = "Trilane Tutors";
      row.difficultyType = 1;
      cache_->allMusicInfoItmes.push_back(row);
    }
    root_ = MakeRoot();
    ASSERT_NE(root_, nullptr);
    home_ = root_->GetInternalStartUIPanel();
    hud_ = root_->GetInternalUIController();
    ASSERT_NE(home_, nullptr);
    ASSERT_NE(hud_, nullptr);
  }
  // Points into the song table itself. Adding a song can move the table, so take the pointer again
  // after a push_back.
  const datatable_level* Song(int i) const { return &cache_->allMusicInfoItmes[i]; }
  // Past the first-run guide, as every player after the first results screen.
  void GuideDone() { cache_->GuideInternalStart(1); }
  // Whole frames at 60 fps, rounded to the nearest: 0.4 s gives 24 frames and 0.15 s gives 9.
  void Wait(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5), 1.0 / 60); }

  GameCacheData* cache_ = nullptr;
  InternalUIRootUIPanel* root_ = nullptr;
  Home* home_ = nullptr;
  InternalUIController* hud_ = nullptr;
};

TEST_F(HomeScreen, ShowsTheSongItsMilestonesDifficultyAndLevelWithTheCurrencyBar) {
  GuideDone();
  // Level 7 lies in the strip from 6 to 10 as its second of five, so the bar is filled to 2 / 5 =
  // 0.4.
  cache_->PlayLevelNumber(7);
  cache_->SetMaxScore("Song2", 4321);
  cache_->SetNormalPatternStar("Song2", 2);
  // The nine endless icons are three groups of three. Five milestones fall in the second group and
  // light its first two icons, at index 3 and 4, while the group before it is hidden.
  cache_->SetEndlessPatternStar("Song2", 5);
  cache_->SetEndlessPatternScore("Song2", 900);
  home_->Init(Song(1), false);
  EXPECT_EQ(home_->musicNameText->text, "Song 2");
  EXPECT_EQ(home_->musicArtNameText->text, "Trilane Tutors");
  EXPECT_EQ(home_->maxText->text, "4321");
  EXPECT_EQ(home_->lvText->text, "Lv.7");
  EXPECT_EQ(home_->levelText[0]->text, "6");
  EXPECT_EQ(home_->levelText[4]->text, "10");
  EXPECT_FLOAT_EQ(home_->progressImage->fillAmount, 0.4f);
  EXPECT_TRUE(home_->goDifficultyHard->activeSelf());
  EXPECT_FALSE(home_->goDifficultyNormal->activeSelf());
  std::vector<bool> normal, endless;
  for (auto* icon : home_->allNormalStar) normal.push_back(icon->activeSelf());
  for (auto* icon : home_->allEndlessStar) endless.push_back(icon->activeSelf());
  EXPECT_EQ(normal, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(endless, (std::vector<bool>{false, false, false, true, true, false, false, false, false}));
  EXPECT_FALSE(home_->allEndlessList[0]->activeSelf());
  EXPECT_TRUE(home_->allEndlessList[1]->activeSelf()) << "4 to 6 endless milestones are crowns";
  EXPECT_TRUE(home_->goScoreText->activeSelf());
  EXPECT_EQ(home_->scoreText->text, "900");
  // Showing the song already counts as a visit to its level; nothing has been played yet.
  EXPECT_EQ(cache_->GetPlayLevel("Song2"), 1);
  EXPECT_EQ(cache_->GetLevelsIn("Song2"), 1);
  EXPECT_TRUE(root_->GetTokensUIPanel()->gameObject()->activeSelf());
  EXPECT_FALSE(home_->goGuide->activeSelf());
}

TEST_F(HomeScreen, PlayIsIgnoredForHalfASecondAfterEveryShowThenStartsTheSong) {
  test_support::StandInRun level;
  GuideDone();
  std::vector<std::string> banner;
  GameCacheData::Reports reports;
  // The report and the banner calls write into one list, so their order can be checked as well:
  // the report comes before the banner shows.
  reports.Track_Ads_Banner = [&](const std::string& type, const std::string&) { banner.push_back(type); };
  cache_->SetReports(reports);
  cache_->SetBanner({[&] { banner.push_back("show"); }, [&] { banner.push_back("hide"); }});
  cache_->GuideMusicName = "Song1";
  cache_->SetMusicStarCrownCount("Song1", 1);
  home_->Init(Song(0), false);
  EXPECT_EQ(banner, (std::vector<std::string>{"AdStart", "show"}));
  // The first press comes right after the show, the second 24 frames later. Neither may start the
  // song, hide the panel or be remembered for later.
  home_->PlayButtonClick();
  Wait(0.4);
  home_->PlayButtonClick();
  EXPECT_EQ(home_->playPressCount(), 0);
  EXPECT_TRUE(home_->gameObject()->activeSelf());
  // 9 more frames make 33, past the 30 that the panel waits.
  Wait(0.15);
  home_->PlayButtonClick();
  EXPECT_EQ(home_->playPressCount(), 1);
  EXPECT_EQ(cache_->GetLevelStartSum("Song1"), 1);
  EXPECT_FALSE(home_->gameObject()->activeSelf());
  EXPECT_FALSE(root_->GetTokensUIPanel()->gameObject()->activeSelf()) << "the bar leaves with the panel";
  EXPECT_FALSE(hud_->isStop);
  EXPECT_EQ(banner.back(), "hide");
}

// The wait after a show, to the frame (recorded runs tap on frames): 30 frames of play time at
// 60 fps, held while play time stands still, started over by every show (hidden or not).
TEST_F(HomeScreen, PlayWaitsThirtyFramesOfPlayTimeAfterEachShow) {
  test_support::StandInRun level;
  GuideDone();
  struct Case {
    const char* what;
    bool hideFirst;    // hidden halfway through a first wait, then shown again
    bool showTwice;    // shown again halfway through a first wait while still shown
    int pausedFrames;  // frames at time scale 0 right after the show
  };
  // The last case stands still for 45 frames, more than the whole wait, so a wait that counted
  // real frames would be over before play time moves.
  const Case cases[] = {
      {"one show", false, false, 0},
      {"hidden and shown again", true, false, 0},
      {"shown again while shown", false, true, 0},
      {"paused first", false, false, 45},
  };
  // The panel adds its presses up over all cases, so the expected number is carried along.
  int presses = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    home_->Init(Song(0), false);
    if (c.hideFirst || c.showTwice) {
      // Two thirds of a first wait. If the second show did not start it over, 20 + 29 = 49 frames
      // would let the early press below through.
      Frames(20, 1.0 / 60);
      if (c.hideFirst) home_->Hide();
      home_->Init(Song(0), false);
    }
    engine_->time().timeScale = 0;
    // Runs no frame in the cases without a pause.
    Frames(c.pausedFrames, 1.0 / 60);
    engine_->time().timeScale = 1;
    // 29 of 30 frames, then one more: the two presses pin the wait to the exact frame.
    Frames(29, 1.0 / 60);
    home_->PlayButtonClick();
    EXPECT_EQ(home_->playPressCount(), presses) << "one frame short";
    Frames(1, 1.0 / 60);
    home_->PlayButtonClick();
    // An accepted press also hides the panel, so the next case begins with a new show.
    EXPECT_EQ(home_->playPressCount(), ++presses);
  }
}

TEST_F(HomeScreen, FirstRunGuideHoldsPlayUntilTappedAwayAndComesOncePerProcess) {
  // GuideDone is not called, so this is a player's very first show.
  home_->Init(Song(0), false);
  EXPECT_TRUE(home_->isGuide);
  EXPECT_TRUE(home_->goGuide->activeSelf());
  EXPECT_FALSE(home_->goStart->activeSelf());
  EXPECT_FALSE(root_->GetTokensUIPanel()->gameObject()->activeSelf());
  home_->Init(Song(0), false);
  EXPECT_TRUE(home_->goGuide->activeSelf()) << "shown again before it was tapped: it stays";
  // Longer than the half-second after a show, so from here on only the guide can hold Play back.
  Wait(1);
  home_->PlayButtonClick();
  EXPECT_EQ(home_->playPressCount(), 0);
  home_->guideButton->onClick.Invoke();
  EXPECT_FALSE(home_->goGuide->activeSelf());
  // Play works directly after the tap: putting the guide away does not start a new wait.
  home_->PlayButtonClick();
  EXPECT_EQ(home_->playPressCount(), 1);

  home_->Init(Song(0), false);
  EXPECT_FALSE(home_->isGuide) << "once per process";
  EXPECT_TRUE(home_->goStart->activeSelf());
}

// Which of the panel's objects are shown, by path, and whether the currency bar is.
std::vector<std::string> ShownParts(const engine::GameObject* object, const std::string& path) {
  std::vector<std::string> shown;
  // A hidden object drops out with everything under it, since its children cannot be seen whatever
  // their own state is.
  if (!object->activeSelf()) return shown;
  shown.push_back(path);
  // Parents come before their children and children in their own order, so two lists are equal
  // only when the same parts are shown in the same places.
  for (const auto& child : object->children()) {
    std::vector<std::string> below = ShownParts(child.get(), path + "/" + child->name);
    shown.insert(shown.end(), below.begin(), below.end());
  }
  return shown;
}

// The parts of `all` that `some` does not list, joined for a message.
std::string Unlisted(const std::vector<std::string>& all, const std::vector<std::string>& some) {
  // Compares by path alone, so siblings of the same name are not told apart and the text can be
  // empty although the lists differ.
  std::string out;
  for (const std::string& part : all)
    if (std::find(some.begin(), some.end(), part) == some.end()) out += part + " ";
  return out;
}

TEST_F(HomeScreen, TappingTheGuideAwayShowsTheHomeAsALaterShowDoes) {
  // Entries that open something, and an event song to offer: all of them come back.
  for (engine::Button* entry : {home_->setButton, home_->loginRewardButton, home_->challengeLevelButton})
    entry->onClick.AddListener([] {});
  // Gives the home screen an event song to offer. The table may move when it is added, which is
  // why Song(0) is asked for anew at each Init below.
  datatable_level eventSong;
  eventSong.id = 10001;
  eventSong.musicPath = "EventSong";
  eventSong.musicName = "Event Song";
  cache_->allMusicInfoItmes.push_back(eventSong);
  // Both kinds of play are walked through, because each may show different parts; what must agree
  // is the state after the guide and the state of a later show.
  for (bool challenge : {false, true}) {
    SCOPED_TRACE(challenge ? "in a challenge" : "normal play");
    cache_->ChallengeLevelPattern(challenge ? 1 : 0);
    cache_->isGuideUI = false;  // a new process
    home_->Init(Song(0), false);
    ASSERT_TRUE(home_->isGuide);
    // Tapping the guide away has to bring back by itself what a show without a guide sets up.
    home_->guideButton->onClick.Invoke();
    std::vector<std::string> afterGuide = ShownParts(home_->gameObject(), "home");
    bool barAfterGuide = root_->GetTokensUIPanel()->gameObject()->activeSelf();

    home_->Init(Song(0), false);  // the guide has been shown in this process: as on a later launch
    ASSERT_FALSE(home_->isGuide);
    std::vector<std::string> later = ShownParts(home_->gameObject(), "home");
    // Compared with == inside EXPECT_TRUE so that a failure prints only the paths that differ and
    // not both full lists.
    EXPECT_TRUE(afterGuide == later) << "missing after the guide: " << Unlisted(later, afterGuide)
                                 << "; extra: " << Unlisted(afterGuide, later);
    // Only sameness is asked for; this test does not fix whether the bar is shown in a challenge.
    EXPECT_EQ(barAfterGuide, root_->GetTokensUIPanel()->gameObject()->activeSelf());
    EXPECT_EQ(home_->playButton->gameObject()->activeInHierarchy(), true) << "Play is always there to press";
  }
}

TEST_F(HomeScreen, ContinueStateIgnoresPlayUntilTheRewindHasSettled) {
  test_support::StandInRun level;
  GuideDone();
  home_->Init(Song(0), false);
  // Lets the wait after the show run out, so that the press below is a real start and the count
  // stands at 1 before the death.
  Wait(1);
  home_->PlayButtonClick();
  ASSERT_EQ(home_->playPressCount(), 1);
  GameData run;
  run.Progress = 0.4f;
  level.Revive();
  // The continue state uses the same panel but leaves out all that belongs to choosing a song: the
  // start part, the level strip, the extra heart and the currency bar.
  home_->InitDeath(Song(0), run, true);
  EXPECT_TRUE(home_->gameObject()->activeSelf());
  EXPECT_TRUE(home_->goBG->activeSelf());
  EXPECT_FALSE(home_->goStart->activeSelf());
  EXPECT_FALSE(home_->goLevelProgress->activeSelf());
  EXPECT_FALSE(home_->lvText->gameObject()->activeInHierarchy());
  EXPECT_FALSE(home_->playVideoButton->gameObject()->activeSelf());
  EXPECT_FALSE(root_->GetTokensUIPanel()->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(home_->gameData.Progress, 0.4f);
  // The half-second is over as well, so the press below is stopped by the background alone.
  Wait(1);
  home_->PlayButtonClick();
  EXPECT_TRUE(home_->gameObject()->activeSelf()) << "the blocking background is still up";
  EXPECT_TRUE(hud_->isStop);
  // Takes the background down, as happens once the rewind has settled. After that Play works at
  // once, without another wait.
  home_->ShutBG();
  EXPECT_FALSE(home_->goBG->activeSelf());
  home_->PlayButtonClick();
  EXPECT_FALSE(home_->gameObject()->activeSelf()) << "resumed";
  EXPECT_FALSE(hud_->isStop);
  // Play has two meanings on this panel. Only the start of a song raises the press count and the
  // song's start total; a resume just lets the HUD run again.
  EXPECT_EQ(home_->playPressCount(), 1) << "a resume is not a new start";
  EXPECT_EQ(cache_->GetLevelStartSum("Song1"), 1);
}

TEST_F(HomeScreen, ThreeMilestoneSongsUnlockTheExtraHeartAtTwoAndTheModeToggleAtThree) {
  GuideDone();
  struct Case {
    int songs;
    bool heart;
    bool toggle;
  };
  for (Case c : {Case{1, false, false}, Case{2, true, false}, Case{3, true, true}}) {
    // Three milestones make a song count. The store is kept between cases, so each case adds one
    // song to those before it.
    for (int i = 0; i < c.songs; ++i) cache_->SetMusicStarCrownCount(Song(i)->musicPath, 3);
    // Set to the other mode before the show, so that the return to 0 is seen to come from Init.
    cache_->GamePattern = 1;
    home_->Init(Song(0), false);
    Frames(1, 1.0 / 60);
    EXPECT_EQ(home_->playVideoButton->gameObject()->activeSelf(), c.heart) << c.songs << " songs";
    EXPECT_EQ(home_->isPlayVideoButton, c.heart) << c.songs << " songs";
    EXPECT_EQ(home_->goPattern->activeSelf(), c.toggle) << c.songs << " songs";
    if (c.toggle) {
      EXPECT_EQ(cache_->GamePattern, 0) << "the mode goes back to normal at every show";
      EXPECT_EQ(home_->patternUIToggleRoot->GetSelectIndex(), 0);
      // Choosing on the toggle writes the mode straight to the store, without a press of Play.
      home_->patternUIToggleRoot->SelectToggle(1);
      EXPECT_EQ(cache_->GamePattern, 1);
    }
  }
}

TEST_F(HomeScreen, TheExtraHeartAddsOneHeartAndIsOfferedOnlyOnce) {
  GuideDone();
  // Two songs with three milestones are just enough for the extra heart to be offered.
  for (int i = 0; i < 2; ++i) cache_->SetMusicStarCrownCount(Song(i)->musicPath, 3);
  home_->Init(Song(0), false);
  hud_->startPlayUIPanel = home_;  // as the HUD's Init takes it
  // The run begins with three hearts, so the reward must leave four in the list.
  hud_->HPInit(3, false);
  // The offer is withdrawn at once, before the heart has flown, so a second press cannot earn
  // another one.
  home_->PlayVideoRewards();
  EXPECT_FALSE(home_->isPlayVideoButton);
  EXPECT_FALSE(home_->playVideoButton->interactable);
  EXPECT_TRUE(hud_->isEnergy);
  EXPECT_EQ(hud_->HPList.size(), 4u);
  Wait(0.5);
  EXPECT_FALSE(home_->playVideoButton->gameObject()->activeSelf()) << "gone as the heart flies";
  // The button can be pressed again for a later show; that it is hidden and the offer is gone is
  // what keeps it from being used now.
  EXPECT_TRUE(home_->playVideoButton->interactable);
}

TEST_F(HomeScreen, LevelStripShowsTheFiveLevelsAroundThePlayersLevel) {
  struct Case {
    int level;
    std::array<int, 5> texts;
    float fill;
  };
  // Levels go in blocks of five, and the last level of a block still belongs to it: 5 shows 1 to 5
  // filled to the end, 6 shows 6 to 10 filled to 1 / 5. Zero and negative levels fall back to the
  // first block with an empty bar.
  const Case cases[] = {
      {0, {1, 2, 3, 4, 5}, 0.0f}, {4, {1, 2, 3, 4, 5}, 0.8f},  {5, {1, 2, 3, 4, 5}, 1.0f},
      {6, {6, 7, 8, 9, 10}, 0.2f}, {10, {6, 7, 8, 9, 10}, 1.0f}, {-3, {1, 2, 3, 4, 5}, 0.0f},
  };
  for (const Case& c : cases) {
    Home::LevelStrip strip = Home::LevelProgress(c.level);
    EXPECT_EQ(strip.texts, c.texts) << "level " << c.level;
    EXPECT_FLOAT_EQ(strip.fill, c.fill) << "level " << c.level;
  }
}

TEST_F(HomeScreen, EventCountdownRunsToTheMiddleThenToTheEndOfFourteenDays) {
  // Minutes in a day; the countdown is given the minutes since the event began.
  constexpr int kDay = 1440;
  struct Case {
    int64_t minutes;
    std::optional<std::string> text;
  };
  // The first seven days count to the middle, the rest to day 14. Two days and 10 hours in, 7 days
  // less that leaves 4 days 14:00; ten days and 10 hours in, 14 days less that leaves 3 days
  // 14:00. From exactly 14 days on there is no text at all.
  const Case cases[] = {
      {0, "7Day 00:00"},
      {2 * kDay + 600, "4Day 14:00"},              // two days in: to the middle
      {10 * kDay + 600, "3Day 14:00"},             // ten days in: to the end
      {10 * kDay + 18 * 60 + 51, "3Day 05:09"},    // hours and minutes below 10 get a "0"
      {14 * kDay - 61, "01:01"},                   // the last day shows no day count
      {14 * kDay - 1, "00:01"},
      {14 * kDay, std::nullopt},
      {20 * kDay, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Home::EventCountdownText(c.minutes), c.text) << c.minutes << " minutes";
}

// A button with no listener has nothing to open and stays hidden. The event's start date must not
// be stored either, or its fourteen days would run out before the player could ever see it.
TEST_F(HomeScreen, EventButtonsStayHiddenAndStartNoEventClockWithoutTheirPanels) {
  GuideDone();
  home_->Init(Song(0), false);
  EXPECT_FALSE(home_->playDiceButton->gameObject()->activeSelf());
  EXPECT_FALSE(home_->monopolyButton->gameObject()->activeSelf());
  EXPECT_FALSE(home_->isPlayDice);
  // "-1" stands for an event that has not been started.
  EXPECT_EQ(cache_->SievePlayDiceNumberTime(), "-1");
  EXPECT_EQ(cache_->SieveNumberTime(), "-1");
  for (engine::Button* entry : {home_->setButton, home_->challengeLevelButton})
    EXPECT_FALSE(entry->gameObject()->activeSelf()) << entry->gameObject()->name << " has nothing to open";
}

TEST_F(HomeScreen, DiceEventStartsTodayAndHidesAfterFourteenDaysOnceItsPanelCanOpen) {
  GuideDone();
  // Three steps for the event; reaching the third is what ends it early at the bottom of this
  // test.
  cache_->playDiceDatas.resize(3);
  // Stands in for the dice panel: its button now opens something. The clock reads 2026-12-22 10:00.
  home_->playDiceButton->onClick.AddListener([] {});
  struct Case {
    std::string stored;
    bool shown;
    std::string text;
  };
  // Dates count from midnight and the clock reads 10:00, so an event started today is already 10
  // hours old and shows 7 days less 10 hours. A start ten days back shows 14 days less 10 days 10
  // hours, which is 3 days 14:00.
  const Case cases[] = {
      {"-1", true, "6Day 14:00"},          // starts today at midnight
      {"2026_12_20", true, "4Day 14:00"},  // to the middle
      {"2026_12_12", true, "3Day 14:00"},  // to the end
      {"2026_12_8", false, ""},            // 14 days and 10 hours: over
      {"2026_12_7", false, ""},
      {"not a date", false, ""},
      {"2026_12_23", false, ""},           // the clock set back before the start: not yet
  };
  for (const Case& c : cases) {
    cache_->SievePlayDiceNumberTime(c.stored);
    home_->Init(Song(0), false);
    EXPECT_EQ(home_->playDiceButton->gameObject()->activeSelf(), c.shown) << c.stored;
    EXPECT_EQ(home_->isPlayDice, c.shown) << c.stored;
    // A hidden button's text is not checked; it may still hold that of an earlier case.
    if (c.shown) {
      EXPECT_EQ(home_->playDiceText->text, c.text) << c.stored;
    }
  }
  // The theme shop closed: the same window, without starting anything.
  const std::pair<std::string, bool> reshown[] = {{"2026_12_9", true}, {"2026_12_8", false}, {"2026_12_23", false}};
  // The 9th is 13 days and 10 hours back and still inside the window, the 8th is 14 days and 10
  // hours back and outside it.
  for (const auto& [stored, shown] : reshown) {
    cache_->SievePlayDiceNumberTime(stored);
    home_->ShowUI();
    EXPECT_EQ(home_->playDiceButton->gameObject()->activeSelf(), shown) << stored << " after the shop";
  }
  // Back to the state before any start, to see that Init writes today's date and not only shows
  // the button.
  cache_->SievePlayDiceNumberTime("-1");
  home_->Init(Song(0), false);
  EXPECT_EQ(cache_->SievePlayDiceNumberTime(), "2026_12_22") << "the start is stored";
  // Ends the event by progress while its days are still running, so the button can only be hidden
  // because of the steps.
  cache_->SievePlayDiceNumber(3);
  home_->Init(Song(0), false);
  EXPECT_FALSE(home_->playDiceButton->gameObject()->activeSelf()) << "every step done";
  EXPECT_FALSE(home_->monopolyButton->gameObject()->activeSelf()) << "the board event has nothing to open";
}

TEST_F(HomeScreen, SongIconsLoadThroughTheCatalogueOnceAndAreReleasedWithTheirImages) {
  namespace fs = std::filesystem;
  // The content lives in the test's own folder, laid out with the same path the icon's key uses.
  fs::path content = fs::path(folder_.Path()) / "content";
  fs::create_directories(content / "Assets/_Resources/Icon");
  // Two by two pixels of four bytes each, 16 bytes in all.
  ASSERT_TRUE(engine::WritePng((content / "Assets/_Resources/Icon/Song1.png").string(), 2, 2,
                               std::vector<uint8_t>(16, 200)));
  auto assets = std::make_unique<catalog::AssetCatalog>(catalog::CatalogSettings{content, {}, 1, 1u << 20});
  catalog::OperationHandle init = assets->InitializeAsync(nullptr);
  // Loading moves on only when the catalogue is pumped, so the test decides when a load can
  // finish. Ten rounds are enough for each step here.
  auto pump = [&] {
    for (int i = 0; i < 10; ++i) assets->Pump();
  };
  pump();
  // The catalogue has to be ready before the first icon is asked for.
  ASSERT_TRUE(init.IsDone());
  engine::Image* head = home_->activitesMusicHead;
  const std::string key = "Assets/_Resources/Icon/Song1.png";

  home_->IconImage("Song1", head);
  pump();
  ASSERT_TRUE(home_->HoldsIcon(key));
  // The id is kept to compare with later, because releasing the icon clears it from the image.
  engine::TextureId loaded = head->texture;
  ASSERT_NE(loaded, 0u);
  EXPECT_EQ(engine_->textures().Get(loaded)->width, 2);
  home_->IconImage("Song1", head);
  pump();
  EXPECT_EQ(head->texture, loaded) << "a held icon is not loaded twice";

  // A song without a picture: the load fails, the image keeps what it had, and no key is held that
  // would later need a release.
  home_->IconImage("NoSuchSong", head);
  pump();
  EXPECT_EQ(head->texture, loaded) << "a failed load leaves the picture";
  EXPECT_FALSE(home_->HoldsIcon("Assets/_Resources/Icon/NoSuchSong.png"));

  // One release undoes both sides: the image lets go of the texture id, and the texture itself
  // leaves the store. Doing only the second would leave the image with an id that leads nowhere.
  home_->ReleaseLoadIcon(key);
  EXPECT_FALSE(home_->HoldsIcon(key));
  EXPECT_EQ(head->texture, 0u);
  EXPECT_EQ(engine_->textures().Get(loaded), nullptr);
  EXPECT_EQ(assets->PendingCount(), 0u);
}

TEST_F(HomeScreen, AnIconImageDestroyedWhileItsIconLoadsIsLeftAlone) {
  namespace fs = std::filesystem;
  fs::path content = fs::path(folder_.Path()) / "content";
  fs::create_directories(content / "Assets/_Resources/Icon");
  ASSERT_TRUE(engine::WritePng((content / "Assets/_Resources/Icon/Song1.png").string(), 2, 2,
                               std::vector<uint8_t>(16, 200)));
  auto assets = std::make_unique<catalog::AssetCatalog>(catalog::CatalogSettings{content, {}, 1, 1u << 20});
  catalog::OperationHandle init = assets->InitializeAsync(nullptr);
  auto pump = [&] {
    for (int i = 0; i < 10; ++i) assets->Pump();
  };
  pump();
  ASSERT_TRUE(init.IsDone());
  // A row of a list that is torn down before its icon arrives.
  engine::Image* row = engine::GameObject::Create("row", nullptr)->AddComponent<engine::Image>();
  // Starts the load but does not pump, so the image is destroyed while the icon is still on its
  // way.
  home_->IconImage("Song1", row);
  engine::GameObject::Destroy(row->gameObject());
  // The frame lets the destruction take effect before the pump below delivers the icon; in the
  // other order the image would still be there to receive it.
  Frames(1, 1.0 / 60);
  pump();
  EXPECT_TRUE(home_->HoldsIcon("Assets/_Resources/Icon/Song1.png")) << "the icon is still loaded for the panel";
  // Releasing must also cope with an image that no longer exists. It comes before the catalogue
  // goes away, so no icon is still held at that point.
  home_->ReleaseLoadIcon("Assets/_Resources/Icon/Song1.png");
  assets.reset();
}

TEST_F(HomeScreen, RoleTrialCountsDownEachSecondAndEndsTheTrial) {
  EXPECT_EQ(Home::TrialText(65), "00:01:05");
  EXPECT_EQ(Home::TrialText(600), "00:10:00");
  GuideDone();
  home_->Init(Song(0), false);
  // The countdown follows the store's trial on the engine clock: a trial of 65 s, started now.
  RoleAssets first, trial;
  first.Name = "1";
  trial.Name = "8";
  cache_->Roles = {first, trial};
  cache_->onTrialName = "8";
  // The trial time is kept in minutes and the panel is given seconds, hence 65 / 60.
  cache_->onTrialTime = 65 / 60.0f;
  ASSERT_TRUE(cache_->StartRoleTrial());
  home_->SetUpdateRoleTrialTime(65);
  EXPECT_TRUE(home_->goTrialRole->activeSelf());
  // A quarter of a second in, the text still reads the full 65 seconds; four more quarters make
  // 1.25 s and bring it to 64.
  Frames(1, 0.25);
  EXPECT_EQ(home_->goTrialRoleText->text, "00:01:05");
  Frames(4, 0.25);
  EXPECT_EQ(home_->goTrialRoleText->text, "00:01:04") << "one second later";
  // Shortens the trial in the store to three seconds. About 1.25 s have passed, so the panel is
  // told two are left, and the nine quarters below, 2.25 s, run past the end.
  cache_->onTrialTime = 3 / 60.0f;  // one whole second gone: two left
  home_->SetUpdateRoleTrialTime(2);
  Frames(9, 0.25);
  EXPECT_FALSE(home_->isStartTimer);
  EXPECT_FALSE(home_->goTrialRole->activeSelf());
  // The end has to reach the store as well as the panel.
  EXPECT_EQ(cache_->NewRoleOnTrialData(), 2) << "trial over";
}

TEST_F(HomeScreen, AutoPilotPutsTheGuideAwayThenPressesPlay) {
  home_->Init(Song(0), false);
  ASSERT_TRUE(home_->isGuide);
  root_->gameObject()->AddComponent<UIAutoPilot>();
  // Four seconds are enough for the pilot to put the guide away and press Play, and the count of
  // exactly one shows that it does not press again.
  Wait(4);
  EXPECT_FALSE(home_->isGuide);
  EXPECT_EQ(home_->playPressCount(), 1);
}

}  // namespace
}  // namespace trilane::test

namespace trilane::test {
namespace {

TEST_F(HomeScreen, TheGrantedEventSongAndTheSongsThemeStagesGoThroughTheRun) {
  test_support::StandInRun level;
  // Two theme changes in the chart and theme 3 as the player's choice: InitGameData must lay out
  // two stages, both with theme 3.
  level.themeChanges = 2;
  cache_->PlayerDefaultTheme(3);
  home_->InitGameData();
  EXPECT_EQ(level.themeStages.GettThemeStageNumber(), 3) << "one stage per theme change of the run's chart";
  // Each call hands out the next stage, so the two checks read the first and the second one.
  EXPECT_EQ(level.themeStages.GettThemeStageNumber(), 3);

  // Index 2 is Song3, a song other than the first, so the stored id can only come from the event's
  // song.
  home_->activitesMusic = Song(2);
  home_->PlayVideoActivitesRewards();
  EXPECT_EQ(cache_->PlayerPlayMusicID(), "Song3");
  // The panel asks the run for the next song once and sends nothing else.
  EXPECT_EQ(level.commands, std::vector<std::string>{"PlayNext"});
}

}  // namespace
}  // namespace trilane::test
