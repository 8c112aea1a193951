#pragma once
// The callbacks of one ad format, registered with the provider. Every callback runs on the main
// thread during a frame's PreUpdate phase, never inside the call that caused it. Empty functions
// are skipped.
#include <functional>
#include <string>

#include "platform/ads/AdTypes.h"

namespace ads {

struct AdListener {
  std::function<void(const AdInfo&)> onLoaded;
  std::function<void(const std::string& unitId, const AdError&)> onLoadFailed;
};

// The show callbacks of a full-screen format (rewarded, interstitial), with the same threading.
// Displayed comes the frame after the show, with the paid impression (revenue in US dollars);
// hidden comes after the player closed it, the reward (rewarded only) just before hidden and only
// when the advert was watched to its end.
struct ShowListener {
  std::function<void(const AdInfo&)> onDisplayed;
  std::function<void(const AdInfo&, const AdError&)> onDisplayFailed;
  std::function<void(const AdInfo&)> onHidden;
  std::function<void(const AdInfo&)> onRewarded;
  std::function<void(const AdInfo&, double revenue)> onRevenuePaid;
};

}  // namespace ads
