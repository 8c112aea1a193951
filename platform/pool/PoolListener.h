#pragma once
// PoolListener: implemented by behaviours of a pooled template that must reset themselves when a
// copy is handed out again or put away:
//   class NoteTap : public engine::Behaviour, public pool::PoolListener { ... };
// The pool calls these on every component of the copy and of its children (switched-off children
// included) that implements it.
namespace pool {

class PoolListener {
 public:
  virtual ~PoolListener() = default;
  // The copy has just been handed out by Spawn: it is under its new parent and active. Also
  // called for a newly built copy.
  virtual void OnSpawned() {}
  // The copy is being put away by Despawn (or DespawnAll); it is still active and still under
  // the parent it had while in use, and is switched off right after.
  virtual void OnDespawned() {}
};

}  // namespace pool
