// The proposed audio offset: from taps along a click (median) and from a song's hits (mean),
// offered only when the offsets agree.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/data/store/OffsetRule.h"

namespace trilane::test {
namespace {

TEST(OffsetRule, TapsAreAcceptedOnlyWhenConsistent) {
  struct Case {
    std::string name;
    std::vector<double> taps;
    int current;
    bool consistent;
    int proposed;
  };
  const std::vector<Case> cases = {
      {"steady late taps", {41, 38, 44, 40, 39, 42, 43, 37, 40, 41}, 0, true, 41},
      {"steady early taps add to the offset in use", {-22, -18, -20, -21, -19, -20, -23, -17}, 30, true, 10},
      // One stray tap neither moves the median nor widens the 10..90 spread past the limit.
      {"one stray tap", {10, 12, 11, 9, 10, 11, 12, 10, 9, 250}, 0, true, 11},
      {"scattered taps", {-40, 35, -10, 60, 0, -55, 20, 45, -25, 5}, 0, false, 3},
      {"just over the spread", {0, 0, 0, 0, 0, 32, 32, 32, 32, 32}, 0, false, 16},
      {"too few taps", {20, 21, 19, 20, 20, 21, 19}, 0, false, 20},
      {"not numbers are left out", {20, 21, NAN, 19, 20, INFINITY, 20, 21, 19, 20}, 0, true, 20},
      {"clamped to the offset's range", {200, 201, 199, 200, 200, 201, 199, 200}, 900, true, 1000},
      {"no taps keep the offset in use", {}, 15, false, 15},
  };
  for (const Case& c : cases) {
    const OffsetRule::Proposal p = OffsetRule::FromTaps(c.taps, c.current);
    EXPECT_EQ(p.consistent, c.consistent) << c.name << " spread " << p.spreadMs;
    EXPECT_EQ(p.offsetMs, c.proposed) << c.name;
  }
}

TEST(OffsetRule, ASongOffersItsMeanWhenConsistentAndWorthCorrecting) {
  std::vector<double> late(20, 12.0), onTime(20, 1.0), scattered, few(10, 12.0);
  for (int i = 0; i < 20; ++i) {
    late[i] += (i % 5) - 2;  // 10..14
    scattered.push_back(i % 2 ? 40.0 : -30.0);
  }
  struct Case {
    std::string name;
    const std::vector<double>& hits;
    bool consistent;
    int proposed;
  };
  const std::vector<Case> cases = {
      {"steadily late", late, true, -8},
      {"on time: nothing to correct", onTime, false, -19},
      {"scattered", scattered, false, -15},
      {"too few hits", few, false, -8},
  };
  for (const Case& c : cases) {
    const OffsetRule::Proposal p = OffsetRule::FromHits(c.hits, -20);
    EXPECT_EQ(p.consistent, c.consistent) << c.name << " spread " << p.spreadMs;
    EXPECT_EQ(p.offsetMs, c.proposed) << c.name;
  }
  // The mean, not the median: one late hit in twenty moves it.
  std::vector<double> skewed(20, 10.0);
  skewed.back() = 110.0;
  EXPECT_DOUBLE_EQ(OffsetRule::FromHits(skewed, 0).measuredMs, 15.0);
}

}  // namespace
}  // namespace trilane::test
