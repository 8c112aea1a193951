// Panels by description: the registry refuses a second panel on a class or a slot; the root
// lists its shown panels topmost first; the leave report takes the shown panels' pages by rank.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "game/startup/Launch.h"
#include "game/ui/UITemplates.h"
#include "game/ui/UIPanelRegistry.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/home/TokensUIPanel.h"
#include "game/ui/level/DeathUIPanel.h"
#include "game/ui/level/InternalUIController.h"
#include "game/ui/level/SettlementUIPanel.h"
#include "game/ui/level/StopUIPanel.h"
#include "tests/game/ui/DeclaredPanels.h"
#include "tests/game/ui/UITestRig.h"

namespace trilane::test {
namespace {

class PanelRegistry : public UITest {};

TEST_F(PanelRegistry, FindsByClassAndSlotAndRefusesASecondOfEither) {
  UIPanelRegistry registry;
  EXPECT_TRUE(registry.Register<DeathUIPanel>());
  EXPECT_FALSE(registry.Register<DeathUIPanel>()) << "the same class twice";
  UIPanelDescription sameSlot = DeathUIPanel::kDescription;
  sameSlot.typeName = "Impostor";
  EXPECT_FALSE(registry.Add(typeid(int), sameSlot)) << "slot 5 is the death panel's";
  UIPanelDescription outside = sameSlot;
  outside.slot = UIPanelRegistry::kSlotCount;
  EXPECT_FALSE(registry.Add(typeid(long), outside));
  EXPECT_TRUE(registry.Register<StopUIPanel>());
  EXPECT_EQ(registry.Find<StopUIPanel>(), &StopUIPanel::kDescription);
  EXPECT_EQ(registry.FindBySlot(5), &DeathUIPanel::kDescription);
  EXPECT_EQ(registry.Find<SettlementUIPanel>(), nullptr);
  EXPECT_EQ(registry.FindBySlot(6), nullptr);
  EXPECT_EQ(registry.all().size(), 2u);
}

// A panel that names a leave page must rank it, and no two panels share a rank: either would let
// it silently outrank (or tie with) every other shown panel.
TEST_F(PanelRegistry, RefusesALeavePageWithoutARankAndASharedRank) {
  struct Case {
    const char* what;
    const char* page;
    int rank;
    bool added;
  };
  // The registry already holds the death panel ("Revive", rank 4).
  const Case cases[] = {
      {"a page with no rank", "Gold", 0, false},
      {"a page with the death panel's rank", "Gold", 4, false},
      {"a rank alone, with the death panel's", "", 4, false},
      {"a page with a rank of its own", "Gold", 9, true},
      {"neither page nor rank", "", 0, true},
      {"a rank of its own, its page answered in code", "", 8, true},
  };
  int slot = 10;
  for (const Case& c : cases) {
    UIPanelRegistry registry;
    ASSERT_TRUE(registry.Register<DeathUIPanel>());
    UIPanelDescription d;
    d.typeName = "Probe";
    d.slot = slot++;
    d.leavePage = c.page;
    d.leaveRank = c.rank;
    EXPECT_EQ(registry.Add(typeid(Case), d), c.added) << c.what;
    EXPECT_EQ(registry.FindBySlot(d.slot) != nullptr, c.added) << c.what;
  }
}

// The game's panels are every class that declares a description with a slot, wherever its header
// is; a class with none (-1) is a screen of its own outside the root (the boot scene's loading
// screen), which the root's folder cannot hold.
TEST_F(PanelRegistry, TheGameRegistersEveryPanelWithASlotAndNoOther) {
  UIPanelRegistry registry;
  EXPECT_TRUE(RegisterGamePanels(registry));
  size_t withSlot = 0;
  for (const DeclaredPanel& panel : DeclaredPanels()) {
    const bool hasSlot = panel.description->slot >= 0;
    withSlot += hasSlot;
    EXPECT_EQ(registry.Find(panel.type), hasSlot ? panel.description : nullptr) << panel.header;
    if (!hasSlot) {
      EXPECT_FALSE(std::string_view(panel.header).starts_with("game/ui/"))
          << panel.header << ": a panel of the root's folder wants a slot";
    }
  }
  EXPECT_EQ(registry.all().size(), withSlot) << "a registered panel that declares no description";
}

TEST_F(PanelRegistry, ShownPanelsAreListedTopmostFirstAndNothingIsMadeForIt) {
  InternalUIRootUIPanel* root = MakeRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Existing<InternalStartPlayUIPanel>(), nullptr);
  InternalStartPlayUIPanel* home = root->GetInternalStartUIPanel();
  SettlementUIPanel* results = root->GetSettlementUIPanel();
  DeathUIPanel* death = root->GetDeathUIPanel();
  results->gameObject()->SetActive(true);
  const auto shown = root->ShownPanels();
  // The currency bar's layer is over the normal one; there, the later sibling is on top.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], root->GetTokensUIPanel());
  EXPECT_EQ(shown[1], results);
  EXPECT_EQ(shown[2], home);
  EXPECT_EQ(root->createdCount(StopUIPanel::kDescription.slot), 0) << "listing makes no panel";
  EXPECT_EQ(root->Existing<DeathUIPanel>(), death);
}

TEST_F(PanelRegistry, TheLeavePageIsTheShownPanelsPageOfLowestRank) {
  InternalUIRootUIPanel* root = MakeRoot();
  ASSERT_NE(root, nullptr);
  InternalUIController* hud = root->GetInternalUIController();
  InternalStartPlayUIPanel* home = root->GetInternalStartUIPanel();
  SettlementUIPanel* results = root->GetSettlementUIPanel();
  DeathUIPanel* death = root->GetDeathUIPanel();
  struct Case {
    bool home, stay, results, death;
    const char* page;
  };
  const Case cases[] = {
      {true, true, true, true, "Start"},
      {false, true, true, true, "Stay"},
      {false, false, true, true, "settle"},
      {false, false, false, true, "Revive"},
      {false, false, false, false, "level"},
  };
  for (const Case& c : cases) {
    home->gameObject()->SetActive(c.home);
    hud->isStay = c.stay;
    results->gameObject()->SetActive(c.results);
    death->gameObject()->SetActive(c.death);
    EXPECT_STREQ(Launch::LeavePage(), c.page);
  }
}

}  // namespace
}  // namespace trilane::test
