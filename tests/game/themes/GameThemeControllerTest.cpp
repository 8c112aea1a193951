/*
 * Takes the theme controller through the calls of a level run and checks what it shows and holds
 * after each. A run clears old data, makes the items for both looks, puts on the low-tide look,
 * and then at each mark announces the coming look before changing to it. The first test uses a
 * bare controller to follow the look and its counter; the fixture tests fill one from the shipped
 * themes and compare surface materials, HUD items and made objects with the theme table.
 */
#include <gtest/gtest.h>

#include "game/themes/GameThemeController.h"
#include "game/themes/MaterialRenderer.h"
#include "game/themes/ThemeLooksBuilder.h"
#include "game/themes/ThemeTapItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "tests/support/LogCapture.h"

namespace trilane {
namespace {

TEST(GameThemeController, ARunStartsInLowTideAndEachMarkFlipsTheLookAndCountsOneLook) {
  engine::Engine eng{engine::EngineConfig{}};
  eng.scenes().Register("Game", 1, nullptr);
  eng.scenes().LoadScene("Game");
  auto* theme = engine::GameObject::Create("GameThemeController", nullptr)->AddComponent<GameThemeController>();
  EXPECT_EQ(GameThemeController::Instance(), theme);
  EXPECT_EQ(theme->CurLv(), -1);

  // The set-up order of a run: clear, make the items of both looks, then wear low tide. The last
  // argument is true here and false at a mark, and the set-up leaves the counter at -1.
  theme->DataReduction();
  theme->Init(0, true);
  theme->Init(0, false);
  theme->ThemeChange(0, true, true);
  EXPECT_TRUE(theme->IsLowTide());
  EXPECT_EQ(theme->CurLv(), -1) << "the set-up of a run is no look change";

  const bool looks[] = {false, true, false};
  for (int k = 0; k < 3; ++k) {
    // The look alternates from high tide: k = 0 asks for high, 1 for low, 2 for high, so the
    // counter runs 0, 1, 2. The pending look is read before ThemeChange, while the change is
    // announced but not yet made.
    theme->TransitionThemeChange(0, (k & 1) != 0);
    EXPECT_EQ(theme->PendingLowTide(), (k & 1) != 0);
    theme->ThemeChange(0, (k & 1) != 0, false);
    EXPECT_EQ(theme->IsLowTide(), looks[k]) << "mark " << k;
    EXPECT_EQ(theme->CurLv(), k);
  }

  theme->ThemeChange(-1, true, true);
  EXPECT_EQ(theme->ThemeNumber(), -1);
  EXPECT_EQ(theme->CurLv(), 2) << "theme -1 changes only the number and the look";
  theme->DataReduction();
  EXPECT_EQ(theme->CurLv(), -1);
}

// A level scene's theme controller over the shipped themes, with one surface of each kind.
class ShippedThemes : public ::testing::Test {
 protected:
  void SetUp() override {
    eng_.scenes().Register("Game", 1, nullptr);
    eng_.scenes().LoadScene("Game");
    engine::GameObject* root = engine::GameObject::Create("GameThemeController", nullptr);
    theme_ = root->AddComponent<GameThemeController>();
    theme_->goParent = engine::GameObject::Create("Effects", root);
    theme_->goUIParent = engine::GameObject::Create("HudLayer", root);
    ThemeLooksBuilder::Fill(*theme_, ThemeTable::Shipped());
    // One renderer goes into each list, which is what lets Worn read the first element without a
    // check.
    for (auto* list : {&theme_->trackMeshRenderer, &theme_->bgMeshRenderer, &theme_->judgmentLineMeshRenderer})
      list->push_back(engine::GameObject::Create("Surface", root)->AddComponent<MaterialRenderer>());
  }
  // The run's set-up for a chart with `marks` theme marks.
  void SetUpRun(int n, int marks) {
    theme_->DataReduction();
    // Odd steps make low tide and even steps high, starting with low. With 2 marks the calls are
    // low, high, low, so the third repeats a look already made; with 0 marks the high-tide items
    // are not made at all.
    for (int i = 1; i <= marks + 1; ++i) theme_->Init(n, (i % 2) == 1);
    theme_->ThemeChange(n, true, true);
  }
  // A borrowed pointer, good for comparing identity or reading the material while something still
  // holds it.
  const Material* Worn(const std::vector<MaterialRenderer*>& list) const { return list[0]->sharedMaterial.get(); }

