/*
 * Keeps an on/off value in step with its mark, its listeners and its group. Clicks and both
 * setters go through Set, where the group may overrule the requested value before anything is
 * shown or sent.
 */
#include "platform/engine/ui/Toggle.h"

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::OnEnable() { UpdateGraphic(); }

void Toggle::OnDestroy() { SetGroup(nullptr); }

void Toggle::UpdateGraphic() {
  if (graphic) graphic->SetStateAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) Set(!isOn_, true);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  bool before = isOn_;
  isOn_ = on;
  if (group_ && group_->isActiveAndEnabled() && isActiveAndEnabled()) {
    // isOn_ already holds the new value here, so switching off the only toggle that is on finds
    // none on and is reverted.
    if (isOn_ || (!group_->AnyTogglesOn() && !group_->allowSwitchOff)) {
      isOn_ = true;
      group_->NotifyToggleOn(this, notify);
    }
  }
  // Compared after the group's say, so a refused switch-off neither redraws nor notifies.
  if (before == isOn_) return;
  UpdateGraphic();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (group == group_) return;
  if (group_) group_->Unregister(this);
  group_ = group;
  if (!group_) return;
  group_->Register(this);
  if (isOn_ && isActiveAndEnabled() && group_->isActiveAndEnabled()) group_->NotifyToggleOn(this, true);
}

}  // namespace engine
