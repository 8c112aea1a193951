#pragma once
// ScrollMotion: how far a list is scrolled along its one axis, and how that changes under a
// finger, after it, and on request. The offset is in canvas units from the start of the content:
// 0 shows the first cell, maxOffset() the last screenful. It knows no objects; a ListScroller
// feeds it the finger and the frame time.
//   drag      the offset follows the finger; past an end it follows with growing resistance
//             (rubber band), never more than a view's length;
//   release   the speed of the last `velocityWindow` seconds of the drag carries on and decays
//             exponentially (`decelerationRate` of it is left after a second); a finger that
//             stood still that long before lifting leaves no speed. A glide that reaches an end
//             bounces past it a little and springs back; a release past an end springs back;
//   touch     a finger going down stops a glide or a spring where it is (Catch);
//   pages     with a page length the release snaps to a page: a flick goes one page on in its
//             direction, a slow release to the nearest page;
//   requests  ScrollTo jumps or glides to an offset; GlideTo gets there in a given time, easing
//             out; ScrollBy (the mouse wheel) glides on from where the last request was heading
//             (a page per step with pages).
// Times are seconds; speeds are offset units per second.
namespace scroller {

class ScrollMotion {
 public:
  enum class State { Idle, Dragging, Gliding, Springing, Timed };

  float decelerationRate = 0.135f;
  float velocityWindow = 0.1f;
  float maxSpeed = 12000;
  float stopSpeed = 10;       // a glide slower than this has stopped
  float catchSpeed = 150;     // a touch on a list moving faster only stops it (see Catch)
  float bounceTime = 0.12f;   // how soft the springs back from past an end are (as snapTime)
  float snapTime = 0.08f;     // how soft glides to a requested offset or page are (they take
                              // about five times this)
  float pageFlickSpeed = 400; // a release at least this fast flips a page

  // The view's and the content's lengths along the axis; the offset is not moved.
  void SetLimits(float viewLength, float contentLength);
  // 0 turns pages off; pages are `length` apart from offset 0, the last one at maxOffset().
  void SetPageLength(float length);

  float offset() const { return offset_; }
  float velocity() const { return velocity_; }
  State state() const { return state_; }
  float maxOffset() const { return maxOffset_; }
  float viewLength() const { return viewLength_; }
  bool isHeld() const { return held_; }
  bool IsPastEnd() const { return offset_ < 0 || offset_ > maxOffset_; }

  int pageCount() const;
  // The page nearest the offset (0 without pages).
  int page() const;
  float PageOffset(int page) const;

  // Jump (stopping any motion) or glide to `target`, kept inside the ends.
  void ScrollTo(float target, bool animated);
  // Move to `target` (kept inside the ends) in exactly `seconds`, slowing down towards it.
  void GlideTo(float target, float seconds);
  // Glide off at `velocity` as if a finger had let go at that speed (not while dragging).
  void Fling(float velocity);
  // Glide on by `delta` from where the current glide is heading (pages: one page each way).
  void ScrollBy(float delta);

  // A finger went down on the list: whatever moved stops. True when it was moving fast enough
  // that the touch should do nothing else (no tap on the row under it).
  bool Catch();
  void BeginDrag(double time);
  // `travel`: how far the finger has moved along the axis since BeginDrag, in offset units
  // (positive scrolls forward).
  void DragTo(double time, float travel);
  void EndDrag(double time, float travel);
  // The finger lifted without dragging.
  void Release();
  // Drops the finger and any motion (the list was switched off); it settles on the next Step.
  void Stop();

  void Step(double dt);

 private:
  struct Sample {
    double time;
    float raw;
  };
  float Clamp(float value) const;
  float Banded(float raw) const;
  float Unbanded(float shown) const;
  void SpringTo(float target, float smoothTime, bool mayOvershoot);
  void Settle();

  float viewLength_ = 0;
  float maxOffset_ = 0;
  float pageLength_ = 0;
  float offset_ = 0;
  float velocity_ = 0;
  State state_ = State::Idle;
  bool held_ = false;
  float target_ = 0;
  float smoothTime_ = 0.08f;
  float timedFrom_ = 0;
  double timedElapsed_ = 0, timedLength_ = 0;
  float rawStart_ = 0;
  int dragStartPage_ = 0;
  Sample samples_[16] = {};
  int sampleCount_ = 0;
  int sampleNext_ = 0;
};

}  // namespace scroller
