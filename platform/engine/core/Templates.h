#pragma once
// Templates ("resources"): object trees made by factory functions registered by name, such as
// "UI/Internal_UIRoot". Instantiate builds a fresh tree each time.
#include <functional>
#include <map>
#include <string>

namespace engine {

class GameObject;

// Builds the tree under `parent` (or as a root of the current scene when null) and returns its
// root object.
using TemplateFactory = std::function<GameObject*(GameObject* parent)>;

class Templates {
 public:
  void Register(const std::string& name, TemplateFactory factory);
  bool Has(const std::string& name) const { return factories_.count(name) != 0; }
  // Null, with a log line, when the name is unknown.
  GameObject* Instantiate(const std::string& name, GameObject* parent) const;

 private:
  std::map<std::string, TemplateFactory> factories_;
};

}  // namespace engine
