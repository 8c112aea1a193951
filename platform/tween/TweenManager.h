#pragma once
// TweenManager: makes, runs and kills every tween of the game.
//
// Ownership and lifetime: the application creates one TweenManager after the Engine and destroys
// it before the Engine (a test does the same on its stack). Its constructor makes it `Instance()`
// and hooks it into the running engine's PostUpdate phase; its destructor unhooks it (if that
// engine still runs) and clears `Instance()`. Tweens live in the manager; the game holds Tween
// handles, which turn into no-ops once their tween is gone.
//
// Frame: once per frame, after every Update and the behaviours' sequences and before LateUpdate,
// each playing tween advances by the frame's scaled time (Time.deltaTime: frozen at time scale 0)
// or, if set so, its unscaled time. A tween first advances on the frame after the one it was made
// in, like the engine's sequences, so it can be set up (ease, delay, callbacks) in the frame it
// is made; its start values are read when it first advances past its delay. Finished tweens are
// dropped at once (OnComplete has run, the handle reads not active).
//
// Dead objects: a tween linked to an object (transform tweens always are; setter tweens through
// SetLink) is killed without completing as soon as its object is marked destroyed, and its
// setter, getter and callbacks never run again; the manager learns of the destruction through a
// small TweenLink behaviour that it adds to the object. An object switched off keeps its tweens
// playing unless they were linked with LinkMode::PauseWhileInactive.
//
// Callbacks run on the main thread, inside the frame's tween update (or inside Kill(true)). Any of
// them may make new tweens (those start on the next frame) or kill any tween, its own included:
// killing only marks a tween, and the manager frees it after the update has unwound.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSequence.h"

namespace engine {
class Engine;
class GameObject;
class Transform;
}  // namespace engine

namespace tween {

class TweenDriver;
class TweenRecord;

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  static TweenManager* Instance();

  // From the getter's value when the tween begins to `endValue`, through the setter, in
  // `duration` seconds (a negative or non-finite duration logs and becomes 0: the end value is
  // set on the first update). A missing setter logs and the tween only keeps time.
  Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, double duration);
  Tween To(std::function<engine::Vector2()> getter, std::function<void(engine::Vector2)> setter,
           engine::Vector2 endValue, double duration);
  Tween To(std::function<engine::Vector3()> getter, std::function<void(engine::Vector3)> setter,
           engine::Vector3 endValue, double duration);
  Tween To(std::function<engine::Color()> getter, std::function<void(engine::Color)> setter,
           engine::Color endValue, double duration);
  // A value that exists only in the tween, from `from` to `to`, handed to `setter` at every step
  // (count-ups, a fill amount, a music position).
  Tween FromTo(float from, float to, double duration, std::function<void(float)> setter);
  // The object's world position / local position / local scale to `end`. Target and link: the
  // transform's object.
  Tween Move(engine::Transform& transform, engine::Vector3 end, double duration);
  Tween LocalMove(engine::Transform& transform, engine::Vector3 end, double duration);
  Tween Scale(engine::Transform& transform, engine::Vector3 end, double duration);
  // Calls `action` once after `delay` seconds (scaled unless SetUpdate says otherwise).
  Tween DelayedCall(double delay, std::function<void()> action);
  // An empty sequence to Append/Join/Insert steps into (see TweenSequence).
  TweenSequence NewSequence();

  // Kill every tween whose target (Tween::SetTarget; a transform tween's object) is `target`,
  // steps of sequences included; with `complete` each jumps to its end first. Returns how many
  // were killed.
  int Kill(const void* target, bool complete);
  int KillById(std::string_view id, bool complete);
  int KillById(int id, bool complete);
  int KillAll(bool complete);
  // Whether any live tween has this target.
  bool IsTweening(const void* target) const;
  // Live tweens, steps of sequences included.
  int activeCount() const;

  // The curve of tweens made from now on (sequences excepted, which are Linear).
  void SetDefaultEase(Ease ease) { defaultEase_ = ease; }
  Ease defaultEase() const { return defaultEase_; }

 private:
  friend class Tween;
  friend class TweenSequence;
  friend class TweenLink;

  TweenRecord* Find(uint64_t id) const;
  TweenRecord& Add(std::unique_ptr<TweenDriver> driver, double duration, Ease ease);
  template <typename T>
  Tween MakeValue(std::function<T()> getter, std::function<void(T)> setter, T from, T to, double duration);
  enum class TransformValue { Position, LocalPosition, LocalScale };
  Tween MakeTransform(engine::Transform& transform, engine::Vector3 end, double duration, TransformValue value);
  // Attaches the record to `object`'s life; false (record killed) when the object is already
  // being destroyed.
  bool Link(TweenRecord& record, engine::GameObject* object, LinkMode mode);
  void OnLinkDestroyed(engine::GameObject* object);
  template <typename Match>
  int KillMatching(Match match, bool complete);
  void Tick();
  void FreeDead();

  engine::Engine* engine_ = nullptr;
  int hookId_ = 0;
  std::vector<std::unique_ptr<TweenRecord>> records_;  // in creation order
  std::unordered_map<uint64_t, TweenRecord*> byId_;
  uint64_t nextId_ = 1;
  bool ticking_ = false;
  Ease defaultEase_ = Ease::OutQuad;
};

}  // namespace tween
