/*
 * Checks a first-in, first-out queue that holds back a reserve: TakeOldest gives nothing unless
 * more items wait than the reserve, while TakeAll empties the queue regardless.
 */
#include "platform/pool/SpareQueue.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

namespace pool {
namespace {

std::vector<int> Waiting(const SpareQueue<int>& q) { return {q.begin(), q.end()}; }

TEST(SpareQueueTest, OldestGoesFirstAndTheReserveStaysPut) {
  struct Case {
    int reserve;
    int waiting;
    std::optional<int> taken;  // from a line of 1, 2, ... waiting
  };
  // With a reserve of 2, two waiting items yield nothing, while a third frees the oldest, 1. A
  // reserve of -1 behaves like 0 here.
  for (const Case& c : {Case{0, 0, std::nullopt}, Case{0, 1, 1}, Case{2, 2, std::nullopt}, Case{2, 3, 1},
                        Case{-1, 1, 1}}) {
    SpareQueue<int> q(c.reserve);
    for (int i = 1; i <= c.waiting; ++i) q.push(i);
    EXPECT_EQ(q.HasSpare(), c.taken.has_value()) << c.reserve << "/" << c.waiting;
    EXPECT_EQ(q.TakeOldest(), c.taken) << c.reserve << "/" << c.waiting;
    EXPECT_EQ(q.size(), static_cast<std::size_t>(c.waiting - (c.taken ? 1 : 0)));
  }
}

TEST(SpareQueueTest, PutBackErasingAndTakingAllKeepTheOrder) {
  SpareQueue<int> q;
  for (int i : {1, 2, 3, 4}) q.push(i);
  std::optional<int> first = q.TakeOldest();
  ASSERT_EQ(first, 1);
  // PutBack returns the item to the front, not the end, so 1 leads again.
  q.PutBack(*first);
  EXPECT_TRUE(q.Erase(3));
  EXPECT_FALSE(q.Erase(9));
  EXPECT_EQ(Waiting(q), (std::vector<int>{1, 2, 4}));

  q.reserve = 5;  // taking everything ignores the reserve
  std::deque<int> all = q.TakeAll();
  EXPECT_EQ(std::vector<int>(all.begin(), all.end()), (std::vector<int>{1, 2, 4}));
  EXPECT_TRUE(q.empty());
}

}  // namespace
}  // namespace pool
