// The level run's seam: the signal its events travel on, and the events and commands of a run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/play/LevelRun.h"
#include "game/play/Signal.h"
#include "game/services/AnalyticsUtility.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UITemplates.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/level/GoldAward.h"
#include "game/ui/level/InternalUIController.h"
#include "platform/engine/ui/Button.h"
#include "tests/game/play/PlayTestRig.h"

namespace trilane::test {
namespace {

// The signal sits behind a unique_ptr so the test can destroy it before its subscriptions. Emit(1)
// reaches both subscribers in the order they connected, giving 1 and 101; the inner scope then
// ends `gone`, so Emit(2) adds only 2 and no 102.
TEST(Signal, ASubscriberHearsUntilItsSubscriptionGoesAndEitherSideMayGoFirst) {
  auto signal = std::make_unique<Signal<int>>();
  std::vector<int> heard;
  Subscription kept = signal->Connect([&](int v) { heard.push_back(v); });
  {
    Subscription gone = signal->Connect([&](int v) { heard.push_back(100 + v); });
    signal->Emit(1);
  }
  signal->Emit(2);
  // Moving hands the connection over without breaking it, so the 3 still arrives through `moved`.
  Subscription moved = std::move(kept);
  signal->Emit(3);
  EXPECT_EQ(heard, (std::vector<int>{1, 101, 2, 3}));
  // Reading `kept` after the move is deliberate: a moved-from subscription has to report inactive,
  // since the connection now belongs to `moved` alone.
  EXPECT_FALSE(kept.Active());
  signal.reset();
  moved.Cancel();  // its signal is gone: nothing to cancel, nothing to crash on
  EXPECT_FALSE(moved.Active());
}

TEST(Signal, CancellingDuringAnEmitIsHonouredAtOnceAndNewSubscribersHearTheNextOne) {
  Signal<> signal;
  std::vector<std::string> heard;
  // `second` and `late` start out unconnected and are declared before `first`, because its
  // callback captures both by reference and has to find them alive.
  Subscription second;
  Subscription late;
  Subscription first = signal.Connect([&] {
    heard.push_back("first");
    second.Cancel();
    // The guard connects `late` on the first Emit only; the second Emit finds it active and leaves
    // it in place.
    if (!late.Active()) late = signal.Connect([&] { heard.push_back("late"); });
  });
  second = signal.Connect([&] { heard.push_back("second"); });
  signal.Emit();
  // `second` was connected when this Emit began, yet it is not heard, because `first` cancelled it
  // before its turn. `late`, connected during the same Emit, is not heard either.
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
  signal.Emit();
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "first", "late"}));
}

TEST(Signal, ASubscriberMayDestroyTheSignalsOwnerWhileItIsHeard) {
  auto owner = std::make_unique<Signal<>>();
  int heard = 0;
  Subscription a = owner->Connect([&] {
    ++heard;
    // This destroys the signal inside its own Emit. Unlike a Cancel, which silences a subscriber
    // at once, losing the signal does not cut the round short: `b` is still called, so the count
    // reaches 2. Both subscriptions then outlive their signal.
    owner.reset();
  });
  Subscription b = owner->Connect([&] { ++heard; });
  owner->Emit();
  EXPECT_EQ(heard, 2) << "an Emit under way finishes with the subscribers it started with";
}

class LevelRun : public PlayRig {};

