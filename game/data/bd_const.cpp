/*
 * Fills the static constants from JSON text. Init hands the loaded text to Apply, which walks the
 * list from Fields, looks up each name in the object and lets std::visit choose the Assign
 * overload for the field's type. An Assign that fails leaves its field untouched, and the walk
 * goes on to the next one.
 */
#include "game/data/bd_const.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "game/data/ConfigLoader.h"
#include "game/data/JsonFields.h"
#include "platform/engine/Log.h"

namespace trilane {

namespace {

using Target = std::variant<int32_t*, float*, std::vector<int32_t>*, bool*>;

// Ties a JSON member name to the static field it fills. A field without an entry in Fields is
// never loaded, and a new field type needs both a place in Target and an Assign overload.
struct FieldRef {
  const char* name;
  Target target;
};

// The public fields, in declaration order: the order of the walk.
std::vector<FieldRef> Fields() {
  return {
      {"id", &bd_const::id},
      {"NextPriority", &bd_const::NextPriority},
      {"ConverCoinsPercent", &bd_const::ConverCoinsPercent},
      {"ConverTimeForward", &bd_const::ConverTimeForward},
      {"InputScale", &bd_const::InputScale},
      {"SlideSpeed", &bd_const::SlideSpeed},
      {"ScoreSingle", &bd_const::ScoreSingle},
      {"IntHP", &bd_const::IntHP},
      {"ReviveHP", &bd_const::ReviveHP},
      {"InvincibleTime", &bd_const::InvincibleTime},
      {"CameraDamp", &bd_const::CameraDamp},
      {"hasInit", &bd_const::hasInit},
  };
}

std::string Trim(const std::string& s) {
  // For blank text both searches find nothing, and the check on `b` keeps substr from being called
  // with npos, which would throw.
  size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// A scalar JSON value as a double: numbers, true/false, and strings that hold exactly one number.
bool ScalarNumber(const nlohmann::json& v, bool integerText, double& out) {
  if (v.is_number()) {
    out = v.get<double>();
    return std::isfinite(out);
  }
  if (v.is_boolean()) {
    out = v.get<bool>() ? 1 : 0;
    return true;
  }
  if (!v.is_string()) return false;
  std::string s = Trim(v.get<std::string>());
  // from_chars does not accept a leading plus, so it is removed to let "+5" read as 5.
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  const char* end = s.data() + s.size();
  // Text for an integer field must be whole: "3.7" stops at the point, `p` falls short of `end`
  // and it is refused. The JSON number 3.7 takes the branch at the top instead and is rounded to 4
  // by Assign.
  if (integerText) {
    long long n = 0;
    auto [p, ec] = std::from_chars(s.data(), end, n);
    out = double(n);
    return !s.empty() && ec == std::errc() && p == end;
  }
  auto [p, ec] = std::from_chars(s.data(), end, out);
  // from_chars also reads "inf" and "nan", hence the finite check.
  return !s.empty() && ec == std::errc() && p == end && std::isfinite(out);
}

bool Assign(int32_t* field, const nlohmann::json& v) {
  if (v.is_array() || v.is_object()) return false;
  double d = 0;
  if (!ScalarNumber(v, true, d)) return false;
  d = std::nearbyint(d);  // to the nearest integer, ties to even
  // Checked before the cast, because converting an out-of-range double to an integer is undefined.
  // Both limits are exact as doubles.
  if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max()) return false;
  *field = static_cast<int32_t>(d);
  return true;
}

bool Assign(float* field, const nlohmann::json& v) {
  if (v.is_array() || v.is_object()) return false;
  double d = 0;
  // The size is tested while still a double, so 1e39 is refused instead of being narrowed to a
  // float that cannot hold it.
  if (!ScalarNumber(v, false, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  *field = static_cast<float>(d);
  return true;
}

bool Assign(std::vector<int32_t>* field, const nlohmann::json& v) {
  if (!v.is_array()) return false;
  // Collected aside, so one bad element leaves the field's old list whole. Elements are not
  // converted as single values are: 2.0, true or "2" refuses the entire array.
  std::vector<int32_t> values;
  for (const auto& e : v) {
    bool whole = e.is_number_integer() || e.is_number_unsigned();
    if (!whole) return false;
    // An unsigned value above the int64 range would wrap when read as signed: 18446744073709551615
    // would turn into -1 and pass the range check. Capping it at the int64 maximum makes that
    // check refuse it.
    int64_t n = e.is_number_unsigned() && e.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())
                    ? std::numeric_limits<int64_t>::max()
                    : e.get<int64_t>();
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
    values.push_back(static_cast<int32_t>(n));
  }
  *field = std::move(values);
  return true;
}

bool Assign(bool* field, const nlohmann::json& v) {
  if (!v.is_boolean()) return false;
  *field = v.get<bool>();
  return true;
}

}  // namespace

void bd_const::Init() {
  ConfigLoader::Load("bd_const", [](std::optional<TextAsset> asset) {
    // Apply sets hasInit itself when it succeeds, so it is set here only for a missing table or
    // text that is not an object. Either way the flag ends up true once this callback has run.
    if (!asset || !Apply(asset->text)) {
      engine::Log::Error("bd_const: no constants table; the constants stay at zero");
      hasInit = true;
    }
  });
}

bool bd_const::Apply(std::string_view jsonText) {
  // The last argument turns parse exceptions off; bad text comes back as a discarded value, tested
  // next.
  nlohmann::json values = nlohmann::json::parse(jsonText, nullptr, false);
  if (values.is_discarded() || !values.is_object()) {
    engine::Log::Error("bd_const: the constants table is not a JSON object");
    return false;
  }
  for (const FieldRef& field : Fields()) {
    auto it = values.find(field.name);
    if (it == values.end()) continue;
    bool ok = std::visit([&](auto* target) { return Assign(target, *it); }, field.target);
    // The line is quoted exactly (it carries its own "error:"), so it goes out without a level prefix.
    if (!ok) engine::Log::Info(std::string("error: info:") + field.name + " value: " + JsonValueText(*it));
  }
  hasInit = true;
  return true;
}

// Clears the values only; a load already started is not cancelled here and can still fill the
// fields when it completes.
void bd_const::Reset() {
  id = 0;
  NextPriority.clear();
  ConverCoinsPercent = ConverTimeForward = InputScale = SlideSpeed = ScoreSingle = 0;
  IntHP = ReviveHP = 0;
  InvincibleTime = CameraDamp = 0;
  hasInit = false;
}

}  // namespace trilane
