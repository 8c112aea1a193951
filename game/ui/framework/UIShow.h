#pragma once

#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Button.h"

namespace trilane {

// Switch a panel's part on or off. A part its layout does not have (null) is left alone, so a
// panel works with a trimmed layout.
inline void SetOn(engine::GameObject* object, bool on) {
  if (object) object->SetActive(on);
}
inline void SetOn(engine::Button* button, bool on) {
  if (button) button->gameObject()->SetActive(on);
}

}  // namespace trilane
