#include "platform/scroller/ScrollMotion.h"

#include <algorithm>
#include <cmath>

namespace scroller {

namespace {
// How far a pull of `over` past an end shows, for a view of `view`: about half the pull at first,
// never a whole view.
float Band(float over, float view) {
  if (view <= 0) return 0;
  return (1 - 1 / (over * 0.55f / view + 1)) * view;
}
float Unband(float shown, float view) {
  if (view <= 0) return 0;
  float f = std::min(shown / view, 0.999f);
  return view / 0.55f * (1 / (1 - f) - 1);
}
}  // namespace

void ScrollMotion::SetLimits(float viewLength, float contentLength) {
  viewLength_ = std::max(0.0f, viewLength);
  maxOffset_ = std::max(0.0f, contentLength - viewLength_);
  if (state_ == State::Springing || state_ == State::Timed) target_ = Clamp(target_);
}

void ScrollMotion::SetPageLength(float length) { pageLength_ = std::max(0.0f, length); }

int ScrollMotion::pageCount() const {
  if (pageLength_ <= 0) return 1;
  return static_cast<int>(std::ceil(maxOffset_ / pageLength_ - 0.001f)) + 1;
}

int ScrollMotion::page() const {
  if (pageLength_ <= 0) return 0;
  return std::clamp(static_cast<int>(std::lround(Clamp(offset_) / pageLength_)), 0, pageCount() - 1);
}

float ScrollMotion::PageOffset(int page) const {
  return Clamp(static_cast<float>(std::clamp(page, 0, pageCount() - 1)) * pageLength_);
}

float ScrollMotion::Clamp(float value) const { return std::clamp(value, 0.0f, maxOffset_); }

float ScrollMotion::Banded(float raw) const {
  if (raw < 0) return -Band(-raw, viewLength_);
  if (raw > maxOffset_) return maxOffset_ + Band(raw - maxOffset_, viewLength_);
  return raw;
}

float ScrollMotion::Unbanded(float shown) const {
  if (shown < 0) return -Unband(-shown, viewLength_);
  if (shown > maxOffset_) return maxOffset_ + Unband(shown - maxOffset_, viewLength_);
  return shown;
}

void ScrollMotion::ScrollTo(float target, bool animated) {
  target = pageLength_ > 0 ? PageOffset(static_cast<int>(std::lround(Clamp(target) / pageLength_))) : Clamp(target);
  if (state_ == State::Dragging) return;  // the finger holds the list
  if (!animated) {
    offset_ = target;
    velocity_ = 0;
    state_ = State::Idle;
    return;
  }
  SpringTo(target, snapTime, false);
}

void ScrollMotion::GlideTo(float target, float seconds) {
  if (state_ == State::Dragging) return;
  if (!std::isfinite(seconds) || seconds <= 0) {
    ScrollTo(target, false);
    return;
  }
  state_ = State::Timed;
  target_ = Clamp(target);
  timedFrom_ = offset_;
  timedElapsed_ = 0;
  timedLength_ = seconds;
  velocity_ = 0;
}

void ScrollMotion::Fling(float velocity) {
  if (state_ == State::Dragging || !std::isfinite(velocity)) return;
  velocity_ = std::clamp(velocity, -maxSpeed, maxSpeed);
  state_ = std::fabs(velocity_) >= stopSpeed ? State::Gliding : State::Idle;
  if (state_ == State::Idle) velocity_ = 0;
}

void ScrollMotion::ScrollBy(float delta) {
  if (state_ == State::Dragging || delta == 0) return;
  float from = state_ == State::Springing || state_ == State::Timed ? target_ : offset_;
  if (pageLength_ > 0) {
    int at = static_cast<int>(std::lround(Clamp(from) / pageLength_));
    SpringTo(PageOffset(at + (delta > 0 ? 1 : -1)), snapTime, false);
    return;
  }
  SpringTo(Clamp(from + delta), snapTime, false);
}

bool ScrollMotion::Catch() {
  held_ = true;
  if (state_ == State::Dragging) return false;
  bool moving = state_ != State::Idle && std::fabs(velocity_) >= catchSpeed;
  state_ = State::Idle;
  velocity_ = 0;
  return moving;
}

void ScrollMotion::BeginDrag(double time) {
  held_ = true;
  state_ = State::Dragging;
  velocity_ = 0;
  rawStart_ = Unbanded(offset_);
  dragStartPage_ = page();
  sampleCount_ = 0;
  sampleNext_ = 0;
  DragTo(time, 0);
}

void ScrollMotion::DragTo(double time, float travel) {
  if (state_ != State::Dragging) return;
  float raw = rawStart_ + travel;
  offset_ = Banded(raw);
  samples_[sampleNext_] = {time, raw};
  sampleNext_ = (sampleNext_ + 1) % 16;
  sampleCount_ = std::min(sampleCount_ + 1, 16);
}

void ScrollMotion::EndDrag(double time, float travel) {
  if (state_ != State::Dragging) return;
  DragTo(time, travel);
  // The speed over the last window of the drag: from the oldest sample inside it to the release.
  const Sample& last = samples_[(sampleNext_ + 15) % 16];
  const Sample* oldest = &last;
  for (int i = 1; i < sampleCount_; ++i) {
    const Sample& s = samples_[(sampleNext_ + 15 - i) % 16];
    if (last.time - s.time > velocityWindow) break;
    oldest = &s;
  }
  float speed = 0;
  if (last.time - oldest->time > 1e-4) speed = static_cast<float>((last.raw - oldest->raw) / (last.time - oldest->time));
  velocity_ = std::clamp(speed, -maxSpeed, maxSpeed);
  held_ = false;
  state_ = State::Idle;
  if (pageLength_ > 0) {
    int target = page();
    if (std::fabs(velocity_) >= pageFlickSpeed) {
      float at = offset_ / pageLength_;
      target = velocity_ > 0 ? static_cast<int>(std::floor(at + 0.001f)) + 1 : static_cast<int>(std::ceil(at - 0.001f)) - 1;
      // Never more than one page from where the drag started.
      target = std::clamp(target, dragStartPage_ - 1, dragStartPage_ + 1);
    }
    SpringTo(PageOffset(target), snapTime, false);
    return;
  }
  if (IsPastEnd()) {
    SpringTo(Clamp(offset_), bounceTime, true);
    return;
  }
  if (std::fabs(velocity_) >= stopSpeed) {
    state_ = State::Gliding;
  } else {
    velocity_ = 0;
  }
}

void ScrollMotion::Release() {
  held_ = false;
  if (state_ == State::Dragging) return;
  Settle();
}

void ScrollMotion::Stop() {
  held_ = false;
  state_ = State::Idle;
  velocity_ = 0;
}

// Back inside the ends, or onto a page, from wherever a caught motion was left.
void ScrollMotion::Settle() {
  if (pageLength_ > 0) {
    float target = PageOffset(page());
    if (std::fabs(target - offset_) > 0.01f) SpringTo(target, snapTime, false);
  } else if (IsPastEnd()) {
    SpringTo(Clamp(offset_), bounceTime, true);
  }
}

void ScrollMotion::SpringTo(float target, float smoothTime, bool mayOvershoot) {
  state_ = State::Springing;
  target_ = target;
  smoothTime_ = std::max(0.01f, smoothTime);
  if (!mayOvershoot) {
    // A critically damped spring does not pass its target when its speed towards it is at most
    // omega times the distance, and it never starts away from it.
    float omega = 2 / smoothTime_;
    float towards = target_ - offset_;
    if (velocity_ * towards <= 0) {
      velocity_ = 0;
    } else if (std::fabs(velocity_) > omega * std::fabs(towards)) {
      velocity_ = omega * towards;
    }
  }
}

void ScrollMotion::Step(double dt) {
  if (dt <= 0) return;
  switch (state_) {
    case State::Idle:
      if (!held_) Settle();
      return;
    case State::Dragging:
      return;
    case State::Gliding: {
      // v(t) = v0 * rate^t, so the distance covered is v0 * (rate^dt - 1) / ln(rate).
      float rate = std::clamp(decelerationRate, 0.001f, 0.999f);
      float decay = static_cast<float>(std::pow(rate, dt));
      float v1 = velocity_ * decay;
      offset_ += (v1 - velocity_) / std::log(rate);
      velocity_ = v1;
      if (IsPastEnd()) {
        // Bounce: the spring takes the speed it arrived with. From x0 past the end at speed v
        // it swings out at most x0 + v / (omega * e); keep each part within a sixteenth of the
        // view, the whole within an eighth.
        float omega = 2 / bounceTime;
        float part = viewLength_ / 16;
        float most = omega * 2.71828f * part;
        velocity_ = std::clamp(velocity_, -most, most);
        float end = Clamp(offset_);
        offset_ = std::clamp(offset_, end - part, end + part);
        SpringTo(end, bounceTime, true);
      } else if (std::fabs(velocity_) < stopSpeed) {
        velocity_ = 0;
        state_ = State::Idle;
      }
      return;
    }
    case State::Timed: {
      timedElapsed_ = std::min(timedLength_, timedElapsed_ + dt);
      if (timedElapsed_ >= timedLength_ - 1e-6) timedElapsed_ = timedLength_;  // frame sums round
      float u = static_cast<float>(timedElapsed_ / timedLength_);
      float eased = 1 - (1 - u) * (1 - u) * (1 - u);  // cubic ease-out
      float before = offset_;
      offset_ = timedFrom_ + (target_ - timedFrom_) * eased;
      velocity_ = static_cast<float>((offset_ - before) / dt);
      if (timedElapsed_ >= timedLength_) {
        offset_ = target_;
        velocity_ = 0;
        state_ = State::Idle;
      }
      return;
    }
    case State::Springing: {
      // The exact step of a critically damped spring with omega = 2 / smoothTime.
      float omega = 2 / smoothTime_;
      float x = offset_ - target_;
      float e = static_cast<float>(std::exp(-omega * dt));
      float t = static_cast<float>(dt);
      float k = velocity_ + omega * x;
      float nx = (x + k * t) * e;
      float nv = (velocity_ - omega * k * t) * e;
      offset_ = target_ + nx;
      velocity_ = nv;
      if (std::fabs(nx) < 0.5f && std::fabs(nv) < stopSpeed) {
        offset_ = target_;
        velocity_ = 0;
        state_ = State::Idle;
      }
      return;
    }
  }
}

}  // namespace scroller
