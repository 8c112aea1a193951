#pragma once
// The panel root of the level scene: it owns every panel of the game's screens for the life of
// the scene. Each panel is made from its slot's template the first time anyone asks for it,
// placed in one of three layers, stretched over that layer and kept; panels are never destroyed
// or made twice, and showing or hiding one is switching its object on or off. What the root
// knows of a panel (slot, template, layer, start state) is the panel's description, registered
// by class in `panels` by the root's template; each accessor is Get<ThatPanel>().
//
// The level runner makes the root once per level scene from the template "UI/Internal_UIRoot"
// under the object tagged "UIRoot" and calls Init. The UIRoot object carries the UI canvas (Init
// adds one when it has none). Instance() is the live root: set when it is made, cleared when it
// is destroyed. Main thread only.
//
// Panels not built yet have empty slots: their accessors answer null and say so once.
#include <array>
#include <string>
#include <typeindex>
#include <vector>

#include "game/play/LevelRun.h"
#include "game/ui/UIPanel.h"
#include "game/ui/UIPanelRegistry.h"
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Math.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
}  // namespace engine

namespace trilane {

class InternalUIController;
class InternalStartPlayUIPanel;
class SettlementUIPanel;
class LoadUI;
class SkillEffectAnimator;
class DeathUIPanel;
class SoundWaveUI;
class StopUIPanel;
class SetUIPanel;
class NewMusicListUIPanel;
class NewSkinUIPanel;
class DailyRewardUIPanel;
class LoginRewardUIPanel;
class LevelProgressRewardUIPanel;
class PushUIPanel;
class ChallengeLevelUIPanel;
class RateUsUIPanel;
class NewRoleUIPanel;
class RolesUIPanel;
class NewRoleOnTrialUIPanel;
class MonopolyUIPanel;
class TokensUIPanel;
class GoldUIPanel;
class PlayDiceUIPanel;

class InternalUIRootUIPanel : public engine::Behaviour {
 public:
  using UIPanelType = trilane::UIPanelType;
  static constexpr int kSlotCount = UIPanelRegistry::kSlotCount;

  InternalUIRootUIPanel();
  ~InternalUIRootUIPanel() override;
  static InternalUIRootUIPanel* Instance() { return instance_; }
  // The running root's HUD (made on first use), or null without a root.
  static InternalUIController* CurrentHud();

  // Lays the root out over its canvas and follows `run` (none: no run).
  void Init(ILevelRun* run);
  // The death panel opens on `run`'s died event and the results panel on its finished event
  // (none: on no run's).
  void FollowRun(ILevelRun* run);

  InternalUIController* GetInternalUIController();
  InternalStartPlayUIPanel* GetInternalStartUIPanel();
  LoadUI* GetloadUI();
  SkillEffectAnimator* GetSkillEffectAnimator();
  DeathUIPanel* GetDeathUIPanel();
  SettlementUIPanel* GetSettlementUIPanel();
  SoundWaveUI* GetSoundWaveUI();
  StopUIPanel* GetStopUIPanel();
  SetUIPanel* GetSetUIPanel();
  NewMusicListUIPanel* GetNewMusicListUIPanel();
  NewSkinUIPanel* GetNewSkinUIPanel();
  DailyRewardUIPanel* GetDailyRewardUIPanel();
  LoginRewardUIPanel* GetLoginRewardUIPanel();
  LevelProgressRewardUIPanel* GetLevelProgressRewardUIPanel();
  PushUIPanel* GetPushUIPanel();
  ChallengeLevelUIPanel* GetChallengeLevelUIPanel();
  RateUsUIPanel* GetRateUsUIPanel();
  NewRoleUIPanel* GetNewRoleUIPanel();
  RolesUIPanel* GetRolesUIPanel();
  NewRoleOnTrialUIPanel* GetNewRoleOnTrialUIPanel();
  MonopolyUIPanel* GetMonopolyUIPanel();
  TokensUIPanel* GetTokensUIPanel();
  GoldUIPanel* GetGoldUIPanel();
  PlayDiceUIPanel* GetPlayDiceUIPanel();

  // The registered panel of class T, made on first use; null (said once) when it cannot be made.
  template <typename T>
  T* Get() {
    return dynamic_cast<T*>(PanelFor(panels.Find<T>(), typeid(T).name()));
  }
  // The registered panel of class T if it has been made, else null; never makes it.
  template <typename T>
  T* Existing() const {
    const UIPanelDescription* d = panels.Find<T>();
    return d ? dynamic_cast<T*>(Made(d->slot)) : nullptr;
  }
  // The registered panel at `slot`, made on first use; null (said once) when no panel has it or
  // it cannot be made.
  UIPanel* GetBySlot(int slot) { return PanelFor(panels.FindBySlot(slot), "a panel by slot"); }
  // Registers the description of the panel class `type` and puts its template in its slot (the
  // root's template does this for every panel of the game). False (logged by the registry) when
  // the registry refuses it.
  bool Describe(std::type_index type, const UIPanelDescription& description) {
    if (!panels.Add(type, description)) return false;
    panelTemplates[description.slot] = description.templateName;
    return true;
  }

  // True when none of the panels that hold play (their descriptions say so: death, pause, home,
  // results) nor the challenge panel is on. Makes any of them that does not exist yet.
  bool GetAllInternalUIPanelIsShow();
  // The panels made so far that are shown, the topmost first: the notification layer, the
  // permanent layer, then the normal layer, each from its last sibling down. Makes nothing.
  std::vector<UIPanel*> ShownPanels() const;
  // A world position as a point of the canvas rectangle (canvas units from its pivot); (0, 0)
  // when it cannot be mapped.
  engine::Vector2 GetPosition(engine::Vector3 world) const;

  // The panels this root can make, by class.
  UIPanelRegistry panels;
  // Template names by slot, as the root's template sets them; empty: no panel yet.
  std::array<std::string, kSlotCount> panelTemplates{};
  engine::Camera* UICamera = nullptr;
  engine::Canvas* UICanvas = nullptr;
  Subscription runFinished_;
  Subscription runDied_;
  engine::GameObject* normalUIPanelParent = nullptr;
  engine::GameObject* permanentUIPanelParent = nullptr;
  engine::GameObject* notificationUIPanelParent = nullptr;

  // How many copies of each slot's template were made (a panel is made once).
  int createdCount(int slot) const { return slot >= 0 && slot < kSlotCount ? created_[slot] : 0; }

 private:
  // The object of the panel at `slot`, made on first use; null when the slot has no template.
  engine::GameObject* PanelObject(int slot, UIPanelType layer, bool createHidden);
  // The panel of a description, made on first use; null (said once) without one.
  UIPanel* PanelFor(const UIPanelDescription* description, const char* typeName);
  // The panel at `slot` if it has been made and still exists.
  UIPanel* Made(int slot) const;
  // For the panels that are not built yet: null, said once per slot.
  std::nullptr_t NotBuilt(int slot, const char* name);
  void ResetRect(engine::GameObject* object, UIPanelType layer) const;

  std::array<UIPanel*, kSlotCount> cache_{};
  std::array<engine::GameObject*, kSlotCount> objects_{};
  std::array<int, kSlotCount> created_{};
  std::array<bool, kSlotCount> warned_{};
  static inline InternalUIRootUIPanel* instance_ = nullptr;
};

}  // namespace trilane
