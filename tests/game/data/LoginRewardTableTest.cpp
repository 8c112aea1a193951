// The login weeks as the panel pays them: every day that cannot be paid as written is paid as the
// table's smallest gold day, with one error line naming the week and the day.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/data/LoginRewardTable.h"
#include "tests/support/LogCapture.h"

namespace trilane {
namespace {

LandReward Gold(int id, int amount, std::string head = "login/coins_few") {
  return {id, LandRweardType::Diamond, amount, "", "", std::move(head)};
}
LandReward Song(int id, std::string song) { return {id, LandRweardType::Music, 0, "", std::move(song), "login/song"}; }
LandReward Role(int id, std::string role) { return {id, LandRweardType::Role, 0, std::move(role), "", "login/role"}; }

// A sound week: gold 500 to 1000 around a song on day 2 and a role on day 4.
LoginBonus Week() {
  return {Gold(1, 600), Song(2, "Known"), Gold(3, 700), Role(4, "7"), Gold(5, 800), Gold(6, 900),
          Gold(7, 1000, "login/coins_chest")};
}

bool SongKnown(const std::string& id) { return id == "Known"; }
bool RoleKnown(const std::string& id) { return id == "7"; }

struct Damage {
  const char* what;
  int day;                  // 0 to 6
  LandReward written;       // what the content gives for that day
  const char* logPiece;     // a piece of the one error line
};

TEST(LoginRewardTable, ADayThatCannotBePaidIsPaidAsTheSmallestGoldDayWithOneLine) {
  const std::vector<Damage> cases = {
      {"missing from its week", 2, LandReward{}, "ThreeDay is missing or gives nothing"},
      {"an unknown song", 1, Song(2, "Gone"), "names the song \"Gone\""},
      {"an unknown role", 3, Role(4, "99"), "names the role \"99\""},
      {"gold of no amount", 4, Gold(5, 0), "gives gold of no amount (0)"},
      {"a kind the ladder does not pay", 5, {6, LandRweardType::DiamondAndMusic, 50, "", "Known", ""}, "prize kind"},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::LogCapture log;
    std::vector<LoginBonus> weeks = {Week(), Week()};
    *LoginRewardTable::Day(weeks[1], c.day) = c.written;
    EXPECT_EQ(LoginRewardTable::Check(weeks, SongKnown, RoleKnown), 1);
    const LandReward& paid = *LoginRewardTable::Day(weeks[1], c.day);
    EXPECT_EQ(paid.landRweardType, LandRweardType::Diamond);
    EXPECT_EQ(paid.diamondNumber, 600);  // the smallest sound gold day of the table
    EXPECT_EQ(paid.head, "login/coins_few");
    EXPECT_EQ(paid.id, c.day + 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, {"landRewards week 2", c.logPiece, "pays 600 gold instead"}), 1);
    // Nothing else moved.
    for (int d = 0; d < 7; ++d)
      if (d != c.day) {
        EXPECT_EQ(LoginRewardTable::Day(weeks[1], d)->landRweardType, LoginRewardTable::Day(weeks[0], d)->landRweardType);
      }
  }
}

TEST(LoginRewardTable, ASoundTableIsLeftAsWrittenAndAMisnumberedDayIsShownByItsPlace) {
  test_support::LogCapture log;
  std::vector<LoginBonus> weeks = {Week()};
  weeks[0].FiveDay.id = 9;
  EXPECT_EQ(LoginRewardTable::Check(weeks, SongKnown, RoleKnown), 0);
  EXPECT_EQ(weeks[0].FiveDay.id, 5);
  EXPECT_EQ(weeks[0].FiveDay.diamondNumber, 800);
  EXPECT_EQ(weeks[0].TwoDay.musicName, "Known");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "FiveDay is numbered 9; shown as day 5"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "landRewards"), 0);
}

TEST(LoginRewardTable, NoWeekOrNoGoldDayStillGivesAWeekOfGold) {
  test_support::LogCapture log;
  std::vector<LoginBonus> none;
  EXPECT_EQ(LoginRewardTable::Check(none, SongKnown, RoleKnown), 0);
  ASSERT_EQ(none.size(), 1u);
  for (int d = 0; d < 7; ++d) {
    EXPECT_EQ(LoginRewardTable::Day(none[0], d)->diamondNumber, LoginRewardTable::kFallbackGold);
    EXPECT_EQ(LoginRewardTable::Day(none[0], d)->id, d + 1);
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "landRewards has no week"), 1);

  // A week of songs the tables do not know: each day falls back to the built-in gold.
  std::vector<LoginBonus> songs(1);
  for (int d = 0; d < 7; ++d) *LoginRewardTable::Day(songs[0], d) = Song(d + 1, "Gone");
  EXPECT_EQ(LoginRewardTable::Check(songs, SongKnown, RoleKnown), 7);
  EXPECT_EQ(songs[0].SevenDay.diamondNumber, LoginRewardTable::kFallbackGold);
  EXPECT_EQ(songs[0].SevenDay.head, LoginRewardTable::kFallbackGoldPicture);
  EXPECT_EQ(LoginRewardTable::Day(songs[0], 7), nullptr);
}

}  // namespace
}  // namespace trilane
