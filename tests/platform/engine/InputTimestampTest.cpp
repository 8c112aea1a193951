#include <gtest/gtest.h>

#include "platform/engine/input/Input.h"

namespace engine {
namespace {

const Touch* Finger(const Input& input, int finger) {
  for (const Touch& t : input.touchList())
    if (t.fingerId == finger) return &t;
  return nullptr;
}

// A backend's stamp is kept; an event without one takes the stamp of the frame before the one
// that applies it (the last picture shown), also when it waits a frame behind another event of
// its finger.
TEST(InputTimestamp, TouchesKeepTheirOwnTimeOrTakeTheLastFramesStamp) {
  Input input;
  input.BeginFrame(1, 10.0);
  input.Push({0, TouchPhase::Began, {1, 1}, 10.004});
  input.Push({1, TouchPhase::Began, {2, 2}});
  input.Push({1, TouchPhase::Ended, {2, 2}});
  input.BeginFrame(2, 10.016);
  ASSERT_NE(Finger(input, 0), nullptr);
  EXPECT_DOUBLE_EQ(Finger(input, 0)->timestamp, 10.004);
  ASSERT_NE(Finger(input, 1), nullptr);
  EXPECT_DOUBLE_EQ(Finger(input, 1)->timestamp, 10.0);
  input.BeginFrame(3, 10.033);
  ASSERT_NE(Finger(input, 1), nullptr);
  EXPECT_EQ(Finger(input, 1)->phase, TouchPhase::Ended);
  EXPECT_DOUBLE_EQ(Finger(input, 1)->timestamp, 10.0) << "the release came in with the press";
}

}  // namespace
}  // namespace engine
