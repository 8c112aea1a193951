#pragma once
// Button: calls its onClick listeners when clicked (a finger down and up on it without
// dragging away), while interactable. The press feedback is the Selectable's.
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
