/*
 * Keeps factory functions by name and runs the matching one on every request, so no built tree is
 * cached; a replaced factory affects only later calls.
 */
#include "platform/engine/core/Templates.h"

#include "platform/engine/Log.h"

namespace engine {

void Templates::Register(const std::string& name, TemplateFactory factory) {
  if (factories_.count(name)) Log::Warning(Format("Template {0} registered again; the new one replaces it", name));
  factories_[name] = std::move(factory);
}

GameObject* Templates::Instantiate(const std::string& name, GameObject* parent) const {
  auto it = factories_.find(name);
  if (it == factories_.end()) {
    Log::Error(Format("The template {0} does not exist", name));
    return nullptr;
  }
  return it->second(parent);
}

}  // namespace engine
