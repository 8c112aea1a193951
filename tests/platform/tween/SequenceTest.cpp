/*
 * Runs sequences of tween steps on the fixture's engine, a few frames at a time, and compares the
 * values they write and the order of the lines their callbacks log. The tests place steps end to
 * end, side by side or at a set time, then loop, kill, nest or refuse them. Steps and callbacks
 * write to one shared log, so its order is the order in which things ran; some tests clear it
 * before checking a later stretch.
 */
#include <gtest/gtest.h>

#include "tests/platform/tween/TweenFixture.h"

namespace tween {
namespace {

using engine::GameObject;
using engine::Vector3;

// Step keeps a reference to `value`, so the variable must live as long as the tween can still run.
struct TweenSequences : TweenFixture {
  // A linear step that logs its start and completion under `name`.
  Tween Step(const std::string& name, float& value, float to, double seconds) {
    // The start is read through the getter when the step begins, not when it is made; this lets
    // two steps on one variable chain.
    return tweens.To([&value] { return value; }, [&value](float v) { value = v; }, to, seconds)
        .SetEase(Ease::Linear)
        .OnStart([this, name] { log.push_back(name + " start"); })
        .OnComplete([this, name] { log.push_back(name + " done"); });
  }
  std::function<void()> Note(const std::string& text) {
    return [this, text] { log.push_back(text); };
  }
};

TEST_F(TweenSequences, StepsRunInTimelineOrderAndChainFromWhereThePreviousEnded) {
  float x = 0, scale = 1;
  TweenSequence seq = tweens.NewSequence();
  // a fills 0 to 0.2 s and b 0.2 to 0.4. s joins b at 0.2 and is shorter, so it adds no length.
  // The interval ends at 0.5, where the callback sits.
  seq.Append(Step("a", x, 1, 0.2))
      .Append(Step("b", x, 3, 0.2))
      .Join(Step("s", scale, 2, 0.1))
      .AppendInterval(0.1)
      .AppendCallback(Note("callback"))
      .InsertCallback(0.05, Note("early"));
  seq.OnComplete(Note("sequence done"));
  EXPECT_DOUBLE_EQ(seq.length(), 0.5);

  engine.RunFrame(0.15);
  EXPECT_FLOAT_EQ(x, 0.75f);
  engine.RunFrame(0.15);  // a ends inside this frame; b starts from 1, where a left x
  // At 0.3 s b is halfway, 1 + (3 - 1) * 0.5 = 2, and s has just reached its end.
  EXPECT_FLOAT_EQ(x, 2);
  EXPECT_FLOAT_EQ(scale, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "early", "a done", "b start", "s start", "s done"}));
  log.clear();
  engine.RunFrame(0.15);
  engine.RunFrame(0.15);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(log, (std::vector<std::string>{"b done", "callback", "sequence done"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequences, OneFrameOverTheWholeTimelineStillRunsEveryStepInOrder) {
  float x = 0;
  TweenSequence seq = tweens.NewSequence();
  // The timeline is 0.2 s long, so the 2 s frame must cross every boundary itself. "between"
  // shares the instant 0.1 s with the end of a and the start of b, and has to run between them.
  seq.Append(Step("a", x, 1, 0.1)).AppendCallback(Note("between")).Append(Step("b", x, 5, 0.1));
  seq.OnComplete(Note("sequence done")).SetUpdate(engine::TimeMode::Unscaled);
  engine.RunFrame(2.0);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "a done", "between", "b start", "b done", "sequence done"}));
}

TEST_F(TweenSequences, RestartLoopsReplayTheStepsFromTheirStartPoses) {
  float x = 0;
  TweenSequence seq = tweens.NewSequence();
  seq.Append(Step("a", x, 2, 0.2)).AppendCallback(Note("end of loop"));
  seq.SetLoops(2, LoopType::Restart);
  seq.OnComplete(Note("sequence done"));
  Frames(1);
  EXPECT_FLOAT_EQ(x, 1);
  Frames(1);  // the first loop ends, the second starts over from the start value read at first
  EXPECT_EQ(x, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "a done", "end of loop"}));
  Frames(1);
  EXPECT_FLOAT_EQ(x, 1);
  Frames(2);
  EXPECT_EQ(x, 2);
  // OnStart ran in the first loop only, while OnComplete and the callback ran again in the second.
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "a done", "end of loop", "a done", "end of loop",
                                           "sequence done"}));
}

