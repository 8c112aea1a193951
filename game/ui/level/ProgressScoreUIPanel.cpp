/*
 * Drives the score figure, the progress bar and the three milestone icons during a song.
 * InitEndlessMode has to run before progress can light anything: it builds the icons, sets them
 * along the bar and zeroes the count of lit ones. ProgressUpDate then compares the progress with
 * that count and lights or dims the difference, while ScoreUpDate counts the figure up through a
 * tween that is killed before the texts are set directly. InitHide destroys the icons again, and
 * progress updates are ignored until the next InitEndlessMode.
 */
#include "game/ui/level/ProgressScoreUIPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "game/data/GameCacheData.h"
#include "game/data/store/MilestoneRule.h"
#include "game/ui/UILayoutBuilder.h"
#include "game/ui/level/NewStarItem.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Animator.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenManager.h"

namespace trilane {

using engine::Color;
using engine::GameObject;

namespace {
// Crown icons sit this many canvas units higher above the bar than stars and trophies.
constexpr float kCrownRise = 10;
const Color kDefaultPhase{0.011f, 0.796f, 0.843f, 1};
const Color kChangedPhase{0.988f, 0.886f, 0.411f, 1};
}  // namespace

void ProgressScoreUIPanel::Build() {
  UILayoutBinding binding;
  TRILANE_BIND(binding, scoreTextBG);
  TRILANE_BIND(binding, scoreTextTwo);
  TRILANE_BIND(binding, scoreText);
  TRILANE_BIND(binding, progressBG);
  TRILANE_BIND(binding, progressImage);
  TRILANE_BIND(binding, goParent);
  UILayoutBuilder::Build(kLayout, gameObject(), binding);
  // Without the score's background there is nothing to carry the bump animation; scoreTextAnimator
  // then stays null, which ScoreUpDate checks for.
  if (!scoreTextBG) return;
  scoreTextAnimator = scoreTextBG->gameObject()->AddComponent<engine::Animator>();
  scoreTextAnimator->updateMode = engine::Animator::UpdateMode::UnscaledTime;
  engine::AnimationClip bump;
  auto curve = engine::AnimationCurve::Through({{0, 1}, {0.08f, 1.08f}, {0.2f, 1}},
                                               engine::AnimationCurve::Interpolation::Smooth);
  bump.Add("", engine::AnimatedProperty::LocalScaleX, curve).Add("", engine::AnimatedProperty::LocalScaleY, curve);
  scoreTextAnimator->AddState("Score", bump);
}

// Without a save store the static table answers instead, with the index held to 0..2 so that it
// cannot read outside the three thresholds.
float ProgressScoreUIPanel::Threshold(int index) {
  GameCacheData* cache = GameCacheData::Instance();
  if (cache) return cache->GetStarCrownPercentage(index);
  return GameCacheData::starCrownPercentage[std::clamp(index, 0, 2)];
}

int ProgressScoreUIPanel::MilestonesAt(float progress) { return MilestoneRule::AtProgress(progress); }

void ProgressScoreUIPanel::SetScoreTexts(int value) {
  std::string s = std::to_string(value);
  if (scoreText) scoreText->text = s;
  if (scoreTextTwo) scoreTextTwo->text = s;
}

// The list is emptied together with the objects, because the pointers in it would otherwise
// outlive the icons.
void ProgressScoreUIPanel::DestroyIcons() {
  for (NewStarItem* icon : starList)
    if (icon) icon->Disable();
  starList.clear();
}

void ProgressScoreUIPanel::InitHide() {
  if (progressImage) progressImage->fillAmount = 0;
  // The count is stopped before the texts are set, or its next tick would write over the "0".
  scoreTween_.Kill(false);
  SetScoreTexts(0);
  DestroyIcons();
  gameObject()->SetActive(false);
}

void ProgressScoreUIPanel::Hide() { gameObject()->SetActive(false); }

void ProgressScoreUIPanel::Show(float progress, bool isStart) {
  // The strip goes on first, because Resident does nothing on an icon that is inactive in the
  // hierarchy.
  gameObject()->SetActive(true);
  // Not-a-number is sorted out before the clamp, since std::clamp would hand it through unchanged.
  float v = isStart ? 0 : (std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0);
  int n = MilestonesAt(v);
  // Bounded by the list as well, which is empty after InitHide.
  for (int j = 0; j < n && j < static_cast<int>(starList.size()); ++j) starList[j]->Resident();
  if (progressImage) progressImage->fillAmount = v;
}

void ProgressScoreUIPanel::InitShow() { InitEndlessMode(1); }

void ProgressScoreUIPanel::InitEndlessMode(int number) {
  DestroyIcons();
  if (number < 1 || number > 3) {
    engine::Log::Warningf("ProgressScoreUIPanel: endless cycle {0} has no icon; the nearest is used", number);
    // A number out of range takes the nearest icon: 0 becomes 1 (stars) and 7 becomes 3
    // (trophies).
    number = std::clamp(number, 1, 3);
  }
  endlessCycle = number;
  auto kind = number == 1 ? NewStarItem::Kind::Star : number == 2 ? NewStarItem::Kind::Crown : NewStarItem::Kind::Trophy;
  starCrownCount = 0;
  if (!progressBG || !goParent) return;
  engine::RectTransform* bar = engine::RectTransform::Require(progressBG);
  starWidth = bar->sizeDelta().x;
  starPosX = bar->anchoredPosition().x;
  starPosY = bar->anchoredPosition().y;
  // Must come before the Hide calls below, which have no effect on icons under an inactive strip.
  gameObject()->SetActive(true);
  for (int j = 0; j < 3; ++j) {
    NewStarItem* icon = NewStarItem::Create(kind, goParent);
    starList.push_back(icon);
  }
  for (int j = 0; j < 3; ++j) {
    starList[j]->Hide();
    // An icon's x is its threshold's share of the bar's width counted from the bar's own x: with a
    // width of 400, a bar at -200 and a threshold of 0.5, it lands at 0.5 * 400 - 200 = 0.
    float rise = kind == NewStarItem::Kind::Crown ? kCrownRise : 0;
    engine::RectTransform::Require(starList[j]->gameObject())
        ->SetAnchoredPosition({Threshold(j) * starWidth + starPosX, starPosY + rise});
  }
}

void ProgressScoreUIPanel::ScoreInit(int value) {
  scoreTween_.Kill(false);
  SetScoreTexts(value);
}

// The count starts from the number now on the screen, read back from the text, not from the last
// target. If 170 arrives while a count to 150 shows 130, the figure goes on from 130 and does not
// jump.
void ProgressScoreUIPanel::ScoreUpDate(int scoreValue) {
  int shown = scoreText ? std::atoi(scoreText->text.c_str()) : 0;
  if (scoreTextAnimator && gameObject()->activeInHierarchy()) scoreTextAnimator->Play("Score");
  scoreTween_.Kill(false);
  tween::TweenManager* tweens = tween::TweenManager::Instance();
  // With no tween manager the new score appears at once.
  if (!tweens) {
    SetScoreTexts(scoreValue);
    return;
  }
  // The tick captures this, so the tween is linked to the object and dies with it. Rounding down
  // keeps a rising count from showing a number it has not reached.
  scoreTween_ = tweens->FromTo(static_cast<float>(shown), static_cast<float>(scoreValue), 0.2,
                               [this](float v) { SetScoreTexts(static_cast<int>(std::floor(v))); });
  scoreTween_.SetUpdate(engine::TimeMode::Unscaled).SetLink(gameObject(), tween::LinkMode::KillOnDestroy);
}

void ProgressScoreUIPanel::ProgressUpDate(float progress) {
  // The code below indexes up to three icons, so nothing happens until InitEndlessMode has built
  // them.
  if (starList.size() < 3) return;
  if (!std::isfinite(progress)) progress = 0;
  progress = std::clamp(progress, 0.0f, 1.0f);
  // Every milestone reached lights its icon, also when one update passes two thresholds (a jump
  // over the bar must not leave a lower icon dark under a lit higher one).
  int reached = MilestonesAt(progress);
  // From a count of 0, a jump past the second threshold gives reached = 2 and lights icons 0 and 1
  // in the same call.
  if (reached > starCrownCount) {
    for (int j = starCrownCount; j < reached; ++j) starList[j]->Show();
    starCrownCount = reached;
  }
  if (progressImage) progressImage->fillAmount = progress;
  // Progress can also fall back. One call takes back at most one icon, the highest lit one: from
  // three lit icons, progress 0 leaves two after this call, one after the next and none after the
  // third.
  if (starCrownCount == 1 && progress < Threshold(0)) {
    starCrownCount = 0;
    starList[0]->Hide();
  } else if (starCrownCount == 2 && progress < Threshold(1)) {
    starCrownCount = 1;
    starList[1]->Hide();
  } else if (starCrownCount == 3 && progress < Threshold(2)) {
    starCrownCount = 2;
    starList[2]->Hide();
  }
}

void ProgressScoreUIPanel::PhaseTransformation() {
  if (scoreTextBG) scoreTextBG->color = kChangedPhase;
}

void ProgressScoreUIPanel::DefaultPhase() {
  if (scoreTextBG) scoreTextBG->color = kDefaultPhase;
}

}  // namespace trilane
