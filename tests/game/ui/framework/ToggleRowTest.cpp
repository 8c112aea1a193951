/*
 * These tests cover a row of toggles in its three types: one on at a time, a count kept between
 * bounds, and each toggle on its own. A test usually builds tabs under the row, runs a frame so
 * that the row collects them, then taps them or calls the row. Two records are compared: the state
 * of the toggles and the list of indices the row has reported. Later tests add toggles by code,
 * animate one, and let toggles come and go while the row is in use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/UIFactory.h"
#include "game/ui/framework/UIAnimation.h"
#include "game/ui/framework/UIToggleRoot.h"
#include "game/ui/framework/XUIToggle.h"
#include "platform/engine/Format.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ToggleGroup.h"
#include "tests/game/ui/framework/FrameworkTestRig.h"

namespace trilane::test {
namespace {

class ToggleRowTest : public FrameworkTest {
 protected:
  // A row across the canvas whose selections are written to `calls`.
  UIToggleRoot* MakeRow(ToggleType type) {
    rowObject_ = UIFactory::Fill("row", canvasObject_, 0);
    UIToggleRoot* row = rowObject_->AddComponent<UIToggleRoot>();
    row->toggleType = type;
    row->SetToggleSelect([this](int index) { calls.push_back(index); });
    return row;
  }
  // A 200 × 120 tab at `x` with a check mark ("Checkmark") that holds a star.
  XUIToggle* MakeToggle(engine::GameObject* parent, int index) {
    // Tabs are 200 wide and their centres 260 apart, so neighbours leave a gap of 60 and a tap on
    // one centre cannot land on another tab. Four tabs reach from -390 to 390.
    engine::GameObject* o =
        UIFactory::At(engine::Format("tab{0}", index), parent, {0.5f, 0.5f}, {-390 + 260.0f * index, 0}, {200, 120});
    UIFactory::AddImage(o, engine::Color::Hex(0x333333, 1), 0);
    engine::GameObject* mark = UIFactory::Fill("Checkmark", o, 10);
    // The mark lies over the tab, so it must not take part in hit tests, or it would be what the
    // tap finds.
    UIFactory::AddImage(mark, engine::Color::Hex(0xff4fa3, 1), 0)->raycastTarget = false;
    UIFactory::Fill("star", mark, 20);
    XUIToggle* t = o->AddComponent<XUIToggle>();
    t->graphic = mark->GetComponent<engine::Image>();
    toggles.push_back(t);
    return t;
  }
  std::vector<bool> States() const {
    std::vector<bool> s;
    for (XUIToggle* t : toggles) s.push_back(t->isOn());
    return s;
  }

  engine::GameObject* rowObject_ = nullptr;
  // Plain pointers in the order of making, which need not stay the row's order. Once a tab is
  // destroyed its entry must not be used, so States() can't be called after that.
  std::vector<XUIToggle*> toggles;
  std::vector<int> calls;
};

TEST_F(ToggleRowTest, RadioRowStartsOnItsFirstAndReportsOnlyChangedSelections) {
  UIToggleRoot* row = MakeRow(ToggleType::Radio);
  for (int i = 0; i < 3; ++i) MakeToggle(rowObject_, i);
  Frames(1);
  ASSERT_EQ(row->m_Toggles.size(), 3u);
  ASSERT_NE(row->group, nullptr);
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
  // The row put its first toggle on by itself. That is not a reported selection, so the last index
  // is still -1 and no call has been made.
  EXPECT_EQ(row->lastSelectIndex, -1);

  Tap(toggles[1]->gameObject());
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(calls, (std::vector<int>{1}));

  Tap(toggles[1]->gameObject());  // already selected: stays on, nobody is told
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(calls, (std::vector<int>{1}));

  // Indices outside the row, above or below, neither change a state nor report anything.
  row->SelectToggle(5);
  row->SelectToggle(-1);
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(calls, (std::vector<int>{1}));

  row->SelectToggle(2);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));

  row->SetToggleIndex(0);  // moved by the owner: no report, and a tap on it is no change
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
  Tap(toggles[0]->gameObject());
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_EQ(row->GetSelectIndex(), 0);
  EXPECT_EQ(row->GetSelectIndexs(), (std::vector<int>{0}));
}

TEST_F(ToggleRowTest, MultitermRowKeepsItsCountBetweenTheBounds) {
  UIToggleRoot* row = MakeRow(ToggleType::Multiterm);
  // The bounds are set before the first frame, because the row fills up to its minimum when it
  // starts: with 1 the first toggle is already on.
  row->minSelect = 1;
  row->maxSelect = 2;
  for (int i = 0; i < 4; ++i) MakeToggle(rowObject_, i);
  Frames(1);
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false, false}));

  struct Case {
    int tap;
    std::vector<bool> states;
    std::vector<int> calls;  // all reports so far
  };
  // The row reports the highest index that is on, and only if it differs from the last one
  // reported. With 0 and 2 on that is 2; switching 2 off leaves 0, so 0 is reported again. In the
  // first case the tap is undone, but 0 has never been reported, so it still counts as news.
  const std::vector<Case> cases{
      {0, {true, false, false, false}, {0}},      // the only one on stays on; first report
      {2, {true, false, true, false}, {0, 2}},
      {3, {true, false, true, false}, {0, 2}},    // a third is undone
      {1, {true, false, true, false}, {0, 2}},    // also below the highest one on
      {2, {true, false, false, false}, {0, 2, 0}},
      {0, {true, false, false, false}, {0, 2, 0}},  // none on is undone
  };
  // The cases are one continuous story: each tap starts from the states and the last report that
  // the one before left, so they cannot be reordered or run alone.
  for (const Case& c : cases) {
    Tap(toggles[c.tap]->gameObject());
    EXPECT_EQ(States(), c.states) << "after tapping " << c.tap;
    EXPECT_EQ(calls, c.calls) << "after tapping " << c.tap;
  }
  EXPECT_EQ(row->GetSelectCount(), 1);

  // Toggles that are not named stay as they are: 0 was on and remains on, and 3 brings the count
  // to the maximum of 2. The new highest index, 3, is reported.
  row->SelectToggles({3, 7});  // an index past the row is skipped
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(calls, (std::vector<int>{0, 2, 0, 3}));
  EXPECT_EQ(row->GetSelectIndexs(), (std::vector<int>{0, 3}));
}

TEST_F(ToggleRowTest, CheckBoxRowSwitchesEachToggleAloneAndTakesNoMultipleSelection) {
  UIToggleRoot* row = MakeRow(ToggleType::CheckBox);
  for (int i = 0; i < 3; ++i) MakeToggle(rowObject_, i);
  Frames(1);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
  // 0 is the answer both for no toggle on and for only the first one on; GetSelectCount tells the
  // two apart.
  EXPECT_EQ(row->GetSelectIndex(), 0);  // none on
  // A group would let one toggle switch another off, so a row of independent toggles has none.
  EXPECT_EQ(row->group, nullptr);

  Tap(toggles[2]->gameObject());
  Tap(toggles[0]->gameObject());
  EXPECT_EQ(States(), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(row->GetSelectCount(), 2);
  EXPECT_EQ(row->GetSelectIndexs(), (std::vector<int>{0, 2}));
  EXPECT_EQ(calls, (std::vector<int>{2}));  // the highest one on did not change on the second tap

  row->SelectToggles({1});
  EXPECT_EQ(States(), (std::vector<bool>{true, false, true}));
}

TEST_F(ToggleRowTest, TogglesAddedByCodeJoinTheRowAsTheHomeScreenBuildsIt) {
  UIToggleRoot* row = MakeRow(ToggleType::Radio);
  engine::GameObject* elsewhere = UIFactory::Fill("elsewhere", canvasObject_, 0);
  XUIToggle* normal = MakeToggle(elsewhere, 0);
  XUIToggle* endless = MakeToggle(elsewhere, 1);
  // A scale other than 1 and a parent other than the row make it visible that joining moves the
  // toggle and resets its transform.
  normal->gameObject()->transform.localScale = {2, 2, 1};
  row->AddToggleItem(normal);
  row->AddToggleItem(endless);
  row->AddToggleItem(nullptr);
  row->AddToggleItem(normal);  // already there

  // No frame has run yet, so joining takes effect within the call. Null and the repeated toggle
  // leave no entry in the list.
  EXPECT_EQ(row->m_Toggles, (std::vector<XUIToggle*>{normal, endless}));
  EXPECT_EQ(normal->gameObject()->parent(), rowObject_);
  EXPECT_EQ(normal->gameObject()->transform.localPosition, engine::Vector3::zero());
  EXPECT_EQ(normal->gameObject()->transform.localScale, engine::Vector3::one());
  EXPECT_EQ(normal->group(), row->group);
  // Adding the same toggle again makes no second entry but still switches it on, and the shared
  // group switches the other one off.
  EXPECT_EQ(States(), (std::vector<bool>{true, false}));  // each goes on as it is added; normal came last

  // Laid out side by side, as a layout group would.
  normal->gameObject()->GetComponent<engine::RectTransform>()->SetAnchoredPosition({-200, 0});
  // Joining put both toggles on the same spot, where a tap could not tell them apart, so they are
  // moved 400 units from centre to centre.
  endless->gameObject()->GetComponent<engine::RectTransform>()->SetAnchoredPosition({200, 0});
  Frames(1);
  // The row's start collects its children again, and the toggles added by hand must be neither
  // doubled nor lost.
  EXPECT_EQ(row->m_Toggles, (std::vector<XUIToggle*>{normal, endless}));
  Tap(endless->gameObject());
  EXPECT_EQ(States(), (std::vector<bool>{false, true}));
  EXPECT_EQ(calls, (std::vector<int>{1}));

  // The answer moves to a toggle that can still be used when the one named before is locked, and
  // is -1 when none is left.
  EXPECT_EQ(row->GetFreeToggleIndex(), 1);
  endless->interactable = false;
  EXPECT_EQ(row->GetFreeToggleIndex(), 0);
  normal->interactable = false;
  EXPECT_EQ(row->GetFreeToggleIndex(), -1);
}

TEST_F(ToggleRowTest, ToggleShowsTheObjectsUnderItsMarkOnlyWhileOn) {
  MakeRow(ToggleType::CheckBox);
  XUIToggle* t = MakeToggle(rowObject_, 0);
  engine::GameObject* mark = t->graphic->gameObject();
  engine::GameObject* star = mark->FindChild("star");
  engine::GameObject* sameName = UIFactory::Fill("Checkmark", star, 5);  // named like the mark: left alone
  Frames(1);
  EXPECT_FALSE(star->activeSelf());
  // This object sits below the star, so it is inactive in the hierarchy whenever the star is. Its
  // own flag is what shows that the toggle did not touch it.
  EXPECT_TRUE(sameName->activeSelf());
  EXPECT_TRUE(mark->activeSelf());

  Tap(t->gameObject());
  EXPECT_TRUE(t->isOn());
  EXPECT_TRUE(star->activeSelf());
  t->SetIsOn(false);
  EXPECT_FALSE(star->activeSelf());
  EXPECT_TRUE(sameName->activeSelf());
  EXPECT_EQ(t->currentValueStatus, -1);  // only an animated toggle keeps it
}

TEST_F(ToggleRowTest, AnimatedToggleFadesOutWhenOnAndBackInWhenOff) {
  MakeRow(ToggleType::CheckBox);
  XUIToggle* t = MakeToggle(rowObject_, 0);
  UIAnimation* anim = t->gameObject()->AddComponent<UIAnimation>();
  anim->animationMode = AnimatonModeEnum::Alpha;
  anim->playMode = PlayMode::PingPong;
  // The animation sits on the tab but works on the mark, so the canvas group looked up below is
  // found on the mark.
  anim->targetRect = t->graphic->rectTransform();
  anim->targetAplha = 0.25f;
  anim->time = 0.125f;  // 8 frames
  // The toggle is put on before its first frame, so it is the start of the toggle, not a change of
  // value, that sets the animation going.
  t->SetIsOnWithoutNotify(true);
  Frames(1);  // started on: plays mode 1
  EXPECT_TRUE(anim->isPlaying());
  // The fade takes 8 frames of 1/64 s, and the two more leave room for the step that sets the
  // exact end value.
  Frames(10);
  auto* group = t->graphic->gameObject()->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->alpha, 0.25f);

  Tap(t->gameObject());  // off: mode 0 fades back to 1
  EXPECT_FALSE(t->isOn());
  EXPECT_EQ(t->currentValueStatus, 0);
  Frames(10);
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(t->graphic->gameObject()->FindChild("star")->activeSelf());  // the animation is the look
}

TEST_F(ToggleRowTest, RowFollowsTogglesThatComeAndGo) {
  UIToggleRoot* row = MakeRow(ToggleType::Radio);
  MakeToggle(rowObject_, 0);
  MakeToggle(rowObject_, 1);
  Frames(1);
  // The third tab is made while the row is switched off, so the row can find it only when it
  // collects again on being enabled.
  rowObject_->SetActive(false);
  XUIToggle* late = MakeToggle(rowObject_, 2);
  rowObject_->SetActive(true);  // enabled again: collected again
  Frames(1);
  ASSERT_EQ(row->m_Toggles.size(), 3u);
  Tap(late->gameObject());
  EXPECT_EQ(calls, (std::vector<int>{2}));
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));

  // With refreshing off, the same round of disabling and enabling leaves the list alone, and the
  // fourth tab stays outside it.
  row->enableRefresh = false;
  rowObject_->SetActive(false);
  MakeToggle(rowObject_, 3);
  rowObject_->SetActive(true);
  Frames(1);
  EXPECT_EQ(row->m_Toggles.size(), 3u);

  engine::GameObject::Destroy(toggles[0]->gameObject());
  Frames(1);
  EXPECT_EQ(row->m_Toggles, (std::vector<XUIToggle*>{toggles[1], toggles[2]}));
  // Nothing new was selected: the toggle that was on moved from index 2 to 1 because the one at
  // the front is gone.
  EXPECT_EQ(row->GetSelectIndex(), 1);

  // A toggle that outlives its row no longer calls it.
  XUIToggle* kept = toggles[1];
  // It has to leave the row first, since destroying an object takes its children with it.
  kept->gameObject()->SetParent(canvasObject_, true);
  engine::GameObject::Destroy(rowObject_);
  Frames(1);
  // The click callback leads back into the row, so it must be empty once the row is gone, or the
  // tap below would call a destroyed object.
  EXPECT_FALSE(kept->onToggleClick);
  Tap(kept->gameObject());
  EXPECT_EQ(calls, (std::vector<int>{2}));
}

}  // namespace
}  // namespace trilane::test
