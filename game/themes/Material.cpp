/*
 * Looks up named values with find, so asking for an unset name returns the fallback and adds no
 * entry.
 */
#include "game/themes/Material.h"

namespace trilane {

float Material::GetFloat(const std::string& property, float otherwise) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? otherwise : it->second;
}

engine::Color Material::GetColor(const std::string& property, engine::Color otherwise) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? otherwise : it->second;
}

}  // namespace trilane
