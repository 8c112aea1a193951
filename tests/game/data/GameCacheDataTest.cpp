/*
 * Checks the save store against what lies beneath it: the preference keys it reads and writes, the
 * song table, the scene values and the engine's clock. A test first prepares those sources, then
 * makes a store through the rig and calls it, and last compares the answers with the raw
 * preferences, the reports caught by lambdas and the logged lines. The order matters, because a
 * store takes its scene values when it is made and builds its song index only in InitData. Scene
 * values and table rows therefore have to be in place before those steps.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "game/data/SaveDate.h"
#include "game/data/SceneValues.h"
#include "game/data/ShippedSceneValues.h"
#include "tests/game/data/DataTestRig.h"
#include "tests/support/TestPaths.h"

namespace trilane::test {
namespace {

class GameCacheDataTest : public DataTest {};

// Rows go into the static table that InitData indexes, so add them before that call. The id is the
// key: a second row with the same id replaces the first, while two rows with different ids may
// carry the same song path.
void AddRow(int32_t id, const std::string& path) {
  datatable_level row;
  row.id = id;
  row.musicPath = path;
  DataCfg::datatable_levels[id] = row;
}

TEST_F(GameCacheDataTest, EmptyStoreReadsEveryDefault) {
  GameCacheData* store = MakeStore();
  // These two defaults come from fields of the store and not from constants: the song to play
  // falls back to GuideMusicName and the theme to defaultTheme. Setting unusual values here proves
  // that the fields are really consulted.
  store->GuideMusicName = "FirstSteps";
  store->defaultTheme = 2;
  GameCacheData& s = *store;
  using Value = std::variant<int32_t, float, std::string>;
  const std::string song = "NeonDrift";
  // The first entry only names the key in a failure message; the lambda does the reading. Values
  // compare as variants, which are equal only when the held type matches too, so a getter that
  // returned the integer 0 where 0.0f is expected would fail.
  const std::vector<std::tuple<const char*, std::function<Value()>, Value>> cases = {
      {"PlayerGold", [&] { return s.PlayerGold(); }, 0},
      {"PlayerDiamond", [&] { return s.PlayerDiamond(); }, 0},
      {"PlayerPlayMusicID_", [&] { return s.PlayerPlayMusicID(); }, std::string("FirstSteps")},
      {"_LastNameID_", [&] { return s.LastNameID(); }, std::string("")},
      {"NextOrdinaryMusic_", [&] { return s.GetNextOrdinaryMusic(); }, std::string("-1")},
      {"MusicUnlock_", [&] { return s.GetMusicUnlock(song); }, 0},
      {"MusicStarCrownCount_", [&] { return s.GetMusicStarCrownCount(song); }, 0},
      {"NormalPatternStar_", [&] { return s.GetNormalPatternStar(song); }, 0},
      {"EndlessPatternStar_", [&] { return s.GetEndlessPatternStar(song); }, 0},
      {"MaxScore_", [&] { return s.GetMaxScore(song); }, 0},
      {"EndlessPatternScore_", [&] { return s.GetEndlessPatternScore(song); }, 0},
      {"MusicCollectionItem_", [&] { return s.GetMusicCollectionItem(song); }, 0},
      {"SettlementMusicUnlockNumber_", [&] { return s.GetSettlementMusicUnlockNumber(song); }, 0},
      {"LevelStartSum_", [&] { return s.GetLevelStartSum(song); }, 0},
      {"FristIn_", [&] { return s.GetFristIn(song); }, 0},
      {"PlayLevel_", [&] { return s.GetPlayLevel(song); }, 0},
      {"LevelsIn_", [&] { return s.GetLevelsIn(song); }, 0},
      {"LevelsWin_", [&] { return s.GetLevelsWin(song); }, 0},
      {"NewUserLevelsWin_", [&] { return s.GetNewUserLevelsWin(song); }, 0},
      {"ExternalGuide", [&] { return s.ExternalGuide(); }, 0},
      {"ExternalResurrectionGuide", [&] { return s.ExternalResurrectionGuide(); }, 0},
      {"GuideInternalStart", [&] { return s.GuideInternalStart(); }, 0},
      {"InternalGuide", [&] { return s.InternalGuide(); }, 1},
      {"SetVoice_", [&] { return s.SetVoice(); }, 0},
      {"SoundSwitch", [&] { return s.SoundSwitch(); }, 1},
      {"SetShock_", [&] { return s.SetShock(); }, 0},
      {"SetPost_", [&] { return s.SetPost(); }, 0},
      {"RhythmLineHeight_", [&] { return s.RhythmLineHeight(); }, 0.0f},
      {"RhythmLineHeightInit_", [&] { return s.RhythmLineHeightInit(); }, -999.0f},
      {"PlayLevelNumber_", [&] { return s.PlayLevelNumber(); }, 0},
      {"CompleteLevelNumbers_", [&] { return s.CompleteLevelNumbers(); }, 0},
      {"PlayGameStarSum", [&] { return s.PlayGameStarSum(); }, 0},
      {"DailySongDeliveryCompleteStar_", [&] { return s.GetDailySongDeliveryComplete(); }, 0},
      {"GameLevelInSumNumber_", [&] { return s.GameLevelInSumNumber(); }, 0},
      {"LoginDayNumber_", [&] { return s.LoginDayNumber(); }, 0},
      {"IsFirstLeave_", [&] { return s.GetIsFirstLeave(); }, 0},
      {"RoleUnlockRedPoint_", [&] { return s.RoleUnlockRedPoint(); }, 0},
      {"MusicUnlockRedPoint_", [&] { return s.MusicUnlockRedPoint(); }, 0},
      {"AdRewardADNumber_", [&] { return s.AdRewardADNumber(); }, 0},
      {"InsertionADsNumber_", [&] { return s.InsertionADsNumber(); }, 0},
      {"UseSkinNumber_", [&] { return s.GetUseSkinNumber("3"); }, 0},
      {"_CumulativeNumber_", [&] { return s.CumulativeNumber(); }, 0},
      {"RoleUnlock_", [&] { return s.GetRoleUnlock("3"); }, 0},
      {"SetSelectedRole_id", [&] { return s.GetSelectedRole(); }, std::string("")},
      {"NewRoleOnTrialData_", [&] { return s.NewRoleOnTrialData(); }, 0},
      {"NewRoleOnTrialTimeData_", [&] { return s.NewRoleOnTrialTimeData(); }, std::string("-1")},
      {"NextTrialRole_", [&] { return s.NextTrialRole(); }, std::string("1")},
      {"PlayerDefaultTheme_", [&] { return s.PlayerDefaultTheme(); }, 2},
      {"NewThemeUnlock_{0}", [&] { return s.GetThemeUnlock(1); }, 0},
      {"NewThemeUnlockNumber_{0}", [&] { return s.GetThemeUnlockNumber(1); }, 0},
      {"FirstDailyReward_", [&] { return s.FirstDailyReward(); }, 0},
      {"DailyRewardSumNumber", [&] { return s.GetDailyRewardSumNumber(); }, 0},
      {"GetRewardNumber_", [&] { return s.GetRewardNumber(); }, 0},
      {"LuckDrawNumber_", [&] { return s.LuckDrawNumber(); }, 0},
      {"LoginReward_", [&] { return s.GetLoginReward(); }, std::string("-1")},
      {"LoginRewardUnlockNumber_", [&] { return s.GetLoginRewardUnlockNumber(); }, 0},
      {"LoginRewardWeek_", [&] { return s.GetLoginRewardWeek(); }, 0},
      {"GetContinuousLoginNumber_", [&] { return s.GetContinuousLoginNumber(); }, 0},
      {"AutoLoginUIPanelTimer_", [&] { return s.AutoLoginUIPanelTimer(); }, std::string("-1")},
      {"ChallengeLevelNumber_", [&] { return s.ChallengeLevelNumber(); }, 0},
      {"ChallengeLevelMusicStar_", [&] { return s.GetChallengeLevelMusicStar(); }, 0},
      {"ChallengeLevelRewardNumber_", [&] { return s.ChallengeLevelRewardNumber(); }, 0},
      {"ChallengeLevelAdPlayNumber_", [&] { return s.ChallengeLevelAdPlayNumber(); }, 0},
      {"ChallengeLevelPattern_", [&] { return s.ChallengeLevelPattern(); }, 0},
      {"CurrentChallengeLevel_", [&] { return s.CurrentChallengeLevel(); }, std::string("null")},
      {"SieveNumberTime_", [&] { return s.SieveNumberTime(); }, std::string("-1")},
      {"SieveNumber_", [&] { return s.SieveNumber(); }, 0},
      {"SieveNumberFreeDay_", [&] { return s.SieveNumberFreeDay(); }, -1},
      {"SieveNumberAdDay_", [&] { return s.SieveNumberAdDay(); }, -1},
      {"MonopolyPlayDiceNumber_", [&] { return s.MonopolyPlayDiceNumber(); }, 0},
      {"SievePlayDiceNumberTime_", [&] { return s.SievePlayDiceNumberTime(); }, std::string("-1")},
      {"SievePlayDiceNumber_", [&] { return s.SievePlayDiceNumber(); }, 0},
      {"SievePlayDiceNumberFreeDay_", [&] { return s.SievePlayDiceNumberFreeDay(); }, -1},
      {"SievePlayDiceNumberAdDay_", [&] { return s.SievePlayDiceNumberAdDay(); }, -1},
      {"AutoPlayDiceUIPaneTimer_", [&] { return s.AutoPlayDiceUIPaneTimer(); }, std::string("-1")},
      {"PushNumber_", [&] { return s.PushNumber(); }, 0},
      {"RateUsNumber_", [&] { return s.RateUsNumber(); }, 0},
      {"GoldAdNumber_", [&] { return s.GoldAdNumber(); }, 0},
      {"GoldAdUpDataTime_", [&] { return s.GoldAdUpDataTime(); }, std::string("-1")},
  };
  for (const auto& [key, read, expected] : cases) EXPECT_EQ(read(), expected) << key;
  // The date rules see a never-set date as a new day.
  EXPECT_TRUE(s.IsShowChallengeLevelButton());
}

TEST_F(GameCacheDataTest, DefaultsFollowTheStoreTheyAreWrittenTo) {
  GameCacheData* store = MakeStore();
  store->PlayerDefaultTheme(3);
  store->InternalGuide(0);
  store->SieveNumberFreeDay(4);
  store->CurrentChallengeLevel("NeonDrift");
  // The fallback -5 is none of the values written above, so a key that was never stored, or was
  // stored under another name, cannot pass.
  EXPECT_EQ(prefs->GetInt("PlayerDefaultTheme_", -5), 3);
  EXPECT_EQ(prefs->GetInt("InternalGuide", -5), 0);
  EXPECT_EQ(prefs->GetInt("SieveNumberFreeDay_", -5), 4);
  EXPECT_EQ(prefs->GetString("CurrentChallengeLevel_", ""), "NeonDrift");
  EXPECT_EQ(store->PlayerDefaultTheme(), 3);
  EXPECT_EQ(store->InternalGuide(), 0);
}

TEST_F(GameCacheDataTest, CachedKeysAnswerFromMemoryAndWriteThrough) {
  GameCacheData* s = MakeStore();
  struct Cached {
    const char* prefix;
    std::function<int32_t(const std::string&)> get;
    std::function<void(const std::string&, int32_t)> set;
  };
  // One row for each getter and setter pair that keeps its values in memory. The setter is wrapped
  // to return nothing, so a setter with a result, such as SetMaxScore, fits the same type. A new
  // cached key needs a row here.
  const std::vector<Cached> cached = {
      {"MusicUnlock_", [&](auto& id) { return s->GetMusicUnlock(id); }, [&](auto& id, int v) { s->SetMusicUnlock(id, v); }},
      {"RoleUnlock_", [&](auto& id) { return s->GetRoleUnlock(id); }, [&](auto& id, int v) { s->SetRoleUnlock(id, v); }},
      {"MusicCollectionItem_", [&](auto& id) { return s->GetMusicCollectionItem(id); },
       [&](auto& id, int v) { s->SetMusicCollectionItem(id, v); }},
      {"PlayLevel_", [&](auto& id) { return s->GetPlayLevel(id); }, [&](auto& id, int v) { s->SetPlayLevel(id, v); }},
      {"LevelsIn_", [&](auto& id) { return s->GetLevelsIn(id); }, [&](auto& id, int v) { s->SetLevelsIn(id, v); }},
      {"LevelsWin_", [&](auto& id) { return s->GetLevelsWin(id); }, [&](auto& id, int v) { s->SetLevelsWin(id, v); }},
      {"NewUserLevelsWin_", [&](auto& id) { return s->GetNewUserLevelsWin(id); },
       [&](auto& id, int v) { s->SetNewUserLevelsWin(id, v); }},
      {"MaxScore_", [&](auto& id) { return s->GetMaxScore(id); }, [&](auto& id, int v) { s->SetMaxScore(id, v); }},
      {"MusicStarCrownCount_", [&](auto& id) { return s->GetMusicStarCrownCount(id); },
       [&](auto& id, int v) { s->SetMusicStarCrownCount(id, v); }},
      {"NormalPatternStar_", [&](auto& id) { return s->GetNormalPatternStar(id); },
       [&](auto& id, int v) { s->SetNormalPatternStar(id, v); }},
      {"EndlessPatternStar_", [&](auto& id) { return s->GetEndlessPatternStar(id); },
       [&](auto& id, int v) { s->SetEndlessPatternStar(id, v); }},
      {"EndlessPatternScore_", [&](auto& id) { return s->GetEndlessPatternScore(id); },
       [&](auto& id, int v) { s->SetEndlessPatternScore(id, v); }},
  };
  // Each key starts empty, so writing 7 is a raise from 0. That lets the setters that keep only
  // the best value go through the same steps as the plain ones.
  for (const Cached& c : cached) {
    SCOPED_TRACE(c.prefix);
    const std::string key = std::string(c.prefix) + "CoralSkies";
    // A write lands in the store and is read back.
    c.set("CoralSkies", 7);
    EXPECT_EQ(prefs->GetInt(key, 0), 7);
    EXPECT_EQ(c.get("CoralSkies"), 7);
    // The read comes from memory: a change behind the store's back is not seen.
    prefs->SetInt(key, 1);
    EXPECT_EQ(c.get("CoralSkies"), 7);
    // A miss reads the preference store once and keeps what it read.
    const std::string other = std::string(c.prefix) + "GlassGarden";
    prefs->SetInt(other, 5);
    EXPECT_EQ(c.get("GlassGarden"), 5);
    prefs->SetInt(other, 0);
    EXPECT_EQ(c.get("GlassGarden"), 5);
  }
}

TEST_F(GameCacheDataTest, OnlyRaiseSettersKeepTheBest) {
  GameCacheData* s = MakeStore();
  EXPECT_TRUE(s->SetMaxScore("A", 1000));
  // An equal score is no new best: the result is true only when the stored value went up, so 1000
  // after 1000 gives false just as 400 does.
  EXPECT_FALSE(s->SetMaxScore("A", 1000));
  EXPECT_FALSE(s->SetMaxScore("A", 400));
  EXPECT_EQ(prefs->GetInt("MaxScore_A", 0), 1000);

  s->SetEndlessPatternScore("A", 500);
  // The endless best is kept apart from the normal best. With 1000 as the normal score, 800 must
  // still replace 500; comparing it with the wrong key would refuse it.
  s->SetEndlessPatternScore("A", 800);  // above the endless best, below the normal best
  s->SetEndlessPatternScore("A", 600);
  EXPECT_EQ(s->GetEndlessPatternScore("A"), 800);

  s->SetNormalPatternStar("A", 2);
  s->SetNormalPatternStar("A", 1);
  s->SetEndlessPatternStar("A", 6);
  s->SetEndlessPatternStar("A", 3);
  EXPECT_EQ(s->GetNormalPatternStar("A"), 2);
  EXPECT_EQ(s->GetEndlessPatternStar("A"), 6);

  std::vector<int> stars;
  GameCacheData::Reports reports;
  reports.UserAdd_Stars = [&](int32_t n) { stars.push_back(n); };
  s->SetReports(reports);
  // starCrownCount holds the gain of the last call, not the total. From 0 to 3 gains 3; a result
  // of 2 is below the best and gains 0; 5 gains 2 over the stored 3. Only real gains are reported,
  // hence 3 and 2 in the list with no 0 between them.
  s->SetMusicStarCrownCount("A", 3);
  EXPECT_EQ(s->starCrownCount, 3);
  s->SetMusicStarCrownCount("A", 2);
  EXPECT_EQ(s->starCrownCount, 0);
  EXPECT_EQ(s->GetMusicStarCrownCount("A"), 3);
  s->SetMusicStarCrownCount("A", 5);
  EXPECT_EQ(s->starCrownCount, 2);
  EXPECT_EQ(prefs->GetInt("MusicStarCrownCount_A", 0), 5);
  EXPECT_EQ(stars, (std::vector<int>{3, 2}));

  s->SetChallengeLevelMusicStar(4);
  s->SetChallengeLevelMusicStar(2);
  EXPECT_EQ(s->GetChallengeLevelMusicStar(), 4);
  // -1 is the reset: it gets past the keep-the-best rule and stores 0. Without it the best value
  // of 4 could never go down again.
  s->SetChallengeLevelMusicStar(-1);
  EXPECT_EQ(s->GetChallengeLevelMusicStar(), 0);
}

TEST_F(GameCacheDataTest, CountersAddOneAndBalancesStayInRange) {
  GameCacheData* s = MakeStore();
  s->SetSettlementMusicUnlockNumber("A");
  s->SetSettlementMusicUnlockNumber("A");
  s->SetLevelStartSum("A");
  s->SetThemeUnlockNumber(2);
  s->SetThemeUnlockNumber(2);
  s->SetLoginRewardUnlockNumber();
  s->SetLoginRewardWeek();
  // Called twice on purpose: unlike the counters above, this is a mark that stays at 1 however
  // often it is set.
  s->SetFristIn("A");
  s->SetFristIn("A");
  EXPECT_EQ(s->GetSettlementMusicUnlockNumber("A"), 2);
  EXPECT_EQ(s->GetLevelStartSum("A"), 1);
  EXPECT_EQ(prefs->GetInt("NewThemeUnlockNumber_2", 0), 2);
  EXPECT_EQ(s->GetLoginRewardUnlockNumber(), 1);
  EXPECT_EQ(s->GetLoginRewardWeek(), 1);
  EXPECT_EQ(s->GetFristIn("A"), 1);
  s->SetResetLoginRewardUnlockNumber();
  EXPECT_EQ(s->GetLoginRewardUnlockNumber(), 0);

  std::vector<int> coins;
  GameCacheData::Reports reports;
  reports.UserAdd_Coins = [&](int32_t n) { coins.push_back(n); };
  s->SetReports(reports);
  EXPECT_EQ(s->PlayerGoldUpdate(IncreaseOrDecrease::Increase, 50), 50);
  // Taking 80 from 50 stops at 0 instead of going negative, yet the report carries the full -80
  // that was asked for. The sum of the reports can therefore differ from the balance.
  EXPECT_EQ(s->PlayerGoldUpdate(IncreaseOrDecrease::Decrease, 80), 0);
  EXPECT_EQ(coins, (std::vector<int>{50, -80}));
  // Brings the balance from 0 to 2147483000. Another 2000 would make 2147485000, above the largest
  // 32-bit value of 2147483647, so the balance stops there and does not wrap round to a negative
  // number.
  s->PlayerGoldUpdate(IncreaseOrDecrease::Increase, 2147483000);
  EXPECT_EQ(s->PlayerGoldUpdate(IncreaseOrDecrease::Increase, 2000), 2147483647);
  EXPECT_EQ(prefs->GetInt("PlayerGold", 0), 2147483647);
}

TEST_F(GameCacheDataTest, TheBannerWaitsForAStarOnTheGuideSongButAlwaysHides) {
  GameCacheData* s = MakeStore();
  std::vector<std::string> calls;
  GameCacheData::Reports reports;
  reports.Track_Ads_Banner = [&](const std::string& type, const std::string& level) {
    calls.push_back("Ads_Banner " + type + " " + level);
  };
  s->SetReports(reports);
  s->SetBanner({[&] { calls.push_back("show"); }, [&] { calls.push_back("hide"); }});

  // The gate looks at the guide song's stars and not at the level named in the call: both calls
  // name \"A\", but only the star set on GuideMusicName lets the second one through. Hiding has no
  // gate, so a banner can be taken down in either state.
  s->ShowBanner("AdStart", "A");
  s->HideBanner();
  EXPECT_EQ(calls, std::vector<std::string>{"hide"}) << "no banner and no report before the guide song's star";
  calls.clear();
  s->SetMusicStarCrownCount(s->GuideMusicName, 1);
  s->ShowBanner("AdPause", "A");
  EXPECT_EQ(calls, (std::vector<std::string>{"Ads_Banner AdPause A", "show"}));
}

TEST_F(GameCacheDataTest, SongIndexOrderAndFirstRowWins) {
  // The rows are added out of order, so the expected order has to come from the index itself: 950,
  // 12000 and 20001 first, then 3 and 5, each group by rising id.
  AddRow(5, "five");
  AddRow(950, "nine-fifty");
  AddRow(3, "three");
  AddRow(12000, "twelve-thousand");
  AddRow(20001, "three");  // a second row of the song "three"
  GameCacheData* s = MakeStore();
  s->GuideMusicName = "three";
  s->InitData();
  std::vector<int32_t> order;
  for (const datatable_level& row : s->allMusicInfoItmes) order.push_back(row.id);
  EXPECT_EQ(order, (std::vector<int32_t>{950, 12000, 20001, 3, 5}));
  ASSERT_EQ(s->allMusicInfoDic.count("three"), 1u);
  // The dictionary and the index answer differently for a song with two rows. The dictionary keeps
  // row 3, while a search through the index meets row 20001 first. Code that moves from one lookup
  // to the other can get another row for the same name.
  EXPECT_EQ(s->allMusicInfoDic.at("three").id, 3);
  // Searches walk the index: the special-range row of "three" is met first there.
  ASSERT_NE(s->GetMusicInfoItem("three"), nullptr);
  EXPECT_EQ(s->GetMusicInfoItem("three")->id, 20001);
  EXPECT_EQ(s->GetMusicInfoItem("absent"), nullptr);
}

TEST_F(GameCacheDataTest, MissingOrDisabledSongTurnsIntoTheGuideSong) {
  AddRow(1, "guide");
  AddRow(2, "other");
  // The row must be disabled before InitData runs, since that is when the index is built.
  DataCfg::datatable_levels[2].disable = true;
  GameCacheData* s = MakeStore();
  s->GuideMusicName = "guide";
  // Before the index exists every name passes through.
  EXPECT_EQ(s->MusicInfoHandle("nothing"), "nothing");
  s->InitData();
  // Choosing a disabled song does not fail: the read answers with the guide song.
  // StorePlayMusicFallback returns true when it had to replace the song, and afterwards the
  // preference holds the replacement and isMusicDisable is set.
  s->SetPlayMusic("other");
  EXPECT_EQ(s->PlayerPlayMusicID(), "guide");
  EXPECT_TRUE(s->StorePlayMusicFallback());
  EXPECT_TRUE(s->isMusicDisable);
  EXPECT_EQ(prefs->GetString("PlayerPlayMusicID_", ""), "guide");
  // GetMusicInfo falls back to the guide song's row for an unknown name, whereas GetMusicInfoItem
  // returns null for one. Callers of the latter have to check the result.
  ASSERT_NE(s->GetMusicInfo("nothing"), nullptr);
  EXPECT_EQ(s->GetMusicInfo("nothing")->musicPath, "guide");
}

TEST_F(GameCacheDataTest, GuideNotInTheTableIsReplacedByTheFirstOrdinarySong) {
  // Each row rules out one wrong choice. Row 950 lies in the special range and row 2 is disabled,
  // so row 4 is the first ordinary song left, although it has neither the lowest id nor the first
  // place in the index.
  AddRow(950, "special");
  AddRow(4, "four");
  AddRow(2, "two");
  DataCfg::datatable_levels[2].disable = true;
  GameCacheData* s = MakeStore();
  s->GuideMusicName = "renamed";
  s->InitData();
  EXPECT_EQ(s->GuideMusicName, "four");
  EXPECT_TRUE(Logged("the guide song \"renamed\" is not an enabled song"));
  // No song was ever chosen here, so the read gives the guide song, and it must be the replaced
  // name and not \"renamed\".
  EXPECT_EQ(s->PlayerPlayMusicID(), "four");
}

TEST_F(GameCacheDataTest, DebugSwitchReportsTheGuidesFinished) {
  GameCacheData* s = MakeStore();
  bool debug = false;
  // The store asks this function on each read instead of keeping the answer, so changing the local
  // variable takes effect at once.
  s->SetDebugSwitch([&] { return debug; });
  // InternalGuide reads 1 when nothing is stored, which is also what the debug switch reports.
  // Storing 0 first makes the two tell apart.
  s->InternalGuide(0);
  EXPECT_EQ(s->ExternalGuide(), 0);
  EXPECT_EQ(s->InternalGuide(), 0);
  debug = true;
  // This guide counts as finished at 4, the others at 1.
  EXPECT_EQ(s->ExternalGuide(), 4);
  EXPECT_EQ(s->InternalGuide(), 1);
  EXPECT_EQ(s->ExternalResurrectionGuide(), 1);
  EXPECT_EQ(s->GuideInternalStart(), 1);
  EXPECT_EQ(prefs->GetInt("InternalGuide", -1), 0);  // the stored value is left alone
}

TEST_F(GameCacheDataTest, DatesAreWrittenWithoutLeadingZerosAndReadBackAsDays) {
  EXPECT_EQ(SaveDate::Format(engine::DateTime{2026, 3, 7, 23, 59, 1, 0}), "2026_3_7");
  EXPECT_EQ(SaveDate::FormatDateTime(engine::DateTime{2026, 3, 7, 9, 5, 0, 0}), "2026_3_7_9_5_0");
  GameCacheData* s = MakeStore();
  EXPECT_EQ(s->TodayText(), "2026_12_22");
  // Counts whole days from the stored date to today, which the rig's clock puts at 22 December
  // 2026: today gives 0, yesterday 1, and the 8th gives 14.
  EXPECT_EQ(s->DayIndex("2026_12_22", "k"), 0);
  EXPECT_EQ(s->DayIndex("2026_12_21", "k"), 1);
  EXPECT_EQ(s->DayIndex("2026_12_8", "k"), 14);
  EXPECT_FALSE(s->IsNewDay("2026_12_22", "k"));
  EXPECT_FALSE(s->IsNewDay("2026_12_25", "k"));  // clock set back: no new day
  EXPECT_TRUE(s->IsNewDay("2026_12_21", "k"));
  EXPECT_TRUE(s->IsNewDay("-1", "k"));

  // The question also writes: the first call of a day answers true and stores today's date, so a
  // second call on that day answers false. Ask once and keep the answer if it is needed twice.
  EXPECT_TRUE(s->GetLevelInDailyFirstTime());
  EXPECT_EQ(prefs->GetString("LevelInDailyFirstTime_", ""), "2026_12_22");
  EXPECT_FALSE(s->GetLevelInDailyFirstTime());
  // One minute past midnight is enough. A new day is a change of date, not 24 hours gone by.
  engineInstance->clock().Set(engine::DateTime{2026, 12, 23, 0, 1, 0, 0});
  EXPECT_TRUE(s->GetLevelInDailyFirstTime());

  EXPECT_EQ(SaveDate::ParseDateTime("2026_3_7_9_5_0", "k"), (engine::DateTime{2026, 3, 7, 9, 5, 0, 0}));
}

TEST_F(GameCacheDataTest, AStoredDateThatIsNotThreeNumbersReadsAsNeverSet) {
  GameCacheData* s = MakeStore();
  // The list covers different ways to be wrong: no numbers at all, too few parts, an empty part
  // between separators, three numbers that are no calendar date (month 13, day 40), and hyphens in
  // place of underscores.
  for (const char* bad : {"yesterday", "2026_3", "2026__7", "2026_13_40", "", "2026-03-07"}) {
    SCOPED_TRACE(bad);
    // Log lines pile up across cases; without this, the message of one case would satisfy the
    // check of the next.
    lines.clear();
    prefs->SetString("ChallengeLevelTimeUpdate_", bad);
    // A count other than 0, so the reset further down can be seen to clear it.
    prefs->SetInt("ChallengeLevelNumber_", 4);
    EXPECT_TRUE(s->IsShowChallengeLevelButton());
    EXPECT_TRUE(Logged("is not a date; read as never set"));
    EXPECT_TRUE(Logged("ChallengeLevelTimeUpdate_"));
    // The reset mends the value: today is stored and the day's counters start again.
    EXPECT_TRUE(s->GetChallengeLevelTimeUpdate());
    EXPECT_EQ(prefs->GetString("ChallengeLevelTimeUpdate_", ""), "2026_12_22");
    EXPECT_EQ(s->ChallengeLevelNumber(), 0);
  }
  // A date with a time needs all six parts; a bare date is refused, not read as midnight.
  EXPECT_EQ(SaveDate::ParseDateTime("2026_3_7", "k"), std::nullopt);
}

TEST_F(GameCacheDataTest, SecondStoreSwitchesItselfOffAndTheFirstStays) {
  GameCacheData* first = MakeStore();
  GameCacheData* second = MakeStore();
  EXPECT_EQ(GameCacheData::Instance(), first);
  EXPECT_FALSE(second->gameObject()->activeSelf());
  engine::GameObject::Destroy(first->gameObject());
  // A frame is run before the check so the destruction has had its turn. The second store was
  // switched off for good: it does not take over when the first one goes.
  engineInstance->RunFrame(0.016);
  EXPECT_EQ(GameCacheData::Instance(), nullptr);
}

TEST_F(GameCacheDataTest, SceneValuesAreAppliedAtCreationAndBadFieldsKeepTheShippedValues) {
  // Good and bad fields are mixed to show how far one fault reaches. A bad number costs only its
  // own field, a bad element in a list of numbers costs the whole list, and an entry of Roles that
  // is not an object is dropped while its neighbours stay.
  Write(content / "SceneValues.json", R"({"GameCacheData": {
      "HP": 4, "Time5": 0.5, "SpeedUpParam": [1, 1.5], "GuideMusicName": "FirstSteps",
      "NoteGreatScore": "lots", "comboCount": [10, "x"],
      "Roles": [{"Name": "2", "UnlockType": "Lottery", "CoinPercent": 0.25}, 7, {"Name": "3", "UnlockType": 9}],
      "landRewards": [{"TwoDay": {"landRweardType": "Music", "musicName": "PaperLanterns"}}],
      "newThemeDatas": [{"id": 1, "startBgColor": "#FF000080"}],
      "atuoUIPanel": [{"allAutoUIPanel": "RateUIPanel"}, {"allAutoUIPanel": 2}]}})");
  SceneValues values(content);
  GameCacheData* s = MakeStore();
  EXPECT_EQ(s->HP, 4);
  EXPECT_FLOAT_EQ(s->Time5, 0.5f);
  EXPECT_EQ(s->SpeedUpParam, (std::vector<float>{1.0f, 1.5f}));
  EXPECT_EQ(s->GuideMusicName, "FirstSteps");
  EXPECT_EQ(s->NoteGreatScore, 50);
  EXPECT_EQ(s->comboCount, (std::vector<int32_t>{10, 25, 50})) << "refused: the shipped list";
  EXPECT_TRUE(Logged("\"NoteGreatScore\" should be a 32-bit integer from 0 to 10000 but is lots; 50 is used instead"));
  // Three entries in the file, but the 7 is dropped, so role \"3\" ends up at index 1. The log
  // still names it Roles[2], its place in the file, which is where someone mending the file will
  // look.
  ASSERT_EQ(s->Roles.size(), 2u);
  EXPECT_EQ(s->Roles[0].UnlockType, RoleUnlockType::Lottery);
  EXPECT_FLOAT_EQ(s->Roles[0].CoinPercent, 0.25f);
  EXPECT_EQ(s->Roles[1].UnlockType, RoleUnlockType::None);
  EXPECT_TRUE(Logged("Roles[2]: \"UnlockType\" should be a value of its enumeration but is 9"));
  ASSERT_EQ(s->landRewards.size(), 1u);
  EXPECT_EQ(s->landRewards[0].TwoDay.landRweardType, LandRweardType::Music);
  EXPECT_EQ(s->landRewards[0].TwoDay.musicName, "PaperLanterns");
  ASSERT_EQ(s->newThemeDatas.size(), 1u);
  EXPECT_FLOAT_EQ(s->newThemeDatas[0].startBgColor.r, 1.0f);
  // The last two hex digits are the alpha: 80 is 128, and 128 of 255 is about 0.502.
  EXPECT_NEAR(s->newThemeDatas[0].startBgColor.a, 128 / 255.0f, 1e-6);
  ASSERT_EQ(s->atuoUIPanel.size(), 2u);
  EXPECT_EQ(s->atuoUIPanel[0].allAutoUIPanel, AllAutoUIPanel::RateUIPanel);
  // An enumeration may be given by name, as in the entry before, or by number, as here.
  EXPECT_EQ(s->atuoUIPanel[1].allAutoUIPanel, AllAutoUIPanel::DailyRewardUIPanel);
  EXPECT_EQ(s->resurrectionTime, 5);  // not named: the shipped value
}

// The expected values are read from the shipped file, so tuning it does not break the field checks
// below. The logged texts are literal, though: changing Time0, HP or SpeedUpParam in the file
// means changing those texts too.
nlohmann::json ShippedFile() {
  std::ifstream in(std::string(TRILANE_SOURCE_DIR) + "/content/SceneValues.json");
  return nlohmann::json::parse(in);
}

TEST_F(GameCacheDataTest, DamagedSceneValuesFallBackToTheShippedValuesAndSayWhich) {
  const nlohmann::json shipped = ShippedFile()["GameCacheData"];
  struct Case {
    const char* name;
    std::optional<std::string> file;  // none: no file
    const char* logged;
  };
  // The reach of a fault differs by case: a file that cannot be read or parsed affects every scene
  // object, an absent section only this one, and a bad field only itself. The numbers probe both
  // ends of a range, so Time0 fails at 0 and -1 (below 0.1) and at 1e308 (above 30), and HP 2.5
  // lies within its range but is no integer.
  const Case cases[] = {
      {"missing file", std::nullopt, "cannot be read; every scene object takes the values the game ships with"},
      {"not JSON", R"({"GameCacheData": {"Time0": )", "is not a JSON object; every scene object takes the values"},
      {"no section", R"({"Launch": {}})", "has no section \"GameCacheData\"; it takes the values the game ships with"},
      {"Time0 0", R"({"GameCacheData": {"Time0": 0}})",
       "\"Time0\" should be a number from 0.1 to 30 but is 0; 2 is used instead"},
      {"Time0 -1", R"({"GameCacheData": {"Time0": -1}})",
       "\"Time0\" should be a number from 0.1 to 30 but is -1; 2 is used instead"},
      {"Time0 NaN", R"({"GameCacheData": {"Time0": "NaN"}})", "but is NaN; 2 is used instead"},
      {"Time0 huge", R"({"GameCacheData": {"Time0": 1e308}})", "but is 1e+308; 2 is used instead"},
      {"HP 0", R"({"GameCacheData": {"HP": 0}})",
       "\"HP\" should be a 32-bit integer from 1 to 100 but is 0; 2 is used instead"},
      {"HP fraction", R"({"GameCacheData": {"HP": 2.5}})",
       "\"HP\" should be a 32-bit integer from 1 to 100 but is 2.5"},
      {"no speed-ups", R"({"GameCacheData": {"SpeedUpParam": []}})",
       "from 0.25 to 4 but is []; [1, 1.1, 1.2] is used instead"},
      {"pitch 0", R"({"GameCacheData": {"MusicUpParam": [1, 0]}})",
       "\"MusicUpParam\" should be a list of numbers from 0.25 to 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    // Removes the file of the case before, so the case without a file really finds none.
    std::filesystem::remove(content / "SceneValues.json");
    if (c.file) Write(content / "SceneValues.json", *c.file);
    SceneValues values(content);
    GameCacheData* s = MakeStore();
    EXPECT_TRUE(Logged(c.logged));
    // These checks run in every case, whatever field is damaged, and so also prove that the
    // undamaged fields keep their shipped values.
    EXPECT_EQ(s->HP, shipped["HP"].get<int>());
    EXPECT_FLOAT_EQ(s->Time0, shipped["Time0"].get<float>());
    EXPECT_FLOAT_EQ(s->Time1, shipped["Time1"].get<float>());
    EXPECT_EQ(s->SpeedUpParam, shipped["SpeedUpParam"].get<std::vector<float>>());
    EXPECT_EQ(s->MusicUpParam, shipped["MusicUpParam"].get<std::vector<float>>());
    EXPECT_EQ(s->GuideMusicName, shipped["GuideMusicName"].get<std::string>());
    EXPECT_EQ(s->goldUINumber, shipped["goldUINumber"].get<int>());
    EXPECT_EQ(s->landRewards.size(), shipped["landRewards"].size());
    EXPECT_EQ(s->Roles.size(), shipped["Roles"].size());
    // The store must be gone before the next case makes one, or the new one would find itself
    // second and switch itself off.
    engine::GameObject::Destroy(s->gameObject());
    engineInstance->RunFrame(0.016);
  }
}

TEST_F(GameCacheDataTest, ACardFlipTableThatCannotDealKeepsTheShippedOneAndSaysWhy) {
  const size_t shippedRows = ShippedFile()["GameCacheData"]["dailyRewards"].size();
  auto row = [](const char* type, int gold) {
    return std::string(R"({"rweardType": ")") + type + R"(", "goldNumber": )" + std::to_string(gold) + "}";
  };
  struct Case {
    const char* name;
    std::string rows;
    const char* logged;  // null: the table is taken
  };
  // A table is taken only if it has a song row, two different gold amounts and a Gold row third
  // from the end. In \"deals\" that row is the 300 one. Each bad table breaks one rule: three
  // golds lack a song, 500 three times is a single amount, and in song, 100, 300 the third from
  // the end is the song. The empty table shows that the song rule is reported first.
  const Case cases[] = {
      {"deals", row("Gold", 100) + "," + row("Gold", 300) + "," + row("MusicItem", 0) + "," + row("Gold", 900), nullptr},
      {"no song row", row("Gold", 100) + "," + row("Gold", 300) + "," + row("Gold", 900), "it has no MusicItem row"},
      {"one gold amount", row("Gold", 500) + "," + row("Gold", 500) + "," + row("MusicItem", 0) + "," + row("Gold", 500),
       "its Gold rows do not give two different amounts"},
      {"fallback row not gold", row("MusicItem", 0) + "," + row("Gold", 100) + "," + row("Gold", 300),
       "its row third from the end is not a Gold row"},
      {"empty", "", "it has no MusicItem row"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    Write(content / "SceneValues.json", R"({"GameCacheData": {"dailyRewards": [)" + c.rows + "]}}");
    SceneValues values(content);
    GameCacheData* s = MakeStore();
    if (c.logged) {
      EXPECT_TRUE(Logged(std::string("dailyRewards cannot deal the card flip (") + c.logged + ")"));
      // A table that fails is refused as a whole; no row of it is mixed into the shipped one.
      EXPECT_EQ(s->dailyRewards.size(), shippedRows);
    } else {
      EXPECT_FALSE(Logged("dailyRewards cannot deal"));
      ASSERT_EQ(s->dailyRewards.size(), 4u);
      EXPECT_EQ(s->dailyRewards[2].rweardType, RweardType::MusicItem);
    }
    engine::GameObject::Destroy(s->gameObject());
    engineInstance->RunFrame(0.016);
  }
}

TEST_F(GameCacheDataTest, TheValuesBuiltIntoTheProgramAreTheShippedFileAndEachIsInItsRange) {
  // The fallback values live in the program itself, as a copy of the file. Both sides are compared
  // as parsed JSON, so layout and key order do not matter, only the values.
  EXPECT_EQ(nlohmann::json::parse(ShippedSceneValuesText()), ShippedFile())
      << "rebuild: the program carries another SceneValues.json than content/ holds";
  std::filesystem::copy_file(std::string(TRILANE_SOURCE_DIR) + "/content/SceneValues.json",
                             content / "SceneValues.json");
  SceneValues values(content);
  MakeStore();
  // A refused field leaves a log line that names SceneValues, so a run without one means every
  // shipped value lies within its range. A failure prints the line, which tells the field to mend.
  for (const std::string& line : lines) EXPECT_EQ(line.find("SceneValues"), std::string::npos) << line;
}

}  // namespace
}  // namespace trilane::test
