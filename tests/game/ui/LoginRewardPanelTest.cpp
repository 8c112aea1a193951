// The seven-day login panel over a real store: what a player sees for the stored ladder, what a
// claim pays, and that a claim is on the disk before its card shows it paid.
#include <sstream>
#include <string>

#include "game/data/store/StoreKeys.h"
#include "game/ui/UIAutoPilot.h"
#include "game/ui/events/LoginRewardItem.h"
#include "game/ui/events/LoginRewardUIPanel.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "tests/game/ui/UITestRig.h"

namespace trilane {
namespace {

using test::UITest;

LandReward Gold(int id, int amount) { return {id, LandRweardType::Diamond, amount, "", "", "login/coins_few"}; }
LandReward Song(int id, std::string song) { return {id, LandRweardType::Music, 0, "", std::move(song), "login/song"}; }
LandReward Role(int id, std::string role) { return {id, LandRweardType::Role, 0, std::move(role), "", "login/role"}; }

bool On(const engine::GameObject* o) { return o && o->activeInHierarchy(); }
bool On(const engine::Button* b) { return b && On(b->gameObject()); }

class LoginPanel : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    cache_ = MakeStore();
    // Week 1 ends on a song, week 2 (the last, repeated) on gold.
    cache_->landRewards = {
        {Gold(1, 300), Song(2, "Lanterns"), Gold(3, 500), Role(4, "7"), Gold(5, 800), Gold(6, 1000), Song(7, "Letters")},
        {Gold(1, 400), Gold(2, 500), Gold(3, 600), Gold(4, 700), Gold(5, 800), Gold(6, 900), Gold(7, 3000)}};
    root_ = MakeRoot();
    ASSERT_NE(root_, nullptr);
    panel_ = root_->GetLoginRewardUIPanel();
    ASSERT_NE(panel_, nullptr);
  }

  // The ladder as stored: the last claim's date, days claimed this week, the week.
  void Stored(const std::string& claimDate, int claimed, int week) {
    cache_->rewards().LoginReward(claimDate);
    cache_->rewards().LoginRewardUnlockNumber(claimed);
    cache_->rewards().LoginRewardWeek(week);
  }

  // What is in the store's file now, as a process killed at this moment leaves it.
  std::string OnDisk() {
    std::ostringstream out;
    std::string error;
    EXPECT_TRUE(engine::PlayerPrefs::DumpStore(folder_.File("data"), out, error)) << error;
    return out.str();
  }

  GameCacheData* cache_ = nullptr;
  InternalUIRootUIPanel* root_ = nullptr;
  LoginRewardUIPanel* panel_ = nullptr;
};