// Chart times are in samples and kRate is one second of them, so the taps fall at 1 s and 1.5 s
// and the end mark at 3 s. Both listeners connect before Play so that nothing told early in the
// pass is lost.
TEST_F(LevelRun, EveryJudgmentIsToldAndThePassEndsWithOneFinishedCarryingTheRecord) {
  ASSERT_EQ(ILevelRun::Current(), runner);
  std::vector<ComboType> grades;
  std::vector<RunResult> results;
  Subscription judged = runner->judged.Connect([&](const RunJudgment& j) {
    grades.push_back(j.grade);
    // Compares addresses: a judgment points at the run's own live record, not at a copy.
    EXPECT_EQ(j.record, &runner->Record());
  });
  Subscription finished = runner->finished.Connect([&](const RunResult& r) { results.push_back(r); });
  // Two taps nobody plays, then the end mark.
  Play({{kRate, kRate, 1}, {kRate * 3 / 2, kRate * 3 / 2, 1}, {kRate * 3, kRate * 3, 0, "1000"}}, 5);
  ASSERT_TRUE(RunUntil([&] { return !results.empty(); }, 3000)) << "the pass reaches its results";
  // Runs on after the first result so that a second `finished`, if one were sent, would show up in
  // the count below.
  Frames(60);
  EXPECT_EQ(grades, (std::vector<ComboType>{ComboType::Miss, ComboType::Miss}));
  ASSERT_EQ(results.size(), 1u);
  const RunResult& r = results[0];
  EXPECT_TRUE(r.data.IsSuccess);
  EXPECT_TRUE(r.afterInterstitial) << "a won pass";
  EXPECT_FLOAT_EQ(r.data.Progress, 1.0f);
  EXPECT_EQ(r.record.miss, 2);
  EXPECT_EQ(r.record.missTimes.size(), 2u);
  // The pass starts with three hearts and each of the two misses takes one: 3 - 2 = 1.
  EXPECT_EQ(r.record.hp, 1);
  EXPECT_EQ(r.record.perfect + r.record.great + r.record.maxCombo, 0);
  EXPECT_FALSE(runner->Playing());
}

// Quit has three outcomes here. A first pass sends no result and starts over. After an endless
// cycle a won result is sent, and the run stops if a listener marks it shown, or starts over if
// none does.
TEST_F(LevelRun, QuittingFromThePauseEndsAnEndlessPassWithWonResultsAndRestartsAnyOther) {
  struct Case {
    bool endless;
    bool resultsShown;  // whether a results screen takes the finished run
  };
  for (Case c : {Case{false, true}, Case{true, true}, Case{true, false}}) {
    SCOPED_TRACE(c.endless ? (c.resultsShown ? "after an endless cycle" : "after an endless cycle, nothing shows results")
                           : "first pass");
    std::vector<RunResult> results;
    std::vector<bool> pauses;
    Subscription finished = runner->finished.Connect([&](const RunResult& r) {
      // The result arrives as const, but `shown` can still be written: it is the listener's answer
      // to the run, and it decides whether the run stays stopped after Quit.
      r.shown = c.resultsShown;
      results.push_back(r);
    });
    Subscription paused = runner->pauseChanged.Connect([&](bool p) { pauses.push_back(p); });
    Play({{kRate / 2, kRate / 2, 1}, {kRate, kRate, 0, "1000"}}, 3);
    runner->SetIfiniteMode(c.endless);
    // Speed-up level 1 means one endless cycle is complete, which is why the result below counts
    // 1. The other case waits for the missed tap instead, so that the restart has a record to
    // clear.
    if (c.endless) ASSERT_TRUE(RunUntil([&] { return runner->SpeedUpLevel() == 1; }, 600));
    else ASSERT_TRUE(RunUntil([&] { return runner->Record().miss == 1; }, 600));
    runner->Pause();
    runner->Resume();
    // The second Pause leaves the run paused, the state Quit is called from. The list is compared
    // before Quit, so only these three calls are covered.
    runner->Pause();
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true}));
    runner->Quit();
    if (c.endless) {
      ASSERT_EQ(results.size(), 1u);
      EXPECT_TRUE(results[0].data.IsSuccess);
      EXPECT_EQ(results[0].data.IfiniteCount, 1);
      EXPECT_FALSE(results[0].afterInterstitial);
    }
    if (c.endless && c.resultsShown) {
      EXPECT_FALSE(runner->Playing());
    } else {
      if (!c.endless) {
        EXPECT_TRUE(results.empty());
      }
      EXPECT_TRUE(runner->Playing()) << "the song starts over";
      EXPECT_EQ(runner->Record().missTimes.size(), 0u);
      EXPECT_EQ(runner->LastDeathType(), RhythmItmeType::None);
    }
    // Gets the run going again for the next case, as the shown endless result leaves it stopped.
    // The subscriptions are still connected here, and end before the vectors they fill because
    // they were declared later.
    runner->RestartLevel();
  }
}

