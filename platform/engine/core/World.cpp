/*
 * Dispatches the frame phases to behaviours and sequences, and carries out deferred destruction.
 * Behaviours enter through Register, wait for Start, and then get Update and LateUpdate while they
 * are able to run. Destroy requests only fill two queues; FlushDestroyed later calls the hooks,
 * purges the raw pointers held here, and frees the objects last. Callbacks may add behaviours or
 * sequences at any point, so the dispatch loops go by index up to a count taken beforehand.
 */
#include "platform/engine/core/World.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"

namespace engine {

World::~World() = default;

size_t World::liveBehaviourCount() const {
  return static_cast<size_t>(std::count_if(behaviours_.begin(), behaviours_.end(),
                                           [](Behaviour* b) { return b && !b->isDestroyed(); }));
}

void World::Register(Behaviour* b) {
  behaviours_.push_back(b);
  awaitingStart_.push_back(b);
  if (componentHook) componentHook(b, true);
}

inline bool World::Runs(const Behaviour* b) {
  return b->enabled_ && !b->destroyed_ && b->gameObject_ && b->gameObject_->activeInHierarchy_;
}

void World::RunStartAndUpdate() {
  const size_t n = behaviours_.size();
  // Start, in creation order, for those that became eligible before this frame; a behaviour made
  // by a Start waits for the next frame. Those still switched off keep waiting.
  const size_t waiting = awaitingStart_.size();
  size_t kept = 0;
  for (size_t i = 0; i < waiting; ++i) {
    Behaviour* b = awaitingStart_[i];
    // A startFrame_ of 7 lets Start run from frame 8 on.
    if (!b->started_ && b->startFrame_ < frame_ && Runs(b)) {
      b->started_ = true;
      b->Start();
    }
    // Compacts in place: entries still waiting slide to the front in their old order.
    if (!b->started_ && !b->destroyed_) awaitingStart_[kept++] = b;
  }
  // Only the slots examined are cut. With 3 waiting and 1 started, kept is 2 and slot 2 goes,
  // while anything a Start appended from slot 3 on survives.
  awaitingStart_.erase(awaitingStart_.begin() + static_cast<std::ptrdiff_t>(kept),
                       awaitingStart_.begin() + static_cast<std::ptrdiff_t>(waiting));
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    // Runs is asked again right before the call, so a behaviour switched off by an earlier Update
    // is skipped this frame.
    if (b->started_ && Runs(b)) b->Update();
  }
}

void World::RunLateUpdate() {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b->started_ && Runs(b)) b->LateUpdate();
  }
}

SequenceId World::AddSequence(Behaviour* owner, TimeMode mode, std::vector<Step> steps, bool loop) {
  SequenceId id = nextSequenceId_++;
  sequences_.push_back({std::make_unique<Sequence>(id, owner, mode, std::move(steps), loop), frame_});
  // Points at the heap object, not the vector entry, because a leading action may add sequences
  // and make the vector reallocate.
  Sequence* seq = sequences_.back().sequence.get();
  // Leading actions run at once; a wait then counts from the next frame's tick.
  seq->Tick(0, 0, false);
  // Leading actions have already run by now, so they can't have used this id.
  return id;
}

void World::RunSequences(double dtScaled, double dtUnscaled) {
  const size_t n = sequences_.size();
  for (size_t i = 0; i < n; ++i) {
    Sequence* s = sequences_[i].sequence.get();
    if (s->finished() || sequences_[i].startFrame >= frame_) continue;
    // Stopping is final: switching the owner back on later doesn't resume the sequence.
    if (!s->owner()->isActiveAndEnabled()) {
      s->Stop();
      continue;
    }
    s->Tick(dtScaled, dtUnscaled, false);
  }
}

void World::StopSequencesOf(Behaviour* owner) {
  for (auto& e : sequences_)
    if (e.sequence->owner() == owner) e.sequence->Stop();
}

void World::StopSequence(Behaviour* owner, SequenceId id) {
  for (auto& e : sequences_)
    if (e.sequence->owner() == owner && e.sequence->id() == id) e.sequence->Stop();
}

void World::RunEndOfFrame() {
  const size_t n = sequences_.size();
  for (size_t i = 0; i < n; ++i) {
    Sequence* s = sequences_[i].sequence.get();
    // There is no startFrame test here, so a sequence that begins with an end-of-frame wait passes
    // it in the very frame it was added. An owner that is off only misses this tick; RunSequences
    // does the stopping.
    if (s->WaitingForEndOfFrame() && s->owner()->isActiveAndEnabled()) s->Tick(0, 0, true);
  }
  // Comes after the ticks so that whatever those last steps destroy goes in the same frame.
  FlushDestroyed();
  // Still needed after the flush, which drops sequences only when something was queued for
  // destruction.
  DropFinishedSequences();
}

