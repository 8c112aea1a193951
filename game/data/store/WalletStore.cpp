/*
 * Applies a change to a stored balance: Update reads it, reports the change, then writes the
 * result of Changed.
 */
#include "game/data/store/WalletStore.h"

#include <algorithm>
#include <limits>

namespace trilane {

int32_t WalletStore::Changed(int32_t balance, IncreaseOrDecrease IOD, int32_t value) {
  // Summed in 64 bits so the addition cannot overflow before the clamp.
  int64_t changed = int64_t(balance) + (IOD == IncreaseOrDecrease::Decrease ? -int64_t(value) : int64_t(value));
  return int32_t(std::clamp<int64_t>(changed, 0, std::numeric_limits<int32_t>::max()));
}

int32_t WalletStore::Update(const keys::Int& key, IncreaseOrDecrease IOD, int32_t value,
                            const std::function<void(int32_t)>& report) {
  int32_t balance = prefs_.Read(key);
  // Reports the requested amount, not the clamped one: taking 50 from 30 reports -50 and stores 0.
  if (report) report(IOD == IncreaseOrDecrease::Decrease ? -value : value);
  balance = Changed(balance, IOD, value);
  prefs_.Write(key, balance);
  return balance;
}

}  // namespace trilane
