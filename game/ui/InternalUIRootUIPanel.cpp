/*
 * Makes the game's panels when they are first needed and keeps one per slot. PanelFor asks Made
 * for the cached panel and otherwise has PanelObject instantiate the slot's template and ResetRect
 * move it under its layer's parent; getters of panels that are not built yet go through NotBuilt
 * and give null. Init finds the canvas and camera and connects the run's finished and died signals
 * to the results and death panels. objects_, cache_ and warned_ are all indexed by slot, and a
 * getter's result has to be checked for null.
 */
#include "game/ui/InternalUIRootUIPanel.h"

#include "game/ui/common/LoadUI.h"
#include "game/ui/common/SoundWaveUI.h"
#include "game/ui/events/LoginRewardUIPanel.h"
#include "game/ui/home/GoldUIPanel.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/home/NewMusicListUIPanel.h"
#include "game/ui/home/NewRoleOnTrialUIPanel.h"
#include "game/ui/home/NewRoleUIPanel.h"
#include "game/ui/home/RolesUIPanel.h"
#include "game/ui/home/TokensUIPanel.h"
#include "game/ui/level/DeathUIPanel.h"
#include "game/ui/level/InternalUIController.h"
#include "game/ui/level/NewSkinUIPanel.h"
#include "game/ui/level/StopUIPanel.h"
#include "game/ui/level/SettlementUIPanel.h"
#include "game/ui/rewards/DailyRewardUIPanel.h"
#include "game/play/LevelRun.h"
#include "game/services/ServiceHooks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/space/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace trilane {

using engine::GameObject;

namespace {
// Slots of the panels that are not part of the game yet (the built ones carry their slot in
// their descriptions); 3 and 9 are not read by any accessor.
enum Slot {
  kSkillEffectAnimator = 4,
  kSetUIPanel = 10,
  kDailyRewardUIPanel = 13,
  kLoginRewardUIPanel = 14,
  kLevelProgressRewardUIPanel = 15,
  kPushUIPanel = 16,
  kChallengeLevelUIPanel = 17,
  kRateUsUIPanel = 18,
  kMonopolyUIPanel = 21,
  kGoldUIPanel = 23,
  kPlayDiceUIPanel = 24,
};

bool IsOn(const GameObject* object) { return object && !object->isDestroyed() && object->activeInHierarchy(); }

engine::Camera* FirstCameraBelow(GameObject* object) {
  if (!object) return nullptr;
  return object->GetComponentInChildren<engine::Camera>(true);
}
}  // namespace

InternalUIRootUIPanel::InternalUIRootUIPanel() {
  // The newest root becomes the current one. The hooks capture nothing and look the HUD up through
  // instance_ on each call, so they follow whichever root is current.
  instance_ = this;
  // The adverts reach the running level's HUD through these while a root panel is up.
  ServiceHooks& hooks = ServiceHooks::Current();
  hooks.showHideAdLoad = [](bool show) {
    if (InternalUIController* hud = CurrentHud()) hud->ShowHideLoad(show);
  };
  hooks.setInsertScreen = [](bool on) {
    if (InternalUIController* hud = CurrentHud()) hud->isInsertScreen = on;
  };
}

InternalUIRootUIPanel::~InternalUIRootUIPanel() {
  // When a newer root was built before this one is destroyed, the instance and the hooks belong to
  // that one and must stay.
  if (instance_ != this) return;
  instance_ = nullptr;
  ServiceHooks& hooks = ServiceHooks::Current();
  hooks.showHideAdLoad = nullptr;
  hooks.setInsertScreen = nullptr;
}

