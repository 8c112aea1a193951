// Feature events: the home screen, login reward, scratch cards, rating, daily challenge, daily
// reward and the two board events.
#include "game/data/GameCacheData.h"
#include "game/services/AnalyticsUtility.h"

namespace trilane {

namespace {

// Caps a positive count at a container's size. The test for value > 0 comes first because a
// negative number cast to std::size_t would turn into a huge one and be replaced by the limit.
// With a limit of 40, 45 gives 40, 12 stays 12 and -1 stays -1; with a limit of 0, a positive
// value gives 0.
int32_t AtMost(int32_t value, std::size_t limit) {
  return value > 0 && static_cast<std::size_t>(value) > limit ? static_cast<int32_t>(limit) : value;
}

}  // namespace

// Reduces a crown count to a band from 0 to 3. The thresholds are tested from the highest down, so
// the first match is the right one: 7 fails the test for 9, passes the one for 6 and gives 2.
// Counts below 3, negative ones included, give 0.
int32_t AnalyticsUtility::StarBand(int32_t starCrowns) {
  if (starCrowns >= 9) return 3;
  if (starCrowns >= 6) return 2;
  if (starCrowns >= 3) return 1;
  return 0;
}

// Shows the pattern the events here follow: clear the shared properties, fill them, then call Send
// with the event name. Without the Clear, keys left by the previous event would go out with this
// one. Send comes last because it is handed only the name, so the values must already be in place.
// The song is read once into a local so that Name and Levelid describe the same song.
void AnalyticsUtility::Track_Home_Click(const std::string& buttonType) {
  const std::string song = CurrentSong();
  properties.Clear();
  properties.Set("Button", buttonType);
  properties.Set("Name", song);
  properties.Set("Levelid", LevelIdOf(song));
  properties.Set("IsNew", IsNewNow());
  Send("Home_Click");
}

// Carries no song, unlike most events here. The key is spelled "Ctype" in the two login events and
// "CType" in the scratch, challenge and board events; to a receiver these are two different keys.
void AnalyticsUtility::Track_LoginUI(int32_t days, int32_t bonus, const std::string& ctype) {
  properties.Clear();
  properties.Set("Days", days);
  properties.Set("Bonus", bonus);
  properties.Set("Ctype", ctype);
  properties.Set("IsNew", IsNewNow());
  Send("LoginUI");
}

void AnalyticsUtility::Track_Login_Bonus(int32_t bonus, const std::string& ctype) {
  properties.Clear();
  properties.Set("Bonus", bonus);
  properties.Set("Ctype", ctype);
  properties.Set("IsNew", IsNewNow());
  Send("Login_Bonus");
}

// The level id is derived from the name passed in, not from the current song, so the caller
// decides which song the card is reported for.
void AnalyticsUtility::Track_Scratch_Open(int32_t num, const std::string& name) {
  properties.Clear();
  properties.Set("Num", num);
  properties.Set("Levelid", LevelIdOf(name));
  properties.Set("Name", name);
  properties.Set("IsNew", IsNewNow());
  Send("Scratch_Open");
}

// Here the number comes from the store's cumulative count instead of a parameter as in
// Track_Scratch_Open. Without a store the event is still sent, with Num 0.
void AnalyticsUtility::Track_Scratch_UI() {
  GameCacheData* store = GameCacheData::Instance();
  const std::string song = CurrentSong();
  properties.Clear();
  properties.Set("Num", store != nullptr ? store->CumulativeNumber() : 0);
  properties.Set("Levelid", LevelIdOf(song));
  properties.Set("Name", song);
  properties.Set("IsNew", IsNewNow());
  Send("Scratch_UI");
}

// Reads the same cumulative count as Track_Scratch_UI at the moment of the call, so a caller that
// changes the count decides by its order of calls which value is reported.
void AnalyticsUtility::Track_Scratch_Reward(const std::string& cType) {
  GameCacheData* store = GameCacheData::Instance();
  const std::string song = CurrentSong();
  properties.Clear();
  properties.Set("Num", store != nullptr ? store->CumulativeNumber() : 0);
  properties.Set("Levelid", LevelIdOf(song));
  properties.Set("Name", song);
  properties.Set("CType", cType);
  properties.Set("IsNew", IsNewNow());
  Send("Scratch_Reward");
}

void AnalyticsUtility::Track_Rate_Us_Open() {
  const std::string song = CurrentSong();
  properties.Clear();
  properties.Set("Levelid", LevelIdOf(song));
  properties.Set("Name", song);
  properties.Set("IsNew", IsNewNow());
  Send("Rate_Us_Open");
}

// StarNum is the caller's number unchanged. The daily challenge events use the same key for a band
// from StarBand, so the two are not on one scale.
void AnalyticsUtility::Track_Rate_Us_Close(int32_t starNum) {
  const std::string song = CurrentSong();
  properties.Clear();
  properties.Set("StarNum", starNum);
  properties.Set("Levelid", LevelIdOf(song));
  properties.Set("Name", song);
  properties.Set("IsNew", IsNewNow());
  Send("Rate_Us_Close");
}

void AnalyticsUtility::Track_DailyChallenge_Open(const std::string& cType) {
  const std::string song = CurrentSong();
  properties.Clear();
  properties.Set("CType", cType);
  properties.Set("Levelid", LevelIdOf(song));
  properties.Set("Name", song);
  properties.Set("IsNew", IsNewNow());
  Send("DailyChallenge_Open");
}

// The star count is sent as its band, not as the raw number: a star of 8 is reported as StarNum 2.
void AnalyticsUtility::Track_DailyChallenge_Close(int32_t star, const std::string& cType) {
  const std::string song = CurrentSong();
  properties.Clear();
  properties.Set("StarNum", StarBand(star));
  properties.Set("Levelid", LevelIdOf(song));
  properties.Set("Name", song);
  properties.Set("CType", cType);
  properties.Set("IsNew", IsNewNow());
  Send("DailyChallenge_Close");
}

// Both numbers go through StarBand, which keeps them comparable: star 5 with maxStar 10 is sent as
// StarNum 1 and MaxStar 3. Two different counts in the same band, such as 6 and 8, look equal in
// the event.
void AnalyticsUtility::Track_DailyChallenge_End(int32_t star, int32_t maxStar) {
  const std::string song = CurrentSong();
  properties.Clear();
  properties.Set("StarNum", StarBand(star));
  properties.Set("Levelid", LevelIdOf(song));
  properties.Set("Name", song);
  properties.Set("MaxStar", StarBand(maxStar));
  properties.Set("IsNew", IsNewNow());
  Send("DailyChallenge_End");
}

void AnalyticsUtility::Track_Flop_Page_Open(int32_t num) {
  const std::string song = CurrentSong();
  properties.Clear();
  properties.Set("Num", num);
  properties.Set("Levelid", LevelIdOf(song));
  properties.Set("Name", song);
  properties.Set("IsNew", IsNewNow());
  Send("Flop_Page_Open");
}

// Sends the same keys as Track_Flop_Page_Open, so only the event name tells the two apart. Num is
// passed on without a cap.
void AnalyticsUtility::Track_Flop_Click(int32_t num) {
  const std::string song = CurrentSong();
  properties.Clear();
  properties.Set("Num", num);
  properties.Set("Levelid", LevelIdOf(song));
  properties.Set("Name", song);
  properties.Set("IsNew", IsNewNow());
  Send("Flop_Click");
}

void AnalyticsUtility::Track_ChrisActivity_In(const std::string& cType) {
  GameCacheData* store = GameCacheData::Instance();
  const std::string song = CurrentSong();
  properties.Clear();
  properties.Set("CType", cType);
  properties.Set("Levelid", LevelIdOf(song));
  properties.Set("Name", song);
  // Step is the store's position capped at the number of entries in monopolyDatas, so a position
  // beyond the end is reported as the last step: 32 with 30 entries gives 30. A missing store
  // gives 0.
  properties.Set("Step", store != nullptr ? AtMost(store->SieveNumber(), store->monopolyDatas.size()) : 0);
  properties.Set("IsNew", IsNewNow());
  Send("ChrisActivity_In");
}

void AnalyticsUtility::Track_ChrisActivity_Quit(const std::string& cType) {
  GameCacheData* store = GameCacheData::Instance();
  const std::string song = CurrentSong();
  properties.Clear();
  properties.Set("CType", cType);
  properties.Set("Levelid", LevelIdOf(song));
  properties.Set("Name", song);
  // Uses the same source and cap as Track_ChrisActivity_In, so the steps on entering and on
  // quitting can be compared. A change to one expression belongs in the other and in
  // Track_ChrisDice_Roll.
  properties.Set("Step", store != nullptr ? AtMost(store->SieveNumber(), store->monopolyDatas.size()) : 0);
  properties.Set("IsNew", IsNewNow());
  Send("ChrisActivity_Quit");
}

void AnalyticsUtility::Track_ChrisDice_Roll() {
  GameCacheData* store = GameCacheData::Instance();
  const std::string song = CurrentSong();
  properties.Clear();
  properties.Set("Levelid", LevelIdOf(song));
  properties.Set("Name", song);
  // The position is read when this method is called, so whether Step is the one before or after
  // the roll depends on when the caller moves the store's number.
  properties.Set("Step", store != nullptr ? AtMost(store->SieveNumber(), store->monopolyDatas.size()) : 0);
  properties.Set("IsNew", IsNewNow());
  Send("ChrisDice_Roll");
}

void AnalyticsUtility::Track_EventsActivity_In(const std::string& cType) {
  GameCacheData* store = GameCacheData::Instance();
  const std::string song = CurrentSong();
  properties.Clear();
  properties.Set("CType", cType);
  properties.Set("Levelid", LevelIdOf(song));
  properties.Set("Name", song);
  // This board has its own position and list, SievePlayDiceNumber and playDiceDatas. They must be
  // used as a pair, since capping by the other board's list would cut the step at the wrong
  // length.
  properties.Set("Step", store != nullptr ? AtMost(store->SievePlayDiceNumber(), store->playDiceDatas.size()) : 0);
  properties.Set("IsNew", IsNewNow());
  Send("EventsActivity_In");
}

void AnalyticsUtility::Track_EventsActivity_Quit(const std::string& cType) {
  GameCacheData* store = GameCacheData::Instance();
  const std::string song = CurrentSong();
  properties.Clear();
  properties.Set("CType", cType);
  properties.Set("Levelid", LevelIdOf(song));
  properties.Set("Name", song);
  properties.Set("Step", store != nullptr ? AtMost(store->SievePlayDiceNumber(), store->playDiceDatas.size()) : 0);
  properties.Set("IsNew", IsNewNow());
  Send("EventsActivity_Quit");
}

void AnalyticsUtility::Track_EventsDice_Roll() {
  GameCacheData* store = GameCacheData::Instance();
  const std::string song = CurrentSong();
  properties.Clear();
  properties.Set("Levelid", LevelIdOf(song));
  properties.Set("Name", song);
  // Capped like the step of the other two EventsActivity events, so all three stay on one scale.
  properties.Set("Step", store != nullptr ? AtMost(store->SievePlayDiceNumber(), store->playDiceDatas.size()) : 0);
  properties.Set("IsNew", IsNewNow());
  Send("EventsDice_Roll");
}

}  // namespace trilane
