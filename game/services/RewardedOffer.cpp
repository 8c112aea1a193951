/*
 * Hands a placement and its callbacks, already bound to the panel by Play, to the advert
 * controller.
 */
#include "game/services/RewardedOffer.h"

#include "game/services/AdvertisingVideoController.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"

namespace trilane {

void RewardedOffer::PlayBound(const Placement& placement, std::function<void()> success, std::function<void()> failure,
                              std::function<void()> shown, std::function<void()> closed,
                              std::function<void()> showFailed) {
  AdvertisingVideoController* ads = AdvertisingVideoController::Instance();
  if (!ads) {
    engine::Log::Warning(
        engine::Format("{0}: no advert controller; no video {1}", placement.owner, placement.reward));
    // Bound callbacks are empty where the panel gave no answer, and calling an empty std::function
    // throws.
    if (failure) failure();
    return;
  }
  // The placement goes in first because PlayAdvertising may answer at once.
  ads->PlayAdvertisingDataTrack(placement.adsType, placement.musicPath, SceneType::Internal);
  ads->PlayAdvertising(placement.scene, std::move(success), std::move(failure), std::move(shown), std::move(closed),
                       std::move(showFailed));
}

}  // namespace trilane
