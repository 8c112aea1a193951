/*
 * Shows a long list with views for just the cells near the visible part. ReloadData asks the
 * source for the cell sizes and sums them into starts_, from which both the content length and the
 * place of a cell follow. Drags, the wheel and the scroll calls change the offset held by motion_;
 * PlaceContent then shifts the content by it, and Layout binds views to cells coming into range
 * and puts aside those leaving it. LateUpdate ties this together once a frame: it steps the
 * motion, lays out, reports pages and tells listeners.
 */
#include "platform/scroller/ListScroller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"

namespace scroller {

using engine::GameObject;
using engine::PointerEventData;
using engine::RectTransform;
using engine::Vector2;

namespace {
// Unscaled, like the step in LateUpdate, so drags are timed alike whatever the game's time scale.
double Now() {
  engine::Engine* e = engine::Engine::Instance();
  return e ? e->time().unscaledTime : 0;
}

// The nearest object from `from` upwards with an active behaviour implementing I.
template <typename I>
GameObject* NearestWith(GameObject* from) {
  for (GameObject* o = from; o; o = o->parent())
    for (auto& c : o->components())
      if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return o;
  return nullptr;
}

template <typename I, typename F>
void CallAll(GameObject* target, F call) {
  // Walks by index and reads the size again on each turn, because a handler may add components and
  // so invalidate iterators.
  for (size_t i = 0; i < target->components().size(); ++i)
    if (auto* h = dynamic_cast<I*>(target->components()[i].get()); h && target->components()[i]->isActiveAndEnabled())
      call(*h);
}

bool Finite(float v) { return std::isfinite(v); }
}  // namespace

// A reload before this has run measures a view of length 0 and lays nothing out; LateUpdate then
// notices the real length and does the layout.
void ListScroller::Awake() {
  rect_ = RectTransform::Require(gameObject());
  content_ = GameObject::Create("Content", gameObject());
  RectTransform::Require(content_);
  PlaceContent();
}

// Later events of a drag cut off here are ignored, since dragging_ is false.
void ListScroller::OnDisable() {
  dragging_ = false;
  finger_ = -1;
  motion_.Stop();
}

// The old source must still be alive here, as it is told to unbind its views before they are
// destroyed. The list then has no cells until ReloadData is called.
void ListScroller::SetDataSource(ListDataSource* source) {
  if (source == source_) return;
  for (const Shown& s : shown_)
    if (GameObject* v = s.view.Get(); v && source_) source_->UnbindCell(s.index, v);
  // Views made by the old source may not fit the new one's types.
  for (const Shown& s : shown_)
    if (GameObject* v = s.view.Get()) GameObject::Destroy(v);
  for (auto& [type, views] : aside_)
    for (const auto& r : views)
      if (GameObject* v = r.Get()) GameObject::Destroy(v);
  shown_.clear();
  aside_.clear();
  viewCount_ = 0;
  source_ = source;
  starts_ = {0};
  shownFirst_ = shownEnd_ = 0;
}

float ListScroller::ViewLength() const {
  if (!rect_) return 0;
  engine::Rect r = rect_->rect();
  return direction == Direction::Vertical ? r.height : r.width;
}

// starts_ has one entry more than there are cells: sizes 50, 30 and 20 give 0, 50, 80, 100. So
// CellStart(1) is 50, and the index after the last cell, or a larger one, gives the content's end,
// 100.
float ListScroller::CellStart(int index) const {
  return starts_[static_cast<size_t>(std::clamp(index, 0, cellCount()))];
}

// Vertically 1 is the top, where the offset is 0: y 0.75 with a largest offset of 400 gives 100.
float ListScroller::OffsetOf(Position at) const {
  float share = direction == Direction::Vertical ? 1 - at.y : at.x;
  if (!Finite(share)) share = 0;
  return share * motion_.maxOffset();
}

void ListScroller::ReloadData(Position at) {
  if (laying_) {  // asked for by a bind: done once this layout is over
    reloadWanted_ = true;
    reloadAt_ = at;
    return;
  }
  // The old views are unbound under their old indexes before the new count is asked for, and wait
  // aside for reuse by the layout below.
  for (const Shown& s : shown_) PutAside(s);
  shown_.clear();
  shownFirst_ = shownEnd_ = 0;
  starts_ = {0};
  int count = source_ ? source_->CellCount() : 0;
  if (count < 0) {
    engine::Log::Warning(engine::Format("List {0}: the data source counts {1} cells; showing none", gameObject()->Path(), count));
    count = 0;
  }
  starts_.reserve(static_cast<size_t>(count) + 1);
  int bad = -1;
  for (int i = 0; i < count; ++i) {
    float size = source_->CellSize(i);
    if (!Finite(size) || size < 0) {
      if (bad < 0) bad = i;
      // An unusable cell keeps its index but takes no room, so the indexes after it still match
      // the source's.
      size = 0;
    }
    starts_.push_back(starts_.back() + size);
  }
  if (bad >= 0)
    engine::Log::Warning(engine::Format("List {0}: cell {1} has no usable size; such cells are left out", gameObject()->Path(), bad));
  laidView_ = ViewLength();
  // The limits must be set before OffsetOf, which multiplies by the largest offset they allow.
  motion_.SetLimits(laidView_, contentLength());
  motion_.SetPageLength(paging_ ? laidView_ : 0);
  motion_.ScrollTo(OffsetOf(at), false);
  // Taken over here so that HandlePages does not see the reload as a change of page.
  if (paging_) currentPage_ = motion_.page();
  PlaceContent();
  // Forced, because the same range of indexes may now stand for different data.
  Layout(true);
}

void ListScroller::SetPaging(bool on) {
  paging_ = on;
  motion_.SetPageLength(on ? ViewLength() : 0);
  if (on) {
    motion_.ScrollTo(motion_.offset(), false);
    currentPage_ = motion_.page();
    PlaceContent();
    Layout(false);
  }
}

// The reverse of OffsetOf: offset 100 of 400 gives y 0.75. When there is nothing to scroll it
// reports the start of the list (1 vertically, 0 horizontally) instead of dividing by almost
// nothing.
Position ListScroller::normalizedPosition() const {
  float max = motion_.maxOffset();
  if (direction == Direction::Vertical) return {0, max > 0.001f ? 1 - motion_.offset() / max : 1};
  return {max > 0.001f ? motion_.offset() / max : 0, 0};
}

// An instant jump is laid out before returning, so ViewOf answers for the new place right away; an
// animated one is carried out frame by frame in LateUpdate.
void ListScroller::SetNormalizedPosition(Position at, bool animated) {
  motion_.ScrollTo(OffsetOf(at), animated);
  if (!animated) {
    PlaceContent();
    Layout(false);
  }
}

void ListScroller::ScrollToCell(int index, bool animated) {
  motion_.ScrollTo(CellStart(index), animated);
  if (!animated) {
    PlaceContent();
    Layout(false);
  }
}

void ListScroller::GlideToCell(int index, float seconds) { motion_.GlideTo(CellStart(index), seconds); }

void ListScroller::ScrollToPage(int page, bool animated) {
  if (!paging_) return;
  motion_.ScrollTo(motion_.PageOffset(page), animated);
  if (!animated) {
    PlaceContent();
    Layout(false);
  }
}

// This one listener is kept apart from the added ones and told first; if it is also added, it is
// told twice. Both kinds are plain pointers, so a listener must be taken out before it is freed.
void ListScroller::SetOnScrollChangeListener(IOnScrollChangeListener* listener) { listener_ = listener; }

void ListScroller::AddScrollChangeListener(IOnScrollChangeListener* listener) {
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void ListScroller::RemoveScrollChangeListener(IOnScrollChangeListener* listener) { std::erase(listeners_, listener); }

GameObject* ListScroller::ViewOf(int index) const {
  for (const Shown& s : shown_)
    if (s.index == index) return s.view.Get();
  return nullptr;
}

std::vector<int> ListScroller::ShownCells() const {
  std::vector<int> out;
  for (const Shown& s : shown_)
    if (s.view) out.push_back(s.index);  // live views only
  return out;
}

// The content is stretched across the list and fixed to its starting edge. A growing offset moves
// it up, or left in a horizontal list: at offset 120 the cell starting at 120 lies exactly at the
// view's top.
void ListScroller::PlaceContent() {
  if (!content_) return;
  RectTransform* rt = content_->GetComponent<RectTransform>();
  float length = contentLength(), offset = motion_.offset();
  if (direction == Direction::Vertical) {
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, length});
    rt->SetAnchoredPosition({0, offset});
  } else {
    rt->SetAnchors({0, 0}, {0, 1});
    rt->SetPivot({0, 0.5f});
    rt->SetSizeDelta({length, 0});
    rt->SetAnchoredPosition({-offset, 0});
  }
}

