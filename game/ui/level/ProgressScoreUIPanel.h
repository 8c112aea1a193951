#pragma once
// The HUD's score and song-progress strip: the score (two texts that always show the same
// number: the figure and its shadow), the progress bar (fill 0..1 = song progress) and the three
// milestone icons set along the bar at the save store's milestone thresholds. The level runner
// feeds it through the HUD; the death and results panels clear it.
#include <vector>

#include "platform/engine/core/Behaviour.h"
#include "platform/tween/Tween.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace trilane {

class NewStarItem;

class ProgressScoreUIPanel : public engine::Behaviour {
 public:
  // The strip's layout file: its parts, and the milestone icons (parts named as NewStarItem's).
  static constexpr const char* kLayout = "ProgressScoreUIPanel";

  // Builds the strip's parts from its layout under this behaviour's object.
  void Build();

  // Fill 0, both texts "0", icons destroyed, strip off.
  void InitHide();
  void Hide();
  // Strip on; with `isStart` at 0, else at `progress` (the run record's progress): the icons
  // earned there loop as resident, the fill shows it. The lit count is not changed.
  void Show(float progress, bool isStart);
  void InitShow();
  // Rebuilds the three icons for endless cycle `number` (1 stars, 2 crowns, 3 trophies).
  void InitEndlessMode(int number);
  // Counts the shown score up to `scoreValue` in 0.2 s of unscaled time.
  void ScoreUpDate(int scoreValue);
  void ScoreInit(int value);
  // The song's progress; values outside 0..1 (or not numbers) are clamped.
  void ProgressUpDate(float progress);
  void PhaseTransformation();
  void DefaultPhase();

  // Milestones earned at `progress` by the save store's thresholds (0..3).
  static int MilestonesAt(float progress);
  static float Threshold(int index);

  engine::Text* scoreText = nullptr;
  engine::Text* scoreTextTwo = nullptr;
  engine::Image* progressImage = nullptr;
  engine::GameObject* progressBG = nullptr;
  engine::Image* scoreTextBG = nullptr;
  engine::GameObject* goParent = nullptr;
  engine::Animator* scoreTextAnimator = nullptr;
  std::vector<NewStarItem*> starList;
  float starWidth = 0;
  float starPosX = 0;
  float starPosY = 0;
  int starCrownCount = 0;
  int endlessCycle = 1;  // the cycle the icons were built for

 private:
  void SetScoreTexts(int value);
  void DestroyIcons();
  tween::Tween scoreTween_;
};

}  // namespace trilane
