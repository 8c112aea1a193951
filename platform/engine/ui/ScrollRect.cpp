/*
 * Moves a content rectangle inside a view by finger, glide, spring or normalized value.
 * UpdateBounds measures both rectangles in the units of the content's parent, and the other steps
 * work from that measurement, so it has to run before CalculateOffset and again after a move. The
 * drag handlers place the content while a finger is down; LateUpdate measures the speed during the
 * drag, then uses it for the glide or spring after release. LateUpdate also compares the result
 * with the last reported state and raises onValueChanged.
 */
#include "platform/engine/ui/ScrollRect.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Turns an overshoot into the smaller distance shown past the edge, with the same sign. In a view
// of 1000, an overshoot of 100 shows as about 52, and however far the pull goes the result stays
// below 1000.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  float sign = over < 0 ? -1.0f : 1.0f;
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// A critically damped spring towards `target`, taking about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // True when the step reached or passed the target from the side it started on; landing exactly
  // there with no speed keeps the spring from swinging back.
  if ((target - current > 0) == (out > target)) {  // overshot
    out = target;
    speed = 0;
  }
  return out;
}
}  // namespace

void ScrollRect::Awake() { RectTransform::Require(gameObject()); }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

// Refreshes view_, content_ and parentScale_. On false they may be stale, so callers must stop
// there.
bool ScrollRect::UpdateBounds() {
  GameObject* holder = content ? content->gameObject()->parent() : nullptr;
  RectTransform* parentRect = holder ? holder->GetComponent<RectTransform>() : nullptr;
  RectTransform* view = viewport ? viewport : gameObject()->GetComponent<RectTransform>();
  if (!parentRect || !view) {
    if (!warned_ && content) {
      warned_ = true;
      Log::Warning(Format("ScrollRect {0}: its content must sit under a UI object; not scrolling", gameObject()->Path()));
    }
    return false;
  }
  const RectFrame& pf = parentRect->frame();
  // Both the conversion below and OnDrag divide by this scale, so a parent scaled to nothing ends
  // the update here.
  if (std::fabs(pf.scale.x) < 1e-9f || std::fabs(pf.scale.y) < 1e-9f) return false;
  parentScale_ = pf.scale;
  auto toLocal = [&](Rect r) {
    Vector2 a{(r.x - pf.pivot.x) / pf.scale.x, (r.y - pf.pivot.y) / pf.scale.y};
    Vector2 b{(r.xMax() - pf.pivot.x) / pf.scale.x, (r.yMax() - pf.pivot.y) / pf.scale.y};
    // A negative scale swaps the corners, so they are sorted again to keep min below max.
    return Bounds{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  };
  view_ = toLocal(view->GetScreenRect());
  Bounds c = toLocal(content->GetScreenRect());
  // Content smaller than the view counts as view-sized, placed by its pivot.
  Vector2 size = c.max - c.min, viewSize = view_.max - view_.min;
  Vector2 centre = (c.min + c.max) * 0.5f;
  Vector2 pivot = content->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    float excess = At(viewSize, axis) - At(size, axis);
    if (excess > 0) {
      // Shifts the centre so that the pivot's side stays put as the size grows. Content 300 high
      // in a view of 500 with pivot y 1 has an excess of 200: the centre drops by 100, half the
      // height grows from 150 to 250, and the top edge stays where it was.
      At(centre, axis) -= excess * (At(pivot, axis) - 0.5f);
      At(size, axis) = At(viewSize, axis);
    }
  }
  content_ = {centre - size * 0.5f, centre + size * 0.5f};
  return true;
}

// Returns the correction that, added to a move of `delta`, leaves no gap between the content and
// the view's edges. With the view at 0..500, the content at -100..900 and a delta of 150, the
// lower end would land at 50, so the offset is -50. UpdateBounds made the content at least
// view-sized, so a gap can open at one end only.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  const bool axes[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!axes[axis]) continue;
    float lo = At(content_.min, axis) + At(delta, axis), hi = At(content_.max, axis) + At(delta, axis);
    float minOffset = At(view_.min, axis) - lo, maxOffset = At(view_.max, axis) - hi;
    if (minOffset < -0.001f)
      At(offset, axis) = minOffset;
    else if (maxOffset > 0.001f)
      At(offset, axis) = maxOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  Vector2 now = content->anchoredPosition();
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (position != now) {
    content->SetAnchoredPosition(position);
    // The bounds describe the old place until they are measured again.
    UpdateBounds();
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  // While one finger drags, another cannot take over the start points.
  if (!content || dragging_ || !UpdateBounds()) return;
  dragging_ = true;
  dragFinger_ = e.pointerId;
  pointerStart_ = e.pressPosition;  // the content follows the finger from where it went down
  contentStart_ = content->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.pointerId != dragFinger_ || !content || !UpdateBounds()) return;
  Vector2 d = e.position - pointerStart_;
  // Computed from the start of the drag, not from the last event, so rounding and edge corrections
  // don't add up. A finger moved 60 pixels at a parent scale of 2 moves the content 30 units.
  Vector2 position = contentStart_ + Vector2{d.x / parentScale_.x, d.y / parentScale_.y};
  // content_ was measured at the current position, so the offset needs the move relative to that
  // and not to contentStart_.
  Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  position = position + offset;
  if (movementType == MovementType::Elastic) {
    Vector2 viewSize = view_.max - view_.min;
    // `position` now lies on the edge and the offset points back inside, so subtracting the damped
    // offset puts the content past the edge again by the reduced amount.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewSize.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewSize.y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  // velocity_ is kept, and LateUpdate starts the glide from it.
  if (e.pointerId == dragFinger_) dragging_ = false;
}

