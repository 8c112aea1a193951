#pragma once
// The death panel (panel slot 5): when the hit points of a run reach zero and a revive is still
// allowed, it offers to continue the song, for free (the first-run guide, and a few times while
// the player has finished only one or two songs) or by a rewarded video, with a countdown. A tap
// anywhere on it jumps the countdown to the next whole second; when it runs out the give-up
// button shows 0.3 s later, and the run ends only when the player gives up.
//
// Times are seconds of frame time. Each tick of the countdown plays a short knock.
#include <memory>
#include <string>

#include "game/play/GameData.h"
#include "platform/engine/audio/AudioSource.h"
#include "game/ui/UIPanel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace trilane {

class InternalStartPlayUIPanel;
class InternalUIController;
class ILevelRun;

class DeathUIPanel : public UIPanel {
 public:
  static const UIPanelDescription kDescription;
  const UIPanelDescription& description() const override { return kDescription; }

  // Builds the panel from its layout (the panel template calls it).
  void Build();
  void Update() override;

  void Show(const GameData& data, int type);
  void Hide();
  // Buttons.
  void PlayVideoResurrection();
  void GuideButtonCilck();
  void AccelerateButtonClick();
  void NoThanksClick();
  void Over();
  // Advert callbacks of the rewarded video.
  void RewardCallback();
  void FilailTap();
  void DisplayVideo() {}
  void HideVideo();
  void DisplayFilailVideo();

  // The milestone count of the stored record: 0 to 3 by the first three thresholds on its
  // progress, plus 3 per completed endless pass.
  int Milestones() const;
  // Songs with a best score above 0.
  static int CompletedSongs();

  GameData gameData;
  int typeNumber = 0;
  float sumTime = 3;
  float countdownTime = 0;
  bool isStop = true;
  int aa = -1;
  std::string reviveType;
  InternalStartPlayUIPanel* startPlayUIPanel = nullptr;

  engine::GameObject* goContinue = nullptr;
  engine::Button* continueButton = nullptr;
  engine::GameObject* goGuide = nullptr;
  engine::Button* goGuideButton = nullptr;
  engine::Button* accelerateButton = nullptr;
  engine::GameObject* goNoThanks = nullptr;
  engine::Button* noThanksButton = nullptr;
  engine::Text* countdownText = nullptr;
  engine::Image* fillAmountImage = nullptr;
  engine::GameObject* goTips = nullptr;
  engine::GameObject* goDiamondTips = nullptr;
  engine::GameObject* goContinueTips = nullptr;
  engine::Text* diamondSumText = nullptr;
  std::unique_ptr<engine::AudioSource> audioSource = std::make_unique<engine::AudioSource>();  // the tick

  int tickCount() const { return ticks_; }  // ticks played since the panel was made
  bool isFreeOffer() const { return freeOffer_; }

 private:
  void GameOver();
  void Tick();
  InternalUIController* Hud() const;
  ILevelRun* Run() const;

  int ticks_ = 0;
  bool freeOffer_ = false;
  float noThanksDelay_ = -1;  // counts down to the give-up button; negative when not waiting
};

}  // namespace trilane
