#pragma once
// The desktop stand-in for a full-screen advert (rewarded video, interstitial or app-open): a
// creative of a made-up advertiser (AdCreative) over everything, with a countdown ring in the top
// right corner, a skip button in the top left and, for a video, how long until the reward. When the
// countdown has run out the close button takes the ring's place and starts taking taps; the skip
// button closes at any time and forfeits the reward. Time runs on unscaled frame time, since the
// game sets its time scale to 0 while an advert is in front. The overlay shows nothing of the
// placement or the ad unit (the provider logs them).
//
// Objects: a root "SimulatedAdOverlay" of the active scene with a Canvas (pixels), a full-screen
// "panel" image that catches every touch, and the buttons "closeButton" and "skipButton" (drawn
// images that take the taps), so that recorded input can tap them by path. They follow the
// buttons' rule (EventSystem::MayPress): a lane key, or a finger that went down before they were
// shown, does not take them. Main thread only.
#include <functional>
#include <string>

#include "platform/ads/AdCreative.h"
#include "platform/ads/AdTypes.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/render/Renderer.h"

namespace engine {
class GameObject;
}

namespace ads {

class SimulatedAdOverlay : public engine::OverlayRenderer {
 public:
  // Called once when the overlay closes, with whether the countdown ran to its end.
  using ClosedCallback = std::function<void(bool completed)>;

  // Opens an overlay showing `creative` on a new root of the active scene; null (logged) when there
  // is no active scene or the countdown is not a positive number of seconds. A rewarded video also
  // tells how long until the reward.
  static SimulatedAdOverlay* Open(AdFormat format, const AdCreative& creative, double countdownSeconds,
                                  ClosedCallback onClosed);

  void Update() override;
  void OnDestroy() override;
  void Render(engine::DrawList& list) override;

  // Closes now: completed only when the countdown has run out. What the close button does once it
  // is enabled, and what the skip button does at any time.
  void Close();

  double remainingSeconds() const;
  bool countdownDone() const { return elapsed_ >= countdown_; }
  bool isClosed() const { return closed_; }
  engine::GameObject* closeButton() const { return closeButton_; }
  engine::GameObject* skipButton() const { return skipButton_; }
  const AdCreative& creative() const { return creative_; }

 private:
  void Finish();
  void RenderCreative(engine::DrawList& list, float w, float h) const;
  void RenderControls(engine::DrawList& list, float w, float h) const;

  AdFormat format_ = AdFormat::Interstitial;
  AdCreative creative_;
  double countdown_ = 0;  // seconds
  double elapsed_ = 0;    // unscaled seconds since opening
  bool closed_ = false;
  ClosedCallback onClosed_;
  engine::GameObject* closeButton_ = nullptr;
  engine::GameObject* skipButton_ = nullptr;
};

}  // namespace ads