void InternalUIRootUIPanel::Init(ILevelRun* run) {
  FollowRun(run);
  ResetRect(gameObject(), UIPanelType::Null);
  GameObject* parent = gameObject()->parent();
  if (!parent) {
    engine::Log::Error("InternalUIRootUIPanel: the root has no parent object; the UI gets a canvas of its own");
    // The root then acts as its own parent, so the canvas and the camera search below still have
    // an object to work on.
    parent = gameObject();
  }
  UICanvas = parent->GetComponent<engine::Canvas>();
  // The canvas has to exist before GetTokensUIPanel makes a panel, because PanelObject relies on
  // one being above the panel when its Awake runs.
  if (!UICanvas) UICanvas = parent->AddComponent<engine::Canvas>();
  UICamera = FirstCameraBelow(parent);
  // The currency bar comes with the root and is always there.
  if (TokensUIPanel* tokens = GetTokensUIPanel()) tokens->Init();

}

void InternalUIRootUIPanel::FollowRun(ILevelRun* run) {
  // Without a run only the old connections are cut; the panels already made stay.
  if (!run) {
    runFinished_.Cancel();
    runDied_.Cancel();
    return;
  }
  runFinished_ = run->finished.Connect([this](const RunResult& result) {
    if (SettlementUIPanel* results = GetSettlementUIPanel()) {
      // shown is set only when a panel takes the result, and before OnFinished, which therefore
      // already sees it as true. The write goes through a const reference, so shown has to stay
      // mutable.
      result.shown = true;
      results->OnFinished(result);
    }
  });
  runDied_ = run->died.Connect([this](const DeathOffer& offer) {
    DeathUIPanel* death = GetDeathUIPanel();
    if (!death) return;
    // As with shown, an offer that no panel can present keeps offered as the sender left it.
    offer.offered = true;
    death->Show(offer.data, 0);
  });
}

void InternalUIRootUIPanel::ResetRect(GameObject* object, UIPanelType layer) const {
  GameObject* parent = nullptr;
  switch (layer) {
    case UIPanelType::Normal: parent = normalUIPanelParent; break;
    case UIPanelType::Permanent: parent = permanentUIPanelParent; break;
    case UIPanelType::Notification: parent = notificationUIPanelParent; break;
    case UIPanelType::Null: break;
  }
  if (layer != UIPanelType::Null) {
    // An object whose layer has no parent keeps its place but is still stretched below; Null means
    // that no move is wanted.
    if (parent)
      object->SetParent(parent, false);
    else
      engine::Log::Errorf("InternalUIRootUIPanel: no parent for layer {0}; {1} stays where it is",
                          static_cast<int>(layer), object->name);
  }
  engine::RectTransform* rect = engine::RectTransform::Require(object);
  rect->SetInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Left, 0, 0);
  rect->SetInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Top, 0, 0);
  // The anchors come last: spread from corner to corner around a rect of zero inset and size, they
  // make it fill its parent.
  rect->SetAnchors({0, 0}, {1, 1});
  object->transform.localScale = engine::Vector3::one();
}

GameObject* InternalUIRootUIPanel::PanelObject(int slot, UIPanelType layer, bool createHidden) {
  // A reference to the stored entry, so the assignments below update the slot itself. slot must
  // already be a valid index.
  GameObject*& object = objects_[slot];
  if (object && !object->isDestroyed()) return object;
  object = nullptr;
  const std::string& name = panelTemplates[slot];
  engine::Engine* engine = engine::Engine::Instance();
  if (name.empty() || !engine || !engine->templates().Has(name)) {
    // warned_ is shared with PanelFor and NotBuilt, so a slot logs one such problem however often
    // it is asked for.
    if (!warned_[slot]) {
      warned_[slot] = true;
      engine::Log::Errorf("InternalUIRootUIPanel: slot {0} has no panel template ({1})", slot,
                          name.empty() ? std::string("none") : name);
    }
    return nullptr;
  }
  // Made under the root first, so that the panel's Awake already sees a canvas above it.
  GameObject* copy = engine->templates().Instantiate(name, gameObject());
  if (!copy) return nullptr;
  ++created_[slot];
  if (createHidden) copy->SetActive(false);
  ResetRect(copy, layer);
  object = copy;
  return object;
}

