#pragma once
// Reaches the level runner's private set-up steps and state, for the play tests and the play
// benchmark: a song is handed over as if the catalogue had loaded it.
#include <memory>
#include <string>

#include "game/data/datatable_level.h"
#include "game/play/RhythmGameController.h"
#include "platform/choreography/Choreography.h"

namespace trilane {

class RhythmGameControllerTestAccess {
 public:
  static void Load(RhythmGameController& runner, const datatable_level& row,
                   std::shared_ptr<choreo::Choreography> chart) {
    runner.InitPools();
    runner.musicInfos = {row};
    runner.currentMusicIdx = 0;
    runner.musicInfo = row;
    runner.levelSpeed = row.baseSpeed;
    runner.EnterPhase(RunPhase::Loading);  // as the catalogue's load would have
    runner.LoadFinish(chart);
  }
  static int& Hp(RhythmGameController& runner) { return runner.record_.hp; }
  static void SetSpeeds(RhythmGameController& runner, float base, float variable) {
    runner.musicInfos[0].baseSpeed = base;
    runner.musicInfos[0].variableSpeed = variable;
  }
  static void SetJudgmentLog(RhythmGameController& runner, JudgmentLog* log) { runner.judgmentLog = log; }
  static float LeadInLeft(const RhythmGameController& runner) { return runner.leadInTimeLeft; }
  static float TimeLeftToPlay(const RhythmGameController& runner) { return runner.timeLeftToPlay; }
};

}  // namespace trilane
