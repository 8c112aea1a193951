#pragma once
// World: every live behaviour and sequence of the process, and the per-frame dispatch over them.
// Owned by the Engine; objects reach it through their pointer. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/core/Sequence.h"

namespace engine {

class Behaviour;
class GameObject;
class Scene;

class World {
 public:
  World() = default;
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  int frameCount() const { return frame_; }

  // The phases of one frame, in the order the frame loop calls them.
  void BeginFrame(int frame) { frame_ = frame; }
  void RunStartAndUpdate();
  void RunSequences(double dtScaled, double dtUnscaled);
  void RunLateUpdate();
  // End of frame: sequences waiting for it, then the deferred destructions.
  void RunEndOfFrame();
  void FlushDestroyed();

  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();

  SequenceId AddSequence(Behaviour* owner, TimeMode mode, std::vector<Step> steps, bool loop);
  void StopSequencesOf(Behaviour* owner);
  void StopSequence(Behaviour* owner, SequenceId id);

  void Register(Behaviour* b);
  // Told of every component when it is added (true) and just before it is freed (false), so the
  // engine can keep its lists of cameras, colliders and renderers.
  std::function<void(Behaviour*, bool added)> componentHook;
  void QueueDestroy(GameObject* object);
  void QueueDestroy(Behaviour* component);
  // Tears down a whole scene at once (unload): OnDisable/OnDestroy for everything in it.
  void DestroySceneObjects(Scene& scene);

  size_t liveBehaviourCount() const;

 private:
  void CallDestroyHooks(GameObject* object);
  // Whether a behaviour gets this frame's Update and LateUpdate (active, enabled, alive).
  static bool Runs(const Behaviour* b);

  int frame_ = 0;
  std::vector<Behaviour*> behaviours_;  // creation order
  std::vector<Behaviour*> awaitingStart_;  // not yet started, creation order
  struct SequenceEntry {
    std::unique_ptr<Sequence> sequence;
    int startFrame;  // sequences do not tick on the frame they were started
  };
  void DropFinishedSequences();
  std::vector<SequenceEntry> sequences_;
  SequenceId nextSequenceId_ = 1;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Behaviour*> componentDestroyQueue_;
};

}  // namespace engine
