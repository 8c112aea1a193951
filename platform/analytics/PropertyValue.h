#pragma once
// One value of an analytics property: the types the analytics, attribution and reporting services
// carry. Each kind keeps its own type on the way to the log, so a reader can tell a 32-bit count
// from a 64-bit size and a date-time from a plain string.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/core/DateTime.h"

namespace analytics {

enum class PropertyType { Int, Bool, Float, Long, String, DateTime, StringList };

class PropertyValue {
 public:
  using StringList = std::vector<std::string>;

  // One constructor per kind. A double has none on purpose: the game's fractional values are
  // 32-bit floats, and a double literal fails to compile instead of silently picking a type.
  PropertyValue(std::int32_t v) : value_(v) {}
  PropertyValue(bool v) : value_(v) {}
  PropertyValue(float v) : value_(v) {}
  PropertyValue(std::int64_t v) : value_(v) {}
  PropertyValue(std::string v) : value_(std::move(v)) {}
  PropertyValue(const char* v) : value_(std::string(v ? v : "")) {}
  PropertyValue(engine::DateTime v) : value_(v) {}
  PropertyValue(StringList v) : value_(std::move(v)) {}

  PropertyType type() const { return static_cast<PropertyType>(value_.index()); }
  bool IsNumber() const;

  template <typename T>
  const T* Get() const {
    return std::get_if<T>(&value_);
  }

  bool operator==(const PropertyValue& o) const { return value_ == o.value_; }

  // "int", "bool", "float", "long", "string", "datetime", "list".
  static const char* TypeName(PropertyType type);

 private:
  // The order matches PropertyType.
  std::variant<std::int32_t, bool, float, std::int64_t, std::string, engine::DateTime, StringList>
      value_;
};

}  // namespace analytics
