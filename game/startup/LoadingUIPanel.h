#pragma once
// The full-screen loading screen of the boot scene: start-up, the first travel to the level
// scene and every reload of a song. Its bar never goes backwards; it has a normal and a tips
// look, a failure notice with a retry button, and it reports how long each loading (and each
// wait for an app-open advert) took.
#include <functional>

#include "platform/engine/core/Behaviour.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace trilane {

class LoadingUIPanel : public engine::Behaviour {
 public:
  LoadingUIPanel();
  ~LoadingUIPanel() override;
  static LoadingUIPanel* Instance() { return instance_; }

  // Builds the screen's parts under `canvas` and hides it (a "LevelIn" loading report, as every
  // Hide sends).
  void Build(engine::GameObject* canvas);

  void Show(bool isFirst);
  void Hide(bool isInitGame, bool hidebannder);
  void Progress(float p);
  void ShowInit();
  void HideInit();
  void ShowFailed(std::function<void()> onFailed);
  void FailClick();
  void StartWaiting();
  void Waiting(bool isHide);

  void Update() override;
  bool isShown() const;

  // The start-up screen (the title card) stays up at least this long from ShowInit, so a fast
  // start does not flash it; hiding earlier keeps it up until then (its report goes out at once).
  static constexpr float kMinStartupSeconds = 2.0f;
  float shownProgress() const { return cache; }

  engine::Image* fillImage = nullptr;
  engine::Text* progressText = nullptr;
  engine::GameObject* failNode = nullptr;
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
  engine::GameObject* root_ = nullptr;
  float startupShownAt_ = -1;  // unscaled time of ShowInit, until the first hide after it
  bool hidePending_ = false;
  float hideAt_ = 0;
  static inline LoadingUIPanel* instance_ = nullptr;
};

}  // namespace trilane
