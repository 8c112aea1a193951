/*
 * Passes a pointer press straight on to the OnTouchDown listeners.
 */
#include "game/ui/framework/TouchDown.h"

namespace trilane {

void TouchDown::OnPointerDown(engine::PointerEventData&) { OnTouchDown.Invoke(); }

}  // namespace trilane
