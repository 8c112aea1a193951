#pragma once
// The level run as the screens see it: commands in, events out. The HUD, the results, the death
// and pause panels and the app send commands and subscribe to events; the run never calls them
// for these. One run is open per level scene (Current()); Opened() tells of each new one, so that
// a listener that lives longer than the scene (the app) can subscribe to every run.
#include <functional>
#include <string>

#include "game/data/GameEnums.h"
#include "game/data/datatable_level.h"
#include "game/play/GameData.h"
#include "game/play/RunRecord.h"
#include "game/play/Signal.h"
#include "game/play/ThemeStages.h"
#include "platform/engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace trilane {

struct LevelFailReport;
class RhythmLine;

// One judgment as it was counted, with the record after it. A miss costs a heart: `hpChange` is
// then -1 and the note behind it is described (none for a miss without a note).
struct RunJudgment {
  int lane = 0;
  ComboType grade = ComboType::None;  // None: a hold held to its end (the Great-worth award)
  const RunRecord* record = nullptr;
  int hpChange = 0;
  bool hasNote = false;
  bool shortNote = false;  // a tap (else a hold)
  bool isDouble = false;   // half of a double
  float posZ = 0;          // world z along the lane where it was judged
};

// A tap's or hold head's timing as it was judged: the music clock at the hit minus the note's
// time, in ms (positive: late), with its lane and grade and the lane's judgment point in the
// world, where its grade shows.
struct HitTiming {
  int lane = 0;
  ComboType grade = ComboType::None;
  double offsetMs = 0;
  engine::Vector3 at{};
};

// A song that could not be loaded, as the loading screen's failure notice shows it: its words
// (empty: the screen's standard ones) and what its button does. The screen that shows it says so
// in `shown`; a notice nobody shows leaves the run to go on by itself.
struct LoadNotice {
  std::function<void()> action;
  std::string message;
  std::string buttonLabel;
  mutable bool shown = false;
};

// A death that waits for the player's choice, with the run's result record as it stands. The
// screen that offers the revive says so in `offered`; a death nobody offers one for starts the
// song over.
struct DeathOffer {
  GameData data;
  mutable bool offered = false;
};

// A pass set up (a new song or a restart) with its hearts. The screen that will start it says so
// in `awaitsPlay`; a pass nobody starts starts by itself.
struct PassSetUp {
  int hearts = 0;
  mutable bool awaitsPlay = false;
};

// The coin shower of a won pass, as the screen that runs it takes it (`shown`); a shower nobody
// runs goes straight on to the results.
struct CoinShowerOffer {
  RhythmLine* line = nullptr;  // the judgment line the coins fall to
  mutable bool shown = false;
};

// A pass that ends with the results.
struct RunResult {
  std::string song;  // the song's path, as the save store names the song played
  GameData data;     // the run's result record (score, progress, success, coins, endless cycles)
  RunRecord record;
  // The results wait for an interstitial in front of them (a won pass); otherwise they show at once.
  bool afterInterstitial = false;
  // Set by whoever puts the results on screen; a quit that nobody shows goes on with a restart.
  mutable bool shown = false;
};

class ILevelRun {
 public:
  virtual ~ILevelRun() = default;

  // ---- Commands ----
  // The home panel's mode choice for the pass that Play starts: endless (true) or normal.
  virtual void SelectEndless(bool endless) = 0;
  // The home panel's Play: the pass starts from its lead-in.
  virtual void StartPass() = 0;
  // The home panel's Play after a revive: the song goes on with invincibility, once the revive's
  // rewind has settled. Refused, logged, without a revive waiting.
  virtual void GoOnAfterRevive() = 0;
  // The home panel's extra heart, bought by video before the song starts.
  virtual void AddHeart() = 0;
  // The pause panel is up: time stops, the music pauses, touches stop.
  virtual void Pause() = 0;
  // The pause panel has gone: play goes on where it stopped.
  virtual void Resume() = 0;
  // A granted revive (a video watched, a free offer taken); refused, logged, without a death
  // waiting for one.
  virtual void Revive() = 0;
  // The player leaves the pass, paused or dead: a pass with a completed endless cycle ends with
  // its results (won when quit from the pause, lost when given up after a death); any other is
  // reported failed and starts over.
  virtual void Quit() = 0;
  // The pass is reported failed and the song starts over.
  virtual void Restart() = 0;
  // The results have been left, or another song was chosen on the home panel: the next song
  // loads (the one the save store has chosen).
  virtual void PlayNext() = 0;
  // A coin of the coin shower was caught on `lane` at world z `z`: the lane shows the catch.
  virtual void GoldClickAnimator(int lane, float z) = 0;
  // The coin shower is over: the results follow.
  virtual void ShowResult() = 0;

