#pragma once
// The daily limits of the offers, as pure functions of the stored values and the local "now": the
// push offer's daily counter, the gold advert's five videos a day and the one-time rating request.
// AdsStore reads the keys, applies a rule and writes back what changed in one go.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/core/DateTime.h"

namespace trilane {

// A counter that starts again each day, with the date of its last reset: "PushNumber_" and
// "PushNumberTime_", or "GoldAdNumber_" and "GoldAdUpDataTime_".
struct DailyCount {
  int32_t number = 0;
  std::string resetDate = "-1";
  bool operator==(const DailyCount&) const = default;
};

class AdsRule {
 public:
  static constexpr int32_t kGoldAdvertsPerDay = 5;

  // The push counter renewed for today: 0 from the first look on a new day.
  static DailyCount PushCounter(const DailyCount& stored, const engine::DateTime& now);

  struct GoldPanel {
    bool opens = false;          // false only when opened by itself with the day's videos used up
    bool advertOffered = false;  // the watch button is shown
    int32_t left = 0;            // videos left today, 0 to kGoldAdvertsPerDay
    DailyCount after;
  };
  // Opening the gold panel: the first opening on a new day starts the count again. With no reset
  // date stored (or one that is not a date) today is stored and the count kept, so a damaged date
  // never gives a day's videos again.
  static GoldPanel OpenGoldPanel(const DailyCount& stored, const engine::DateTime& now, bool isAuto);

  struct GoldAdvert {
    bool counted = false;  // false for a video beyond the day's limit: nothing may be paid
    DailyCount after;
  };
  static GoldAdvert WatchGoldAdvert(const DailyCount& stored);

  // The rating request opens by itself from the third result on, until it has been shown once.
  static bool RateOpensByItself(int32_t playLevelNumber, int32_t rateUsNumber);
};

}  // namespace trilane