void World::DropFinishedSequences() {
  std::erase_if(sequences_, [](const SequenceEntry& e) { return e.sequence->finished(); });
}

void World::QueueDestroy(GameObject* object) {
  object->MarkDestroyed();
  destroyQueue_.push_back(object);
}

// Nothing changes on the component yet, so it can still receive Update and LateUpdate until the
// flush.
void World::QueueDestroy(Behaviour* component) { componentDestroyQueue_.push_back(component); }

void World::CallDestroyHooks(GameObject* object) {
  for (auto& c : object->components_) {
    if (c->destroyed_) continue;
    c->CallDisableIfNeeded();
    StopSequencesOf(c.get());
    // Set before OnDestroy, so a later pass over the same object skips this component and the hook
    // runs once.
    c->destroyed_ = true;
    c->OnDestroy();
  }
  for (auto& child : object->children_) CallDestroyHooks(child.get());
}

void World::FlushDestroyed() {
  // Destruction hooks may destroy more; a few rounds settle any sane cascade.
  for (int round = 0; round < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
    // The queues are swapped into locals because hooks may append to the members; those additions
    // wait for the next round.
    std::vector<Behaviour*> components;
    components.swap(componentDestroyQueue_);
    std::vector<GameObject*> objects;
    objects.swap(destroyQueue_);

    for (Behaviour* c : components) {
      if (c->destroyed_ || c->gameObject_->pendingDestroy_) continue;  // its object goes anyway
      c->CallDisableIfNeeded();
      StopSequencesOf(c);
      c->destroyed_ = true;
      c->OnDestroy();
    }
    // Only the topmost queued objects: a queued descendant goes with its ancestor.
    std::vector<GameObject*> tops;
    for (GameObject* o : objects)
      if (!(o->parent_ && o->parent_->pendingDestroy_)) tops.push_back(o);
    for (GameObject* o : tops) CallDestroyHooks(o);

    // Forget the dead before freeing them.
    if (componentHook)
      for (Behaviour* b : behaviours_)
        if (b->destroyed_) componentHook(b, false);
    std::erase_if(behaviours_, [](Behaviour* b) { return b->destroyed_; });
    std::erase_if(awaitingStart_, [](Behaviour* b) { return b->destroyed_; });
    // Catches sequences that an OnDestroy hook started after its owner's were stopped; left alone,
    // they would keep a pointer to a freed owner.
    for (auto& e : sequences_)
      if (e.sequence->owner()->destroyed_) e.sequence->Stop();
    DropFinishedSequences();

    for (Behaviour* c : components) {
      // If a hook has meanwhile doomed the whole object, the component stays in place and is freed
      // along with it.
      if (!c->destroyed_ || c->gameObject_->pendingDestroy_) continue;
      auto& list = c->gameObject_->components_;
      std::erase_if(list, [c](auto& p) { return p.get() == c; });
    }
    for (GameObject* o : tops) {
      // The parent's child list, or the scene's root list, owns the object, so erasing the entry
      // frees it.
      auto& list = o->parent_ ? o->parent_->children_ : o->scene_->roots_;
      std::erase_if(list, [o](auto& p) { return p.get() == o; });
    }
  }
}

// Roots are only marked and queued during the walk; the flush erases them from roots_ afterwards.
// That flush also handles whatever else was already queued, in any scene.
void World::DestroySceneObjects(Scene& scene) {
  for (auto& root : scene.roots_) {
    if (!root->pendingDestroy_) {
      root->MarkDestroyed();
      destroyQueue_.push_back(root.get());
    }
  }
  FlushDestroyed();
}

void World::SendApplicationPause(bool paused) {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    // Unlike Update, this asks for neither enabled_ nor started_, so a disabled behaviour on an
    // active object is told too.
    if (!b->destroyed_ && b->gameObject_->activeInHierarchy()) b->OnApplicationPause(paused);
  }
}

void World::SendApplicationFocus(bool focused) {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (!b->destroyed_ && b->gameObject_->activeInHierarchy()) b->OnApplicationFocus(focused);
  }
}

void World::SendApplicationQuit() {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (!b->destroyed_ && b->gameObject_->activeInHierarchy()) b->OnApplicationQuit();
  }
}

}  // namespace engine
