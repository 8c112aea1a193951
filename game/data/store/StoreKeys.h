#pragma once
// Every key of the save store, once, with its type and default, grouped by the feature store that
// owns it. The names, types and defaults are the player's saved data: never change one (a store
// written by an earlier build must read the same). Dates are SaveDate texts, "-1" when never set.
//
// A new stored value: declare its key here under its feature, give the feature store a getter
// (which only reads) and a setter over it, and, when screens reach it through GameCacheData, one
// forwarding line there.
#include <cstdint>
#include <string_view>

#include "game/data/store/StoreKey.h"

namespace trilane::keys {

using Int = StoreKey<int32_t>;
using Float = StoreKey<float>;
using Text = StoreKey<std::string_view>;
using IntPerId = StoreKeyFamily<int32_t>;

// ---- Song progress: per song (prefix + musicPath), the current song, play counters ----
inline constexpr IntPerId MusicUnlock{"MusicUnlock_", 0};
inline constexpr IntPerId MusicStarCrownCount{"MusicStarCrownCount_", 0};
inline constexpr IntPerId NormalPatternStar{"NormalPatternStar_", 0};
inline constexpr IntPerId EndlessPatternStar{"EndlessPatternStar_", 0};
inline constexpr IntPerId MaxScore{"MaxScore_", 0};
inline constexpr IntPerId EndlessPatternScore{"EndlessPatternScore_", 0};
inline constexpr IntPerId MusicCollectionItem{"MusicCollectionItem_", 0};
inline constexpr IntPerId SettlementMusicUnlockNumber{"SettlementMusicUnlockNumber_", 0};
inline constexpr IntPerId LevelStartSum{"LevelStartSum_", 0};
inline constexpr IntPerId FristIn{"FristIn_", 0};
inline constexpr IntPerId PlayLevel{"PlayLevel_", 0};
inline constexpr IntPerId LevelsIn{"LevelsIn_", 0};
inline constexpr IntPerId LevelsWin{"LevelsWin_", 0};
inline constexpr IntPerId NewUserLevelsWin{"NewUserLevelsWin_", 0};
// The current song; its default is the guide song of the configuration.
inline constexpr ConfiguredStoreKey<std::string_view> PlayerPlayMusicID{"PlayerPlayMusicID_"};
inline constexpr Text LastNameID{"_LastNameID_", ""};
inline constexpr Text NextOrdinaryMusic{"NextOrdinaryMusic_", "-1"};
// Written by the level runner when a chart has loaded.
inline constexpr Text LastLevelRuntime{"Last_Level_RUNTIME", ""};
inline constexpr Int PlayLevelNumber{"PlayLevelNumber_", 0};
inline constexpr Int CompleteLevelNumbers{"CompleteLevelNumbers_", 0};
inline constexpr Int PlayGameStarSum{"PlayGameStarSum", 0};
inline constexpr Int DailySongDeliveryComplete{"DailySongDeliveryCompleteStar_", 0};
inline constexpr Int GameLevelInSumNumber{"GameLevelInSumNumber_", 0};
inline constexpr Int MusicUnlockRedPoint{"MusicUnlockRedPoint_", 0};

// ---- Start-up: the day rollover (GameManager) and the catalogue's debug flag (AAManager) ----
inline constexpr Int LoginTime{"KEY_LOGIN_TIME", 0};                 // starts so far
inline constexpr Text LoginFirstDay{"KEY_LOGIN_FIRST_DAY", ""};      // ShortDate of the first start
inline constexpr Text LoginDayFirstTime{"KEY_LOGIN_DAY_FIRST_TIME", ""};  // ShortDate of today's first start
inline constexpr Int CatalogDebugFlag{"AA_DEBUG_FLAG", 0};           // 1: debug catalogs

// ---- Guide ----
inline constexpr Int ExternalGuide{"ExternalGuide", 0};
inline constexpr Int ExternalResurrectionGuide{"ExternalResurrectionGuide", 0};
inline constexpr Int GuideInternalStart{"GuideInternalStart", 0};
inline constexpr Int InternalGuide{"InternalGuide", 1};

// ---- Wallet ----
inline constexpr Int PlayerGold{"PlayerGold", 0};
inline constexpr Int PlayerDiamond{"PlayerDiamond", 0};

// ---- Roles and themes ----
inline constexpr IntPerId RoleUnlock{"RoleUnlock_", 0};
inline constexpr IntPerId UseSkinNumber{"UseSkinNumber_", 0};
inline constexpr Text SelectedRole{"SetSelectedRole_id", ""};
inline constexpr Int NewRoleOnTrialData{"NewRoleOnTrialData_", 0};
inline constexpr Text NewRoleOnTrialTimeData{"NewRoleOnTrialTimeData_", "-1"};  // date-time form
inline constexpr Text NextTrialRole{"NextTrialRole_", "1"};
inline constexpr Int RoleUnlockRedPoint{"RoleUnlockRedPoint_", 0};
// The theme in use; its default is the configuration's defaultTheme.
inline constexpr ConfiguredStoreKey<int32_t> PlayerDefaultTheme{"PlayerDefaultTheme_"};
inline constexpr IntPerId ThemeUnlock{"NewThemeUnlock_", 0};
inline constexpr IntPerId ThemeUnlockNumber{"NewThemeUnlockNumber_", 0};

// ---- Login and daily rewards ----
inline constexpr Int FirstDailyReward{"FirstDailyReward_", 0};
inline constexpr Int DailyRewardSumNumber{"DailyRewardSumNumber", 0};
inline constexpr Int GetRewardNumber{"GetRewardNumber_", 0};
inline constexpr Int LuckDrawNumber{"LuckDrawNumber_", 0};
inline constexpr Text LoginReward{"LoginReward_", "-1"};
inline constexpr Int LoginRewardUnlockNumber{"LoginRewardUnlockNumber_", 0};
inline constexpr Int LoginRewardWeek{"LoginRewardWeek_", 0};
inline constexpr Int ContinuousLoginNumber{"GetContinuousLoginNumber_", 0};
inline constexpr Text AutoLoginUIPanelTimer{"AutoLoginUIPanelTimer_", "-1"};
inline constexpr Int LoginDayNumber{"LoginDayNumber_", 0};
inline constexpr Text LevelInDailyFirstTime{"LevelInDailyFirstTime_", "-1"};
inline constexpr Int IsFirstLeave{"IsFirstLeave_", 0};
inline constexpr Int CumulativeNumber{"_CumulativeNumber_", 0};

// ---- Challenge ----
inline constexpr Text ChallengeLevelTimeUpdate{"ChallengeLevelTimeUpdate_", "-1"};
inline constexpr Int ChallengeLevelNumber{"ChallengeLevelNumber_", 0};
inline constexpr Int ChallengeLevelMusicStar{"ChallengeLevelMusicStar_", 0};
inline constexpr Int ChallengeLevelRewardNumber{"ChallengeLevelRewardNumber_", 0};
inline constexpr Int ChallengeLevelAdPlayNumber{"ChallengeLevelAdPlayNumber_", 0};
inline constexpr Int ChallengeLevelPattern{"ChallengeLevelPattern_", 0};
inline constexpr Text CurrentChallengeLevel{"CurrentChallengeLevel_", "null"};

// ---- Board and dice events ----
inline constexpr Text SieveNumberTime{"SieveNumberTime_", "-1"};
inline constexpr Int SieveNumber{"SieveNumber_", 0};
inline constexpr Int SieveNumberFreeDay{"SieveNumberFreeDay_", -1};
inline constexpr Int SieveNumberAdDay{"SieveNumberAdDay_", -1};
inline constexpr Int MonopolyPlayDiceNumber{"MonopolyPlayDiceNumber_", 0};
inline constexpr Text SievePlayDiceNumberTime{"SievePlayDiceNumberTime_", "-1"};
inline constexpr Int SievePlayDiceNumber{"SievePlayDiceNumber_", 0};
inline constexpr Int SievePlayDiceNumberFreeDay{"SievePlayDiceNumberFreeDay_", -1};
inline constexpr Int SievePlayDiceNumberAdDay{"SievePlayDiceNumberAdDay_", -1};
inline constexpr Text AutoPlayDiceUIPaneTimer{"AutoPlayDiceUIPaneTimer_", "-1"};

// ---- Ads and offers (videos, interstitials, the gold advert, push offer, rating) ----
inline constexpr Int AdRewardADNumber{"AdRewardADNumber_", 0};
inline constexpr Int InsertionADsNumber{"InsertionADsNumber_", 0};
inline constexpr Int GoldAdNumber{"GoldAdNumber_", 0};
inline constexpr Text GoldAdUpDataTime{"GoldAdUpDataTime_", "-1"};
inline constexpr Int PushNumber{"PushNumber_", 0};
inline constexpr Text PushNumberTime{"PushNumberTime_", "-1"};
inline constexpr Int RateUsNumber{"RateUsNumber_", 0};

// ---- Settings and device layout ----
inline constexpr Int SetVoice{"SetVoice_", 0};  // 0 sound on, 1 off
inline constexpr Int SetShock{"SetShock_", 0};  // 1 vibration off
inline constexpr Int SetPost{"SetPost_", 0};
inline constexpr Float RhythmLineHeight{"RhythmLineHeight_", 0.0f};
inline constexpr Float RhythmLineHeightInit{"RhythmLineHeightInit_", -999.0f};  // -999 until measured
// Milliseconds taken off the music clock (-1000..1000): positive when the player hears it late.
inline constexpr Int AudioOffsetMs{"AudioOffsetMs_", 0};
inline constexpr Int EarlyLateShown{"EarlyLateShown_", 0};  // 1: hits beyond the mark say early or late

}  // namespace trilane::keys
