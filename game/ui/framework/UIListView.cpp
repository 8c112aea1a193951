/*
 * Keeps an ordered array of item objects and serves it to a scroller as rows. Changes go into
 * items_ first; a reload then makes the scroller ask back through CellCount and CellSize, with
 * BindCell filling rows and UnbindCell emptying them. An item outside a row is parked under
 * holder_, so Awake must run before the first add. Start loads whatever was added before it.
 * Scroll events travel the other way, through TellAll to the listeners.
 */
#include "game/ui/framework/UIListView.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/scroller/ListScroller.h"

namespace trilane {

using engine::GameObject;
using engine::RectTransform;

scroller::ListScroller* UIListView::List() {
  if (!list_) list_ = gameObject()->GetComponent<scroller::ListScroller>();
  return list_;
}

// holder_ is switched off itself, so whatever is parked under it stays hidden even while its own
// active flag is on.
void UIListView::Awake() {
  Instance = this;
  holder_ = GameObject::Create(gameObject()->name + " items", gameObject());
  holder_->AddComponent<RectTransform>();
  holder_->SetActive(false);
  Init();
}

void UIListView::Start() {
  scroller::ListScroller* list = List();
  if (!list) {
    engine::Log::Errorf("UIListView {0}: no list on its object; its items never show", gameObject()->name);
    return;
  }
  list->direction = direction == ArrayDirectionEnum::Vertical ? scroller::ListScroller::Direction::Vertical
                                                              : scroller::ListScroller::Direction::Horizontal;
  list->SetDataSource(this);
  list->SetOnScrollChangeListener(this);
  InitContent();
}

void UIListView::OnDestroy() {
  if (list_) {
    list_->SetOnScrollChangeListener(nullptr);
    list_->SetDataSource(nullptr);
  }
  if (Instance == this) Instance = nullptr;
}

void UIListView::Init() {
  items_.clear();
  isDrag = false;
}

void UIListView::Listen(GameObject* item, scroller::IOnScrollChangeListener* listener) {
  for (Item& i : items_)
    if (i.object.Get() == item) i.listener = listener;
}

// Objects destroyed elsewhere leave dead entries behind. Erasing them shifts later indexes, so the
// adding calls run this before they work out a place.
void UIListView::DropLost() {
  std::erase_if(items_, [](const Item& i) { return i.object.IsGone(); });
  std::erase_if(spares_, [](const engine::Ref<GameObject>& s) { return s.IsGone(); });
}

// Refuses before touching the array, so after false the item is still the caller's: the template
// AddItem destroys it, the others leave it alone. With 3 items, a place of 7 is clamped to 3. The
// new entry starts without a listener.
bool UIListView::Adopt(GameObject* item, int place) {
  if (item->layer != gameObject()->layer) {
    engine::Log::Warningf("UIListView {0}: item {1} is on layer {2}, not the list's {3}; not added", gameObject()->name,
                          item->name, item->layer, gameObject()->layer);
    return false;
  }
  place = std::clamp(place, 0, static_cast<int>(items_.size()));
  items_.insert(items_.begin() + place, Item{engine::RefTo(item), nullptr});
  Park(item);
  return true;
}

// Switches the item on under a parent that is off, so BindCell needs no more than a new parent to
// show it. Spares are switched off again afterwards.
void UIListView::Park(GameObject* item) {
  item->SetParent(holder_, false);
  item->SetActive(true);
}

GameObject* UIListView::AddItem(int /*sort*/, bool isAlign, int index) {
  DropLost();
  GameObject* item = nullptr;
  if (!spares_.empty()) {
    item = spares_.front().Get();
    spares_.erase(spares_.begin());
  } else if (listItem) {
    item = listItem(holder_);
  }
  if (!item) {
    engine::Log::Warningf("UIListView {0}: no item template; nothing added", gameObject()->name);
    return nullptr;
  }
  // With 3 items, BottomToUp gives 3, UpToBottom 0, and Custom the index asked for, where -1
  // becomes 0.
  int place = static_cast<int>(items_.size());
  if (childOrder == ChildOrderEnum::UpToBottom) place = 0;
  if (childOrder == ChildOrderEnum::Custom) place = index < 0 ? 0 : index;
  if (!Adopt(item, place)) {
    GameObject::Destroy(item);
    return nullptr;
  }
  // With isAlign set nothing reloads here, so a caller adding many items can reload once at the
  // end. A horizontal list ignores isAutoAlign.
  if (!isAlign && (direction == ArrayDirectionEnum::Horizontal || isAutoAlign)) Remeasure();
  return item;
}

bool UIListView::AddItem(GameObject* item) {
  if (!item) return false;
  DropLost();
  int place = childOrder == ChildOrderEnum::UpToBottom ? 0 : static_cast<int>(items_.size());
  if (!Adopt(item, place)) return false;
  Remeasure();
  return true;
}

// Borrows the Custom order for one call, then restores it. Inserting at index 2 moves the old item
// to 3.
GameObject* UIListView::Insert(GameObject* item) {
  int at = indexOfItem(item);
  if (at < 0) return nullptr;
  ChildOrderEnum order = childOrder;
  childOrder = ChildOrderEnum::Custom;
  GameObject* made = AddItem(0, false, at);
  childOrder = order;
  return made;
}

bool UIListView::Insert(GameObject* item, int index) {
  if (!item) return false;
  DropLost();
  if (!Adopt(item, index)) return false;
  Remeasure();
  return true;
}

void UIListView::RemoveItemAt(int index) {
  if (GameObject* item = GetItem(index)) RemoveItem(item);
}

void UIListView::RemoveItem(GameObject* item) {
  int at = indexOfItem(item);
  if (at < 0) return;
  // The entry goes first, so the reload below no longer counts it. UnbindCell skips objects that
  // are not in items_, so the item has to be parked here.
  items_.erase(items_.begin() + at);
  Park(item);
  item->SetActive(false);
  spares_.push_back(engine::RefTo(item));
  Remeasure();
}

void UIListView::ClearItems() {
  DropLost();
  for (Item& i : items_) {
    GameObject* item = i.object.Get();
    Park(item);
    item->SetActive(false);
    spares_.push_back(i.object);
  }
  items_.clear();
  InitContent();
}

void UIListView::DestroyAllItems() {
  DropLost();
  for (Item& i : items_) GameObject::Destroy(i.object.Get());
  items_.clear();
  InitContent();
}

// Goes back to position {0, 1}, where Remeasure keeps the current one.
void UIListView::InitContent() {
  if (scroller::ListScroller* list = List()) list->ReloadData({0, 1});
}

void UIListView::Remeasure() {
  scroller::ListScroller* list = List();
  if (!list || !list->gameObject()->activeInHierarchy()) return;
  list->ReloadData(list->normalizedPosition());
}

void UIListView::AlignVertical(int /*sort*/) { Remeasure(); }
void UIListView::AlignHorizontal(float /*width*/, int /*sort*/) { Remeasure(); }

void UIListView::MoveTop() {
  if (scroller::ListScroller* list = List()) list->SetNormalizedPosition({1, 1}, false);
}

void UIListView::MoveEnd() {
  if (scroller::ListScroller* list = List()) list->SetNormalizedPosition({0, 0}, false);
}

void UIListView::MoveTo(int index) {
  if (items_.empty()) return;
  MoveTo(static_cast<float>(index) / static_cast<float>(items_.size()));
}

void UIListView::MoveTo(float offset) {
  if (scroller::ListScroller* list = List()) list->SetNormalizedPosition({offset, offset}, false);
}

// Turns an item index into a row: with 3 columns, item 7 is in row 2.
void UIListView::ItemMoveTo(int index) {
  if (scroller::ListScroller* list = List()) list->ScrollToCell(std::max(0, index) / Columns(), false);
}

void UIListView::ItemMoveTo(int index, float time) {
  if (scroller::ListScroller* list = List()) list->GlideToCell(std::max(0, index) / Columns(), time);
}

std::vector<GameObject*> UIListView::Tolist() const {
  std::vector<GameObject*> out;
  for (const Item& i : items_)
    if (GameObject* o = i.object.Get()) out.push_back(o);
  return out;
}

int UIListView::indexOfItem(GameObject* item) const {
  for (size_t k = 0; k < items_.size(); ++k)
    if (items_[k].object.Get() == item && item) return static_cast<int>(k);
  return -1;
}

GameObject* UIListView::GetItem(int index) const {
  if (index < 0 || index >= static_cast<int>(items_.size())) return nullptr;
  return items_[static_cast<size_t>(index)].object.Get();
}

// Rounds up: 7 items in 3 columns make (7 - 1) / 3 + 1 = 3 rows. Zero has its own case because -1
// / 3 is 0 in integers and would give one row.
int UIListView::CellCount() {
  DropLost();
  int n = static_cast<int>(items_.size());
  return n == 0 ? 0 : (n - 1) / Columns() + 1;
}

// The gap is part of the cell and BindCell takes it off the item: length 100 and spacing 10 make a
// cell of 110 and an item of 100.
float UIListView::CellSize(int) { return itemLength + spacing; }

GameObject* UIListView::MakeCell(int, GameObject* parent) {
  GameObject* row = GameObject::Create("Row", parent);
  row->AddComponent<RectTransform>();
  return row;
}

void UIListView::BindCell(int index, GameObject* view) {
  int columns = Columns();
  for (int c = 0; c < columns; ++c) {
    GameObject* item = GetItem(index * columns + c);
    if (!item) break;
    item->SetParent(view, false);
    RectTransform* rt = RectTransform::Require(item);
    float from = static_cast<float>(c) / static_cast<float>(columns);
    float to = static_cast<float>(c + 1) / static_cast<float>(columns);
    if (direction == ArrayDirectionEnum::Vertical) {
      // Each item gets an equal share across the row: column 1 of 4 spans 0.25 to 0.5.
      rt->SetAnchors({from, 0}, {to, 1});
      rt->SetPivot({0.5f, 1});
      rt->SetSizeDelta({0, -spacing});
    } else {
      // Flipped so that the first item is at the top: of 2, it spans 0.5 to 1.
      rt->SetAnchors({0, 1 - to}, {1, 1 - from});
      rt->SetPivot({0, 0.5f});
      rt->SetSizeDelta({-spacing, 0});
    }
    rt->SetAnchoredPosition({0, 0});
  }
}

void UIListView::UnbindCell(int, GameObject* view) {
  // Gathers before parking, because Park changes the parent and so the children being walked.
  std::vector<GameObject*> leaving;
  for (const auto& child : view->children())
    if (indexOfItem(child.get()) >= 0) leaving.push_back(child.get());
  for (GameObject* item : leaving) Park(item);
}

// A listener must not add or remove items while it is being told, as that would invalidate the
// loop over items_. Entries whose object is gone are skipped.
template <typename Fn>
void UIListView::TellAll(Fn fn) {
  if (onScrollChangeListener_) fn(*onScrollChangeListener_);
  for (const Item& i : items_)
    if (i.listener && !i.object.IsGone()) fn(*i.listener);
}

void UIListView::OnScrollChange(float x, float y) {
  TellAll([x, y](scroller::IOnScrollChangeListener& l) { l.OnScrollChange(x, y); });
}

void UIListView::OnScrollDragBegin(float x, float y) {
  TellAll([x, y](scroller::IOnScrollChangeListener& l) { l.OnScrollDragBegin(x, y); });
}

void UIListView::OnScrollDrag(float x, float y) {
  TellAll([x, y](scroller::IOnScrollChangeListener& l) { l.OnScrollDrag(x, y); });
}

void UIListView::OnScrollDragEnd(float x, float y) {
  isDrag = true;
  TellAll([x, y](scroller::IOnScrollChangeListener& l) { l.OnScrollDragEnd(x, y); });
}

}  // namespace trilane
