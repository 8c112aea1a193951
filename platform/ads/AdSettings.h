#pragma once
// The settings of the two ad SDKs: the mediation SDK's key and unit ids (rewarded video,
// interstitial, banner, and an app-open unit the game does not use) and the mobile ads SDK's
// app-open and native unit ids, plus the simulated network's timing. They come from a settings
// file (content/AdSettings.json, section "ADUtility", keys named as the fields below, the
// mobile ads app-open unit as "AD_UNIT_ID"); nothing of them is written in the code.
#include <string>
#include <vector>

namespace ads {

struct AdSettings {
  std::string sdkKey;              // mediation SDK key: 86 of A-Z a-z 0-9 _ -
  std::string rewardedUnitId;      // mediation unit ids: 16 lower-case hex digits
  std::string interstitialUnitId;
  std::string bannerUnitId;
  std::string appOpenUnitId;
  std::string appOpenAdUnitId;     // mobile ads SDK: "simads-pub-" + 16 digits + "/" + 10 digits
  std::string nativeAdUnitId;
  std::string networkName = "SimulatedNetwork";  // the ad network named in ad information
  int initFrames = 2;  // frames from an SDK's initialisation to its completion callback
  int loadFrames = 3;  // frames from a load request to its answer
  double rewardedSeconds = 15;      // countdown of a rewarded video before it can be closed (0.1..120)
  double interstitialSeconds = 5;   // the same for an interstitial and the app-open advert
  double impressionRevenue = 0.01;  // US dollars reported for each paid impression (0..100)

  // Reads the object `section` of a JSON file. Unknown keys are ignored; a key of the wrong type
  // is an error. False with `error` when the file is missing, does not parse or lacks the
  // section; `out` is then left as it was.
  static bool LoadFile(const std::string& path, const std::string& section, AdSettings& out, std::string& error);
  // One line for each value not of its form (an empty key or id included). The SDKs still run
  // with such values; a real SDK would refuse them.
  std::vector<std::string> Problems() const;
};

}  // namespace ads
