/*
 * Shows presses on a widget as a scale or tint change. Presses are counted, so with two fingers
 * down the first release takes the count from 2 to 1 and the pressed look stays until the last
 * one. LateUpdate drops held presses once interaction is no longer allowed, and sets the tint
 * again on each pass because that permission can change without an event.
 */
#include "platform/engine/ui/Selectable.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {

void Selectable::Awake() {
  RectTransform::Require(gameObject());
  if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(gameObject()); }

void Selectable::ShowPressed(bool pressed) {
  if (transition == Transition::Scale) {
    Vector3& s = transform().localScale;
    // Without scaled_, a second finger would store the pressed scale as the rest scale and shrink
    // 0.95 to 0.9025.
    if (pressed && !scaled_) {
      restScale_ = s;
      pressedScaleValue_ = {s.x * pressedScale, s.y * pressedScale, s.z};
      s = pressedScaleValue_;
      scaled_ = true;
    } else if (!pressed && scaled_) {
      if (s == pressedScaleValue_) s = restScale_;
      scaled_ = false;
    }
  }
  ApplyTint();
}

void Selectable::ApplyTint() {
  if (transition != Transition::ColorTint || !targetGraphic) return;
  targetGraphic->SetStateTint(!IsInteractable() ? disabledColor : isPressed() ? pressedColor : normalColor);
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  ++presses_;
  ShowPressed(true);
  if (EventSystem* es = EventSystem::Instance()) es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerUp(PointerEventData&) {
  // The count may have been cleared during the press, and a late release must not take it below
  // zero.
  if (presses_ == 0) return;
  if (--presses_ == 0) ShowPressed(false);
}

void Selectable::OnDisable() {
  EventSystem* es = EventSystem::Instance();
  if (es && es->currentSelectedGameObject() == gameObject()) es->SetSelectedGameObject(nullptr);
  presses_ = 0;
  ShowPressed(false);
}

void Selectable::LateUpdate() {
  if (presses_ > 0 && !IsInteractable()) {
    presses_ = 0;
    ShowPressed(false);
  }
  ApplyTint();
}

}  // namespace engine
