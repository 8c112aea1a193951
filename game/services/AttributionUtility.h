#pragma once
// Starts the attribution service when its object first runs and receives the install's conversion
// data, whose "af_status" becomes the user property "Latest_Source". Its settings come with the
// scene (ApplySettings; GameServices hands over the "AttributionUtility" section of
// content/AdSettings.json when the object wakes).
#include <string>

#include <nlohmann/json.hpp>

#include "platform/analytics/ConversionListener.h"
#include "platform/engine/core/Behaviour.h"

namespace trilane {

class AttributionUtility : public engine::Behaviour, public analytics::ConversionListener {
 public:
  std::string devKey;
  std::string appID;
  std::string UWPAppID;  // not used on this platform
  bool isDebug = false;
  bool getConversionData = false;  // when true, this object receives the conversion callbacks

  // Takes the fields the section names; a field of the wrong type is logged and left as it is.
  void ApplySettings(const nlohmann::json& section);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void onConversionDataSuccess(const std::string& conversionData) override;
  void onConversionDataFail(const std::string& error) override;
  void onAppOpenAttribution(const std::string& attributionData) override;
  void onAppOpenAttributionFailure(const std::string& error) override;
};

}  // namespace trilane
