/*
 * Builds the desktop services in dependency order and reads two sections of one settings file for
 * them. The log comes first because the analytics, attribution and crash reporting services are
 * handed a reference to it. An unusable option or settings file is logged and construction carries
 * on, so the game still starts.
 */
#include "game/services/GameServices.h"

#include <charconv>
#include <filesystem>

#include "game/services/AnalyticsUtility.h"
#include "platform/engine/BoundedRead.h"
#include "platform/engine/Log.h"

namespace trilane {

namespace {

constexpr const char* kSettingsFile = "AdSettings.json";

nlohmann::json ReadAttributionSection(const std::string& path) {
  std::string text;
  engine::FileReadError readError;
  if (!engine::ReadFileBounded(path, engine::FileLimits::kSettings, text, readError)) {
    engine::Log::Warning(readError.message + "; attribution stays off");
    return nlohmann::json::object();
  }
  // The false turns exceptions off: malformed text gives a discarded value, for which is_object()
  // is false, so it ends in the warning below.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_object()) {
    auto it = root.find("AttributionUtility");
    if (it != root.end() && it->is_object()) return *it;
  }
  engine::Log::Warning(path + " has no \"AttributionUtility\" section; attribution stays off");
  return nlohmann::json::object();
}

}  // namespace

std::optional<int> GameServices::ParseNotificationId(const std::string& text, std::string& error) {
  int id = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  // from_chars stops at the first character it cannot use, so the end check refuses "12a", where
  // it read 12 and stopped at the a. A leading space or plus sign and a value too large for int
  // are refused through ec.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    error = "\"" + text + "\" is not a notification id";
    return std::nullopt;
  }
  return id;
}

GameServices::GameServices(const Options& options) {
  if (instance_ != nullptr) engine::Log::Error("A second set of game services was made; the newest one is used");
  instance_ = this;

  log_ = std::make_unique<analytics::AnalyticsLog>(options.dataDir,
                                                   analytics::AnalyticsLog::Options{options.analyticsMaxBytes});
  analytics_ = std::make_unique<analytics::AnalyticsService>(*log_);
  attribution_ = std::make_unique<analytics::AttributionService>(*log_, options.dataDir);
  crashReporter_ = std::make_unique<analytics::CrashReporter>(*log_);
  // Comes after the analytics service is made, since the facade reaches it through its Instance().
  AnalyticsUtility::RegisterDynamicSuperProperties();

  std::optional<int> opened;
  if (!options.openedFromNotification.empty()) {
    std::string error;
    opened = ParseNotificationId(options.openedFromNotification, error);
    if (!opened) engine::Log::Warning("--opened-from-notification: " + error + "; starting as an ordinary launch");
  }
  notifications_ = std::make_unique<notifications::NotificationService>(options.dataDir, opened);
  haptics_ = std::make_unique<haptics::DesktopHaptics>(
      options.recordHaptics ? (std::filesystem::path(options.dataDir) / "haptics.jsonl").string() : std::string());

  ads::FillMode fill = ads::FillMode::Fill;
  // Empty text skips the parse and keeps Fill without a warning.
  if (!options.ads.empty() && !ads::ParseFillMode(options.ads, fill))
    engine::Log::Warning("--ads \"" + options.ads + "\" is not fill, nofill or fail; adverts fill");
  const std::string settingsPath = (std::filesystem::path(options.contentDir) / kSettingsFile).string();
  ads::AdSettings settings;
  std::string error;
  if (!ads::AdSettings::LoadFile(settingsPath, "ADUtility", settings, error))
    engine::Log::Error("Ad settings: " + error + "; the ad SDKs run without a key or units");
  adProvider_ = std::make_unique<ads::AdProvider>(settings, fill);
  attributionSettings_ = ReadAttributionSection(settingsPath);
}

// The members go in reverse order: every service before the log they write to.
GameServices::~GameServices() {
  // A newer set may have taken the pointer, and destroying the older one must not clear it.
  if (instance_ == this) instance_ = nullptr;
}

}  // namespace trilane
