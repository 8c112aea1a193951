/*
 * Polls the game's UI on each tick until the home panel is shown with nothing in front, then opens
 * the calibration panel and stops polling.
 */
#include "app/CalibrationLaunch.h"

#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/StartupHooks.h"
#include "game/ui/calibration/AudioCalibrationUIPanel.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "platform/engine/Log.h"

namespace trilane {

void CalibrationLaunch::Tick() {
  if (!pending_) return;
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  if (!root) return;
  const StartupHooks& hooks = StartupHooks::Current();
  if (hooks.ShownLoadingScreen() || hooks.IsInAD()) return;
  InternalStartPlayUIPanel* home = root->Existing<InternalStartPlayUIPanel>();
  if (!home || !home->IsPanelShown()) return;
  // Cleared before the attempt, so a panel that cannot be made is logged once and not retried on
  // later ticks.
  pending_ = false;
  if (AudioCalibrationUIPanel* panel = root->Get<AudioCalibrationUIPanel>()) panel->Open();
  else engine::Log::Error("--calibrate: the calibration panel could not be made; the game goes on without it");
}

}  // namespace trilane
