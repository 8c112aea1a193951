/*
 * Hands each level run's load progress and load failure to the loading screen, and drops them when
 * there is no such screen.
 */
#include "game/startup/SongLoadScreen.h"

#include "game/startup/LoadingUIPanel.h"

namespace trilane {

SongLoadScreen::SongLoadScreen() {
  opened_ = ILevelRun::Opened().Connect([this](ILevelRun& run) { Follow(run); });
  // A run that is already open was announced before this connection was made, so it is followed
  // here.
  if (ILevelRun* run = ILevelRun::Current()) Follow(*run);
}

void SongLoadScreen::Follow(ILevelRun& run) {
  progress_ = run.loadProgress.Connect(&SongLoadScreen::Progress);
  failed_ = run.loadFailed.Connect(&SongLoadScreen::Failed);
}

void SongLoadScreen::Progress(float p) {
  if (LoadingUIPanel* loading = LoadingUIPanel::Instance()) loading->Progress(p);
}

void SongLoadScreen::Failed(const LoadNotice& notice) {
  LoadingUIPanel* loading = LoadingUIPanel::Instance();
  if (!loading) return;
  if (notice.message.empty())
    loading->ShowFailed(notice.action);
  else
    loading->ShowFailed(notice.action, notice.message, notice.buttonLabel);
  // Set only once a screen has taken the notice; without one it stays as it came.
  notice.shown = true;
}

}  // namespace trilane
