#pragma once
// GameObject: a named node of a scene with an active flag, a tag, a layer (0..31), a transform,
// children and components. Objects are owned by their parent, or by their scene when they are
// roots; components are owned by their object. Destroy() is deferred to the end of the frame so
// that pointers held during a frame stay valid; after that the object and its components are
// gone and every pointer to them dangles, as with any engine.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/LiveSlot.h"
#include "platform/engine/core/Transform.h"

namespace engine {

class Scene;
class World;

class GameObject {
 public:
  // Use Create() or Scene::CreateObject(); the constructor is public for the owning containers.
  GameObject(std::string name, Scene* scene, World* world);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // A new active object: a child of `parent`, or a root of the active scene when parent is null.
  static GameObject* Create(std::string name, GameObject* parent);
  // Deferred to the end of the frame: the object, its children and their components.
  static void Destroy(GameObject* object);
  static void Destroy(Behaviour* component);

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  Transform transform{this};

  bool activeSelf() const { return activeSelf_; }
  // Switched on, and so is every ancestor. Kept up to date by SetActive and SetParent, so asking
  // costs nothing however deep the object sits.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // The frame on which the object last became active in the hierarchy: the frame it was made on,
  // or the last one on which it or an ancestor was switched on (or it moved under an active
  // parent). A touch that went down on that frame or before it was not aimed at the object.
  int activeSinceFrame() const { return activeSinceFrame_; }
  void SetActive(bool on);
  bool isDestroyed() const { return pendingDestroy_; }
  // This object's liveness slot, for Ref<T>.
  LiveSlot::Id liveId() const { return liveId_; }

  Scene* scene() const { return scene_; }
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const;
  // Moves this object under `newParent` (null: a root of its scene), keeping its world position
  // when `keepWorldPosition`, else its local values. Refuses (false) to move under itself or a
  // descendant.
  bool SetParent(GameObject* newParent, bool keepWorldPosition);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  // "a/b/c": a child named a, its child b, its child c. Direct children only at each step.
  GameObject* FindChild(std::string_view path) const;
  // The first object of that name anywhere below this one (depth first, in sibling order).
  GameObject* FindDescendant(std::string_view name) const;
  // The name path from the scene root ("Canvas/Panel/playButton").
  std::string Path() const;

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
    return nullptr;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(bool includeInactive, std::vector<T*>& out) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
    for (auto& child : children_) child->GetComponentsInChildren<T>(includeInactive, out);
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

 private:
  friend class Behaviour;
  friend class Scene;
  friend class World;
  void Attach(std::unique_ptr<Behaviour> component);
  void HierarchyActivated();
  void HierarchyDeactivated();
  void MarkDestroyed();
  void SetSceneRecursive(Scene* scene);
  // Recomputes activeInHierarchy_ for this object and, where it changed, everything below it.
  void RefreshActiveInHierarchy();

  LiveSlot::Id liveId_ = LiveSlot::Claim();
  Scene* scene_;
  World* world_;
  GameObject* parent_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool pendingDestroy_ = false;
  int activeSinceFrame_ = 0;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Behaviour>> components_;
};

}  // namespace engine
