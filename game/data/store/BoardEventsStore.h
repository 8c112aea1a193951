#pragma once
// The board game and the dice game: rolls owned, the days of the last free and advert rolls and
// the dates the events were last offered. The window and roll rules are EventRule's, applied here
// to one game's keys in one call each.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/data/store/EventRule.h"
#include "game/data/store/PrefStore.h"
#include "game/data/store/StoreKeys.h"
#include "platform/engine/core/DateTime.h"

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

  enum class Game { Board, Dice };
  EventState State(Game game) const;
  // Whether the home screen offers the game (`cells`: its number of cells); the first offer
  // starts it today.
  bool OfferOnHome(Game game, const engine::DateTime& now, size_t cells);
  // The game's panel opens: the rolls it offers now; a game not started yet starts today.
  EventRule::Rolls OpenPanel(Game game, const engine::DateTime& now, size_t cells);
  // Takes a roll of `rolled` cells of `kind`; false, changing nothing, when none is available.
  bool TakeRoll(Game game, const engine::DateTime& now, size_t cells, EventRule::RollKind kind, int32_t rolled);
  void LandedOnFree(Game game);
  // The home screen's choice of event: the dice game ("MonopolyPlayDiceNumber_" 1).
  Game ChooseHomeEvent();
  bool DiceOpensByItself(const engine::DateTime& now, size_t cells) const;
  void DiceOpenedByItself(const engine::DateTime& now);

 private:
  void Store(Game game, const EventState& before, const EventState& after);

  PrefStore& prefs_;
};

}  // namespace trilane
