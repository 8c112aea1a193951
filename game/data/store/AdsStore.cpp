#include "game/data/store/AdsStore.h"

#include "game/data/store/DayRule.h"

namespace trilane {

void AdsStore::ResetPushNumberIfNewDay(const engine::DateTime& now) {
  if (!DayRule::IsNewDay(prefs_.Read(keys::PushNumberTime), now, keys::PushNumberTime.name)) return;
  PushNumber(0);
  prefs_.Write(keys::PushNumberTime, DayRule::Today(now));
}

}  // namespace trilane
