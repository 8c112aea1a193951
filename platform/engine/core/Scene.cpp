/*
 * Owns the root objects of a scene and finds them by name; freeing the scene frees its roots and,
 * through them, everything below.
 */
#include "platform/engine/core/Scene.h"

#include "platform/engine/core/GameObject.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex, World* world)
    : name_(std::move(name)), buildIndex_(buildIndex), world_(world) {}

Scene::~Scene() = default;

GameObject* Scene::CreateObject(std::string name) {
  roots_.push_back(std::make_unique<GameObject>(std::move(name), this, world_));
  return roots_.back().get();
}

GameObject* Scene::FindRoot(const std::string& name) const {
  // The first match in root order wins when names repeat.
  for (auto& r : roots_)
    if (r->name == name && !r->isDestroyed()) return r.get();
  return nullptr;
}

}  // namespace engine
