#pragma once
// Adverts and offers: video and interstitial counts, the gold advert, the push offer's daily
// counter and the rating prompt. The daily limits are AdsRule's, applied here to the stored keys in
// one call each.
#include <cstdint>
#include <string>

#include "game/data/store/AdsRule.h"
#include "game/data/store/PrefStore.h"
#include "game/data/store/StoreKeys.h"
#include "platform/engine/core/DateTime.h"

namespace trilane {

class AdsStore {
 public:
  explicit AdsStore(PrefStore& prefs) : prefs_(prefs) {}

  int32_t AdRewardADNumber() const { return prefs_.Read(keys::AdRewardADNumber); }
  void AdRewardADNumber(int32_t value) { prefs_.Write(keys::AdRewardADNumber, value); }
  int32_t InsertionADsNumber() const { return prefs_.Read(keys::InsertionADsNumber); }
  void InsertionADsNumber(int32_t value) { prefs_.Write(keys::InsertionADsNumber, value); }
  int32_t GoldAdNumber() const { return prefs_.Read(keys::GoldAdNumber); }
  void GoldAdNumber(int32_t value) { prefs_.Write(keys::GoldAdNumber, value); }
  std::string GoldAdUpDataTime() const { return prefs_.Read(keys::GoldAdUpDataTime); }
  void GoldAdUpDataTime(const std::string& date) { prefs_.Write(keys::GoldAdUpDataTime, date); }
  int32_t PushNumber() const { return prefs_.Read(keys::PushNumber); }
  void PushNumber(int32_t value) { prefs_.Write(keys::PushNumber, value); }
  // On a new day since the last reset: the push counter becomes 0 and today is stored.
  void ResetPushNumberIfNewDay(const engine::DateTime& now);
  int32_t RateUsNumber() const { return prefs_.Read(keys::RateUsNumber); }
  void RateUsNumber(int32_t value) { prefs_.Write(keys::RateUsNumber, value); }
  // Reads the results count "PlayLevelNumber_".
  bool RateOpensByItself() const;
  void RateShown() { RateUsNumber(1); }

  // The gold panel opens: the day's count starts again on a new day.
  AdsRule::GoldPanel OpenGoldPanel(const engine::DateTime& now, bool isAuto);
  // The gold videos left today, as the gold panel would count them now; writes nothing.
  int32_t GoldAdvertsLeft(const engine::DateTime& now) const;
  // A gold video was watched: counted, or refused (false) beyond the day's limit.
  bool WatchGoldAdvert();

 private:
  DailyCount GoldCount() const { return {GoldAdNumber(), GoldAdUpDataTime()}; }
  void StoreGold(const DailyCount& before, const DailyCount& after);

  PrefStore& prefs_;
};

}  // namespace trilane
