#include "platform/tween/TweenRecord.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"

namespace tween {
namespace {
// Frame times summed in doubles fall a hair short of round numbers (60 × 1/60 < 1); a tween that
// is this close to its end counts as there, instead of needing one more frame.
constexpr double kEndSlack = 1e-7;
constexpr double kForever = std::numeric_limits<double>::infinity();
}  // namespace

TweenRecord::TweenRecord(uint64_t id_, std::unique_ptr<TweenDriver> driver_, double duration_, Ease ease_)
    : id(id_), driver(std::move(driver_)), duration(duration_), ease(ease_) {}

double TweenRecord::Span() const { return loops < 0 ? kForever : delay + duration * loops; }

bool TweenRecord::LinkGone() const { return link && link->isDestroyed(); }

float TweenRecord::Eased(float u) const { return customEase ? customEase(u) : EaseValue(ease, u); }

void TweenRecord::Call(std::function<void()>& slot) {
  if (!slot) return;
  std::function<void()> fn = std::move(slot);
  slot = nullptr;
  fn();
  if (!slot) slot = std::move(fn);
}

void TweenRecord::BeginIfNeeded(bool fire) {
  if (begun) return;
  begun = true;
  driver->Begin();
  if (fire) Call(onStart);
}

void TweenRecord::Evaluate(double t, bool fire) {
  if (killed) return;
  if (LinkGone()) {
    MarkKilled();
    return;
  }
  if (loops < 0 && duration <= 0) {
    engine::Log::Warning("A zero-length tween cannot loop for ever; it plays once");
    loops = 1;
  }
  if (t < delay) {
    // Only a sequence playing backwards comes back into the delay: show the start pose.
    if (begun) driver->Apply(0, false);
    return;
  }
  BeginIfNeeded(fire);
  if (killed) return;

  const double run = t - delay;
  if (loops >= 0 && run >= duration * loops - kEndSlack) {
    if (completed) return;
    const bool endsOnStart = loopType == LoopType::Yoyo && loops % 2 == 0;
    driver->Apply(endsOnStart ? 0.0f : 1.0f, fire);
    if (killed) return;
    completed = true;
    if (fire) {
      Call(onUpdate);
      if (killed) return;
      Call(onComplete);
    }
    return;
  }

  const int loop = static_cast<int>(std::floor(run / duration));
  const double local = run - loop * duration;
  if (lastLoop_ >= 0 && loop > lastLoop_) {
    // Close the loop being left (a big frame may jump past its end), so that every step of a
    // sequence in it runs, then start the new one.
    const bool leftBackwards = loopType == LoopType::Yoyo && lastLoop_ % 2 == 1;
    driver->Apply(leftBackwards ? 0.0f : 1.0f, fire);
    if (killed) return;
    driver->NewLoop(loopType, !(loopType == LoopType::Yoyo && loop % 2 == 1));
    if (killed) return;
  }
  lastLoop_ = loop;
  float u = static_cast<float>(local / duration);
  if (loopType == LoopType::Yoyo && loop % 2 == 1) u = 1 - u;
  driver->Apply(Eased(u), fire);
  if (killed) return;
  if (fire) Call(onUpdate);
}

void TweenRecord::Finish() {
  if (killed) return;
  if (LinkGone()) {
    MarkKilled();
    return;
  }
  if (loops >= 0) {
    Evaluate(kForever, true);
    return;
  }
  BeginIfNeeded(true);
  if (killed) return;
  driver->Apply(1, true);
  if (killed) return;
  completed = true;
  Call(onComplete);
}

void TweenRecord::Rewind() {
  if (begun && !killed && !LinkGone()) driver->Rewind();
  completed = false;
  lastLoop_ = -1;
}

void TweenRecord::MarkKilled() {
  killed = true;
  std::vector<TweenRecord*> children;
  driver->CollectChildren(children);
  for (TweenRecord* c : children)
    if (!c->killed) c->MarkKilled();
}

}  // namespace tween
