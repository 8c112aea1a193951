#pragma once
// ToggleGroup: radio behaviour for the toggles that joined it (Toggle::SetGroup), in the order
// they joined. At most one of its active toggles is on; when the group does not allowSwitchOff,
// one stays on: when the group starts or is enabled, the first active toggle is switched on if
// none is, and all but the first are switched off if several are.
#include <vector>

#include "platform/engine/core/Behaviour.h"

namespace engine {

class Toggle;

class ToggleGroup : public Behaviour {
 public:
  bool allowSwitchOff = false;

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  // A toggle that switched on: the others go off (telling their listeners when `notify`).
  void NotifyToggleOn(Toggle* toggle, bool notify);
  bool AnyTogglesOn() const;
  Toggle* GetFirstActiveToggle() const;
  // The active toggles that are on, in joining order.
  void ActiveToggles(std::vector<Toggle*>& out) const;
  void SetAllTogglesOff(bool notify);
  void EnsureValidState();
  const std::vector<Toggle*>& toggles() const { return toggles_; }

 private:
  friend class Toggle;
  void Register(Toggle* toggle);
  void Unregister(Toggle* toggle);
  std::vector<Toggle*> toggles_;  // every toggle whose group this is
};

}  // namespace engine
