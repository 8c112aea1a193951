/*
 * Turns members of one JSON object into typed values, accepting or refusing each value whole. The
 * typed readers share one path: find the name with Member, check the JSON value itself, and only
 * then convert and assign. A refusal goes through Refuse or RefuseOutOfRange, which count it in
 * faults_ and log it, while an absent member does neither. Since the target is written last, what
 * the caller put there beforehand serves as the default.
 */
#include "game/data/JsonFields.h"

#include <cmath>
#include <limits>

#include "platform/engine/Format.h"
#include "platform/engine/Log.h"

namespace trilane {

namespace {

bool IsInt32(const nlohmann::json& v) {
  // Unsigned values are compared as unsigned. Read as int64_t, 18446744073709551615 would turn
  // into -1 and pass the check below; here it is above 2147483647 and refused.
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max());
  if (!v.is_number_integer()) return false;
  int64_t n = v.get<int64_t>();
  return n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max();
}

bool IsFiniteNumber(const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseHexColor(const std::string& s, engine::Color& out) {
  // The length test leaves six or eight digits after the '#', so s[i + 1] below stays inside the
  // string and c stays below 4.
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  // Alpha starts at 1 and is overwritten only by a fourth pair: "#FF8000" gives 1, 128/255 (about
  // 0.5), 0 and alpha 1.
  float channels[4] = {0, 0, 0, 1};
  for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
    int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[c] = float(hi * 16 + lo) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

}  // namespace

std::string JsonValueText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  // With the default handler, dump throws on text that is not valid UTF-8, for example inside a
  // list, and logging a bad value would itself fail. Indent -1 keeps the text on one line.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Only a reference to the object is kept, so the object must outlive this reader; a temporary
// would leave object_ dangling.
JsonFields::JsonFields(const nlohmann::json& object, std::string where) : object_(object), where_(std::move(where)) {}

const nlohmann::json* JsonFields::Member(const char* name) const {
  if (!object_.is_object()) return nullptr;
  auto it = object_.find(name);
  // A member whose value is JSON null is present, so the typed readers get a pointer to it and
  // refuse it rather than treat it as absent.
  return it == object_.end() ? nullptr : &*it;
}

void JsonFields::Refuse(const char* name, const nlohmann::json& value, std::string_view expected) {
  ++faults_;
  engine::Log::Warningf("{0}: \"{1}\" should be {2} but is {3}; the value is skipped", where_, name, expected,
                        JsonValueText(value));
}

bool JsonFields::Read(const char* name, int32_t& out) {
  const nlohmann::json* v = Member(name);
  if (!v) return false;
  if (!IsInt32(*v)) {
    Refuse(name, *v, "a 32-bit integer");
    return false;
  }
  out = v->get<int32_t>();
  return true;
}

bool JsonFields::Read(const char* name, float& out) {
  const nlohmann::json* v = Member(name);
  if (!v) return false;
  if (!IsFiniteNumber(*v)) {
    Refuse(name, *v, "a number");
    return false;
  }
  out = v->get<float>();
  return true;
}

bool JsonFields::Read(const char* name, bool& out) {
  const nlohmann::json* v = Member(name);
  if (!v) return false;
  if (v->is_boolean()) {
    out = v->get<bool>();
    return true;
  }
  // A number written as a float does not come this way: 2 reads as true, but 1.0 is refused, as is
  // the string "true".
  if (v->is_number_integer()) {
    out = v->get<int64_t>() != 0;
    return true;
  }
  Refuse(name, *v, "true or false");
  return false;
}

bool JsonFields::ReadInRange(const char* name, int32_t& out, int32_t lo, int32_t hi) {
  const nlohmann::json* v = Member(name);
  if (!v) return false;
  // IsInt32 comes first because get<int32_t> narrows without a check: 4294967297 would become 1
  // and could fall within the bounds.
  if (IsInt32(*v) && v->get<int32_t>() >= lo && v->get<int32_t>() <= hi) {
    out = v->get<int32_t>();
    return true;
  }
  RefuseOutOfRange(name, *v, engine::Format("a 32-bit integer from {0} to {1}", lo, hi), engine::ToText(out));
  return false;
}

bool JsonFields::ReadInRange(const char* name, float& out, float lo, float hi) {
  const nlohmann::json* v = Member(name);
  if (!v) return false;
  // Compared as given, so that a number too large for a float is refused, not made infinite.
  if (IsFiniteNumber(*v) && v->get<double>() >= lo && v->get<double>() <= hi) {
    out = v->get<float>();
    return true;
  }
  RefuseOutOfRange(name, *v, engine::Format("a number from {0} to {1}", lo, hi), engine::ToText(out));
  return false;
}

bool JsonFields::ReadInRange(const char* name, std::vector<float>& out, float lo, float hi) {
  const nlohmann::json* v = Member(name);
  if (!v) return false;
  // An empty array is refused here, unlike in the plain list overloads, which accept it and leave
  // the target empty.
  bool ok = v->is_array() && !v->empty();
  if (ok)
    for (const auto& e : *v) ok = ok && IsFiniteNumber(e) && e.get<double>() >= lo && e.get<double>() <= hi;
  if (ok) {
    out.clear();
    for (const auto& e : *v) out.push_back(e.get<float>());
    return true;
  }
  std::string kept = "[";
  for (size_t i = 0; i < out.size(); ++i) kept += (i ? ", " : "") + engine::ToText(out[i]);
  RefuseOutOfRange(name, *v, engine::Format("a list of numbers from {0} to {1}", lo, hi), kept + "]");
  return false;
}

void JsonFields::RefuseOutOfRange(const char* name, const nlohmann::json& value, const std::string& expected,
                                  const std::string& kept) {
  ++faults_;
  engine::Log::Warningf("{0}: \"{1}\" should be {2} but is {3}; {4} is used instead", where_, name, expected,
                        JsonValueText(value), kept);
}

bool JsonFields::Read(const char* name, std::string& out) {
  const nlohmann::json* v = Member(name);
  if (!v) return false;
  if (!v->is_string()) {
    Refuse(name, *v, "a string");
    return false;
  }
  out = v->get<std::string>();
  return true;
}

bool JsonFields::Read(const char* name, std::vector<int32_t>& out) {
  const nlohmann::json* v = Member(name);
  if (!v) return false;
  // The elements are checked before out is cleared, so a bad one cannot leave a half-filled list:
  // [1, 2.5, 3] is refused and the old list stays.
  bool ok = v->is_array();
  if (ok)
    for (const auto& e : *v) ok = ok && IsInt32(e);
  if (!ok) {
    Refuse(name, *v, "a list of 32-bit integers");
    return false;
  }
  out.clear();
  for (const auto& e : *v) out.push_back(e.get<int32_t>());
  return true;
}

bool JsonFields::Read(const char* name, std::vector<float>& out) {
  const nlohmann::json* v = Member(name);
  if (!v) return false;
  bool ok = v->is_array();
  if (ok)
    for (const auto& e : *v) ok = ok && IsFiniteNumber(e);
  if (!ok) {
    Refuse(name, *v, "a list of numbers");
    return false;
  }
  out.clear();
  for (const auto& e : *v) out.push_back(e.get<float>());
  return true;
}

bool JsonFields::Read(const char* name, engine::Color& out) {
  const nlohmann::json* v = Member(name);
  if (!v) return false;
  engine::Color c;
  bool ok = false;
  if (v->is_string()) {
    ok = ParseHexColor(v->get<std::string>(), c);
  } else if (v->is_array() && v->size() == 4) {
    // An array needs four channels, alpha included, each already from 0 to 1: [255, 0, 0, 1] is
    // refused, not scaled.
    ok = true;
    for (const auto& e : *v) ok = ok && IsFiniteNumber(e) && e.get<double>() >= 0 && e.get<double>() <= 1;
    if (ok) c = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), (*v)[3].get<float>()};
  }
  if (!ok) {
    Refuse(name, *v, "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] from 0 to 1)");
    return false;
  }
  out = c;
  return true;
}

}  // namespace trilane
