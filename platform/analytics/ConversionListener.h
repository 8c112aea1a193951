#pragma once
// What the attribution service calls back with, on the main thread. The data are JSON objects as
// text; the names are the SDK's own, which the game's attribution object implements.
#include <string>

namespace analytics {

class ConversionListener {
 public:
  virtual ~ConversionListener() = default;
  // The install's conversion data, once per start of the SDK: a JSON object of string values
  // ("af_status": "Organic" or "Non-organic", ...) and the bool "is_first_launch".
  virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void onConversionDataFail(const std::string& error) = 0;
  // The app was opened through an attribution link. A desktop has no such links, so the
  // desktop service never calls these two.
  virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
  virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

}  // namespace analytics
