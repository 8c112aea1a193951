#pragma once
// TouchDown: calls OnTouchDown when a finger presses its object's rectangle (its graphic must
// catch touches), without waiting for the release.
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/UIEvent.h"

namespace trilane {

class TouchDown : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  engine::UIEvent<> OnTouchDown;

  void OnPointerDown(engine::PointerEventData& eventData) override;
};

}  // namespace trilane