// Cells sit at fixed places in the content, so scrolling moves the content alone and a shown cell
// need not be placed again.
void ListScroller::PlaceCell(GameObject* view, int index) {
  RectTransform* rt = RectTransform::Require(view);
  float start = CellStart(index), size = CellStart(index + 1) - start;
  if (direction == Direction::Vertical) {
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, size});
    rt->SetAnchoredPosition({0, -start});
  } else {
    rt->SetAnchors({0, 0}, {0, 1});
    rt->SetPivot({0, 0.5f});
    rt->SetSizeDelta({size, 0});
    rt->SetAnchoredPosition({start, 0});
  }
}

void ListScroller::LoseView(int index) {
  --viewCount_;
  engine::Log::Warning(engine::Format("List {0}: the view of cell {1} was destroyed by something else; another one takes its place",
                                      gameObject()->Path(), index));
}

// The source unbinds the view while it is still active. A cell whose view was refused has nothing
// to put aside.
void ListScroller::PutAside(const Shown& s) {
  if (s.Lost()) LoseView(s.index);
  GameObject* v = s.view.Get();
  if (!v) return;
  if (source_) source_->UnbindCell(s.index, v);
  v->SetActive(false);
  aside_[s.type].push_back(s.view);
}

// Takes the view of this type that was put aside last, dropping from the count those destroyed
// while they waited; the source makes a new one when none is left.
GameObject* ListScroller::TakeView(int type, int index) {
  auto it = aside_.find(type);
  while (it != aside_.end() && !it->second.empty()) {
    engine::Ref<GameObject> r = it->second.back();
    it->second.pop_back();
    if (GameObject* v = r.Get()) {
      v->SetActive(true);
      return v;
    }
    LoseView(index);
  }
  GameObject* v = source_->MakeCell(type, content_);
  if (!v) {
    engine::Log::Warning(engine::Format("List {0}: no view of type {1} for cell {2}; left empty", gameObject()->Path(), type, index));
    return nullptr;
  }
  // PlaceCell's anchors are relative to the parent, so a view made elsewhere is moved under the
  // content.
  if (v->parent() != content_) v->SetParent(content_, false);
  ++viewCount_;
  return v;
}

