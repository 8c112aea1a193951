/*
 * Builds and changes the object tree, in which an object is owned by its parent's children_ list
 * or, for a root, by its scene's roots_. The active flag is cached per object, so SetActive and
 * SetParent first refresh the flags of the subtree and only then walk it to enable or disable
 * components, which therefore see settled flags. Destroy only queues the work with the World.
 * Searches by name skip objects already marked as destroyed, though these still hold their place
 * in the lists and count in sibling indices.
 */
#include "platform/engine/core/GameObject.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/World.h"

namespace engine {

// A null world gives frame 0 here, but Attach and Destroy use world_ unchecked, so an object needs
// a world before either is called on it.
GameObject::GameObject(std::string name_, Scene* scene, World* world)
    : name(std::move(name_)),
      scene_(scene),
      world_(world),
      activeSinceFrame_(world ? world->frameCount() : 0) {}

// The slot goes before the components and children are freed: from here on the object is gone.
GameObject::~GameObject() { LiveSlot::Release(liveId_); }

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  if (parent) {
    auto child = std::make_unique<GameObject>(std::move(name), parent->scene_, parent->world_);
    child->parent_ = parent;
    // Copied straight from the parent, so a child made under an inactive parent starts inactive
    // although its own switch is on.
    child->activeInHierarchy_ = parent->activeInHierarchy_;
    GameObject* raw = child.get();
    parent->children_.push_back(std::move(child));
    return raw;
  }
  Engine* engine = Engine::Instance();
  if (!engine) {
    Log::Error("GameObject::Create without an engine");
    return nullptr;
  }
  Scene* scene = engine->scenes().sceneForNewObjects();
  if (!scene) {
    Log::Error(Format("GameObject::Create({0}): no scene is loaded", name));
    return nullptr;
  }
  return scene->CreateObject(std::move(name));
}

void GameObject::Destroy(GameObject* object) {
  // Null and an object already marked are ignored, so repeated calls queue nothing more.
  if (object && !object->pendingDestroy_) object->world_->QueueDestroy(object);
}

void GameObject::Destroy(Behaviour* component) {
  if (component && component->gameObject_ && !component->destroyed_)
    component->gameObject_->world_->QueueDestroy(component);
}

// An object's flag depends on its own switch and its parent's flag alone, so a subtree whose top
// keeps its flag is left as it is.
void GameObject::RefreshActiveInHierarchy() {
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  // Set before the recursion, because each child works out its own flag from this one.
  activeInHierarchy_ = now;
  for (auto& c : children_) c->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  // Under an inactive parent the flag is false before and after, so only activeSelf_ changes and
  // no component is called.
  bool before = activeInHierarchy();
  activeSelf_ = on;
  RefreshActiveInHierarchy();
  bool after = activeInHierarchy();
  if (before == after) return;
  if (after)
    HierarchyActivated();
  else
    HierarchyDeactivated();
}

void GameObject::HierarchyActivated() {
  activeSinceFrame_ = world_ ? world_->frameCount() : 0;
  // Components may add children or switch objects while being enabled; walk by index.
  for (size_t i = 0; i < components_.size(); ++i) {
    components_[i]->CallEnableIfNeeded();
    // A component may switch this object off while being enabled; the walk then stops, so nothing
    // further is enabled below an inactive object.
    if (!activeInHierarchy()) return;
  }
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->activeSelf_) children_[i]->HierarchyActivated();
}

void GameObject::HierarchyDeactivated() {
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->CallDisableIfNeeded();
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->activeSelf_) children_[i]->HierarchyDeactivated();
}

void GameObject::Attach(std::unique_ptr<Behaviour> component) {
  Behaviour* raw = component.get();
  // The owner and start frame are filled in before the component is registered and enabled, as its
  // enable code may already ask for its object.
  raw->gameObject_ = this;
  raw->startFrame_ = world_->frameCount();
  components_.push_back(std::move(component));
  world_->Register(raw);
  raw->CallEnableIfNeeded();
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->SetSceneRecursive(scene);
}

bool GameObject::SetParent(GameObject* newParent, bool keepWorldPosition) {
  if (newParent == parent_) return true;
  // Walks from the new parent up to its root. Meeting this object on the way, the new parent
  // itself included, would mean a cycle that owns itself.
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) {
      Log::Error(Format("SetParent: {0} cannot move under its own descendant {1}", name, newParent->name));
      return false;
    }
  // The flag, position and scale are read before the move, since all three depend on the parent
  // chain about to change.
  bool wasActive = activeInHierarchy();
  Vector3 world = transform.position();
  Vector3 worldScale = transform.lossyScale();

  // Take ownership out of the old container.
  std::vector<std::unique_ptr<GameObject>>& from = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
  if (it == from.end()) return false;
  // Held in a local while between lists; erasing the entry while it still owned the object would
  // free it in the middle of this method.
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);

  parent_ = newParent;
  if (newParent) {
    // The whole subtree must follow into the new scene. With a null parent the object stays in its
    // present scene and becomes a root there.
    if (newParent->scene_ != scene_) SetSceneRecursive(newParent->scene_);
    newParent->children_.push_back(std::move(self));
  } else {
    scene_->roots_.push_back(std::move(self));
  }
  RefreshActiveInHierarchy();
  if (keepWorldPosition) {
    transform.SetPosition(world);
    Vector3 ps = parent_ ? parent_->transform.lossyScale() : Vector3::one();
    // Divides out the new parent's scale: a world scale of 2 under a parent of scale 4 gives a
    // local scale of 0.5. An axis on which the parent's scale is 0 cannot be divided and gets 1.
    transform.localScale = {ps.x != 0 ? worldScale.x / ps.x : 1, ps.y != 0 ? worldScale.y / ps.y : 1,
                            ps.z != 0 ? worldScale.z / ps.z : 1};
  }
  bool nowActive = activeInHierarchy();
  if (wasActive && !nowActive) HierarchyDeactivated();
  if (!wasActive && nowActive) HierarchyActivated();
  return true;
}

int GameObject::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  int current = GetSiblingIndex();
  if (current < 0) return;
  // The index is the final position, counted after the object is taken out: moving a to 2 in a, b,
  // c, d gives b, c, a, d.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  auto self = std::move(list[static_cast<size_t>(current)]);
  list.erase(list.begin() + current);
  list.insert(list.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* current = this;
  // An empty path returns this object itself. For "a/b" the first pass finds child a and cuts the
  // path to "b"; the second finds b and stops, as no slash is left.
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& c : current->children_)
      if (c->name == part && !c->pendingDestroy_) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

GameObject* GameObject::FindDescendant(std::string_view wanted) const {
  for (auto& c : children_) {
    // The whole branch is passed over, which loses nothing because MarkDestroyed marks the
    // descendants too.
    if (c->pendingDestroy_) continue;
    if (c->name == wanted) return c.get();
    if (GameObject* g = c->FindDescendant(wanted)) return g;
  }
  return nullptr;
}

std::string GameObject::Path() const {
  std::string p = name;
  for (const GameObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
  return p;
}

void GameObject::MarkDestroyed() {
  pendingDestroy_ = true;
  for (auto& c : children_) c->MarkDestroyed();
}

}  // namespace engine
