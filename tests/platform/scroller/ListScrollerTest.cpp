#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/input/InputScript.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectMask2D.h"
#include "platform/scroller/ListScroller.h"
#include "tests/platform/engine/ui/UITestSupport.h"
#include "tests/support/LogCapture.h"

namespace scroller {
namespace {

using engine::GameObject;
using engine::TouchPhase;
using engine::Vector2;

// Rows of 100 units, every tenth a 60-unit header of another type; each row has a button that
// records its cell when clicked. Keeps who is bound to what, and fails the test on a view bound
// twice or a cell shown by two views.
struct Rows : ListDataSource {
  int count = 1000;
  std::map<GameObject*, int> boundTo;
  std::map<int, GameObject*> viewOf;
  std::map<GameObject*, int> typeOf;
  int binds = 0, unbinds = 0;
  std::vector<int> clicked;
  engine::uitest::UIFixture* ui = nullptr;

  int CellCount() override { return count; }
  float CellSize(int index) override { return index % 10 == 0 ? 60.0f : 100.0f; }
  int CellType(int index) override { return index % 10 == 0 ? 1 : 0; }
  GameObject* MakeCell(int type, GameObject* parent) override {
    GameObject* row = ui->Node(type == 1 ? "header" : "row", parent, {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 100});
    row->AddComponent<engine::Image>();
    row->AddComponent<engine::Button>()->onClick.AddListener([this, row] { clicked.push_back(boundTo.at(row)); });
    typeOf[row] = type;
    return row;
  }
  void BindCell(int index, GameObject* view) override {
    ++binds;
    EXPECT_FALSE(boundTo.contains(view)) << "view bound again without being let go";
    EXPECT_FALSE(viewOf.contains(index)) << "cell " << index << " shown twice";
    EXPECT_EQ(typeOf.at(view), CellType(index)) << "a view of the wrong type";
    boundTo[view] = index;
    viewOf[index] = view;
  }
  void UnbindCell(int index, GameObject* view) override {
    ++unbinds;
    EXPECT_EQ(boundTo.at(view), index);
    boundTo.erase(view);
    viewOf.erase(index);
  }
};

// A 800 × 1000 unit view (400 × 500 px on the 540 × 960 screen, from (70, 230)).
struct ListFixture : engine::uitest::UIFixture {
  ListScroller* Build(ListScroller::Direction direction, GameObject* parent) {
    GameObject* view = Box("list", parent, {0, 0}, {800, 1000});
    view->AddComponent<engine::RectMask2D>();
    ListScroller* l = view->AddComponent<ListScroller>();
    l->direction = direction;
    return l;
  }
  void Show(int count) {
    rows.ui = this;
    rows.count = count;
    list = Build(ListScroller::Direction::Vertical, nullptr);
    list->SetDataSource(&rows);
    list->ReloadData({0, 1});
    Frames(1);
  }
  float Offset() const { return list->motion().offset(); }
  // Every shown cell's view sits where its cell is and is bound to it.
  void ExpectShownCellsInPlace() {
    std::vector<int> shown = list->ShownCells();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(static_cast<int>(shown.size()), static_cast<int>(rows.viewOf.size()));
    for (int i : shown) {
      GameObject* v = list->ViewOf(i);
      EXPECT_EQ(rows.viewOf.at(i), v);
      EXPECT_TRUE(v->activeInHierarchy());
      EXPECT_NEAR(v->GetComponent<engine::RectTransform>()->anchoredPosition().y, -list->CellStart(i), 0.01f);
    }
    // The view is covered: the shown cells run without a gap from above it to below it.
    for (size_t k = 1; k < shown.size(); ++k) EXPECT_EQ(shown[k], shown[k - 1] + 1);
    EXPECT_LE(list->CellStart(shown.front()), std::max(0.0f, Offset()));
    EXPECT_GE(list->CellStart(shown.back() + 1), std::min(list->contentLength(), Offset() + 1000));
  }

