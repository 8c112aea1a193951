#pragma once
// UIListView: a list of item objects on the ListScroller of its object. Items are added from a
// template (taken from the list's spares when one waits, switched on) or made elsewhere, and
// shown in rows of `ArrayCount` (columns when horizontal); only the rows near the view are under
// the list's content, the others wait switched off under the list's own holder, so a long list
// stays cheap. Removed items wait as spares (switched off) until the list goes or
// DestroyAllItems. The list sizes its content from the items, so the growing calls (AlignVertical,
// AlignHorizontal, InitContent) re-measure it.
//
// An item must be on the list's own layer (the panel's UI layer): one made on another is refused
// (logged, destroyed, none returned). Scroll news: the one listener set from outside first, then
// the items that listen (AddItem<T> with a T that is an IOnScrollChangeListener), in the order
// added. Positions as in scroller::Position. Main thread only; listeners must outlive the list
// or be removed first.
#include <functional>
#include <vector>

#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Ref.h"
#include "platform/scroller/IOnScrollChangeListener.h"
#include "platform/scroller/ListDataSource.h"

namespace scroller {
class ListScroller;
}

namespace trilane {

class UIListView : public engine::Behaviour, public scroller::ListDataSource, public scroller::IOnScrollChangeListener {
 public:
  enum class ArrayDirectionEnum { Vertical = 0, Horizontal = 1 };
  // Where a new item goes: BottomToUp last, UpToBottom first, Custom at a given index.
  enum class ChildOrderEnum { BottomToUp = 0, UpToBottom = 1, Custom = 2 };
  using ItemTemplate = std::function<engine::GameObject*(engine::GameObject* parent)>;

  ItemTemplate listItem;
  int ArrayCount = 1;
  ArrayDirectionEnum direction = ArrayDirectionEnum::Vertical;
  ChildOrderEnum childOrder = ChildOrderEnum::BottomToUp;
  float spacing = 0;          // between rows, canvas units
  float itemLength = 100;     // a row's length along the list (the template's when it has a rectangle)
  bool isAutoAlign = true;    // re-measure on every add
  bool isDrag = false;        // a drag has ended
  inline static UIListView* Instance = nullptr;  // the list made last

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Starts the list empty (called when made).
  void Init();
  void SetAutoAlign(bool isAuto) { isAutoAlign = isAuto; }
  // A new item from the template placed by childOrder (Custom: at `index`, -1 meaning 0); null
  // when refused. `sort` is kept for callers; the list keeps its view where it was.
  engine::GameObject* AddItem(int sort, bool isAlign, int index);
  template <typename T>
  T* AddItem(int sort, bool isAlign) {
    engine::GameObject* item = AddItem(sort, isAlign, childOrder == ChildOrderEnum::BottomToUp ? -1 : 0);
    if (!item) return nullptr;
    T* component = item->GetComponent<T>();
    if (auto* listener = dynamic_cast<scroller::IOnScrollChangeListener*>(component)) Listen(item, listener);
    return component;
  }
  // An item made elsewhere, placed by childOrder (Custom: last).
  bool AddItem(engine::GameObject* item);
  // A new item from the template at `item`'s place.
  engine::GameObject* Insert(engine::GameObject* item);
  bool Insert(engine::GameObject* item, int index);
  void RemoveItemAt(int index);
  void RemoveItem(engine::GameObject* item);
  void ClearItems();
  void DestroyAllItems();
  void InitContent();
  void AlignVertical(int sort);
  void AlignHorizontal(float width, int sort);

  void MoveTop();
  void MoveEnd();
  void MoveTo(int index);
  void MoveTo(float offset);
  // Brings item `index`'s row to the view's start, at once or in `time` seconds.
  void ItemMoveTo(int index);
  void ItemMoveTo(int index, float time);

  std::vector<engine::GameObject*> Tolist() const;
  int GetLength() const { return static_cast<int>(items_.size()); }
  int indexOfItem(engine::GameObject* item) const;
  engine::GameObject* GetItem(int index) const;
  void SetOnScrollChangeListener(scroller::IOnScrollChangeListener* listener) { onScrollChangeListener_ = listener; }

  // The list's data source.
  int CellCount() override;
  float CellSize(int index) override;
  int CellType(int) override { return 0; }
  engine::GameObject* MakeCell(int type, engine::GameObject* parent) override;
  void BindCell(int index, engine::GameObject* view) override;
  void UnbindCell(int index, engine::GameObject* view) override;

  void OnScrollChange(float x, float y) override;
  void OnScrollDragBegin(float x, float y) override;
  void OnScrollDrag(float x, float y) override;
  void OnScrollDragEnd(float x, float y) override;

 private:
  struct Item {
    engine::Ref<engine::GameObject> object;
    scroller::IOnScrollChangeListener* listener = nullptr;
  };
  scroller::ListScroller* List();
  bool Adopt(engine::GameObject* item, int place);
  void Park(engine::GameObject* item);
  void Listen(engine::GameObject* item, scroller::IOnScrollChangeListener* listener);
  void DropLost();
  void Remeasure();
  int Columns() const { return ArrayCount > 0 ? ArrayCount : 1; }
  template <typename Fn>
  void TellAll(Fn fn);

  scroller::ListScroller* list_ = nullptr;
  engine::GameObject* holder_ = nullptr;  // a switched-off child: items not in view, and spares
  std::vector<Item> items_;
  std::vector<engine::Ref<engine::GameObject>> spares_;
  scroller::IOnScrollChangeListener* onScrollChangeListener_ = nullptr;
};

}  // namespace trilane