  // Declared before the engine, so it is built first and destroyed last, and captures through the
  // engine's whole life.
  test_support::LogCapture log_;
  engine::Engine eng_{engine::EngineConfig{}};
  GameThemeController* theme_ = nullptr;
};

TEST_F(ShippedThemes, TwoMarksFlipEverySurfaceTheItemsAndTheNotesLookFromLowToHighAndBack) {
  const ThemeEntry& lagoon = ThemeTable::Shipped().Themes()[0];
  SetUpRun(0, 2);
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "GameThemeController"), 0);
  struct Stage {
    bool low;
    int curLv;
  };
  // Stage 0 is the set-up itself, still at -1; the two marks then give 0 and 1.
  const Stage stages[] = {{true, -1}, {false, 0}, {true, 1}};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    if (k > 0) {
      theme_->TransitionThemeChange(0, stages[k].low);
      theme_->ThemeChange(0, stages[k].low, false);
    }
    const ThemeLook& look = lagoon.Look(stages[k].low);
    EXPECT_EQ(theme_->CurLv(), stages[k].curLv);
    EXPECT_EQ(Worn(theme_->trackMeshRenderer)->color, look.track[0].color);
    EXPECT_EQ(Worn(theme_->bgMeshRenderer)->sprite, look.background[0].sprite);
    EXPECT_EQ(Worn(theme_->judgmentLineMeshRenderer)->color, look.judgmentLine[0].color);
    ASSERT_NE(theme_->NoteLook(), nullptr);
    EXPECT_EQ(theme_->NoteLook()->color, look.note.color);
    const std::string key = GameThemeController::ItemKey(0, stages[k].low);
    EXPECT_EQ(theme_->Hud().tapItem, theme_->tapItemDic.at(key));
    EXPECT_EQ(theme_->Hud().comboItem, theme_->comboItemDic.at(key));
    EXPECT_EQ(theme_->Hud().comboCountItem, theme_->comboCountItemDic.at(key));
    EXPECT_EQ(theme_->Hud().clickItem, theme_->clickItemDic.at(key));
    // The set-up never calls TransitionThemeChange, so a transition item is expected from the
    // first mark on.
    if (k > 0) {
      EXPECT_EQ(theme_->Hud().transitionItem, theme_->transitionItemDic.at(key));
    }
  }
  // Three Init calls leave two entries, since the third asks for low tide again. A key joins the
  // look and the theme number.
  EXPECT_EQ(theme_->tapItemDic.size(), 2u);
  EXPECT_TRUE(theme_->tapItemDic.count("LowTide_0") && theme_->tapItemDic.count("HighTide_0"));
}

TEST_F(ShippedThemes, InitTwiceMakesNothingNewAndDataReductionDestroysEverythingMade) {
  SetUpRun(1, 1);
  const size_t made = theme_->AllMade().size();
  // Tap, combo, combo count, click and transition items, once for low tide and once for high.
  EXPECT_EQ(made, 10u) << "five items in each of two looks";
  const int children = theme_->goParent->childCount();
  theme_->Init(1, true);
  theme_->Init(1, false);
  EXPECT_EQ(theme_->AllMade().size(), made);
  EXPECT_EQ(theme_->goParent->childCount(), children);
  // One for each look, which is why they are counted apart from the children of goParent.
  EXPECT_EQ(theme_->goUIParent->childCount(), 2) << "the grade words hang on the UI layer";

  // Moves on to high tide first, so the clearing starts from a run in progress and not from its
  // opening look.
  theme_->ThemeChange(1, false, false);
  theme_->DataReduction();
  // A frame runs before the children are counted, so that objects whose destruction waits for a
  // frame are gone as well.
  eng_.RunFrame(1.0 / 60);
  EXPECT_EQ(theme_->goParent->childCount(), 0);
  EXPECT_EQ(theme_->goUIParent->childCount(), 0);
  EXPECT_TRUE(theme_->AllMade().empty());
  EXPECT_TRUE(theme_->tapItemDic.empty());
  EXPECT_EQ(theme_->Hud().tapItem, nullptr) << "no current item outlives its object";
  EXPECT_EQ(theme_->CurLv(), -1);
}

