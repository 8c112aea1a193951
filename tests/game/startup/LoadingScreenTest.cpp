// The loading screen's bar as a player watches it, frame by frame: it follows the work and the
// time the screen must still stay up, never goes back, never sits still for long, and is full
// only when the screen goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/data/store/StoreKeys.h"
#include "game/startup/GameManager.h"
#include "game/startup/LoadingUIPanel.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIQueries.h"
#include "tests/game/services/ServicesRig.h"
#include "tests/game/startup/LoadingWatch.h"

namespace trilane::test {
namespace {

constexpr double kDt = 1.0 / 60;

class LoadingScreen : public ServicesTest {
 protected:
  void SetUp() override {
    Start(engine::DateTime{2026, 12, 22, 10, 0, 0, 0}, "");
    manager_ = engine::GameObject::Create("GameManager", nullptr)->AddComponent<GameManager>();
    engine::GameObject* canvas = engine::GameObject::Create("LoadingCanvas", nullptr);
    canvas->AddComponent<engine::Canvas>();
    loading_ = canvas->AddComponent<LoadingUIPanel>();
    loading_->Build(canvas);
    Frames(1, kDt);
  }

  // A start-up as the game runs it: the start-up screen and the day's bookkeeping, a few frames
  // of set-up, then the travel to the level, whose loading reports work rising evenly to 1 over
  // `workSeconds`. Then the level runner ends it: at once on the first start; on a later one
  // after the wait for an app-open advert, which runs out (no advert comes).
  LoadingWatch StartUp(int launchesBefore, double workSeconds) {
    prefs_->SetInt(std::string(keys::LoginTime.name), launchesBefore);
    loading_->ShowInit();
    manager_->RefreshDay();
    LoadingWatch watch(*loading_);
    float work = 0;
    auto frame = [&] {
      Frames(1, kDt);
      watch.Frame(kDt, work);
    };
    for (int i = 0; i < 6; ++i) frame();
    loading_->HideInit();
    loading_->Show(false);
    const double travelAt = 6 * kDt;
    bool workDone = false;
    double waitLeft = -1, t = travelAt;
    while (t < 30 && (!workDone || waitLeft >= 0 || loading_->isShown())) {
      if (!workDone) {
        work = static_cast<float>(std::min(1.0, (t - travelAt) / workSeconds));
        loading_->Progress(work);
        if (work >= 1) {
          workDone = true;
          if (launchesBefore == 0) {
            loading_->Hide(false, true);
            loading_->IsInitLoading = false;
          } else {
            loading_->StartWaiting();
            waitLeft = LoadingUIPanel::kOpenAdWaitSeconds;
          }
        }
      } else if (waitLeft >= 0) {
        waitLeft -= kDt;
        if (waitLeft < 0) {
          loading_->Hide(false, true);
          loading_->IsInitLoading = false;
          loading_->Waiting(true);
        }
      }
      frame();
      t += kDt;
    }
    return watch;
  }

