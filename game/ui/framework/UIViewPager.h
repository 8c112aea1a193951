#pragma once
// UIViewPager: turns the ListScroller on its object into pages that a released drag snaps to,
// one cell a page (`singlePageCount` cells to a view). The pages' points are normalized
// positions along the list's axis, ascending; a vertical pager counts its pages from the top
// (page 0 at position 1). A drag reports the page under it (onPageMove); its release, damped,
// picks the page the pager glides to in a straight line at `moveSpeed` (a full travel takes
// 1 / moveSpeed seconds), and arriving reports the page (onPageMoveEnd) and selects it on a
// linked tab row. A release while a glide runs is ignored. Times are unscaled: pages move while
// the game is paused. Needs a ListScroller on the same object; the list's own paging stays off.
#include <functional>
#include <vector>

#include "platform/engine/core/Behaviour.h"
#include "platform/scroller/IOnScrollChangeListener.h"
#include "platform/scroller/Position.h"

namespace scroller {
class ListScroller;
}

namespace trilane {

class UIToggleRoot;

class UIViewPager : public engine::Behaviour, public scroller::IOnScrollChangeListener {
 public:
  enum class MoveDirection { Horizontal = 0, Vertical = 1 };
  // FullPage: one point per cell; Grid: two cells fewer (a lead and a tail cell); Switch: two
  // points, 0 and 1.
  enum class LayoutMode { FullPage = 0, Grid = 1, Switch = 2 };
  using PageMove = std::function<void(int page, scroller::Position position)>;
  using PageMoveEnd = std::function<void(int page)>;

  MoveDirection direction = MoveDirection::Horizontal;
  LayoutMode layoutMode = LayoutMode::FullPage;
  float damping = 0;        // how much a release is held back, 0..1
  float moveSpeed = 0.8f;   // travel fractions a second
  int singlePageCount = 1;  // pages visible at once
  bool autoSplit = true;    // build the points when started
  std::vector<float> points;
  int currentIndex = 0;
  bool isScrollEnd = true;  // no glide runs
  PageMove onPageMove;
  PageMoveEnd onPageMoveEnd;
  UIToggleRoot* uiToggleRoot = nullptr;  // optional; must outlive the pager or be unset first

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Points from the list's cells (see LayoutMode).
  void InitViews();
  // Glides to page `index` (vertical: counted from the top); an index outside the points is
  // ignored.
  void Move(int index);
  // Both positions 1: the first page of a vertical pager, the last of a horizontal one.
  void MoveTop();
  void SetViewPagerEvent(PageMove pageMove, PageMoveEnd pageMoveEnd);
  void OnPageMove(int page, scroller::Position position);
  void OnPageMoveEnd(int page);
  int GetLimitPage(float value) const;
  std::pair<int, int> GetAdjoinPage(float value) const;

  void OnScrollChange(float x, float y) override;
  void OnScrollDragBegin(float x, float y) override;
  void OnScrollDrag(float x, float y) override;
  void OnScrollDragEnd(float x, float y) override;

 private:
  float Along(float x, float y) const { return direction == MoveDirection::Horizontal ? x : y; }
  scroller::Position At(float along) const;
  // The page at a position, counted as Move counts them (from the top when vertical).
  int PageAt(float along) const;
  void SnapTo(float target);
  scroller::ListScroller* List();

  scroller::ListScroller* list_ = nullptr;
  bool listening_ = false;
  float snapFrom_ = 0, snapTarget_ = 0;
  float snapElapsed_ = 0;
};

}  // namespace trilane
