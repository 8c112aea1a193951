// The advert spinner's timed hide: after its time in game time (held while the game is paused),
// and called off by showing the spinner again.
#include "game/ui/common/LoadUI.h"
#include "tests/game/ui/UITestRig.h"

namespace trilane::test {
namespace {

class LoadSpinner : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    InternalUIRootUIPanel* root = MakeRoot();
    ASSERT_NE(root, nullptr);
    spinner_ = root->GetloadUI();
    ASSERT_NE(spinner_, nullptr);
    spinner_->Show();
  }
  bool On() const { return spinner_->gameObject()->activeSelf(); }
  LoadUI* spinner_ = nullptr;
};

TEST_F(LoadSpinner, TimedHideWaitsOutItsGameTime) {
  spinner_->TimerHide(0.5f);
  Frames(4, 0.1);
  EXPECT_TRUE(On());
  engine_->time().timeScale = 0;
  Frames(10, 0.1);
  EXPECT_TRUE(On()) << "held while the game is paused";
  engine_->time().timeScale = 1;
  Frames(2, 0.1);
  EXPECT_FALSE(On());
}

TEST_F(LoadSpinner, ShowingAgainCallsTheTimedHideOff) {
  spinner_->TimerHide(0.3f);
  Frames(1, 0.1);
  spinner_->Show();
  Frames(10, 0.1);
  EXPECT_TRUE(On());
}

TEST_F(LoadSpinner, TimedHideOfNothingHidesAtOnce) {
  spinner_->TimerHide(0);
  EXPECT_FALSE(On());
}

}  // namespace
}  // namespace trilane::test