  Rows rows;
  ListScroller* list = nullptr;
};

TEST_F(ListFixture, ScrollingALongListReusesAFewViews) {
  Show(1000);
  // At most what fits in the view and its margins, of each type.
  const int most = (1000 + 2 * 200) / 60 + 2;
  std::set<GameObject*> everShown;
  for (int flick = 0; flick < 40 && list->motion().offset() < list->motion().maxOffset(); ++flick) {
    Drag(0, {270, 260}, {270, 700}, 3);
    for (int f = 0; f < 40; ++f) {
      Frames(1);
      for (int i : list->ShownCells()) everShown.insert(list->ViewOf(i));
      ASSERT_LE(list->viewCount(), most);
    }
    ExpectShownCellsInPlace();
  }
  EXPECT_GT(Offset(), 50000);  // it really went a long way down
  EXPECT_EQ(static_cast<int>(everShown.size()), list->viewCount());
  EXPECT_GT(rows.binds, 10 * list->viewCount());  // each view showed many cells
  list->ScrollToCell(997, false);
  ExpectShownCellsInPlace();
  EXPECT_LE(list->viewCount(), most);
}

TEST_F(ListFixture, ATapIsNotADragAndADragIsNotATap) {
  struct Case {
    const char* what;
    Vector2 to;  // from (270, 680), inside row 1 (screen y 700..650)
    int steps;
    bool click;
    bool scrolled;
  };
  const Case cases[] = {
      {"a still tap", {270, 680}, 0, true, false},
      {"a tap that trembles below the threshold", {274, 686}, 2, true, false},
      {"a drag that starts on the button", {270, 760}, 4, false, true},
      {"a short drag just past the threshold", {270, 700}, 3, false, true},
  };
  Show(1000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list->ScrollToCell(0, false);
    Frames(1);
    rows.clicked.clear();
    Push(0, TouchPhase::Began, {270, 680});
    Frames(1);
    for (int i = 1; i <= c.steps; ++i) {
      Push(0, TouchPhase::Moved, Vector2{270, 680} + (c.to - Vector2{270, 680}) * (static_cast<float>(i) / static_cast<float>(c.steps)));
      Frames(1);
    }
    Push(0, TouchPhase::Ended, c.to);
    Frames(30);
    EXPECT_EQ(rows.clicked, c.click ? std::vector<int>{1} : std::vector<int>{});
    EXPECT_EQ(Offset() > 1, c.scrolled);
  }
}

TEST_F(ListFixture, ATouchOnAGlidingListStopsItWithoutATap) {
  Show(1000);
  Drag(0, {270, 260}, {270, 700}, 3);
  Frames(5);
  ASSERT_EQ(list->motion().state(), ScrollMotion::State::Gliding);
  Tap({270, 400});
  float stopped = Offset();
  Frames(30);
  EXPECT_EQ(Offset(), stopped);
  EXPECT_TRUE(rows.clicked.empty());
  Tap({270, 400});  // now at rest: a tap is a tap
  ASSERT_EQ(rows.clicked.size(), 1u);
}

TEST_F(ListFixture, TheListFollowsTheFingerGlidesAndComesBackFromTheTop) {
  Show(1000);
  Push(0, TouchPhase::Began, {270, 400});
  Frames(1);
  Push(0, TouchPhase::Moved, {270, 420});  // begins the drag
  Frames(1);
  Push(0, TouchPhase::Moved, {270, 470});
  Frames(1);
  EXPECT_NEAR(Offset(), 100, 0.01f);  // 50 px from where the drag began are 100 units
  Push(0, TouchPhase::Moved, {270, 200});  // well past the top
  Frames(1);
  EXPECT_LT(Offset(), 0);
  EXPECT_GT(list->normalizedPosition().y, 1);
  Push(0, TouchPhase::Ended, {270, 200});
  Frames(60);
  EXPECT_EQ(Offset(), 0);
  EXPECT_EQ(list->normalizedPosition(), (Position{0, 1}));
}

TEST_F(ListFixture, SwitchedOffMidDragTheListComesBackAtRestAndDragsAgain) {
  Show(1000);
  Push(0, TouchPhase::Began, {270, 400});
  Frames(1);
  Push(0, TouchPhase::Moved, {270, 420});
  Frames(1);
  Push(0, TouchPhase::Moved, {270, 300});  // past the top
  Frames(1);
  ASSERT_LT(Offset(), 0);
  list->gameObject()->SetActive(false);
  Push(0, TouchPhase::Ended, {270, 300});
  Frames(2);
  list->gameObject()->SetActive(true);
  Frames(60);
  EXPECT_EQ(Offset(), 0);
  Drag(0, {270, 300}, {270, 400}, 10);
  Frames(60);
  EXPECT_GT(Offset(), 100);
}

TEST_F(ListFixture, ReloadShowsTheListAtTheGivenPosition) {
  Show(1000);
  int unbound = rows.unbinds;
  size_t shownBefore = rows.viewOf.size();
  list->ReloadData({0, 0.5f});
  EXPECT_EQ(rows.unbinds - unbound, static_cast<int>(shownBefore));  // every old view let go
  EXPECT_NEAR(Offset(), list->motion().maxOffset() * 0.5f, 0.01f);
  ExpectShownCellsInPlace();
  // Fewer cells than fit: the list shows them all from the top and cannot scroll.
  rows.count = 5;
  list->ReloadData({0, 0});
  EXPECT_EQ(list->ShownCells(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(list->normalizedPosition(), (Position{0, 1}));
  Drag(0, {270, 260}, {270, 700}, 3);
  Frames(60);
  EXPECT_EQ(Offset(), 0);
}

struct Spy : IOnScrollChangeListener {
  std::vector<std::string> heard;
  void OnScrollChange(float, float) override { Note("change"); }
  void OnScrollDragBegin(float, float) override { heard.push_back("begin"); }
  void OnScrollDrag(float, float) override { Note("drag"); }
  void OnScrollDragEnd(float, float) override { heard.push_back("end"); }
  void Note(const char* what) {
    if (heard.empty() || heard.back() != what) heard.push_back(what);
  }
};

TEST_F(ListFixture, ListenersHearTheDragAndEveryChange) {
  Show(1000);
  Spy one, added;
  list->SetOnScrollChangeListener(&one);
  list->AddScrollChangeListener(&added);
  Drag(0, {270, 300}, {270, 400}, 4);
  Frames(3);
  EXPECT_EQ(one.heard, (std::vector<std::string>{"begin", "drag", "change", "drag", "change", "drag", "change", "end", "change"}));
  EXPECT_EQ(added.heard, one.heard);
  list->RemoveScrollChangeListener(&added);
  added.heard.clear();
  list->SetNormalizedPosition({0, 0}, false);
  Frames(1);
  EXPECT_TRUE(added.heard.empty());
}

TEST_F(ListFixture, TheWheelScrollsTheListUnderThePointer) {
  Show(1000);
  engine.input().PushWheel({{270, 400}, {0, -1}});  // towards the player: down the list
  engine.input().PushWheel({{270, 400}, {0, -1}});
  Frames(60);
  EXPECT_EQ(Offset(), 2 * list->wheelStep);
  engine.input().PushWheel({{20, 400}, {0, -3}});  // beside the list
  Frames(60);
  EXPECT_EQ(Offset(), 2 * list->wheelStep);
  engine.input().PushWheel({{270, 400}, {0, 5}});
  Frames(60);
  EXPECT_EQ(Offset(), 0);
}

// A recorded or scripted session turns the wheel as the mouse does.
TEST_F(ListFixture, AScriptedWheelScrollsTheList) {
  Show(1000);
  engine::InputScript script(engine, {});
  std::string error;
  ASSERT_TRUE(script.LoadText(R"({"wheel": {"at": [270, 400], "steps": -3}}
{"wheel": {"at": [270, 400], "steps": 1}})",
                              error))
      << error;
  script.Start();
  Frames(60);
  EXPECT_FALSE(script.failed()) << script.error();
  EXPECT_EQ(Offset(), 2 * list->wheelStep);
  ExpectShownCellsInPlace();
}

// Four pages side by side, each a vertical list of rows.
struct Pages : ListDataSource {
  ListFixture* ui = nullptr;
  std::vector<ListScroller*> lists;
  std::deque<Rows> rows;  // one per page
  int CellCount() override { return 4; }
  float CellSize(int) override { return 800; }
  int CellType(int) override { return 0; }
  GameObject* MakeCell(int, GameObject* parent) override {
    GameObject* page = ui->Node("page", parent, {0, 0}, {0, 1}, {0, 0.5f}, {}, {800, 0});
    GameObject* inner = ui->Node("rows", page, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    inner->AddComponent<engine::Image>();
    ListScroller* l = inner->AddComponent<ListScroller>();
    rows.emplace_back().ui = ui;
    l->SetDataSource(&rows.back());
    lists.push_back(l);
    return page;
  }
  void BindCell(int, GameObject* page) override {
    page->GetComponentInChildren<ListScroller>(false)->ReloadData({0, 1});
  }
  void UnbindCell(int, GameObject*) override {}
};

TEST_F(ListFixture, APagerSnapsToPagesAndLeavesVerticalDragsToItsLists) {
  rows.ui = this;
  Pages pages;
  pages.ui = this;
  list = Build(ListScroller::Direction::Horizontal, nullptr);
  list->SetPaging(true);
  list->preloadMargin = 0;
  list->SetDataSource(&pages);
  list->ReloadData({0, 0});
  std::vector<int> ended;
  list->onPageMoveEnd.AddListener([&](int page) { ended.push_back(page); });
  Frames(1);
  ASSERT_EQ(pages.lists.size(), 1u);

  Drag(0, {400, 400}, {350, 400}, 20);  // slowly, an eighth of a page to the left
  Frames(60);
  EXPECT_EQ(list->currentPage(), 0);
  EXPECT_EQ(list->motion().offset(), 0);
  Drag(0, {400, 400}, {340, 400}, 3);  // a flick
  Frames(60);
  EXPECT_EQ(list->currentPage(), 1);
  EXPECT_EQ(list->motion().offset(), 800);
  EXPECT_EQ(ended, (std::vector<int>{0, 1}));  // the slow drag came back to rest on page 0
  list->ScrollToPage(3, true);
  Frames(60);
  EXPECT_EQ(list->currentPage(), 3);
  EXPECT_EQ(ended, (std::vector<int>{0, 1, 3}));

  // An upward drag on the page scrolls its rows, not the pages.
  ListScroller* shown = list->ViewOf(3)->GetComponentInChildren<ListScroller>(false);
  Drag(0, {270, 300}, {280, 500}, 5);
  Frames(60);
  EXPECT_GT(shown->motion().offset(), 100);
  EXPECT_EQ(list->motion().offset(), 2400);
  // A sideways drag on the rows moves the pages.
  Drag(0, {270, 400}, {500, 410}, 3);
  Frames(60);
  EXPECT_EQ(list->currentPage(), 2);
}

TEST_F(ListFixture, AViewDestroyedByOthersIsReplacedNotReached) {
  Show(1000);
  test_support::LogCapture log;
  GameObject* shown = list->ViewOf(3);
  rows.boundTo.erase(shown);  // gone without an unbind: nothing can be told about it
  rows.viewOf.erase(3);
  GameObject::Destroy(shown);
  Frames(1);
  EXPECT_NE(list->ViewOf(3), nullptr);
  EXPECT_NE(list->ViewOf(3), shown);
  EXPECT_EQ(rows.viewOf.at(3), list->ViewOf(3));
  // One put aside and destroyed there is never taken again.
  rows.count = 3;  // most views go aside
  list->ReloadData({0, 1});
  Frames(1);
  GameObject* waiting = nullptr;
  for (const auto& child : list->content()->children())
    if (!child->activeSelf()) waiting = child.get();
  ASSERT_NE(waiting, nullptr);
  GameObject::Destroy(waiting);
  Frames(1);
  rows.count = 1000;
  list->ReloadData({0, 1});
  Frames(1);
  ExpectShownCellsInPlace();
  EXPECT_GE(log.Count(engine::LogLevel::Warning, {"destroyed by something else"}), 1);
}

TEST_F(ListFixture, BadCellsAreLoggedAndLeftOut) {
  struct Broken : Rows {
    float CellSize(int index) override { return index == 2 ? std::nanf("") : 100.0f; }
    GameObject* MakeCell(int type, GameObject* parent) override { return type == 1 ? nullptr : Rows::MakeCell(type, parent); }
  } broken;
  broken.ui = this;
  test_support::LogCapture log;
  list = Build(ListScroller::Direction::Vertical, nullptr);
  list->SetDataSource(&broken);
  list->ReloadData({0, 1});
  Frames(1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"cell 2 has no usable size"}), 1);
  EXPECT_GE(log.Count(engine::LogLevel::Warning, {"no view of type 1"}), 1);
  EXPECT_EQ(list->ViewOf(0), nullptr);  // the header without a view
  EXPECT_EQ(list->ViewOf(2), nullptr);  // the cell without a size
  EXPECT_NE(list->ViewOf(1), nullptr);
  EXPECT_NEAR(list->CellStart(3), 100 + 100, 0.01f);
  broken.count = -4;
  list->ReloadData({0, 1});
  EXPECT_EQ(list->cellCount(), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"counts -4 cells"}), 1);
}

}  // namespace
}  // namespace scroller
