/*
 * Collects raw touch and wheel events between frames and turns them into one stable touch list per
 * frame. Push and PushWheel only store what comes in; BeginFrame then applies the queue to the
 * touch list and carries over what has to wait. Lane keys travel the same road: LaneKey gives each
 * key its own finger id, and KeyLane maps that id back to its lane. The static functions read the
 * Input of the running engine instance.
 */
#include "platform/engine/input/Input.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace engine {

const char* TouchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "cancelled";
  }
  return "?";
}

void Input::Push(const TouchEvent& event) { queue_.push_back(event); }

// Steps add up but the position is overwritten: turns of 1 and 2 steps before a frame starts
// become one turn of 3 at the later position.
void Input::PushWheel(const WheelEvent& event) {
  pendingWheel_.position = event.position;
  pendingWheel_.steps = pendingWheel_.steps + event.steps;
}

WheelEvent Input::mouseWheel() {
  Engine* e = Engine::Instance();
  return e ? e->input().wheel() : WheelEvent{};
}

// Looks at applied touches only, so a press still waiting in the queue does not count as down.
bool Input::IsFingerDown(int finger) const {
  for (auto& t : touches_)
    if (t.fingerId == finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return true;
  return false;
}

void Input::BeginFrame(int frame, double frameStamp) {
  wheel_ = pendingWheel_;
  // Only the steps are reset. The position stays, so a frame without a turn still reports where
  // the last wheel event was.
  pendingWheel_.steps = {};
  if (wheelRecorder && (wheel_.steps.x != 0 || wheel_.steps.y != 0)) wheelRecorder(frame, wheel_);
  // Touches that ended last frame are gone; the rest are stationary until an event says more.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  std::vector<int> seen;
  std::deque<TouchEvent> later;
  while (!queue_.empty()) {
    TouchEvent e = queue_.front();
    queue_.pop_front();
    if (e.timestamp < 0) e.timestamp = previousStamp_ >= 0 ? previousStamp_ : frameStamp;
    // A finger enters the seen list only when an event of its own took effect, so an ignored event
    // does not hold up the next one. Down, move and up pushed together take three frames: Began,
    // Moved, Ended.
    if (std::find(seen.begin(), seen.end(), e.finger) != seen.end()) {
      later.push_back(e);
      continue;
    }
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
    bool applied = true;
    switch (e.phase) {
      case TouchPhase::Began:
        if (it != touches_.end()) {
          applied = false;  // already down: a duplicate press is dropped
        } else if (!multiTouchEnabled && !touches_.empty()) {
          applied = false;
        } else {
          touches_.push_back({e.finger, e.position, {}, TouchPhase::Began, 1, e.timestamp});
        }
        break;
      case TouchPhase::Moved:
        if (it == touches_.end()) {
          applied = false;
        } else {
          // The delta needs the old position, so it is taken before the position is overwritten.
          it->deltaPosition = e.position - it->position;
          it->position = e.position;
          if (it->phase != TouchPhase::Began) {
            it->phase = TouchPhase::Moved;
            it->timestamp = e.timestamp;
          }
        }
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (it == touches_.end()) {
          applied = false;
        } else if (it->phase == TouchPhase::Began) {
          later.push_back(e);  // let the press be seen for one frame first
          applied = false;
        } else {
          it->deltaPosition = e.position - it->position;
          it->position = e.position;
          it->phase = e.phase;
          it->timestamp = e.timestamp;
        }
        break;
      case TouchPhase::Stationary:
        applied = false;
        break;
    }
    // The recorder gets only events that took effect, in the order they were applied.
    if (applied) {
      seen.push_back(e.finger);
      if (recorder) recorder(frame, e);
    }
  }
  queue_ = std::move(later);
  previousStamp_ = frameStamp;
}

// The touches stay listed as Canceled until the next BeginFrame erases them.
void Input::CancelAll() {
  queue_.clear();
  pendingWheel_.steps = {};
  for (auto& t : touches_) t.phase = TouchPhase::Canceled;
}

void Input::SetLaneKeyPoint(int lane, Vector2 screen) {
  if (lane >= 0 && lane < kLaneCount) lanePoints_[static_cast<size_t>(lane)] = screen;
}

Vector2 Input::LaneKeyPoint(int lane) const {
  if (lane < 0 || lane >= kLaneCount) return {};
  return lanePoints_[static_cast<size_t>(lane)];
}

// Lane 1, key 2 becomes finger 100 + 1 * 8 + 2 = 110, and KeyLane(110) gives 10 / 8 = 1. The range
// checks keep ids unique: a key of 8 would land on the first id of the next lane.
void Input::LaneKey(int lane, int key, bool down, double timestamp) {
  if (lane < 0 || lane >= kLaneCount) return;
  if (key < 0 || key >= kKeysPerLane) return;
  int finger = kKeyFingerBase + lane * kKeysPerLane + key;
  Push({finger, down ? TouchPhase::Began : TouchPhase::Ended, LaneKeyPoint(lane), timestamp});
}

int Input::KeyLane(int fingerId) {
  if (fingerId < kKeyFingerBase || fingerId >= kKeyFingerBase + kLaneCount * kKeysPerLane) return -1;
  return (fingerId - kKeyFingerBase) / kKeysPerLane;
}

int Input::touchCount() {
  Engine* e = Engine::Instance();
  return e ? static_cast<int>(e->input().touchList().size()) : 0;
}

// Without an engine or with a bad index this gives a default Touch, which reads as finger 0 in
// phase Began, so check touchCount first.
Touch Input::GetTouch(int index) {
  Engine* e = Engine::Instance();
  if (!e || index < 0 || index >= static_cast<int>(e->input().touchList().size())) return {};
  return e->input().touchList()[static_cast<size_t>(index)];
}

// Needs an existing engine instance. The reference is to the live list, which BeginFrame and
// CancelAll change in place.
const std::vector<Touch>& Input::touches() {
  return Engine::Instance()->input().touchList();
}

}  // namespace engine
