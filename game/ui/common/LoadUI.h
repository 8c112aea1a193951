#pragma once
// The small loading spinner that the HUD puts over play while an advert is being fetched (panel
// slot 2, in the notification layer). Its arc turns 1.5 degrees clockwise every frame it is on,
// whatever the frame rate, like the phones it was tuned on.
#include "game/ui/UIPanel.h"

namespace engine {
class GameObject;
}

namespace trilane {

class LoadUI : public UIPanel {
 public:
  static const UIPanelDescription kDescription;
  const UIPanelDescription& description() const override { return kDescription; }

  // Builds the spinner under this behaviour's object (the panel template calls it); hidden.
  void Build();
  void Update() override;

  void Show();
  void Hide();
  // Switches the spinner off after `time` seconds of frame time, unless it is shown again first.
  void TimerHide(float time);
  // Brings it in front of its siblings when showing, and switches it on or off.
  void ShowHide(bool isShow);

  engine::GameObject* goLoading = nullptr;  // the turning arc

 private:
  void StopHideTimer();
  engine::SequenceId hideTimer_ = 0;  // the pending TimerHide; 0 when none
};

}  // namespace trilane
