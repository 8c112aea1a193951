#pragma once
// The window and the rolls of the board game and the dice game (the same rules for both), as pure
// functions of the stored values and the local "now". BoardEventsStore reads one game's keys,
// applies a rule and writes back what changed in one go.
//
// The event day index is the whole days since the event's start date: 0 on that date. The game is
// offered up to day index 14; on day indexes 0 to 6 it gives one free roll and one advert roll a
// day, from day index 7 on only advert rolls, as many as the player likes. A free cell grants a
// free roll at once on any day (the panel offers it right after the landing); from day index 7 on
// a panel opened later offers no free roll, since the stored key cannot tell a free cell's grant
// from a daily free roll never taken. A clock set back before the start gives nothing until it
// passes it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/core/DateTime.h"

namespace trilane {

// One game as stored: for the board "SieveNumberTime_", "SieveNumber_", "SieveNumberFreeDay_",
// "SieveNumberAdDay_"; for the dice the same under "SievePlayDice...".
struct EventState {
  std::string startDate = "-1";  // date the home screen first offered the game
  int32_t position = 0;          // cells walked so far
  int32_t freeDay = -1;          // day index of the last free roll; -1: a free roll is due
  int32_t adDay = -1;            // day index of the last advert roll of the daily kind
  bool operator==(const EventState&) const = default;
};

class EventRule {
 public:
  static constexpr int64_t kLastDay = 14;       // the last day index the game is offered
  static constexpr int64_t kDailyRollDays = 7;  // day indexes 0..6 have daily rolls
  static constexpr int32_t kFreeRollDue = -1;     // the free-roll key when a free roll waits

  struct Offer {
    bool offered = false;
    EventState after;  // the start date stored when the game is offered for the first time
  };
  // Whether the home screen offers the game: cells are left and the day index is at most
  // kLastDay, and not below 0. A start date that is not a date offers nothing (the event is not
  // guessed).
  static Offer HomeOffer(std::string_view key, const EventState& stored, const engine::DateTime& now, size_t cells);

  struct Rolls {
    std::optional<int64_t> day;    // the event day index; nothing when the start is not a date
    bool free = false;             // a free roll is available
    bool advert = false;           // an advert roll is available
    bool unlimitedAdverts = false; // advert rolls are not counted (day index 7 and later)
    EventState after;              // the start date stored when the game had not started
  };
  // The rolls the game's panel offers when it opens. A roll of a kind is available when none of
  // that kind was made on today's day index or later; a clock set back before the last roll (or
  // before the start) therefore gives none until it passes that day again. From day index 7 on no
  // free roll is offered, whatever the free-roll key holds. No roll once every cell is walked.
  static Rolls Available(std::string_view key, const EventState& stored, const engine::DateTime& now, size_t cells);

  // Free and Advert: the rolls Available offers. FreeCell: the free roll a free cell has just
  // granted (the key at kFreeRollDue), on any day of the window; only the panel that saw the
  // landing takes it.
  enum class RollKind { Free, Advert, FreeCell };
  struct Roll {
    bool taken = false;  // false when no roll of that kind is available: nothing changes
    EventState after;
  };
  // A roll of `rolled` cells: marks the day's roll of its kind used and moves the position, in
  // one step, so that a roll is never paid without being counted.
  static Roll Take(std::string_view key, const EventState& stored, const engine::DateTime& now, size_t cells,
                   RollKind kind, int32_t rolled);
  // Landing on a free cell grants another free roll at once.
  static EventState LandedOnFree(const EventState& stored);

  struct RollRange {
    int32_t min = 1;
    int32_t max = 6;
    bool operator==(const RollRange&) const = default;
  };
  // The die: 1 to 3 for a roll granted by a free cell, 3 to 5 for the first roll of the event,
  // else 1 to 6.
  static RollRange Range(int32_t position, bool grantedByFreeCell);

  // The dice panel opens by itself when the dice game is the home screen's event, it has not
  // opened by itself today, cells are left and its start lies 0 to 14 days back.
  static bool DiceOpensByItself(int32_t monopolyPlayDiceNumber, std::string_view autoTimer, const EventState& dice,
                                const engine::DateTime& now, size_t cells);
};

}  // namespace trilane