  GameManager* manager_ = nullptr;
  LoadingUIPanel* loading_ = nullptr;
};

// A fast first start: the screen stays only as long as the work, then fades out over the home
// without holding its touches, and is gone once the fade is over.
TEST_F(LoadingScreen, FastFirstStartGoesWhenTheWorkIsDoneAndFadesOut) {
  LoadingWatch watch = StartUp(0, 0.3);
  watch.ExpectHonest();
  EXPECT_NEAR(watch.GoneAt(), 6 * kDt + 0.3, 2 * kDt) << "no minimum time";

  engine::GameObject* look = loading_->goNormal;
  float alpha = 1;
  int fading = 0;
  while (look->activeInHierarchy() && fading < 60) {
    const float now = engine::CanvasGroup::EffectiveAlpha(look);
    EXPECT_LT(now, alpha) << "frame " << fading << " of the fade";
    EXPECT_FALSE(engine::CanvasGroup::AllowsRaycasts(look)) << "a fading screen takes no touch";
    alpha = now;
    ++fading;
    Frames(1, kDt);
  }
  EXPECT_FALSE(look->activeInHierarchy());
  EXPECT_NEAR(fading * kDt, LoadingUIPanel::kStartupFadeSeconds, 2 * kDt);

  // The next loading is drawn whole and holds the touches again.
  loading_->Show(false);
  EXPECT_TRUE(loading_->isShown());
  EXPECT_EQ(engine::CanvasGroup::EffectiveAlpha(look), 1.0f);
  EXPECT_TRUE(engine::CanvasGroup::AllowsRaycasts(look));
}

// A slow first start: the bar is the work's progress, and no more.
TEST_F(LoadingScreen, SlowWorkIsShownAsItIs) {
  LoadingWatch watch = StartUp(0, 3.0);
  watch.ExpectHonest();
  for (const LoadingWatch::Seen& s : watch.seen()) {
    if (!s.shown) continue;
    ASSERT_NEAR(s.fill, s.work, 1e-5f) << s.t;
  }
  EXPECT_GT(watch.GoneAt(), 3.0);
}

// A loading shown again while the start-up screen fades out stays up, whole.
TEST_F(LoadingScreen, ALoadingShownDuringTheFadeStaysUp) {
  StartUp(0, 0.3);
  Frames(2, kDt);
  loading_->Show(false);
  Frames(30, kDt);
  EXPECT_TRUE(loading_->isShown());
  EXPECT_TRUE(loading_->progressNode->activeInHierarchy());
  EXPECT_EQ(engine::CanvasGroup::EffectiveAlpha(loading_->progressNode), 1.0f);
  EXPECT_TRUE(engine::CanvasGroup::AllowsRaycasts(loading_->progressNode));
}

// A later start waits up to 5 s for an app-open advert; when none comes the bar keeps moving
// through the wait and fills only as it runs out.
TEST_F(LoadingScreen, LaterStartKeepsTheLastPartForTheAdvertWait) {
  LoadingWatch watch = StartUp(2, 0.3);
  watch.ExpectHonest();
  EXPECT_GT(watch.GoneAt(), LoadingUIPanel::kOpenAdWaitSeconds);
}

// Later loadings have no minimum time: the bar is the work's progress, kept at its highest,
// its figure rounded up.
TEST_F(LoadingScreen, ProgressKeepsTheHighestValueAndRoundsUp) {
  struct Case {
    std::vector<float> reports;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {{0.5f, 0.3f, 0.8f}, {"50%", "50%", "80%"}},
      {{0.001f}, {"1%"}},
      {{1.0f}, {"100%"}},
  };
  for (const Case& c : cases) {
    loading_->Show(false);
    for (size_t i = 0; i < c.reports.size(); ++i) {
      loading_->Progress(c.reports[i]);
      EXPECT_EQ(loading_->progressText->text, c.texts[i]) << "report " << i << " of " << c.texts.back();
    }
    Frames(1, kDt);
    EXPECT_EQ(loading_->progressText->text, c.texts.back()) << "a frame later";
    loading_->Hide(false, true);
  }
}

// The failure notice keeps its words and its button apart, whatever it says: every word is drawn
// and the last line keeps a clear gap above the button.
TEST_F(LoadingScreen, FailureNoticeWordsStayClearOfItsButton) {
  const std::string messages[] = {LoadingUIPanel::kFailText, "The song could not be loaded again.",
                                  "The song files are damaged. Reinstall Trilane to repair them."};
  for (const std::string& message : messages) {
    loading_->Show(false);
    loading_->ShowFailed([] {}, message, "Play another song");
    Frames(1, kDt);
    ASSERT_TRUE(loading_->IsFailShown());
    engine::Text* words = loading_->failText;
    engine::Rect area, button;
    ASSERT_TRUE(engine::ScreenRectOf(words->gameObject(), area));
    ASSERT_TRUE(engine::ScreenRectOf(loading_->retryButton->gameObject(), button));
    const engine::Rect own = engine::RectTransform::Require(words->gameObject())->rect();
    EXPECT_LE(words->preferredHeight(), own.height) << "every line fits its rectangle: " << message;
    // The drawn block, centred in its rectangle, in screen pixels (y up).
    const float block = words->preferredHeight() * area.height / own.height;
    const float blockBottom = area.y + (area.height - block) / 2;
    // At least the layouts' gap between a notice's words and its button (32 canvas units).
    const float gap = 32 * area.height / own.height;
    EXPECT_GE(blockBottom, button.y + button.height + gap) << "the button crowds the words: " << message;
    loading_->Hide(false, true);
  }
}

}  // namespace
}  // namespace trilane::test
