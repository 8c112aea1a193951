#pragma once
// How far the player is through the guide. While the developer switch answers true, every guide
// reads as finished (the stored values are left alone).
#include <cstdint>
#include <functional>

#include "game/data/store/PrefStore.h"
#include "game/data/store/StoreKeys.h"

namespace trilane {

class GuideStore {
 public:
  explicit GuideStore(PrefStore& prefs) : prefs_(prefs) {}

  void SetDebugSwitch(std::function<bool()> isDebug) { debugSwitch_ = std::move(isDebug); }

  int32_t ExternalGuide() const { return DebugOn() ? 4 : prefs_.Read(keys::ExternalGuide); }
  void ExternalGuide(int32_t value) { prefs_.Write(keys::ExternalGuide, value); }
  int32_t ExternalResurrectionGuide() const { return DebugOn() ? 1 : prefs_.Read(keys::ExternalResurrectionGuide); }
  void ExternalResurrectionGuide(int32_t value) { prefs_.Write(keys::ExternalResurrectionGuide, value); }
  int32_t GuideInternalStart() const { return DebugOn() ? 1 : prefs_.Read(keys::GuideInternalStart); }
  void GuideInternalStart(int32_t value) { prefs_.Write(keys::GuideInternalStart, value); }
  int32_t InternalGuide() const { return DebugOn() ? 1 : prefs_.Read(keys::InternalGuide); }
  void InternalGuide(int32_t value) { prefs_.Write(keys::InternalGuide, value); }

 private:
  bool DebugOn() const { return debugSwitch_ && debugSwitch_(); }

  PrefStore& prefs_;
  std::function<bool()> debugSwitch_;
};

}  // namespace trilane
