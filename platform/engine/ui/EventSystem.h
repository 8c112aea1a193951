#pragma once
// EventSystem: turns the frame's touches into pointer hooks on UI objects. One per process is
// the Instance (set when created, cleared when destroyed); a canvas that is enabled while there
// is none creates one in its scene. A second one stays idle (with a warning) until the first is
// gone.
// Each frame (Update) every finger is handled on its own:
//   went down   the top-most raycast target under it is found (root canvases by decreasing
//               sortingOrder, the later one first on a tie; inside a canvas the last drawn
//               first), and the press goes to it or its nearest ancestor with a press hook;
//               the nearest with a drag hook becomes the drag target. A target that became
//               active on this very frame (a panel shown by this frame's input or updates) was
//               not on screen when the finger went down: it covers the touch, which presses
//               nothing and can never click, even if the finger is later lifted over it;
//   moved       past `pixelDragThreshold` pixels from where it went down, the press can no
//               longer click; the drag target gets begin-drag (and the pressed object, if it
//               is another one, its release), then a drag hook on every move;
//   went up     release to the pressed object; a click when the finger is still over it (its
//               nearest ancestor with a click hook is the pressed object) and never moved past
//               the threshold; end-drag when dragging;
//   cancelled   release and end-drag, no click.
// The lane keys' fingers (Input::KeyLane) are lane input only and are not handled at all.
// Raycast targets are graphics with raycastTarget under active, enabled canvases, not under a
// CanvasGroup that stops raycasts, inside the RectMask2Ds above them. Main thread only.
#include <memory>
#include <vector>

#include "platform/engine/core/Behaviour.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/PointerEventData.h"

namespace engine {

class Canvas;
class GameObject;

class EventSystem : public Behaviour {
 public:
  EventSystem();
  ~EventSystem() override;
  static EventSystem* Instance();

  float pixelDragThreshold = 10;

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  // Whether a touch that went down on this frame may press `target`, the top-most thing under it
  // (the rule above): never for a lane key, nor for a target that became active on this frame.
  // UI that takes touches from Input by itself follows it too.
  static bool MayPress(const Touch& touch, const GameObject* target);

  // Whether the finger is down over a raycast target now (looked up at once when this frame's
  // touches were not handled yet); never for a lane key.
  bool IsPointerOverUI(int fingerId);
  // The top-most raycast target under a screen point, or null.
  GameObject* RaycastTop(Vector2 screen);
  // The finger's state while it is down, else null.
  const PointerEventData* GetPointer(int fingerId) const;

  // The selected object: deselect hooks go to the old one, select hooks to the new one.
  GameObject* currentSelectedGameObject() const { return selected_; }
  void SetSelectedGameObject(GameObject* object);

  void RegisterCanvas(Canvas* canvas);
  void UnregisterCanvas(Canvas* canvas);
  // Called when a UI object goes away: no pointer may keep naming it.
  void ForgetObject(const GameObject* object);

 private:
  struct Pointer {
    PointerEventData data;
    bool down = false;
    int raycastFrame = -1;
  };
  Pointer* Find(int finger);
  void Press(Pointer& p, const Touch& t);
  void Move(Pointer& p, const Touch& t);
  void Release(Pointer& p, const Touch& t, bool canceled);
  void ReleaseAll();
  bool TakeOverIfFree();

  std::vector<std::unique_ptr<Pointer>> pointers_;
  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> sorted_;
  std::vector<Touch> touches_;
  GameObject* selected_ = nullptr;
  bool selecting_ = false;  // inside SetSelectedGameObject's hooks
  bool idle_ = false;
};

}  // namespace engine
