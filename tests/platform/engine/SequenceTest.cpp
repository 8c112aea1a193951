/*
 * Checks when the steps of a sequence run, by advancing the engine in frames of 0.1 s and looking
 * at what the steps have recorded. The fixture loads a scene and puts one behaviour on an object;
 * the tests start sequences on it whose actions write to the test's locals, then run frames and
 * compare. Those actions hold references, so the frames that run them must come before the test
 * body returns.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"

namespace engine {
namespace {

struct Host : Behaviour {};

struct Sequences : ::testing::Test {
  Sequences() : engine(EngineConfig{}) {
    engine.scenes().Register("Boot", 0, nullptr);
    engine.scenes().LoadScene("Boot");
    host = GameObject::Create("Host", nullptr)->AddComponent<Host>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(0.1);
  }
  Engine engine;
  Host* host;
};

TEST_F(Sequences, ScaledWaitFreezesAtTimeScaleZeroWhileUnscaledRuns) {
  int scaled = 0, unscaled = 0;
  host->StartSequence(TimeMode::Scaled, {Step::Wait(0.25), Step::Do([&] { ++scaled; })});
  host->StartSequence(TimeMode::Unscaled, {Step::Wait(0.25), Step::Do([&] { ++unscaled; })});
  // At scale 0 the scaled wait gains nothing in ten frames, while the unscaled one passes 0.25 s
  // on the third.
  Time::SetTimeScale(0);
  Frames(10);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(unscaled, 1);
  Time::SetTimeScale(1);
  Frames(2);
  EXPECT_EQ(scaled, 0);
  Frames(1);
  EXPECT_EQ(scaled, 1);  // 0.3 s of scaled time have passed
}

TEST_F(Sequences, StopsWithItsObjectAndDoesNotResume) {
  int fired = 0;
  host->StartSequence(TimeMode::Scaled, {Step::Wait(0.35), Step::Do([&] { ++fired; })});
  // This uses 0.2 s of the 0.35 s wait. The five frames switched off and the five after it last
  // 0.5 s each, so a sequence that ran on or resumed would have fired.
  Frames(2);
  host->gameObject()->SetActive(false);
  Frames(5);
  host->gameObject()->SetActive(true);
  Frames(5);
  EXPECT_EQ(fired, 0);
  // A switched-off behaviour cannot start one either.
  host->SetEnabled(false);
  EXPECT_EQ(host->StartSequence(TimeMode::Scaled, {Step::Do([&] { ++fired; })}), 0);
  EXPECT_EQ(fired, 0);
}

TEST_F(Sequences, StepsRunInOrderWithFramesAndEndOfFrame) {
  std::vector<std::string> log;
  // The first action runs inside StartSequence, before any frame.
  host->StartSequence(TimeMode::Scaled, {Step::Do([&] { log.push_back("now"); }), Step::EndOfFrame(),
                                         Step::Do([&] { log.push_back("end"); }), Step::NextFrame(),
                                         Step::Do([&] { log.push_back("next"); })});
  EXPECT_EQ(log, (std::vector<std::string>{"now"}));
  engine.BeginFrame(0.1);
  EXPECT_EQ(log.size(), 1u);
  engine.EndFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"now", "end"}));
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"now", "end", "next"}));
}

TEST_F(Sequences, FrameWaitsNeverPassOnTheFrameTheyAreReached) {
  std::vector<std::string> log;
  host->StartSequence(TimeMode::Scaled, {Step::NextFrame(), Step::Do([&] { log.push_back("first"); }),
                                         Step::WaitUntil([] { return true; }), Step::WaitFrames(2),
                                         Step::Do([&] { log.push_back("third"); })});
  EXPECT_TRUE(log.empty());  // not at the start
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  Frames(1);
  EXPECT_EQ(log.size(), 1u);  // reached after an action: counted from the next frame
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
}

TEST_F(Sequences, RepeatingRunsEveryPeriod) {
  int ticks = 0;
  // The period is two frames long, so ten frames tick on 2, 4, 6, 8 and 10; losing a frame at each
  // restart would leave three ticks.
  SequenceId id = host->StartRepeating(TimeMode::Scaled, {Step::Wait(0.2), Step::Do([&] { ++ticks; })});
  Frames(10);  // 1.0 s
  EXPECT_EQ(ticks, 5);
  host->StopSequence(id);
  Frames(10);
  EXPECT_EQ(ticks, 5);
}

}  // namespace
}  // namespace engine
