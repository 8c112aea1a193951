#pragma once
// One scene travel at a time: loads a scene on top of the loaded ones, reports its progress each
// frame, unloads the scene it replaces (never the boot scene), makes it the active scene and
// tells the caller. Lives on the object "Load", which outlives every scene load.
#include <functional>
#include <string>

#include "platform/engine/core/Behaviour.h"

namespace engine {
class Scene;
}

namespace trilane {

class SwitchSceneUtility : public engine::Behaviour {
 public:
  using NameCallback = std::function<void(const std::string&)>;
  using ProgressCallback = std::function<void(const std::string&, float)>;

  SwitchSceneUtility();
  ~SwitchSceneUtility() override;
  static SwitchSceneUtility* Instance() { return instance_; }

  // Ignored while a switch runs. `start` runs at once; `loading` every frame of the load with its
  // progress; `finish` once the new scene is active (and the old one, if not the boot scene, gone).
  void SwitchTo(const std::string& name, NameCallback start, ProgressCallback loading, NameCallback finish);

  std::string curName;
  bool isLoading = false;

 private:
  void LoadAsyncScene(const std::string& name);
  void UnLoadAsyncScene(engine::Scene* scene);
  void LoadFinish();
  void Re();

  NameCallback onStart;
  ProgressCallback onLoading;
  NameCallback onFinish;
  static inline SwitchSceneUtility* instance_ = nullptr;
};

}  // namespace trilane
