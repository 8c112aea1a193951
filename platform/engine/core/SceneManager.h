#pragma once
// Scenes registered by name and build index, each built by a C++ function, loaded additively.
// Asynchronous loads and unloads advance once per frame (Tick, called by the frame loop before
// Update), so a loading screen can show their progress: a load reports 0, 0.3, 0.6, builds the
// scene at 0.9 and is done (1) the frame after. Exactly one loaded scene is the active one;
// objects created without a parent go into it (or into the scene being built).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Scene.h"

namespace engine {

class World;

using SceneBuilder = std::function<void(Scene&)>;

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool succeeded() const { return succeeded_; }
  // Runs on the main thread when the operation is done (at once if it already is).
  void OnCompleted(std::function<void(AsyncOperation&)> callback);

 private:
  friend class SceneManager;
  void Finish(bool ok);
  float progress_ = 0;
  bool done_ = false;
  bool succeeded_ = false;
  std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};

class SceneManager {
 public:
  explicit SceneManager(World* world);
  ~SceneManager();

  void Register(const std::string& name, int buildIndex, SceneBuilder builder);
  bool IsRegistered(const std::string& name) const;

  // Builds the scene now and adds it; the first scene loaded becomes the active one.
  Scene* LoadScene(const std::string& name);
  Scene* LoadScene(int buildIndex);
  // Null (with a log line) when the name is unknown.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

  Scene* activeScene() const { return active_; }
  bool SetActiveScene(Scene* scene);
  Scene* GetSceneByName(const std::string& name) const;
  int sceneCount() const { return static_cast<int>(loaded_.size()); }
  Scene* GetSceneAt(int index) const;
  // Where a parentless new object goes: the scene being built, else the active scene.
  Scene* sceneForNewObjects() const { return building_ ? building_ : active_; }

  void Tick();
  // Tears down every scene (end of the process or of a test).
  void UnloadAll();

 private:
  struct Entry {
    std::string name;
    int buildIndex;
    SceneBuilder builder;
  };
  struct Pending {
    bool unload;
    std::string name;
    Scene* scene;
    int frames;
    std::shared_ptr<AsyncOperation> op;
  };
  const Entry* Find(const std::string& name) const;
  Scene* Build(const Entry& entry);

  World* world_;
  std::vector<Entry> registry_;
  std::vector<std::unique_ptr<Scene>> loaded_;
  std::vector<Pending> pending_;
  Scene* active_ = nullptr;
  Scene* building_ = nullptr;
};

}  // namespace engine
