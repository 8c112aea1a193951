/*
 * Shows one loading screen for start-up, scene switches and song loading, with a progress bar, a
 * failure notice and a fade at the end of start-up. Callers pair Show with Hide and feed Progress
 * in between; Update redraws the bar because part of it can follow the clock. During start-up the
 * bar is shared between real work and the wait for the opening advert. Each Hide also reports how
 * long the loading took.
 */
#include "game/startup/LoadingUIPanel.h"

#include <algorithm>
#include <cmath>

#include "game/data/GameCacheData.h"
#include "game/services/AnalyticsUtility.h"
#include "game/services/ServiceHooks.h"
#include "game/startup/GameManager.h"
#include "game/ui/StartupHooks.h"
#include "game/ui/UILayoutBuilder.h"
#include "platform/engine/Format.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenManager.h"

namespace trilane {

namespace {
// The small allowance keeps rounding noise from adding a second: 2.00005 gives 2, while 2.3 gives
// 3. Negative spans give 0.
int CeilSeconds(float seconds) { return static_cast<int>(std::ceil(std::max(0.0f, seconds) - 1e-4f)); }
}  // namespace

// The hooks let other code reach the panel without including it. They use Instance() unchecked, so
// the destructor must clear them.
LoadingUIPanel::LoadingUIPanel() {
  if (instance_) return;
  instance_ = this;
  ServiceHooks::Current().isInitLoading = [] { return LoadingUIPanel::Instance()->IsInitLoading; };
  StartupHooks& hooks = StartupHooks::Current();
  hooks.shownLoadingScreen = []() -> UIPanel* {
    LoadingUIPanel* loading = LoadingUIPanel::Instance();
    return loading->isShown() ? loading : nullptr;
  };
  hooks.showSongLoading = [] { LoadingUIPanel::Instance()->Show(false); };
}

LoadingUIPanel::~LoadingUIPanel() {
  if (instance_ != this) return;
  instance_ = nullptr;
  ServiceHooks::Current().isInitLoading = nullptr;
  StartupHooks& hooks = StartupHooks::Current();
  hooks.shownLoadingScreen = nullptr;
  hooks.showSongLoading = nullptr;
}

const UIPanelDescription LoadingUIPanel::kDescription = {
    .typeName = "LoadingUIPanel",
    .layout = "LoadingUIPanel",
    .layer = UIPanelType::Null,  // the boot scene's own canvas, over every panel of the level
    .leavePage = "Loginloading",  // no rank: it covers every panel, and the leave report asks it first
    .banner = "Other",
    .autoPress = {"retryButton"},  // "Try again", "Play another song", "Close"
};

// The page is claimed while the panel is up and InitSDK has not yet set isStart; an empty string
// passes the question on.
const char* LoadingUIPanel::LeavePage() const {
  GameManager* gm = GameManager::Instance();
  return isShown() && gm && !gm->isStart ? kDescription.leavePage.c_str() : "";
}

// The names are bound before BuildLayout, which fills the pointers, so the fade group and the
// click handler have to come after it. Ends hidden, with the default failure texts in place.
void LoadingUIPanel::Build(engine::GameObject* canvas) {
  UILayoutBinding binding;
  binding.Bind("LoadingUIPanel", root_);
  TRILANE_BIND(binding, goNormal);
  TRILANE_BIND(binding, goTips);
  TRILANE_BIND(binding, progressNode);
  TRILANE_BIND(binding, fillImage);
  TRILANE_BIND(binding, progressText);
  TRILANE_BIND(binding, initNode);
  TRILANE_BIND(binding, failNode);
  TRILANE_BIND(binding, failText);
  TRILANE_BIND(binding, retryButton);
  binding.Bind("retryButtonText", retryText);
  BuildLayout(canvas, binding);
  if (root_) fade_ = root_->AddComponent<engine::CanvasGroup>();
  if (retryButton) retryButton->onClick.AddListener([this] { FailClick(); });
  Hide(false, true);
}

// A panel that is fading out counts as no longer shown, so its bar stops and the leave report
// passes it by.
bool LoadingUIPanel::isShown() const { return root_ && root_->activeSelf() && !fading_; }

void LoadingUIPanel::Show(bool isFirst) {
  if (!root_) return;
  // A running fade must be ended first: its completion would switch the root off under the new
  // loading.
  if (fading_) {
    if (tween::TweenManager* tweens = tween::TweenManager::Instance()) tweens->Kill(this, false);
    EndFade();
  }
  root_->SetActive(true);
  // ShowInit sets the count to 0 and its Show makes it 1; the first song loading makes it 2, still
  // with the normal look. Later ones get the tips unless isFirst is set.
  if (loadingNumber < 2 || isFirst) {
    ++loadingNumber;
    goNormal->SetActive(true);
    goTips->SetActive(false);
  } else {
    goNormal->SetActive(false);
    goTips->SetActive(true);
  }
  // Reset before Progress(0), which would otherwise refuse a value below the old maximum.
  cache = 0;
  shown_ = 0;
  waitStartedAt_ = -1;
  waitOver_ = false;
  Progress(0);
  failNode->SetActive(false);
  startTime = engine::Time::time();
  if (GameCacheData* store = GameCacheData::Instance(); store && !IsInitLoading)
    store->ShowBanner(kDescription.banner, store->PlayerPlayMusicID());
}

void LoadingUIPanel::Hide(bool isInitGame, bool hidebannder) {
  if (!root_) return;
  // The first hide that is not the init one ends the start-up showing with a fade; later ones
  // switch off at once. A fade already running is left to finish.
  if (!isInitGame && startupShowing_ && root_->activeSelf())
    FadeOut();
  else if (!fading_)
    root_->SetActive(false);
  if (!isInitGame) startupShowing_ = false;
  failNode->SetActive(false);
  // The default texts come back here because ShowFailed may have replaced them.
  if (failText) failText->text = kFailText;
  if (retryText) retryText->text = kRetryLabel;
  failClickEvent = nullptr;
  endTime = engine::Time::time();
  AnalyticsUtility::Track_Loading(CeilSeconds(endTime - startTime), isInitGame ? "Login" : "LevelIn");
  if (GameCacheData* store = GameCacheData::Instance(); hidebannder && store && !IsInitLoading) store->HideBanner();
}

// Needed each frame because the advert wait moves the bar even when nobody calls Progress.
void LoadingUIPanel::Update() {
  if (isShown()) RefreshBar();
}

// Without a tween manager or fade group the panel is switched off directly, so it cannot stay on
// screen.
void LoadingUIPanel::FadeOut() {
  tween::TweenManager* tweens = tween::TweenManager::Instance();
  if (!tweens || !fade_ || fading_) {
    if (!fading_) root_->SetActive(false);
    return;
  }
  fading_ = true;
  // Taps reach the level below while the picture is still fading.
  fade_->blocksRaycasts = false;
  engine::CanvasGroup* group = fade_;
  tweens->FromTo(1, 0, kStartupFadeSeconds, [group](float alpha) { group->alpha = alpha; })
      .SetUpdate(engine::TimeMode::Unscaled)
      .SetTarget(this)
      .SetLink(root_, tween::LinkMode::KillOnDestroy)
      .OnComplete(engine::Ref<LoadingUIPanel>(this).Bind([](LoadingUIPanel& p) {
        p.root_->SetActive(false);
        p.EndFade();
      }));
}

// Restores full opacity and touch blocking, or the next Show would bring up an invisible panel.
void LoadingUIPanel::EndFade() {
  fading_ = false;
  if (!fade_) return;
  fade_->alpha = 1;
  fade_->blocksRaycasts = true;
}

// The very first start, with a login count of 1, keeps no room for the advert; a missing manager
// counts as a later start.
bool LoadingUIPanel::AwaitsOpenAdvert() const {
  if (!IsInitLoading) return false;
  GameManager* manager = GameManager::Instance();
  return !(manager && manager->loginTime() == 1);
}

void LoadingUIPanel::Progress(float p) {
  // Lower values are dropped, while an equal one still redraws.
  if (p < cache) return;
  cache = p;
  RefreshBar();
}

// Mixes work and wait by share. If share were 0.5, beforeTheEnd would be 0.98, so finished work
// and a run-out wait give 0.5 + 0.49 = 0.99; Waiting then brings the last 0.01.
void LoadingUIPanel::RefreshBar() {
  const float now = engine::Time::unscaledTime();
  const float work = std::clamp(cache, 0.0f, 1.0f);
  float share = 0, wait = 0;
  if (AwaitsOpenAdvert()) {
    share = kOpenAdWaitShare;
    // The bar's last hundredth is for the wait's end, which the level runner reports (Waiting).
    const float beforeTheEnd = 1 - 0.01f / share;
    if (waitOver_) wait = 1;
    else if (waitStartedAt_ >= 0) wait = beforeTheEnd * std::clamp((now - waitStartedAt_) / kOpenAdWaitSeconds, 0.0f, 1.0f);
  }
  // Keeps the bar from moving back when share changes during one showing.
  shown_ = std::max(shown_, (1 - share) * work + share * wait);
  if (fillImage) fillImage->fillAmount = shown_;
  const int percent = static_cast<int>(std::ceil(shown_ * 100 - 1e-4f));
  if (progressText && percent != shownPercent_) progressText->text = engine::Format("{0}%", percent);
  shownPercent_ = percent;
}

// The flags are set before Show, which reads IsInitLoading to leave out the banner.
void LoadingUIPanel::ShowInit() {
  loadingNumber = 0;
  isFirstLoading = true;
  IsInitLoading = true;
  startupShowing_ = true;
  if (GameCacheData* cache = GameCacheData::Instance()) cache->ChallengeLevelPattern(0);
  Show(true);
  progressNode->SetActive(false);
  initNode->SetActive(true);
}

// Leaves startupShowing_ set, so the hide after the first song's loading is the one that fades.
void LoadingUIPanel::HideInit() {
  initNode->SetActive(false);
  progressNode->SetActive(true);
  Hide(true, true);
}

void LoadingUIPanel::ShowFailed(std::function<void()> onFailed) {
  ShowFailed(std::move(onFailed), kFailText, kRetryLabel);
}

// Puts the notice on the panel but does not show the panel itself; a new call replaces the earlier
// callback.
void LoadingUIPanel::ShowFailed(std::function<void()> onFailed, const std::string& message,
                                const std::string& buttonLabel) {
  if (failText) failText->text = message;
  if (retryText) retryText->text = buttonLabel;
  failNode->SetActive(true);
  failClickEvent = std::move(onFailed);
}

bool LoadingUIPanel::IsFailShown() const { return isShown() && failNode && failNode->activeSelf(); }

void LoadingUIPanel::FailClick() {
  failNode->SetActive(false);
  // Moved out and cleared before the call, so an action that fails again can set a new callback
  // through ShowFailed without losing it.
  if (auto action = std::move(failClickEvent)) {
    failClickEvent = nullptr;
    action();
  }
}

// Two clocks are kept: scaled time for the reported length, unscaled time for the bar, which moves
// on even when the game's time stands still.
void LoadingUIPanel::StartWaiting() {
  startWaitingTime = engine::Time::time();
  waitStartedAt_ = engine::Time::unscaledTime();
  waitOver_ = false;
  RefreshBar();
}

// With isHide the full wait is reported whatever time has passed; otherwise the measured time is
// rounded up and capped at that length.
void LoadingUIPanel::Waiting(bool isHide) {
  endWaitingTime = engine::Time::time();
  const int longest = static_cast<int>(kOpenAdWaitSeconds);
  int v = isHide ? longest : std::min(longest, CeilSeconds(endWaitingTime - startWaitingTime));
  AnalyticsUtility::Track_Loading(v, "Waiting");
  waitStartedAt_ = -1;
  waitOver_ = true;
  RefreshBar();
}

}  // namespace trilane
