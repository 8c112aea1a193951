#pragma once
// The pause panel (panel slot 8): opened by the HUD's pause button, or forced when the
// application loses focus during play (then without its quit button). It pauses the level and the
// HUD's play-time counter, and offers to resume or to quit; quitting asks for confirmation and
// ends the run as giving up on the death panel does.
#include "game/play/GameData.h"
#include "game/ui/UIPanel.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace trilane {

class InternalUIController;
class ILevelRun;

class StopUIPanel : public UIPanel {
 public:
  static const UIPanelDescription kDescription;
  const UIPanelDescription& description() const override { return kDescription; }

  // Builds the panel from its layout (the panel template calls it).
  void Build();

  void Show(const GameData& data, bool isForce);
  // Resumes the level.
  void Hide();
  void QuitButtonCilck();
  void ResumrButtonCilck();
  void NoButtonCilck();
  void YesButtonCilck();

  GameData gameData;
  engine::GameObject* goStopWindow = nullptr;
  engine::Button* quitButton = nullptr;
  engine::Button* resumrButton = nullptr;
  engine::GameObject* goPromptWindow = nullptr;
  engine::Button* noButton = nullptr;
  engine::Button* yesButton = nullptr;

 private:
  // The end of a confirmed quit.
  void Yes();
  InternalUIController* Hud() const;
  ILevelRun* Run() const;
};

}  // namespace trilane