// Shows views for the cells within the margin of the view and puts the others aside; nothing
// changes when the same cells are in range as last time, unless `force`.
void ListScroller::Layout(bool force) {
  if (!source_ || !content_) return;
  const int n = cellCount();
  float lo = motion_.offset() - preloadMargin, hi = motion_.offset() + laidView_ + preloadMargin;
  // The first cell ending after `lo`, and the first starting at or after `hi`.
  int first = static_cast<int>(std::upper_bound(starts_.begin() + 1, starts_.end(), lo) - (starts_.begin() + 1));
  // With starts 0, 50, 80, 100, a lo of 60 and a hi of 90 give first 1 and end 3, so cells 1 and 2
  // are shown. A cell that ends exactly at lo, or starts exactly at hi, stays out.
  int end = static_cast<int>(std::lower_bound(starts_.begin(), starts_.end() - 1, hi) - starts_.begin());
  first = std::clamp(first, 0, n);
  // Keeping end at or above first also keeps the reserve sizes below from going negative.
  end = std::clamp(end, first, n);
  bool lost = false;
  for (const Shown& s : shown_) lost = lost || s.Lost();
  if (!force && !lost && first == shownFirst_ && end == shownEnd_) return;
  // The source is called from here on and may ask for a reload, which would replace shown_ while
  // it is being walked; the flag makes ReloadData wait.
  laying_ = true;
  std::vector<Shown> kept;
  kept.reserve(static_cast<size_t>(end - first));
  // Leaving views are put aside before new cells are filled, so a view that scrolls out at one end
  // can serve a cell coming in at the other.
  for (const Shown& s : shown_) {
    if (s.index >= first && s.index < end && !s.Lost()) {
      kept.push_back(s);
    } else {
      PutAside(s);
    }
  }
  std::vector<Shown> next;
  next.reserve(static_cast<size_t>(end - first));
  size_t k = 0;
  for (int i = first; i < end; ++i) {
    // Kept cells are in index order, so a single cursor is enough to merge them in.
    if (k < kept.size() && kept[k].index == i) {
      next.push_back(kept[k++]);
      continue;
    }
    if (CellStart(i + 1) - CellStart(i) <= 0) continue;  // a cell without length shows nothing
    int type = source_->CellType(i);
    GameObject* view = TakeView(type, i);
    // A refused cell is recorded too, without a view, so the source is not asked again while the
    // cell stays in range.
    next.push_back({i, type, engine::Ref<GameObject>(view), view != nullptr});
    if (!view) continue;
    // Placed before binding, so BindCell finds the view at its final size.
    PlaceCell(view, i);
    source_->BindCell(i, view);
  }
  shown_ = std::move(next);
  shownFirst_ = first;
  shownEnd_ = end;
  laying_ = false;
  // Runs after shown_ and the range are in place, because the reload puts aside what they list.
  // The wish is cleared first so that one made during that reload counts anew.
  if (reloadWanted_) {
    reloadWanted_ = false;
    ReloadData(reloadAt_);
  }
}

