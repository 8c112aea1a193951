// The save store's pure rules: milestones from progress, the day rules and the next-song choice.
// No engine, no preference store.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "game/data/store/DayRule.h"
#include "game/data/store/MilestoneRule.h"
#include "game/data/store/UnlockRule.h"

namespace trilane {
// Readable failures for the next-song choice.
void PrintTo(const UnlockRule::Choice& c, std::ostream* out) { *out << "kind " << int(c.kind) << " index " << c.index; }
}  // namespace trilane

namespace trilane::test {
namespace {

TEST(MilestoneRule, ProgressEarnsAMilestoneAtEachThreshold) {
  const std::vector<std::pair<float, int>> cases = {
      {-1.0f, 0}, {0.0f, 0},  {0.2999f, 0}, {0.3f, 1},  {0.6499f, 1},
      {0.65f, 2}, {0.999f, 2}, {1.0f, 3},   {1.5f, 3},  {std::nanf(""), 0},
  };
  for (const auto& [progress, expected] : cases) EXPECT_EQ(MilestoneRule::AtProgress(progress), expected) << progress;
}

TEST(MilestoneRule, ARunCountsEveryPassButASongStoresAtMostTwo) {
  struct Case {
    float progress;
    bool endless;
    int passes;
    int run;
    int stored;
  };
  const std::vector<Case> cases = {
      {1.0f, false, 0, 3, 3},
      {0.65f, true, 2, 8, 8},   // died after two passes with two milestones: 8 stored
      {1.0f, true, 3, 12, 9},   // the third pass ends the run: reports 12, the song keeps 9
      {0.3f, false, 2, 7, 1},   // normal play stores its progress milestones only
      {0.0f, true, -1, 0, 0},   // a broken pass count adds nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.progress << " endless " << c.endless << " passes " << c.passes);
    EXPECT_EQ(MilestoneRule::ForRun(c.progress, c.passes), c.run);
    EXPECT_EQ(MilestoneRule::ForStore(c.progress, c.endless, c.passes), c.stored);
    EXPECT_LE(MilestoneRule::ForStore(c.progress, c.endless, c.passes), MilestoneRule::kMaxStored);
  }
}

TEST(DayRule, ADayBeginsAtLocalMidnightAndNeverWhenTheClockGoesBack) {
  struct Case {
    const char* stored;
    engine::DateTime now;
    bool newDay;
    std::optional<int64_t> days;
  };
  const std::vector<Case> cases = {
      {"-1", {2026, 12, 22, 10, 0, 0, 0}, true, std::nullopt},
      {"2026_12_22", {2026, 12, 22, 23, 59, 59, 0}, false, 0},
      {"2026_12_21", {2026, 12, 22, 0, 0, 1, 0}, true, 1},  // just past midnight
      {"2026_12_8", {2026, 12, 22, 10, 0, 0, 0}, true, 14},
      {"2026_12_31", {2027, 1, 1, 0, 0, 0, 0}, true, 1},   // across the year
      {"2026_12_25", {2026, 12, 22, 10, 0, 0, 0}, false, -2},  // clock set back (toward zero)
      {"yesterday", {2026, 12, 22, 10, 0, 0, 0}, true, std::nullopt},  // damaged: never set
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(DayRule::IsNewDay(c.stored, c.now, "k"), c.newDay);
    EXPECT_EQ(DayRule::DayIndex(c.stored, c.now, "k"), c.days);
  }
  EXPECT_EQ(DayRule::Today({2026, 3, 7, 23, 59, 0, 0}), "2026_3_7");
}

// Songs s0, s1, ... from a pattern: U unlocked, L locked, A locked advert song, a unlocked advert
// song, X neither (an unlock value other than 0 and 1).
struct Rotation {
  std::vector<std::string> names;
  std::vector<UnlockRule::RotationSong> songs;
  explicit Rotation(const std::string& pattern) {
    names.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) names.push_back("s" + std::to_string(i));
    for (size_t i = 0; i < pattern.size(); ++i) {
      char c = pattern[i];
      songs.push_back({names[i], c == 'U' || c == 'a', c == 'L' || c == 'A', c == 'A' || c == 'a'});
    }
  }
};

TEST(UnlockRule, TheNextSongIsTheFirstPlayableOrFreeAdvertSongAfterTheCurrentOne) {
  using K = UnlockRule::Kind;
  struct Case {
    const char* pattern;
    const char* current;
    UnlockRule::Choice expected;
  };
  const std::vector<Case> cases = {
      {"", "s0", {K::None, 0}},
      {"UaU", "s1", {K::DrawAny, 0}},
      {"ULU", "s0", {K::Play, 2}},           // a locked song is passed over
      {"UAU", "s0", {K::UnlockForFree, 1}},  // an advert song met first is given
      {"UUA", "s0", {K::Play, 1}},           // an unlocked song met first follows
      {"ULL", "s0", {K::Play, 0}},           // nothing after it: the rotation's first
      {"UXA", "s0", {K::UnlockForFree, 2}},  // an odd unlock value is neither
      {"UUL", "s2", {K::Play, 0}},           // the last song: only advert songs from the start
      {"LAU", "s2", {K::UnlockForFree, 1}},
      {"LUL", "gone", {K::Play, 1}},         // not in the rotation: the walk starts at the second
      {"ALU", "gone", {K::Play, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pattern << " after " << c.current);
    Rotation r(c.pattern);
    EXPECT_EQ(UnlockRule::NextSong(r.songs, c.current), c.expected);
  }
}

TEST(UnlockRule, EachScreenOffersLockedSongsOfItsOwnRange) {
  using O = UnlockRule::Offer;
  struct Case {
    int32_t id;
    int32_t gold;
    int32_t unlock;
    int32_t offers;  // times offered on the results screen
    bool special, activity, home, settlement;
  };
  const std::vector<Case> cases = {
      {899, 0, 0, 0, false, false, false, false},
      {899, 50, 0, 0, false, true, false, false},  // a gold price makes any song an activity song
      {900, 0, 0, 0, true, false, false, false},
      {9999, 0, 0, 0, true, false, false, false},
      {10000, 0, 0, 0, false, true, true, false},
      {20000, 0, 0, 0, false, true, true, true},
      {20001, 0, 0, 4, false, true, false, true},
      {20001, 0, 0, 5, false, true, true, false},  // offered five times: the home screen takes it
      {30000, 0, 0, 5, false, true, true, false},
      {30001, 0, 0, 5, false, true, false, false},
      {20001, 0, 1, 0, false, false, false, false},  // unlocked: offered nowhere
      {900, 0, 2, 0, false, false, false, false},    // an odd unlock value is not locked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " gold " << c.gold << " unlock " << c.unlock << " offers " << c.offers);
    datatable_level row;
    row.id = c.id;
    row.gold = c.gold;
    EXPECT_EQ(UnlockRule::Offers(O::Special, row, c.unlock, c.offers), c.special);
    EXPECT_EQ(UnlockRule::Offers(O::Activity, row, c.unlock, c.offers), c.activity);
    EXPECT_EQ(UnlockRule::Offers(O::HomeActivity, row, c.unlock, c.offers), c.home);
    EXPECT_EQ(UnlockRule::Offers(O::Settlement, row, c.unlock, c.offers), c.settlement);
    row.disable = true;
    for (O o : {O::Special, O::Activity, O::HomeActivity, O::Settlement})
      EXPECT_FALSE(UnlockRule::Offers(o, row, c.unlock, c.offers)) << "a disabled row is offered";
  }
}

}  // namespace
}  // namespace trilane::test
