#pragma once
// PoolRegistry: pools by key — usually the template's name — for the owner that maps template
// identities to their pools, and that empties them all at once. Not a singleton: the owner (a
// level runner, a panel) holds one as a field, and its pools die with it (see ObjectPool for what
// that leaves behind). Main thread only.
#include <map>
#include <memory>
#include <string>

#include "platform/engine/core/Templates.h"
#include "platform/pool/ObjectPool.h"

namespace engine {
class GameObject;
}

namespace pool {

class PoolRegistry {
 public:
  PoolRegistry() = default;
  PoolRegistry(const PoolRegistry&) = delete;
  PoolRegistry& operator=(const PoolRegistry&) = delete;

  // The pool under `key`, made from `factory` and `holder` on first use (later calls return the
  // existing pool and ignore both).
  ObjectPool& GetOrCreate(const std::string& key, engine::TemplateFactory factory, engine::GameObject* holder);
  // The pool of the registered template `templateName`, keyed by that name.
  ObjectPool& GetOrCreate(const std::string& templateName, engine::GameObject* holder);
  ObjectPool* Find(const std::string& key) const;

  // Spawn from the pool under `key`; null (logged) when there is no such pool.
  engine::GameObject* Spawn(const std::string& key, engine::GameObject* parent);
  // Back to whichever of these pools made `copy`; false (logged) when none did.
  bool Despawn(engine::GameObject* copy);
  // Every pool at once; each returns the number of copies it handled.
  int DespawnAll();
  int ClearAll();

  int poolCount() const { return static_cast<int>(pools_.size()); }

 private:
  std::map<std::string, std::unique_ptr<ObjectPool>> pools_;
};

}  // namespace pool
