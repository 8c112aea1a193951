#pragma once
// The roles panel (panel slot 19): every role of the store's `Roles` on a card with its picture,
// title and bonus; the roles the player owns can be worn. Opened from the home screen's role-trial
// box; the home screen hides its buttons while it is up and closes it when a song starts.
//
// A role is worn through the save store, committed to disk before its card shows it in use.
// While a trial runs its role can be worn too, and the role picked during a trial is the one the
// trial's end gives back. Roles are won elsewhere (scratch cards, board cells); this panel only
// shows how each locked one is won. Main thread only.
#include <string>
#include <vector>

#include "game/ui/UIPanel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace trilane {

class InternalStartPlayUIPanel;
struct RoleAssets;

class RolesUIPanel : public UIPanel {
 public:
  static const UIPanelDescription kDescription;
  const UIPanelDescription& description() const override { return kDescription; }

  // The state a role's card shows.
  enum class CardState { InUse, Wearable, Locked };

  // Builds the panel from its layout (the panel template calls it).
  void Build();

  // Opens over `home` (null: over nothing), which hides its buttons until the panel closes.
  void Show(InternalStartPlayUIPanel* home);
  // Hides the panel and gives the home screen its buttons back; the role red point is cleared.
  void CloseButton();
  // Wears the role of that id when its card offers it; false when it is not the player's to wear.
  bool UseButtonClick(const std::string& id);
  // The home screen's trial countdown ("00:09:59") on the trial role's card and the banner.
  void SetTrialText(const std::string& text);
  // The trial has ended: the banner goes and the cards show the roles as they are now.
  void SetTrialTextHide();

  // What the card of `role` shows now.
  static CardState StateOf(const RoleAssets& role);
  // How a locked role is won, in a word or two ("Scratch card").
  static std::string HowToWin(const RoleAssets& role);

  engine::Button* closeButton = nullptr;
  engine::GameObject* roleGrid = nullptr;
  engine::GameObject* goTrial = nullptr;
  engine::Text* goTrialText = nullptr;

 private:
  struct Card {
    std::string id;
    engine::GameObject* root = nullptr;
    engine::Image* rolePicture = nullptr;
    engine::Text* roleTitle = nullptr;
    engine::Text* roleBonus = nullptr;
    engine::Button* roleUse = nullptr;
    engine::GameObject* roleInUse = nullptr;
    engine::GameObject* roleLocked = nullptr;
    engine::Text* roleLockedText = nullptr;
    engine::GameObject* roleTrial = nullptr;
    engine::Text* roleTrialText = nullptr;
  };

  void MakeCards();
  void ShowCards();

  InternalStartPlayUIPanel* internalStartPlayUIPanel = nullptr;
  std::vector<Card> cards_;
  std::string trialText_;
};

}  // namespace trilane
