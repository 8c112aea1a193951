/*
 * Checks the dates start-up stores as month/day/year text without leading zeros: a parsed date
 * comes back at midnight, and text that is incomplete, has extra characters or names no real day
 * gives no value.
 */
#include "game/startup/DeviceDate.h"

#include <gtest/gtest.h>

namespace trilane {
namespace {

TEST(DeviceDate, ShortDateRoundTripAndBadText) {
  engine::DateTime t{2026, 3, 7, 23, 59, 1, 0};
  EXPECT_EQ(DeviceDate::ShortDate(t), "3/7/2026");
  auto back = DeviceDate::Parse("3/7/2026");
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, (engine::DateTime{2026, 3, 7, 0, 0, 0, 0}));
  for (const char* bad : {"", "2026_3_7", "13/1/2026", "2/30/2026", "1/2", "a/b/c", "1/2/2026x"})
    EXPECT_FALSE(DeviceDate::Parse(bad)) << bad;
}

TEST(DeviceDate, DaysSinceCountsCalendarDays) {
  struct Case {
    engine::DateTime now;
    engine::DateTime stored;
    int days;
  };
  // The difference is cut towards zero: one hour before the stored midnight gives 0, and 25 hours
  // before it gives -1, not -2.
  const Case cases[] = {
      {{2026, 12, 22, 10, 0, 0, 0}, {2026, 12, 22, 0, 0, 0, 0}, 0},
      {{2026, 12, 23, 0, 1, 0, 0}, {2026, 12, 22, 0, 0, 0, 0}, 1},  // one minute after midnight
      {{2027, 1, 1, 12, 0, 0, 0}, {2026, 12, 22, 0, 0, 0, 0}, 10},
      {{2026, 12, 21, 23, 0, 0, 0}, {2026, 12, 22, 0, 0, 0, 0}, 0},  // clock set back: truncates to 0
      {{2026, 12, 20, 23, 0, 0, 0}, {2026, 12, 22, 0, 0, 0, 0}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(DeviceDate::DaysSince(c.now, c.stored), c.days) << c.now.ToIso();
}

}  // namespace
}  // namespace trilane
