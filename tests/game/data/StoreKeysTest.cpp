// The saved format: a store written by an earlier build (keys, types and values exactly as they
// are on a player's device) reads the same through every accessor, and looking anything up leaves
// the store untouched.
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "tests/game/data/DataTestRig.h"

namespace trilane::test {
namespace {

// Adds nothing to DataTest; it gives these tests their own suite name, while prefs, MakeStore and
// Logged come from the base.
class StoreKeysTest : public DataTest {};

using Value = std::variant<int32_t, float, std::string>;

// One line of the saved format. The alternative held in stored matters as much as its value: it
// selects the setter that writes the key, and two variants with different alternatives compare
// unequal, so an accessor that returns another type fails too.
struct SavedKey {
  const char* key;  // as stored on the device
  Value stored;     // a value other than the default
  // Calls a single accessor and wraps its result in a Value, which lets accessors of different
  // return types share one table.
  std::function<Value(GameCacheData&)> read;
};

// The keys are spelled out here and not taken from the store's code, so renaming a key there fails
// this test instead of silently losing a player's progress. Spellings such as "FristIn_", and the
// keys with or without a trailing underscore, are part of the format and must stay as they are.
TEST_F(StoreKeysTest, AnExistingStoreReadsTheSameThroughEveryAccessor) {
  // The per-song keys end in this name. The lambdas capture it by reference, so it has to be
  // declared before the table and live as long as it.
  const std::string song = "NeonDrift";
  // A new saved value needs a row here with its literal key. EarlyLateShown is converted to
  // int32_t in its lambda so that it compares with the integer that is stored.
  const std::vector<SavedKey> saved = {
      {"PlayerGold", 120, [](GameCacheData& s) { return s.PlayerGold(); }},
      {"PlayerDiamond", 7, [](GameCacheData& s) { return s.PlayerDiamond(); }},
      {"_LastNameID_", std::string("VelvetRain"), [](GameCacheData& s) { return s.LastNameID(); }},
      {"NextOrdinaryMusic_", std::string("CoralSkies"), [](GameCacheData& s) { return s.GetNextOrdinaryMusic(); }},
      {"Last_Level_RUNTIME", std::string("CoralSkies"), [](GameCacheData& s) { return s.songProgress().LastLevelRuntime(); }},
      {"MusicUnlock_NeonDrift", 1, [&](GameCacheData& s) { return s.GetMusicUnlock(song); }},
      {"MusicStarCrownCount_NeonDrift", 8, [&](GameCacheData& s) { return s.GetMusicStarCrownCount(song); }},
      {"NormalPatternStar_NeonDrift", 3, [&](GameCacheData& s) { return s.GetNormalPatternStar(song); }},
      {"EndlessPatternStar_NeonDrift", 6, [&](GameCacheData& s) { return s.GetEndlessPatternStar(song); }},
      {"MaxScore_NeonDrift", 19600, [&](GameCacheData& s) { return s.GetMaxScore(song); }},
      {"EndlessPatternScore_NeonDrift", 40100, [&](GameCacheData& s) { return s.GetEndlessPatternScore(song); }},
      {"MusicCollectionItem_NeonDrift", 1, [&](GameCacheData& s) { return s.GetMusicCollectionItem(song); }},
      {"SettlementMusicUnlockNumber_NeonDrift", 4, [&](GameCacheData& s) { return s.GetSettlementMusicUnlockNumber(song); }},
      {"LevelStartSum_NeonDrift", 11, [&](GameCacheData& s) { return s.GetLevelStartSum(song); }},
      {"FristIn_NeonDrift", 1, [&](GameCacheData& s) { return s.GetFristIn(song); }},
      {"PlayLevel_NeonDrift", 2, [&](GameCacheData& s) { return s.GetPlayLevel(song); }},
      {"LevelsIn_NeonDrift", 5, [&](GameCacheData& s) { return s.GetLevelsIn(song); }},
      {"LevelsWin_NeonDrift", 4, [&](GameCacheData& s) { return s.GetLevelsWin(song); }},
      {"NewUserLevelsWin_NeonDrift", 1, [&](GameCacheData& s) { return s.GetNewUserLevelsWin(song); }},
      {"PlayLevelNumber_", 9, [](GameCacheData& s) { return s.PlayLevelNumber(); }},
      {"CompleteLevelNumbers_", 6, [](GameCacheData& s) { return s.CompleteLevelNumbers(); }},
      {"PlayGameStarSum", 21, [](GameCacheData& s) { return s.PlayGameStarSum(); }},
      {"DailySongDeliveryCompleteStar_", 3, [](GameCacheData& s) { return s.GetDailySongDeliveryComplete(); }},
      {"GameLevelInSumNumber_", 12, [](GameCacheData& s) { return s.GameLevelInSumNumber(); }},
      {"MusicUnlockRedPoint_", 1, [](GameCacheData& s) { return s.MusicUnlockRedPoint(); }},
      {"ExternalGuide", 4, [](GameCacheData& s) { return s.ExternalGuide(); }},
      {"ExternalResurrectionGuide", 1, [](GameCacheData& s) { return s.ExternalResurrectionGuide(); }},
      {"GuideInternalStart", 2, [](GameCacheData& s) { return s.GuideInternalStart(); }},
      {"InternalGuide", 0, [](GameCacheData& s) { return s.InternalGuide(); }},
      {"SetVoice_", 1, [](GameCacheData& s) { return s.SetVoice(); }},
      {"SetShock_", 1, [](GameCacheData& s) { return s.SetShock(); }},
      {"SetPost_", 1, [](GameCacheData& s) { return s.SetPost(); }},
      {"RhythmLineHeight_", 279.68f, [](GameCacheData& s) { return s.RhythmLineHeight(); }},
      {"RhythmLineHeightInit_", 279.68f, [](GameCacheData& s) { return s.RhythmLineHeightInit(); }},
      {"AudioOffsetMs_", -35, [](GameCacheData& s) { return s.settings().AudioOffsetMs(); }},
      {"EarlyLateShown_", 1, [](GameCacheData& s) { return int32_t{s.settings().EarlyLateShown()}; }},
      {"RoleUnlock_Robot", 1, [](GameCacheData& s) { return s.GetRoleUnlock("Robot"); }},
      {"UseSkinNumber_Robot", 1, [](GameCacheData& s) { return s.GetUseSkinNumber("Robot"); }},
      {"SetSelectedRole_id", std::string("Robot"), [](GameCacheData& s) { return s.GetSelectedRole(); }},
      {"RoleUnlockRedPoint_", 1, [](GameCacheData& s) { return s.RoleUnlockRedPoint(); }},
      {"NewRoleOnTrialData_", 2, [](GameCacheData& s) { return s.NewRoleOnTrialData(); }},
      {"NewRoleOnTrialTimeData_", std::string("2026_12_20_9_5_0"), [](GameCacheData& s) { return s.NewRoleOnTrialTimeData(); }},
      {"NextTrialRole_", std::string("3"), [](GameCacheData& s) { return s.NextTrialRole(); }},
      {"PlayerDefaultTheme_", 2, [](GameCacheData& s) { return s.PlayerDefaultTheme(); }},
      {"NewThemeUnlock_3", 1, [](GameCacheData& s) { return s.GetThemeUnlock(3); }},
      {"NewThemeUnlockNumber_3", 2, [](GameCacheData& s) { return s.GetThemeUnlockNumber(3); }},
      {"FirstDailyReward_", 1, [](GameCacheData& s) { return s.FirstDailyReward(); }},
      {"DailyRewardSumNumber", 5, [](GameCacheData& s) { return s.GetDailyRewardSumNumber(); }},
      {"GetRewardNumber_", 2, [](GameCacheData& s) { return s.GetRewardNumber(); }},
      {"LuckDrawNumber_", 3, [](GameCacheData& s) { return s.LuckDrawNumber(); }},
      {"LoginReward_", std::string("2026_12_21"), [](GameCacheData& s) { return s.GetLoginReward(); }},
      {"LoginRewardUnlockNumber_", 4, [](GameCacheData& s) { return s.GetLoginRewardUnlockNumber(); }},
      {"LoginRewardWeek_", 1, [](GameCacheData& s) { return s.GetLoginRewardWeek(); }},
      {"GetContinuousLoginNumber_", 6, [](GameCacheData& s) { return s.GetContinuousLoginNumber(); }},
      {"AutoLoginUIPanelTimer_", std::string("2026_12_21"), [](GameCacheData& s) { return s.AutoLoginUIPanelTimer(); }},
      {"LoginDayNumber_", 2, [](GameCacheData& s) { return s.LoginDayNumber(); }},
      {"IsFirstLeave_", 1, [](GameCacheData& s) { return s.GetIsFirstLeave(); }},
      {"_CumulativeNumber_", 8, [](GameCacheData& s) { return s.CumulativeNumber(); }},
      {"ChallengeLevelNumber_", 2, [](GameCacheData& s) { return s.ChallengeLevelNumber(); }},
      {"ChallengeLevelMusicStar_", 7, [](GameCacheData& s) { return s.GetChallengeLevelMusicStar(); }},
      {"ChallengeLevelRewardNumber_", 2, [](GameCacheData& s) { return s.ChallengeLevelRewardNumber(); }},
      {"ChallengeLevelAdPlayNumber_", 1, [](GameCacheData& s) { return s.ChallengeLevelAdPlayNumber(); }},
      {"ChallengeLevelPattern_", 1, [](GameCacheData& s) { return s.ChallengeLevelPattern(); }},
      {"CurrentChallengeLevel_", std::string("CoralSkies"), [](GameCacheData& s) { return s.CurrentChallengeLevel(); }},
      {"SieveNumberTime_", std::string("2026_12_21"), [](GameCacheData& s) { return s.SieveNumberTime(); }},
      {"SieveNumber_", 3, [](GameCacheData& s) { return s.SieveNumber(); }},
      {"SieveNumberFreeDay_", 5, [](GameCacheData& s) { return s.SieveNumberFreeDay(); }},
      {"SieveNumberAdDay_", 6, [](GameCacheData& s) { return s.SieveNumberAdDay(); }},
      {"MonopolyPlayDiceNumber_", 4, [](GameCacheData& s) { return s.MonopolyPlayDiceNumber(); }},
      {"SievePlayDiceNumberTime_", std::string("2026_12_20"), [](GameCacheData& s) { return s.SievePlayDiceNumberTime(); }},
      {"SievePlayDiceNumber_", 2, [](GameCacheData& s) { return s.SievePlayDiceNumber(); }},
      {"SievePlayDiceNumberFreeDay_", 1, [](GameCacheData& s) { return s.SievePlayDiceNumberFreeDay(); }},
      {"SievePlayDiceNumberAdDay_", 2, [](GameCacheData& s) { return s.SievePlayDiceNumberAdDay(); }},
      {"AutoPlayDiceUIPaneTimer_", std::string("2026_12_19"), [](GameCacheData& s) { return s.AutoPlayDiceUIPaneTimer(); }},
      {"AdRewardADNumber_", 9, [](GameCacheData& s) { return s.AdRewardADNumber(); }},
      {"InsertionADsNumber_", 5, [](GameCacheData& s) { return s.InsertionADsNumber(); }},
      {"PushNumber_", 2, [](GameCacheData& s) { return s.PushNumber(); }},
      {"RateUsNumber_", 1, [](GameCacheData& s) { return s.RateUsNumber(); }},
      {"GoldAdNumber_", 3, [](GameCacheData& s) { return s.GoldAdNumber(); }},
      {"GoldAdUpDataTime_", std::string("2026_12_21"), [](GameCacheData& s) { return s.GoldAdUpDataTime(); }},
  };
  // All keys are written before the store is made and before anything is read. An accessor that
  // picked up another entry's key would therefore find that entry's value instead of falling back
  // to a default.
  for (const SavedKey& k : saved) {
    // Just one of the three get_if calls returns a pointer, so each key is written once and with
    // its own type.
    if (const auto* i = std::get_if<int32_t>(&k.stored)) prefs->SetInt(k.key, *i);
    if (const auto* f = std::get_if<float>(&k.stored)) prefs->SetFloat(k.key, *f);
    if (const auto* t = std::get_if<std::string>(&k.stored)) prefs->SetString(k.key, *t);
  }
  // Made after the writes, so the store starts on preferences that are already filled, as it does
  // for a returning player.
  GameCacheData* store = MakeStore();
  // The comparison is exact, floats included: 279.68f has to come back as the same float, with no
  // tolerance.
  for (const SavedKey& k : saved) EXPECT_EQ(k.read(*store), k.stored) << k.key;
}

// The range check belongs to reading, not to storage: a bad value yields 0 for play while the
// preference keeps what was saved. Writing a corrected value back from the accessor would break
// the second expectation in the loop.
TEST_F(StoreKeysTest, AnAudioOffsetOutOfRangeIsPlayedAsZeroAndKept) {
  GameCacheData* store = MakeStore();
  // 1001 lies one past the upper end. INT32_MIN is there because its negation does not fit in an
  // int32_t, so a range check built on the absolute value would overflow.
  for (int32_t stored : {1001, -5000, INT32_MIN}) {
    // The value changes behind a store that already exists, so the accessor has to read the
    // preference again on each call; a cached offset would fail here.
    prefs->SetInt("AudioOffsetMs_", stored);
    EXPECT_EQ(store->settings().AudioOffsetMs(), 0) << stored;
    // The fallback of 0 differs from all three stored values, so a deleted key is noticed as well
    // as an overwritten one.
    EXPECT_EQ(prefs->GetInt("AudioOffsetMs_", 0), stored) << "the stored value stays for the player to set";
  }
  // Asks for at least one matching line over the whole loop, not one for each value.
  EXPECT_TRUE(Logged("stored audio offset"));
  // The lower end itself is still valid and comes back unchanged.
  prefs->SetInt("AudioOffsetMs_", -1000);
  EXPECT_EQ(store->settings().AudioOffsetMs(), -1000);
}

// Lookups run on an empty store, where the temptation to save a default is greatest. Any key they
// or InitData create appears in the dump at the end. A new lookup should be added to this list.
TEST_F(StoreKeysTest, LookingThingsUpWritesNothing) {
  // The ids reach into the separate ranges that the lookups below filter by: ordinary songs below
  // 900, a special one at 900, an activity song at 10001 and a results-screen song at 20001.
  for (int32_t id : {1, 2, 900, 10001, 20001}) {
    datatable_level row;
    row.id = id;
    row.musicPath = "song" + std::to_string(id);
    // With a difficulty above 0 and no gold, songs 1 and 2 meet the condition that the
    // shipped-content test counts for the daily challenge, so the challenge lookups have
    // candidates to work with.
    row.difficultyType = 1;
    DataCfg::datatable_levels[id] = row;
  }
  GameCacheData* store = MakeStore();
  // Set before InitData and naming a row that exists, so initialisation finds its guide song.
  store->GuideMusicName = "song1";
  store->InitData();
  // Through a const reference a lookup that is not const does not compile. Constness alone does
  // not stop a method from writing through a pointer to the preferences, which is why the contents
  // are checked as well.
  const GameCacheData& s = *store;
  // The results of this group are dropped on purpose; what counts is that the calls leave no
  // trace.
  s.PlayerPlayMusicID();
  s.GetPlayMusicInfoItem();
  s.NextPlayableMusic("song1", {});
  s.GetSpecialMusicInfos();
  s.GetActivitesMusicInfo();
  s.GetIntermalStartActivitesMusicInfo();
  s.GetSettlementMusicInfo();
  s.GetSumStarNumber();
  s.GetThreeStarNumber();
  s.CompleteLevelNumber();
  // From here the answers for a fresh player are checked too: the challenge button shows and the
  // login reward can be claimed and opens by itself, while the daily reward, dice and rating
  // panels stay closed.
  EXPECT_TRUE(s.IsShowChallengeLevelButton());
  EXPECT_TRUE(s.IsLevelInDailyFirstTime());
  // With no theme saved the accessor answers with the default and does not store it.
  EXPECT_EQ(s.PlayerDefaultTheme(), s.defaultTheme);
  EXPECT_TRUE(s.LoginDay().claimable);
  EXPECT_TRUE(s.LoginOpensByItself());
  EXPECT_FALSE(s.DailyRewardOpensByItself());
  EXPECT_FALSE(s.IsChallengeDone());
  EXPECT_FALSE(s.DiceOpensByItself());
  EXPECT_FALSE(s.RateOpensByItself());

  // An empty dump means that no key exists at all, so even a default written with its own value
  // would fail.
  std::ostringstream dump;
  prefs->Dump(dump);
  EXPECT_EQ(dump.str(), "");
  // Pending changes are tested apart from the contents, so a lookup that marks the store for
  // saving is caught too.
  EXPECT_FALSE(prefs->HasUncommittedWrites());

  // Claiming the first level of the day is the one that marks it.
  EXPECT_TRUE(store->GetLevelInDailyFirstTime());
  // The const query merely looks at the mark, so it can be asked repeatedly; the Get call above
  // changed the answer from true to false.
  EXPECT_FALSE(store->IsLevelInDailyFirstTime());
  // The mark is a date and not a flag, so it can lapse with the day without being cleared.
  EXPECT_EQ(prefs->GetString("LevelInDailyFirstTime_", ""), "2026_12_22");
}

}  // namespace
}  // namespace trilane::test
