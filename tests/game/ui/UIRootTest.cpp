// The panel root: each panel made once, on first use, in its own layer and covering it; panels
// not built yet answer null; the "is any blocking panel open" question.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/level/InternalUIController.h"
#include "game/ui/level/SettlementUIPanel.h"
#include "platform/engine/space/Camera.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/game/ui/UITestRig.h"

namespace trilane::test {
namespace {

using Root = InternalUIRootUIPanel;

// Adds nothing to the rig; the name only groups these tests. Each test gets a fresh host and
// scene, so created counts start at zero and a panel made in one test can't show up in another.
class UIRoot : public UITest {};

TEST_F(UIRoot, EachPanelIsMadeOnceOnFirstUseInItsLayerAndCoversIt) {
  Root* root = MakeRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(Root::Instance(), root);
  EXPECT_NE(root->UICanvas, nullptr) << "the UIRoot object carries the canvas";
  // Checks the same three slots as the cases below, so a later count of 1 can only come from those
  // accessors.
  for (int slot : {0, 1, 6}) EXPECT_EQ(root->createdCount(slot), 0) << "nothing is made before it is asked for";

  struct Case {
    int slot;
    // The accessors return different panel types; wrapping each as a function that returns the
    // common Behaviour pointer lets one loop check them all.
    std::function<engine::Behaviour*()> get;
  };
  // Asked for out of slot order: the layer depends on the accessor alone.
  const Case cases[] = {
      {6, [&] { return root->GetSettlementUIPanel(); }},
      {0, [&] { return root->GetInternalUIController(); }},
      {1, [&] { return root->GetInternalStartUIPanel(); }},
  };
  Frames(1, 1.0 / 60);
  for (const Case& c : cases) {
    engine::Behaviour* first = c.get();
    ASSERT_NE(first, nullptr) << "slot " << c.slot;
    // A second ask must hand back the same object; the count of 1 below then shows that no spare
    // copy was made and dropped.
    EXPECT_EQ(c.get(), first) << "slot " << c.slot;
    EXPECT_EQ(root->createdCount(c.slot), 1) << "slot " << c.slot;
    engine::GameObject* panel = first->gameObject();
    EXPECT_EQ(panel->parent(), root->normalUIPanelParent) << "slot " << c.slot;
    engine::RectTransform* rect = engine::RectTransform::Require(panel);
    // Anchors from (0, 0) to (1, 1) with zero offsets tie the panel to its parent's edges, so it
    // follows the layer at any size. The 540 by 960 expected below is the screen size the rig
    // gives the engine.
    EXPECT_EQ(rect->anchorMin(), (engine::Vector2{0, 0}));
    EXPECT_EQ(rect->anchorMax(), (engine::Vector2{1, 1}));
    EXPECT_EQ(rect->offsetMin(), (engine::Vector2{0, 0}));
    EXPECT_EQ(rect->offsetMax(), (engine::Vector2{0, 0}));
    engine::Rect layer = engine::RectTransform::Require(root->normalUIPanelParent)->GetScreenRect();
    engine::Rect own = rect->GetScreenRect();
    EXPECT_FLOAT_EQ(own.width, 540);
    EXPECT_FLOAT_EQ(own.height, 960);
    EXPECT_FLOAT_EQ(own.x, layer.x);
    EXPECT_FLOAT_EQ(own.y, layer.y);
  }
  EXPECT_EQ(root->GetInternalUIController()->gameObject()->name, "InternalUIController");
  EXPECT_EQ(root->GetInternalStartUIPanel()->gameObject()->name, "InternalStartPlayUIPanel");
  EXPECT_FALSE(root->GetSettlementUIPanel()->gameObject()->activeSelf()) << "the results panel hides itself";
}

TEST_F(UIRoot, PanelsNotBuiltYetAnswerNullAndAreNotMade) {
  Root* root = MakeRoot();
  EXPECT_EQ(root->GetRateUsUIPanel(), nullptr);
  EXPECT_EQ(root->GetSetUIPanel(), nullptr);
  // Empty layers show that the null answers left no half-made object behind.
  EXPECT_EQ(root->normalUIPanelParent->childCount(), 0);
  EXPECT_EQ(root->notificationUIPanelParent->childCount(), 0);
  EXPECT_EQ(root->permanentUIPanelParent->childCount(), 1) << "only the currency bar, made with the root";
}

TEST_F(UIRoot, AnEmptySlotIsAFaultThatCachesNothing) {
  Root* root = MakeRoot();
  // Points slot 6 at a template name that yields no panel. Were the null result cached, the ask
  // after the name is restored would fail too; the final count of 1 shows that the failed try was
  // not counted.
  root->panelTemplates[6] = "UI/NoSuchPanel";
  EXPECT_EQ(root->GetSettlementUIPanel(), nullptr);
  root->panelTemplates[6] = "UI/SettlementUIPanel";
  EXPECT_NE(root->GetSettlementUIPanel(), nullptr) << "a later ask with a template makes it";
  EXPECT_EQ(root->createdCount(6), 1);
}

TEST_F(UIRoot, BlockingPanelsQuestionMakesThemAndFollowsTheHomePanel) {
  Root* root = MakeRoot();
  // True means that no blocking panel is open. The counts are read before any accessor is called,
  // so the question itself must have made both panels.
  bool noneOpen = root->GetAllInternalUIPanelIsShow();
  EXPECT_EQ(root->createdCount(1), 1);
  EXPECT_EQ(root->createdCount(6), 1);
  EXPECT_FALSE(noneOpen) << "the home panel keeps its template's state: on";
  // With home off the answer turns true, since the results panel hid itself when made; switching
  // that one on turns it false again.
  root->GetInternalStartUIPanel()->gameObject()->SetActive(false);
  EXPECT_TRUE(root->GetAllInternalUIPanelIsShow());
  root->GetSettlementUIPanel()->gameObject()->SetActive(true);
  EXPECT_FALSE(root->GetAllInternalUIPanelIsShow());
}

// The question makes the panels that hold play in the game's order (death, pause, home, results),
// and a panel made later starts over the ones before it in its layer.
TEST_F(UIRoot, PanelsThatHoldPlayAreMadeInTheGamesOrder) {
  Root* root = MakeRoot();
  // Called only for its side effect of making the panels. The exact list below also fails if the
  // question makes any other panel in this layer, or makes these in another order.
  root->GetAllInternalUIPanelIsShow();
  std::vector<std::string> normalLayer;
  for (const auto& child : root->normalUIPanelParent->children()) normalLayer.push_back(child->name);
  EXPECT_EQ(normalLayer,
            (std::vector<std::string>{"DeathUIPanel", "StopUIPanel", "InternalStartPlayUIPanel", "SettlementUIPanel"}));
}

TEST_F(UIRoot, GetPositionMapsAWorldPointIntoTheCanvasAndFallsBackToZero) {
  Root* root = MakeRoot();
  // The point is away from the origin, so (0, 0) here is the fallback and not a mapped position.
  EXPECT_EQ(root->GetPosition({3, 0, 2}), (engine::Vector2{0, 0})) << "no camera: (0, 0)";
  // The camera comes after the root, so the root must cope with one that did not exist when it was
  // made.
  engine::GameObject* cam = engine::GameObject::Create("Main Camera", nullptr);
  cam->tag = "MainCamera";
  cam->transform.localPosition = {0, 20, 0};
  cam->AddComponent<engine::Camera>()->orthographicSize = 8;
  Frames(1, 1.0 / 60);
  EXPECT_NEAR(root->GetPosition({0, 0, 0}).x, 0, 0.5f) << "the camera's centre is the canvas's centre";
  engine::Vector2 right = root->GetPosition({4, 0, 0});
  // A loose bound: it checks direction and a clear distance from the centre, not the exact scale.
  EXPECT_GT(right.x, 100) << "world x to the right is canvas x to the right";
}

}  // namespace
}  // namespace trilane::test
