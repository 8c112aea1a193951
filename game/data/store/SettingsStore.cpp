/*
 * Range-checks the audio offset at read time, since the setter stores any value unchecked; the
 * warning repeats until an in-range value is written.
 */
#include "game/data/store/SettingsStore.h"

#include "game/data/store/OffsetRule.h"
#include "platform/engine/Log.h"

namespace trilane {

int32_t SettingsStore::AudioOffsetMs() const {
  const int32_t stored = prefs_.Read(keys::AudioOffsetMs);
  if (OffsetRule::InRange(stored)) return stored;
  engine::Log::Warningf("SettingsStore: stored audio offset {0} ms is outside -1000..1000; playing with 0", stored);
  return 0;
}

}  // namespace trilane
