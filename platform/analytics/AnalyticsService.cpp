/*
 * Shapes events, profile updates and automatic app events into records and hands them to the log.
 * Track and the automatic events share WriteEvent, which adds the provider's super properties;
 * profile updates go without them. The automatic events hang on one foreground flag and a start
 * time: EnableAutoTrack sets them first, then the background and foreground calls alternate, and
 * repeated calls of the same kind are ignored.
 */
#include "platform/analytics/AnalyticsService.h"

#include <sys/utsname.h>

#include "platform/analytics/AutoTrackBehaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"

namespace analytics {

namespace {

// Gives 0 with no engine running, so durations measured then come out as 0 rather than failing.
double UnscaledNow() {
  engine::Engine* e = engine::Engine::Instance();
  return e != nullptr ? e->time().unscaledTime : 0.0;
}

}  // namespace

AnalyticsService::AnalyticsService(AnalyticsLog& log) : log_(log) {
  if (instance_ != nullptr) engine::Log::Error("A second analytics service was created; the newest one is used");
  instance_ = this;
  struct utsname names {};
  if (uname(&names) == 0) {
    deviceModel_ = std::string("Desktop ") + names.machine;
    osVersion_ = std::string(names.sysname) + " " + names.release;
  } else {
    deviceModel_ = "Desktop";
    osVersion_ = "unknown";
  }
}

AnalyticsService::~AnalyticsService() {
  // An older service destroyed after a newer one was made must not clear the newer one's pointer.
  if (instance_ == this) instance_ = nullptr;
}

bool AnalyticsService::Track(std::string_view eventName, const Properties& properties) {
  if (eventName.empty()) {
    engine::Log::Error("Analytics: an event without a name was not tracked");
    return false;
  }
  return WriteEvent("track", eventName, properties);
}

// Values and their type names are written as two parallel objects, for the event's own properties
// and again for the super properties. The "super" fields are left out entirely when there is no
// provider or when the provider itself is tracking.
bool AnalyticsService::WriteEvent(const char* kind, std::string_view eventName, const Properties& properties) {
  nlohmann::ordered_json record;
  record["kind"] = kind;
  record["event"] = eventName;
  record["properties"] = properties.ValuesJson();
  record["types"] = properties.TypesJson();
  // A provider that tracks an event of its own gets no super properties on that one, instead of
  // recursing without end.
  if (superProvider_ && !askingProvider_) {
    askingProvider_ = true;
    Properties super = superProvider_();
    askingProvider_ = false;
    record["super"] = super.ValuesJson();
    record["super_types"] = super.TypesJson();
  }
  return log_.Append(record);
}

bool AnalyticsService::WriteProfile(const char* kind, const Properties& properties) {
  nlohmann::ordered_json record;
  record["kind"] = kind;
  record["properties"] = properties.ValuesJson();
  record["types"] = properties.TypesJson();
  return log_.Append(record);
}

bool AnalyticsService::UserSet(const Properties& properties) { return WriteProfile("user_set", properties); }

bool AnalyticsService::UserSetOnce(const Properties& properties) {
  return WriteProfile("user_set_once", properties);
}

bool AnalyticsService::UserAdd(const Properties& properties) {
  // Every value is checked before anything is written, so one non-numeric property refuses the
  // whole update instead of adding part of it.
  for (const auto& [name, value] : properties) {
    if (!value.IsNumber()) {
      engine::Log::Error(engine::Format("Analytics: user add of \"{0}\" needs a number, got a {1}; nothing was added",
                                        name, PropertyValue::TypeName(value.type())));
      return false;
    }
  }
  return WriteProfile("user_add", properties);
}

bool AnalyticsService::UserUnset(std::string_view propertyName) {
  nlohmann::ordered_json record;
  record["kind"] = "user_unset";
  record["property"] = propertyName;
  return log_.Append(record);
}

void AnalyticsService::SetDynamicSuperProperties(SuperPropertiesProvider provider) {
  superProvider_ = std::move(provider);
  Properties current;
  if (superProvider_) {
    // The same guard as in WriteEvent: an event the provider tracks while being asked here does
    // not call it again. With an empty provider the record is still written, with an empty map, so
    // the log shows the removal.
    askingProvider_ = true;
    current = superProvider_();
    askingProvider_ = false;
  }
  nlohmann::ordered_json record;
  record["kind"] = "super_properties";
  record["properties"] = current.ValuesJson();
  record["types"] = current.TypesJson();
  log_.Append(record);
}

void AnalyticsService::EnableAutoTrack(AutoTrackEvents events) {
  // Taken before the flags are merged, since afterwards a first request for app_start could not be
  // told from a repeated one. A second call with appStart therefore writes no second app_start.
  const bool startNow = events.appStart && !autoTrack_.appStart;
  autoTrack_.appInstall |= events.appInstall;
  autoTrack_.appStart |= events.appStart;
  autoTrack_.appEnd |= events.appEnd;
  if (events.appInstall && log_.installId().createdNow()) WriteEvent("auto_track", "app_install", {});
  // The clock starts even when only some events are chosen, so an appEnd enabled by a later call
  // still counts from the first one.
  if (!inForeground_) {
    inForeground_ = true;
    foregroundSince_ = UnscaledNow();
  }
  if (startNow) WriteEvent("auto_track", "app_start", {{"resume", false}});
  // Only app_start and app_end need to follow the app's life; app_install alone adds no object.
  if ((autoTrack_.appStart || autoTrack_.appEnd) && !autoTrackObjectAdded_) AddAutoTrackObject();
}

void AnalyticsService::AddAutoTrackObject() {
  engine::Engine* e = engine::Engine::Instance();
  if (e == nullptr) return;
  engine::Scene* scene = nullptr;
  // Takes the first loaded scene with build index 0, and falls back to the active scene when there
  // is none.
  for (int i = 0; i < e->scenes().sceneCount() && scene == nullptr; ++i)
    if (e->scenes().GetSceneAt(i)->buildIndex() == 0) scene = e->scenes().GetSceneAt(i);
  if (scene == nullptr) scene = e->scenes().activeScene();
  if (scene == nullptr) {
    engine::Log::Warning("Analytics: no scene is loaded; the automatic app events cannot follow the app");
    return;
  }
  scene->CreateObject("AnalyticsAutoTrack")->AddComponent<AutoTrackBehaviour>();
  // Set only once the object exists, so after a return without an engine or scene the next
  // EnableAutoTrack tries again.
  autoTrackObjectAdded_ = true;
}

void AnalyticsService::OnAppBackground() {
  // A pause followed by a quit gives one app_end, because the second call finds the flag already
  // down. Coming to the front at 12.5 and leaving at 72.5 gives a duration of 60.
  if (!inForeground_) return;
  inForeground_ = false;
  if (autoTrack_.appEnd)
    WriteEvent("auto_track", "app_end", {{"duration", static_cast<float>(UnscaledNow() - foregroundSince_)}});
}

void AnalyticsService::OnAppForeground() {
  if (inForeground_) return;
  inForeground_ = true;
  foregroundSince_ = UnscaledNow();
  if (autoTrack_.appStart) WriteEvent("auto_track", "app_start", {{"resume", true}});
}

bool AnalyticsService::Flush() { return log_.Sync(); }

}  // namespace analytics
