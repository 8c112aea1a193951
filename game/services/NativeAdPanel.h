#pragma once
// The native advert of the results screen: a panel that asks the mobile ads SDK for one native
// advert and shows itself once it has arrived, as long as the results screen still wants it.
// The simulated SDK's native adverts carry no picture, so the panel keeps the image it was built
// with (its child "image", if any) as the advert's main image.
//
// A behaviour on the panel's object, which is hidden at creation; Instance() is the first one
// created. Main thread only; the advert arrives on a later frame.
#include <optional>

#include "platform/ads/AdTypes.h"
#include "platform/engine/core/Behaviour.h"

namespace trilane {

class NativeAdPanel : public engine::Behaviour {
 public:
  NativeAdPanel();
  ~NativeAdPanel() override;
  static NativeAdPanel* Instance() { return instance_; }

  void Awake() override;
  void OnDestroy() override;

  // The results screen opened: request one native advert and show the panel when it arrives.
  void ShowNativeAD();
  // The results screen closed or the song offer replaced it: hide the panel; a late advert is
  // held but not shown.
  void HideNativeAD();

  bool wantShown() const { return show_; }
  const std::optional<ads::AdInfo>& advert() const { return advert_; }

 private:
  void OnLoaded(const ads::AdInfo& info);

  bool show_ = false;
  std::optional<ads::AdInfo> advert_;
  static inline NativeAdPanel* instance_ = nullptr;
};

}  // namespace trilane
