/*
 * Applies the event rules to the stored keys of one of two games. Each rule call follows one path:
 * State gathers four values into a snapshot, an EventRule function computes a changed copy, and
 * Store writes back the fields that differ. The rules never touch the prefs, so the start date,
 * position and roll days change here or through the single-key setters.
 */
#include "game/data/store/BoardEventsStore.h"

#include "game/data/store/DayRule.h"

namespace trilane {

namespace {
std::string_view DateKey(BoardEventsStore::Game game) {
  return game == BoardEventsStore::Game::Board ? keys::SieveNumberTime.name : keys::SievePlayDiceNumberTime.name;
}
}  // namespace

// The order must follow EventState's fields: start, position, free day, advert day. The last three
// are all int32_t, so a swap would still compile.
EventState BoardEventsStore::State(Game game) const {
  if (game == Game::Board) return {SieveNumberTime(), SieveNumber(), SieveNumberFreeDay(), SieveNumberAdDay()};
  return {SievePlayDiceNumberTime(), SievePlayDiceNumber(), SievePlayDiceNumberFreeDay(), SievePlayDiceNumberAdDay()};
}

bool BoardEventsStore::OfferOnHome(Game game, const engine::DateTime& now, size_t cells) {
  EventState before = State(game);
  EventRule::Offer offer = EventRule::HomeOffer(DateKey(game), before, now, cells);
  Store(game, before, offer.after);
  return offer.offered;
}

EventRule::Rolls BoardEventsStore::OpenPanel(Game game, const engine::DateTime& now, size_t cells) {
  EventState before = State(game);
  EventRule::Rolls rolls = EventRule::Available(DateKey(game), before, now, cells);
  Store(game, before, rolls.after);
  return rolls;
}

bool BoardEventsStore::TakeRoll(Game game, const engine::DateTime& now, size_t cells, EventRule::RollKind kind,
                                int32_t rolled) {
  // A refused roll comes back with `after` equal to `before`, so Store writes nothing. A free roll
  // of 3 from position 4 on day index 2 stores position 7 and free day 2.
  EventState before = State(game);
  EventRule::Roll roll = EventRule::Take(DateKey(game), before, now, cells, kind, rolled);
  Store(game, before, roll.after);
  return roll.taken;
}

void BoardEventsStore::LandedOnFree(Game game) {
  EventState before = State(game);
  Store(game, before, EventRule::LandedOnFree(before));
}

// Writes the 1 that DiceOpensByItself requires before it can answer true.
BoardEventsStore::Game BoardEventsStore::ChooseHomeEvent() {
  MonopolyPlayDiceNumber(1);
  return Game::Dice;
}

bool BoardEventsStore::DiceOpensByItself(const engine::DateTime& now, size_t cells) const {
  return EventRule::DiceOpensByItself(MonopolyPlayDiceNumber(), AutoPlayDiceUIPaneTimer(), State(Game::Dice), now, cells);
}

// Stores today's date, which makes DiceOpensByItself answer false for the rest of the day; that
// check itself writes nothing.
void BoardEventsStore::DiceOpenedByItself(const engine::DateTime& now) { AutoPlayDiceUIPaneTimer(DayRule::Today(now)); }

void BoardEventsStore::Store(Game game, const EventState& before, const EventState& after) {
  bool board = game == Game::Board;
  if (after.startDate != before.startDate) board ? SieveNumberTime(after.startDate) : SievePlayDiceNumberTime(after.startDate);
  if (after.position != before.position) board ? SieveNumber(after.position) : SievePlayDiceNumber(after.position);
  if (after.freeDay != before.freeDay) board ? SieveNumberFreeDay(after.freeDay) : SievePlayDiceNumberFreeDay(after.freeDay);
  if (after.adDay != before.adDay) board ? SieveNumberAdDay(after.adDay) : SievePlayDiceNumberAdDay(after.adDay);
}

}  // namespace trilane
