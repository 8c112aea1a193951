#pragma once
// The analytics SDK of the desktop: events with properties, user-profile updates, dynamic super
// properties and the SDK's own automatic app events, each written as one record of
// analytics.jsonl (see AnalyticsLog and docs/analytics-log.md).
//
// Dynamic super properties: the provider given to SetDynamicSuperProperties is asked for its map
// on every event, and the map goes with the event as "super". Registering a provider also writes
// its current map as a "super_properties" record, so the log shows every change the game
// registers.
//
// One service at a time: the constructor sets Instance(), the destructor clears it. Main thread
// only; the log must outlive the service.
#include <functional>
#include <string>
#include <string_view>

#include "platform/analytics/AnalyticsLog.h"
#include "platform/analytics/Properties.h"

namespace analytics {

// Which of the SDK's own app events it tracks once EnableAutoTrack is called.
struct AutoTrackEvents {
  bool appInstall = false;  // "app_install", once: the first run of this install
  bool appStart = false;    // "app_start": when enabled, and on every return to the foreground
  bool appEnd = false;      // "app_end" with "duration" (seconds in front): on pause and quit

  static AutoTrackEvents All() { return {true, true, true}; }
};

class AnalyticsService {
 public:
  using SuperPropertiesProvider = std::function<Properties()>;

  explicit AnalyticsService(AnalyticsLog& log);
  ~AnalyticsService();
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  static AnalyticsService* Instance() { return instance_; }

  // False (with a log line) for an empty event name, or when the record could not be written.
  bool Track(std::string_view eventName, const Properties& properties);
  // Profile updates: set replaces, set-once only sets what is not set yet (the backend decides),
  // add adds to numeric properties (a non-numeric value is refused with a log line), unset
  // removes one property.
  bool UserSet(const Properties& properties);
  bool UserSetOnce(const Properties& properties);
  bool UserAdd(const Properties& properties);
  bool UserUnset(std::string_view propertyName);

  // Replaces the provider (an empty function removes it) and records its current map.
  void SetDynamicSuperProperties(SuperPropertiesProvider provider);

  // Starts the chosen automatic events (later calls add to the choice). App life comes from an
  // object "AnalyticsAutoTrack" that this call adds to the boot scene (or, with none loaded, to
  // the active scene); with no engine running only "app_install" and "app_start" are written.
  void EnableAutoTrack(AutoTrackEvents events);
  // Called by that object: the application left the foreground / came back.
  void OnAppBackground();
  void OnAppForeground();

  // Pushes pending records to the disk at once; true when they are there.
  bool Flush();

  // What the SDK reports of the device: the install id, the model ("Desktop x86_64") and the
  // operating system ("Linux 6.1.0-18-amd64").
  const std::string& DistinctId() const { return log_.installId().value(); }
  const std::string& DeviceModel() const { return deviceModel_; }
  const std::string& OsVersion() const { return osVersion_; }

 private:
  bool WriteProfile(const char* kind, const Properties& properties);
  // An event record ("track" or "auto_track") with the provider's super properties.
  bool WriteEvent(const char* kind, std::string_view eventName, const Properties& properties);
  void AddAutoTrackObject();

  inline static AnalyticsService* instance_ = nullptr;

  AnalyticsLog& log_;
  SuperPropertiesProvider superProvider_;
  bool askingProvider_ = false;
  AutoTrackEvents autoTrack_;
  bool autoTrackObjectAdded_ = false;
  bool inForeground_ = false;
  double foregroundSince_ = 0;  // engine unscaled time of the last app_start
  std::string deviceModel_;
  std::string osVersion_;
};

}  // namespace analytics
