#pragma once
// The board game and the dice game: rolls owned, the days of the last free and advert rolls and
// the dates the events were last offered.
#include <cstdint>
#include <string>

#include "game/data/store/PrefStore.h"
#include "game/data/store/StoreKeys.h"

namespace trilane {

class BoardEventsStore {
 public:
  explicit BoardEventsStore(PrefStore& prefs) : prefs_(prefs) {}

  std::string SieveNumberTime() const { return prefs_.Read(keys::SieveNumberTime); }
  void SieveNumberTime(const std::string& date) { prefs_.Write(keys::SieveNumberTime, date); }
  int32_t SieveNumber() const { return prefs_.Read(keys::SieveNumber); }
  void SieveNumber(int32_t value) { prefs_.Write(keys::SieveNumber, value); }
  int32_t SieveNumberFreeDay() const { return prefs_.Read(keys::SieveNumberFreeDay); }  // -1: a free roll is available
  void SieveNumberFreeDay(int32_t value) { prefs_.Write(keys::SieveNumberFreeDay, value); }
  int32_t SieveNumberAdDay() const { return prefs_.Read(keys::SieveNumberAdDay); }
  void SieveNumberAdDay(int32_t value) { prefs_.Write(keys::SieveNumberAdDay, value); }
  int32_t MonopolyPlayDiceNumber() const { return prefs_.Read(keys::MonopolyPlayDiceNumber); }
  void MonopolyPlayDiceNumber(int32_t value) { prefs_.Write(keys::MonopolyPlayDiceNumber, value); }
  std::string SievePlayDiceNumberTime() const { return prefs_.Read(keys::SievePlayDiceNumberTime); }
  void SievePlayDiceNumberTime(const std::string& date) { prefs_.Write(keys::SievePlayDiceNumberTime, date); }
  int32_t SievePlayDiceNumber() const { return prefs_.Read(keys::SievePlayDiceNumber); }
  void SievePlayDiceNumber(int32_t value) { prefs_.Write(keys::SievePlayDiceNumber, value); }
  int32_t SievePlayDiceNumberFreeDay() const { return prefs_.Read(keys::SievePlayDiceNumberFreeDay); }
  void SievePlayDiceNumberFreeDay(int32_t value) { prefs_.Write(keys::SievePlayDiceNumberFreeDay, value); }
  int32_t SievePlayDiceNumberAdDay() const { return prefs_.Read(keys::SievePlayDiceNumberAdDay); }
  void SievePlayDiceNumberAdDay(int32_t value) { prefs_.Write(keys::SievePlayDiceNumberAdDay, value); }
  std::string AutoPlayDiceUIPaneTimer() const { return prefs_.Read(keys::AutoPlayDiceUIPaneTimer); }
  void AutoPlayDiceUIPaneTimer(const std::string& date) { prefs_.Write(keys::AutoPlayDiceUIPaneTimer, date); }

 private:
  PrefStore& prefs_;
};

}  // namespace trilane
