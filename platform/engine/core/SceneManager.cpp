/*
 * Turns registered builder functions into live scenes and takes them down again. A direct load
 * runs the builder inside the call, while asynchronous requests join a queue whose front entry
 * Tick advances. Both kinds of load end in Build, which adds to the loaded list and sets the
 * active and building pointers. Unloading first has the World destroy a scene's objects, then
 * frees the Scene itself.
 */
#include "platform/engine/core/SceneManager.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/core/World.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
  if (done_)
    callback(*this);
  else
    callbacks_.push_back(std::move(callback));
}

void AsyncOperation::Finish(bool ok) {
  // State is set before the callbacks run, so they read a finished operation, and an OnCompleted
  // call made from inside one runs at once instead of joining the list.
  progress_ = 1;
  done_ = true;
  succeeded_ = ok;
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& cb : callbacks) cb(*this);
}

SceneManager::SceneManager(World* world) : world_(world) {}

SceneManager::~SceneManager() { UnloadAll(); }

void SceneManager::Register(const std::string& name, int buildIndex, SceneBuilder builder) {
  // A match on either name or index is enough to refuse, because both are used as lookup keys and
  // each lookup takes the first hit.
  for (auto& e : registry_)
    if (e.name == name || e.buildIndex == buildIndex) {
      Log::Error(Format("Scene {0} (build index {1}) is registered twice; keeping the first", name, buildIndex));
      return;
    }
  registry_.push_back({name, buildIndex, std::move(builder)});
}

bool SceneManager::IsRegistered(const std::string& name) const { return Find(name) != nullptr; }

const SceneManager::Entry* SceneManager::Find(const std::string& name) const {
  for (auto& e : registry_)
    if (e.name == name) return &e;
  return nullptr;
}

Scene* SceneManager::Build(const Entry& entry) {
  // Held by unique_ptr, so the Scene addresses kept in active_, building_ and the queue stay good
  // when loaded_ grows.
  loaded_.push_back(std::make_unique<Scene>(entry.name, entry.buildIndex, world_));
  Scene* scene = loaded_.back().get();
  if (!active_) active_ = scene;
  // A builder may load another scene; restoring the outer one sends its later parentless objects
  // back to the right place.
  Scene* outer = building_;
  building_ = scene;
  if (entry.builder) entry.builder(*scene);
  building_ = outer;
  scene->loaded_ = true;
  return scene;
}

Scene* SceneManager::LoadScene(const std::string& name) {
  const Entry* e = Find(name);
  if (!e) {
    Log::Error(Format("Scene '{0}' couldn't be loaded because it has not been registered", name));
    return nullptr;
  }
  return Build(*e);
}

Scene* SceneManager::LoadScene(int buildIndex) {
  for (auto& e : registry_)
    if (e.buildIndex == buildIndex) return Build(e);
  Log::Error(Format("No scene with build index {0} is registered", buildIndex));
  return nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  if (!Find(name)) {
    Log::Error(Format("Scene '{0}' couldn't be loaded because it has not been registered", name));
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  pending_.push_back({false, name, nullptr, 0, op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  auto it = std::find_if(loaded_.begin(), loaded_.end(), [scene](auto& s) { return s.get() == scene; });
  if (!scene || it == loaded_.end()) {
    Log::Error("UnloadSceneAsync: the scene is not loaded");
    return nullptr;
  }
  if (loaded_.size() == 1) {
    Log::Error(Format("Unloading the last loaded scene {0} is not supported", scene->name()));
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  pending_.push_back({true, scene->name(), scene, 0, op});
  return op;
}

bool SceneManager::SetActiveScene(Scene* scene) {
  // The address is compared first, so scene is dereferenced only once it matches a loaded entry;
  // null gives false.
  for (auto& s : loaded_)
    if (s.get() == scene && scene->loaded_) {
      active_ = scene;
      return true;
    }
  return false;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
  for (auto& s : loaded_)
    if (s->name() == name) return s.get();
  return nullptr;
}

Scene* SceneManager::GetSceneAt(int index) const {
  if (index < 0 || index >= sceneCount()) return nullptr;
  return loaded_[static_cast<size_t>(index)].get();
}

void SceneManager::Tick() {
  // One operation advances at a time, in the order they were asked for, like a loading queue.
  if (pending_.empty()) return;
  Pending& p = pending_.front();
  ++p.frames;
  if (!p.unload) {
    if (p.frames < 3) {
      p.op->progress_ = 0.3f * static_cast<float>(p.frames);
      return;
    }
    // On the fourth tick neither branch applies and control falls through to Finish.
    if (p.frames == 3) {
      if (const Entry* e = Find(p.name)) Build(*e);
      p.op->progress_ = 0.9f;
      return;
    }
  } else {
    // The emptied Scene stays in loaded_ until the second tick frees it.
    if (p.frames == 1) {
      p.op->progress_ = 0.5f;
      world_->DestroySceneObjects(*p.scene);
      return;
    }
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](auto& s) { return s.get() == p.scene; });
    if (it != loaded_.end()) {
      if (active_ == p.scene) active_ = nullptr;
      loaded_.erase(it);
      if (!active_ && !loaded_.empty()) active_ = loaded_.front().get();
    }
  }
  // Copied out and dequeued before the callbacks run, since one may queue a new operation and so
  // move the vector's elements.
  auto op = p.op;
  pending_.erase(pending_.begin());
  op->Finish(true);
}

void SceneManager::UnloadAll() {
  // Dropped operations don't reach Finish, so their callbacks don't run.
  pending_.clear();
  for (auto it = loaded_.rbegin(); it != loaded_.rend(); ++it) world_->DestroySceneObjects(**it);
  loaded_.clear();
  active_ = nullptr;
}

}  // namespace engine
