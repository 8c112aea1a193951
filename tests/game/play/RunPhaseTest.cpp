// The run's phase table, and the phases a real pass walks through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/RunPhase.h"
#include "tests/game/play/PlayTestRig.h"

namespace trilane::test {
namespace {

using P = RunPhase;

TEST(RunPhaseTable, AllowsTheStepsOfARunAndRefusesTheRest) {
  struct Step {
    P from, to;
  };
  // Direction matters: each pair is tested only as written. Among the steps from a phase to
  // itself, Loading and Ready may be entered again, while the refused table turns down Idle,
  // Finished and ReviveGoingOn. Pairs found in neither table are not checked here, so a new phase
  // needs its own entries.
  const Step allowed[] = {
      {P::Idle, P::Loading},           {P::Loading, P::Ready},          {P::Loading, P::Idle},
      {P::Loading, P::Loading},        {P::Ready, P::LeadIn},           {P::LeadIn, P::Playing},
      {P::LeadIn, P::Dying},           {P::Playing, P::Dying},          {P::Playing, P::Succeeded},
      {P::Dying, P::Offered},          {P::Dying, P::ReviveSettling},   {P::Offered, P::ReviveSettling},
      {P::ReviveSettling, P::ReviveGoingOn}, {P::ReviveSettling, P::ReviveReady},
      {P::ReviveGoingOn, P::ReviveReady},    {P::ReviveReady, P::Playing}, {P::ReviveReady, P::LeadIn},
      {P::Succeeded, P::LeadIn},       {P::Succeeded, P::Won},          {P::Offered, P::Finished},
      {P::Playing, P::Finished},       {P::Succeeded, P::Finished},     {P::Finished, P::Ready},
      {P::Won, P::Ready},              {P::Won, P::Loading},            {P::Offered, P::Ready},
      {P::ReviveReady, P::Loading},    {P::Ready, P::Ready},
  };
  // These include shortcuts past a needed phase, such as Playing to Offered without Dying, and
  // late events after an ending, such as Succeeded to Dying.
  const Step refused[] = {
      {P::Idle, P::Ready},             {P::Loading, P::LeadIn},         {P::Ready, P::Playing},
      {P::Ready, P::Dying},            {P::Ready, P::Finished},         {P::Playing, P::Offered},
      {P::Playing, P::Won},            {P::Playing, P::LeadIn},         {P::Dying, P::Playing},
      {P::Offered, P::Dying},          {P::Offered, P::Playing},        {P::ReviveSettling, P::Playing},
      {P::ReviveGoingOn, P::ReviveGoingOn}, {P::ReviveReady, P::Dying}, {P::Succeeded, P::Dying},
      {P::Succeeded, P::Playing},      {P::Won, P::Finished},           {P::Won, P::ReviveSettling},
      {P::Finished, P::ReviveSettling}, {P::Finished, P::Playing},      {P::Playing, P::Idle},
      {P::Won, P::Idle},               {P::Finished, P::Finished},      {P::Idle, P::Idle},
      {P::Loading, P::Won},
  };
  // EXPECT rather than ASSERT, so one run reports every wrong pair by name.
  for (const Step& s : allowed)
    EXPECT_TRUE(RunPhaseAllows(s.from, s.to)) << RunPhaseName(s.from) << " -> " << RunPhaseName(s.to);
  for (const Step& s : refused)
    EXPECT_FALSE(RunPhaseAllows(s.from, s.to)) << RunPhaseName(s.from) << " -> " << RunPhaseName(s.to);
}

class RunPhases : public PlayRig {
 protected:
  // The phases the run has been in, each once per stay, sampled at every frame's start and after
  // each command.
  void Note() {
    std::string name = RunPhaseName(runner->Phase());
    // Only the last entry is compared, so samples of LeadIn, LeadIn, Playing, LeadIn are kept as
    // LeadIn, Playing, LeadIn. A phase entered and left between two samples is not recorded.
    if (seen.empty() || seen.back() != name) seen.push_back(name);
  }
  std::vector<std::string> seen;
};

TEST_F(RunPhases, AnEndlessPassGivenUpAfterADeathEndsInItsResultsAndALateReviveIsRefused) {
  int revived = 0;
  Subscription frames = runner->frameBegins.Connect([this] { Note(); });
  // This handler and the next answer as the death panel and the results screen would, by setting a
  // flag on the message they receive.
  Subscription offer = runner->died.Connect([](const DeathOffer& o) { o.offered = true; });
  Subscription results = runner->finished.Connect([](const RunResult& r) { r.shown = true; });
  Subscription revives = runner->revived.Connect([&] { ++revived; });
  // A tap nobody plays, then the end mark: the first cycle is won, a miss in the second kills.
  Play({{kRate / 2, kRate / 2, 1}, {kRate, kRate, 0, "1000"}}, 3);
  runner->SetIfiniteMode(true);
  ASSERT_TRUE(RunUntil([&] { return runner->SpeedUpLevel() == 1; }, 600));
  // Set only now, in the second cycle: the first one has to survive the same missed tap, which it
  // does with the rig's three hearts. Hp returns a reference, so this writes into the runner's own
  // record.
  RhythmGameControllerTestAccess::Hp(*runner) = 1;
  ASSERT_TRUE(RunUntil([&] { return runner->Phase() == RunPhase::Offered; }, 600));
  // RunUntil stops as soon as the phase is reached, before another frame begins, so the phase has
  // to be noted by hand.
  Note();
  runner->Quit();  // given up on the death panel
  Note();
  EXPECT_FALSE(runner->Playing());
  EXPECT_FALSE(runner->IsDeathPending()) << "the death was answered";
  runner->Revive();  // a video that comes back after the results are up
  Note();
  EXPECT_EQ(revived, 0);
  EXPECT_FALSE(runner->IsReviveWaiting());
  // LeadIn and Playing appear twice, once for each cycle. Finished appears once although Note ran
  // after both Quit and Revive; a late revive that changed the phase would add an entry.
  EXPECT_EQ(seen, (std::vector<std::string>{"LeadIn", "Playing", "Succeeded", "LeadIn", "Playing", "Dying", "Offered",
                                            "Finished"}));
}

TEST_F(RunPhases, PlayPressedAgainDuringThePassIsRefusedAndTheSongPlaysOn) {
  // The tap lies at 8 s, and the loop below ends after about 5 s of music, so neither a miss nor
  // the end mark can interfere.
  Play({{kRate * 8, kRate * 8, 1}, {kRate * 9, kRate * 9, 0, "1000"}}, 10);
  ASSERT_TRUE(RunUntil([&] { return runner->CurSampleTime() > kRate; }, 600));
  // Starting again would mean going from Playing to LeadIn, a step the phase table refuses.
  runner->StartPass();
  EXPECT_EQ(runner->Phase(), RunPhase::Playing);
  int last = runner->CurSampleTime();
  for (int i = 0; i < 240; ++i) {  // longer than any lead-in
    Frames(1);
    // An unchanged position passes; only a step backwards, as from a restarted song, fails.
    ASSERT_GE(runner->CurSampleTime(), last) << "the music does not start over (frame " << i << ")";
    last = runner->CurSampleTime();
  }
}

}  // namespace
}  // namespace trilane::test
