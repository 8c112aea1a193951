#pragma once
// The level's visual theme: which theme number is worn and in which look (low or high tide), and
// the look counter that tells live notes when to swap their visual. One per level scene
// (Instance() set when made, cleared when destroyed).
//
// This form knows one theme, worn in low tide at the start of a run and flipped at each
// theme-change mark; the theme's effect objects and materials join it later.
#include "platform/engine/core/Behaviour.h"

namespace trilane {

class GameThemeController : public engine::Behaviour {
 public:
  GameThemeController();
  ~GameThemeController() override;
  static GameThemeController* Instance() { return instance_; }

  // Prepares one theme and look for a run.
  void Init(int themeNumber, bool isLowTide);
  // Switches theme and look; outside a run's set-up (isStart false) every live note swaps its
  // look on its next frame. Theme -1 changes only the stored number and look.
  void ThemeChange(int themeNumber, bool isLowTide, bool isStart);
  // Chooses the transition for the coming look, shortly before a mark.
  void TransitionThemeChange(int themeNumber, bool isLowTide);
  // Forgets every prepared theme; the look counter starts over.
  void DataReduction();

  int ThemeNumber() const { return themeNumber; }
  bool IsLowTide() const { return isLowTide; }
  int CurLv() const { return curLv; }
  // The look that the next transition leads into (set by TransitionThemeChange).
  bool PendingLowTide() const { return pendingLowTide; }

  int themeNumber = -1;
  bool isLowTide = true;
  int curLv = -1;

 private:
  bool pendingLowTide = true;
  static inline GameThemeController* instance_ = nullptr;
};

}  // namespace trilane
