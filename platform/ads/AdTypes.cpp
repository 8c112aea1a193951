/*
 * Gives each advert format a fixed lower-case name, with "unknown" for a value outside the
 * enumerators.
 */
#include "platform/ads/AdTypes.h"

namespace ads {

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Banner: return "banner";
    case AdFormat::AppOpen: return "app-open";
    case AdFormat::Native: return "native";
  }
  return "unknown";
}

}  // namespace ads
