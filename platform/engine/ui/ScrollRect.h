#pragma once
// ScrollRect: a scroll area. A finger dragging on it (or on anything below it that does not take
// the drag itself) moves `content` inside `viewport` (this object's rectangle when null) along
// the enabled axes. When released the content glides on (`inertia`), losing speed so that
// `decelerationRate` of it is left after one second. At the edges:
//   Unrestricted  the content may leave the viewport;
//   Elastic       it can be pulled past an edge with growing resistance and springs back,
//                 taking about `elasticity` seconds;
//   Clamped       it stops at the edges.
// Positions are content anchored positions; speeds are canvas units per second on real
// (unscaled) time, so scrolling works while the game is paused. normalizedPosition is 0..1 per
// axis: horizontal 0 shows the content's left end, vertical 1 its top; onValueChanged gets it
// whenever the content or the viewport moved or changed size. Clip the viewport with a
// RectMask2D to hide what lies outside.
// The content should be a child of the viewport (or of an object with the same screen scale).
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  // Both must live as long as the scroll area (or be set back to null first).
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  UIEvent<Vector2> onValueChanged;

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

  Vector2 normalizedPosition();
  void SetNormalizedPosition(Vector2 value);
  float horizontalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float value);
  float verticalNormalizedPosition();
  void SetVerticalNormalizedPosition(float value);

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

 private:
  struct Bounds {
    Vector2 min, max;
    bool operator==(const Bounds&) const = default;
  };
  bool UpdateBounds();
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  float Normalized(int axis);
  void SetNormalized(int axis, float value);

  Bounds view_, content_;  // in the content's parent's units
  Vector2 parentScale_{1, 1};
  Vector2 velocity_;
  bool dragging_ = false;
  int dragFinger_ = -1;
  Vector2 pointerStart_;  // screen pixels
  Vector2 contentStart_;
  bool hasPrevious_ = false;
  Vector2 prevPosition_;
  Bounds prevView_, prevContent_;
  bool warned_ = false;
};

}  // namespace engine
