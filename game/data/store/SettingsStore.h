#pragma once
// The player's settings and the measured device layout.
#include <cstdint>

#include "game/data/store/PrefStore.h"
#include "game/data/store/StoreKeys.h"

namespace trilane {

class SettingsStore {
 public:
  explicit SettingsStore(PrefStore& prefs) : prefs_(prefs) {}

  int32_t SetVoice() const { return prefs_.Read(keys::SetVoice); }
  void SetVoice(int32_t value) { prefs_.Write(keys::SetVoice, value); }
  int32_t SoundSwitch() const { return SetVoice() == 0 ? 1 : 0; }  // 1 when the sound is on
  int32_t SetShock() const { return prefs_.Read(keys::SetShock); }
  void SetShock(int32_t value) { prefs_.Write(keys::SetShock, value); }
  int32_t SetPost() const { return prefs_.Read(keys::SetPost); }
  void SetPost(int32_t value) { prefs_.Write(keys::SetPost, value); }
  float RhythmLineHeight() const { return prefs_.Read(keys::RhythmLineHeight); }
  void RhythmLineHeight(float value) { prefs_.Write(keys::RhythmLineHeight, value); }
  float RhythmLineHeightInit() const { return prefs_.Read(keys::RhythmLineHeightInit); }
  void RhythmLineHeightInit(float value) { prefs_.Write(keys::RhythmLineHeightInit, value); }
  // A stored offset out of range is logged and read as 0; the stored value stays as it is.
  int32_t AudioOffsetMs() const;
  void AudioOffsetMs(int32_t value) { prefs_.Write(keys::AudioOffsetMs, value); }
  bool EarlyLateShown() const { return prefs_.Read(keys::EarlyLateShown) == 1; }
  void EarlyLateShown(bool shown) { prefs_.Write(keys::EarlyLateShown, shown ? 1 : 0); }

 private:
  PrefStore& prefs_;
};

}  // namespace trilane
