#pragma once
// Where a level run stands, from the song's load to its results, and which steps between these
// phases a run may take. The level runner keeps one phase and moves it only through the table
// below (RunPhaseAllows); a step the table does not hold is refused with a log line.
//
// Pausing is not a phase: the pause overlays the phase it was taken in (the lead-in, play, a
// death's rewind, the wait after the end mark) and hands it back unchanged.
namespace trilane {

enum class RunPhase {
  Idle,            // nothing loads or plays (before the first load, or no song can be loaded)
  Loading,         // a song loads, or its failure notice waits for the player
  Ready,           // a pass is set up and waits for Play
  LeadIn,          // Play was pressed: notes fall, the music has not started yet
  Playing,         // the music plays and notes are judged
  Dying,           // a death: judging stops and the music rewinds; the play clock still runs
  Offered,         // the death panel offers a revive; the play clock stopped
  ReviveSettling,  // revived: the rewind settles before Play may go on
  ReviveGoingOn,   // revived and Play already pressed: the song goes on once the rewind settles
  ReviveReady,     // revived and settled: waiting for Play
  Succeeded,       // the end mark is passed (the pass is won): judging stops, the run winds down
  Won,             // a won pass has stopped: the coin shower and the results
  Finished,        // a pass left by the player has ended with its results
};

// The phase's name, for log lines.
constexpr const char* RunPhaseName(RunPhase phase) {
  switch (phase) {
    case RunPhase::Idle: return "Idle";
    case RunPhase::Loading: return "Loading";
    case RunPhase::Ready: return "Ready";
    case RunPhase::LeadIn: return "LeadIn";
    case RunPhase::Playing: return "Playing";
    case RunPhase::Dying: return "Dying";
    case RunPhase::Offered: return "Offered";
    case RunPhase::ReviveSettling: return "ReviveSettling";
    case RunPhase::ReviveGoingOn: return "ReviveGoingOn";
    case RunPhase::ReviveReady: return "ReviveReady";
    case RunPhase::Succeeded: return "Succeeded";
    case RunPhase::Won: return "Won";
    case RunPhase::Finished: return "Finished";
  }
  return "?";
}

// A pass is under way: from Play until it stops (won, left, restarted or a new song).
constexpr bool RunPhasePlays(RunPhase phase) {
  switch (phase) {
    case RunPhase::LeadIn:
    case RunPhase::Playing:
    case RunPhase::Dying:
    case RunPhase::Offered:
    case RunPhase::ReviveSettling:
    case RunPhase::ReviveGoingOn:
    case RunPhase::ReviveReady:
    case RunPhase::Succeeded:
      return true;
    default:
      return false;
  }
}

// Whether a run in `from` may step to `to`. A new song may load from any phase; a load ends with
// its pass set up (Ready) or with nothing to play (Idle); once a pass is set up it may start over
// (Ready) from any phase, and the player may leave it (Finished) while it is under way.
constexpr bool RunPhaseAllows(RunPhase from, RunPhase to) {
  using P = RunPhase;
  if (to == P::Loading) return true;
  if (from == P::Idle) return false;
  if (from == P::Loading) return to == P::Ready || to == P::Idle;
  if (to == P::Ready) return true;
  if (to == P::Finished) return RunPhasePlays(from);
  switch (from) {
    case P::Ready: return to == P::LeadIn;
    case P::LeadIn: return to == P::Playing || to == P::Dying || to == P::Succeeded;
    case P::Playing: return to == P::Dying || to == P::Succeeded;
    case P::Dying: return to == P::Offered || to == P::ReviveSettling;
    case P::Offered: return to == P::ReviveSettling;
    case P::ReviveSettling: return to == P::ReviveGoingOn || to == P::ReviveReady;
    case P::ReviveGoingOn: return to == P::ReviveReady;
    case P::ReviveReady: return to == P::Playing || to == P::LeadIn;
    case P::Succeeded: return to == P::LeadIn || to == P::Won;
    default: return false;
  }
}

}  // namespace trilane
