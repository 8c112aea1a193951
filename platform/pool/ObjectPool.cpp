/*
 * Reuses game objects: Spawn takes the copy put away longest ago or builds one, and Despawn puts
 * it back. A PooledObject on the copy records its pool, its state and the transform it was built
 * with. A copy out in the game is listed in spawned_, one put away in available_, and the lists
 * must agree with its state. Listeners run in the middle of these operations and may call the pool
 * again, so lists and state are updated before they are notified.
 */
#include "platform/pool/ObjectPool.h"

#include <algorithm>
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/pool/PoolHolder.h"
#include "platform/pool/PoolListener.h"
#include "platform/pool/PooledObject.h"

namespace pool {

using engine::GameObject;
using engine::Log;

ObjectPool::ObjectPool(std::string name, engine::TemplateFactory factory, GameObject* holder)
    : name_(std::move(name)), factory_(std::move(factory)) {
  if (!factory_) Log::Errorf("Pool {0}: no template factory; it cannot build copies", name_);
  if (holder && holder->isDestroyed()) {
    Log::Warningf("Pool {0}: the holder {1} is being destroyed; put-away copies stay where they are", name_,
                  holder->name);
    holder = nullptr;
  }
  if (holder) {
    holder_ = holder;
    // The mark points back to this pool, so both sides must be unlinked when either goes: the
    // destructor clears its pointer, HolderDestroyed clears ours.
    holderMark_ = holder->AddComponent<PoolHolder>();
    holderMark_->pool_ = this;
  }
}

ObjectPool::ObjectPool(std::string templateName, GameObject* holder)
    : ObjectPool(templateName,
                 [templateName](GameObject* parent) -> GameObject* {
                   // The engine is looked up at each build, not captured, so the pool may be made
                   // before the engine exists.
                   engine::Engine* e = engine::Engine::Instance();
                   return e ? e->templates().Instantiate(templateName, parent) : nullptr;
                 },
                 holder) {
  engine::Engine* e = engine::Engine::Instance();
  // Only a warning, since copies are built on demand and the template may be registered before the
  // first one is needed.
  if (e && !e->templates().Has(templateName))
    Log::Warningf("Pool {0}: no template of that name is registered yet", name_);
}

ObjectPool::~ObjectPool() {
  // Every copy still listed is alive (destroyed ones were forgotten in their OnDestroy): let them
  // go so they do not call back into freed memory.
  for (PooledObject* p : spawned_) p->pool_ = nullptr;
  for (PooledObject* p : available_) p->pool_ = nullptr;
  if (holderMark_) holderMark_->pool_ = nullptr;
}

ObjectPool* ObjectPool::PoolOf(const GameObject* copy) {
  if (!copy) return nullptr;
  PooledObject* p = copy->GetComponent<PooledObject>();
  return p ? p->pool_ : nullptr;
}

void ObjectPool::Notify(GameObject* copy, bool spawned) {
  // Listeners are collected before any is called, so the search is over when one of them changes
  // the hierarchy.
  std::vector<PoolListener*> listeners;
  copy->GetComponentsInChildren<PoolListener>(true, listeners);
  for (PoolListener* l : listeners) {
    if (spawned)
      l->OnSpawned();
    else
      l->OnDespawned();
  }
}

PooledObject* ObjectPool::Build(GameObject* parent, bool forSpawn) {
  GameObject* obj = factory_ ? factory_(parent) : nullptr;
  if (!obj) {
    Log::Errorf("Pool {0}: the template built nothing", name_);
    return nullptr;
  }
  // Taking an object that is already tracked would put it under two pools, or twice into this one.
  if (obj->GetComponent<PooledObject>()) {
    Log::Errorf("Pool {0}: the template returned {1}, a copy that a pool already tracks; not taken", name_,
                obj->name);
    return nullptr;
  }
  PooledObject* p = obj->AddComponent<PooledObject>();
  p->pool_ = this;
  // Remembered so that Spawn can undo whatever the last user did to the transform.
  p->builtPosition = obj->transform.localPosition;
  p->builtScale = obj->transform.localScale;
  p->builtRotationZ = obj->transform.localRotationZ;
  // A copy built for Spawn skips the put-away list; the caller passes it straight to Handout.
  if (!forSpawn) PutAway(p);
  return p;
}

void ObjectPool::Handout(PooledObject* p) {
  p->state_ = PooledObject::State::Spawned;
  // Listed before the listeners run, so OnSpawned may despawn the copy at once and Despawn finds
  // it in spawned_.
  spawned_.push_back(p);
  GameObject* obj = p->gameObject();
  obj->SetActive(true);
  Notify(obj, true);
}

// Sends no OnDespawned itself, so prewarmed copies, which were not in use, do not get one. Without
// a holder the copy keeps its current parent.
void ObjectPool::PutAway(PooledObject* p) {
  p->state_ = PooledObject::State::Available;
  GameObject* obj = p->gameObject();
  obj->SetActive(false);
  if (holder_) obj->SetParent(holder_, false);
  available_.push(p);
}

GameObject* ObjectPool::Spawn(GameObject* parent) {
  if (parent && parent->isDestroyed()) {
    Log::Warningf("Pool {0}: Spawn under {1}, which is being destroyed, is refused", name_, parent->name);
    return nullptr;
  }
  while (std::optional<PooledObject*> next = available_.TakeOldest()) {
    PooledObject* p = *next;
    GameObject* obj = p->gameObject();
    if (obj->isDestroyed()) {  // on its way out: OnDestroy would forget it anyway
      // TakeOldest has already removed it from the list; cutting the link ends the pool's claim,
      // and the loop tries the next copy.
      p->pool_ = nullptr;
      continue;
    }
    if (!obj->SetParent(parent, false)) {
      Log::Errorf("Pool {0}: cannot move {1} under {2}; it stays put away", name_, obj->name, parent->name);
      available_.PutBack(p);
      return nullptr;
    }
    // Set after the move, because these values are relative to the parent.
    obj->transform.localPosition = p->builtPosition;
    obj->transform.localScale = p->builtScale;
    obj->transform.localRotationZ = p->builtRotationZ;
    Handout(p);
    return obj;
  }
  // Nothing usable was put away, so a new copy is built directly under the parent and already has
  // its built transform.
  PooledObject* p = Build(parent, true);
  if (!p) return nullptr;
  Handout(p);
  return p->gameObject();
}

bool ObjectPool::Despawn(GameObject* copy) {
  if (!copy) {
    Log::Warningf("Pool {0}: Despawn of nothing is ignored", name_);
    return false;
  }
  PooledObject* p = copy->GetComponent<PooledObject>();
  // Also refuses copies that Clear has let go, as their pool pointer is null.
  if (!p || p->pool_ != this) {
    Log::Warningf("Pool {0}: {1} is not a copy from this pool; Despawn ignored", name_, copy->name);
    return false;
  }
  if (copy->isDestroyed()) {
    Log::Warningf("Pool {0}: {1} is being destroyed; Despawn ignored", name_, copy->name);
    return false;
  }
  if (p->state_ == PooledObject::State::Available) {
    Log::Warningf("Pool {0}: {1} is already put away; Despawn ignored", name_, copy->name);
    return false;
  }
  std::erase(spawned_, p);
  // Marked first, so that a second Despawn from inside OnDespawned is refused as a repeat.
  p->state_ = PooledObject::State::Available;
  Notify(copy, false);
  // A listener may have destroyed the copy or emptied the pool meanwhile.
  if (p->pool_ != this || copy->isDestroyed()) return true;
  PutAway(p);
  return true;
}

int ObjectPool::DespawnAll() {
  // A snapshot, because Despawn erases from spawned_ during the walk.
  std::vector<PooledObject*> out = spawned_;
  int n = 0;
  for (PooledObject* p : out) {
    // Each listener may despawn, destroy or spawn others: act only on copies still out.
    if (std::find(spawned_.begin(), spawned_.end(), p) == spawned_.end()) continue;
    if (Despawn(p->gameObject())) ++n;
  }
  return n;
}

int ObjectPool::Clear() {
  // Both lists are emptied and each link is cut before that copy is destroyed, so it no longer
  // counts as this pool's. Objects already being destroyed are left out of the returned count.
  std::vector<PooledObject*> all(spawned_.begin(), spawned_.end());
  for (PooledObject* p : available_.TakeAll()) all.push_back(p);
  spawned_.clear();
  int n = 0;
  for (PooledObject* p : all) {
    p->pool_ = nullptr;
    GameObject* obj = p->gameObject();
    if (obj->isDestroyed()) continue;
    GameObject::Destroy(obj);
    ++n;
  }
  return n;
}

// Counts put-away copies and ignores those in use: with 3 put away, Prewarm(5) builds 2. A failed
// build ends the loop, which would otherwise not finish; copies built before it stay.
bool ObjectPool::Prewarm(int count) {
  while (availableCount() < count) {
    if (!Build(holder_, false)) return false;
  }
  return true;
}

// The copy may be in either list or in neither, so both are searched.
void ObjectPool::Forget(PooledObject* copy) {
  std::erase(spawned_, copy);
  available_.Erase(copy);
}

// From here on PutAway leaves copies under their current parent, and Prewarm builds them with no
// parent.
void ObjectPool::HolderDestroyed() {
  holder_ = nullptr;
  holderMark_ = nullptr;
}

}  // namespace pool
