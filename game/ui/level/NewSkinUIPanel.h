#pragma once
// The song offer after the results (panel slot 12): one locked song with a ring of five steps of
// 20 %. The results screen counts each offer before it opens the panel, and a video here fills one
// more step (one video a showing); at 100 % one more video unlocks the song and the next song is
// that one. "No, thanks" and "next" leave for the song already chosen.
//
// Every step is committed to the disk before the ring shows it, and the unlock before the panel
// leaves, so a process killed at any moment never shows a step the disk does not hold nor counts
// one video twice. Main thread only.
#include <string>

#include "game/data/datatable_level.h"
#include "game/ui/UIPanel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace trilane {

class NewSkinUIPanel : public UIPanel {
 public:
  static const UIPanelDescription kDescription;
  const UIPanelDescription& description() const override { return kDescription; }

  // Each offer and each video fills this much of the ring.
  static constexpr float kStep = 0.2f;
  // Offers and videos that fill the ring.
  static constexpr int kSteps = 5;

  // Builds the panel from its layout (the panel template calls it).
  void Build();
  void Update() override;
  void OnDestroy() override;

  // Opens the offer of `song`, whose offer the results screen has already counted.
  void Show(const datatable_level& song);
  void Hide();
  void AdButtonClick();
  void UnLockButtonClick();
  void NoThanksButtonClick();
  void NextLevelButtonClick();
  // The answers of a watched video: one step more, or the song unlocked.
  void ProgressRewarded();
  void UnlockRewarded();
  void IconImage(const std::string& name, engine::Image* image);
  void ReleaseLoadIcon(const std::string& key);

  // The ring's filled part, 0 to 1, as the player sees it now.
  float ShownProgress() const { return shownProgress_; }
  bool Leaving() const { return leaving_; }

  datatable_level datatableLevel;
  std::string musicID;
  std::string imageName;
  std::string settlementMusicName = "-1";

  engine::Button* unLock = nullptr;
  engine::Button* noThanks = nullptr;
  engine::Button* adButton = nullptr;
  engine::Button* nextLevelButton = nullptr;
  engine::Image* musicIcon = nullptr;
  engine::Image* musicIconProgressImage = nullptr;
  engine::Image* musicProgressRing = nullptr;
  engine::Text* musicProgressText = nullptr;
  engine::Text* musicNameText = nullptr;
  engine::GameObject* goTapAd = nullptr;
  engine::GameObject* goTapUnLock = nullptr;
  engine::GameObject* goSkill = nullptr;

 private:
  void ShowProgress(float value, int count);
  void ShowUnlock();
  void HideButtons();
  // Leaves for the song `name` ("-1": the one already chosen) through the loading screen.
  void NoThanksClick(const std::string& name);
  void Replay(engine::GameObject* tip);
  int Count() const;

  float shownProgress_ = 0;
  // The fill tween after a video: from, to, seconds so far; off when seconds is negative.
  float tweenFrom_ = 0, tweenTo_ = 0, tweenSeconds_ = -1;
  int tweenCount_ = 0;
  bool leaving_ = false;
};

}  // namespace trilane
