#include "game/ui/level/StarCrownShowAnimator.h"

#include "game/audio/SoundEffects.h"
#include "game/data/GameCacheData.h"
#include "game/ui/Palette.h"
#include "game/ui/UIFactory.h"
#include "game/ui/level/MilestoneLook.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Animator.h"
#include "platform/engine/ui/Image.h"

namespace trilane {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Color;

StarCrownShowAnimator* StarCrownShowAnimator::Create(Kind kind, engine::GameObject* parent, float size) {
  engine::GameObject* icon = UIFactory::At(MilestoneObjectName(kind), parent, {0.5f, 0.5f}, {0, 0}, {size, size});
  // A diamond socket that is always there, and the lit gem that the reveal brings in.
  engine::GameObject* socket = UIFactory::Fill("socket", icon, size * 0.12f);
  socket->transform.localRotationZ = 45;
  UIFactory::AddImage(socket, Color::Hex(0xffffff, 0.35f), size * 0.12f)->raycastTarget = false;
  engine::GameObject* hollow = UIFactory::Fill("hollow", socket, size * 0.05f);
  UIFactory::AddImage(hollow, Color::Hex(palette::kPlum, 1), size * 0.08f)->raycastTarget = false;
  engine::GameObject* gem = UIFactory::Fill("goSatr", icon, size * 0.12f);
  gem->transform.localRotationZ = 45;
  UIFactory::AddImage(gem, MilestoneColor(kind), size * 0.12f)->raycastTarget = false;
  engine::GameObject* shine = UIFactory::Fill("shine", gem, size * 0.2f);
  UIFactory::AddImage(shine, Color::Hex(0xffffff, 0.35f), size * 0.06f)->raycastTarget = false;

  auto* item = icon->AddComponent<StarCrownShowAnimator>();
  item->goSatr = gem;
  item->audioSource->SetClip(sfx::StarReveal());
  auto* animator = icon->AddComponent<engine::Animator>();
  animator->updateMode = engine::Animator::UpdateMode::UnscaledTime;
  animator->keepStateOnDisable = true;

  AnimationClip reveal;
  AnimationCurve pop =
      AnimationCurve::Through({{0, 1.25f}, {0.2f, 0.85f}, {0.34f, 1.05f}, {0.45f, 1}}, AnimationCurve::Interpolation::Smooth);
  reveal.Add("goSatr", AnimatedProperty::ColorA, AnimationCurve::Linear(0, 0, 0.12f, 1))
      .Add("goSatr", AnimatedProperty::LocalScaleX, pop)
      .Add("goSatr", AnimatedProperty::LocalScaleY, pop);
  animator->AddState("Win_Star", reveal);
  AnimationClip lit;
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

bool StarCrownShowAnimator::isShownLit() const { return goSatr && goSatr->activeSelf() && !isSettlement; }

}  // namespace trilane
