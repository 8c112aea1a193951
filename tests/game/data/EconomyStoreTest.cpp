// Spending gold, unlocking and choosing themes, choosing roles and the timed role trial, through
// the save store on a real preference store, with the reports the store makes.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game/data/SceneValues.h"
#include "tests/game/data/DataTestRig.h"
#include "tests/support/TestPaths.h"

namespace trilane::test {
namespace {

using Purchase = RolesThemesStore::Purchase;

// The last two values are the videos to watch and the gold price: kEmber opens after 3 videos,
// kReef costs 2000. kGiftedGold has the Gold type at price 0 and must open like a free theme, so
// the price counts and not the type alone.
const NewThemeData kFree{0, ThemeUnlockType::None, "", 0, 0};
const NewThemeData kReef{1, ThemeUnlockType::Gold, "", 0, 2000};
const NewThemeData kEmber{2, ThemeUnlockType::Advertising, "", 3, 0};
const NewThemeData kGiftedGold{3, ThemeUnlockType::Gold, "", 0, 0};

RoleAssets Role(const std::string& id) {
  RoleAssets role;
  role.Name = id;
  return role;
}

SceneThemeData Scene(int32_t id) {
  SceneThemeData scene;
  scene.id = id;
  return scene;
}

class EconomyStoreTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    store = MakeStore();
    store->newThemeDatas = {kFree, kReef, kEmber, kGiftedGold};
    store->Roles = {Role("1"), Role("3"), Role("8")};
    store->onTrialName = "8";
    // In minutes: the trial cases below expect at most 300 seconds left, which is 5 times 60.
    store->onTrialTime = 5;
    // Each report wired here becomes one line of text in reports, in the order the store makes
    // them, so one vector comparison checks both content and order.
    StoreReports r;
    r.UserAdd_Coins = [this](int32_t v) { reports.push_back("coins " + std::to_string(v)); };
    r.AttributionTrack_Skin = [this](const std::string& id) { reports.push_back("af_skin" + id); };
    r.AttributionTrack_Skinuse = [this] { reports.push_back("af_skinuse"); };
    r.Scene_Use = [this](int32_t id) { reports.push_back("use " + std::to_string(id)); };
    r.Scene_Get = [this](int32_t n, int32_t id, const std::string& kind) {
      reports.push_back("get " + std::to_string(id) + " " + kind + " of " + std::to_string(n));
    };
    r.Skin_TrialGet = [this](const std::string& id) { reports.push_back("trial get " + id); };
    r.Skin_TrialUse = [this](const std::string& id) { reports.push_back("trial use " + id); };
    r.Skin_End = [this] { reports.push_back("end"); };
    store->SetReports(r);
  }

  void At(int day, int hour, int minute, int second) {
    engineInstance->clock().Set(engine::DateTime{2026, 3, day, hour, minute, second, 0});
  }

  GameCacheData* store = nullptr;
  std::vector<std::string> reports;
};

