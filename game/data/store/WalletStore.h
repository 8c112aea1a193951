#pragma once
// The player's gold and diamonds. A balance never goes below 0 nor past the int range; every
// change is reported with its full value (also when the balance was floored).
#include <cstdint>
#include <functional>

#include "game/data/GameEnums.h"
#include "game/data/store/PrefStore.h"
#include "game/data/store/StoreKeys.h"
#include "game/data/store/StoreReports.h"

namespace trilane {

class WalletStore {
 public:
  WalletStore(PrefStore& prefs, const StoreReports& reports) : prefs_(prefs), reports_(reports) {}

  int32_t Gold() const { return prefs_.Read(keys::PlayerGold); }
  int32_t UpdateGold(IncreaseOrDecrease IOD, int32_t value) { return Update(keys::PlayerGold, IOD, value, reports_.UserAdd_Coins); }
  int32_t Diamonds() const { return prefs_.Read(keys::PlayerDiamond); }
  int32_t UpdateDiamonds(IncreaseOrDecrease IOD, int32_t value) {
    return Update(keys::PlayerDiamond, IOD, value, reports_.UserAdd_Diamonds);
  }

  // The balance after changing `balance` by value, within [0, int max].
  static int32_t Changed(int32_t balance, IncreaseOrDecrease IOD, int32_t value);

 private:
  int32_t Update(const keys::Int& key, IncreaseOrDecrease IOD, int32_t value, const std::function<void(int32_t)>& report);

  PrefStore& prefs_;
  const StoreReports& reports_;
};

}  // namespace trilane
