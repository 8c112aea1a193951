#pragma once
// The role-trial offer (panel slot 20): the trial role's picture, title, bonus and how long it is
// lent. Closing it starts the trial through the save store (committed before the home screen
// counts it down) and hands the seconds left to the home screen. Opened from the home screen's
// trial box while no trial was ever offered. Main thread only.
#include <cstdint>

#include "game/ui/UIPanel.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace trilane {

class NewRoleOnTrialUIPanel : public UIPanel {
 public:
  static const UIPanelDescription kDescription;
  const UIPanelDescription& description() const override { return kDescription; }

  // Builds the panel from its layout (the panel template calls it).
  void Build();

  // Shows the offer of the store's trial role.
  void Init();
  // Hides the offer and starts the trial; the home screen starts its countdown.
  void CloseButton();
  // Whole seconds left of the running trial; 0 when none runs. A trial whose time is up is
  // ended here (its previous role given back).
  int64_t UpdateTime();

  engine::Button* closeButton = nullptr;
  engine::Image* trialPicture = nullptr;
  engine::Text* trialName = nullptr;
  engine::Text* trialBonus = nullptr;
  engine::Text* trialLength = nullptr;
};

}  // namespace trilane
