/*
 * Holds the toggles that joined and enforces the one-on rule by calling Toggle::Set on them. The
 * two classes call each other: Set reports a toggle that went on, and NotifyToggleOn answers with
 * Set(false) on the others.
 */
#include "platform/engine/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::Register(Toggle* t) {
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::OnEnable() { EnsureValidState(); }

void ToggleGroup::OnDestroy() {
  // Clears the pointer directly, because SetGroup would call Unregister and change the list during
  // this loop.
  for (Toggle* t : toggles_) t->group_ = nullptr;
  toggles_.clear();
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  // Iterates over a copy, since listeners run by Set may make toggles join or leave. The caller's
  // toggle is already on, so Set does not switch the others back on.
  std::vector<Toggle*> others = toggles_;
  for (Toggle* t : others)
    if (t != toggle && t->isActiveAndEnabled()) t->Set(false, notify);
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isActiveAndEnabled() && t->isOn(); });
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (Toggle* t : toggles_)
    if (t->isActiveAndEnabled() && t->isOn()) return t;
  return nullptr;
}

void ToggleGroup::ActiveToggles(std::vector<Toggle*>& out) const {
  out.clear();
  for (Toggle* t : toggles_)
    if (t->isActiveAndEnabled() && t->isOn()) out.push_back(t);
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool keep = allowSwitchOff;
  // Without this, Set would turn the last active toggle back on.
  allowSwitchOff = true;
  std::vector<Toggle*> all = toggles_;
  for (Toggle* t : all) t->Set(false, notify);
  allowSwitchOff = keep;
}

void ToggleGroup::EnsureValidState() {
  if (!isActiveAndEnabled()) return;
  Toggle* first = GetFirstActiveToggle();
  if (!first) {
    if (allowSwitchOff) return;
    for (Toggle* t : toggles_)
      if (t->isActiveAndEnabled()) {
        t->SetIsOn(true);
        return;
      }
    return;
  }
  // The first toggle stays on throughout, so Set accepts switching off the rest.
  std::vector<Toggle*> all = toggles_;
  for (Toggle* t : all)
    if (t != first && t->isActiveAndEnabled() && t->isOn()) t->Set(false, true);
}

}  // namespace engine
