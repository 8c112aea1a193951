// The leave report: what page the player left from, how long the stay was, and the rule that an
// advert the game opened itself is not a leave.
#include <gtest/gtest.h>

#include "game/startup/GameManager.h"
#include "game/startup/Launch.h"
#include "game/startup/LoadingUIPanel.h"
#include "platform/engine/ui/Canvas.h"
#include "tests/game/services/ServicesRig.h"

namespace trilane::test {
namespace {

class LeaveReport : public ServicesTest {
 protected:
  void SetUp() override {
    Start(engine::DateTime{2026, 12, 22, 10, 0, 0, 0}, "");
    launch_ = engine::GameObject::Create("Launch", nullptr)->AddComponent<Launch>();
    manager_ = engine::GameObject::Create("GameManager", nullptr)->AddComponent<GameManager>();
    engine::GameObject* canvas = engine::GameObject::Create("LoadingCanvas", nullptr);
    canvas->AddComponent<engine::Canvas>();
    loading_ = canvas->AddComponent<LoadingUIPanel>();
    loading_->Build(canvas);
    Frames(1, 1.0);  // Start: the first stay begins
  }
  std::vector<nlohmann::json> Leaves() const { return services_test::RecordsOf(Records(), "track", "Leave_Game"); }

  Launch* launch_ = nullptr;
  GameManager* manager_ = nullptr;
  LoadingUIPanel* loading_ = nullptr;
};

TEST_F(LeaveReport, AnAdvertOfOursIsNoLeaveAndTheNextPauseReportsTheWholeStay) {
  Frames(10, 1.0);
  launch_->InAD(true);  // a rewarded video is in front
  engine_->SendApplicationPause(true);
  EXPECT_TRUE(Leaves().empty());
  Frames(30, 1.0);
  engine_->SendApplicationPause(false);  // the advert closed: the stay goes on
  EXPECT_FALSE(launch_->InAD());
  Frames(5, 1.0);
  engine_->SendApplicationPause(true);
  auto leaves = Leaves();
  ASSERT_EQ(leaves.size(), 1u);
  EXPECT_EQ(leaves[0]["properties"]["Duration"], 45);  // 10 + 30 + 5 seconds since the stay began
  EXPECT_EQ(leaves[0]["properties"]["IsFirstLeave"], true);
  // A new stay starts on return; the next leave is not the first any more.
  engine_->SendApplicationPause(false);
  Frames(3, 1.0);
  engine_->SendApplicationPause(true);
  leaves = Leaves();
  ASSERT_EQ(leaves.size(), 2u);
  EXPECT_EQ(leaves[1]["properties"]["Duration"], 3);
  EXPECT_EQ(leaves[1]["properties"]["IsFirstLeave"], false);
}

TEST_F(LeaveReport, PageFollowsWhatIsOnScreen) {
  loading_->ShowInit();
  EXPECT_STREQ(Launch::LeavePage(), "Loginloading");  // start-up loading, SDKs not up yet
  manager_->isStart = true;
  EXPECT_STREQ(Launch::LeavePage(), "level");
  engine_->Quit();  // quitting reports too
  auto leaves = Leaves();
  ASSERT_EQ(leaves.size(), 1u);
  EXPECT_EQ(leaves[0]["properties"]["Leave_Page"], "level");
}

}  // namespace
}  // namespace trilane::test
