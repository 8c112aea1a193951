/*
 * Classifies and names the kinds of property value; the names end up in the log through
 * Properties::TypesJson, so changing one changes what log readers see.
 */
#include "platform/analytics/PropertyValue.h"

namespace analytics {

bool PropertyValue::IsNumber() const {
  PropertyType t = type();
  // Bool is not counted as a number, although it converts to one in C++.
  return t == PropertyType::Int || t == PropertyType::Float || t == PropertyType::Long;
}

const char* PropertyValue::TypeName(PropertyType type) {
  switch (type) {
    case PropertyType::Int: return "int";
    case PropertyType::Bool: return "bool";
    case PropertyType::Float: return "float";
    case PropertyType::Long: return "long";
    case PropertyType::String: return "string";
    case PropertyType::DateTime: return "datetime";
    case PropertyType::StringList: return "list";
  }
  return "unknown";
}

}  // namespace analytics