// Travel since the drag began, in the list's own units and positive towards the end of the list: a
// rise of 60 in y at scale 2 is 30. A scale near zero gives no travel.
float ListScroller::AxisTravel(const PointerEventData& e) const {
  Vector2 scale = rect_ ? rect_->frame().scale : Vector2{1, 1};
  Vector2 d = e.position - dragFrom_;
  if (direction == Direction::Vertical) return std::fabs(scale.y) > 1e-6f ? d.y / scale.y : 0;
  return std::fabs(scale.x) > 1e-6f ? -d.x / scale.x : 0;
}

// The finger is remembered before any drag, so that LateUpdate can tell when a touch that held the
// list has lifted.
void ListScroller::OnInitializePotentialDrag(PointerEventData& e) {
  if (dragging_) return;
  finger_ = e.pointerId;
  if (motion_.Catch()) e.eligibleForClick = false;  // the touch only stopped the list
}

// A drag that starts mostly across this list's axis belongs to the scrolling object above it,
// if there is one: it gets the begin-drag and, through the event data, the rest of the drag.
GameObject* ListScroller::HandOver(PointerEventData& e) {
  Vector2 d = e.position - e.pressPosition;
  float along = direction == Direction::Vertical ? std::fabs(d.y) : std::fabs(d.x);
  float across = direction == Direction::Vertical ? std::fabs(d.x) : std::fabs(d.y);
  // For a vertical list a first move of 30 sideways and 10 up is handed over; equal amounts stay
  // here.
  if (across <= along || !gameObject()->parent()) return nullptr;
  GameObject* above = NearestWith<engine::IDragHandler>(gameObject()->parent());
  if (!above) return nullptr;
  e.pointerDrag = above;
  CallAll<engine::IBeginDragHandler>(above, [&](engine::IBeginDragHandler& h) { h.OnBeginDrag(e); });
  return above;
}

void ListScroller::OnBeginDrag(PointerEventData& e) {
  if (dragging_) return;
  if (HandOver(e)) {
    // This list may have been caught by the touch, so it lets go when the drag passes to another
    // object.
    if (e.pointerId == finger_) {
      finger_ = -1;
      motion_.Release();
    }
    return;
  }
  dragging_ = true;
  finger_ = e.pointerId;
  // The list follows the finger from where the drag began, so it does not jump by the threshold.
  dragFrom_ = e.position;
  motion_.BeginDrag(Now());
  Tell(Notice::DragBegin);
}

// Other fingers are ignored while one drags. DragTo gets the whole travel since the start of the
// drag, not the step since the last event.
void ListScroller::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.pointerId != finger_) return;
  motion_.DragTo(Now(), AxisTravel(e));
  PlaceContent();
  Layout(false);
  Tell(Notice::Drag);
}

void ListScroller::OnEndDrag(PointerEventData& e) {
  if (!dragging_ || e.pointerId != finger_) return;
  dragging_ = false;
  finger_ = -1;
  motion_.EndDrag(Now(), AxisTravel(e));
  Tell(Notice::DragEnd);
}

