#pragma once
// The desktop stand-in for the banner advert: a strip across the bottom of the screen in the
// banner's background colour showing a creative of a made-up advertiser (AdCreative): the "Ad"
// tag, a logo, the title, a line of copy and a call to action. Nothing on it names the placement
// or the ad unit (the provider logs them). Drawn over the game's panels, under a full-screen
// advert. It takes no touches (the real banner's taps leave the app).
// Lives on a root object "SimulatedBanner" of the scene that was active when it was shown; the
// provider shows it again in the new scene after a scene change. Main thread only.
#include <functional>
#include <string>

#include "platform/ads/AdCreative.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/render/Renderer.h"

namespace ads {

class SimulatedBanner : public engine::OverlayRenderer {
 public:
  // Height of the strip, pixels.
  static constexpr float kHeight = 90;

  // A new banner on a root of the active scene; null (logged) without one. `onGone` runs with the
  // banner when its object is destroyed, by the provider or with its scene; destruction is deferred
  // to the end of the frame, so a newer banner may be up by then.
  static SimulatedBanner* Open(const std::string& placement, const AdCreative& creative, engine::Color background,
                               std::function<void(SimulatedBanner*)> onGone);

  void OnDestroy() override;
  void Render(engine::DrawList& list) override;

  const std::string& placement() const { return placement_; }
  const AdCreative& creative() const { return creative_; }

 private:
  std::string placement_;
  AdCreative creative_;
  engine::Color background_;
  std::function<void(SimulatedBanner*)> onGone_;
};

}  // namespace ads