TEST_F(EconomyStoreTest, BuyingAGoldThemeTakesItsPriceOnlyOnceAndOnlyWhenAffordable) {
  struct Case {
    const char* name;
    int32_t gold;
    bool owned;
    Purchase outcome;
    int32_t goldAfter;
    int32_t themeAfter;  // the theme in use (the configured default is 0)
    std::vector<std::string> reported;
  };
  const std::vector<Case> cases = {
      {"too little gold", 1999, false, Purchase::NotEnoughGold, 1999, 0, {}},
      {"the exact price", 2000, false, Purchase::Bought, 0, 1, {"coins -2000", "get 1 Diamond of 1", "use 1"}},
      {"more than enough", 2500, false, Purchase::Bought, 500, 1, {"coins -2000", "get 1 Diamond of 1", "use 1"}},
      {"already owned: selected, nothing paid", 2500, true, Purchase::AlreadyOwned, 2500, 1, {"use 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One store serves all the cases, so unlocks must follow the preferences. The second case
    // unlocks theme 1; if the store still remembered that after DeleteAll, the third would answer
    // AlreadyOwned instead of Bought.
    prefs->DeleteAll();
    prefs->SetInt("PlayerGold", c.gold);
    if (c.owned) prefs->SetInt("NewThemeUnlock_1", 1);
    reports.clear();

    EXPECT_EQ(store->BuyTheme(kReef), c.outcome);
    EXPECT_EQ(store->PlayerGold(), c.goldAfter);
    EXPECT_EQ(store->GetThemeUnlock(1), c.outcome == Purchase::NotEnoughGold ? 0 : 1);
    EXPECT_EQ(store->PlayerDefaultTheme(), c.themeAfter);
    EXPECT_EQ(reports, c.reported);
  }
}

TEST_F(EconomyStoreTest, APurchaseIsOnDiskWithItsPriceBeforeTheCallReturns) {
  prefs->SetInt("PlayerGold", 5000);
  // Puts the starting gold on disk first, so a write still pending after BuyTheme can only come
  // from the purchase.
  prefs->CommitFrame();
  ASSERT_EQ(store->BuyTheme(kReef), Purchase::Bought);
  EXPECT_FALSE(prefs->HasUncommittedWrites());

  // The files as a process killed right now would leave them, opened by a new one.
  std::filesystem::copy(base / "data", base / "killed", std::filesystem::copy_options::recursive);
  ReopenPrefs("killed");
  // 5000 less the price of 2000. The fallback -1 is a value the purchase never writes, so a key
  // that did not reach the disk fails the check.
  EXPECT_EQ(prefs->GetInt("PlayerGold", -1), 3000);
  EXPECT_EQ(prefs->GetInt("NewThemeUnlock_1", -1), 1);
  EXPECT_EQ(prefs->GetInt("PlayerDefaultTheme_", -1), 1);
}

TEST_F(EconomyStoreTest, OpeningTheShopUnlocksFreeThemesOnly) {
  store->UnlockFreeThemes();
  EXPECT_EQ(store->GetThemeUnlock(kFree.id), 1);
  EXPECT_EQ(store->GetThemeUnlock(kGiftedGold.id), 1);  // a gold theme priced 0
  EXPECT_EQ(store->GetThemeUnlock(kReef.id), 0);
  EXPECT_EQ(store->GetThemeUnlock(kEmber.id), 0);
  EXPECT_TRUE(reports.empty());
}

TEST_F(EconomyStoreTest, AnAdvertThemeUnlocksAndIsSelectedAtItsThirdVideo) {
  store->UnlockFreeThemes();
  for (int i = 1; i <= 2; ++i) {
    RolesThemesStore::AdvertProgress p = store->WatchThemeAdvert(kEmber);
    EXPECT_EQ(p.watched, i);
    EXPECT_EQ(p.needed, 3);
    EXPECT_FALSE(p.unlocked);
  }
  EXPECT_EQ(store->GetThemeUnlock(kEmber.id), 0);
  EXPECT_TRUE(reports.empty());

  EXPECT_TRUE(store->WatchThemeAdvert(kEmber).unlocked);
  EXPECT_FALSE(prefs->HasUncommittedWrites());
  EXPECT_EQ(store->GetThemeUnlock(kEmber.id), 1);
  EXPECT_EQ(store->PlayerDefaultTheme(), kEmber.id);
  EXPECT_EQ(reports, (std::vector<std::string>{"get 2 AD of 3", "use 2"}));

  // Once unlocked, a further video counts nothing and reports nothing.
  reports.clear();
  // The unlocked flag tells that this very call opened the theme, not that the theme is open. That
  // is why it is false here, while watched stays at 3 instead of growing to 4.
  RolesThemesStore::AdvertProgress again = store->WatchThemeAdvert(kEmber);
  EXPECT_EQ(again.watched, 3);
  EXPECT_FALSE(again.unlocked);
  EXPECT_TRUE(reports.empty());
}

TEST_F(EconomyStoreTest, ALevelThemeIsDrawnOnlyFromUnlockedThemes) {
  store->allSceneThemeDatas = {Scene(0), Scene(1), Scene(2), Scene(3)};
  store->defaultTheme = 2;
  EXPECT_EQ(store->LevelTheme(), 2);  // none unlocked: the default

  prefs->SetInt("NewThemeUnlock_1", 1);
  prefs->SetInt("NewThemeUnlock_3", 1);
  std::vector<int> seen(4, 0);
  // The draw is random, so it takes many rounds: with two themes drawn evenly, the chance that one
  // never comes up in 200 draws is 1 in 2 to the power 199. Theme 2 must not come up, since the
  // default only serves when nothing is unlocked.
  for (int i = 0; i < 200; ++i) seen[size_t(store->LevelTheme())] += 1;
  EXPECT_EQ(seen[0] + seen[2], 0);
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[3], 0);
}

TEST_F(EconomyStoreTest, TheFirstSelectionOfARoleIsReportedAsItsFirstUse) {
  store->SetSelectedRole("3");
  store->SetSelectedRole("1");
  store->SetSelectedRole("3");
  EXPECT_EQ(reports, (std::vector<std::string>{"af_skin3", "af_skinuse", "af_skin1", "af_skinuse", "af_skin3"}));
  EXPECT_EQ(store->GetSelectedRole(), "3");
}

TEST_F(EconomyStoreTest, ATrialCountsDownInLocalTimeAndGivesThePreviousRoleBack) {
  struct Step {
    int day, hour, minute, second;
    std::optional<int64_t> remaining;  // before the end is tested
    bool ends;
  };
  struct Case {
    const char* name;
    int day, hour, minute;  // the start
    std::vector<Step> steps;
  };
  // The trial lasts 300 seconds. At 3 min 20 s, 200 have passed and 100 remain; from 23:58 to
  // 00:01 it is 180 passed and 120 left. A clock before the start would give more than 300, so the
  // result is capped there. At exactly 5 minutes nothing remains and the trial is over.
  const std::vector<Case> cases = {
      {"at 3 min 20 s and after its end", 7, 10, 0, {{7, 10, 3, 20, 100, false}, {7, 11, 4, 0, 0, true}}},
      {"across midnight", 7, 23, 58, {{8, 0, 1, 0, 120, false}, {8, 0, 3, 0, 0, true}}},
      {"a clock moved back gives no more than the whole trial", 7, 10, 0,
       {{7, 9, 0, 0, 300, false}, {6, 10, 0, 0, 300, false}, {7, 10, 5, 0, 0, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs->DeleteAll();
    store->SetSelectedRole("3");
    reports.clear();

    At(c.day, c.hour, c.minute, 0);
    ASSERT_TRUE(store->StartRoleTrial());
    // The trial is reported first, then selecting role 8 makes its usual reports, and the trial's
    // use comes last. The af_skinuse line appears in each case because DeleteAll also wiped the
    // record of role 8's first use.
    EXPECT_EQ(reports, (std::vector<std::string>{"trial get 8", "af_skin8", "af_skinuse", "trial use 8"}));
    EXPECT_EQ(store->GetSelectedRole(), "8");
    EXPECT_EQ(store->NewRoleOnTrialData(), 1);
    EXPECT_FALSE(prefs->HasUncommittedWrites());

    for (const Step& s : c.steps) {
      At(s.day, s.hour, s.minute, s.second);
      // Must be read before EndRoleTrialIfOver: the call that ends a trial also stops the
      // countdown, and the expected 0 would become nullopt.
      EXPECT_EQ(store->RoleTrialRemaining(), s.remaining);
      EXPECT_EQ(store->EndRoleTrialIfOver(), s.ends);
    }
    EXPECT_EQ(store->GetSelectedRole(), "3");
    EXPECT_EQ(store->NewRoleOnTrialData(), 2);
    EXPECT_EQ(reports.back(), "end");
    EXPECT_EQ(store->RoleTrialRemaining(), std::nullopt);  // over: nothing counts down
    EXPECT_FALSE(store->EndRoleTrialIfOver());
  }
}

TEST_F(EconomyStoreTest, ATrialRoleThatIsNoRoleStartsNothingAndLeavesNoTrialRunning) {
  store->SetSelectedRole("3");
  store->onTrialName = "42";
  At(7, 10, 0, 0);
  EXPECT_FALSE(store->StartRoleTrial());
  EXPECT_EQ(store->GetSelectedRole(), "3");
  // A refused start leaves the same state 2 as a finished trial, with the start time at its
  // never-set value.
  EXPECT_EQ(store->NewRoleOnTrialData(), 2);
  EXPECT_EQ(store->NewRoleOnTrialTimeData(), "-1");
  EXPECT_TRUE(Logged("\"42\""));
}

TEST_F(EconomyStoreTest, AnUnreadableTrialStartCountsNothingDown) {
  prefs->SetInt("NewRoleOnTrialData_", 1);
  prefs->SetString("NewRoleOnTrialTimeData_", "yesterday");
  EXPECT_EQ(store->RoleTrialRemaining(), std::nullopt);
  EXPECT_FALSE(store->EndRoleTrialIfOver());
  // Still 1: a start time that cannot be read does not count as a trial that is over, so nothing
  // is taken back.
  EXPECT_EQ(store->NewRoleOnTrialData(), 1);
}

TEST_F(EconomyStoreTest, TheShippedShopSellsEveryShippedThemeFreeForGoldAndForVideos) {
  SceneValues values(std::filesystem::path(TRILANE_SOURCE_DIR) / "content");
  // SceneValues must exist before this call, because a store takes its values when it is made.
  // SetUp has already made a store, so this second one switches itself off, but its lists can
  // still be read.
  GameCacheData* shipped = MakeStore();
  std::ifstream file(std::filesystem::path(TRILANE_SOURCE_DIR) / "content/themes.json");
  const nlohmann::json looks = nlohmann::json::parse(file)["themes"];
  ASSERT_EQ(shipped->allSceneThemeDatas.size(), looks.size());
  ASSERT_EQ(shipped->newThemeDatas.size(), looks.size());
  int free = 0, gold = 0, video = 0;
  for (size_t i = 0; i < looks.size(); ++i) {
    EXPECT_EQ(shipped->allSceneThemeDatas[i].id, int32_t(i));
    EXPECT_EQ(shipped->allSceneThemeDatas[i].name, looks[i]["name"].get<std::string>());
    const NewThemeData& t = shipped->newThemeDatas[i];
    EXPECT_EQ(t.id, int32_t(i));
    // Each condition adds 1 or 0. A Gold theme priced 0 or an advert theme needing fewer than 2
    // videos counts in no group, so the minimums below ask for real offers of each kind.
    free += t.themeUnlockType == ThemeUnlockType::None;
    gold += t.themeUnlockType == ThemeUnlockType::Gold && t.goldNumber > 0;
    video += t.themeUnlockType == ThemeUnlockType::Advertising && t.advertisingNumber >= 2;
  }
  EXPECT_GE(free, 1);
  EXPECT_GE(gold, 1);
  EXPECT_GE(video, 1);
  // Indexing by defaultTheme is right only because the loop has checked that each id equals its
  // position.
  EXPECT_EQ(shipped->newThemeDatas[size_t(shipped->defaultTheme)].themeUnlockType, ThemeUnlockType::None);
  EXPECT_GT(shipped->onTrialTime, 0);
}

}  // namespace
}  // namespace trilane::test
