/*
 * Ties a toggle's value to its look and passes clicks and selections on to single callbacks. Start
 * hooks the value listener, finds the optional animation and applies the current value once; from
 * then on OnValueChanged either plays the animation or switches the objects under the mark. The
 * engine's own handling runs first on a click or selection, so the callbacks see its result.
 */
#include "game/ui/framework/XUIToggle.h"

#include "game/ui/framework/UIAnimation.h"
#include "game/ui/framework/UIToggleRoot.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Graphic.h"

namespace trilane {

void XUIToggle::Start() {
  onValueChanged.AddListener([this](bool on) { OnValueChanged(on); });
  uiAnimation = gameObject()->GetComponent<UIAnimation>();
  CollectCheckMarkChilds();
  if (uiAnimation) {
    if (isOn()) uiAnimation->Play(nullptr, 1, false);
  } else {
    // The value may have been set before this start (a row switching its first toggle on).
    ShowCheckMarkChilds(isOn());
  }
}

void XUIToggle::OnDestroy() {
  // The row is told while this toggle is still whole, so it keeps no pointer to a destroyed one.
  if (row_) row_->ForgetToggle(this);
  row_ = nullptr;
  engine::Toggle::OnDestroy();
}

void XUIToggle::OnPointerClick(engine::PointerEventData& eventData) {
  engine::Toggle::OnPointerClick(eventData);
  if (onToggleClick) onToggleClick(this);
}

void XUIToggle::OnSelect() {
  engine::Toggle::OnSelect();
  if (onToggleSelect) onToggleSelect(this);
}

void XUIToggle::SetClickEvent(Callback callback) { onToggleClick = std::move(callback); }

void XUIToggle::SetSelectEvent(Callback callback) { onToggleSelect = std::move(callback); }

void XUIToggle::OnValueChanged(bool on) {
  int value = on ? 1 : 0;
  // The status starts at -1, so the first reported change, to on or off, always plays.
  if (uiAnimation && value != currentValueStatus) {
    currentValueStatus = value;
    uiAnimation->Play(nullptr, on ? 1 : 0, false);
    return;
  }
  ShowCheckMarkChilds(on);
}

void XUIToggle::CollectCheckMarkChilds() {
  checkMarkChilds.clear();
  if (!graphic || !graphic->gameObject()) return;
  std::vector<engine::GameObject*> pending{graphic->gameObject()};
  while (!pending.empty()) {
    engine::GameObject* o = pending.back();
    pending.pop_back();
    checkMarkChilds.push_back(o);
    // Pushed last to first, so children are popped in their own order and the mark's object stays
    // first in the list.
    for (int i = o->childCount() - 1; i >= 0; --i) pending.push_back(o->GetChild(i));
  }
}

void XUIToggle::ShowCheckMarkChilds(bool on) {
  // Taken afresh each time, so that objects added under the mark (or removed) since are right.
  CollectCheckMarkChilds();
  if (!graphic || !graphic->gameObject()) return;
  const std::string& markName = graphic->gameObject()->name;
  for (engine::GameObject* o : checkMarkChilds)
    if (o->name != markName) o->SetActive(on);
}

}  // namespace trilane
