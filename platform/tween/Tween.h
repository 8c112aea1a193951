#pragma once
// Tween: the game's handle on one running tween (or sequence), as held in fields such as a
// panel's running count-up. A handle is a small value: copying it copies the reference, and it
// stays safe to use after the tween has finished or been killed — every call on a dead tween is
// then a no-op (setters log a warning, since setting up a dead tween is a mistake; Kill, Pause,
// Play and the queries are silent, since "kill it if it is still running" is the common case).
// A default-constructed handle refers to no tween.
//
// Setters return the handle so that a tween is set up in one expression:
//   TweenManager::Instance()->Move(coin->transform, end, 0.5)
//       .SetEase(Ease::InCubic).SetUpdate(engine::TimeMode::Unscaled).OnComplete([=] { ... });
// Set a tween up in the frame it is made: it first advances on the next frame, after the
// frame's Updates (see TweenManager).
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/core/Sequence.h"
#include "platform/tween/Ease.h"

namespace engine {
class GameObject;
}

namespace tween {

class TweenManager;
class TweenRecord;

// Restart: every loop plays start → end. Yoyo: loops alternate start → end and end → start, so
// an even loop count ends on the start value.
enum class LoopType { Restart, Yoyo };

// What a tween linked to an object does with that object's life. Either way the tween is killed
// (without completing, and without touching the object) once the object is destroyed.
enum class LinkMode {
  KillOnDestroy,       // keeps playing while the object is switched off
  PauseWhileInactive,  // holds while the object is not active in the hierarchy
};

class Tween {
 public:
  Tween() = default;

  // True from creation until the tween completes or is killed.
  bool IsActive() const;
  // Active, not paused and not yet complete (a tween waiting out its delay is playing).
  bool IsPlaying() const;
  uint64_t id() const { return id_; }

  // The curve from start to end; the manager's default (OutQuad unless changed) until set.
  // Sequences default to Linear.
  Tween& SetEase(Ease ease);
  Tween& SetEase(EaseFunction curve);
  // Seconds to wait before the first loop, counted in the tween's own time (scaled or not). Set it
  // before the tween begins.
  Tween& SetDelay(double seconds);
  // `loops` plays; -1 plays for ever (a zero-length tween cannot, it plays once).
  Tween& SetLoops(int loops, LoopType type);
  // Scaled: frozen while the game's time scale is 0 (delays inside a pass). Unscaled: real frame
  // time (UI that moves while the game is paused). Scaled until set.
  Tween& SetUpdate(engine::TimeMode mode);
  // The object this tween belongs to, for TweenManager::Kill(target). Transform tweens already
  // have their object as target. The pointer is only compared, never followed.
  Tween& SetTarget(const void* target);
  // A name or number for TweenManager::KillById.
  Tween& SetId(std::string id);
  Tween& SetId(int id);
  // Ties the tween to an object's life (see LinkMode). Transform tweens are linked to their own
  // object from the start; link a setter tween to the object its setter writes to. Null unlinks.
  Tween& SetLink(engine::GameObject* object, LinkMode mode);

  // Once, when the tween leaves its delay (start values have just been read).
  Tween& OnStart(std::function<void()> callback);
  // After every change of the value.
  Tween& OnUpdate(std::function<void()> callback);
  // Once, after the end value has been set exactly. A tween killed without completing never
  // calls it.
  Tween& OnComplete(std::function<void()> callback);

  // Holds the tween where it is / lets it go on. Tweens nested in a sequence follow their
  // sequence and cannot be paused on their own.
  void Pause();
  void Play();
  // Stops the tween for good. With `complete` it first jumps to the end (reading start values and
  // calling OnStart if it had not begun), sets the end value and calls OnComplete. Safe from
  // inside any tween's callback, this one's included. Killing a sequence kills its steps.
  void Kill(bool complete);

 protected:
  friend class TweenManager;
  friend class TweenSequence;
  Tween(TweenManager* manager, uint64_t id) : manager_(manager), id_(id) {}
  // The live record, or null (tween gone, or its manager gone). Warns with `what` when null and
  // `what` is not empty.
  TweenRecord* Record(const char* what) const;

  TweenManager* manager_ = nullptr;
  uint64_t id_ = 0;
};

}  // namespace tween
