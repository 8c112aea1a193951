#pragma once
// The currency bar (panel slot 22, the permanent layer over every normal panel): the player's
// gold, counted up or down when it changes, and the coin burst that every reward plays: coins
// scatter from a point and fly into the bar's gold icon (`goldIcon`).
//
// Positions handed to the bursts are anchored positions of the bar (canvas units from the bar's
// pivot, which is the canvas centre, as the panel root's GetPosition gives them). Counts and
// flights run on unscaled time, so they go on while the game is paused. The panel root makes the
// bar when it is initialised and calls Init(); the bar is never destroyed. Main thread only.
//
// The gold button opens the gold panel (made on the first tap); a root without one leaves the
// button unbound and showing no invitation (no "+" and no red dot), and the bar only shows the
// number.
#include <functional>
#include <string>

#include "game/ui/UIPanel.h"
#include "platform/engine/core/Math.h"
#include "platform/tween/Tween.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace trilane {

class TokensUIPanel : public UIPanel {
 public:
  static const UIPanelDescription kDescription;
  const UIPanelDescription& description() const override { return kDescription; }

  static constexpr double kCountSeconds = 0.3;

  // Builds the bar from its layout (the panel template calls it).
  void Build();
  void Start() override;

  // Shows the bar with the current gold; the red dot when gold videos are left today.
  void Init();
  // Showing first sets the text to the gold; then the bar is switched on or off.
  void ShowHide(bool isShow);
  // Switches the bar on or off and leaves the text as it is.
  void NewShowHide(bool isShow);
  // The text is the gold at once.
  void CurrencyData();
  // Counts the text from the number it shows to the current gold / to `number` in 0.3 s
  // (unscaled). A count started while another runs starts from the number shown at that moment.
  void UpDateCurrencyData();
  void UpDateCurrencyData(int number);
  void RedPointShowHide(bool isShow);
  // The coin burst from `startVec` (the bar's anchored coordinates): `countVlaue` coins scatter
  // and fly into `goldIcon`; the first to arrive starts the count to the current gold, the last
  // calls `action` (may be empty) once.
  void GoldAnimator(engine::Vector2 startVec, std::function<void()> action);
  // The results screen's and the challenge's bursts: the same as GoldAnimator.
  void SettlementGoldAnimator(engine::Vector2 startVec, std::function<void()> action);
  void ChallengeLevelGoldAnimator(engine::Vector2 startVec, std::function<void()> action);
  // The gold button: opens the gold panel (GoldUIPanel::Init(false)).
  void CoinsButtonClick();

  // The number the text shows; `fallback` when it shows none.
  int DisplayedGold(int fallback) const;
  // Whether the gold button opens anything.
  bool coinsButtonBound() const { return coinsButtonBound_; }

  engine::Text* coinsText = nullptr;
  engine::Button* coinsButton = nullptr;
  engine::GameObject* goRad = nullptr;
  engine::GameObject* goldIcon = nullptr;
  engine::GameObject* tokenParent = nullptr;
  engine::GameObject* goPlus = nullptr;  // the "+" on the gold button, shown while it is bound
  int countVlaue = 10;

 private:
  // One flying coin (the look of goMoveGold) under tokenParent, with its mover.
  engine::GameObject* MakeMoveGold();
  // Binds the gold button once, when the bar is first started or initialised.
  void BindCoinsButton();
  static int PlayerGold();
  void SetText(int value);

  tween::Tween count_;
  bool started_ = false;
  bool coinsButtonBound_ = false;
};

}  // namespace trilane
