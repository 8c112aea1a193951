/*
 * Runs two effects at the lane of a hit: a burst per Perfect, taken in turn from the animators of
 * the level the streak reaches, and the streak object, shown at milestones until a timed sequence
 * hides it. AtLane must set the lane first, since MoveToLane reads lane_ when an effect starts.
 */
#include "game/themes/ThemeTapItem.h"

#include "game/themes/StreakMilestones.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Animator.h"

namespace trilane {

namespace {
// The object that shows and hides one burst of a rotation: its animator's parent.
engine::GameObject* SlotOf(engine::Animator* animator) {
  if (!animator) return nullptr;
  engine::Transform* parent = animator->transform().parent();
  return parent ? parent->gameObject() : animator->gameObject();
}

void SetParentActive(engine::Animator* animator, bool on) {
  if (engine::GameObject* slot = SlotOf(animator)) slot->SetActive(on);
}
}  // namespace

void ThemeTapItem::Start() { HideAll(); }

void ThemeTapItem::MoveToLane(engine::GameObject* effect) const {
  if (!effect || lane_ < 0 || lane_ >= static_cast<int>(laneX.size())) return;
  effect->transform.localPosition.x = laneX[static_cast<size_t>(lane_)];
}

bool ThemeTapItem::ComboShowing() const { return goCombos && goCombos->activeSelf(); }

void ThemeTapItem::Show(ComboType comboType, int perfectStreak) {
  if (comboType != ComboType::Prefect) return;
  int level = -1;
  // Searching from the top finds the highest level reached: with levels at 0, 10 and 30, a streak
  // of 12 gives level 1. Below the lowest level nothing changes.
  for (int i = static_cast<int>(comboLevelDatas.size()) - 1; i >= 0; --i) {
    if (comboLevelDatas[static_cast<size_t>(i)].comboNumber <= perfectStreak) {
      level = i;
      break;
    }
  }
  if (level < 0) return;
  for (size_t i = 0; i < goAllTaps.size(); ++i)
    if (goAllTaps[i]) goAllTaps[i]->SetActive(static_cast<int>(i) == level);
  shownLevel_ = level;

  const std::vector<engine::Animator*>& turn = comboLevelDatas[static_cast<size_t>(level)].animators;
  if (turn.empty()) return;
  const int n = static_cast<int>(turn.size());
  if (shortNumber >= n || shortNumber < 0) shortNumber = 0;
  // Hiding comes before showing because with one animator both are the same slot. With three,
  // shortNumber 0 hides slot 2 and starts slot 0; a counter past the end, perhaps left by a longer
  // rotation, has wrapped to 0 above.
  SetParentActive(turn[static_cast<size_t>((shortNumber + n - 1) % n)], false);
  currentAnimator = turn[static_cast<size_t>(shortNumber)];
  MoveToLane(SlotOf(currentAnimator));
  SetParentActive(currentAnimator, true);
  if (currentAnimator) currentAnimator->Play("Tap");
  ++shortNumber;
}

void ThemeTapItem::ComboShow(int streak) {
  for (size_t i = 0; i < comboCount.size(); ++i) {
    if (!StreakMilestoneFires(comboCount, i, streak)) continue;
    MoveToLane(goCombos);
    if (goCombos) goCombos->SetActive(true);
    if (comboAnimator) comboAnimator->Play("Hold");
    // A wait still running would hide the object early: with milestones at 0 s and 0.5 s and a
    // show of 1 s, it must go at 1.5 s, not at 1 s.
    if (comboHide_) StopSequence(comboHide_);
    comboHide_ = StartSequence(engine::TimeMode::Scaled, {engine::Step::Wait(comboShowSeconds), engine::Step::Do([this] {
                                 comboHide_ = 0;
                                 if (goCombos) goCombos->SetActive(false);
                               })});
    if (i + 1 < comboCount.size()) return;
  }
}

void ThemeTapItem::HideAll() {
  if (goCombos) goCombos->SetActive(false);
  for (engine::GameObject* tap : goAllTaps)
    if (tap) tap->SetActive(false);
  if (comboHide_) StopSequence(comboHide_);
  comboHide_ = 0;
  shownLevel_ = -1;
}

}  // namespace trilane
