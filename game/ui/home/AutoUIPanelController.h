#pragma once
// The panels that open by themselves when the home screen shows a new song: the login reward, the
// dice event, the card flip (every fifth result), the push offer or the challenge, and the rating
// request, considered in the configured order (GameCacheData::atuoUIPanel; every candidate in
// enumeration order when none is configured). Init() lists the candidates whose day rules hold
// now and opens the first; each panel opened so, when closed, asks for the next
// (NextAutoUIPanel), and at most `count` (2) open per home screen. Nothing opens during the
// first-run guide or in a challenge.
//
// A candidate takes part only once its panel exists: each has a rule ("qualifies") and a way to
// open its panel ("open", answering whether a panel opened). A candidate without an opener is left
// out of the list, so the panels still to come are skipped until their own work adds them here.
//
// One per program: GameHost makes it and Instance() answers it while it lives (null otherwise).
// `levelNumber` counts results since the last push offer or challenge that opened by itself; it
// lives as long as the program, not the save store. Main thread only.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>

#include "game/data/GameEnums.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "platform/engine/core/Ref.h"

namespace trilane {

class AutoUIPanelController {
 public:
  static constexpr int kCandidates = 5;

  AutoUIPanelController();
  ~AutoUIPanelController();
  AutoUIPanelController(const AutoUIPanelController&) = delete;
  AutoUIPanelController& operator=(const AutoUIPanelController&) = delete;
  static AutoUIPanelController* Instance() { return instance_; }

  // The home screen shows a new song: the sequence starts again.
  void Init();
  // Opens the next listed panel, unless `count` have opened for this home screen or none is left.
  void NextAutoUIPanel();

  int LevelNumber() const { return levelNumber; }
  void LevelNumber(int value) { levelNumber = value; }

  struct Candidate {
    std::function<bool()> qualifies;  // its day rule holds now
    std::function<bool()> open;       // opens its panel with isAuto set; false: nothing opened
  };
  // Replaces how a candidate qualifies and opens (a panel joining the sequence, or a test).
  void SetCandidate(AllAutoUIPanel panel, Candidate candidate);

  // The push offer or the challenge, whichever the day's counts and the alternation choose; false
  // when neither opens (the sequence then ends for this home screen).
  bool AutoPushOrChallenge();
  // The push offer's and the challenge's openers (none until those panels exist).
  std::function<bool()> openPush;
  std::function<bool()> openChallenge;

  std::deque<AllAutoUIPanel> plainSequenceList;
  int number = 0;
  int count = 2;
  int levelNumber = 0;
  // No push offer and no challenge has opened by itself since the program started.
  bool isFirstLoading = true;

 private:
  // The live panel root, taken again whenever the one held has gone with its scene.
  InternalUIRootUIPanel* Root();

  engine::Ref<InternalUIRootUIPanel> internalUIRootUI;
  std::array<Candidate, kCandidates> candidates_{};
  static inline AutoUIPanelController* instance_ = nullptr;
};

}  // namespace trilane
