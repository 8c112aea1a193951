#pragma once
// A property map in insertion order, as the game fills it: setting a name that is already there
// replaces its value in place. Written to the log as two JSON objects with the same keys in the
// same order: the values, and their type names (see docs/analytics-log.md).
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics/PropertyValue.h"

namespace analytics {

class Properties {
 public:
  using Entry = std::pair<std::string, PropertyValue>;

  Properties() = default;
  Properties(std::initializer_list<Entry> entries);

  void Set(std::string name, PropertyValue value);
  bool Remove(std::string_view name);
  void Clear() { entries_.clear(); }

  const PropertyValue* Find(std::string_view name) const;
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

  bool operator==(const Properties& o) const { return entries_ == o.entries_; }

  // Ints, longs, floats and bools as JSON numbers and booleans (a float in the shortest text
  // that reads back as the same float, so 0.1f is written 0.1), date-times as ISO text
  // ("2026-12-22T10:00:00"), lists as arrays of strings.
  nlohmann::ordered_json ValuesJson() const;
  // Each name with PropertyValue::TypeName of its value.
  nlohmann::ordered_json TypesJson() const;

 private:
  std::vector<Entry> entries_;
};

}  // namespace analytics
