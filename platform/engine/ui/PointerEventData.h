#pragma once
// One finger's pointer state as the EventSystem hands it to the pointer hooks, and the hooks
// themselves. A behaviour takes part by implementing one or more of the interfaces; the
// EventSystem sends each hook to the object under the finger or its nearest ancestor that has
// an active and enabled behaviour implementing it, and there to every such behaviour.
// Positions are screen pixels, origin bottom left. The object pointers stay valid while the
// finger is down: an object that is destroyed is dropped from every pointer first.
#include "platform/engine/core/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
  int pointerId = 0;      // the finger
  Vector2 position;       // now
  Vector2 delta;          // since the previous frame
  Vector2 pressPosition;  // where the finger went down
  GameObject* pointerPress = nullptr;          // got the press (or will get the click)
  GameObject* pointerDrag = nullptr;           // gets the drag hooks
  GameObject* pointerCurrentRaycast = nullptr; // top-most raycast target under the finger now
  GameObject* pointerPressRaycast = nullptr;   // the one under it when it went down
  bool dragging = false;
  bool eligibleForClick = false;  // not yet moved beyond the drag threshold
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

// Sent to the object that got the press when the finger goes up, or when a drag of another
// object starts (then no click follows).
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// Down and up on the same object without moving beyond the drag threshold in between.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

// Sent to the drag target when the finger goes down, before any drag (a scroll area stops
// gliding there).
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

// The drag target is the nearest object with an IDragHandler above the pressed one.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

// Selection: the selectable pressed last is the selected object (EventSystem::
// currentSelectedGameObject); a press on anything that cannot be selected clears it.
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};

class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
