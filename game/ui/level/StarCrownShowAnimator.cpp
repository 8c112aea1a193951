/*
 * Turns an icon object into a milestone that can be revealed: Attach wires up the gem, the sound
 * and three animation states, and the other methods switch between them. isSettlement is the state
 * they share. SettlementEnd sets it and hides the gem, and the next SettlementStart clears it, so
 * further calls do nothing until the icon is armed again. HomeStarLoop and Normal change the look
 * but leave that flag alone.
 */
#include "game/ui/level/StarCrownShowAnimator.h"

#include "game/audio/SoundEffects.h"
#include "game/data/GameCacheData.h"
#include "game/ui/level/MilestoneLook.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Animator.h"
#include "platform/engine/ui/Image.h"

namespace trilane {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;

StarCrownShowAnimator* StarCrownShowAnimator::Attach(Kind kind, engine::GameObject* icon) {
  engine::GameObject* gem = icon->FindChild("goSatr");
  if (!gem) engine::Log::Warningf("StarCrownShowAnimator: {0} has no goSatr; it reveals nothing", icon->name);
  auto* item = icon->AddComponent<StarCrownShowAnimator>();
  item->kind = kind;
  item->goSatr = gem;
  item->audioSource->SetClip(sfx::StarReveal());
  auto* animator = icon->AddComponent<engine::Animator>();
  animator->updateMode = engine::Animator::UpdateMode::UnscaledTime;
  animator->keepStateOnDisable = true;

  AnimationClip reveal;
  // The gem starts at 1.25 of its size, dips to 0.85 at 0.2 s, swells to 1.05 at 0.34 s and rests
  // at 1 from 0.45 s; its alpha is full by 0.12 s.
  AnimationCurve pop =
      AnimationCurve::Through({{0, 1.25f}, {0.2f, 0.85f}, {0.34f, 1.05f}, {0.45f, 1}}, AnimationCurve::Interpolation::Smooth);
  reveal.Add("goSatr", AnimatedProperty::ColorA, AnimationCurve::Linear(0, 0, 0.12f, 1))
      .Add("goSatr", AnimatedProperty::LocalScaleX, pop)
      .Add("goSatr", AnimatedProperty::LocalScaleY, pop);
  animator->AddState("Win_Star", reveal);
  AnimationClip lit;
  // Holds the scale as well as the alpha, so a reveal cut short cannot leave the gem at an
  // in-between size.
  lit.Add("goSatr", AnimatedProperty::ColorA, HoldCurve(1))
      .Add("goSatr", AnimatedProperty::LocalScaleX, HoldCurve(1))
      .Add("goSatr", AnimatedProperty::LocalScaleY, HoldCurve(1));
  animator->AddState("HomeStar_Loop", lit);
  AnimationClip dim;
  dim.Add("goSatr", AnimatedProperty::ColorA, HoldCurve(0.5f));
  animator->AddState("Normal", dim);
  item->animator = animator;
  return item;
}

void StarCrownShowAnimator::SettlementEnd() {
  isSettlement = true;
  if (goSatr) goSatr->SetActive(false);
}

void StarCrownShowAnimator::SettlementStart() {
  if (!isSettlement) return;
  isSettlement = false;
  if (goSatr) goSatr->SetActive(true);
  GameCacheData* store = GameCacheData::Instance();
  // Read at each reveal, so a changed sound switch counts from the next icon on; without a store
  // the ping plays at full volume.
  audioSource->SetVolume(store ? static_cast<float>(store->SoundSwitch()) : 1.0f);
  audioSource->Play();
  if (animator && gameObject()->activeInHierarchy()) animator->Play("Win_Star");
}

void StarCrownShowAnimator::HomeStarLoop() {
  if (goSatr) goSatr->SetActive(true);
  if (animator && gameObject()->activeInHierarchy()) animator->Play("HomeStar_Loop");
}

void StarCrownShowAnimator::Normal() {
  if (goSatr) goSatr->SetActive(false);
  if (animator && gameObject()->activeInHierarchy()) animator->Play("Normal");
}

// An icon still armed counts as unlit, even when HomeStarLoop has switched its gem on.
bool StarCrownShowAnimator::isShownLit() const { return goSatr && goSatr->activeSelf() && !isSettlement; }

}  // namespace trilane