TEST_F(ShippedThemes, ThemeMinusOneChangesOnlyTheNumberAndTheLook) {
  SetUpRun(2, 1);
  // Held by value, so it keeps the items from before the changes below.
  const ThemeHudItems before = theme_->Hud();
  const Material* track = Worn(theme_->trackMeshRenderer);
  // High tide is asked for while low tide is worn, so the look has to change even though the items
  // and the track material stay.
  theme_->ThemeChange(-1, false, true);
  EXPECT_EQ(theme_->ThemeNumber(), -1);
  EXPECT_FALSE(theme_->IsLowTide());
  EXPECT_EQ(theme_->Hud().tapItem, before.tapItem);
  EXPECT_EQ(theme_->Hud().comboItem, before.comboItem);
  EXPECT_EQ(Worn(theme_->trackMeshRenderer), track);
  EXPECT_EQ(theme_->CurLv(), -1);

  // SetUpRun made items for theme 2 alone, so there is no high-tide key for theme 3 to find.
  theme_->ThemeChange(3, false, true);
  EXPECT_EQ(theme_->Hud().tapItem, before.tapItem) << "a key never made leaves the current item in place";
}

TEST_F(ShippedThemes, ThemeBgPreviewsALowTideBackgroundAndThemesPastTheTableAreLogged) {
  SetUpRun(0, 0);
  theme_->ThemeBg(3);
  EXPECT_EQ(Worn(theme_->bgMeshRenderer)->sprite, ThemeTable::Shipped().Themes()[3].Look(true).background[0].sprite);
  EXPECT_EQ(theme_->ThemeNumber(), 0) << "a preview is no theme change";
  // The track still wears theme 0, so the preview reached the background and nothing else checked
  // here.
  EXPECT_EQ(Worn(theme_->trackMeshRenderer)->color, ThemeTable::Shipped().Themes()[0].Look(true).track[0].color);

  theme_->Init(99, true);
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "no tap item for theme LowTide_99"), 1);
  // Still the five low-tide items that a set-up with no marks makes; the unknown theme added none.
  EXPECT_EQ(theme_->AllMade().size(), 5u);
}

TEST_F(ShippedThemes, ALooksItemsShareItsMaterialsSoOnePulseReachesThemAll) {
  // One mark is needed so that the high-tide item compared at the end exists.
  SetUpRun(0, 1);
  ThemeTapItem* tap = theme_->tapItemDic.at("LowTide_0");
  std::vector<MaterialRenderer*> bursts;
  tap->gameObject()->GetComponentsInChildren(true, bursts);
  // Also guards the back() call below, which needs a list that is not empty.
  ASSERT_GT(bursts.size(), 3u);
  const Material* shared = bursts.back()->sharedMaterial.get();
  int sharing = 0;
  for (MaterialRenderer* r : bursts) sharing += r->sharedMaterial.get() == shared;
  // The count includes the reference renderer itself, so at least two others must point to the
  // very same material, not to an equal copy.
  EXPECT_GE(sharing, 3) << "every burst of the look wears one material";
  ThemeTapItem* other = theme_->tapItemDic.at("HighTide_0");
  std::vector<MaterialRenderer*> otherBursts;
  other->gameObject()->GetComponentsInChildren(true, otherBursts);
  EXPECT_NE(otherBursts.back()->sharedMaterial.get(), shared) << "the other look has its own";
}

}  // namespace
}  // namespace trilane