UIPanel* InternalUIRootUIPanel::Made(int slot) const {
  if (slot < 0 || slot >= kSlotCount) return nullptr;
  UIPanel* panel = cache_[slot];
  // Checks the component and its object separately, since either may be destroyed while the
  // pointer stays in cache_. Nothing is made here, which lets ShownPanels look through the slots
  // without creating panels.
  if (!panel || panel->isDestroyed() || !panel->gameObject() || panel->gameObject()->isDestroyed()) return nullptr;
  return panel;
}

UIPanel* InternalUIRootUIPanel::PanelFor(const UIPanelDescription* d, const char* typeName) {
  if (!d) {
    engine::Log::Errorf("InternalUIRootUIPanel: {0} is not a registered panel", typeName);
    return nullptr;
  }
  if (UIPanel* panel = Made(d->slot)) return panel;
  // Cleared first so that a failure below leaves no pointer to a destroyed panel.
  cache_[d->slot] = nullptr;
  GameObject* object = PanelObject(d->slot, d->layer, d->createdHidden);
  if (!object) return nullptr;
  UIPanel* panel = object->GetComponent<UIPanel>();
  // Descriptions are compared by address, so the panel must return the very object that was
  // registered. On a mismatch the object stays in objects_: later calls find it and fail again
  // without instantiating another copy.
  if (!panel || &panel->description() != d) {
    if (!warned_[d->slot]) {
      warned_[d->slot] = true;
      engine::Log::Errorf("InternalUIRootUIPanel: the template of slot {0} carries no {1}", d->slot, d->typeName);
    }
    return nullptr;
  }
  cache_[d->slot] = panel;
  return panel;
}

// nullptr_t converts to any pointer type, so one function serves getters of different panel types.
std::nullptr_t InternalUIRootUIPanel::NotBuilt(int slot, const char* name) {
  if (!warned_[slot]) {
    warned_[slot] = true;
    engine::Log::Infof("InternalUIRootUIPanel: {0} (slot {1}) is not part of this build yet", name, slot);
  }
  return nullptr;
}

InternalUIController* InternalUIRootUIPanel::CurrentHud() {
  return instance_ ? instance_->GetInternalUIController() : nullptr;
}

InternalUIController* InternalUIRootUIPanel::GetInternalUIController() { return Get<InternalUIController>(); }
InternalStartPlayUIPanel* InternalUIRootUIPanel::GetInternalStartUIPanel() { return Get<InternalStartPlayUIPanel>(); }
SettlementUIPanel* InternalUIRootUIPanel::GetSettlementUIPanel() { return Get<SettlementUIPanel>(); }

