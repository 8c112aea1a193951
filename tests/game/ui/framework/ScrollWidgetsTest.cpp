// The pager and the list view over the list scroller, and their small sums: real drags on a
// headless canvas where a drag is what is tested, direct scroll news where the sums are.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/ui/framework/UIListView.h"
#include "game/ui/framework/UIToggleRoot.h"
#include "game/ui/framework/UIViewPager.h"
#include "game/ui/framework/XUIUtils.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/RectMask2D.h"
#include "platform/scroller/ListScroller.h"
#include "tests/platform/engine/ui/UITestSupport.h"

namespace trilane::test {
namespace {

using engine::GameObject;

TEST(XUIUtils, PagePointsAndTheNearestOneWithinReach) {
  // The points are evenly spaced from 0 to 1 with both ends included, so n pages are 1/(n-1)
  // apart: five give steps of 0.25. No pages give no points.
  EXPECT_EQ(XUIUtils::SplitNumToRange(5), (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
  EXPECT_EQ(XUIUtils::SplitNumToRange(2), (std::vector<float>{0, 1}));
  EXPECT_TRUE(XUIUtils::SplitNumToRange(0).empty());
  struct Case {
    float num;
    std::vector<float> points;
    float nearest;
  };
  // The answer is the point itself, not its index. For example 0.6 is 0.1 away from 0.5 and 0.4
  // away from 1, so 0.5 wins; -0.1 is 0.35 away from 0.25 and 0.85 away from 0.75.
  const std::vector<Case> cases = {
      {0.6f, {0, 0.5f, 1}, 0.5f},
      {0.25f, {0, 0.5f, 1}, 0},      // equal candidates: the first
      {3.0f, {0, 0.5f, 1}, 0},       // none closer than 1: the first
      {-0.1f, {0.25f, 0.75f}, 0.25f},
  };
  for (const Case& c : cases) EXPECT_EQ(XUIUtils::LimitDistence(c.num, c.points), c.nearest) << c.num;
}

// Cells as long as the view: five pages.
struct Pages : scroller::ListDataSource {
  // Not owned. It must be set before the list loads, because MakeCell builds each page through it.
  engine::uitest::UIFixture* ui = nullptr;
  int count = 5;
  int CellCount() override { return count; }
  // Five cells of 800 in a view 800 wide leave 4000 - 800 = 3200 units to scroll. One page is then
  // 800/3200 = 0.25 of the normalized position, the same step as the pager's points.
  float CellSize(int) override { return 800; }
  int CellType(int) override { return 0; }
  GameObject* MakeCell(int, GameObject* parent) override { return ui->Box("page", parent, {}, {800, 1000}); }
  void BindCell(int, GameObject*) override {}
  void UnbindCell(int, GameObject*) override {}
};

struct PagerFixture : engine::uitest::UIFixture {
  void Build(UIViewPager::MoveDirection direction) {
    pages.ui = this;
    GameObject* view = Box("pager", nullptr, {0, 0}, {800, 1000});
    view->AddComponent<engine::RectMask2D>();
    list = view->AddComponent<scroller::ListScroller>();
    list->direction = direction == UIViewPager::MoveDirection::Horizontal ? scroller::ListScroller::Direction::Horizontal
                                                                         : scroller::ListScroller::Direction::Vertical;
    list->SetDataSource(&pages);
    // The list has its cells before the pager is added, and the frame at the end of Build lets the
    // pager start; after it the tests find its points filled in.
    list->ReloadData({0, 1});
    pager = view->AddComponent<UIViewPager>();
    pager->direction = direction;
    pager->damping = 0.1f;
    pager->onPageMoveEnd = [this](int page) { ended.push_back(page); };
    Frames(1);
  }
  float Along() const {
    scroller::Position p = list->normalizedPosition();
    return pager->direction == UIViewPager::MoveDirection::Horizontal ? p.x : p.y;
  }
  // Frames until the glide has ended; the seconds it took.
  float Settle() {
    int frames = 0;
    // The cap keeps a glide that never ends from hanging the test. If no glide is running, the
    // loop is skipped and the result is 0.
    while (!pager->isScrollEnd && frames < 600) {
      Frames(1);
      ++frames;
    }
    return static_cast<float>(frames * engine::uitest::kFrame);
  }
  Pages pages;
  scroller::ListScroller* list = nullptr;
  UIViewPager* pager = nullptr;
  std::vector<int> ended;
};

TEST_F(PagerFixture, AReleaseIsDampedTowardsTheCurrentPageAndGlidesThereInTime) {
  Build(UIViewPager::MoveDirection::Horizontal);
  ASSERT_EQ(pager->points, XUIUtils::SplitNumToRange(5));
  pager->currentIndex = 1;
  struct Case {
    float released;
    int page;
  };
  // 0.3 damped is 0.27: back to page 1; 0.45 damped is 0.405, nearer 0.5: on to page 2.
  for (const Case& c : {Case{0.3f, 1}, Case{0.45f, 2}}) {
    SCOPED_TRACE(c.released);
    pager->currentIndex = 1;
    list->SetNormalizedPosition({c.released, 0}, false);
    // The finger is replaced by a direct call: the list is put where it was let go and the pager
    // is told of the release. 0.27 is 0.02 from page 1, while 0.405 is 0.155 from page 1 and only
    // 0.095 from page 2.
    pager->OnScrollDragEnd(c.released, 0);
    // A release at 0.9 would lead to a later page than either case expects, so the position and
    // index below prove that it changed nothing.
    pager->OnScrollDragEnd(0.9f, 0);  // ignored: a glide runs
    // The whole range of 1 at a speed of 0.8 takes 1/0.8 = 1.25 s, which bounds every shorter
    // glide too; the 0.02 allows for the frame in which the glide ends.
    EXPECT_LE(Settle(), 1.25f + 0.02f);
    EXPECT_FLOAT_EQ(Along(), pager->points[static_cast<size_t>(c.page)]);
    EXPECT_EQ(pager->currentIndex, c.page);
    EXPECT_EQ(ended.back(), c.page);
  }
  // From one end to the other, the longest glide, at moveSpeed 0.8.
  list->SetNormalizedPosition({0, 0}, false);
  pager->Move(4);
  EXPECT_LE(Settle(), 1.25f + 0.02f);
  EXPECT_FLOAT_EQ(Along(), 1);
}

TEST_F(PagerFixture, AFingerDragReleasedPastHalfAPageTurnsIt) {
  Build(UIViewPager::MoveDirection::Horizontal);
  // Without damping the distance dragged alone decides the page. Pages are 0.25 apart, so the
  // turning point is 0.125: 300/3200 is about 0.094 and falls back, 600/3200 is about 0.19 and
  // goes on.
  pager->damping = 0;
  // 150 px is 300 units of 3200: short of half a page; 300 px is past it.
  Drag(0, {370, 480}, {220, 480}, 4);
  Settle();
  EXPECT_EQ(pager->currentIndex, 0);
  EXPECT_FLOAT_EQ(Along(), 0);
  Drag(0, {370, 480}, {70, 480}, 4);
  Settle();
  Frames(30);  // nothing of the finger's own glide is left to move it on
  EXPECT_EQ(pager->currentIndex, 1);
  EXPECT_NEAR(Along(), 0.25f, 1e-4f);
}

TEST_F(PagerFixture, AVerticalPagerCountsPagesFromTheTopAndItsTabsFollow) {
  GameObject* tabs = Node("tabs", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 10});
  UIToggleRoot* row = tabs->AddComponent<UIToggleRoot>();
  Build(UIViewPager::MoveDirection::Vertical);
  pager->uiToggleRoot = row;
  pager->Move(0);
  Settle();
  // Vertical positions run from 1 at the top to 0 at the bottom, the reverse of the page order, so
  // page 3 lies at 1 - 3 * 0.25 = 0.25.
  EXPECT_FLOAT_EQ(Along(), 1);  // page 0 is the top
  pager->Move(3);
  Settle();
  EXPECT_FLOAT_EQ(Along(), 0.25f);
  EXPECT_EQ(pager->currentIndex, 3);
  // The move to page 0 reports its end as well, although the list was loaded at the top and had no
  // way to go.
  EXPECT_EQ(ended, (std::vector<int>{0, 3}));
}

// Writes the news it hears into a journal that the fixture owns. The pointer is used unchecked, so
// it must be set before the first scroll news arrives; the drag's in-between steps are left out of
// the journal.
struct Watcher : scroller::IOnScrollChangeListener {
  std::vector<std::string>* heard = nullptr;
  std::string name;
  void OnScrollChange(float, float) override { heard->push_back(name + " change"); }
  void OnScrollDragBegin(float, float) override { heard->push_back(name + " begin"); }
  void OnScrollDrag(float, float) override {}
  void OnScrollDragEnd(float, float) override { heard->push_back(name + " end"); }
};

// Being a component and a listener at once, it can sit on an item and be told of scrolling by the
// list view.
struct ListenerBehaviour : engine::Behaviour, Watcher {};

struct ListViewFixture : engine::uitest::UIFixture {
  void Build(int perRow) {
    GameObject* view = Box("songs", nullptr, {0, 0}, {800, 1000});
    view->AddComponent<engine::RectMask2D>();
    view->AddComponent<scroller::ListScroller>();
    listView = view->AddComponent<UIListView>();
    listView->ArrayCount = perRow;
    listView->itemLength = 100;
    // The view calls this when it needs a new item and has no spare one, so the count of items
    // made shows whether removed ones are reused.
    listView->listItem = [this](GameObject* parent) {
      ++made;
      GameObject* item = Node("item", parent, {0, 0}, {0, 0}, {0.5f, 0.5f}, {}, {100, 100});
      // Read at each call, so a test can change the layer after Build and affect only the items
      // made from then on.
      item->layer = itemLayer;
      item->AddComponent<ListenerBehaviour>()->heard = &heard;
      return item;
    };
    Frames(1);
  }
  UIListView* listView = nullptr;
  int made = 0;
  int itemLayer = 0;
  std::vector<std::string> heard;
};

TEST_F(ListViewFixture, AThousandItemsKeepAScreenfulOfRowsAndRemovedItemsAreReused) {
  Build(2);
  for (int i = 0; i < 1000; ++i) ASSERT_NE(listView->AddItem(0, false, -1), nullptr);
  Frames(1);
  scroller::ListScroller* list = listView->gameObject()->GetComponent<scroller::ListScroller>();
  // A cell of the list is a row and not an item: 1000 items at two per row make 500 cells.
  EXPECT_EQ(list->cellCount(), 500);
  // The view is 1000 units long and holds ten rows of 100; the bound leaves a few more for rows
  // kept around the edges, far below 500.
  EXPECT_LE(list->viewCount(), 16);
  // Rows show their own items in order; items out of view are not under the list's content.
  GameObject* first = listView->GetItem(0);
  GameObject* second = listView->GetItem(1);
  EXPECT_TRUE(first->activeInHierarchy());
  EXPECT_EQ(first->parent(), second->parent());
  EXPECT_FALSE(listView->GetItem(999)->activeInHierarchy());
  // Going to the last item brings the last row into view and takes the first row out, so both ends
  // of the list change their state.
  listView->ItemMoveTo(999);
  Frames(1);
  EXPECT_TRUE(listView->GetItem(999)->activeInHierarchy());
  EXPECT_FALSE(first->activeInHierarchy());

  listView->RemoveItem(first);
  EXPECT_EQ(listView->GetLength(), 999);
  EXPECT_EQ(listView->indexOfItem(first), -1);
  EXPECT_EQ(listView->AddItem(0, false, -1), first);  // the spare, not a new one
  EXPECT_EQ(made, 1000);
  listView->ClearItems();
  EXPECT_EQ(listView->GetLength(), 0);
  EXPECT_EQ(list->cellCount(), 0);
}

// The view stays on its own layer while the new item is put on layer 8. The refusal shows as a
// null result, and the item is not counted.
TEST_F(ListViewFixture, AnItemOnAnotherLayerIsRefused) {
  Build(1);
  itemLayer = 8;
  EXPECT_EQ(listView->AddItem(0, false, -1), nullptr);
  EXPECT_EQ(listView->GetLength(), 0);
}

TEST_F(ListViewFixture, ScrollNewsGoToTheSetListenerFirstThenToListeningItems) {
  Build(1);
  Watcher outside;
  outside.heard = &heard;
  outside.name = "outside";
  listView->SetOnScrollChangeListener(&outside);
  for (int i = 0; i < 30; ++i) {
    ListenerBehaviour* item = listView->AddItem<ListenerBehaviour>(0, false);
    ASSERT_NE(item, nullptr);
    item->name = "item" + std::to_string(i);
  }
  Frames(1);
  // Drops whatever was written while the list was set up, so that entry 0 is the first news of the
  // drag itself.
  heard.clear();
  Drag(0, {270, 600}, {270, 400}, 3);
  // The end of the drag is among the news checked below, so the flag is still set here after the
  // finger has gone up.
  EXPECT_TRUE(listView->isDrag);
  // One outside listener and 30 items make 31 entries for the beginning alone. Items hear it in
  // list order whether or not they are in view: the view has room for about ten rows of 100.
  ASSERT_GE(heard.size(), 31u);
  EXPECT_EQ(heard[0], "outside begin");
  EXPECT_EQ(heard[1], "item0 begin");
  EXPECT_EQ(heard[30], "item29 begin");
  // The end is searched for and not expected at a fixed place, since the number of change entries
  // before it depends on how the list moved.
  EXPECT_NE(std::find(heard.begin(), heard.end(), "item29 end"), heard.end());
}

}  // namespace
}  // namespace trilane::test
