#pragma once
// Typed reading of the members of one JSON object, for the level table rows and the scene values.
// A member that is absent leaves its target unchanged. A member of the wrong type is logged as a
// warning that names the object (`where`) and the member, and also leaves its target unchanged,
// so one bad value costs that value alone and never the whole table.
//
// Accepted forms: int members take JSON integers within 32 bits; float members any number; bool
// members true/false or an integer (nonzero is true); strings only strings; lists only arrays
// whose every element has the element type (else the whole list is refused); colours "#RRGGBB",
// "#RRGGBBAA" or [r, g, b, a] with channels 0..1; enumerations their number or their name.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/core/Math.h"

namespace trilane {

template <typename E>
using EnumNames = std::vector<std::pair<const char*, E>>;

class JsonFields {
 public:
  JsonFields(const nlohmann::json& object, std::string where);

  // Each returns true when the member was present and read.
  bool Read(const char* name, int32_t& out);
  bool Read(const char* name, float& out);
  bool Read(const char* name, bool& out);
  bool Read(const char* name, std::string& out);
  bool Read(const char* name, std::vector<int32_t>& out);
  bool Read(const char* name, std::vector<float>& out);
  bool Read(const char* name, engine::Color& out);

  // Tuning numbers that must lie within [lo, hi]. A member of another kind, or outside the range,
  // is refused with a warning that names the member, the value given and the value `out` keeps
  // instead ("\"Time0\" should be a number from 0.1 to 30 but is 0; 2 is used instead").
  bool ReadInRange(const char* name, int32_t& out, int32_t lo, int32_t hi);
  bool ReadInRange(const char* name, float& out, float lo, float hi);
  // A list that is not empty and whose every element lies within [lo, hi]; else refused whole.
  bool ReadInRange(const char* name, std::vector<float>& out, float lo, float hi);

  template <typename E>
  bool ReadEnum(const char* name, E& out, const EnumNames<E>& names) {
    const nlohmann::json* v = Member(name);
    if (!v) return false;
    if (v->is_number_integer()) {
      int64_t n = v->get<int64_t>();
      for (const auto& [text, value] : names)
        if (static_cast<int64_t>(value) == n) {
          out = value;
          return true;
        }
    } else if (v->is_string()) {
      const std::string& s = v->get_ref<const std::string&>();
      for (const auto& [text, value] : names)
        if (s == text) {
          out = value;
          return true;
        }
    }
    Refuse(name, *v, "a value of its enumeration");
    return false;
  }

  // The member, or null when absent or when this object is not a JSON object.
  const nlohmann::json* Member(const char* name) const;
  // Logs that the member's value is not of the expected kind and is skipped.
  void Refuse(const char* name, const nlohmann::json& value, std::string_view expected);

  const std::string& where() const { return where_; }
  // Members refused so far.
  int faults() const { return faults_; }

 private:
  void RefuseOutOfRange(const char* name, const nlohmann::json& value, const std::string& expected,
                        const std::string& kept);

  const nlohmann::json& object_;
  std::string where_;
  int faults_ = 0;
};

// The member value as a short text for a log line: strings as they are, the rest as JSON.
std::string JsonValueText(const nlohmann::json& value);

}  // namespace trilane