LoadUI* InternalUIRootUIPanel::GetloadUI() { return Get<LoadUI>(); }
SkillEffectAnimator* InternalUIRootUIPanel::GetSkillEffectAnimator() {
  return NotBuilt(kSkillEffectAnimator, "SkillEffectAnimator");
}
DeathUIPanel* InternalUIRootUIPanel::GetDeathUIPanel() { return Get<DeathUIPanel>(); }
SoundWaveUI* InternalUIRootUIPanel::GetSoundWaveUI() { return Get<SoundWaveUI>(); }
StopUIPanel* InternalUIRootUIPanel::GetStopUIPanel() { return Get<StopUIPanel>(); }
SetUIPanel* InternalUIRootUIPanel::GetSetUIPanel() { return NotBuilt(kSetUIPanel, "SetUIPanel"); }
NewMusicListUIPanel* InternalUIRootUIPanel::GetNewMusicListUIPanel() { return Get<NewMusicListUIPanel>(); }
NewSkinUIPanel* InternalUIRootUIPanel::GetNewSkinUIPanel() { return Get<NewSkinUIPanel>(); }
DailyRewardUIPanel* InternalUIRootUIPanel::GetDailyRewardUIPanel() { return Get<DailyRewardUIPanel>(); }
LoginRewardUIPanel* InternalUIRootUIPanel::GetLoginRewardUIPanel() { return Get<LoginRewardUIPanel>(); }
LevelProgressRewardUIPanel* InternalUIRootUIPanel::GetLevelProgressRewardUIPanel() {
  return NotBuilt(kLevelProgressRewardUIPanel, "LevelProgressRewardUIPanel");
}
PushUIPanel* InternalUIRootUIPanel::GetPushUIPanel() { return NotBuilt(kPushUIPanel, "PushUIPanel"); }
ChallengeLevelUIPanel* InternalUIRootUIPanel::GetChallengeLevelUIPanel() {
  return NotBuilt(kChallengeLevelUIPanel, "ChallengeLevelUIPanel");
}
RateUsUIPanel* InternalUIRootUIPanel::GetRateUsUIPanel() { return NotBuilt(kRateUsUIPanel, "RateUsUIPanel"); }
NewRoleUIPanel* InternalUIRootUIPanel::GetNewRoleUIPanel() { return Get<NewRoleUIPanel>(); }
RolesUIPanel* InternalUIRootUIPanel::GetRolesUIPanel() { return Get<RolesUIPanel>(); }
NewRoleOnTrialUIPanel* InternalUIRootUIPanel::GetNewRoleOnTrialUIPanel() { return Get<NewRoleOnTrialUIPanel>(); }
MonopolyUIPanel* InternalUIRootUIPanel::GetMonopolyUIPanel() { return NotBuilt(kMonopolyUIPanel, "MonopolyUIPanel"); }
TokensUIPanel* InternalUIRootUIPanel::GetTokensUIPanel() { return Get<TokensUIPanel>(); }
GoldUIPanel* InternalUIRootUIPanel::GetGoldUIPanel() { return Get<GoldUIPanel>(); }
PlayDiceUIPanel* InternalUIRootUIPanel::GetPlayDiceUIPanel() { return NotBuilt(kPlayDiceUIPanel, "PlayDiceUIPanel"); }

// The result is true when no panel with holdsPlay is on, and false when at least one is. PanelFor
// makes the panels that do not exist yet, so the first call builds them; a panel that cannot be
// made counts as off.
bool InternalUIRootUIPanel::GetAllInternalUIPanelIsShow() {
  bool noneOn = true;
  for (const UIPanelDescription* d : panels.all()) {
    if (!d->holdsPlay) continue;
    UIPanel* panel = PanelFor(d, d->typeName.c_str());
    if (panel && IsOn(panel->gameObject())) noneOn = false;
  }
  // The challenge panel joins the descriptions when it is built.
  GetChallengeLevelUIPanel();
  return noneOn;
}

std::vector<UIPanel*> InternalUIRootUIPanel::ShownPanels() const {
  std::vector<UIPanel*> shown;
  for (GameObject* layer : {notificationUIPanelParent, permanentUIPanelParent, normalUIPanelParent}) {
    if (!layer) continue;
    // Walks from the last child to the first: a layer holding A then B gives B, A. Only direct
    // children with a cached panel count, so a panel left under the root for want of a layer
    // parent is not listed.
    for (int i = layer->childCount() - 1; i >= 0; --i) {
      GameObject* child = layer->GetChild(i);
      for (int slot = 0; slot < kSlotCount; ++slot) {
        UIPanel* panel = Made(slot);
        if (panel && panel->gameObject() == child && panel->IsPanelShown()) shown.push_back(panel);
      }
    }
  }
  return shown;
}

engine::Vector2 InternalUIRootUIPanel::GetPosition(engine::Vector3 world) const {
  // The camera found by Init is preferred over the main one. Without a camera or canvas, or when
  // the screen point has no local point on the canvas rect, the result is a default Vector2.
  engine::Camera* camera = UICamera ? UICamera : engine::Camera::main();
  if (!camera || !UICanvas) return {};
  engine::Vector3 screen = camera->WorldToScreenPoint(world);
  engine::Vector2 local;
  if (!UICanvas->rectTransform() || !UICanvas->rectTransform()->ScreenPointToLocalPoint({screen.x, screen.y}, local))
    return {};
  return local;
}

}  // namespace trilane
