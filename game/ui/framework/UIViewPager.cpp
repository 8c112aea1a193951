/*
 * Turns a scroller into a pager whose stops are the normalized positions in points. A drag reports
 * the page it is over, and its release picks a stop. Move picks one by page index. Both go through
 * SnapTo, which records the glide that Update then advances frame by frame. isScrollEnd is false
 * while a glide runs, and OnPageMoveEnd finishes it by updating currentIndex and the toggle row.
 */
#include "game/ui/framework/UIViewPager.h"

#include <algorithm>
#include <cmath>

#include "game/ui/framework/UIToggleRoot.h"
#include "game/ui/framework/XUIUtils.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/scroller/ListScroller.h"

namespace trilane {

namespace {
// A glide this near its target has arrived.
constexpr float kArrived = 0.003f;
}  // namespace

scroller::ListScroller* UIViewPager::List() {
  if (!list_) list_ = gameObject()->GetComponent<scroller::ListScroller>();
  return list_;
}

void UIViewPager::Start() {
  scroller::ListScroller* list = List();
  if (!list) {
    engine::Log::Errorf("UIViewPager {0}: no list on its object; it stays still", gameObject()->name);
    return;
  }
  list->SetPaging(false);
  list->AddScrollChangeListener(this);
  listening_ = true;
  // Switch has two stops whatever the number of cells; without autoSplit the points stay as they
  // were set.
  if (layoutMode == LayoutMode::Switch) {
    points = {0.0f, 1.0f};
  } else if (autoSplit) {
    InitViews();
  }
  if (uiToggleRoot) uiToggleRoot->SetToggleSelect([this](int index) { Move(index); });
}

void UIViewPager::OnDestroy() {
  if (listening_ && list_) list_->RemoveScrollChangeListener(this);
  listening_ = false;
}

void UIViewPager::InitViews() {
  scroller::ListScroller* list = List();
  int cells = list ? list->cellCount() : 0;
  // Five cells ask for 5 points in FullPage and for 3 otherwise.
  int count = layoutMode == LayoutMode::FullPage ? cells : cells - 2;
  // Each page is a view long when singlePageCount cells fill a view; the list's cells give the
  // content its length, so the pages' points only need the count.
  points = XUIUtils::SplitNumToRange(count);
}

scroller::Position UIViewPager::At(float along) const {
  return direction == MoveDirection::Horizontal ? scroller::Position{along, 0} : scroller::Position{0, along};
}

void UIViewPager::Move(int index) {
  if (index < 0 || index >= static_cast<int>(points.size())) return;
  // Vertical pages count down from the last point: with points 0 and 1, page 0 is at 1. PageAt
  // mirrors the same way.
  size_t at = direction == MoveDirection::Horizontal ? static_cast<size_t>(index) : points.size() - 1 - static_cast<size_t>(index);
  SnapTo(points[at]);
}

void UIViewPager::MoveTop() {
  if (scroller::ListScroller* list = List()) list->SetNormalizedPosition({1, 1}, false);
}

void UIViewPager::SetViewPagerEvent(PageMove pageMove, PageMoveEnd pageMoveEnd) {
  onPageMove = std::move(pageMove);
  onPageMoveEnd = std::move(pageMoveEnd);
}

void UIViewPager::OnPageMove(int page, scroller::Position position) {
  if (onPageMove) onPageMove(page, position);
}

void UIViewPager::OnPageMoveEnd(int page) {
  currentIndex = page;
  // SetToggleIndex rather than SelectToggle, because the latter would call back into Move and
  // start another glide.
  if (uiToggleRoot) uiToggleRoot->SetToggleIndex(page);
  if (onPageMoveEnd) onPageMoveEnd(page);
}

int UIViewPager::GetLimitPage(float value) const { return XUIUtils::NearestIndex(value, points); }

int UIViewPager::PageAt(float along) const {
  int nearest = GetLimitPage(XUIUtils::LimitDistence(along, points));
  return direction == MoveDirection::Horizontal ? nearest : static_cast<int>(points.size()) - 1 - nearest;
}

std::pair<int, int> UIViewPager::GetAdjoinPage(float value) const {
  int page = GetLimitPage(value);
  return {page, page};
}

void UIViewPager::OnScrollChange(float, float) {}
void UIViewPager::OnScrollDragBegin(float, float) {}

void UIViewPager::OnScrollDrag(float x, float y) {
  if (points.empty()) return;
  float along = Along(x, y);
  OnPageMove(PageAt(along), {x, y});
}

void UIViewPager::OnScrollDragEnd(float x, float y) {
  // A release during a glide is ignored and the glide runs on.
  if (!isScrollEnd || points.empty()) return;
  float p = Along(x, y);
  // Clamped because points may have become shorter since currentIndex was set.
  size_t page = static_cast<size_t>(std::clamp(currentIndex, 0, static_cast<int>(points.size()) - 1));
  if (direction == MoveDirection::Vertical) page = points.size() - 1 - page;
  float c = points[page];
  bool below = direction == MoveDirection::Horizontal ? c <= p : c < p;
  // The release point is first pulled back towards the page being left: with that page at 0.5 and
  // damping 0.1, 0.6 becomes 0.54 and 0.4 becomes 0.44.
  SnapTo(XUIUtils::LimitDistence(below ? p * (1 - damping) : p * (1 + damping), points));
}

void UIViewPager::SnapTo(float target) {
  scroller::ListScroller* list = List();
  if (!list) return;
  isScrollEnd = false;
  // Starts from where the list is now, so a call during a glide redirects it without a jump.
  snapFrom_ = Along(list->normalizedPosition().x, list->normalizedPosition().y);
  snapTarget_ = target;
  snapElapsed_ = 0;
}

void UIViewPager::Update() {
  if (isScrollEnd) return;
  scroller::ListScroller* list = List();
  if (!list) return;
  // Unscaled time keeps pages turning while the game is paused. Distance does not matter: a
  // moveSpeed of 4 takes about 0.25 seconds.
  snapElapsed_ += engine::Time::unscaledDeltaTime();
  float t = std::min(1.0f, snapElapsed_ * moveSpeed);
  float along = snapFrom_ + (snapTarget_ - snapFrom_) * t;
  bool arrived = std::fabs(along - snapTarget_) <= kArrived;
  if (arrived) along = snapTarget_;
  list->SetNormalizedPosition(At(along), false);
  int page = PageAt(along);
  OnPageMove(page, At(along));
  if (arrived) {
    // Set before the end is reported, so a callback that calls Move starts a new glide that is not
    // cancelled here.
    isScrollEnd = true;
    OnPageMoveEnd(page);
  }
}

}  // namespace trilane
