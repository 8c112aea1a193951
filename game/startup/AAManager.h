#pragma once
// Brings up the asset catalogue at start-up: initialise it, check the catalogs for updates
// (song packs), update those that have one, then tell the listeners of onAAInitCompleted —
// exactly once per AAInit, whatever failed on the way.
#include <functional>
#include <string>
#include <vector>

#include "platform/catalog/Handle.h"
#include "platform/engine/core/Behaviour.h"

namespace trilane {

class AAManager : public engine::Behaviour {
 public:
  AAManager();
  ~AAManager() override;
  static AAManager* Instance() { return instance_; }

  void AAInit();
  // "test" in a debug build or with the debug flag on, else "production".
  static std::string RemotePath();

  std::vector<std::function<void()>> onAAInitCompleted;
  // Read from keys::CatalogDebugFlag at each AAInit.
  static inline bool debugFlag = false;

 private:
  void InitDone();
  void CheckCatalogs();
  void Completed();
  std::vector<std::string> catalogsToUpdate;
  // Held until the steps that need them are over, then released.
  catalog::Handle<std::vector<std::string>> checkHandle_;
  catalog::Handle<std::vector<std::string>> updateHandle_;
  static inline AAManager* instance_ = nullptr;
};

}  // namespace trilane
