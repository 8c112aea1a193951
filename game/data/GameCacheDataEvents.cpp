// GameCacheData: the keys of the reward features and events (daily and login rewards, the
// level-progress reward, the daily challenge, the board and dice games, push, rating, gold advert).
#include "game/data/GameCacheData.h"
#include "platform/engine/Log.h"

namespace trilane {

// ---- Daily reward and level-progress reward ----

int32_t GameCacheData::FirstDailyReward() const { return ReadInt("FirstDailyReward_", 0); }
// The getter and setter share one name: the call without an argument reads, the call with a value
// replaces the stored number. Nothing is added here, so a caller that counts must read, add and
// write back itself.
void GameCacheData::FirstDailyReward(int32_t value) { WriteInt("FirstDailyReward_", value); }
int32_t GameCacheData::GetDailyRewardSumNumber() const { return ReadInt("DailyRewardSumNumber", 0); }
void GameCacheData::SetDailyRewardSumNumber(int32_t value) { WriteInt("DailyRewardSumNumber", value); }
int32_t GameCacheData::GetRewardNumber() const { return ReadInt("GetRewardNumber_", 0); }
// This overload writes in spite of its prefix; only the form without an argument reads.
void GameCacheData::GetRewardNumber(int32_t value) { WriteInt("GetRewardNumber_", value); }
int32_t GameCacheData::LuckDrawNumber() const { return ReadInt("LuckDrawNumber_", 0); }
void GameCacheData::LuckDrawNumber(int32_t value) { WriteInt("LuckDrawNumber_", value); }

// ---- Login reward ----

std::string GameCacheData::GetLoginReward() const { return ReadString("LoginReward_", "-1"); }
// The text is stored as given. GetLoginReward answers "-1" until the first store, so its readers
// must accept a value that is not a date.
void GameCacheData::SetLoginReward(const std::string& date) { WriteString("LoginReward_", date); }
int32_t GameCacheData::GetLoginRewardUnlockNumber() const { return ReadInt("LoginRewardUnlockNumber_", 0); }
// Takes no value because it counts: it reads the stored number, adds one and writes it back, so
// the first call on a fresh store turns 0 into 1. Calling it twice for one event counts twice.
void GameCacheData::SetLoginRewardUnlockNumber() {
  WriteInt("LoginRewardUnlockNumber_", GetLoginRewardUnlockNumber() + 1);
}
// Clears the unlock count only; the week count has its own key and keeps its value.
void GameCacheData::SetResetLoginRewardUnlockNumber() { WriteInt("LoginRewardUnlockNumber_", 0); }
int32_t GameCacheData::GetLoginRewardWeek() const { return ReadInt("LoginRewardWeek_", 0); }
// Adds one per call and applies no upper limit, so a reader that picks from a fixed set of weeks
// must bound the number itself.
void GameCacheData::SetLoginRewardWeek() { WriteInt("LoginRewardWeek_", GetLoginRewardWeek() + 1); }
int32_t GameCacheData::GetContinuousLoginNumber() const { return ReadInt("GetContinuousLoginNumber_", 0); }
void GameCacheData::GetContinuousLoginNumber(int32_t value) { WriteInt("GetContinuousLoginNumber_", value); }
std::string GameCacheData::AutoLoginUIPanelTimer() const { return ReadString("AutoLoginUIPanelTimer_", "-1"); }
void GameCacheData::AutoLoginUIPanelTimer(const std::string& date) { WriteString("AutoLoginUIPanelTimer_", date); }

// ---- Challenge levels ----

void GameCacheData::SetChallengeLevelTimeUpdate(const std::string& value) {
  WriteString("ChallengeLevelTimeUpdate_", value);
}

// Starts a new challenge day and reports whether it did. When the stored date still counts as
// today it changes nothing and returns false; otherwise it clears the level, star, reward and
// advert counts and returns true. ChallengeLevelPattern and CurrentChallengeLevel keep their
// values.
bool GameCacheData::GetChallengeLevelTimeUpdate() {
  if (!IsShowChallengeLevelButton()) return false;
  ChallengeLevelNumber(0);
  // Storing today's date is what ends the reset: IsShowChallengeLevelButton tests this key, and
  // with the old date left in place a later call would clear the counts again.
  SetChallengeLevelTimeUpdate(TodayText());
  // Written straight to the key because SetChallengeLevelMusicStar(0) would not lower an existing
  // count.
  WriteInt("ChallengeLevelMusicStar_", 0);
  ChallengeLevelRewardNumber(0);
  ChallengeLevelAdPlayNumber(0);
  return true;
}

// Asks the same question as the reset above but writes nothing, so a screen can call it repeatedly
// without using up the new day.
bool GameCacheData::IsShowChallengeLevelButton() const {
  const char* key = "ChallengeLevelTimeUpdate_";
  return IsNewDay(ReadString(key, "-1"), key);
}

int32_t GameCacheData::ChallengeLevelNumber() const { return ReadInt("ChallengeLevelNumber_", 0); }
void GameCacheData::ChallengeLevelNumber(int32_t value) { WriteInt("ChallengeLevelNumber_", value); }
int32_t GameCacheData::GetChallengeLevelMusicStar() const { return ReadInt("ChallengeLevelMusicStar_", 0); }
// Keeps the best result of the day. With 2 stored, a count of 1 is ignored, 3 replaces it, and -1
// sets it back to 0.
void GameCacheData::SetChallengeLevelMusicStar(int32_t count) {
  if (count == -1)
    WriteInt("ChallengeLevelMusicStar_", 0);
  else if (count > GetChallengeLevelMusicStar())
    WriteInt("ChallengeLevelMusicStar_", count);
}
int32_t GameCacheData::ChallengeLevelRewardNumber() const { return ReadInt("ChallengeLevelRewardNumber_", 0); }
void GameCacheData::ChallengeLevelRewardNumber(int32_t value) { WriteInt("ChallengeLevelRewardNumber_", value); }
int32_t GameCacheData::ChallengeLevelAdPlayNumber() const { return ReadInt("ChallengeLevelAdPlayNumber_", 0); }
void GameCacheData::ChallengeLevelAdPlayNumber(int32_t value) { WriteInt("ChallengeLevelAdPlayNumber_", value); }
int32_t GameCacheData::ChallengeLevelPattern() const { return ReadInt("ChallengeLevelPattern_", 0); }
void GameCacheData::ChallengeLevelPattern(int32_t value) { WriteInt("ChallengeLevelPattern_", value); }
// The default is the four-letter text "null", not a null pointer, so a check for a missing song
// has to compare with that text.
std::string GameCacheData::CurrentChallengeLevel() const { return ReadString("CurrentChallengeLevel_", "null"); }
void GameCacheData::CurrentChallengeLevel(const std::string& value) { WriteString("CurrentChallengeLevel_", value); }

// ---- Board game and dice game ----

std::string GameCacheData::SieveNumberTime() const { return ReadString("SieveNumberTime_", "-1"); }
void GameCacheData::SieveNumberTime(const std::string& date) { WriteString("SieveNumberTime_", date); }
int32_t GameCacheData::SieveNumber() const { return ReadInt("SieveNumber_", 0); }
void GameCacheData::SieveNumber(int32_t value) { WriteInt("SieveNumber_", value); }
// The day counters default to -1 while SieveNumber defaults to 0, which lets a reader tell a
// counter that was never written from one that has reached 0.
int32_t GameCacheData::SieveNumberFreeDay() const { return ReadInt("SieveNumberFreeDay_", -1); }
void GameCacheData::SieveNumberFreeDay(int32_t value) { WriteInt("SieveNumberFreeDay_", value); }
int32_t GameCacheData::SieveNumberAdDay() const { return ReadInt("SieveNumberAdDay_", -1); }
void GameCacheData::SieveNumberAdDay(int32_t value) { WriteInt("SieveNumberAdDay_", value); }
int32_t GameCacheData::MonopolyPlayDiceNumber() const { return ReadInt("MonopolyPlayDiceNumber_", 0); }
void GameCacheData::MonopolyPlayDiceNumber(int32_t value) { WriteInt("MonopolyPlayDiceNumber_", value); }
std::string GameCacheData::SievePlayDiceNumberTime() const { return ReadString("SievePlayDiceNumberTime_", "-1"); }
void GameCacheData::SievePlayDiceNumberTime(const std::string& date) { WriteString("SievePlayDiceNumberTime_", date); }
int32_t GameCacheData::SievePlayDiceNumber() const { return ReadInt("SievePlayDiceNumber_", 0); }
void GameCacheData::SievePlayDiceNumber(int32_t value) { WriteInt("SievePlayDiceNumber_", value); }
// Defaults to -1 for the same reason as SieveNumberFreeDay; the two games keep separate keys, so
// using up one leaves the other alone.
int32_t GameCacheData::SievePlayDiceNumberFreeDay() const { return ReadInt("SievePlayDiceNumberFreeDay_", -1); }
void GameCacheData::SievePlayDiceNumberFreeDay(int32_t value) { WriteInt("SievePlayDiceNumberFreeDay_", value); }
int32_t GameCacheData::SievePlayDiceNumberAdDay() const { return ReadInt("SievePlayDiceNumberAdDay_", -1); }
void GameCacheData::SievePlayDiceNumberAdDay(int32_t value) { WriteInt("SievePlayDiceNumberAdDay_", value); }
std::string GameCacheData::AutoPlayDiceUIPaneTimer() const { return ReadString("AutoPlayDiceUIPaneTimer_", "-1"); }
void GameCacheData::AutoPlayDiceUIPaneTimer(const std::string& date) { WriteString("AutoPlayDiceUIPaneTimer_", date); }

// ---- Push offer, rating and gold advert ----

int32_t GameCacheData::PushNumber() const { return ReadInt("PushNumber_", 0); }
void GameCacheData::PushNumber(int32_t value) { WriteInt("PushNumber_", value); }
// Returns nothing in spite of its name: on a new day it sets PushNumber to 0 and stores today's
// date, otherwise it leaves both as they are. Call it before reading PushNumber, or the number may
// still be that of an earlier day.
void GameCacheData::GetPushNumberTime() {
  const char* key = "PushNumberTime_";
  if (!IsNewDay(ReadString(key, "-1"), key)) return;
  PushNumber(0);
  WriteString(key, TodayText());
}
int32_t GameCacheData::RateUsNumber() const { return ReadInt("RateUsNumber_", 0); }
void GameCacheData::RateUsNumber(int32_t value) { WriteInt("RateUsNumber_", value); }
int32_t GameCacheData::GoldAdNumber() const { return ReadInt("GoldAdNumber_", 0); }
void GameCacheData::GoldAdNumber(int32_t value) { WriteInt("GoldAdNumber_", value); }
std::string GameCacheData::GoldAdUpDataTime() const { return ReadString("GoldAdUpDataTime_", "-1"); }
void GameCacheData::GoldAdUpDataTime(const std::string& date) { WriteString("GoldAdUpDataTime_", date); }

// ---- Banner advert ----

void GameCacheData::ShowBanner(const std::string& adsType, const std::string& levelname) {
  if (GetMusicStarCrownCount(GuideMusicName) == 0) return;  // no banner before a star on the guide song
  // The callback is optional; when it is not set, falling notes cannot hold the banner back.
  if (notesFalling_ && notesFalling_()) {
    engine::Log::Infof("Banner {0} not shown: notes are falling", adsType);
    return;
  }
  // The report goes out before the banner is requested and does not depend on banner_.show being
  // set, so it counts requests that passed both checks above, not banners seen.
  if (reports_.Track_Ads_Banner) reports_.Track_Ads_Banner(adsType, levelname);
  if (banner_.show) banner_.show();
}

// Hiding has none of the conditions of ShowBanner, so it also works while notes are falling, and
// it sends no report.
void GameCacheData::HideBanner() {
  if (banner_.hide) banner_.hide();
}

}  // namespace trilane
