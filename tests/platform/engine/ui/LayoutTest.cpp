/*
 * Checks where layout groups put their children and how a size fitter follows its content. The
 * fixture sets the screen to 1080 × 1920, so expected rectangles can be written in canvas units,
 * with y running up from the bottom. The placement test runs a table of cases: it builds a group,
 * applies the case's settings, runs one frame and compares the children in order. The other two
 * change a row or a text after the first layout and run another frame to see the result follow.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/LayoutElement.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/VerticalLayoutGroup.h"
#include "tests/platform/engine/ui/UITestSupport.h"

namespace engine::uitest {
namespace {

// On a 1080 × 1920 screen, where a canvas unit is a pixel.
struct Layout : UIFixture {
  Layout() { engine.SetScreenSize(1080, 1920); }
  // The group in the lower-left corner of the screen and three children of 100 × 50, 200 × 80
  // and 150 × 30 that also ask for those sizes.
  GameObject* Group(Vector2 size, int children) {
    GameObject* g = Node("group", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, size);
    // The table holds five sizes, so a group can have at most five children. The last two are used
    // by the grid cases.
    const Vector2 sizes[] = {{100, 50}, {200, 80}, {150, 30}, {100, 100}, {100, 100}};
    for (int i = 0; i < children; ++i) {
      GameObject* c = Node("item" + std::to_string(i), g, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, sizes[i]);
      // The preferred size equals the child's own size, so it matters only where a case lets the
      // group control sizes.
      LayoutElement* e = c->AddComponent<LayoutElement>();
      e->preferredWidth = sizes[i].x;
      e->preferredHeight = sizes[i].y;
    }
    return g;
  }
  // Screen rectangles in child order, which is the order of a case's expected list.
  std::vector<Rect> ChildRects(GameObject* g) {
    std::vector<Rect> out;
    for (auto& c : g->children()) out.push_back(c->GetComponent<RectTransform>()->GetScreenRect());
    return out;
  }
};

enum class Kind { Vertical, Horizontal, Grid };

struct GroupCase {
  const char* name;
  Kind kind;
  Vector2 size;
  int children;
  // Runs after the component is added and before the first frame, so the first layout already sees
  // these settings.
  std::function<void(LayoutGroup*)> setup;
  std::vector<Rect> expected;
};

template <typename T>
T* As(LayoutGroup* g) {
  // The cast is unchecked, so a case's setup must ask for the type that its kind creates.
  return static_cast<T*>(g);
}

TEST_F(Layout, GroupsPlaceTheirChildren) {
  // In the first case the heights add up to 160 of 1000, and each cell gets a third of the
  // remaining 840, so the cells are 330, 360 and 310 high. Each child sits at the upper left of
  // its cell: the second cell starts at 670, which puts an 80 high child at 590.
  const std::vector<GroupCase> cases = {
      {"vertical, cells share the space left over", Kind::Vertical, {400, 1000}, 3, [](LayoutGroup*) {},
       {{0, 950, 100, 50}, {0, 590, 200, 80}, {0, 280, 150, 30}}},
      {"vertical, packed with spacing and padding", Kind::Vertical, {400, 1000}, 3,
       [](LayoutGroup* g) {
         // From the top: 1000 - 30 - 50 = 920, then 920 - 10 - 80 = 830, then 830 - 10 - 30 = 790.
         auto* v = As<VerticalLayoutGroup>(g);
         v->childForceExpandWidth = v->childForceExpandHeight = false;
         v->spacing = 10;
         v->padding.left = 20;
         v->padding.top = 30;
       },
       {{20, 920, 100, 50}, {20, 830, 200, 80}, {20, 790, 150, 30}}},
      {"vertical, centred", Kind::Vertical, {400, 1000}, 3,
       [](LayoutGroup* g) {
         // The block is 160 + 20 = 180 high, so it runs from 410 to 590. Each child is centred
         // across on its own, for example (400 - 100) / 2 = 150.
         auto* v = As<VerticalLayoutGroup>(g);
         v->childForceExpandWidth = v->childForceExpandHeight = false;
         v->spacing = 10;
         v->childAlignment = TextAnchor::MiddleCenter;
       },
       {{150, 540, 100, 50}, {100, 450, 200, 80}, {125, 410, 150, 30}}},
      {"vertical, sizes controlled, full width", Kind::Vertical, {400, 1000}, 3,
       [](LayoutGroup* g) {
         auto* v = As<VerticalLayoutGroup>(g);
         // Controlled width together with the default expansion stretches the children to 400,
         // while the heights stay at the preferred ones and pack from the top.
         v->childControlWidth = v->childControlHeight = true;
         v->childForceExpandHeight = false;
       },
       {{0, 950, 400, 50}, {0, 870, 400, 80}, {0, 840, 400, 30}}},
      {"horizontal, packed to the lower right", Kind::Horizontal, {1000, 400}, 3,
       [](LayoutGroup* g) {
         // The row is 450 + 20 = 470 wide and starts at 1000 - 470 = 530. The children share the
         // bottom edge.
         auto* h = As<HorizontalLayoutGroup>(g);
         h->childForceExpandWidth = h->childForceExpandHeight = false;
         h->spacing = 10;
         h->childAlignment = TextAnchor::LowerRight;
       },
       {{530, 0, 100, 50}, {640, 0, 200, 80}, {850, 0, 150, 30}}},
      {"grid, two columns", Kind::Grid, {400, 1000}, 5,
       [](LayoutGroup* g) {
         // The children get 100 × 100 cells whatever size they ask for. Columns step by 110 and
         // rows by 120.
         auto* grid = As<GridLayoutGroup>(g);
         grid->spacing = {10, 20};
         grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
         grid->constraintCount = 2;
       },
       {{0, 900, 100, 100}, {110, 900, 100, 100}, {0, 780, 100, 100}, {110, 780, 100, 100}, {0, 660, 100, 100}}},
      {"grid, two rows filled by column from the lower right", Kind::Grid, {400, 1000}, 5,
       [](LayoutGroup* g) {
         // Five cells in two rows need three columns, a block of 320 × 220 at the group's upper
         // left. Filling starts at its lower right, (220, 780), goes up, then moves one column
         // left, so the fifth child lands at (0, 780).
         auto* grid = As<GridLayoutGroup>(g);
         grid->spacing = {10, 20};
         grid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
         grid->constraintCount = 2;
         grid->startCorner = GridLayoutGroup::Corner::LowerRight;
         grid->startAxis = GridLayoutGroup::StartAxis::Vertical;
       },
       {{220, 780, 100, 100}, {220, 900, 100, 100}, {110, 780, 100, 100}, {110, 900, 100, 100}, {0, 780, 100, 100}}},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* g = Group(c.size, c.children);
    LayoutGroup* group = nullptr;
    switch (c.kind) {
      case Kind::Vertical: group = g->AddComponent<VerticalLayoutGroup>(); break;
      case Kind::Horizontal: group = g->AddComponent<HorizontalLayoutGroup>(); break;
      case Kind::Grid: group = g->AddComponent<GridLayoutGroup>(); break;
    }
    c.setup(group);
    Frames(1);
    std::vector<Rect> got = ChildRects(g);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) ExpectRectNear(got[i], c.expected[i], 0.01f);
    // The old group is destroyed and a frame run before the next case builds its own.
    GameObject::Destroy(g);
    Frames(1);
  }
}

TEST_F(Layout, FittedContentFollowsItsChildrenAndTheGroupRearrangesOnChange) {
  // A scroll list's content: anchored to the top, as high as its rows.
  GameObject* content = Node("content", nullptr, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  auto* v = content->AddComponent<VerticalLayoutGroup>();
  v->childForceExpandHeight = false;
  v->childControlWidth = v->childControlHeight = true;
  v->spacing = 10;
  v->padding.top = v->padding.bottom = 5;
  // The height comes from the layout group on the same object: three rows of 100, two gaps of 10
  // and 5 + 5 of padding make 330.
  content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  std::vector<GameObject*> rows;
  for (int i = 0; i < 3; ++i) {
    // The rows have no size of their own, so the width and height they end up with come from the
    // group.
    GameObject* r = Node("row" + std::to_string(i), content, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    r->AddComponent<LayoutElement>()->preferredHeight = 100;
    rows.push_back(r);
  }
  auto* rt = content->GetComponent<RectTransform>();
  Frames(1);
  ExpectRectNear(rt->GetScreenRect(), {0, 1920 - 330, 1080, 330}, 0.01f);
  ExpectRectNear(rows[2]->GetComponent<RectTransform>()->GetScreenRect(), {0, 1920 - 325, 1080, 100}, 0.01f);

  // A hidden row gives up its height and its gap: 2 × 100 + 10 + 10 = 220, and the last row moves
  // up by 110.
  rows[1]->SetActive(false);
  Frames(1);
  ExpectRectNear(rt->GetScreenRect(), {0, 1920 - 220, 1080, 220}, 0.01f);
  ExpectRectNear(rows[2]->GetComponent<RectTransform>()->GetScreenRect(), {0, 1920 - 215, 1080, 100}, 0.01f);

  // A row moved by other code is put back on the next frame.
  rows[0]->GetComponent<RectTransform>()->SetAnchoredPosition({300, 300});
  Frames(1);
  ExpectRectNear(rows[0]->GetComponent<RectTransform>()->GetScreenRect(), {0, 1920 - 105, 1080, 100}, 0.01f);
}

TEST_F(Layout, AFittedLabelGrowsWithItsText) {
  GameObject* label = Node("label", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
  Text* text = label->AddComponent<Text>();
  text->fontSize = 40;
  text->text = "Hello";
  // No layout group is needed here, since the text itself supplies the preferred size that
  // replaces the initial 10 × 10.
  auto* fit = label->AddComponent<ContentSizeFitter>();
  fit->horizontalFit = fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Frames(1);
  auto* rt = label->GetComponent<RectTransform>();
  // The estimated metrics: 0.55 em a character, 1.2 em a line.
  EXPECT_NEAR(rt->rect().width, 5 * 22, 0.01f);
  EXPECT_NEAR(rt->rect().height, 48, 0.01f);
  // The new text has 12 characters of 22 units, so the next frame widens the label from 110 to
  // 264.
  text->text = "Hello, world";
  Frames(1);
  EXPECT_NEAR(rt->rect().width, 12 * 22, 0.01f);
}

}  // namespace
}  // namespace engine::uitest
