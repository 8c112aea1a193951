/*
 * Writes attribution events to the log and delivers the install's conversion data to a listener.
 * The calls go in order: InitSdk checks the configuration, StartSdk writes the start record,
 * releases held events and queues the delivery. SendEvent may come earlier, since it holds events
 * until the start. The delivery reads the stored file, or creates it on the first run, and reports
 * either the data or an error to the listener.
 */
#include "platform/analytics/AttributionService.h"

#include <filesystem>
#include <fstream>

#include "platform/engine/BoundedRead.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace analytics {

namespace fs = std::filesystem;

AttributionService::AttributionService(AnalyticsLog& log, const std::string& folder)
    : log_(log), folder_(folder) {
  if (instance_ != nullptr) engine::Log::Error("A second attribution service was created; the newest one is used");
  instance_ = this;
}

AttributionService::~AttributionService() {
  // Leaves the pointer alone when a newer service has taken it over.
  if (instance_ == this) instance_ = nullptr;
}

std::string AttributionService::ConversionFilePath() const {
  return (fs::path(folder_) / "attribution.json").string();
}

void AttributionService::SetIsDebug(bool on) {
  debug_ = on;
  if (debug_) engine::Log::Info("Attribution: debug mode on");
}

bool AttributionService::InitSdk(const std::string& devKey, const std::string& appId, ConversionListener* listener) {
  if (devKey.empty() || appId.empty()) {
    engine::Log::Error("Attribution: the developer key or the app id is not configured; the SDK stays off");
    return false;
  }
  initialised_ = true;
  listener_ = listener;
  if (debug_)
    engine::Log::Infof("Attribution: initialised for app {0}, conversion listener {1}", appId, listener != nullptr);
  return true;
}

bool AttributionService::StartSdk() {
  if (!initialised_) {
    engine::Log::Error("Attribution: start before a successful initialisation; nothing is sent");
    return false;
  }
  if (started_) return true;
  // Set before anything is written, so a repeated start neither logs a second start record nor
  // queues a second delivery.
  started_ = true;
  nlohmann::ordered_json record;
  record["kind"] = "attribution_start";
  record["debug"] = debug_;
  record["conversion_listener"] = listener_ != nullptr;
  log_.Append(record);
  // Held events follow the start record in the order they were sent. They go straight to
  // WriteEvent, as SendEvent's checks were passed when they were held.
  for (const HeldEvent& e : held_) WriteEvent(e.name, e.values);
  held_.clear();
  if (debug_) engine::Log::Info("Attribution: started");
  if (listener_ != nullptr) callbacks_.Post(kConversionFrames, [this] { DeliverConversionData(); });
  return true;
}

void AttributionService::DetachListener(ConversionListener* listener) {
  // Only the current listener is detached, so a late call from a replaced one does not silence its
  // successor. A delivery already queued then finds null and does nothing.
  if (listener_ == listener) listener_ = nullptr;
}

// Written at once, even before the start; unlike events, the id is not held.
void AttributionService::SetCustomerUserId(const std::string& id) {
  nlohmann::ordered_json record;
  record["kind"] = "attribution_customer_user_id";
  record["customer_user_id"] = id;
  log_.Append(record);
  if (debug_) engine::Log::Infof("Attribution: customer user id {0}", id);
}

void AttributionService::SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values) {
  if (eventName.empty()) {
    engine::Log::Error("Attribution: an event without a name was not sent");
    return;
  }
  if (!started_) {
    held_.push_back({eventName, values});
    return;
  }
  WriteEvent(eventName, values);
}

void AttributionService::WriteEvent(const std::string& eventName, const std::map<std::string, std::string>& values) {
  nlohmann::ordered_json record;
  record["kind"] = "attribution_event";
  record["event"] = eventName;
  record["values"] = nlohmann::ordered_json::object();
  for (const auto& [k, v] : values) record["values"][k] = v;
  log_.Append(record);
  if (debug_) engine::Log::Infof("Attribution: event {0}", eventName);
}

// There are three outcomes: a valid file is returned as it is, a missing one is created as an
// organic install, and anything else is an error that leaves the file alone.
bool AttributionService::ReadConversionData(nlohmann::ordered_json& data, bool& firstLaunch, std::string& error) {
  const fs::path path = ConversionFilePath();
  std::error_code ec;
  std::string text;
  engine::FileReadError readError;
  if (engine::ReadFileBounded(path, engine::FileLimits::kRecord, text, readError)) {
    // With exceptions turned off, a syntax error yields a discarded value, which the next check
    // catches together with valid JSON that is not an object.
    data = nlohmann::ordered_json::parse(text, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
      error = "the conversion data in " + path.string() + " is not a JSON object";
      return false;
    }
    firstLaunch = false;
    return true;
  }
  // Only a missing file means a first launch. Treating other read failures that way would
  // overwrite an attribution that exists but could not be read.
  if (readError.failure != engine::ReadFailure::Missing) {
    error = "the conversion data cannot be read: " + readError.message;
    return false;
  }
  data = nlohmann::ordered_json::object();
  data["af_status"] = "Organic";
  data["af_message"] = "organic install";
  if (engine::Engine* e = engine::Engine::Instance()) data["install_time"] = e->clock().Now().ToIso();
  firstLaunch = true;
  // Written beside the target and renamed over it, so a write cut short never leaves half an
  // object under the real name.
  fs::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << data.dump(2) << "\n";
    out.flush();
    if (!out) ec = std::make_error_code(std::errc::io_error);
  }
  if (!ec) fs::rename(temp, path, ec);
  // Failing to store is not an error for the caller: the data in memory is complete and is still
  // delivered.
  if (ec) {
    fs::remove(temp, ec);
    engine::Log::Warning("Attribution: cannot keep the install's attribution in " + path.string() +
                         "; the next start counts as a first launch again");
  }
  return true;
}

void AttributionService::DeliverConversionData() {
  // Checked again here because the listener may have been detached during the frames of waiting.
  if (listener_ == nullptr) return;
  nlohmann::ordered_json data;
  bool firstLaunch = false;
  std::string error;
  if (!ReadConversionData(data, firstLaunch, error)) {
    engine::Log::Warning("Attribution: " + error);
    listener_->onConversionDataFail(error);
    return;
  }
  // Added after reading, so the flag is never stored, and a value edited into the file is
  // overridden.
  data["is_first_launch"] = firstLaunch;
  nlohmann::ordered_json record;
  record["kind"] = "attribution_conversion";
  auto status = data.find("af_status");
  // The file can be edited by hand, so a missing or non-string status is logged as an empty string
  // instead of throwing.
  record["af_status"] = status != data.end() && status->is_string() ? status->get<std::string>() : std::string();
  record["is_first_launch"] = firstLaunch;
  log_.Append(record);
  listener_->onConversionDataSuccess(data.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace analytics
