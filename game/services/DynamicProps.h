#pragma once
// The dynamic super properties: the values the analytics SDK attaches to every event. The SDK asks
// GetDynamicSuperProperties() for each event; the facade registers this set again after every
// change (AnalyticsUtility::SetSuperProperty), so the log shows each change.
#include <string>

#include "platform/analytics/Properties.h"

namespace trilane {

class DynamicProps {
 public:
  // "Name" "", "Levelid" 0, "IsNew" true, "Scene" 0, "levelwin" 0, "levelin" 0, "Mode" "".
  DynamicProps();

  analytics::Properties GetDynamicSuperProperties() const { return values_; }
  void Set(std::string name, analytics::PropertyValue value) { values_.Set(std::move(name), std::move(value)); }
  const analytics::PropertyValue* Find(std::string_view name) const { return values_.Find(name); }

 private:
  analytics::Properties values_;
};

}  // namespace trilane
