#pragma once
// ListScroller: a scrolling list of cells given by a ListDataSource, placed on a UI object whose
// rectangle is the view. Only the cells inside the view and `preloadMargin` beyond each end of
// it have views; a view that scrolls out is put aside by its cell type and bound to the next cell
// of that type that scrolls in, so a list of thousands of rows holds about a screenful of views.
//
// The object gets a child "Content" holding the views, moved as the list scrolls. Give the view
// object a RectMask2D so that nothing shows outside it, and a raycast target graphic (it may be
// clear) so that a drag on the gaps between rows scrolls too.
//
// Fingers (through the EventSystem's pointer hooks): a touch that moves less than the event
// system's drag threshold is a tap for what lies under it (a row's button); past it the list
// drags and the button's press is let go without a click. A touch on a list gliding faster than
// the motion's catchSpeed stops it and taps nothing. A drag that starts mostly across the list's
// axis is handed to the nearest scrolling object above it (a pager of lists). The motion, its
// inertia, its elastic ends and its pages are ScrollMotion's.
// The mouse wheel scrolls the innermost list under the mouse pointer (`wheelStep` units a step,
// a page a step when paging).
//
// Positions: normalizedPosition() as in Position.h, along the list's axis (the other one stays
// 0). Scroll news go to the one listener set with SetOnScrollChangeListener first, then to the
// added ones in the order added; each is told of every frame's change once.
// Main thread only; the data source and the listeners must outlive the list or be removed first.
#include <unordered_map>
#include <vector>

#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/scroller/IOnScrollChangeListener.h"
#include "platform/scroller/ListDataSource.h"
#include "platform/scroller/Position.h"
#include "platform/scroller/ScrollMotion.h"

namespace engine {
class RectTransform;
}

namespace scroller {

class ListScroller : public engine::Behaviour,
                     public engine::IInitializePotentialDragHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
 public:
  enum class Direction { Vertical, Horizontal };

  // Set before the first ReloadData.
  Direction direction = Direction::Vertical;
  float preloadMargin = 200;
  float wheelStep = 120;

  // Paging: pages one view long; told while moving and once it came to rest on a page.
  engine::UIEvent<int, Position> onPageMove;
  engine::UIEvent<int> onPageMoveEnd;

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  void SetDataSource(ListDataSource* source);
  // Asks the data source again for everything and shows the list at `at`; every shown view is
  // unbound and bound afresh.
  void ReloadData(Position at);
  void SetPaging(bool on);
  bool paging() const { return paging_; }

  Position normalizedPosition() const;
  void SetNormalizedPosition(Position at, bool animated);
  // Brings cell `index`'s start to the view's start (or as near as the ends allow).
  void ScrollToCell(int index, bool animated);
  // The same in exactly `seconds`, easing out.
  void GlideToCell(int index, float seconds);
  void ScrollToPage(int page, bool animated);
  int currentPage() const { return currentPage_; }

  void SetOnScrollChangeListener(IOnScrollChangeListener* listener);
  void AddScrollChangeListener(IOnScrollChangeListener* listener);
  void RemoveScrollChangeListener(IOnScrollChangeListener* listener);

  ScrollMotion& motion() { return motion_; }
  const ScrollMotion& motion() const { return motion_; }
  engine::GameObject* content() const { return content_; }
  int cellCount() const { return static_cast<int>(starts_.size()) - 1; }
  float CellStart(int index) const;
  float contentLength() const { return starts_.back(); }
  // The view showing cell `index`, or null when it has none now.
  engine::GameObject* ViewOf(int index) const;
  // The indices that have views now, ascending.
  std::vector<int> ShownCells() const;
  // Every view the list made, shown or put aside.
  int viewCount() const { return viewCount_; }

 private:
  // Views are held by handles: one destroyed by something else is dropped (and logged), never
  // reached.
  struct Shown {
    int index;
    int type;
    engine::Ref<engine::GameObject> view;
    bool hasView = false;  // false: the data source gave none
    bool Lost() const { return hasView && view.IsGone(); }
  };
  enum class Notice { Change, DragBegin, Drag, DragEnd };

  float ViewLength() const;
  float AxisTravel(const engine::PointerEventData& e) const;
  void Layout(bool force);
  void PlaceContent();
  void PlaceCell(engine::GameObject* view, int index);
  void PutAside(const Shown& shown);
  void LoseView(int index);
  engine::GameObject* TakeView(int type, int index);
  void Tell(Notice notice);
  float OffsetOf(Position at) const;
  void HandleWheel();
  void HandlePages(bool moving);
  engine::GameObject* HandOver(engine::PointerEventData& e);

  ListDataSource* source_ = nullptr;
  engine::RectTransform* rect_ = nullptr;
  engine::GameObject* content_ = nullptr;  // a child of this object: lives as long as it
  ScrollMotion motion_;
  std::vector<float> starts_ = {0};  // cell i spans [starts_[i], starts_[i + 1])
  std::vector<Shown> shown_;         // ascending by index
  std::unordered_map<int, std::vector<engine::Ref<engine::GameObject>>> aside_;
  int viewCount_ = 0;
  int shownFirst_ = 0, shownEnd_ = 0;
  float laidView_ = -1;
  bool laying_ = false;
  bool reloadWanted_ = false;
  Position reloadAt_;

  bool paging_ = false;
  int currentPage_ = 0;
  bool pageMoving_ = false;

  bool dragging_ = false;
  int finger_ = -1;
  engine::Vector2 dragFrom_;
  float lastOffset_ = 0;
  bool told_ = false;
  Position toldAt_;
  IOnScrollChangeListener* listener_ = nullptr;
  std::vector<IOnScrollChangeListener*> listeners_;
};

}  // namespace scroller
