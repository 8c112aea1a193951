#pragma once
// ObjectPool: copies of one template, handed out by Spawn and put away by Despawn for the next
// Spawn, so that objects that come and go all the time (notes, flying coins, list rows) are built
// once and then only re-initialised. A copy keeps its components, and its behaviours keep their
// fields, between uses; behaviours that must reset implement PoolListener.
//
// Ownership: the copies are ordinary objects of the scene, owned by their parents; the pool only
// keeps track of them. Anyone may destroy a copy (or an ancestor of it): the pool forgets it. The
// pool may go before its copies: destroying it leaves them where they are (spawned ones go on
// working, put-away ones stay switched off); call Clear() first to destroy them with it. Not
// copyable or movable: copies point back at it. Main thread only.
#include <string>
#include <vector>

#include "platform/engine/core/Templates.h"
#include "platform/pool/SpareQueue.h"

namespace engine {
class GameObject;
}

namespace pool {

class PooledObject;
class PoolHolder;

class ObjectPool {
 public:
  // Copies come from `factory`. `name` names the pool in log lines. Put-away copies are moved
  // under `holder` when it is not null, else they stay under the parent they had, switched off.
  ObjectPool(std::string name, engine::TemplateFactory factory, engine::GameObject* holder);
  // Copies of the template registered under `templateName` in the running engine's Templates;
  // the pool is named after it.
  ObjectPool(std::string templateName, engine::GameObject* holder);
  ~ObjectPool();
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // An active copy under `parent` (null: a root of its scene): the copy put away longest ago,
  // back at the local position, scale and rotation it was built with; or, when none is put away,
  // a new copy built under `parent`. PoolListeners hear OnSpawned. Null (logged) when the
  // template builds nothing or `parent` is being destroyed.
  engine::GameObject* Spawn(engine::GameObject* parent);
  // Puts a copy away: OnSpawned's counterpart OnDespawned, then switched off and moved under the
  // holder. A copy that is already put away, that another pool (or none) made, or that is being
  // destroyed is refused with a warning (false).
  bool Despawn(engine::GameObject* copy);
  // Puts away every spawned copy, in the order they were spawned; returns how many.
  int DespawnAll();
  // Destroys every copy, spawned or put away (no OnDespawned: their OnDisable and OnDestroy run
  // at the end of the frame as for any destroyed object); returns how many. The pool is then
  // empty and builds anew on the next Spawn.
  int Clear();
  // Builds copies until `count` are put away, so the first spawns of a busy moment cost nothing.
  // False (logged) when the template builds nothing.
  bool Prewarm(int count);

  int spawnedCount() const { return static_cast<int>(spawned_.size()); }
  int availableCount() const { return static_cast<int>(available_.size()); }
  int totalCount() const { return spawnedCount() + availableCount(); }
  const std::string& name() const { return name_; }
  engine::GameObject* holder() const { return holder_; }
  bool Owns(const engine::GameObject* copy) const { return PoolOf(copy) == this; }

  // The pool that made `copy`, or null (not a pooled copy, or its pool is gone).
  static ObjectPool* PoolOf(const engine::GameObject* copy);

 private:
  friend class PooledObject;
  friend class PoolHolder;
  void Forget(PooledObject* copy);
  void HolderDestroyed();
  PooledObject* Build(engine::GameObject* parent, bool forSpawn);
  void Handout(PooledObject* copy);
  void PutAway(PooledObject* copy);
  static void Notify(engine::GameObject* copy, bool spawned);

  std::string name_;
  engine::TemplateFactory factory_;
  engine::GameObject* holder_ = nullptr;  // cleared by its PoolHolder's OnDestroy
  PoolHolder* holderMark_ = nullptr;
  std::vector<PooledObject*> spawned_;    // in spawn order
  SpareQueue<PooledObject*> available_;  // oldest put away first, no reserve
};

}  // namespace pool
