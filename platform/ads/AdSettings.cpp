/*
 * Fills an AdSettings from one section of a JSON file and reports values that are not of their
 * expected form. Loading checks types and numeric ranges and stops at the first error. The forms
 * of the key and the unit ids are checked apart, by Problems, so a malformed id still loads and is
 * reported only when Problems is called. The readers at the top share one contract: an absent key
 * succeeds and leaves the field as it was.
 */
#include "platform/ads/AdSettings.h"

#include <nlohmann/json.hpp>

#include "platform/engine/BoundedRead.h"

namespace ads {

namespace {

bool ReadString(const nlohmann::json& j, const char* key, std::string& out, std::string& error) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_string()) {
    error = std::string("\"") + key + "\" is not a string";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool ReadFrames(const nlohmann::json& j, const char* key, int& out, std::string& error) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  // The range is tested as long long before the value is narrowed to int, so 4294967297 is refused
  // instead of wrapping round to 1. A count written as 2.0 is refused too, since it parses as a
  // float.
  if (!it->is_number_integer() || it->get<long long>() < 1 || it->get<long long>() > 600) {
    error = std::string("\"") + key + "\" is not a frame count from 1 to 600";
    return false;
  }
  out = it->get<int>();
  return true;
}

bool ReadNumber(const nlohmann::json& j, const char* key, double low, double high, double& out, std::string& error) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  // Integers pass as well as fractions. The range test is a negated "inside", so a NaN, for which
  // both comparisons are false, would be refused.
  if (!it->is_number() || !(it->get<double>() >= low && it->get<double>() <= high)) {
    error = std::string("\"") + key + "\" is not a number from " + std::to_string(low) + " to " + std::to_string(high);
    return false;
  }
  out = it->get<double>();
  return true;
}

// True for an empty string, so the callers check the length first.
bool AllOf(const std::string& s, bool (*ok)(char)) {
  for (char c : s)
    if (!ok(c)) return false;
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLowerHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); }
bool IsKeyChar(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
}

bool IsMediationUnit(const std::string& id) { return id.size() == 16 && AllOf(id, IsLowerHex); }

bool IsMobileUnit(const std::string& id) {
  static constexpr std::string_view kPrefix = "simads-pub-";
  // The whole length, 11 + 16 + 1 + 10 = 38, is checked first, so the fixed positions below exist:
  // digits at 11 to 26, the slash at 27, digits from 28 to the end.
  if (id.size() != kPrefix.size() + 16 + 1 + 10 || !id.starts_with(kPrefix)) return false;
  std::string publisher = id.substr(kPrefix.size(), 16);
  std::string unit = id.substr(kPrefix.size() + 17);
  return AllOf(publisher, IsDigit) && id[kPrefix.size() + 16] == '/' && AllOf(unit, IsDigit);
}

}  // namespace

bool AdSettings::LoadFile(const std::string& path, const std::string& section, AdSettings& out, std::string& error) {
  std::string text;
  engine::FileReadError readError;
  if (!engine::ReadFileBounded(path, engine::FileLimits::kSettings, text, readError)) {
    error = readError.message;
    return false;
  }
  // Parses without exceptions: a syntax error gives a discarded value, which the next check turns
  // into an error text.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = path + " is not a JSON object";
    return false;
  }
  auto it = root.find(section);
  if (it == root.end() || !it->is_object()) {
    error = path + " has no section \"" + section + "\"";
    return false;
  }
  // Works on a copy of the caller's values: absent keys keep them, and a failure half way leaves
  // `out` untouched.
  AdSettings read = out;
  const nlohmann::json& j = *it;
  // The chain stops at the first reader that fails, so `error` holds that reader's message when
  // the path is put before it.
  bool ok = ReadString(j, "sdkKey", read.sdkKey, error) && ReadString(j, "rewardedUnitId", read.rewardedUnitId, error) &&
            ReadString(j, "interstitialUnitId", read.interstitialUnitId, error) &&
            ReadString(j, "bannerUnitId", read.bannerUnitId, error) &&
            ReadString(j, "appOpenUnitId", read.appOpenUnitId, error) &&
            ReadString(j, "AD_UNIT_ID", read.appOpenAdUnitId, error) &&
            ReadString(j, "nativeAdUnitId", read.nativeAdUnitId, error) &&
            ReadString(j, "networkName", read.networkName, error) && ReadFrames(j, "initFrames", read.initFrames, error) &&
            ReadFrames(j, "loadFrames", read.loadFrames, error) &&
            ReadNumber(j, "rewardedSeconds", 0.1, 120, read.rewardedSeconds, error) &&
            ReadNumber(j, "interstitialSeconds", 0.1, 120, read.interstitialSeconds, error) &&
            ReadNumber(j, "impressionRevenue", 0, 100, read.impressionRevenue, error);
  if (!ok) {
    error = path + ": " + error;
    return false;
  }
  out = read;
  return true;
}

// Does not stop at the first bad value: up to seven lines come back, one for the key, four for the
// mediation ids and two for the mobile ones.
std::vector<std::string> AdSettings::Problems() const {
  std::vector<std::string> out;
  if (sdkKey.size() != 86 || !AllOf(sdkKey, IsKeyChar))
    out.push_back("sdkKey is not 86 letters, digits, '_' or '-'");
  const std::pair<const char*, const std::string*> mediation[] = {{"rewardedUnitId", &rewardedUnitId},
                                                                  {"interstitialUnitId", &interstitialUnitId},
                                                                  {"bannerUnitId", &bannerUnitId},
                                                                  {"appOpenUnitId", &appOpenUnitId}};
  for (const auto& [name, id] : mediation)
    if (!IsMediationUnit(*id)) out.push_back(std::string(name) + " is not 16 lower-case hex digits");
  const std::pair<const char*, const std::string*> mobile[] = {{"AD_UNIT_ID", &appOpenAdUnitId},
                                                               {"nativeAdUnitId", &nativeAdUnitId}};
  for (const auto& [name, id] : mobile)
    if (!IsMobileUnit(*id)) out.push_back(std::string(name) + " is not \"simads-pub-\", 16 digits, '/', 10 digits");
  return out;
}

}  // namespace ads