// Each enabled list runs this for itself, and just the one found innermost scrolls.
void ListScroller::HandleWheel() {
  engine::WheelEvent w = engine::Input::mouseWheel();
  if ((w.steps.x == 0 && w.steps.y == 0) || dragging_) return;
  engine::EventSystem* events = engine::EventSystem::Instance();
  GameObject* hit = events ? events->RaycastTop(w.position) : nullptr;
  // The innermost list under the pointer that scrolls along a turned axis takes the wheel.
  for (GameObject* o = hit; o; o = o->parent()) {
    ListScroller* list = o->GetComponent<ListScroller>();
    if (!list || !list->isActiveAndEnabled()) continue;
    // A horizontal list also accepts the ordinary vertical wheel when there is no sideways turn. A
    // vertical list ignores a purely sideways turn, leaving it to a list further up.
    float steps = list->direction == Direction::Vertical ? -w.steps.y : (w.steps.x != 0 ? w.steps.x : -w.steps.y);
    if (steps == 0) continue;
    if (list == this) motion_.ScrollBy(steps * wheelStep);
    return;
  }
}

void ListScroller::HandlePages(bool moving) {
  if (!paging_) return;
  int page = motion_.page();
  bool resting = motion_.state() == ScrollMotion::State::Idle && !motion_.isHeld();
  if (moving) onPageMove.Invoke(page, normalizedPosition());
  // The end is reported once per move. Comparing pages also catches an instant jump, which may
  // never be seen in motion here.
  if (resting && (pageMoving_ || page != currentPage_)) {
    currentPage_ = page;
    pageMoving_ = false;
    onPageMoveEnd.Invoke(page);
  } else if (!resting) {
    pageMoving_ = true;
  }
}

void ListScroller::LateUpdate() {
  if (!rect_) return;
  float view = ViewLength();
  // Cell starts do not depend on the view's length, but the scroll limits, the page length and the
  // range of cells do.
  if (std::fabs(view - laidView_) > 0.01f) {  // the view was resized
    laidView_ = view;
    motion_.SetLimits(view, contentLength());
    motion_.SetPageLength(paging_ ? view : 0);
    if (!dragging_) motion_.Release();
    Layout(true);
  }
  // A finger that stopped the list and lifted without dragging lets it settle.
  if (motion_.isHeld() && !dragging_) {
    engine::EventSystem* events = engine::EventSystem::Instance();
    if (!events || !events->GetPointer(finger_)) {
      finger_ = -1;
      motion_.Release();
    }
  }
  // Before the step, so a turn of the wheel can take effect in the same frame.
  HandleWheel();
  motion_.Step(engine::Time::unscaledDeltaTime());
  // Compared with the last frame's offset, not the one before the step, so drags and instant jumps
  // made in between count as movement too.
  bool moved = motion_.offset() != lastOffset_;
  lastOffset_ = motion_.offset();
  if (moved) PlaceContent();
  Layout(false);  // also replaces a view destroyed by something else
  HandlePages(moved);
  Tell(Notice::Change);
}

// Drag notices go out each time; a change is told when the position differs from the one last
// told, or when none has been told yet.
void ListScroller::Tell(Notice notice) {
  Position at = normalizedPosition();
  if (notice == Notice::Change) {
    if (told_ && at == toldAt_) return;
    told_ = true;
    toldAt_ = at;
  }
  // Works on a copy, since a listener may add or remove listeners while being called; one added
  // meanwhile waits for the next notice.
  std::vector<IOnScrollChangeListener*> all;
  if (listener_) all.push_back(listener_);
  all.insert(all.end(), listeners_.begin(), listeners_.end());
  for (IOnScrollChangeListener* l : all) {
    // One removed by an earlier one's call is not told.
    if (l != listener_ && std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) continue;
    switch (notice) {
      case Notice::Change: l->OnScrollChange(at.x, at.y); break;
      case Notice::DragBegin: l->OnScrollDragBegin(at.x, at.y); break;
      case Notice::Drag: l->OnScrollDrag(at.x, at.y); break;
      case Notice::DragEnd: l->OnScrollDragEnd(at.x, at.y); break;
    }
  }
}

}  // namespace scroller