TEST_F(LoginPanel, TheStoredLadderDecidesTheCardsTheLitDayAndTheButtons) {
  struct Case {
    const char* what;
    const char* claimDate;
    int claimed, week;
    bool claimable;
    int today;          // the lit (or next) day, 0 to 6
    bool songSeven;     // day 7 on the song card rather than the gold one
    bool doubleOffered;
    const char* sevenText;
  };
  const Case cases[] = {
      {"first opening ever", "-1", 0, 0, true, 0, true, true, "New Songs"},
      {"the next day, two claimed", "2026_12_21", 2, 0, true, 2, true, true, "New Songs"},
      {"claimed today already", "2026_12_22", 3, 0, false, 3, true, false, "New Songs"},
      {"a song day to claim", "2026_12_21", 1, 0, true, 1, true, false, "New Songs"},
      {"the day after the seventh claim", "2026_12_21", 7, 0, true, 0, false, true, "X3000"},
      {"past the last week it repeats", "2026_12_20", 4, 5, true, 4, false, true, "X3000"},
      {"the clock set back", "2026_12_23", 2, 1, false, 2, false, false, "X3000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stored(c.claimDate, c.claimed, c.week);
    panel_->Show(false);
    ASSERT_TRUE(panel_->IsPanelShown());
    EXPECT_EQ(panel_->IsReward(), c.claimable);
    EXPECT_EQ(On(panel_->rewardButton), c.claimable);
    EXPECT_EQ(On(panel_->doubleRewardButton), c.doubleOffered);
    EXPECT_EQ(On(panel_->closeButton), !c.claimable) << "the way out once there is nothing to claim";
    EXPECT_EQ(On(panel_->loginBonusOne->gameObject()), c.songSeven);
    EXPECT_EQ(On(panel_->loginBonusTwo->gameObject()), !c.songSeven);
    LoginRewardItem* seven = panel_->alItem[6];
    EXPECT_EQ(seven, c.songSeven ? panel_->loginBonusOne : panel_->loginBonusTwo);
    EXPECT_EQ(On(seven->goGold) ? seven->number->text : seven->roleNameText->text, c.sevenText);
    for (int i = 0; i < LoginRewardUIPanel::kDays; ++i) {
      LoginRewardItem* day = panel_->alItem[i];
      EXPECT_EQ(On(day->goComplete), i < c.today) << "day " << i + 1;
      EXPECT_EQ(On(day->goSelect), c.claimable && i == c.today) << "day " << i + 1;
    }
    EXPECT_EQ(panel_->loginRewardItem, panel_->alItem[c.today]);
    // Opening writes nothing of the ladder.
    EXPECT_EQ(cache_->rewards().LoginReward(), c.claimDate);
    EXPECT_EQ(cache_->rewards().LoginRewardUnlockNumber(), c.claimed);
    EXPECT_EQ(cache_->rewards().LoginRewardWeek(), c.week);
    panel_->gameObject()->SetActive(false);
  }
}

TEST_F(LoginPanel, AClaimIsOnTheDiskBeforeItsCardShowsItPaidAndIsPaidOnce) {
  Stored("2026_12_21", 2, 0);
  cache_->PlayerGoldUpdate(IncreaseOrDecrease::Increase, 50);
  Frames(1, 1.0 / 60);  // the frame's commit: the ladder and the 50 gold are on the disk
  panel_->Show(false);
  ASSERT_TRUE(panel_->IsReward());
  EXPECT_NE(OnDisk().find("2026_12_21"), std::string::npos);

  panel_->rewardButton->onClick.Invoke();
  // No frame has ended: what shows as paid was committed by the claim itself.
  EXPECT_TRUE(On(panel_->alItem[2]->goComplete));
  EXPECT_FALSE(prefs_->HasUncommittedWrites());
  const std::string disk = OnDisk();
  EXPECT_NE(disk.find("2026_12_22"), std::string::npos) << disk;
  EXPECT_EQ(cache_->PlayerGold(), 550);
  EXPECT_EQ(cache_->rewards().LoginRewardUnlockNumber(), 3);
  EXPECT_FALSE(On(panel_->rewardButton));
  EXPECT_FALSE(On(panel_->closeButton)) << "the coins fly; the panel closes as they land";

  // A second tap, or the panel opened again the same day, pays nothing.
  panel_->rewardButton->onClick.Invoke();
  panel_->gameObject()->SetActive(false);
  panel_->Show(false);
  EXPECT_FALSE(panel_->IsReward());
  panel_->RewardButtonClick();
  EXPECT_EQ(cache_->PlayerGold(), 550);
  EXPECT_EQ(cache_->rewards().LoginRewardUnlockNumber(), 3);
}

TEST_F(LoginPanel, SongAndRoleDaysUnlockWhatTheyNameAndClose) {
  struct Case {
    const char* what;
    int claimed;
    std::function<int32_t(GameCacheData&)> unlocked;
  };
  const Case cases[] = {
      {"song", 1, [](GameCacheData& c) { return c.GetMusicUnlock("Lanterns"); }},
      {"role", 3, [](GameCacheData& c) { return c.GetRoleUnlock("7"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stored("2026_12_21", c.claimed, 0);
    panel_->Show(false);
    EXPECT_FALSE(On(panel_->doubleRewardButton)) << "only gold doubles";
    panel_->RewardButtonClick();
    EXPECT_EQ(c.unlocked(*cache_), 1);
    EXPECT_FALSE(prefs_->HasUncommittedWrites());
    EXPECT_FALSE(panel_->IsPanelShown());
    EXPECT_EQ(cache_->PlayerGold(), 0);
  }
}

TEST_F(LoginPanel, WithoutAVideoTheDoubleShowsTheTipAndTheDayStaysClaimable) {
  Stored("2026_12_21", 0, 0);
  panel_->Show(false);
  ASSERT_TRUE(On(panel_->doubleRewardButton));
  panel_->doubleRewardButton->onClick.Invoke();  // this rig has no advert layer
  EXPECT_TRUE(On(panel_->goTips));
  EXPECT_TRUE(panel_->IsReward());
  EXPECT_TRUE(On(panel_->rewardButton));
  EXPECT_EQ(cache_->PlayerGold(), 0);
  EXPECT_EQ(cache_->rewards().LoginReward(), "2026_12_21");
}

TEST_F(LoginPanel, AnAutomaticOpeningMarksTheDayAndHandsOnToTheSequenceWhenItCloses) {
  int next = 0;
  panel_->nextAutoPanel = [&next] { ++next; };
  Stored("2026_12_22", 1, 0);
  panel_->Show(false);
  EXPECT_EQ(cache_->AutoLoginUIPanelTimer(), "-1") << "the player's own opening is not the day's automatic one";
  panel_->closeButton->onClick.Invoke();
  EXPECT_EQ(next, 0);

  panel_->Show(true);
  EXPECT_EQ(cache_->AutoLoginUIPanelTimer(), "2026_12_22");
  EXPECT_FALSE(cache_->LoginOpensByItself());
  panel_->closeButton->onClick.Invoke();
  EXPECT_FALSE(panel_->IsPanelShown());
  EXPECT_EQ(next, 1);

  // A claim from an automatic opening hands on once the panel closes (a song day closes at once).
  Stored("2026_12_21", 1, 0);
  panel_->Show(true);
  panel_->RewardButtonClick();
  EXPECT_EQ(next, 2);
}

TEST_F(LoginPanel, ADayItCannotPayStaysUnclaimedAndWithNoWeekThePanelStaysClosed) {
  cache_->landRewards[0].OneDay = LandReward{};  // a store whose table was never checked
  Stored("-1", 0, 0);
  panel_->Show(false);
  panel_->RewardButtonClick();
  EXPECT_EQ(cache_->rewards().LoginReward(), "-1");
  EXPECT_EQ(cache_->rewards().LoginRewardUnlockNumber(), 0);
  panel_->gameObject()->SetActive(false);

  int next = 0;
  panel_->nextAutoPanel = [&next] { ++next; };
  cache_->landRewards.clear();
  panel_->Show(true);
  EXPECT_FALSE(panel_->IsPanelShown());
  EXPECT_EQ(next, 1) << "the pop-up sequence goes on";
  EXPECT_EQ(cache_->AutoLoginUIPanelTimer(), "-1");
}

TEST_F(LoginPanel, AutoPlayClaimsTodaysDayAndTheCoinsCloseThePanel) {
  int next = 0;
  panel_->nextAutoPanel = [&next] { ++next; };
  Stored("2026_12_21", 0, 0);
  panel_->Show(true);
  root_->gameObject()->AddComponent<UIAutoPilot>();
  Frames(300, 1.0 / 60);
  EXPECT_EQ(cache_->PlayerGold(), 300) << "the plain claim, not the video";
  EXPECT_EQ(cache_->rewards().LoginRewardUnlockNumber(), 1);
  EXPECT_FALSE(panel_->IsPanelShown());
  EXPECT_EQ(next, 1);
}

}  // namespace
}  // namespace trilane
