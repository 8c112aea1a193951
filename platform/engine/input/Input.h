#pragma once
// Touches with finger ids and phases, the one input queue of the game. Backends, the recorded
// input player and tests push raw touch events at any time on the main thread; at the start of
// each frame the queue is applied, so a frame sees a stable list of touches:
//   Began       the finger went down this frame;
//   Moved       it moved this frame;
//   Stationary  it is down and did not move;
//   Ended       it went up this frame (listed once more, then gone);
//   Canceled    the system took it away (same).
// At most one event per finger is applied per frame; a second one waits for the next frame, so a
// tap (down and up pushed together) is seen as Began on one frame and Ended on the next.
// On the desktop the mouse is finger 0, SDL's touch fingers are 1..9, and each lane key is a
// finger of its own (kKeyFingerBase + lane * kKeysPerLane + key) touching its lane's point. Lane keys
// play the lanes only: the UI ignores their fingers.
#include <deque>
#include <functional>
#include <vector>

#include "platform/engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* TouchPhaseName(TouchPhase phase);

struct Touch {
  int fingerId = 0;
  Vector2 position;       // screen pixels, origin bottom left
  Vector2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
  // When this touch's last event happened, in seconds on the frame stamp's clock (Time::frameStamp):
  // a press judged a frame later is judged where the notes were when the finger landed.
  double timestamp = 0;
};

// The mouse wheel: steps turned this frame (y > 0 away from the player: towards the top; x > 0 to
// the right), with where the mouse pointer was, in screen pixels.
struct WheelEvent {
  Vector2 position;
  Vector2 steps;
};

struct TouchEvent {
  int finger = 0;
  TouchPhase phase = TouchPhase::Began;  // Began, Moved, Ended or Canceled
  Vector2 position;
  // Seconds on the frame stamp's clock when it happened, as the backend saw it; negative when
  // unknown (recorded and scripted input): it is then stamped with the stamp of the frame before
  // the one that applies it, the last picture shown before it came in, so a replay judges every
  // touch against the same picture however fast it runs.
  double timestamp = -1;
};

class Input {
 public:
  static constexpr int kKeyFingerBase = 100;
  static constexpr int kLaneCount = 3;
  static constexpr int kKeysPerLane = 8;

  void Push(const TouchEvent& event);
  // Wheel turns add up until the next frame starts; wheel() is that frame's sum.
  void PushWheel(const WheelEvent& event);
  const WheelEvent& wheel() const { return wheel_; }
  static WheelEvent mouseWheel();
  // Applies the queue for frame `frame`, which began at `frameStamp`; called by the frame loop
  // before Update.
  void BeginFrame(int frame, double frameStamp);
  // Drops every touch and queued event (focus lost).
  void CancelAll();

  const std::vector<Touch>& touchList() const { return touches_; }
  bool IsFingerDown(int finger) const;

  // Where the lane keys touch: the game sets each lane's judgment point in screen pixels.
  void SetLaneKeyPoint(int lane, Vector2 screen);
  Vector2 LaneKeyPoint(int lane) const;
  // A lane key went down or up. `key` tells the keys of one lane apart (A and J and Left are
  // three keys of lane 0), so holding two of them gives two touches.
  // `timestamp` as for TouchEvent; without one, the applying frame's stamp.
  void LaneKey(int lane, int key, bool down, double timestamp);
  void LaneKey(int lane, int key, bool down) { LaneKey(lane, key, down, -1); }
  // The lane of a lane key's finger; -1 for any other finger.
  static int KeyLane(int fingerId);

  // Sees every event as it is applied, with its frame (for --record).
  std::function<void(int frame, const TouchEvent&)> recorder;
  // Sees each frame's wheel turn, when it turned, with its frame (for --record).
  std::function<void(int frame, const WheelEvent&)> wheelRecorder;

  bool multiTouchEnabled = true;

  // The running engine's touches, as the game reads them.
  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

 private:
  std::deque<TouchEvent> queue_;
  WheelEvent pendingWheel_;
  WheelEvent wheel_;
  double previousStamp_ = -1;  // the last frame's stamp; negative before the first frame
  std::vector<Touch> touches_;
  std::vector<Vector2> lanePoints_ = std::vector<Vector2>(kLaneCount);
};

}  // namespace engine
