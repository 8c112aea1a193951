#pragma once
// XUIToggle: the engine's toggle with the callbacks a toggle row (UIToggleRoot) listens to and
// a look for its two states. A click runs the engine's toggle behaviour (flip while interactable)
// and then onToggleClick; a press that selects it runs onToggleSelect.
// The look: with a UIAnimation on the same object, switching on plays it with mode 1 and
// switching off with mode 0 (only when the value really changed since the last play); without
// one, the objects under the check-mark graphic are shown while on and hidden while off. The
// mark itself is left to the engine toggle (it fades with the value), as is any object below it
// that carries the mark's own name.
// The animation and the mark's objects are taken when the toggle starts, and the look is brought
// in line with the value then: a toggle that starts on with an animation plays it with mode 1;
// one without shows or hides the mark's objects. Main thread only.
#include <functional>
#include <vector>

#include "platform/engine/ui/Toggle.h"

namespace engine {
class GameObject;
}

namespace trilane {

class UIAnimation;
class UIToggleRoot;

class XUIToggle : public engine::Toggle {
 public:
  using Callback = std::function<void(XUIToggle*)>;

  Callback onToggleClick;
  Callback onToggleSelect;
  std::vector<engine::GameObject*> checkMarkChilds;  // the mark's object and everything below it
  UIAnimation* uiAnimation = nullptr;
  int currentValueStatus = -1;  // the value last animated to: -1 before the first, then 0 or 1

  void Start() override;
  void OnDestroy() override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnSelect() override;

  // Replace the callback (an empty function clears it).
  void SetClickEvent(Callback callback);
  void SetSelectEvent(Callback callback);

 private:
  friend class UIToggleRoot;
  void OnValueChanged(bool isOn);
  void ShowCheckMarkChilds(bool isOn);
  void CollectCheckMarkChilds();
  // The row whose callbacks this toggle carries; each tells the other when it goes away.
  UIToggleRoot* row_ = nullptr;
};

}  // namespace trilane
