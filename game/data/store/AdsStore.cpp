/*
 * Connects the stored counters to AdsRule: each updating call takes a snapshot of number and date,
 * lets the rule compute the next pair and writes back only the half that changed.
 */
#include "game/data/store/AdsStore.h"

namespace trilane {

void AdsStore::ResetPushNumberIfNewDay(const engine::DateTime& now) {
  DailyCount before{PushNumber(), prefs_.Read(keys::PushNumberTime)};
  DailyCount after = AdsRule::PushCounter(before, now);
  if (after.number != before.number) PushNumber(after.number);
  if (after.resetDate != before.resetDate) prefs_.Write(keys::PushNumberTime, after.resetDate);
}

bool AdsStore::RateOpensByItself() const {
  return AdsRule::RateOpensByItself(prefs_.Read(keys::PlayLevelNumber), RateUsNumber());
}

AdsRule::GoldPanel AdsStore::OpenGoldPanel(const engine::DateTime& now, bool isAuto) {
  DailyCount before = GoldCount();
  AdsRule::GoldPanel panel = AdsRule::OpenGoldPanel(before, now, isAuto);
  StoreGold(before, panel.after);
  return panel;
}

int32_t AdsStore::GoldAdvertsLeft(const engine::DateTime& now) const {
  // Runs the same rule as a real opening but drops its `after`, so the new day is counted without
  // being stored. The `false` has no effect on `left`.
  return AdsRule::OpenGoldPanel(GoldCount(), now, false).left;
}

bool AdsStore::WatchGoldAdvert() {
  DailyCount before = GoldCount();
  // No date is looked at here, so yesterday's count still applies until OpenGoldPanel has stored
  // the renewal. A refused video returns the count unchanged, and StoreGold then writes nothing.
  AdsRule::GoldAdvert advert = AdsRule::WatchGoldAdvert(before);
  StoreGold(before, advert.after);
  return advert.counted;
}

void AdsStore::StoreGold(const DailyCount& before, const DailyCount& after) {
  if (after.number != before.number) GoldAdNumber(after.number);
  if (after.resetDate != before.resetDate) GoldAdUpDataTime(after.resetDate);
}

}  // namespace trilane