TEST_F(LevelRun, AWaitOfAPassEndsWithItAndNeverReachesTheNextPass) {
  Play({{kRate / 2, kRate / 2, 1}}, 1);
  ASSERT_TRUE(RunUntil([&] { return runner->GetIsSuccess(); }, 600)) << "the song ends";
  // The pass would stop Time1 (0.5 s) after the song's end; it is started over before that.
  runner->RestartLevel();
  // The success flag has to clear as well: the finished pass could still count as playing, so
  // Playing alone would not prove that the new one has begun.
  ASSERT_TRUE(RunUntil([&] { return runner->Playing() && !runner->GetIsSuccess(); }, 60));
  // Gives the old pass's pending stop time to strike if it had survived the restart.
  Frames(60);
  EXPECT_TRUE(runner->Playing()) << "the new pass plays on";
}

TEST_F(LevelRun, AReviveIsToldOnlyWhenOneIsGranted) {
  int revived = 0;
  Subscription s = runner->revived.Connect([&] { ++revived; });
  Play({{kRate, kRate, 1}, {kRate * 4, kRate * 4, 1}}, 6);
  runner->Revive();  // no death waits for one
  EXPECT_EQ(revived, 0);
  // With one heart left, the missed tap at 1 s is deadly and leaves a death pending, the state in
  // which Revive is granted.
  RhythmGameControllerTestAccess::Hp(*runner) = 1;
  ASSERT_TRUE(RunUntil([&] { return runner->IsDeathPending(); }, 600));
  runner->Revive();
  EXPECT_EQ(revived, 1);
  EXPECT_EQ(runner->Record().revives, 1);
  // The revive gives back a single heart, not the full set.
  EXPECT_EQ(runner->Record().hp, 1);
}

// Clock changes and the test's own marks go into one list, so the final comparison checks their
// order against each other. Listeners must accept a repeated value: "stop" comes at the death and
// again at the revive, with no "run" between.
TEST_F(LevelRun, ThePlayClockRunsFromPlayAndStopsForThePauseTheDeathsOfferTheReviveAndTheResults) {
  std::vector<std::string> clock;
  auto mark = [&](const char* step) { clock.push_back(std::string("-- ") + step); };
  Subscription ticking = runner->playClockChanged.Connect([&](bool running) { clock.push_back(running ? "run" : "stop"); });
  Subscription offer = runner->died.Connect([&](const DeathOffer& o) {
    mark("offer");
    // Written through a const reference, like `shown` on a result: the listener tells the run that
    // a revive is being offered.
    o.offered = true;
  });
  Subscription done = runner->finished.Connect([&](const RunResult&) { mark("results"); });
  RhythmGameControllerTestAccess::Hp(*runner) = 1;
  // A tap nobody plays kills; after the revive the pass runs to its end mark.
  Play({{kRate, kRate, 1}, {kRate * 4, kRate * 4, 0, "1000"}}, 6);  // no home panel: it starts at once
  runner->Pause();
  runner->Resume();
  mark("death");
  // Set while the pass is running, so that the first missed tap kills.
  RhythmGameControllerTestAccess::Hp(*runner) = 1;
  ASSERT_TRUE(RunUntil([&] { return !clock.empty() && clock.back() == "-- offer"; }, 600));
  runner->Revive();
  // Revive does not resume play by itself. The run has to become ready first, and the clock starts
  // again only with GoOnAfterRevive.
  ASSERT_TRUE(RunUntil([&] { return runner->IsReviveReady(); }, 30));
  mark("play");
  runner->GoOnAfterRevive();
  ASSERT_TRUE(RunUntil([&] { return clock.back() == "-- results"; }, 3000));
  EXPECT_EQ(clock, (std::vector<std::string>{"stop", "run", "stop", "run", "-- death", "stop", "-- offer", "stop",
                                             "-- play", "run", "stop", "-- results"}));
}

