#pragma once
// The attribution SDK of the desktop. Events, the customer user id and each start are written to
// analytics.jsonl; the developer key and app id are checked but never written.
//
// Conversion data: an install's attribution is kept in "attribution.json" in the data folder.
// The first start of an install writes an organic attribution there; every start then delivers
// that file's object, with "is_first_launch" true on the first start only, to the conversion
// listener two frames later. A developer edits the file to play a non-organic install; a file
// that does not parse is reported through onConversionDataFail and left as it is.
//
// Events sent before the start are held and written when the SDK starts, in order.
//
// One service at a time: the constructor sets Instance(), the destructor clears it. Main thread
// only; the log must outlive the service, and a listener must be detached before it is destroyed.
#include <map>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsLog.h"
#include "platform/analytics/CallbackQueue.h"
#include "platform/analytics/ConversionListener.h"

namespace analytics {

class AttributionService {
 public:
  static constexpr int kConversionFrames = 2;

  AttributionService(AnalyticsLog& log, const std::string& folder);
  ~AttributionService();
  AttributionService(const AttributionService&) = delete;
  AttributionService& operator=(const AttributionService&) = delete;

  static AttributionService* Instance() { return instance_; }

  // Debug mode: every call is also described in the engine's log.
  void SetIsDebug(bool on);
  // False (logged) when the key or the app id is empty; the SDK then cannot start. A null
  // listener receives nothing.
  bool InitSdk(const std::string& devKey, const std::string& appId, ConversionListener* listener);
  // False when InitSdk has not succeeded; a second start does nothing more.
  bool StartSdk();
  void DetachListener(ConversionListener* listener);

  void SetCustomerUserId(const std::string& id);
  // An event without values is an empty map.
  void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values);

  bool IsStarted() const { return started_; }
  std::string ConversionFilePath() const;

 private:
  void WriteEvent(const std::string& eventName, const std::map<std::string, std::string>& values);
  void DeliverConversionData();
  // The stored attribution, written on first use; false with `error` when the file is unreadable.
  bool ReadConversionData(nlohmann::ordered_json& data, bool& firstLaunch, std::string& error);

  inline static AttributionService* instance_ = nullptr;

  AnalyticsLog& log_;
  std::string folder_;
  CallbackQueue callbacks_;
  ConversionListener* listener_ = nullptr;
  bool debug_ = false;
  bool initialised_ = false;
  bool started_ = false;
  struct HeldEvent {
    std::string name;
    std::map<std::string, std::string> values;
  };
  std::vector<HeldEvent> held_;
};

}  // namespace analytics
