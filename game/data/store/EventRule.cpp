#include "game/data/store/EventRule.h"

#include "game/data/SaveDate.h"
#include "game/data/store/DayRule.h"
#include "game/data/store/StoreKeys.h"

namespace trilane {

namespace {

bool CellsLeft(const EventState& s, size_t cells) { return s.position >= 0 && static_cast<size_t>(s.position) < cells; }

// The day index of a stored start; nothing for a damaged date. Whole days round toward zero, so
// the hours before the start's midnight would read as day 0: they lie before the event all the
// same (a clock set back by less than a day), and read as -1.
std::optional<int64_t> EventDay(std::string_view key, std::string_view startDate, const engine::DateTime& now) {
  std::optional<int64_t> day = DayRule::DayIndex(startDate, now, key);
  if (day && *day == 0) {
    std::optional<engine::DateTime> start = SaveDate::Parse(startDate, key);
    if (start && SaveDate::WholeSeconds(*start, now) < 0) return -1;
  }
  return day;
}

// The day index, starting the event today when it has not started; nothing for a damaged date.
std::optional<int64_t> StartedDay(std::string_view key, const EventState& stored, const engine::DateTime& now,
                                  EventState& after) {
  if (stored.startDate == SaveDate::kNeverSet) {
    after.startDate = DayRule::Today(now);
    return 0;
  }
  return EventDay(key, stored.startDate, now);
}

}  // namespace

EventRule::Offer EventRule::HomeOffer(std::string_view key, const EventState& stored, const engine::DateTime& now,
                                      size_t cells) {
  Offer o{false, stored};
  if (!CellsLeft(stored, cells)) return o;
  std::optional<int64_t> day = StartedDay(key, stored, now, o.after);
  o.offered = day && *day >= 0 && *day <= kLastDay;
  return o;
}

EventRule::Rolls EventRule::Available(std::string_view key, const EventState& stored, const engine::DateTime& now,
                                      size_t cells) {
  Rolls r;
  r.after = stored;
  r.day = StartedDay(key, stored, now, r.after);
  if (!r.day || !CellsLeft(stored, cells) || *r.day < 0) return r;
  if (*r.day >= kDailyRollDays) {
    // No daily free roll any more. The key at kFreeRollDue may be a free cell's grant or a free
    // roll never taken; only the panel that saw the landing knows, and it takes it as FreeCell.
    r.advert = r.unlimitedAdverts = true;
    return r;
  }
  r.free = *r.day > stored.freeDay;
  r.advert = *r.day > stored.adDay;
  return r;
}

EventRule::Roll EventRule::Take(std::string_view key, const EventState& stored, const engine::DateTime& now,
                                size_t cells, RollKind kind, int32_t rolled) {
  Rolls rolls = Available(key, stored, now, cells);
  Roll roll{false, stored};
  bool available = kind == RollKind::Free ? rolls.free : rolls.advert;
  if (kind == RollKind::FreeCell)
    available = rolls.day && *rolls.day >= 0 && CellsLeft(stored, cells) && stored.freeDay == kFreeRollDue;
  if (!available || rolled < 1) return roll;
  roll.taken = true;
  roll.after = rolls.after;
  int32_t day = static_cast<int32_t>(*rolls.day);  // at most kLastDay, or no roll is left
  if (kind != RollKind::Advert) roll.after.freeDay = day;
  if (kind == RollKind::Advert && !rolls.unlimitedAdverts) roll.after.adDay = day;
  roll.after.position = stored.position + rolled;
  return roll;
}

EventState EventRule::LandedOnFree(const EventState& stored) {
  EventState after = stored;
  after.freeDay = kFreeRollDue;
  return after;
}

EventRule::RollRange EventRule::Range(int32_t position, bool grantedByFreeCell) {
  if (grantedByFreeCell) return {1, 3};
  if (position == 0) return {3, 5};
  return {1, 6};
}

bool EventRule::DiceOpensByItself(int32_t monopolyPlayDiceNumber, std::string_view autoTimer, const EventState& dice,
                                  const engine::DateTime& now, size_t cells) {
  if (monopolyPlayDiceNumber != 1 || !CellsLeft(dice, cells)) return false;
  if (!DayRule::IsNewDay(autoTimer, now, keys::AutoPlayDiceUIPaneTimer.name)) return false;
  if (dice.startDate == SaveDate::kNeverSet) return true;
  std::optional<int64_t> day = EventDay(keys::SievePlayDiceNumberTime.name, dice.startDate, now);
  return day && *day >= 0 && *day <= kLastDay;
}

}  // namespace trilane
