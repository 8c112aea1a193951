// The hooks the services ask start-up through: each object answers while it is the one its class
// answers for, and once it goes the services get the answer of a game without it (and no call
// reaches a destroyed object).
#include <gtest/gtest.h>

#include "game/services/AnalyticsUtility.h"
#include "game/services/ServiceHooks.h"
#include "game/startup/GameManager.h"
#include "game/startup/Launch.h"
#include "game/startup/LoadingUIPanel.h"
#include "tests/game/services/ServicesRig.h"

namespace trilane::test {
namespace {

class ServiceHooksTest : public ServicesTest {
 protected:
  void SetUp() override { Start(engine::DateTime{2026, 12, 22, 10, 0, 0, 0}, ""); }

  // On an inactive object: the object's flags without its start-up.
  template <typename T>
  T* Make(const char* name) {
    engine::GameObject* holder = engine::GameObject::Create(name, nullptr);
    holder->SetActive(false);
    return holder->AddComponent<T>();
  }
  size_t LoadingReports() const { return services_test::RecordsOf(Records(), "track", "Loading").size(); }
};

TEST_F(ServiceHooksTest, TheFirstObjectAnswersUntilItGoesThenTheSafeAnswerReturns) {
  const ServiceHooks& hooks = ServiceHooks::Current();
  EXPECT_FALSE(hooks.IsDebug());
  EXPECT_FALSE(hooks.IsInitLoading());
  AnalyticsUtility::Track_Loading(3, "Login");
  EXPECT_EQ(LoadingReports(), 0u) << "no game manager yet";

  Launch* first = Make<Launch>("Launch");
  Launch* second = Make<Launch>("Launch2");
  auto* loading = Make<LoadingUIPanel>("LoadingCanvas");
  auto* manager = Make<GameManager>("GameManager");
  first->isDebug = true;
  loading->IsInitLoading = true;
  EXPECT_TRUE(hooks.IsDebug());
  EXPECT_TRUE(hooks.IsInitLoading());
  hooks.MarkInAD();
  EXPECT_TRUE(first->InAD());
  EXPECT_FALSE(second->InAD());
  AnalyticsUtility::Track_Loading(3, "Login");
  EXPECT_EQ(LoadingReports(), 1u);

  // A second launch object going leaves the first one answering.
  engine::GameObject::Destroy(second->gameObject());
  Frames(1, 0.016);
  EXPECT_TRUE(hooks.IsDebug());

  for (engine::Behaviour* gone : std::initializer_list<engine::Behaviour*>{first, loading, manager})
    engine::GameObject::Destroy(gone->gameObject());
  Frames(1, 0.016);
  EXPECT_FALSE(hooks.IsDebug());
  EXPECT_FALSE(hooks.IsInitLoading());
  hooks.MarkInAD();
  hooks.ShowHideAdLoad(true);
  hooks.SetInsertScreen(true);
  AnalyticsUtility::Track_Loading(3, "Login");
  EXPECT_EQ(LoadingReports(), 1u) << "the game manager is gone";
}

}  // namespace
}  // namespace trilane::test