TEST_F(LevelRun, TheHomePanelsPlayAndExtraHeartAreTheRunsCommands) {
  // Has to come before Play: with the templates registered the pass gets a home panel and waits
  // for its Play button, whereas without them it starts at once.
  RegisterUITemplates(*eng);
  Play({{kRate, kRate, 1}, {kRate * 5, kRate * 5, 1}}, 7);
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  ASSERT_NE(root, nullptr);
  InternalStartPlayUIPanel* home = root->GetInternalStartUIPanel();
  ASSERT_NE(home, nullptr);
  EXPECT_FALSE(runner->Playing()) << "the pass waits for Play";
  EXPECT_FALSE(runner->TouchEnable);
  const int hearts = runner->Record().hp;
  home->PlayVideoRewards();
  EXPECT_EQ(runner->Record().hp, hearts + 1) << "the bought heart is the run's";
  // Index 1 selects the endless mode and 0 the normal one; the panel passes the choice straight on
  // to the run.
  home->PatternToggleSelect(1);
  EXPECT_TRUE(runner->IfiniteMode());
  home->PatternToggleSelect(0);
  EXPECT_FALSE(runner->IfiniteMode());
  Frames(90);
  home->guideButton->onClick.Invoke();
  home->PlayButtonClick();
  EXPECT_TRUE(runner->Playing());
  EXPECT_TRUE(runner->TouchEnable);
}

TEST_F(LevelRun, TheScreensAreMadeOnceAndTheHudStartsOverWithEveryPassAndItsHearts) {
  RegisterUITemplates(*eng);
  Play({{kRate, kRate, 1}, {kRate * 5, kRate * 5, 1}}, 7);
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  ASSERT_NE(root, nullptr);
  InternalUIController* hud = root->GetInternalUIController();
  // The panel root's parent stays put across passes, so counting its children would reveal a
  // second root made by a restart or by the next song.
  const engine::GameObject* anchor = root->gameObject()->parent();
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->tag, "UIRoot");
  EXPECT_EQ(hud->HPList.size(), 3u);
  // A leftover value, so that the reset to 0 after the restart can be seen.
  hud->comboValue = 7;
  RhythmGameControllerTestAccess::Hp(*runner) = 9;  // the restart takes the store's hearts again
  runner->RestartLevel();
  EXPECT_EQ(InternalUIRootUIPanel::Instance(), root);
  EXPECT_EQ(anchor->childCount(), 1) << "one panel root per scene";
  EXPECT_EQ(hud->comboValue, 0);
  EXPECT_EQ(hud->HPList.size(), static_cast<size_t>(runner->HP()));
  Play({{kRate, kRate, 1}, {kRate * 5, kRate * 5, 1}}, 7);  // the next song
  EXPECT_EQ(InternalUIRootUIPanel::Instance(), root);
  EXPECT_EQ(anchor->childCount(), 1);
  EXPECT_EQ(hud->HPList.size(), static_cast<size_t>(runner->HP()));
}

TEST_F(LevelRun, AFailReportCarriesTheCountersTheHudKeeps) {
  RegisterUITemplates(*eng);
  Play({{kRate, kRate, 1}, {kRate * 4, kRate * 4, 0, "1000"}}, 6);
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  ASSERT_NE(root, nullptr);
  InternalUIController* hud = root->GetInternalUIController();
  InternalStartPlayUIPanel* home = root->GetInternalStartUIPanel();
  Frames(90);
  home->guideButton->onClick.Invoke();
  home->PlayButtonClick();
  ASSERT_TRUE(RunUntil([&] { return runner->Record().miss == 1; }, 600));
  Frames(60);
  std::vector<LevelFailReport> reports;
  // The report is passed by non-const reference, so a listener can write into it. Subscribers are
  // called in the order they connected, so this late one copies the report after the earlier ones
  // have had their turn.
  Subscription heard = runner->failReported.Connect([&](LevelFailReport& r) { reports.push_back(r); });
  // The counters are copied before Restart because the HUD starts over with the new pass.
  const int missTimes = hud->missTimes;
  const int duration = hud->duration;
  const int energy = hud->energy;
  // Guards the comparison below: if these counters were still zero, a report nobody had filled in
  // could match them.
  ASSERT_EQ(missTimes, 1);
  ASSERT_GT(duration, 0);
  runner->Restart();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].missTimes, missTimes);
  EXPECT_EQ(reports[0].duration, duration);
  EXPECT_EQ(reports[0].energy, energy);
}

