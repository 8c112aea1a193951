/*
 * Works out new daily counts and offer decisions from the stored values passed in; saving the
 * returned `after` is left to the caller.
 */
#include "game/data/store/AdsRule.h"

#include <algorithm>
#include <optional>

#include "game/data/store/DayRule.h"
#include "game/data/store/StoreKeys.h"

namespace trilane {

DailyCount AdsRule::PushCounter(const DailyCount& stored, const engine::DateTime& now) {
  if (!DayRule::IsNewDay(stored.resetDate, now, keys::PushNumberTime.name)) return stored;
  return {0, DayRule::Today(now)};
}

AdsRule::GoldPanel AdsRule::OpenGoldPanel(const DailyCount& stored, const engine::DateTime& now, bool isAuto) {
  GoldPanel p;
  p.after = stored;
  std::optional<int64_t> days = DayRule::DayIndex(stored.resetDate, now, keys::GoldAdUpDataTime.name);
  if (!days) {
    p.after.resetDate = DayRule::Today(now);
  } else if (*days >= 1) {
    // Only a readable date at least one day back clears the count.
    p.after = {0, DayRule::Today(now)};
  }
  p.advertOffered = p.after.number < kGoldAdvertsPerDay;
  // With 5 videos used, an automatic opening is suppressed, while one asked for still opens
  // without the advert.
  p.opens = p.advertOffered || !isAuto;
  // Keeps an odd stored count in range: 7 gives 0 left, -2 gives 5.
  p.left = std::clamp(kGoldAdvertsPerDay - p.after.number, 0, kGoldAdvertsPerDay);
  return p;
}

AdsRule::GoldAdvert AdsRule::WatchGoldAdvert(const DailyCount& stored) {
  if (stored.number >= kGoldAdvertsPerDay) return {false, stored};
  DailyCount after = stored;
  after.number += 1;
  return {true, after};
}

bool AdsRule::RateOpensByItself(int32_t playLevelNumber, int32_t rateUsNumber) {
  return playLevelNumber >= 3 && rateUsNumber == 0;
}

}  // namespace trilane
