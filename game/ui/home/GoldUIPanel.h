#pragma once
// The gold panel (panel slot 23): goldUINumber gold for a rewarded video, at most five videos a
// local day. Opened from the currency bar's gold button (Init(false): it always opens, without the
// video button once the day's videos are used up) or by a shop short of gold (Init(true): only
// while a video is left). The day's count starts again at the first opening on a new day.
//
// A watched video is counted and paid in one step that reaches the disk before the coins fly, so a
// process killed at any moment never pays a video twice nor counts one unpaid. Main thread only.
#include "game/ui/UIPanel.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace trilane {

class GoldUIPanel : public UIPanel {
 public:
  static const UIPanelDescription kDescription;
  const UIPanelDescription& description() const override { return kDescription; }

  // Builds the panel from its layout (the panel template calls it).
  void Build();

  // Prepares and shows the panel; with `isAuto` only while a video is left today.
  void Init(bool isAuto);
  // The video: on its reward the gold is paid, the panel hides and the coins fly to the bar.
  void GetButtonClick();
  void CloseButton();

  engine::Text* goldText = nullptr;
  engine::Button* getButton = nullptr;
  engine::Button* closeButton = nullptr;
  engine::GameObject* goTips = nullptr;
  engine::GameObject* goRed = nullptr;
  engine::Text* redText = nullptr;
  engine::GameObject* startVec = nullptr;
  engine::GameObject* goBG = nullptr;

 private:
  void Reward();
  void NoVideo();
  // Videos left today, as the panel shows them and the bar's red dot.
  void ShowLeft(int left);
};

}  // namespace trilane