void ScrollRect::LateUpdate() {
  if (!content || !UpdateBounds()) return;
  const float dt = Time::unscaledDeltaTime();
  Vector2 offset = CalculateOffset({});
  if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity_ != Vector2{})) {
    Vector2 position = content->anchoredPosition();
    const bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
      float& v = At(velocity_, axis);
      if (!axes[axis]) {
        v = 0;
        continue;
      }
      if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
        float& p = At(position, axis);
        // The spring reads and writes the glide's own speed, so content that crosses an edge slows
        // down and returns without a jump.
        p = SmoothDamp(p, p + At(offset, axis), v, elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia) {
        // Raising the rate to dt makes the loss independent of the frame rate: at 0.135, a speed
        // of 1000 falls to about 367 after half a second, in one step or in many.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        At(position, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  Vector2 now = content->anchoredPosition();
  if (dragging_ && inertia && dt > 0) {
    // Must come before prevPosition_ is overwritten below. The blend takes a fifth of the new
    // measurement at a dt of 0.02, so one uneven frame hardly changes the release speed.
    Vector2 measured = (now - prevPosition_) / dt;
    float k = std::min(1.0f, dt * 10);
    velocity_ = velocity_ + (measured - velocity_) * k;
  }
  if (!hasPrevious_ || view_ != prevView_ || content_ != prevContent_ || now != prevPosition_) {
    // The state is stored before the listeners run, so a move made by one of them differs from it
    // and is reported on the next pass.
    hasPrevious_ = true;
    prevView_ = view_;
    prevContent_ = content_;
    prevPosition_ = now;
    onValueChanged.Invoke(normalizedPosition());
  }
}

float ScrollRect::Normalized(int axis) {
  if (!content || !UpdateBounds()) return 0;
  float contentSize = At(content_.max, axis) - At(content_.min, axis);
  float viewSize = At(view_.max, axis) - At(view_.min, axis);
  float viewMin = At(view_.min, axis), contentMin = At(content_.min, axis);
  // With nothing to scroll the division would be by about zero, so the answer is just one end or
  // the other.
  if (contentSize - viewSize <= 0.001f) return viewMin > contentMin ? 1.0f : 0.0f;
  return (viewMin - contentMin) / (contentSize - viewSize);
}

// Inverse of Normalized. With 300 units hidden and the view starting at 0, a value of 0.5 puts the
// content's lower end at -150. The value is not clamped, and the axis is moved even when scrolling
// along it is switched off.
void ScrollRect::SetNormalized(int axis, float value) {
  if (!content || !UpdateBounds()) return;
  float hidden = (At(content_.max, axis) - At(content_.min, axis)) - (At(view_.max, axis) - At(view_.min, axis));
  float contentMin = At(view_.min, axis) - value * hidden;
  Vector2 position = content->anchoredPosition();
  float target = At(position, axis) + contentMin - At(content_.min, axis);
  if (std::fabs(target - At(position, axis)) > 0.01f) {
    At(position, axis) = target;
    content->SetAnchoredPosition(position);
    // A glide left running would carry the content away from the place just set.
    At(velocity_, axis) = 0;
    UpdateBounds();
  }
}

Vector2 ScrollRect::normalizedPosition() { return {Normalized(0), Normalized(1)}; }
void ScrollRect::SetNormalizedPosition(Vector2 v) {
  SetNormalized(0, v.x);
  SetNormalized(1, v.y);
}
float ScrollRect::horizontalNormalizedPosition() { return Normalized(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
float ScrollRect::verticalNormalizedPosition() { return Normalized(1); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }

}  // namespace engine
