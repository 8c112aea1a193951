/*
 * Ties a native advert request to the panel's visibility through the show_ flag. ShowNativeAD
 * raises the flag, registers the callbacks and starts the load; the answer reaches OnLoaded, which
 * activates the object only if HideNativeAD has not lowered the flag meanwhile.
 */
#include "game/services/NativeAdPanel.h"

#include "game/services/ADUtility.h"
#include "game/services/AnalyticsUtility.h"
#include "platform/ads/AdProvider.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/GameObject.h"

namespace trilane {

NativeAdPanel::NativeAdPanel() {
  if (instance_ == nullptr) instance_ = this;
}

NativeAdPanel::~NativeAdPanel() {
  if (instance_ == this) instance_ = nullptr;
}

void NativeAdPanel::Awake() { gameObject()->SetActive(false); }

void NativeAdPanel::OnDestroy() {
  // Empties the native listener slot, so no callback stays registered for a destroyed panel.
  if (ads::AdProvider* provider = ads::AdProvider::Instance()) provider->SetListener(ads::AdFormat::Native, {});
}

void NativeAdPanel::ShowNativeAD() {
  // Set before the early return, so wantShown() reports the wish even when no request can be made.
  show_ = true;
  ads::AdProvider* provider = ads::AdProvider::Instance();
  ADUtility* facade = ADUtility::Instance();
  if (provider == nullptr || facade == nullptr) {
    engine::Log::Warning("NativeAdPanel: no ad provider or facade; the panel stays hidden");
    return;
  }
  // The answer comes frames later; the panel may be gone by then.
  provider->SetListener(ads::AdFormat::Native,
                        {[live = engine::Ref<NativeAdPanel>(this)](const ads::AdInfo& info) {
                           if (NativeAdPanel* self = live.Get()) self->OnLoaded(info);
                         },
                         [](const std::string&, const ads::AdError& error) {
                           engine::Log::Infof("Native advert failed to load: {0} ({1})", error.message, error.code);
                         }});
  provider->Load(facade->nativeAdUnitId);
}

void NativeAdPanel::OnLoaded(const ads::AdInfo& info) {
  advert_ = info;
  // By here the advert is stored; an unwanted one leaves the object inactive and is not tracked.
  if (!show_) return;
  gameObject()->SetActive(true);
  AnalyticsUtility::Track_Ads_Native();
}

void NativeAdPanel::HideNativeAD() {
  show_ = false;
  gameObject()->SetActive(false);
}

}  // namespace trilane
