#include "game/themes/GameThemeController.h"

namespace trilane {

GameThemeController::GameThemeController() {
  if (!instance_) instance_ = this;
}

GameThemeController::~GameThemeController() {
  if (instance_ == this) instance_ = nullptr;
}

void GameThemeController::Init(int number, bool lowTide) {
  themeNumber = number;
  isLowTide = lowTide;
}

void GameThemeController::ThemeChange(int number, bool lowTide, bool isStart) {
  themeNumber = number;
  isLowTide = lowTide;
  if (!isStart) ++curLv;
}

void GameThemeController::TransitionThemeChange(int, bool lowTide) { pendingLowTide = lowTide; }

void GameThemeController::DataReduction() { curLv = -1; }

}  // namespace trilane
