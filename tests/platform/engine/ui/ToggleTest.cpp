/*
 * Drives toggles through taps and direct setter calls and checks which are on, which change events
 * fire and how opaque each check mark is. Each test builds a row under the canvas, a ToggleGroup
 * and its toggles, joins them with SetGroup and then runs a frame, since the group picks its first
 * toggle only when it starts. The listeners write to the shared changes list, which is cleared
 * between steps so that each check sees one step's events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Format.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/ToggleGroup.h"
#include "tests/platform/engine/ui/UITestSupport.h"

namespace engine::uitest {
namespace {

struct Toggles : UIFixture {
  // A 100 × 50 px toggle with a check mark child, `index` places it in a row.
  Toggle* MakeToggle(int index) {
    GameObject* o = Box(Format("tab{0}", index), row, {-300 + 300.0f * static_cast<float>(index), 0}, {200, 100});
    GameObject* mark = Box("Checkmark", o, {0, 0}, {100, 100});
    Toggle* t = o->AddComponent<Toggle>();
    t->graphic = mark->GetComponent<Image>();
    // graphic is set directly, so this call brings the mark in line with the toggle's state before
    // the first check.
    t->UpdateGraphic();
    t->onValueChanged.AddListener([this, index](bool on) { changes.push_back(Format("{0}:{1}", index, on)); });
    return t;
  }
  // Screen pixels, two canvas units to one: toggle 0 sits 300 units left of the centre, so 270 -
  // 150 = 120, and each further 300 units add 150 px.
  Vector2 At(int index) { return {120 + 150.0f * static_cast<float>(index), 480}; }
  std::vector<bool> States() {
    std::vector<bool> s;
    for (Toggle* t : toggles) s.push_back(t->isOn());
    return s;
  }

  std::vector<std::string> changes;
  GameObject* row = nullptr;
  ToggleGroup* group = nullptr;
  std::vector<Toggle*> toggles;
};

TEST_F(Toggles, ARadioGroupKeepsExactlyOneOn) {
  row = Node("row", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  group = row->AddComponent<ToggleGroup>();
  for (int i = 0; i < 3; ++i) {
    toggles.push_back(MakeToggle(i));
    toggles.back()->SetGroup(group);
  }
  Frames(1);  // the group starts with none on: the first goes on
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(changes, (std::vector<std::string>{"0:True"}));
  EXPECT_FLOAT_EQ(toggles[0]->graphic->stateAlpha(), 1);
  EXPECT_FLOAT_EQ(toggles[1]->graphic->stateAlpha(), 0);

  changes.clear();
  Tap(At(1));
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
  // The old toggle reports off before the new one reports on.
  EXPECT_EQ(changes, (std::vector<std::string>{"0:False", "1:True"}));
  EXPECT_FLOAT_EQ(toggles[0]->graphic->stateAlpha(), 0);
  EXPECT_FLOAT_EQ(toggles[1]->graphic->stateAlpha(), 1);

  changes.clear();
  Tap(At(1));  // the one that is on cannot be switched off
  toggles[1]->SetIsOn(false);
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(changes.empty());

  // Silent for both sides: toggle 1 is still switched off by the group, and neither change is
  // reported.
  toggles[2]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(changes.empty());

  group->allowSwitchOff = true;
  Tap(At(2));
  EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(changes, (std::vector<std::string>{"2:False"}));
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(Toggles, HiddenTogglesDoNotCountAndALeftGroupNoLongerBinds) {
  row = Node("row", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  group = row->AddComponent<ToggleGroup>();
  for (int i = 0; i < 2; ++i) {
    toggles.push_back(MakeToggle(i));
    toggles.back()->SetGroup(group);
  }
  toggles[0]->gameObject()->SetActive(false);
  Frames(1);
  EXPECT_EQ(States(), (std::vector<bool>{false, true}));  // the first active one went on

  // Toggle 1 keeps its state on leaving, so switching toggle 0 on no longer turns it off.
  toggles[1]->SetGroup(nullptr);
  toggles[0]->gameObject()->SetActive(true);
  toggles[0]->SetIsOn(true);
  EXPECT_EQ(States(), (std::vector<bool>{true, true}));
  Tap(At(1));
  EXPECT_EQ(States(), (std::vector<bool>{true, false}));
}

TEST_F(Toggles, AGroupDestroyedBeforeItsTogglesLeavesThemFree) {
  row = Node("row", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  GameObject* holder = GameObject::Create("groupHolder", nullptr);
  group = holder->AddComponent<ToggleGroup>();
  toggles.push_back(MakeToggle(0));
  toggles[0]->SetGroup(group);
  // Destruction waits for the frame: the group still starts in it and switches the toggle on, then
  // goes and clears the toggle's link.
  GameObject::Destroy(holder);
  Frames(1);
  EXPECT_EQ(toggles[0]->group(), nullptr);
  ASSERT_TRUE(toggles[0]->isOn());  // switched on by the group when it started
  Tap(At(0));
  EXPECT_FALSE(toggles[0]->isOn());  // a free toggle can be switched off
  Tap(At(0));
  EXPECT_TRUE(toggles[0]->isOn());
}

}  // namespace
}  // namespace engine::uitest
