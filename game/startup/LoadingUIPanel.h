#pragma once
// The full-screen loading screen of the boot scene: start-up, the first travel to the level
// scene and every reload of a song. Its bar never goes backwards and is full only when the
// screen can go; it has a normal and a tips look, a failure notice with a retry button, and it
// reports how long each loading (and each wait for an app-open advert) took.
#include <functional>
#include <string>

#include "game/ui/UIPanel.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace trilane {

class LoadingUIPanel : public UIPanel {
 public:
  static const UIPanelDescription kDescription;
  const UIPanelDescription& description() const override { return kDescription; }
  // "Loginloading" while the start-up loading is shown and the game has not started yet.
  const char* LeavePage() const override;

  LoadingUIPanel();
  ~LoadingUIPanel() override;
  static LoadingUIPanel* Instance() { return instance_; }

  // Builds the screen's parts from its layout under `canvas` and hides it (a "LevelIn" loading
  // report, as every Hide sends).
  void Build(engine::GameObject* canvas);

  void Show(bool isFirst);
  void Hide(bool isInitGame, bool hidebannder);
  void Progress(float p);
  void ShowInit();
  void HideInit();
  // The failure notice, with `onFailed` as its button's action: the standard words
  // (kFailText, kRetryLabel), or the given ones. Hide puts the standard words back.
  void ShowFailed(std::function<void()> onFailed);
  void ShowFailed(std::function<void()> onFailed, const std::string& message, const std::string& buttonLabel);
  void FailClick();
  // The failure notice is up.
  bool IsFailShown() const;
  void StartWaiting();
  void Waiting(bool isHide);

  void Update() override;
  // The screen is up and takes every touch; not while the start-up screen fades out.
  bool isShown() const;
  // True during the start-up loading of any launch but the very first: that loading ends on an
  // app-open advert, or when the wait for one (StartWaiting) runs out.
  bool AwaitsOpenAdvert() const;

  // The start-up screen (the title card) does not vanish at once when it goes: it fades out over
  // the screen below in this many seconds of unscaled time, taking no touch meanwhile, so that a
  // fast start does not flash it. Later loadings go at once.
  static constexpr float kStartupFadeSeconds = 0.2f;
  static constexpr const char* kFailText = "The song could not be loaded.";
  static constexpr const char* kRetryLabel = "Try again";
  // The longest wait for an app-open advert at the end of the start-up loading.
  static constexpr float kOpenAdWaitSeconds = 5.0f;
  // The bar's second half is kept for that wait on a start-up that awaits an advert: the wait
  // may end at once (an advert is ready, or none can come) or last up to kOpenAdWaitSeconds.
  static constexpr float kOpenAdWaitShare = 0.5f;

  // What the bar shows, 0 to 1, so that it is full only when the screen can go:
  //   shown = (1 - share) × work + share × advert wait
  // The work's progress is `cache`, the highest value Progress was given. Where AwaitsOpenAdvert,
  // share is kOpenAdWaitShare and the advert wait part fills over kOpenAdWaitSeconds from
  // StartWaiting, and at once when the wait ends (Waiting); elsewhere share is 0. The shown value
  // only rises.
  float shownProgress() const { return shown_; }

  engine::Image* fillImage = nullptr;
  engine::Text* progressText = nullptr;
  engine::GameObject* failNode = nullptr;
  engine::Text* failText = nullptr;
  engine::Button* retryButton = nullptr;  // the notice's button ("Try again")
  engine::Text* retryText = nullptr;
  engine::GameObject* progressNode = nullptr;
  engine::GameObject* initNode = nullptr;
  engine::GameObject* goNormal = nullptr;
  engine::GameObject* goTips = nullptr;
  bool isFirstLoading = true;
  float cache = 0;
  bool IsInitLoading = false;
  std::function<void()> failClickEvent;
  float startTime = 0, endTime = 0;
  int loadingNumber = 0;
  float startWaitingTime = 0, endWaitingTime = 0;

 private:
  void RefreshBar();
  // The start-up screen's fade-out, and its end (the screen switched off, drawn whole again).
  void FadeOut();
  void EndFade();

  engine::GameObject* root_ = nullptr;
  engine::CanvasGroup* fade_ = nullptr;  // on root_: the fade-out's alpha and its letting touches through
  bool startupShowing_ = false;  // from ShowInit until the first hide after it that is not HideInit's
  bool fading_ = false;
  float shown_ = 0;
  int shownPercent_ = -1;  // the percent the text shows, so that it is set only when it changes
  float waitStartedAt_ = -1;  // unscaled time of StartWaiting, while the advert wait runs
  bool waitOver_ = false;     // the advert wait has ended since the screen was shown
  static inline LoadingUIPanel* instance_ = nullptr;
};

}  // namespace trilane
