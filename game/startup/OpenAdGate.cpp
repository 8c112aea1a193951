#include "game/startup/OpenAdGate.h"

#include "game/data/GameCacheData.h"
#include "game/services/ADUtility.h"
#include "game/services/AnalyticsUtility.h"
#include "game/startup/LoadingUIPanel.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/framework/XTimer.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "platform/engine/core/GameObject.h"

namespace trilane {

OpenAdGate::OpenAdGate() {
  if (!instance_) instance_ = this;
  opened_ = ILevelRun::Opened().Connect([this](ILevelRun& run) { Follow(run); });
  if (ILevelRun* run = ILevelRun::Current()) Follow(*run);
}

OpenAdGate::~OpenAdGate() {
  if (instance_ == this) instance_ = nullptr;
}

void OpenAdGate::Follow(ILevelRun& run) {
  songReady_ = run.songReady.Connect([this] { SongReady(); });
  frame_ = run.frameBegins.Connect([this] { Tick(); });
}

bool OpenAdGate::HomeShowsNewSong() {
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  InternalStartPlayUIPanel* home = root ? root->GetInternalStartUIPanel() : nullptr;
  return home && home->gameObject()->activeInHierarchy() && !home->isResurrection;
}

void OpenAdGate::SongReady() {
  LoadingUIPanel* loading = LoadingUIPanel::Instance();
  if (!loading) return;
  if (!loading->IsInitLoading) {
    // The home panel showing the new song has put its own banner up already: keep it.
    loading->Hide(false, !HomeShowsNewSong());
  } else if (!loading->AwaitsOpenAdvert()) {  // the very first start
    loading->Hide(false, true);
    loading->IsInitLoading = false;
  } else if (ADUtility* ads = ADUtility::Instance(); ads && ads->IsOpenAdAvailable()) {
    ShowOpenAD();
  } else {
    // Wait for an app-open advert while one may still come; without one the start-up screen goes.
    loading->StartWaiting();
    if (!ads || !ads->OpenAdMayCome()) {
      EndWait(false);
      return;
    }
    wait_ = XTimer::InTimingPa(
        *loading, engine::TimeMode::Unscaled, LoadingUIPanel::kOpenAdWaitSeconds,
        [](float) {
          if (OpenAdGate* gate = OpenAdGate::Instance()) gate->CheckWait();
        },
        [] {
          if (OpenAdGate* gate = OpenAdGate::Instance()) gate->EndWait(true);
        });
    // A loading screen that cannot run the wait (switched off) does not hold the start-up.
    if (wait_ == 0) EndWait(false);
  }
}

void OpenAdGate::CheckWait() {
  if (wait_ == 0) return;
  ADUtility* ads = ADUtility::Instance();
  if (ads && ads->IsOpenAdAvailable()) {
    StopWait();
    ShowOpenAD();
    if (LoadingUIPanel* loading = LoadingUIPanel::Instance()) loading->Waiting(false);
  } else if (!ads || !ads->OpenAdMayCome()) {
    StopWait();
    EndWait(false);
  }
}

void OpenAdGate::StopWait() {
  if (wait_ == 0) return;
  if (LoadingUIPanel* loading = LoadingUIPanel::Instance()) loading->StopSequence(wait_);
  wait_ = 0;
}

void OpenAdGate::EndWait(bool ranOut) {
  wait_ = 0;
  LoadingUIPanel* loading = LoadingUIPanel::Instance();
  if (!loading) return;
  loading->Hide(false, true);
  loading->IsInitLoading = false;
  loading->Waiting(ranOut);
}

void OpenAdGate::ShowOpenAD() {
  advertOver_ = false;
  StopWait();
  if (GameCacheData* cache = GameCacheData::Instance()) cache->HideBanner();
  AnalyticsUtility::Track_Ads_Splash("AdSplashLogin");
  ADUtility* ads = ADUtility::Instance();
  // Either way the advert is over when it calls back; the start-up screen goes on the next tick.
  auto over = [] {
    if (OpenAdGate* gate = OpenAdGate::Instance()) gate->AdvertOver();
  };
  if (!ads || !ads->ShowAdIfAvailable(over, over)) advertOver_ = true;
}

void OpenAdGate::Tick() {
  LoadingUIPanel* loading = LoadingUIPanel::Instance();
  if (advertOver_) {
    advertOver_ = false;
    // A refused show may also call back its failure: the screen goes once.
    if (loading && loading->IsInitLoading) {
      loading->Hide(false, false);
      loading->IsInitLoading = false;
      // The advert took the home panel's banner down; it comes back with the home panel.
      if (GameCacheData* cache = GameCacheData::Instance(); cache && HomeShowsNewSong())
        cache->ShowBanner("AdStart", cache->PlayerPlayMusicID());
    }
  }
}

}  // namespace trilane