TEST_F(TweenSequences, YoyoLoopsPlayBackwardsWithoutCallbacks) {
  float x = 0;
  TweenSequence seq = tweens.NewSequence();
  seq.Append(Step("a", x, 1, 0.2)).Append(Step("b", x, 3, 0.2)).InsertCallback(0.3, Note("at 0.3"));
  seq.SetLoops(2, LoopType::Yoyo);
  seq.OnComplete(Note("sequence done"));
  Frames(4);
  EXPECT_EQ(x, 3);
  log.clear();
  Frames(1);
  // 0.5 s mirrors to 0.3 s on the way back, so b is halfway between 1 and 3. Two frames later 0.7
  // s mirrors to 0.1 s, halfway through a.
  EXPECT_FLOAT_EQ(x, 2);
  Frames(2);
  EXPECT_FLOAT_EQ(x, 0.5f);
  Frames(1);
  EXPECT_EQ(x, 0);
  // The way back logs neither "at 0.3" nor the completion of a step, only the end of the whole
  // sequence.
  EXPECT_EQ(log, (std::vector<std::string>{"sequence done"}));
}

TEST_F(TweenSequences, KillingTheSequenceOrAStepFromACallback) {
  float x = 0, y = 0;
  TweenSequence seq = tweens.NewSequence();
  // Held in its own handle so that a's update can still kill it once it is inside the sequence. x
  // reaches 0.5 in the first frame, 0.1 s before b is due.
  Tween stepB = Step("b", y, 1, 0.2);
  seq.Append(Step("a", x, 1, 0.2).OnUpdate([&] {
       if (x >= 0.5f) stepB.Kill(false);  // a later step, before it began
     }))
      .Append(stepB)
      .AppendCallback(Note("last"));
  seq.OnComplete(Note("sequence done"));
  Frames(6);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 0);  // b never ran; the rest of the timeline did
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "a done", "last", "sequence done"}));
  log.clear();

  // The sequence kills itself in a step's OnComplete: nothing after that point runs.
  TweenSequence self = tweens.NewSequence();
  Tween first = Step("c", x, 5, 0.1);
  // This replaces the OnComplete that Step set, so it has to log "c done" itself.
  first.OnComplete([&] {
    log.push_back("c done");
    self.Kill(false);
  });
  self.Append(first).Append(Step("d", y, 5, 0.1));
  self.OnComplete(Note("never"));
  // d is due at 0.1 s, inside this same frame, so the kill must take effect at once and not at the
  // next frame.
  engine.RunFrame(0.3);  // one frame covering both steps
  Frames(3);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"c start", "c done"}));
  EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenSequences, AStepOnADestroyedObjectIsDroppedAndTheRestGoesOn) {
  GameObject* coin = GameObject::Create("Coin", nullptr);
  float y = 0;
  TweenSequence seq = tweens.NewSequence();
  // y runs beside the move but lasts longer, so "arrived" waits for 0.4 s, the end of y, whether
  // or not the move survives.
  seq.Append(tweens.Move(coin->transform, {0, 0, 1}, 0.2))
      .Join(Step("y", y, 1, 0.4))
      .AppendCallback(Note("arrived"));
  Frames(1);
  GameObject::Destroy(coin);
  Frames(5);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"y start", "y done", "arrived"}));
  // Killing by object also reaches steps inside sequences.
  GameObject* box = GameObject::Create("Box", nullptr);
  TweenSequence other = tweens.NewSequence();
  other.Append(tweens.LocalMove(box->transform, {1, 0, 0}, 1));
  // The one tween counted is the step inside `other`. It is killed before any frame has run, so
  // the box never leaves its place.
  EXPECT_EQ(tweens.Kill(box, false), 1);
  Frames(3);
  EXPECT_EQ(box->transform.localPosition, Vector3::zero());
}

TEST_F(TweenSequences, NestedSequencesAndRefusedSteps) {
  // With echo off the warnings still reach the fixture's listener, which the counts below rely on.
  engine::Log::SetEcho(false);
  float x = 0, y = 0;
  TweenSequence inner = tweens.NewSequence();
  inner.Append(Step("i1", x, 1, 0.1)).Append(Step("i2", x, 2, 0.1));
  TweenSequence outer = tweens.NewSequence();
  // 0.1 of interval, 0.2 for inner and 0.1 for o make 0.4 s.
  outer.AppendInterval(0.1).Append(inner).Append(Step("o", y, 1, 0.1));
  EXPECT_DOUBLE_EQ(outer.length(), 0.4);

  const size_t warned = warnings.size();
  outer.Append(outer);  // itself
  inner.Append(outer);  // its own parent; also, inner is nested and closed
  Tween running = tweens.FromTo(0, 1, 1, [](float) {});
  Frames(1);
  TweenSequence late = tweens.NewSequence();
  late.Append(running);  // already begun
  // One warning for each of the three refused steps, and the refusals leave outer's length as it
  // was.
  EXPECT_EQ(warnings.size(), warned + 3);
  EXPECT_DOUBLE_EQ(outer.length(), 0.4);

  Frames(4);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"i1 start", "i1 done", "i2 start", "i2 done", "o start", "o done"}));
  outer.Append(Step("too late", y, 9, 0.1));  // a finished sequence: warned, nothing else
  EXPECT_EQ(warnings.size(), warned + 4);
  engine::Log::SetEcho(true);
}

}  // namespace
}  // namespace tween
