/*
 * Maps keys to pools that it owns, so callers can spawn by key. Putting a copy away needs no key:
 * the copy leads to its pool, whose name leads back to the map. That works because both ways of
 * creating a pool name it after its key.
 */
#include "platform/pool/PoolRegistry.h"

#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"

namespace pool {

ObjectPool& PoolRegistry::GetOrCreate(const std::string& key, engine::TemplateFactory factory,
                                      engine::GameObject* holder) {
  auto& slot = pools_[key];
  // The map holds pointers, so a returned reference stays good while further pools are added.
  if (!slot) slot = std::make_unique<ObjectPool>(key, std::move(factory), holder);
  return *slot;
}

ObjectPool& PoolRegistry::GetOrCreate(const std::string& templateName, engine::GameObject* holder) {
  auto& slot = pools_[templateName];
  if (!slot) slot = std::make_unique<ObjectPool>(templateName, holder);
  return *slot;
}

ObjectPool* PoolRegistry::Find(const std::string& key) const {
  auto it = pools_.find(key);
  return it == pools_.end() ? nullptr : it->second.get();
}

engine::GameObject* PoolRegistry::Spawn(const std::string& key, engine::GameObject* parent) {
  ObjectPool* pool = Find(key);
  if (!pool) {
    engine::Log::Warningf("No pool {0}; nothing spawned", key);
    return nullptr;
  }
  return pool->Spawn(parent);
}

bool PoolRegistry::Despawn(engine::GameObject* copy) {
  ObjectPool* pool = ObjectPool::PoolOf(copy);
  // Another registry may hold a pool of the same name, so the pointers are compared too.
  if (!pool || Find(pool->name()) != pool) {
    engine::Log::Warningf("{0} was not made by any of these pools; Despawn ignored", copy ? copy->name : "nothing");
    return false;
  }
  return pool->Despawn(copy);
}

int PoolRegistry::DespawnAll() {
  int n = 0;
  for (auto& [key, pool] : pools_) n += pool->DespawnAll();
  return n;
}

int PoolRegistry::ClearAll() {
  int n = 0;
  for (auto& [key, pool] : pools_) n += pool->Clear();
  return n;
}

}  // namespace pool
