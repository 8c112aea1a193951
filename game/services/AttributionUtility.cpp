/*
 * Connects the attribution SDK to the game's analytics. Awake copies the settings into the fields,
 * and Start uses them to initialise the SDK, so the settings must be applied first. The object
 * registers itself as listener if conversion data are wanted, and the callbacks then log what
 * arrives and pass the status on as a user property. OnDestroy detaches it again, so that the SDK
 * keeps no pointer to a destroyed object.
 */
#include "game/services/AttributionUtility.h"

#include "game/services/AnalyticsUtility.h"
#include "game/services/GameServices.h"
#include "platform/analytics/AttributionService.h"
#include "platform/engine/Log.h"

namespace trilane {

namespace {

// The data as a map; nothing when they are not a JSON object (logged).
nlohmann::json ParseData(const std::string& data) {
  // The last argument turns exceptions off, so malformed text gives a discarded value, which the
  // next line tests for.
  nlohmann::json parsed = nlohmann::json::parse(data, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    engine::Log::Warning("Attribution data are not a JSON object: " + data);
    return nlohmann::json::object();
  }
  return parsed;
}

// Copies one setting if its type fits; a missing or mistyped one leaves the field's present value
// as the default. The branch is chosen at compile time because a string could not be assigned to a
// bool field.
template <typename T>
void Take(const nlohmann::json& section, const char* name, T& field) {
  auto it = section.find(name);
  if (it == section.end()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) {
      field = it->get<bool>();
      return;
    }
  } else {
    if (it->is_string()) {
      field = it->get<std::string>();
      return;
    }
  }
  engine::Log::Warning(std::string("AttributionUtility: the setting \"") + name + "\" has the wrong type and is ignored");
}

}  // namespace

void AttributionUtility::ApplySettings(const nlohmann::json& section) {
  if (!section.is_object()) return;
  Take(section, "devKey", devKey);
  Take(section, "appID", appID);
  Take(section, "UWPAppID", UWPAppID);
  Take(section, "isDebug", isDebug);
  Take(section, "getConversionData", getConversionData);
}

void AttributionUtility::Awake() {
  if (GameServices* services = GameServices::Instance()) ApplySettings(services->attributionSettings());
}

void AttributionUtility::Start() {
  analytics::AttributionService* sdk = analytics::AttributionService::Instance();
  if (sdk == nullptr) {
    engine::Log::Warning("AttributionUtility: no attribution service runs");
    return;
  }
  sdk->SetIsDebug(isDebug);
  // A null listener means no conversion callbacks are requested. The SDK is started only when its
  // initialisation succeeds.
  if (sdk->InitSdk(devKey, appID, getConversionData ? this : nullptr)) sdk->StartSdk();
}

void AttributionUtility::OnDestroy() {
  if (analytics::AttributionService* sdk = analytics::AttributionService::Instance()) sdk->DetachListener(this);
}

void AttributionUtility::onConversionDataSuccess(const std::string& conversionData) {
  engine::Log::Info("didReceiveConversionData " + conversionData);
  nlohmann::json data = ParseData(conversionData);
  auto status = data.find("af_status");
  if (status == data.end()) return;
  // A status that is not a string is sent as its JSON text, so the number 5 becomes "5". Without
  // the key, nothing is sent.
  AnalyticsUtility::UserSet_Latest_Source(status->is_string() ? status->get<std::string>() : status->dump());
}

void AttributionUtility::onConversionDataFail(const std::string& error) {
  engine::Log::Info("didReceiveConversionDataWithError " + error);
}

void AttributionUtility::onAppOpenAttribution(const std::string& attributionData) {
  engine::Log::Info("onAppOpenAttribution " + attributionData);
  // Called for its warning when the data are not a JSON object; no user property is set from them.
  ParseData(attributionData);
}

void AttributionUtility::onAppOpenAttributionFailure(const std::string& error) {
  engine::Log::Info("onAppOpenAttributionFailure " + error);
}

}  // namespace trilane
