/*
 * Checks where anchored UI rectangles land in screen pixels, and which objects count as visible to
 * a player. Layouts are given in canvas units and expectations in pixels measured from the
 * lower-left corner; the scale between the two follows from the screen size and the canvas's match
 * setting. The geometry tests change a transform or the screen and query RectTransform again at
 * once, since its answers must not wait for a frame. The visibility tests ask ScreenRectOf and
 * IsVisibleOnScreen, first switching one condition at a time on a single button, then running a
 * table of small panels, each on an emptied canvas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectMask2D.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIQueries.h"
#include "tests/platform/engine/ui/UITestSupport.h"

namespace engine::uitest {
namespace {

using RectLayout = UIFixture;

enum class Case { Stretch, TopRight, BottomLeft, CentreOffset, TopBand, PivotCorner };

// Builds one of the layouts below the canvas, described in canvas units.
GameObject* BuildCase(UIFixture& f, Case c) {
  switch (c) {
    case Case::Stretch: {
      // Stretched anchors make the offsets distances from the parent's edges. On a 1080 × 1920
      // canvas the corners are (10, 20) and (1050, 1880), so at half scale the rectangle is 520 ×
      // 930 px from (5, 10).
      GameObject* o = f.Node("stretch", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
      auto* rt = o->GetComponent<RectTransform>();
      rt->SetOffsetMin({10, 20});
      rt->SetOffsetMax({-30, -40});
      return o;
    }
    // The pivot is the upper-right corner, so the position is an inset from the canvas corner:
    // 1080 - 20 - 200 = 860 and 1920 - 30 - 100 = 1790 units, or (430, 895) px at half scale.
    case Case::TopRight: return f.Node("topRight", nullptr, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
    case Case::BottomLeft: return f.Node("bottomLeft", nullptr, {0, 0}, {0, 0}, {0, 0}, {15, 25}, {300, 50});
    case Case::CentreOffset: return f.Node("centre", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -200}, {400, 300});
    // Across the stretched axis the size is added to the parent's width: 1080 - 100 = 980 units.
    // The height is a plain 150, hanging from a top edge 50 units below the canvas's.
    case Case::TopBand: return f.Node("band", nullptr, {0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {-100, 150});
    // With the pivot at its upper-left corner the rectangle extends right and down from the canvas
    // centre: from (540, 860) units, or (270, 430) px at half scale.
    case Case::PivotCorner: return f.Node("pivot", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {200, 100});
  }
  return nullptr;
}

// One row of the table: a screen, how the canvas is matched to it, and where the layout must land.
// A match of 0 takes the scale from the width alone, so 540 / 1080 gives 0.5.
struct LayoutCase {
  int width, height;
  float match;
  Case layout;
  Rect expected;  // screen pixels
};

TEST_F(RectLayout, AnchoredRectanglesOnScreensOfSeveralSizes) {
  // The blend in the square rows is geometric: the width scale is 720 / 1080 = 0.667, the height
  // scale 720 / 1920 = 0.375, and the root of their product is 0.5. A plain average would give
  // about 0.52 and miss the 0.01 px tolerance.
  const std::vector<LayoutCase> cases = {
      // 540 × 960: half of the 1080 × 1920 design.
      {540, 960, 0, Case::Stretch, {5, 10, 520, 930}},
      {540, 960, 0, Case::TopRight, {430, 895, 100, 50}},
      {540, 960, 0, Case::BottomLeft, {7.5f, 12.5f, 150, 25}},
      {540, 960, 0, Case::CentreOffset, {220, 305, 200, 150}},
      {540, 960, 0, Case::TopBand, {25, 860, 490, 75}},
      {540, 960, 0, Case::PivotCorner, {270, 430, 100, 50}},
      // The design size itself.
      {1080, 1920, 0, Case::TopRight, {860, 1790, 200, 100}},
      {1080, 1920, 0, Case::TopBand, {50, 1720, 980, 150}},
      // Wider than 9:16, matching the width: the canvas is 1080 × 1350 units.
      {1080, 1350, 0, Case::TopRight, {860, 1220, 200, 100}},
      {1080, 1350, 0, Case::CentreOffset, {440, 325, 400, 300}},
      {1080, 1350, 0, Case::TopBand, {50, 1150, 980, 150}},
      // Square, half width and half height blended: 0.5 px per unit, a 1440 × 1440 canvas.
      {720, 720, 0.5f, Case::TopRight, {610, 655, 100, 50}},
      {720, 720, 0.5f, Case::CentreOffset, {310, 185, 200, 150}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " case " << static_cast<int>(c.layout));
    // Screen and match are set before the layout is built, and the rectangle is read with no frame
    // in between, so the query itself has to use the new scale.
    engine.SetScreenSize(c.width, c.height);
    canvas->matchWidthOrHeight = c.match;
    GameObject* o = BuildCase(*this, c.layout);
    ExpectRectNear(o->GetComponent<RectTransform>()->GetScreenRect(), c.expected, 0.01f);
    // The world position of a UI object is the screen pixel of its pivot.
    Vector3 world = o->transform.position();
    Vector2 pivot = o->GetComponent<RectTransform>()->frame().pivot;
    EXPECT_NEAR(world.x, pivot.x, 0.01f);
    EXPECT_NEAR(world.y, pivot.y, 0.01f);
    GameObject::Destroy(o);
    Frames(1);
  }
}

TEST_F(RectLayout, ResizingTheScreenMovesAnchoredRectanglesWithoutAFrame) {
  // The layout is built once, at the fixture's 540 × 960 px. Doubling the screen doubles the pixel
  // rectangle, while the anchored position stays in canvas units and must not change.
  GameObject* o = BuildCase(*this, Case::TopRight);
  auto* rt = o->GetComponent<RectTransform>();
  ExpectRectNear(rt->GetScreenRect(), {430, 895, 100, 50}, 0.01f);
  engine.SetScreenSize(1080, 1920);
  ExpectRectNear(rt->GetScreenRect(), {860, 1790, 200, 100}, 0.01f);
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{-20, -30}));
}

TEST_F(RectLayout, LocalScaleActsAboutThePivotAndOnChildren) {
  GameObject* parent = Node("parent", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200});
  GameObject* child = Node("child", parent, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50});
  // The canvas scale and the local scale multiply. The parent's 400 × 200 units become 100 × 50 px
  // with its pivot still at (50, 50). The child's 100 × 50 units become 25 × 12.5 px, ending at
  // the parent's upper-right corner (150, 100), hence the origin (125, 87.5).
  parent->transform.localScale = {0.5f, 0.5f, 1};
  // The parent shrinks towards its lower-left pivot; the child stays in its upper-right corner.
  ExpectRectNear(parent->GetComponent<RectTransform>()->GetScreenRect(), {50, 50, 100, 50}, 0.01f);
  ExpectRectNear(child->GetComponent<RectTransform>()->GetScreenRect(), {125, 87.5f, 25, 12.5f}, 0.01f);
}

TEST_F(RectLayout, MovingTheTransformIsTakenOverAsAnchoredPosition) {
  GameObject* o = BuildCase(*this, Case::CentreOffset);
  auto* rt = o->GetComponent<RectTransform>();
  // A tween moves the world position (screen pixels) to the screen's centre.
  o->transform.SetPosition({270, 480, 0});
  // The centre of the screen is also this layout's anchor point, so the anchored position read
  // back from the transform has to be zero.
  EXPECT_NEAR(rt->anchoredPosition().x, 0, 0.01f);
  EXPECT_NEAR(rt->anchoredPosition().y, 0, 0.01f);
  ExpectRectNear(rt->GetScreenRect(), {170, 405, 200, 150}, 0.01f);
  // And a later change of the size keeps that position.
  rt->SetSizeDelta({200, 200});
  ExpectRectNear(rt->GetScreenRect(), {220, 430, 100, 100}, 0.01f);
}

TEST_F(RectLayout, PanelResetCoversItsLayerOnEveryScreen) {
  GameObject* layer = Node("layer", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  GameObject* panel = Node("panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300}, {50, 80});
  panel->SetParent(layer, false);
  auto* rt = panel->GetComponent<RectTransform>();
  // Each call pins one axis to an edge with size 0, clearing the old 300-unit offset and the 50 ×
  // 80 size. Stretching the anchors afterwards leaves nothing to add to the parent's size, so the
  // panel equals its layer. With a size left over, it would be larger than the layer by that
  // amount.
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 0, 0);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 0, 0);
  rt->SetAnchors({0, 0}, {1, 1});
  panel->transform.localScale = Vector3::one();
  ExpectRectNear(rt->GetScreenRect(), {0, 0, 540, 960}, 0.01f);
  // A screen of another shape shows that the fit comes from the anchors and not from a size
  // computed for the first screen.
  engine.SetScreenSize(800, 900);
  ExpectRectNear(rt->GetScreenRect(), {0, 0, 800, 900}, 0.01f);
  EXPECT_EQ(rt->offsetMin(), (Vector2{0, 0}));
  EXPECT_EQ(rt->offsetMax(), (Vector2{0, 0}));
}

TEST_F(RectLayout, RotationTurnsCornersAndHitTestsButNotTheBox) {
  GameObject* o = BuildCase(*this, Case::CentreOffset);  // 200 × 150 px around (320, 380)
  o->transform.localRotationZ = 90;
  auto* rt = o->GetComponent<RectTransform>();
  Vector2 corners[4];
  rt->GetScreenCorners(corners);
  // The lower-left corner lies (-100, -75) px from the pivot (320, 380). A quarter turn
  // anticlockwise maps (x, y) to (-y, x), giving (75, -100) and so (395, 280).
  EXPECT_NEAR(corners[0].x, 395, 0.01f);  // the lower-left corner turned to the lower right
  EXPECT_NEAR(corners[0].y, 280, 0.01f);
  // The point is 80 px above the centre: beyond the unturned half height of 75, within the turned
  // one of 100. The next point, 90 px to the right, is the reverse case.
  EXPECT_TRUE(rt->ContainsScreenPoint({320, 460}));   // inside once turned
  EXPECT_FALSE(rt->ContainsScreenPoint({410, 380}));  // inside only before turning
  ExpectRectNear(rt->GetScreenRect(), {220, 305, 200, 150}, 0.01f);
}

TEST_F(RectLayout, UnusableValuesAreRefusedWithALogLine) {
  std::vector<std::string> lines;
  // The listener holds a reference to the local vector, so it is removed before the ASSERT below,
  // which can leave the test early. It stays until after GetScreenRect, because the unusable
  // design size is noticed when the layout is computed.
  int id = Log::AddListener([&](LogLevel, const std::string& line) { lines.push_back(line); });
  GameObject* o = BuildCase(*this, Case::TopRight);
  auto* rt = o->GetComponent<RectTransform>();
  rt->SetSizeDelta({std::nanf(""), 10});
  rt->SetAnchoredPosition({INFINITY, 0});
  canvas->referenceResolution = {0, 0};
  Rect r = rt->GetScreenRect();
  Log::RemoveListener(id);
  ExpectRectNear(r, {430, 895, 100, 50}, 0.01f);  // as before, on the default design size
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("SetSizeDelta"), std::string::npos);
  EXPECT_NE(lines[2].find("1080 x 1920"), std::string::npos);
}

using UIQueries = UIFixture;

TEST_F(UIQueries, VisibilityFollowsActivityAlphaMasksAndTheScreen) {
  GameObject* panel = Node("panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  GameObject* button = Box("button", panel, {0, 0}, {200, 100});
  Rect r;
  // A 200 × 100 unit box around the screen centre (270, 480) is 100 × 50 px, hence the corner
  // (220, 455). Each block below breaks one condition and then restores it, so a later failure
  // cannot come from an earlier step.
  ASSERT_TRUE(ScreenRectOf(button, r));
  ExpectRectNear(r, {220, 455, 100, 50}, 0.01f);
  EXPECT_TRUE(IsVisibleOnScreen(button));

  panel->SetActive(false);
  EXPECT_FALSE(IsVisibleOnScreen(button));
  panel->SetActive(true);

  CanvasGroup* group = panel->AddComponent<CanvasGroup>();
  group->alpha = 0;
  EXPECT_FALSE(IsVisibleOnScreen(button));
  group->alpha = 0.2f;
  EXPECT_TRUE(IsVisibleOnScreen(button));

  button->GetComponent<RectTransform>()->SetAnchoredPosition({2000, 0});  // off the screen
  EXPECT_FALSE(IsVisibleOnScreen(button));
  button->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});

  GameObject* viewport = Node("viewport", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
  viewport->AddComponent<RectMask2D>();
  // The button is now centred in a viewport of 50 × 50 px. An offset of 300 units puts it between
  // x = 125 and 225 px, outside the mask; at offset 0 it is wider than the viewport, and being
  // partly clipped still counts as visible.
  button->SetParent(viewport, false);
  button->GetComponent<RectTransform>()->SetAnchoredPosition({300, 0});
  EXPECT_FALSE(IsVisibleOnScreen(button));  // on the screen, but clipped away by the mask
  button->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
  EXPECT_TRUE(IsVisibleOnScreen(button));

  // Zero width leaves no area to see, although the object is active and inside the mask.
  button->GetComponent<RectTransform>()->SetSizeDelta({0, 100});
  EXPECT_FALSE(IsVisibleOnScreen(button));
  button->GetComponent<RectTransform>()->SetSizeDelta({200, 100});

  canvas->SetEnabled(false);
  EXPECT_FALSE(IsVisibleOnScreen(button));
  canvas->SetEnabled(true);
  EXPECT_TRUE(IsVisibleOnScreen(button));

  // An object without a place in the UI gets false from both queries instead of an error.
  GameObject* plain = GameObject::Create("plain", nullptr);
  EXPECT_FALSE(ScreenRectOf(plain, r));
  EXPECT_FALSE(IsVisibleOnScreen(plain));
}

// What a player can see and press: drawn (its own graphic, or something under it), not see-through,
// and on top at its centre. Each case builds a small panel and names the object asked about.
TEST_F(UIQueries, VisibleMeansDrawnAndTheTopTouchTargetAtItsCentre) {
  // Hides the layout enum of the same name within this test. The builder runs later, on a cleared
  // canvas, and returns the object to ask about, which need not be the last one it made.
  struct Case {
    const char* name;
    bool visible;
    std::function<GameObject*(UIQueries&)> build;
  };
  const Color kClear{1, 1, 1, 0};
  const std::vector<Case> cases = {
      {"an opaque button", true, [](UIQueries& f) { return f.Box("button", nullptr, {0, 0}, {200, 100}); }},
      {"a transparent tap area", false,
       [&](UIQueries& f) {
         // Stretched anchors with size 0 cover the whole canvas. The area would take the touch at
         // its centre, so its clear colour is what makes it invisible.
         GameObject* area = f.Box("area", nullptr, {0, 0}, {0, 0});
         area->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
         area->GetComponent<Image>()->color = kClear;
         return area;
       }},
      {"a transparent button with a drawn caption", true,
       [&](UIQueries& f) {
         GameObject* button = f.Box("button", nullptr, {0, 0}, {200, 100});
         button->GetComponent<Image>()->color = kClear;
         GameObject* caption = f.Node("caption", button, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
         Text* text = caption->AddComponent<Text>();
         text->text = "No, thanks";
         // The caption lets touches through to the button, so the button is the target while its
         // child supplies the drawing.
         text->raycastTarget = false;
         return button;
       }},
      {"a button under its own label", true,
       [](UIQueries& f) {
         GameObject* button = f.Box("button", nullptr, {0, 0}, {200, 100});
         f.Box("label", button, {0, 0}, {120, 40});  // catches the touch at the centre
         return button;
       }},
      {"a decor whose panel takes the touch", false,
       [](UIQueries& f) {
         GameObject* panel = f.Box("panel", nullptr, {0, 0}, {600, 600});
         GameObject* decor = f.Box("decor", panel, {0, 0}, {200, 100});
         // The touch falls through to the panel, an ancestor. A hit on a descendant counts for the
         // object asked about, as with the label above, but a hit on an ancestor does not.
         decor->GetComponent<Image>()->raycastTarget = false;
         return decor;
       }},
      {"a decor over nothing that takes touches", true,
       [](UIQueries& f) {
         GameObject* decor = f.Box("decor", nullptr, {0, 0}, {200, 100});
         decor->GetComponent<Image>()->raycastTarget = false;
         return decor;
       }},
      {"a button under a later panel", false,
       [](UIQueries& f) {
         GameObject* button = f.Box("button", nullptr, {0, 0}, {200, 100});
         // The overlay comes later among the siblings and so lies on top. It is 270 × 480 px
         // around the centre and takes the button's touch, which decides the case even though its
         // colour is partly see-through.
         GameObject* overlay = f.Box("overlay", nullptr, {0, 0}, {540, 960});
         overlay->GetComponent<Image>()->color = Color{0, 0, 0, 0.7f};
         return button;
       }},
      {"a button under a canvas group at alpha 0", false,
       [](UIQueries& f) {
         GameObject* panel = f.Node("panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
         panel->AddComponent<CanvasGroup>()->alpha = 0;
         f.Box("button", panel, {0, 0}, {200, 100});
         return panel->FindChild("button");
       }},
      {"a button off the screen", false, [](UIQueries& f) { return f.Box("button", nullptr, {0, 2000}, {200, 100}); }},
      {"a group showing a drawn child", true,
       [](UIQueries& f) {
         GameObject* group = f.Node("group", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
         f.Box("pill", group, {0, 0}, {300, 150});
         return group;
       }},
      {"a group whose only child is hidden", false,
       [](UIQueries& f) {
         GameObject* group = f.Node("group", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
         f.Box("pill", group, {0, 0}, {300, 150})->SetActive(false);
         return group;
       }},
      {"a text with no characters", false,
       [](UIQueries& f) {
         GameObject* o = f.Node("label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 80});
         // With touches off and nothing behind, a drawn graphic would count as visible, like the
         // decor above. The answer here therefore rests on the text having nothing to draw.
         o->AddComponent<Text>()->raycastTarget = false;
         return o;
       }},
      {"an empty fill", false,
       [](UIQueries& f) {
         GameObject* bar = f.Box("bar", nullptr, {0, 0}, {300, 40});
         Image* image = bar->GetComponent<Image>();
         image->type = Image::Type::Filled;
         image->fillAmount = 0;
         return bar;
       }},
  };
  for (const Case& c : cases) {
    std::vector<GameObject*> previous;
    // The pointers are copied first so that the loop does not walk the child list while Destroy
    // may change it. Leftovers from the previous case could cover the new object or take its
    // touch.
    for (const auto& child : canvasObject->children()) previous.push_back(child.get());
    for (GameObject* child : previous) GameObject::Destroy(child);
    Frames(1);
    GameObject* o = c.build(*this);
    EXPECT_EQ(IsVisibleOnScreen(o), c.visible) << c.name;
  }
}

}  // namespace
}  // namespace engine::uitest
