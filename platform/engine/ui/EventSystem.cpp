/*
 * Turns each frame's touches into press, drag, click and selection hooks on UI objects. Update
 * matches each touch to a Pointer record by finger id, and Press, Move and Release carry that
 * record's PointerEventData through one gesture, calling RaycastTop to learn what lies under the
 * finger. FindHandler chooses the receiver by walking up the parents, and Execute then calls the
 * hooks on that single object. Hooks may destroy objects or change the selection midway, so
 * targets are held as raw pointers that ForgetObject must clear.
 */
#include "platform/engine/ui/EventSystem.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/ui/Canvas.h"

namespace engine {

namespace {
EventSystem* gInstance = nullptr;  // see Instance()

// The first object from `from` upwards with an active, enabled behaviour implementing I.
template <typename I>
GameObject* FindHandler(GameObject* from) {
  for (GameObject* o = from; o; o = o->parent())
    for (auto& c : o->components())
      if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return o;
  return nullptr;
}

// Calls `call` on every active, enabled behaviour of `target` implementing I.
template <typename I, typename F>
void Execute(GameObject* target, F call) {
  if (!target) return;
  // Indexing with size() read afresh on each pass copes with a hook that adds components, which
  // could invalidate the iterators of a range-for.
  for (size_t i = 0; i < target->components().size(); ++i) {
    Behaviour* c = target->components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (I* h = dynamic_cast<I*>(c)) call(*h);
  }
}
}  // namespace

EventSystem* EventSystem::Instance() { return gInstance; }

// The slot is claimed at construction, so an instance created later is already marked idle when
// its Awake runs.
EventSystem::EventSystem() {
  if (gInstance)
    idle_ = true;
  else
    gInstance = this;
}

EventSystem::~EventSystem() {
  if (gInstance == this) gInstance = nullptr;
}

void EventSystem::Awake() {
  if (idle_)
    Log::Warning(Format("EventSystem on {0}: another EventSystem is running; this one stays idle",
                        gameObject()->Path()));
}

void EventSystem::OnDisable() { ReleaseAll(); }

// Frees the slot before the destructor runs, so an idle EventSystem can claim it on its next
// Update.
void EventSystem::OnDestroy() {
  if (gInstance == this) gInstance = nullptr;
  canvases_.clear();
}

// Returns whether this instance may handle touches. An idle one asks again on every Update and
// claims the slot once it is empty.
bool EventSystem::TakeOverIfFree() {
  if (!idle_) return true;
  if (gInstance) return false;
  gInstance = this;
  idle_ = false;
  Log::Info(Format("EventSystem on {0} takes over", gameObject()->Path()));
  return true;
}

void EventSystem::RegisterCanvas(Canvas* canvas) {
  if (canvas && std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void EventSystem::UnregisterCanvas(Canvas* canvas) { std::erase(canvases_, canvas); }

void EventSystem::SetSelectedGameObject(GameObject* object) {
  // While the hooks below run, selecting_ makes nested calls return at once. A selection requested
  // from OnDeselect or OnSelect is dropped, not queued.
  if (object == selected_ || selecting_) return;
  selecting_ = true;
  GameObject* old = selected_;
  selected_ = object;
  Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  // Reads selected_ again instead of `object`: if OnDeselect led to ForgetObject on the new
  // selection, this is null and Execute does nothing.
  Execute<ISelectHandler>(selected_, [](ISelectHandler& h) { h.OnSelect(); });
  selecting_ = false;
}

// The pointer itself stays down. Its later Move and Release find null targets and skip those
// hooks.
void EventSystem::ForgetObject(const GameObject* object) {
  if (selected_ == object) selected_ = nullptr;
  for (auto& p : pointers_) {
    PointerEventData& d = p->data;
    if (d.pointerPress == object) d.pointerPress = nullptr;
    if (d.pointerDrag == object) d.pointerDrag = nullptr;
    if (d.pointerCurrentRaycast == object) d.pointerCurrentRaycast = nullptr;
    if (d.pointerPressRaycast == object) d.pointerPressRaycast = nullptr;
  }
}

GameObject* EventSystem::RaycastTop(Vector2 screen) {
  sorted_.clear();
  // Later canvases first, then a stable sort: on equal sortingOrder the later one is on top.
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it)
    if ((*it)->isActiveAndEnabled() && (*it)->IsRootCanvas()) sorted_.push_back(*it);
  std::stable_sort(sorted_.begin(), sorted_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder > b->sortingOrder; });
  for (Canvas* c : sorted_)
    if (GameObject* hit = c->RaycastTop(screen)) return hit;
  return nullptr;
}

EventSystem::Pointer* EventSystem::Find(int finger) {
  for (auto& p : pointers_)
    if (p->data.pointerId == finger) return p.get();
  return nullptr;
}

const PointerEventData* EventSystem::GetPointer(int fingerId) const {
  for (auto& p : pointers_)
    if (p->data.pointerId == fingerId && p->down) return &p->data;
  return nullptr;
}

// A panel activated on frame 120 refuses a touch that begins on frame 120 and accepts one from
// frame 121 on. A null target is refused too.
bool EventSystem::MayPress(const Touch& touch, const GameObject* target) {
  return Input::KeyLane(touch.fingerId) < 0 && target && target->activeSinceFrame() < Time::frameCount();
}

bool EventSystem::IsPointerOverUI(int fingerId) {
  if (Input::KeyLane(fingerId) >= 0) return false;
  Pointer* p = Find(fingerId);
  const int frame = Time::frameCount();
  // A raycast already made on this frame is reused. Otherwise the finger is looked up in Input's
  // touches, and the result is stored in its record, if it has one, for later callers.
  if (p && p->raycastFrame == frame) return p->data.pointerCurrentRaycast != nullptr;
  for (const Touch& t : Input::touches())
    if (t.fingerId == fingerId) {
      GameObject* hit = RaycastTop(t.position);
      if (p) {
        p->data.pointerCurrentRaycast = hit;
        p->raycastFrame = frame;
      }
      return hit != nullptr;
    }
  return false;
}

void EventSystem::Update() {
  if (!TakeOverIfFree()) return;
  // Both passes below work on this stored list, so a hook cannot change what they iterate over.
  touches_ = Input::touches();
  for (const Touch& t : touches_) {
    if (Input::KeyLane(t.fingerId) >= 0) continue;
    Pointer* p = Find(t.fingerId);
    switch (t.phase) {
      case TouchPhase::Began:
        if (!p) {
          // Records are kept after release and reused when the finger id returns. Holding them by
          // unique_ptr keeps their addresses stable when the vector grows.
          pointers_.push_back(std::make_unique<Pointer>());
          p = pointers_.back().get();
          p->data.pointerId = t.fingerId;
        }
        if (p->down) Release(*p, t, true);  // its release was never seen
        Press(*p, t);
        break;
      case TouchPhase::Moved:
        if (p && p->down) Move(*p, t);
        break;
      case TouchPhase::Stationary:
        if (p && p->down) p->data.delta = {};
        break;
      case TouchPhase::Ended:
        if (p && p->down) Release(*p, t, false);
        break;
      case TouchPhase::Canceled:
        if (p && p->down) Release(*p, t, true);
        break;
    }
  }
  // A finger that vanished without a release.
  for (auto& p : pointers_) {
    if (!p->down) continue;
    bool present = std::any_of(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == p->data.pointerId; });
    if (!present) {
      Touch gone;
      gone.fingerId = p->data.pointerId;
      // Reusing the last known position makes the delta computed in Release zero.
      gone.position = p->data.position;
      gone.phase = TouchPhase::Canceled;
      Release(*p, gone, true);
    }
  }
}

