/*
 * Keeps named values in a vector and turns them into the two JSON objects of a log record. Set is
 * the way in for single values and for the initializer list, which keeps names unique. ValuesJson
 * and TypesJson walk the same entries, so their keys agree in content and order.
 */
#include "platform/analytics/Properties.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace analytics {

namespace {

// The double whose shortest text is the float's shortest text: 0.1f becomes 0.1, not
// 0.10000000149011612.
double FloatForJson(float v) {
  char buf[32];
  // to_chars writes no terminator, so one byte is held back for the one strtod needs.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, v);
  *end = '\0';
  return std::strtod(buf, nullptr);
}

// Each Get must ask for the exact type stored under that case: get_if gives null for another type,
// and the result is dereferenced unchecked.
nlohmann::ordered_json ValueJson(const PropertyValue& v) {
  switch (v.type()) {
    case PropertyType::Int: return *v.Get<std::int32_t>();
    case PropertyType::Bool: return *v.Get<bool>();
    case PropertyType::Float: {
      float f = *v.Get<float>();
      // JSON has no infinity or NaN; they are written as null and keep their "float" type.
      if (!std::isfinite(f)) return nullptr;
      return FloatForJson(f);
    }
    case PropertyType::Long: return *v.Get<std::int64_t>();
    case PropertyType::String: return *v.Get<std::string>();
    case PropertyType::DateTime: return v.Get<engine::DateTime>()->ToIso();
    case PropertyType::StringList: return *v.Get<PropertyValue::StringList>();
  }
  return nullptr;
}

}  // namespace

Properties::Properties(std::initializer_list<Entry> entries) {
  // Going through Set means a repeated name keeps its first position and takes its last value.
  for (const Entry& e : entries) Set(e.first, e.second);
}

void Properties::Set(std::string name, PropertyValue value) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == name; });
  if (it != entries_.end()) {
    it->second = std::move(value);
    return;
  }
  entries_.emplace_back(std::move(name), std::move(value));
}

bool Properties::Remove(std::string_view name) {
  return std::erase_if(entries_, [&](const Entry& e) { return e.first == name; }) > 0;
}

// The pointer refers into the vector, so a later Set of a new name, Remove or Clear can invalidate
// it.
const PropertyValue* Properties::Find(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.first == name) return &e.second;
  return nullptr;
}

nlohmann::ordered_json Properties::ValuesJson() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const Entry& e : entries_) out[e.first] = ValueJson(e.second);
  return out;
}

nlohmann::ordered_json Properties::TypesJson() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const Entry& e : entries_) out[e.first] = PropertyValue::TypeName(e.second.type());
  return out;
}

}  // namespace analytics
