#pragma once
// The panel root of the level scene: it owns every panel of the game's screens for the life of
// the scene. Each panel is made from its slot's template the first time anyone asks for it,
// placed in one of three layers, stretched over that layer and kept; panels are never destroyed
// or made twice, and showing or hiding one is switching its object on or off.
//
// The level runner makes the root once per level scene from the template "UI/Internal_UIRoot"
// under the object tagged "UIRoot" and calls Init. The UIRoot object carries the UI canvas (Init
// adds one when it has none). Instance() is the live root: set when it is made, cleared when it
// is destroyed. Main thread only.
//
// Panels not built yet have empty slots: their accessors answer null and say so once.
#include <array>
#include <functional>
#include <string>

#include "game/play/LevelRun.h"
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Math.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
}  // namespace engine

namespace trilane {

class RhythmGameController;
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
class NewRoleOnTrialUIPanel;
class MonopolyUIPanel;
class TokensUIPanel;
class GoldUIPanel;
class PlayDiceUIPanel;

class InternalUIRootUIPanel : public engine::Behaviour {
 public:
  enum class UIPanelType { Null = 0, Normal = 1, Permanent = 2, Notification = 3 };
  static constexpr int kSlotCount = 25;

  InternalUIRootUIPanel();
  ~InternalUIRootUIPanel() override;
  static InternalUIRootUIPanel* Instance() { return instance_; }
  // A callback for a later frame (an advert's answer, say) that finds its panel again through the
  // live root when it runs, so that a panel gone with its scene is never called. `Get` is the
  // panel's accessor, e.g. &InternalUIRootUIPanel::GetDeathUIPanel.
  template <auto Get, typename F>
  static std::function<void()> OnLivePanel(F call) {
    return [call = std::move(call)] {
      InternalUIRootUIPanel* root = Instance();
      if (auto* panel = root ? (root->*Get)() : nullptr) call(*panel);
    };
  }
  // The running root's HUD (made on first use), or null without a root.
  static InternalUIController* CurrentHud();

  void Init(RhythmGameController* runner);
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
  NewRoleOnTrialUIPanel* GetNewRoleOnTrialUIPanel();
  MonopolyUIPanel* GetMonopolyUIPanel();
  TokensUIPanel* GetTokensUIPanel();
  GoldUIPanel* GetGoldUIPanel();
  PlayDiceUIPanel* GetPlayDiceUIPanel();

  // True when none of the death, pause, home, results and challenge panels is on. Asks the five
  // accessors, so it makes any of them that does not exist yet.
  bool GetAllInternalUIPanelIsShow();
  // A world position as a point of the canvas rectangle (canvas units from its pivot); (0, 0)
  // when it cannot be mapped.
  engine::Vector2 GetPosition(engine::Vector3 world) const;

  // Template names by slot, as the root's template sets them; empty: no panel yet.
  std::array<std::string, kSlotCount> panelTemplates{};
  engine::Camera* UICamera = nullptr;
  engine::Canvas* UICanvas = nullptr;
  RhythmGameController* rhythmGameController = nullptr;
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
  template <typename T>
  T* Panel(T*& cache, int slot, UIPanelType layer, bool createHidden);
  // For the panels that are not built yet: null, said once per slot.
  std::nullptr_t NotBuilt(int slot, const char* name);
  void ResetRect(engine::GameObject* object, UIPanelType layer) const;

  InternalUIController* internalUIController = nullptr;
  InternalStartPlayUIPanel* internalStartUIPanel = nullptr;
  LoadUI* loadUI = nullptr;
  SettlementUIPanel* settlementUIPanel = nullptr;
  DeathUIPanel* deathUIPanel = nullptr;
  StopUIPanel* stopUIPanel = nullptr;
  TokensUIPanel* tokensUIPanel = nullptr;
  std::array<engine::GameObject*, kSlotCount> objects_{};
  std::array<int, kSlotCount> created_{};
  std::array<bool, kSlotCount> warned_{};
  static inline InternalUIRootUIPanel* instance_ = nullptr;
};

}  // namespace trilane
