// Panels by description: the registry refuses a second panel on a class or a slot; the root
// lists its shown panels topmost first; the leave report takes the shown panels' pages by rank.
#include <gtest/gtest.h>

#include <string>

#include "game/startup/Launch.h"
#include "game/ui/UIPanelRegistry.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/home/TokensUIPanel.h"
#include "game/ui/level/DeathUIPanel.h"
#include "game/ui/level/InternalUIController.h"
#include "game/ui/level/SettlementUIPanel.h"
#include "game/ui/level/StopUIPanel.h"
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
