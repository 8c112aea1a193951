/*
 * Checks how touches become presses, clicks, drags and selections on UI objects. The tests build
 * buttons or recording components, push touch phases or use the Tap and Drag helpers, and run
 * frames so that the EventSystem handles them. Results are read from click counters, a journal of
 * hook names in call order, or the state the EventSystem keeps for a finger. Touch positions are
 * screen pixels, while objects are placed in canvas units of half a pixel around the centre (270,
 * 480). A finger that goes down has to be ended before its id is used for another gesture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectMask2D.h"
#include "platform/engine/ui/Selectable.h"
#include "tests/platform/engine/ui/UITestSupport.h"

namespace engine::uitest {
namespace {

// Writes every pointer hook it gets into a journal, with the object it sits on.
class HookRecorder : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  // The journal belongs to the test, is shared by several recorders and must outlive them.
  explicit HookRecorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(PointerEventData& e) override { Note("up", e); }
  void OnPointerClick(PointerEventData& e) override { Note("click", e); }
  void OnInitializePotentialDrag(PointerEventData& e) override { Note("init", e); }
  void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
  void OnDrag(PointerEventData& e) override { Note("drag", e); }
  void OnEndDrag(PointerEventData& e) override { Note("end", e); }

 private:
  void Note(const char* what, PointerEventData& e) {
    std::string entry = gameObject()->name + "." + what;
    // A repeated "drag" directly after the same entry is dropped, so the journal doesn't depend on
    // how many steps a drag took. Other hooks are noted even when repeated, and so is a drag that
    // follows a different entry.
    if (log_->empty() || log_->back() != entry || std::string(what) != "drag") log_->push_back(entry);
  }
  std::vector<std::string>* log_;
};

// Only the press hooks: a button-like object.
class PressRecorder : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  // It has no drag hooks, so a drag that starts on it is left to an ancestor that has them.
  explicit PressRecorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(PointerEventData&) override { log_->push_back(gameObject()->name + ".down"); }
  void OnPointerUp(PointerEventData&) override { log_->push_back(gameObject()->name + ".up"); }
  void OnPointerClick(PointerEventData&) override { log_->push_back(gameObject()->name + ".click"); }

 private:
  std::vector<std::string>* log_;
};

// A selectable that notes when it gains and loses the selection.
class SelectRecorder : public Selectable {
 public:
  explicit SelectRecorder(std::vector<std::string>* log) : log_(log) {}
  void OnSelect() override { log_->push_back(gameObject()->name + ".select"); }
  void OnDeselect() override { log_->push_back(gameObject()->name + ".deselect"); }

 private:
  std::vector<std::string>* log_;
};

struct Events : UIFixture {
  // Position and size are canvas units. The parameter hides the member of the same name, and the
  // listener keeps the pointer, so the counter must live as long as the button.
  Button* MakeButton(const std::string& name, GameObject* parent, Vector2 position, int* clicks) {
    GameObject* o = Box(name, parent, position, {200, 100});  // 100 × 50 px
    Button* b = o->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  int clicks = 0;
  int otherClicks = 0;
  std::vector<std::string> log;
};

TEST_F(Events, TapOnAButtonClicksItAndShowsThePress) {
  Button* b = MakeButton("playButton", nullptr, {0, 0}, &clicks);
  Frames(1);
  // The press shows while the finger is down, as a scale of 0.95. The click waits for the release,
  // which also restores the scale.
  Push(0, TouchPhase::Began, {270, 480});
  Frames(1);
  EXPECT_TRUE(b->isPressed());
  EXPECT_FLOAT_EQ(b->transform().localScale.x, 0.95f);
  EXPECT_EQ(clicks, 0);
  Push(0, TouchPhase::Ended, {270, 480});
  Frames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b->isPressed());
  EXPECT_FLOAT_EQ(b->transform().localScale.x, 1);
}

// One gesture of a single finger in screen pixels, with a frame run after each move, and the
// clicks it should give.
struct GestureCase {
  const char* name;
  Vector2 down;
  std::vector<Vector2> moves;
  Vector2 up;
  int clicks;
};

TEST_F(Events, AClickNeedsDownAndUpOnTheButtonWithoutDragging) {
  MakeButton("playButton", nullptr, {0, 0}, &clicks);  // (220, 455) to (320, 505)
  Frames(1);
  // The wiggle strays under 6 px from the start and still counts as a tap. The last case moves 30
  // px: (280, 480) is still on the button, so it is the drag that cancels the click and not
  // leaving the button.
  const std::vector<GestureCase> cases = {
      {"down and up on it", {270, 480}, {}, {270, 480}, 1},
      {"up elsewhere", {270, 480}, {}, {100, 100}, 0},
      {"down elsewhere, up on it", {100, 100}, {}, {270, 480}, 0},
      {"a small wiggle", {270, 480}, {{275, 483}, {272, 478}}, {270, 480}, 1},
      {"dragged away and back", {250, 480}, {{280, 480}, {250, 480}}, {250, 480}, 0},
  };
  for (const GestureCase& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    Push(0, TouchPhase::Began, c.down);
    Frames(1);
    for (Vector2 m : c.moves) {
      Push(0, TouchPhase::Moved, m);
      Frames(1);
    }
    Push(0, TouchPhase::Ended, c.up);
    // The second frame keeps the gestures apart, since the next case uses finger 0 again.
    Frames(2);
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(Events, TheTopRaycastTargetTakesThePressUnlessItsGroupLetsTouchesThrough) {
  MakeButton("playButton", nullptr, {0, 0}, &clicks);
  Button* cover = MakeButton("cover", nullptr, {0, 0}, &otherClicks);  // drawn later: on top
  Frames(1);
  Tap({270, 480});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(otherClicks, 1);

  CanvasGroup* group = cover->gameObject()->AddComponent<CanvasGroup>();
  // The cover is still drawn on top, but the touch now passes through it to the button below. Its
  // own counter stays at 1.
  group->blocksRaycasts = false;
  Tap({270, 480});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(otherClicks, 1);
}

TEST_F(Events, ANonInteractableGroupKeepsTheTouchButIgnoresThePress) {
  GameObject* panel = Node("panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Button* b = MakeButton("playButton", panel, {0, 0}, &clicks);
  // Unlike blocksRaycasts, this leaves the button in the way of the touch: the pointer counts as
  // over the UI, yet there is no press, no scaling and no click.
  panel->AddComponent<CanvasGroup>()->interactable = false;
  Frames(1);
  Push(0, TouchPhase::Began, {270, 480});
  Frames(1);
  EXPECT_TRUE(EventSystem::Instance()->IsPointerOverUI(0));
  EXPECT_FALSE(b->isPressed());
  EXPECT_FLOAT_EQ(b->transform().localScale.x, 1);
  Push(0, TouchPhase::Ended, {270, 480});
  Frames(1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(Events, FingersPressAndReleaseIndependently) {
  MakeButton("left", nullptr, {-300, 0}, &clicks);       // around (120, 480)
  MakeButton("right", nullptr, {300, 0}, &otherClicks);  // around (420, 480)
  Frames(1);
  Push(1, TouchPhase::Began, {120, 480});
  Frames(1);
  Push(2, TouchPhase::Began, {420, 480});
  Frames(1);
  // Finger 1 lifts while finger 2 is still down, so its click must neither wait for the other
  // finger nor fire the other button.
  Push(1, TouchPhase::Ended, {120, 480});
  Frames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(otherClicks, 0);
  Push(2, TouchPhase::Moved, {425, 482});
  Frames(1);
  Push(2, TouchPhase::Ended, {425, 482});
  Frames(1);
  EXPECT_EQ(otherClicks, 1);
  EXPECT_FALSE(EventSystem::Instance()->IsPointerOverUI(1));
}

TEST_F(Events, TouchesOutsideAMaskDoNotReachWhatItClips) {
  GameObject* viewport = Node("viewport", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
  viewport->AddComponent<RectMask2D>();
  // The row spans x = 270 to 370 and the viewport ends at 320. The tap at 360 is on the row but
  // clipped, and the tap at 300 lies in both.
  MakeButton("row", viewport, {100, 0}, &clicks);  // its right half pokes out of the viewport
  Frames(1);
  Tap({360, 480});  // on the row's part outside the viewport
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(EventSystem::Instance()->RaycastTop({360, 480}), nullptr);
  Tap({300, 480});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Events, AHigherSortingOrderCanvasIsOnTop) {
  GameObject* popupObject = GameObject::Create("Popup", nullptr);
  Canvas* popup = popupObject->AddComponent<Canvas>();
  MakeButton("under", nullptr, {0, 0}, &clicks);
  MakeButton("over", popupObject, {0, 0}, &otherClicks);
  // The order between canvases decides first, here 10 for the popup. Lowering it to -1 puts it
  // under the main canvas at 0, and the same tap reaches the other button.
  popup->sortingOrder = 10;
  Frames(1);
  Tap({270, 480});
  EXPECT_EQ(otherClicks, 1);
  popup->sortingOrder = -1;
  canvas->sortingOrder = 0;
  Tap({270, 480});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Events, DraggingHandsTheTouchFromThePressedButtonToTheDragTarget) {
  GameObject* list = Node("list", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  list->AddComponent<HookRecorder>(&log);
  GameObject* row = Box("row", list, {0, 0}, {200, 100});
  row->AddComponent<PressRecorder>(&log);
  Frames(1);
  // The press goes to the row, while the list above it gets the potential drag. Once the drag
  // begins the row is released without a click, and the list receives the rest.
  Drag(0, {270, 480}, {270, 540}, 3);
  EXPECT_EQ(log, (std::vector<std::string>{"row.down", "list.init", "list.begin", "row.up", "list.drag", "list.end"}));
  EXPECT_EQ(EventSystem::Instance()->GetPointer(0), nullptr);
}

TEST_F(Events, ThePressedSelectableIsSelectedUntilSomethingElseIsPressed) {
  Box("normalTab", nullptr, {-300, 0}, {200, 100})->AddComponent<SelectRecorder>(&log);
  Box("endlessTab", nullptr, {300, 0}, {200, 100})->AddComponent<SelectRecorder>(&log);
  Box("background", nullptr, {0, -600}, {200, 100});
  Frames(1);
  Tap({120, 480});
  // Tapping the selected object again adds no second "select" to the journal.
  Tap({120, 480});
  Tap({420, 480});
  EXPECT_EQ(EventSystem::Instance()->currentSelectedGameObject()->name, "endlessTab");
  Tap({270, 180});  // on a plain image
  EXPECT_EQ(EventSystem::Instance()->currentSelectedGameObject(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"normalTab.select", "normalTab.deselect", "endlessTab.select",
                                           "endlessTab.deselect"}));
}

TEST_F(Events, AButtonDestroyedWhilePressedIsForgotten) {
  Button* b = MakeButton("playButton", nullptr, {0, 0}, &clicks);
  Frames(1);
  Push(0, TouchPhase::Began, {270, 480});
  Frames(1);
  ASSERT_NE(EventSystem::Instance()->GetPointer(0), nullptr);
  EXPECT_EQ(EventSystem::Instance()->GetPointer(0)->pointerPress, b->gameObject());
  // The finger is still down, so its pointer stays, but the frame after Destroy clears the pressed
  // object from it. The release then has nothing to click.
  GameObject::Destroy(b->gameObject());
  Frames(1);
  EXPECT_EQ(EventSystem::Instance()->GetPointer(0)->pointerPress, nullptr);
  Push(0, TouchPhase::Ended, {270, 480});
  Frames(1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(Events, LaneKeysPlayTheLanesAndPressNoButton) {
  Button* b = MakeButton("continueButton", nullptr, {0, 0}, &clicks);
  Frames(1);
  engine.input().SetLaneKeyPoint(1, {270, 480});  // the lane's judgment point lies on the button
  // An ordinary touch at this point would press the button. The key's touch does appear in the
  // input's list, but the EventSystem keeps no pointer for it.
  engine.input().LaneKey(1, 0, true);
  Frames(1);
  ASSERT_EQ(engine.input().touchList().size(), 1u) << "the key is a touch of its lane";
  const int finger = engine.input().touchList()[0].fingerId;
  EXPECT_FALSE(b->isPressed());
  EXPECT_FALSE(EventSystem::Instance()->IsPointerOverUI(finger));
  EXPECT_EQ(EventSystem::Instance()->GetPointer(finger), nullptr);
  engine.input().LaneKey(1, 0, false);
  Frames(2);
  EXPECT_EQ(clicks, 0);
}

// A panel with a button over the lanes, switched on in a frame's PreUpdate (as an advert's
// answer or a song's end shows one), before that frame's touches are handled.
TEST_F(Events, APanelsButtonAnswersOnlyToATouchThatWentDownAfterThePanelShowed) {
  GameObject* panel = Node("panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  MakeButton("continueButton", panel, {0, 0}, &clicks);
  // No case has picked a frame yet, so the hook leaves the panel alone.
  int showOnFrame = -1;
  engine.AddFrameHook(FramePhase::PreUpdate, [&] {
    if (engine.time().frameCount == showOnFrame) panel->SetActive(true);
  });
  struct Case {
    const char* name;
    int show, down, up;  // frames from the start of the case
    int clicks;
  };
  const std::vector<Case> cases = {
      {"down on the frame the panel shows", 1, 1, 2, 0},
      {"held down while the panel shows", 1, 0, 3, 0},
      {"down on the frame after the panel shows", 1, 2, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel->SetActive(false);
    clicks = 0;
    // The first Frames(1) below runs the frame after the current one, so f = 0 is this frame
    // number and the hook fires when f equals show.
    const int start = engine.time().frameCount + 1;
    showOnFrame = start + c.show;
    // The touch is queued before the frame runs, and the hook shows the panel within it. With show
    // and down both 1, the panel is already on when the touch is handled, yet the press must not
    // count. The extra pass after the release gives a late click time to appear.
    for (int f = 0; f <= c.up + 1; ++f) {
      if (f == c.down) Push(0, TouchPhase::Began, {270, 480});
      if (f == c.up) Push(0, TouchPhase::Ended, {270, 480});
      Frames(1);
    }
    // If the panel had stayed off, the cases that expect no click would pass for the wrong reason.
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(Events, ASecondEventSystemWaitsForTheFirstToGo) {
  GameObject* second = GameObject::Create("SecondEventSystem", nullptr);
  EventSystem* es2 = second->AddComponent<EventSystem>();
  EventSystem* first = EventSystem::Instance();
  // While the first system exists it remains the instance. The second takes over after the first
  // is destroyed and frames have run.
  ASSERT_NE(first, es2);
  MakeButton("playButton", nullptr, {0, 0}, &clicks);
  Frames(1);
  GameObject::Destroy(first->gameObject());
  Frames(2);
  EXPECT_EQ(EventSystem::Instance(), es2);
  canvasObject->SetActive(false);  // the canvas registers again with the new one
  canvasObject->SetActive(true);
  Tap({270, 480});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::uitest