TEST_F(LevelRun, ACoinTappedInTheCoinShowerIsCaught) {
  RegisterUITemplates(*eng);
  // With no taps to miss, the pass is sure to be won and to reach its coin shower.
  Play({{kRate, kRate, 0, "1000"}}, 3);  // only the end mark
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  ASSERT_NE(root, nullptr);
  InternalUIController* hud = root->GetInternalUIController();
  Frames(90);
  root->GetInternalStartUIPanel()->guideButton->onClick.Invoke();
  root->GetInternalStartUIPanel()->PlayButtonClick();
  ASSERT_TRUE(RunUntil([&] { return runner->isGoldClick; }, 600)) << "the pass is won and its coins fall";
  GoldAward* shower = GoldAward::Instance();
  ASSERT_NE(shower, nullptr);
  engine::GameObject* parent = shower->goParent ? shower->goParent : shower->gameObject();
  engine::GameObject* coin = nullptr;
  // The condition also does the search: it keeps the first active coin that has fallen low enough
  // to be in view, and `!coin` ends the loop there.
  ASSERT_TRUE(RunUntil([&] {
    for (int i = 0; i < parent->childCount() && !coin; ++i)
      if (parent->GetChild(i)->activeSelf() && ScreenOf(parent->GetChild(i)->transform.position()).y < 900)
        coin = parent->GetChild(i);
    return coin != nullptr;
  }, 300)) << "a coin on screen";
  // The position is read again at the tap because the coin is moving.
  runner->ClickRayCheckGold(ScreenOf(coin->transform.position()));
  EXPECT_EQ(hud->getGold, 1);
}

TEST_F(LevelRun, TheHudShowsTheMissesAndTheReviveTheRunTellsOf) {
  RegisterUITemplates(*eng);
  Play({{kRate, kRate, 1}, {kRate * 3 / 2, kRate * 3 / 2, 8}, {kRate * 5, kRate * 5, 1}}, 7);
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  ASSERT_NE(root, nullptr);
  InternalUIController* hud = root->GetInternalUIController();
  InternalStartPlayUIPanel* home = root->GetInternalStartUIPanel();
  ASSERT_TRUE(hud && home);
  Frames(90);  // the Play button's delay
  home->guideButton->onClick.Invoke();  // the first-run guide lies over Play
  home->PlayButtonClick();
  // Counts the hearts drawn as full on the HUD rather than the run's own number, so it shows
  // whether the screen followed the run.
  auto fullHearts = [&] {
    int n = 0;
    for (engine::GameObject* heart : hud->HPList) n += InternalUIController::IsHeartFull(heart);
    return n;
  };
  ASSERT_EQ(fullHearts(), 3);
  // The tap costs one heart and the double two, so 1 + 2 = 3 misses use up all three hearts and
  // bring the death.
  ASSERT_TRUE(RunUntil([&] { return runner->IsDeathPending(); }, 600)) << "the tap and both halves of the double";
  EXPECT_EQ(fullHearts(), 0);
  EXPECT_EQ(hud->missTimes, 3);
  EXPECT_EQ(hud->missDouble, 2) << "each half of the double counts as one";
  Frames(30);
  runner->Revive();
  EXPECT_EQ(fullHearts(), 1);
  EXPECT_EQ(hud->reviveCount, 1);
}

}  // namespace
}  // namespace trilane::test
