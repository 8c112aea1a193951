// The hooks the screens ask start-up through: each object answers while it is the one its class
// answers for, and once it goes the screens get the answer of a game without it (and no call
// reaches a destroyed object).
#include <gtest/gtest.h>

#include <initializer_list>

#include "game/startup/GameManager.h"
#include "game/startup/Launch.h"
#include "game/startup/LoadingUIPanel.h"
#include "game/ui/StartupHooks.h"
#include "platform/engine/ui/Canvas.h"
#include "tests/game/services/ServicesRig.h"

namespace trilane::test {
namespace {

class StartupHooksTest : public ServicesTest {
 protected:
  void SetUp() override { Start(engine::DateTime{2026, 12, 22, 10, 0, 0, 0}, ""); }

  // On an inactive object: the object's flags without its start-up.
  template <typename T>
  T* Make(const char* name) {
    engine::GameObject* holder = engine::GameObject::Create(name, nullptr);
    holder->SetActive(false);
    return holder->AddComponent<T>();
  }
};

TEST_F(StartupHooksTest, TheFirstObjectAnswersUntilItGoesThenTheSafeAnswerReturns) {
  const StartupHooks& hooks = StartupHooks::Current();
  EXPECT_FALSE(hooks.IsDayNew());
  EXPECT_FALSE(hooks.IsInAD());
  EXPECT_EQ(hooks.ShownLoadingScreen(), nullptr);
  hooks.ShowSongLoading();  // nothing to show, nothing happens

  Launch* first = Make<Launch>("Launch");
  Launch* second = Make<Launch>("Launch2");
  auto* manager = Make<GameManager>("GameManager");
  engine::GameObject* canvas = engine::GameObject::Create("LoadingCanvas", nullptr);
  canvas->AddComponent<engine::Canvas>();
  auto* loading = canvas->AddComponent<LoadingUIPanel>();
  loading->Build(canvas);
  Frames(1, 0.016);

  // A first day's start makes a new player; the advert flag is the first launch object's.
  manager->RefreshDay();
  ASSERT_TRUE(manager->isDayNew());
  EXPECT_TRUE(hooks.IsDayNew());
  second->InAD(true);
  EXPECT_FALSE(hooks.IsInAD());
  first->InAD(true);
  EXPECT_TRUE(hooks.IsInAD());

  // The loading screen counts only while it is shown; the screens bring it up for a song.
  EXPECT_EQ(hooks.ShownLoadingScreen(), nullptr);
  hooks.ShowSongLoading();
  EXPECT_TRUE(loading->isShown());
  EXPECT_EQ(hooks.ShownLoadingScreen(), loading);

  // A second launch object going leaves the first one answering.
  engine::GameObject::Destroy(second->gameObject());
  Frames(1, 0.016);
  EXPECT_TRUE(hooks.IsInAD());

  for (engine::Behaviour* gone : std::initializer_list<engine::Behaviour*>{first, loading, manager})
    engine::GameObject::Destroy(gone->gameObject());
  Frames(1, 0.016);
  EXPECT_FALSE(hooks.IsDayNew());
  EXPECT_FALSE(hooks.IsInAD());
  EXPECT_EQ(hooks.ShownLoadingScreen(), nullptr);
  hooks.ShowSongLoading();
}

}  // namespace
}  // namespace trilane::test
