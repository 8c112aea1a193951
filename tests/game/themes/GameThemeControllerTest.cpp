#include <gtest/gtest.h>

#include "game/themes/GameThemeController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"

namespace trilane {
namespace {

TEST(GameThemeController, ARunStartsInLowTideAndEachMarkFlipsTheLookAndCountsOneLook) {
  engine::Engine eng{engine::EngineConfig{}};
  eng.scenes().Register("Game", 1, nullptr);
  eng.scenes().LoadScene("Game");
  auto* theme = engine::GameObject::Create("GameThemeController", nullptr)->AddComponent<GameThemeController>();
  EXPECT_EQ(GameThemeController::Instance(), theme);
  EXPECT_EQ(theme->CurLv(), -1);

  theme->DataReduction();
  theme->Init(0, true);
  theme->Init(0, false);
  theme->ThemeChange(0, true, true);
  EXPECT_TRUE(theme->IsLowTide());
  EXPECT_EQ(theme->CurLv(), -1) << "the set-up of a run is no look change";

  const bool looks[] = {false, true, false};
  for (int k = 0; k < 3; ++k) {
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

}  // namespace
}  // namespace trilane
