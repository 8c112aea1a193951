// GameCacheData: per-song play markers, currencies, guide, settings, play counters, roles and themes.
#include "game/data/GameCacheData.h"

#include "platform/engine/Format.h"
#include "platform/engine/prefs/PlayerPrefs.h"

namespace trilane {

// ---- Per-song play markers ----

int32_t GameCacheData::GetLevelStartSum(const std::string& id) const { return ReadInt("LevelStartSum_" + id, 0); }
// Counts one more start of this song. The id is part of the key, so each song has its own number,
// beginning at 0.
void GameCacheData::SetLevelStartSum(const std::string& id) { WriteInt("LevelStartSum_" + id, GetLevelStartSum(id) + 1); }
int32_t GameCacheData::GetFristIn(const std::string& id) const { return ReadInt("FristIn_" + id, 0); }
// A marker and not a counter: it writes 1 however often it is called.
void GameCacheData::SetFristIn(const std::string& id) { WriteInt("FristIn_" + id, 1); }
int32_t GameCacheData::GetPlayLevel(const std::string& id) const { return playLevel_.Get(id); }
// This marker and the three pairs after it go through per-song members instead of building a key
// here, so a change to how they are stored belongs in those members.
void GameCacheData::SetPlayLevel(const std::string& id, int32_t value) { playLevel_.Set(id, value); }
int32_t GameCacheData::GetLevelsIn(const std::string& id) const { return levelsIn_.Get(id); }
void GameCacheData::SetLevelsIn(const std::string& id, int32_t value) { levelsIn_.Set(id, value); }
int32_t GameCacheData::GetLevelsWin(const std::string& id) const { return levelsWin_.Get(id); }
void GameCacheData::SetLevelsWin(const std::string& id, int32_t value) { levelsWin_.Set(id, value); }
int32_t GameCacheData::GetNewUserLevelsWin(const std::string& id) const { return newUserLevelsWin_.Get(id); }
void GameCacheData::SetNewUserLevelsWin(const std::string& id, int32_t value) { newUserLevelsWin_.Set(id, value); }

// ---- Currencies ----

int32_t GameCacheData::PlayerGold() const { return ReadInt("PlayerGold", 0); }
// The direction travels in IOD and the amount in value. Gold and diamonds both go through
// UpdateBalance, so a rule changed there applies to both; only the key and the report hook differ.
int32_t GameCacheData::PlayerGoldUpdate(IncreaseOrDecrease IOD, int32_t value) {
  return UpdateBalance("PlayerGold", IOD, value, reports_.UserAdd_Coins);
}
int32_t GameCacheData::PlayerDiamond() const { return ReadInt("PlayerDiamond", 0); }
// The key and the hook must stay a matching pair, or a change of diamonds would be reported as
// coins.
int32_t GameCacheData::PlayerDiamondUpdate(IncreaseOrDecrease IOD, int32_t value) {
  return UpdateBalance("PlayerDiamond", IOD, value, reports_.UserAdd_Diamonds);
}

// ---- Guide: with the debug switch on, every guide reads as finished ----

int32_t GameCacheData::ExternalGuide() const { return DebugOn() ? 4 : ReadInt("ExternalGuide", 0); }
// Writes even while the debug switch is on, but the getter hides the result: after storing 2 it
// still answers 4, and 2 appears once the switch is off.
void GameCacheData::ExternalGuide(int32_t value) { WriteInt("ExternalGuide", value); }
int32_t GameCacheData::ExternalResurrectionGuide() const {
  return DebugOn() ? 1 : ReadInt("ExternalResurrectionGuide", 0);
}
void GameCacheData::ExternalResurrectionGuide(int32_t value) { WriteInt("ExternalResurrectionGuide", value); }
int32_t GameCacheData::GuideInternalStart() const { return DebugOn() ? 1 : ReadInt("GuideInternalStart", 0); }
void GameCacheData::GuideInternalStart(int32_t value) { WriteInt("GuideInternalStart", value); }
// Unlike the other guide values, this one defaults to 1, so a fresh store and the debug switch
// give the same answer. It reads as unfinished only after another value has been written.
int32_t GameCacheData::InternalGuide() const { return DebugOn() ? 1 : ReadInt("InternalGuide", 1); }
void GameCacheData::InternalGuide(int32_t value) { WriteInt("InternalGuide", value); }

// ---- Settings and device layout ----

int32_t GameCacheData::SetVoice() const { return ReadInt("SetVoice_", 0); }
void GameCacheData::SetVoice(int32_t value) { WriteInt("SetVoice_", value); }
// Derived from SetVoice with the sense turned round: a stored 0, which is also the default, gives
// 1, and any other value gives 0. It has no key of its own, so it is changed through SetVoice.
int32_t GameCacheData::SoundSwitch() const { return SetVoice() == 0 ? 1 : 0; }
int32_t GameCacheData::SetShock() const { return ReadInt("SetShock_", 0); }
void GameCacheData::SetShock(int32_t value) { WriteInt("SetShock_", value); }
int32_t GameCacheData::SetPost() const { return ReadInt("SetPost_", 0); }
void GameCacheData::SetPost(int32_t value) { WriteInt("SetPost_", value); }
float GameCacheData::RhythmLineHeight() const { return ReadFloat("RhythmLineHeight_", 0); }
void GameCacheData::RhythmLineHeight(float value) { WriteFloat("RhythmLineHeight_", value); }
// A missing key reads as -999 here but as 0 in RhythmLineHeight, so the two heights must not be
// compared before both have been written.
float GameCacheData::RhythmLineHeightInit() const { return ReadFloat("RhythmLineHeightInit_", -999); }
void GameCacheData::RhythmLineHeightInit(float value) { WriteFloat("RhythmLineHeightInit_", value); }

// ---- Play counters and markers ----

int32_t GameCacheData::PlayLevelNumber() const { return ReadInt("PlayLevelNumber_", 0); }
void GameCacheData::PlayLevelNumber(int32_t value) { WriteInt("PlayLevelNumber_", value); }
int32_t GameCacheData::CompleteLevelNumbers() const { return ReadInt("CompleteLevelNumbers_", 0); }
void GameCacheData::CompleteLevelNumbers(int32_t value) { WriteInt("CompleteLevelNumbers_", value); }
int32_t GameCacheData::PlayGameStarSum() const { return ReadInt("PlayGameStarSum", 0); }
void GameCacheData::PlayGameStarSum(int32_t value) { WriteInt("PlayGameStarSum", value); }
// The key carries the extra word Star that the method name lacks. Saved values are found by the
// key, so it must not be adjusted to match the method.
int32_t GameCacheData::GetDailySongDeliveryComplete() const { return ReadInt("DailySongDeliveryCompleteStar_", 0); }
void GameCacheData::SetDailySongDeliveryComplete(int32_t value) { WriteInt("DailySongDeliveryCompleteStar_", value); }
int32_t GameCacheData::GameLevelInSumNumber() const { return ReadInt("GameLevelInSumNumber_", 0); }
void GameCacheData::GameLevelInSumNumber(int32_t value) { WriteInt("GameLevelInSumNumber_", value); }
int32_t GameCacheData::LoginDayNumber() const { return ReadInt("LoginDayNumber_", 0); }
void GameCacheData::LoginDayNumber(int32_t value) { WriteInt("LoginDayNumber_", value); }

// Answers true for the first call of a day and uses that answer up by storing today's date. A
// caller that needs the result in several places must keep it, because asking again gives false.
bool GameCacheData::GetLevelInDailyFirstTime() {
  const char* key = "LevelInDailyFirstTime_";
  if (!IsNewDay(ReadString(key, "-1"), key)) return false;
  WriteString(key, TodayText());
  return true;
}
// Replaces the date that GetLevelInDailyFirstTime tests, so this call affects that method's next
// answer.
void GameCacheData::SetLevelInDailyFirstTime(const std::string& date) { WriteString("LevelInDailyFirstTime_", date); }

int32_t GameCacheData::GetIsFirstLeave() const { return ReadInt("IsFirstLeave_", 0); }
// A one-way marker: nothing here sets it back to 0, and the check spares a repeated write once it
// is 1.
void GameCacheData::SetIsFirstLeave() {
  if (GetIsFirstLeave() != 1) WriteInt("IsFirstLeave_", 1);
}
int32_t GameCacheData::RoleUnlockRedPoint() const { return ReadInt("RoleUnlockRedPoint_", 0); }
void GameCacheData::RoleUnlockRedPoint(int32_t value) { WriteInt("RoleUnlockRedPoint_", value); }
int32_t GameCacheData::MusicUnlockRedPoint() const { return ReadInt("MusicUnlockRedPoint_", 0); }
void GameCacheData::MusicUnlockRedPoint(int32_t value) { WriteInt("MusicUnlockRedPoint_", value); }
int32_t GameCacheData::AdRewardADNumber() const { return ReadInt("AdRewardADNumber_", 0); }
void GameCacheData::AdRewardADNumber(int32_t value) { WriteInt("AdRewardADNumber_", value); }
int32_t GameCacheData::InsertionADsNumber() const { return ReadInt("InsertionADsNumber_", 0); }
void GameCacheData::InsertionADsNumber(int32_t value) { WriteInt("InsertionADsNumber_", value); }
int32_t GameCacheData::GetUseSkinNumber(const std::string& name) const { return ReadInt("UseSkinNumber_" + name, 0); }
// Stores a plain 1 in spite of the word Number, so it tells whether a skin has been used, not how
// often.
void GameCacheData::SetUseSkinNumber(const std::string& name) { WriteInt("UseSkinNumber_" + name, 1); }
int32_t GameCacheData::CumulativeNumber() const { return ReadInt("_CumulativeNumber_", 0); }
void GameCacheData::CumulativeNumber(int32_t value) { WriteInt("_CumulativeNumber_", value); }

// ---- Roles, skins and themes ----

int32_t GameCacheData::GetRoleUnlock(const std::string& id) const { return roleUnlock_.Get(id); }
void GameCacheData::SetRoleUnlock(const std::string& id, int32_t value) { roleUnlock_.Set(id, value); }
std::string GameCacheData::GetSelectedRole() const { return ReadString("SetSelectedRole_id", ""); }
// Selecting a role also marks its skin as used. Selecting the same role again repeats the report,
// as there is no comparison with the stored id.
void GameCacheData::SetSelectedRole(const std::string& id) {
  // The optional hook runs before the store, so GetSelectedRole called from inside it still gives
  // the previous role; the new one comes as the argument.
  if (reports_.AttributionTrack_Skin) reports_.AttributionTrack_Skin(id);
  SetUseSkinNumber(id);
  WriteString("SetSelectedRole_id", id);
}
int32_t GameCacheData::NewRoleOnTrialData() const { return ReadInt("NewRoleOnTrialData_", 0); }
void GameCacheData::NewRoleOnTrialData(int32_t value) { WriteInt("NewRoleOnTrialData_", value); }
std::string GameCacheData::NewRoleOnTrialTimeData() const { return ReadString("NewRoleOnTrialTimeData_", "-1"); }
void GameCacheData::NewRoleOnTrialTimeData(const std::string& value) { WriteString("NewRoleOnTrialTimeData_", value); }
// Role ids are text here, so the default is the string "1" and not a number.
std::string GameCacheData::NextTrialRole() const { return ReadString("NextTrialRole_", "1"); }
void GameCacheData::NextTrialRole(const std::string& value) { WriteString("NextTrialRole_", value); }
// The fallback is defaultTheme and not 0. It is not written on reading, so a change of that
// constant reaches every player who has no stored theme.
int32_t GameCacheData::PlayerDefaultTheme() const { return ReadInt("PlayerDefaultTheme_", defaultTheme); }
void GameCacheData::PlayerDefaultTheme(int32_t value) { WriteInt("PlayerDefaultTheme_", value); }
// The theme number becomes part of the key: theme 3 is read from "NewThemeUnlock_3". The setter
// builds the same key separately, so both formats must change together.
int32_t GameCacheData::GetThemeUnlock(int32_t themeID) const {
  return ReadInt(engine::Format("NewThemeUnlock_{0}", themeID), 0);
}
void GameCacheData::SetThemeUnlock(int32_t themeID, int32_t vlaue) {
  WriteInt(engine::Format("NewThemeUnlock_{0}", themeID), vlaue);
}
int32_t GameCacheData::GetThemeUnlockNumber(int32_t themeID) const {
  return ReadInt(engine::Format("NewThemeUnlockNumber_{0}", themeID), 0);
}
// Adds one to this theme's count; for theme 3 the first call turns "NewThemeUnlockNumber_3" from 0
// into 1. The unlock state has a different key and is not touched, so the caller decides when the
// count is enough and calls SetThemeUnlock.
void GameCacheData::SetThemeUnlockNumber(int32_t themeID) {
  WriteInt(engine::Format("NewThemeUnlockNumber_{0}", themeID), GetThemeUnlockNumber(themeID) + 1);
}

}  // namespace trilane
