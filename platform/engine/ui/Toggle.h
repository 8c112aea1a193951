#pragma once
// Toggle: an on/off switch flipped by a click while interactable. Its `graphic` (the check
// mark) is shown while on and hidden while off, through the graphic's state alpha (the mark's
// object stays active). onValueChanged gets the new value whenever it changes, except through
// SetIsOnWithoutNotify.
// In a ToggleGroup (SetGroup), switching one toggle on switches the group's others off, and
// while the group does not allowSwitchOff the toggle that is on cannot be switched off (neither
// by a click nor by SetIsOn); groups only count toggles that are active and enabled.
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  // Must live as long as the toggle (or be set back to null first).
  Graphic* graphic = nullptr;
  UIEvent<bool> onValueChanged;

  void OnEnable() override;
  void OnDestroy() override;
  void OnPointerClick(PointerEventData& eventData) override;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  ToggleGroup* group() const { return group_; }
  // Joins `group` (null: none), leaving the one before. A toggle that is on when it joins
  // switches the group's others off.
  void SetGroup(ToggleGroup* group);
  // Shows or hides the mark for the present value (after `graphic` was set).
  void UpdateGraphic();

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  bool isOn_ = false;
  ToggleGroup* group_ = nullptr;
};

}  // namespace engine