  // ---- State (read-only) ----
  virtual const RunRecord& Record() const = 0;
  // A pass runs: from Play until it ends (won, quit, restarted or a new song).
  virtual bool Playing() const = 0;
  // The result record of the pass as it stands (score, progress, endless cycles, coins).
  virtual const GameData& CurrentGameData() const = 0;
  // The level row of the song played, or none before one is set up.
  virtual const datatable_level* CurrentMusicInfo() const = 0;
  // How many theme changes the song's chart holds.
  virtual int ChangeThemeNumber() const = 0;
  // The theme each theme change of the pass shows: the run sets them up with every pass, the
  // home panel fills them again for the loaded song, and the run reads them at each change.
  ThemeStages themeStages;

  // ---- Events ----
  Signal<const RunJudgment&> judged;
  // Each hit of a note by a touch or key, after its judgment (not a hold's end, not a miss).
  Signal<const HitTiming&> hitTimed;
  // A death waits for the player's choice: the death panel offers a revive.
  Signal<const DeathOffer&> died;
  // A revive was granted: the run waits, one heart back, for Play.
  Signal<> revived;
  // Paused (true) or resumed (false) by a command.
  Signal<bool> pauseChanged;
  // The pass's play time runs (true) or stops (false). It runs from Play (and from the Play after
  // a revive) and stops while paused, while the pass waits for Play, at a death's offer and at the
  // results. The HUD's play-time counter follows it.
  Signal<bool> playClockChanged;
  // How far the pass has played, 0 to 1, every frame of play.
  Signal<float> progressed;
  // The pause is offered (true) or withdrawn (false: the pass is won or the player died).
  Signal<bool> pauseOffered;
  // An endless pass starts its cycle (counted from 1).
  Signal<int> endlessCycleStarted;
  // A revive's rewind has settled: Play may resume the song.
  Signal<> reviveSettled;
  // Play went on after a revive with invincibility.
  Signal<> invincibilityStarted;
  // The pass is won and the coin shower starts.
  Signal<> coinShowerStarted;
  // The coin shower is to run now (after coinShowerStarted): its coins fall over the lanes.
  Signal<const CoinShowerOffer&> coinShowerDue;
  // A touch hit an object on the coins' layer during the coin shower.
  Signal<engine::GameObject*> coinTapped;
  // The coin shower is over: the HUD goes and the results follow.
  Signal<> coinShowerEnded;
  // A failed pass is being reported: the screens add the counters they keep (the play time, the
  // hearts and misses they have shown) before the report is sent.
  Signal<LevelFailReport&> failReported;
  // The pass has ended with its results.
  Signal<const RunResult&> finished;
  // How far the song's load has come, 0 to 1 (the loading screen's bar).
  Signal<float> loadProgress;
  // The song could not be loaded: the notice to show.
  Signal<const LoadNotice&> loadFailed;
  // A loaded song's pass is about to be set up: the screens that show a pass are made now if they
  // are not there yet.
  Signal<> passOpening;
  // A pass is set up (a new song or a restart): the HUD starts over with its hearts and the home
  // panel shows for the song, to start it with Play.
  Signal<const PassSetUp&> passReset;
  // The song is loaded and its pass set up (the loading screen may go; the home panel takes the
  // song's theme).
  Signal<> songReady;
  // Each frame of the run, before it plays the frame.
  Signal<> frameBegins;

  static ILevelRun* Current() { return current_; }
  static Signal<ILevelRun&>& Opened() {
    static Signal<ILevelRun&> opened;
    return opened;
  }

 protected:
  // The run becomes the current one and is announced; called by the run once it is whole.
  void Open() {
    current_ = this;
    Opened().Emit(*this);
  }
  void Close() {
    if (current_ == this) current_ = nullptr;
  }

 private:
  static inline ILevelRun* current_ = nullptr;
};

}  // namespace trilane
