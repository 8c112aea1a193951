#pragma once
// Selectable: the base of the widgets a finger presses (buttons, toggles). It shows the press:
//   Scale      the object's local scale × pressedScale while pressed, back when released;
//   ColorTint  the target graphic tinted normalColor, pressedColor or disabledColor (a tint
//              multiplied into the graphic's own colour, which game code keeps setting freely);
//   None       nothing.
// A selectable ignores presses while it is not interactable: its own flag off, or a CanvasGroup
// above it with interactable off (it still catches the touch, so nothing below gets it).
// If other code changes the local scale during a press, the release leaves the new scale alone.
// A press on an interactable selectable makes it the EventSystem's selected object; OnSelect and
// OnDeselect are there for widgets built on this one.
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/ui/PointerEventData.h"

namespace engine {

class Graphic;

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None, Scale, ColorTint };

  bool interactable = true;
  Transition transition = Transition::Scale;
  float pressedScale = 0.95f;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  // The graphic tinted by ColorTint; when left null, the graphic on this object. It must live as
  // long as this selectable (or be set back to null first).
  Graphic* targetGraphic = nullptr;

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnSelect() override {}
  void OnDeselect() override {}

  bool IsInteractable() const;
  bool isPressed() const { return presses_ > 0; }

 private:
  void ShowPressed(bool pressed);
  void ApplyTint();
  int presses_ = 0;  // fingers holding it down
  bool scaled_ = false;
  Vector3 restScale_;
  Vector3 pressedScaleValue_;
};

}  // namespace engine