void EventSystem::Press(Pointer& p, const Touch& t) {
  PointerEventData& d = p.data;
  d.position = t.position;
  d.pressPosition = t.position;
  d.delta = {};
  d.dragging = false;
  d.eligibleForClick = true;
  GameObject* hit = RaycastTop(t.position);
  p.raycastFrame = Time::frameCount();
  p.down = true;
  d.pointerCurrentRaycast = hit;
  d.pointerPressRaycast = hit;
  // The raycast fields keep the real hit even when the press is refused, so the finger still
  // counts as over UI. A null target makes all the lookups below return null.
  GameObject* target = MayPress(t, hit) ? hit : nullptr;
  // Pressing something that cannot take the selection clears it; a selectable takes it in its
  // press hook.
  if (FindHandler<ISelectHandler>(target) != selected_) SetSelectedGameObject(nullptr);
  GameObject* press = FindHandler<IPointerDownHandler>(target);
  // An object with only a click hook can still be pressed. If a child has the down hook and only
  // its parent the click hook, pointerPress is the child, so Release finds a different click
  // handler and sends no click.
  d.pointerPress = press ? press : FindHandler<IPointerClickHandler>(target);
  d.pointerDrag = FindHandler<IDragHandler>(target);
  if (press) Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  // Read again from the data, because OnPointerDown may have caused ForgetObject to clear it.
  if (d.pointerDrag)
    Execute<IInitializePotentialDragHandler>(d.pointerDrag,
                                             [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(Pointer& p, const Touch& t) {
  PointerEventData& d = p.data;
  d.position = t.position;
  d.delta = t.deltaPosition;
  d.pointerCurrentRaycast = RaycastTop(t.position);
  p.raycastFrame = Time::frameCount();
  // With a threshold of 10, a press at (100, 100) moved to (106, 108) is exactly 10 pixels away
  // and already counts as a drag.
  if (!d.dragging && Vector2::Distance(d.position, d.pressPosition) >= pixelDragThreshold) {
    d.eligibleForClick = false;
    if (d.pointerDrag) {
      d.dragging = true;
      Execute<IBeginDragHandler>(d.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
      if (d.pointerPress && d.pointerPress != d.pointerDrag) {
        GameObject* press = d.pointerPress;
        // Cleared before the hook so that Release does not send a second OnPointerUp. When one
        // object is both pressed and dragged, its release waits for Release.
        d.pointerPress = nullptr;
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
      }
    }
  }
  // Also runs on the move that began the drag, unless OnBeginDrag caused the target to be
  // forgotten.
  if (d.dragging && d.pointerDrag) Execute<IDragHandler>(d.pointerDrag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(Pointer& p, const Touch& t, bool canceled) {
  PointerEventData& d = p.data;
  // The delta must be taken before the stored position is overwritten.
  d.delta = t.position - d.position;
  d.position = t.position;
  GameObject* hit = canceled ? nullptr : RaycastTop(t.position);
  d.pointerCurrentRaycast = hit;
  p.raycastFrame = Time::frameCount();
  GameObject* press = d.pointerPress;
  GameObject* drag = d.dragging ? d.pointerDrag : nullptr;
  // Both ends are compared by handler, not by raycast hit: pressing a button's label and lifting
  // over its icon still clicks the button.
  bool click = !canceled && press && d.eligibleForClick && FindHandler<IPointerClickHandler>(hit) == press;
  // Set before the hooks, so one that disables this EventSystem does not make ReleaseAll release
  // the same pointer again.
  p.down = false;
  if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  if (click) Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  if (drag) Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  // Cleared only after the hooks, which can still read the gesture's targets and dragging state.
  d.pointerPress = nullptr;
  d.pointerDrag = nullptr;
  d.eligibleForClick = false;
  d.dragging = false;
}

void EventSystem::ReleaseAll() {
  for (auto& p : pointers_) {
    if (!p->down) continue;
    Touch gone;
    gone.fingerId = p->data.pointerId;
    gone.position = p->data.position;
    gone.phase = TouchPhase::Canceled;
    Release(*p, gone, true);
  }
}

}  // namespace engine
