// The day, week and window rules of the reward features, through the feature stores on a real
// preference store: one table of (stored values, local now) -> (what the screen is told, stored
// values after). Every stored key of a case is checked afterwards: one not listed under `after`
// must hold what it held before.
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "game/data/store/EventRule.h"
#include "tests/game/data/DataTestRig.h"

namespace trilane::test {
namespace {

using Value = std::variant<int32_t, std::string>;
using Game = BoardEventsStore::Game;
using Kind = EventRule::RollKind;
using Offer = ChallengeRule::AutoOffer;

// One preference entry. The type the value holds picks the preference call: an int32_t goes
// through SetInt and GetInt, a string through SetString and GetString, so a number written in
// quotes in the table would test a different kind of entry.
struct Key {
  std::string key;
  Value value;
};

// One row of the table, filled by position, so the order of the fields is part of how every row
// below reads. A new field in the middle would shift the values of all of them.
struct Case {
  const char* name;
  // Written into an emptied preference store, so a key left out here is truly unset and the
  // feature store sees its own default for it.
  std::vector<Key> stored;
  // Used twice: the engine clock is set to it and act receives it. The push and challenge choice
  // takes no time argument, so it depends on the clock, and both must name the same moment.
  engine::DateTime now;
  // Runs the calls in order and joins their results into one string. Comparing that string with
  // the outcome checks each step and the order of the steps at once.
  std::function<std::string(GameCacheData&, const engine::DateTime&)> act;
  std::string outcome;
  // Only the keys whose value should change need to be here. An empty list claims that the calls
  // leave every stored key of the row alone.
  std::vector<Key> after;
};

// Seconds and the last field are 0, so a row can sit exactly on midnight, as At(2026, 3, 16, 0, 0)
// does, or one minute to either side of it.
engine::DateTime At(int y, int m, int d, int hour, int minute) { return {y, m, d, hour, minute, 0, 0}; }
engine::DateTime Noon(int y, int m, int d) { return At(y, m, d, 12, 0); }

// Gives for example "claimable w0 d3 streak 3". Week and day are the zero-based values as the rule
// returns them, so the first day of the second week reads "w1 d0".
std::string Login(const RewardRule::LoginDay& d) {
  return std::string(d.claimable ? "claimable" : "claimed") + " w" + std::to_string(d.week) + " d" +
         std::to_string(d.day) + " streak " + std::to_string(d.continuous);
}

// A refused claim drops its week and day, so the table says nothing about what they hold in that
// case.
std::string Claim(const RewardRule::LoginClaim& c) {
  return c.claimed ? "paid w" + std::to_string(c.day.week) + " d" + std::to_string(c.day.day) : "refused";
}

// Each word brings its own trailing space and the last one is cut off: free and advert build "free
// advert " and return "free advert". The unlimited flag shows only when an advert roll is offered
// at all.
std::string Rolls(const EventRule::Rolls& r) {
  std::string s;
  if (r.free) s += "free ";
  if (r.advert) s += r.unlimitedAdverts ? "adverts " : "advert ";
  return s.empty() ? "none" : s.substr(0, s.size() - 1);
}

// A closed panel hides its other two fields, so rows with "closed" make no claim about the count
// left or the advert flag.
std::string Gold(const AdsRule::GoldPanel& p) {
  if (!p.opens) return "closed";
  return std::string(p.advertOffered ? "advert " : "no advert ") + std::to_string(p.left) + " left";
}

std::string Name(Offer o) { return o == Offer::Challenge ? "challenge" : o == Offer::Push ? "push" : "none"; }

std::string Yes(bool b) { return b ? "yes" : "no"; }

// A chooser that hands out the given songs in turn.
std::function<std::string()> Songs(std::vector<std::string> songs) {
  // The position is shared because std::function copies its target. With a plain captured index
  // each copy would start again at the first song, and a chooser passed twice could hand out the
  // same song twice.
  auto next = std::make_shared<size_t>(0);
  // With {"B", "C"} the calls give B, C and then empty strings. An empty list gives an empty
  // string at once, which is how a row says that there is no song to choose.
  return [songs, next] { return *next < songs.size() ? songs[(*next)++] : std::string(); };
}

// The board length passed to each call of the two games. A stored position of 29 is still on the
// board, while 32 is past its end.
constexpr size_t kCells = 30;

class DayRulesTest : public DataTest {};

TEST_F(DayRulesTest, StoredValuesAndTheLocalDayGiveTheOutcomeAndTheValuesAfter) {
  // The rows run in order on one store object, but each starts from cleared preferences, so a row
  // can be added or moved without touching its neighbours as long as it sets any plain member of
  // the store it relies on.
  const std::vector<Case> cases = {
      // ---- Daily reward: every fifth result, once per multiple ----
      {"daily reward at 10 with sum 5",
       {{"PlayLevelNumber_", 10}, {"DailyRewardSumNumber", 5}},
       Noon(2026, 3, 7),
       [](GameCacheData& s, auto&) {
         // 10 is a multiple of five and the last opening was at 5, so the panel opens. Once the
         // opening is recorded the sum is 10 and the same count no longer qualifies; 14 is no
         // multiple, and 15 is the next one.
         std::string r = Yes(s.rewards().DailyRewardOpensByItself());
         s.rewards().DailyRewardOpenedByItself();
         r += " " + Yes(s.rewards().DailyRewardOpensByItself());
         s.PlayLevelNumber(14);
         r += " " + Yes(s.rewards().DailyRewardOpensByItself());
         s.PlayLevelNumber(15);
         return r + " " + Yes(s.rewards().DailyRewardOpensByItself());
       },
       "yes no no yes",
       {{"DailyRewardSumNumber", 10}, {"PlayLevelNumber_", 15}}},
      {"each result counts one more; a damaged negative count starts again from 0",
       {{"PlayLevelNumber_", -4}, {"DailyRewardSumNumber", 0}},
       Noon(2026, 3, 7),
       [](GameCacheData& s, auto&) {
         // Counting on from -4 would give -3. The expected 1 shows that a negative count is taken
         // as 0 before the result is added, and four more results then reach the first multiple of
         // five.
         s.rewards().ResultCounted();
         std::string r = std::to_string(s.PlayLevelNumber());
         for (int i = 0; i < 4; ++i) s.rewards().ResultCounted();
         return r + " " + std::to_string(s.PlayLevelNumber()) + " " + Yes(s.rewards().DailyRewardOpensByItself());
       },
       "1 5 yes",
       {{"PlayLevelNumber_", 5}}},
      {"no card flip before the first result",
       {{"PlayLevelNumber_", 0}, {"DailyRewardSumNumber", 5}},
       Noon(2026, 3, 7),
       [](GameCacheData& s, auto&) { return Yes(s.rewards().DailyRewardOpensByItself()); },
       "no",
       {}},
      {"the first card-flip prize is won by a song or 3000 gold",
       {{"FirstDailyReward_", 0}},
       Noon(2026, 3, 7),
       [](GameCacheData& s, auto&) {
         // 2999 and 3000 sit on the two sides of the limit, which is inclusive. The flag stays
         // false in both calls so that the gold amount alone decides.
         s.rewards().DailyRewardPrizeTaken(false, 2999);
         std::string r = std::to_string(s.FirstDailyReward());
         s.rewards().DailyRewardPrizeTaken(false, 3000);
         return r + " " + std::to_string(s.FirstDailyReward());
       },
       "0 1",
       {{"FirstDailyReward_", 1}}},

      // ---- Login reward ----
      {"login claimed 2026_3_7, opened twice at 03-08 00:01 and claimed",
       {{"LoginReward_", "2026_3_7"}, {"LoginRewardUnlockNumber_", 3}, {"GetContinuousLoginNumber_", 2}},
       At(2026, 3, 8, 0, 1),
       [](GameCacheData& s, auto& now) {
         // One minute past midnight is already a new day, since dates count and not hours passed.
         // Reading the day twice must give streak 3 both times: 2 + 1 is worked out for display
         // and stored only by the claim, otherwise the second reading would say 4.
         std::string first = Login(s.rewards().LoginDay(now));
         std::string second = Login(s.rewards().LoginDay(now));
         return first + "; " + second + "; " + Claim(s.rewards().ClaimLogin(now));
       },
       "claimable w0 d3 streak 3; claimable w0 d3 streak 3; paid w0 d3",
       {{"LoginReward_", "2026_3_8"}, {"LoginRewardUnlockNumber_", 4}, {"GetContinuousLoginNumber_", 3}}},
      {"login claimed 2026_3_7, opened 03-10: the streak starts again, the ladder does not",
       {{"LoginReward_", "2026_3_7"}, {"LoginRewardUnlockNumber_", 3}, {"GetContinuousLoginNumber_", 2}},
       Noon(2026, 3, 10),
       [](GameCacheData& s, auto& now) {
         // The last claim is three days back, so the streak falls to 0 while the ladder goes on:
         // unlock number 3 still pays d3 and becomes 4.
         std::string r = Login(s.rewards().LoginDay(now));
         return r + "; " + Claim(s.rewards().ClaimLogin(now));
       },
       "claimable w0 d3 streak 0; paid w0 d3",
       {{"LoginReward_", "2026_3_10"}, {"LoginRewardUnlockNumber_", 4}, {"GetContinuousLoginNumber_", 0}}},
      {"login claimed today: nothing to claim, a second claim pays nothing",
       {{"LoginReward_", "2026_3_8"}, {"LoginRewardUnlockNumber_", 4}, {"GetContinuousLoginNumber_", 3}},
       At(2026, 3, 8, 23, 59),
       [](GameCacheData& s, auto& now) {
         // At 23:59 the stored date is still today's, so the streak is shown as stored, without
         // one added. With nothing under after, the refused claim must also leave the date, ladder
         // and streak alone.
         std::string r = Login(s.rewards().LoginDay(now));
         return r + "; " + Claim(s.rewards().ClaimLogin(now));
       },
       "claimed w0 d4 streak 3; refused",
       {}},
      {"week rollover after seven claims",
       {{"LoginReward_", "2026_3_7"}, {"LoginRewardUnlockNumber_", 7}, {"LoginRewardWeek_", 0},
        {"GetContinuousLoginNumber_", 6}},
       Noon(2026, 3, 8),
       [](GameCacheData& s, auto& now) {
         // Seven unlocked days fill a week, so the reading already shows week 1, day 0. The claim
         // then stores week 1 and unlock number 1, the day just paid, while the streak runs on
         // across the weeks from 6 to 7.
         std::string r = Login(s.rewards().LoginDay(now));
         return r + "; " + Claim(s.rewards().ClaimLogin(now));
       },
       "claimable w1 d0 streak 7; paid w1 d0",
       {{"LoginReward_", "2026_3_8"}, {"LoginRewardUnlockNumber_", 1}, {"LoginRewardWeek_", 1},
        {"GetContinuousLoginNumber_", 7}}},
      {"the first claim ever leaves the streak as it is",
       {{"LoginReward_", "-1"}, {"GetContinuousLoginNumber_", 0}},
       Noon(2026, 3, 8),
       [](GameCacheData& s, auto& now) { return Claim(s.rewards().ClaimLogin(now)); },
       "paid w0 d0",
       {{"LoginReward_", "2026_3_8"}, {"LoginRewardUnlockNumber_", 1}}},
      {"the login panel opens by itself once a calendar day",
       {{"AutoLoginUIPanelTimer_", "2026_3_7"}},
       At(2026, 3, 8, 0, 1),
       [](GameCacheData& s, auto& now) {
         // Asking does not use up the day; only recording the opening stores today's date. A
         // caller that skips the record would get the panel again on the next check.
         std::string r = Yes(s.rewards().LoginOpensByItself(now));
         s.rewards().LoginOpenedByItself(now);
         return r + " " + Yes(s.rewards().LoginOpensByItself(now));
       },
       "yes no",
       {{"AutoLoginUIPanelTimer_", "2026_3_8"}}},

      // ---- Level-progress counters ----
      {"scratch cards and prizes count; a large prize starts the draws again",
       {{"GetRewardNumber_", 1}, {"LuckDrawNumber_", 3}, {"_CumulativeNumber_", 10}},
       Noon(2026, 3, 8),
       [](GameCacheData& s, auto&) {
         // The draws go from 3 to 4 with the small prize and to 0 with the large one. The
         // cumulative count is not reset with them: it stands at 12 after the three calls.
         s.rewards().NewScratchCards();
         s.rewards().ScratchPrizeTaken(false);
         std::string r = std::to_string(s.LuckDrawNumber());
         s.rewards().ScratchPrizeTaken(true);
         return r + " " + std::to_string(s.LuckDrawNumber());
       },
       "4 0",
       {{"GetRewardNumber_", 2}, {"LuckDrawNumber_", 0}, {"_CumulativeNumber_", 12}}},

      // ---- Daily challenge ----
      {"challenge panel twice on one day: the same song, counters kept",
       {{"ChallengeLevelTimeUpdate_", "2026_3_7"}, {"ChallengeLevelNumber_", 2}, {"ChallengeLevelMusicStar_", 4},
        {"ChallengeLevelRewardNumber_", 1}, {"ChallengeLevelAdPlayNumber_", 1}, {"CurrentChallengeLevel_", "A"}},
       At(2026, 3, 7, 20, 0),
       [](GameCacheData& s, auto& now) {
         // The chooser would offer B, so getting A twice proves that a song stored for today wins
         // over the chooser.
         auto choose = Songs({"B", "C"});
         std::string r = s.challenge().SongOfTheDay(now, choose).song;
         return r + " " + s.challenge().SongOfTheDay(now, choose).song;
       },
       "A A",
       {}},
      {"challenge panel on the next day: counters 0 and a new song",
       {{"ChallengeLevelTimeUpdate_", "2026_3_7"}, {"ChallengeLevelNumber_", 2}, {"ChallengeLevelMusicStar_", 4},
        {"ChallengeLevelRewardNumber_", 1}, {"ChallengeLevelAdPlayNumber_", 1}, {"CurrentChallengeLevel_", "A"}},
       At(2026, 3, 8, 0, 1),
       [](GameCacheData& s, auto& now) {
         // The second call must still give B although the chooser has C next: the first call
         // stored both the song and today's date, so the day is no longer new.
         auto choose = Songs({"B", "C"});
         std::string r = s.challenge().SongOfTheDay(now, choose).song;
         return r + " " + s.challenge().SongOfTheDay(now, choose).song;
       },
       "B B",
       {{"ChallengeLevelTimeUpdate_", "2026_3_8"}, {"ChallengeLevelNumber_", 0}, {"ChallengeLevelMusicStar_", 0},
        {"ChallengeLevelRewardNumber_", 0}, {"ChallengeLevelAdPlayNumber_", 0}, {"CurrentChallengeLevel_", "B"}}},
      {"the first challenge ever chooses a song and keeps the counters",
       {{"ChallengeLevelTimeUpdate_", "-1"}, {"ChallengeLevelNumber_", 2}, {"CurrentChallengeLevel_", "null"}},
       Noon(2026, 3, 8),
       [](GameCacheData& s, auto& now) { return s.challenge().SongOfTheDay(now, Songs({"B"})).song; },
       "B",
       {{"ChallengeLevelTimeUpdate_", "2026_3_8"}, {"CurrentChallengeLevel_", "B"}}},
      {"no song to choose: \"null\" stays, so the next opening tries again",
       {{"CurrentChallengeLevel_", "null"}},
       Noon(2026, 3, 8),
       [](GameCacheData& s, auto& now) { return "[" + s.challenge().SongOfTheDay(now, Songs({})).song + "]"; },
       "[]",
       {}},
      {"challenge results pay each tier once a day",
       {{"ChallengeLevelRewardNumber_", 1}},
       Noon(2026, 3, 8),
       [](GameCacheData& s, auto&) {
         // The rows form a half-open range. One tier is already paid, so the first result gives
         // 1-2, meaning row 1 alone, and stores 2; the later, lower result gives the empty range
         // 2-2 and does not lower the stored count.
         ChallengeRule::Tiers a = s.challenge().Result(7, 3);
         ChallengeRule::Tiers b = s.challenge().Result(4, 3);
         return std::to_string(a.firstRow) + "-" + std::to_string(a.endRow) + " " + std::to_string(b.firstRow) + "-" +
                std::to_string(b.endRow);
       },
       "1-2 2-2",
       {{"ChallengeLevelRewardNumber_", 2}}},

      // ---- Push offer and challenge alternation ----
      {"even parity, 2 push offers, challenge not done: challenge, then push, then challenge",
       {{"PushNumber_", 2}, {"PushNumberTime_", "2026_3_8"}, {"ChallengeLevelTimeUpdate_", "2026_3_8"},
        {"ChallengeLevelNumber_", 1}},
       Noon(2026, 3, 8),
       [](GameCacheData& s, auto&) {
         // This turn counter is a member of the store and not a preference, so clearing the
         // preferences does not reset it. Each row that depends on the turn has to set it first.
         s.pushChallengeLevelNumber = 0;
         std::string r = Name(s.ChoosePushOrChallenge());
         // Choosing alone does not pass the turn. Recording the challenge moves the turn to the
         // push offer and raises the challenge count from 1 to 2; recording the push moves it back
         // and raises the push count from 2 to 3.
         s.ChallengeOpenedByItself();
         r += " " + Name(s.ChoosePushOrChallenge());
         s.PushOpenedByItself();
         return r + " " + Name(s.ChoosePushOrChallenge());
       },
       "challenge push challenge",
       {{"PushNumber_", 3}, {"ChallengeLevelNumber_", 2}}},
      {"even parity with the challenge done for the day: the push offer",
       {{"PushNumber_", 2}, {"PushNumberTime_", "2026_3_8"}, {"ChallengeLevelTimeUpdate_", "2026_3_8"},
        {"ChallengeLevelNumber_", 5}},
       Noon(2026, 3, 8),
       [](GameCacheData& s, auto&) {
         // Even parity would pick the challenge, but a count of 5 uses it up for the day, so the
         // choice falls through to the push offer, which has 2 behind it.
         s.pushChallengeLevelNumber = 0;
         return Name(s.ChoosePushOrChallenge());
       },
       "push",
       {}},
      {"odd parity with the push offers full: the challenge; with both used up: nothing",
       {{"PushNumber_", 5}, {"PushNumberTime_", "2026_3_8"}, {"ChallengeLevelTimeUpdate_", "2026_3_8"},
        {"ChallengeLevelMusicStar_", 8}},
       Noon(2026, 3, 8),
       [](GameCacheData& s, auto&) {
         // The odd turn belongs to the push offer, which is full at 5, so the choice falls back to
         // the challenge. At 8 stars that is still open, and the ninth closes it.
         s.pushChallengeLevelNumber = 1;
         std::string r = Name(s.ChoosePushOrChallenge());
         s.SetChallengeLevelMusicStar(9);
         return r + " " + Name(s.ChoosePushOrChallenge());
       },
       "challenge none",
       {{"ChallengeLevelMusicStar_", 9}}},
      {"a new day renews the push counter and the challenge",
       {{"PushNumber_", 5}, {"PushNumberTime_", "2026_3_7"}, {"ChallengeLevelTimeUpdate_", "2026_3_7"},
        {"ChallengeLevelNumber_", 5}},
       At(2026, 3, 8, 0, 1),
       [](GameCacheData& s, auto&) {
         // The push count of 5 carries yesterday's date, so it is reset to 0 and the odd turn goes
         // to the push offer. The challenge keys are not listed under after: this choice must
         // leave their old count and date in place.
         s.pushChallengeLevelNumber = 1;
         return Name(s.ChoosePushOrChallenge());
       },
       "push",
       {{"PushNumber_", 0}, {"PushNumberTime_", "2026_3_8"}}},

      // ---- Rating request ----
      {"the rating request from the third result, once",
       {{"PlayLevelNumber_", 2}, {"RateUsNumber_", 0}},
       Noon(2026, 3, 8),
       [](GameCacheData& s, auto&) {
         // The two limits are separate: the count of results must reach 3, and RateShown must not
         // have run before. Raising RateUsNumber_ is what ends the requests, while the count stays
         // at 3.
         std::string r = Yes(s.ads().RateOpensByItself());
         s.PlayLevelNumber(3);
         r += " " + Yes(s.ads().RateOpensByItself());
         s.ads().RateShown();
         return r + " " + Yes(s.ads().RateOpensByItself());
       },
       "no yes no",
       {{"PlayLevelNumber_", 3}, {"RateUsNumber_", 1}}},

      // ---- Board and dice games ----
      {"dice started 2026_3_1, on 03-04: one free and one advert roll",
       {{"SievePlayDiceNumberTime_", "2026_3_1"}, {"SievePlayDiceNumber_", 5}, {"SievePlayDiceNumberFreeDay_", 2},
        {"SievePlayDiceNumberAdDay_", 2}},
       Noon(2026, 3, 4),
       [](GameCacheData& s, auto& now) {
         // The day index is the number of days since the start date, here 3. Both last-roll keys
         // hold 2, so one roll of each kind is open.
         BoardEventsStore& b = s.boardEvents();
         std::string r = Rolls(b.OpenPanel(Game::Dice, now, kCells));
         r += " " + Yes(b.TakeRoll(Game::Dice, now, kCells, Kind::Free, 4));
         // Refused because the first free roll stored day index 3. A refused roll must not move
         // the piece: 5 + 4 + 2 gives 11, not 15.
         r += " " + Yes(b.TakeRoll(Game::Dice, now, kCells, Kind::Free, 4));
         r += " " + Yes(b.TakeRoll(Game::Dice, now, kCells, Kind::Advert, 2));
         return r + " " + Rolls(b.OpenPanel(Game::Dice, now, kCells));
       },
       "free advert yes no yes none",
       {{"SievePlayDiceNumber_", 11}, {"SievePlayDiceNumberFreeDay_", 3}, {"SievePlayDiceNumberAdDay_", 3}}},
      {"a free cell grants another free roll the same day",
       {{"SievePlayDiceNumberTime_", "2026_3_1"}, {"SievePlayDiceNumber_", 5}, {"SievePlayDiceNumberFreeDay_", 3}},
       Noon(2026, 3, 4),
       [](GameCacheData& s, auto& now) {
         BoardEventsStore& b = s.boardEvents();
         // The free roll of day index 3 is already used, and landing on the free cell opens it
         // again. The roll afterwards stores 3 once more, which is why the key needs no entry
         // under after.
         b.LandedOnFree(Game::Dice);
         return Yes(b.TakeRoll(Game::Dice, now, kCells, Kind::Free, 2));
       },
       "yes",
       {{"SievePlayDiceNumber_", 7}}},
      {"dice on 03-09 (day index 8): no free roll, advert rolls unlimited",
       {{"SievePlayDiceNumberTime_", "2026_3_1"}, {"SievePlayDiceNumber_", 5}, {"SievePlayDiceNumberFreeDay_", 6},
        {"SievePlayDiceNumberAdDay_", 6}},
       Noon(2026, 3, 9),
       [](GameCacheData& s, auto& now) {
         // The last free roll was on day index 6, so an ordinary daily rule would grant one on 8.
         // The free key staying at 6 shows that the refusal comes from the late day itself. The
         // advert key stays at 6 as well, since these rolls are not limited by day.
         BoardEventsStore& b = s.boardEvents();
         std::string r = Rolls(b.OpenPanel(Game::Dice, now, kCells));
         r += " " + Yes(b.TakeRoll(Game::Dice, now, kCells, Kind::Advert, 3));
         r += " " + Yes(b.TakeRoll(Game::Dice, now, kCells, Kind::Advert, 3));
         return r + " " + Yes(b.TakeRoll(Game::Dice, now, kCells, Kind::Free, 3));
       },
       "adverts yes yes no",
       {{"SievePlayDiceNumber_", 11}}},
      {"a free cell grants its free roll at once from day index 7 on too, once; a panel opened later offers none",
       {{"SievePlayDiceNumberTime_", "2026_3_1"}, {"SievePlayDiceNumber_", 5}, {"SievePlayDiceNumberFreeDay_", 6}},
       Noon(2026, 3, 9),
       [](GameCacheData& s, auto& now) {
         BoardEventsStore& b = s.boardEvents();
         // The grant is asked for with Kind::FreeCell. A panel opened after the landing still
         // shows only adverts, so the roll has to be taken by whoever handled the landing. It
         // stores day index 8, which makes the second request fail.
         b.LandedOnFree(Game::Dice);
         std::string r = Rolls(b.OpenPanel(Game::Dice, now, kCells));
         r += " " + Yes(b.TakeRoll(Game::Dice, now, kCells, Kind::FreeCell, 2));
         r += " " + Yes(b.TakeRoll(Game::Dice, now, kCells, Kind::FreeCell, 2));
         return r + " " + Rolls(b.OpenPanel(Game::Dice, now, kCells));
       },
       "adverts yes no adverts",
       {{"SievePlayDiceNumber_", 7}, {"SievePlayDiceNumberFreeDay_", 8}}},
      {"from day index 7 on a free-roll key never used gives no free roll",
       {{"SievePlayDiceNumberTime_", "2026_3_1"}, {"SievePlayDiceNumber_", 5}, {"SievePlayDiceNumberFreeDay_", -1},
        {"SievePlayDiceNumberAdDay_", 2}},
       Noon(2026, 3, 9),
       [](GameCacheData& s, auto& now) {
         // -1 stands for a roll never taken, and would count as open on an early day. From day
         // index 7 on it must not bring back a free roll, and the piece stays on 5.
         BoardEventsStore& b = s.boardEvents();
         std::string r = Rolls(b.OpenPanel(Game::Dice, now, kCells));
         return r + " " + Yes(b.TakeRoll(Game::Dice, now, kCells, Kind::Free, 2));
       },
       "adverts no",
       {}},
      {"dice offered on 03-15 (day index 14), not on 03-16 (day index 15)",
       {{"SievePlayDiceNumberTime_", "2026_3_1"}, {"SievePlayDiceNumber_", 5}, {"MonopolyPlayDiceNumber_", 1}},
       At(2026, 3, 15, 23, 59),
       [](GameCacheData& s, auto& now) {
         BoardEventsStore& b = s.boardEvents();
         std::string r = Yes(b.OfferOnHome(Game::Dice, now, kCells));
         r += " " + Yes(b.DiceOpensByItself(now, kCells));
         // One minute later than the row's own time, on the other side of midnight. The clock is
         // left where it was, so the change from yes to no comes from the time passed in.
         engine::DateTime next = At(2026, 3, 16, 0, 0);
         r += " " + Yes(b.OfferOnHome(Game::Dice, next, kCells));
         return r + " " + Yes(b.DiceOpensByItself(next, kCells));
       },
       "yes yes no no",
       {}},
      {"the first offer starts the board game today; a walked board is not offered",
       {{"SieveNumberTime_", "-1"}, {"SieveNumber_", 29}},
       Noon(2026, 3, 4),
       [](GameCacheData& s, auto& now) {
         BoardEventsStore& b = s.boardEvents();
         // With "-1" as the start date the game has not begun, and this offer stores today as its
         // start, making today day index 0. A position of 29 is inside the 30 cells, so the offer
         // still stands.
         std::string r = Yes(b.OfferOnHome(Game::Board, now, kCells));
         r += " " + Rolls(b.OpenPanel(Game::Board, now, kCells));
         // The position is stored as 29 + 3 = 32 and not cut to the board length. Being past the
         // 30 cells is what ends both the home offer and the rolls, even though the advert roll of
         // the day was never taken.
         r += " " + Yes(b.TakeRoll(Game::Board, now, kCells, Kind::Free, 3));
         r += " " + Yes(b.OfferOnHome(Game::Board, now, kCells));
         return r + " " + Rolls(b.OpenPanel(Game::Board, now, kCells));
       },
       "yes free advert yes no none",
       {{"SieveNumberTime_", "2026_3_4"}, {"SieveNumber_", 32}, {"SieveNumberFreeDay_", 0}}},
      {"the dice panel opens by itself once a day while the dice game is the event",
       {{"MonopolyPlayDiceNumber_", 1}, {"AutoPlayDiceUIPaneTimer_", "2026_3_3"}, {"SievePlayDiceNumberTime_", "2026_3_1"}},
       Noon(2026, 3, 4),
       [](GameCacheData& s, auto& now) {
         // The game is on day index 3, so only the stored opening date matters: yesterday's allows
         // the opening, and recording it stores today's.
         BoardEventsStore& b = s.boardEvents();
         std::string r = Yes(b.DiceOpensByItself(now, kCells));
         b.DiceOpenedByItself(now);
         return r + " " + Yes(b.DiceOpensByItself(now, kCells));
       },
       "yes no",
       {{"AutoPlayDiceUIPaneTimer_", "2026_3_4"}}},
      {"the home screen offers the dice game",
       {{"MonopolyPlayDiceNumber_", 0}},
       Noon(2026, 3, 4),
       [](GameCacheData& s, auto&) { return Yes(s.boardEvents().ChooseHomeEvent() == Game::Dice); },
       "yes",
       {{"MonopolyPlayDiceNumber_", 1}}},

      // ---- Gold advert ----
      {"the sixth gold advert on one day is refused",
       {{"GoldAdNumber_", 4}, {"GoldAdUpDataTime_", "2026_3_8"}},
       At(2026, 3, 8, 9, 0),
       [](GameCacheData& s, auto& now) {
         AdsStore& a = s.ads();
         // The flag decides what happens when no advert is left: with true the panel stays closed,
         // with false it opens without the offer. Watching raises the count from 4 to 5, the limit
         // for a day, so the last call is refused and the count stays at 5.
         std::string r = Gold(a.OpenGoldPanel(now, true));
         r += ", " + Yes(a.WatchGoldAdvert());
         r += ", " + Gold(a.OpenGoldPanel(now, true));
         r += ", " + Gold(a.OpenGoldPanel(now, false));
         return r + ", " + Yes(a.WatchGoldAdvert());
       },
       "advert 1 left, yes, closed, no advert 0 left, no",
       {{"GoldAdNumber_", 5}}},
      {"the next day the gold adverts start again at 0",
       {{"GoldAdNumber_", 5}, {"GoldAdUpDataTime_", "2026_3_8"}},
       At(2026, 3, 9, 0, 1),
       [](GameCacheData& s, auto& now) { return Gold(s.ads().OpenGoldPanel(now, true)); },
       "advert 5 left",
       {{"GoldAdNumber_", 0}, {"GoldAdUpDataTime_", "2026_3_9"}}},
      {"a gold reset date that is not a date keeps the day's count",
       {{"GoldAdNumber_", 5}, {"GoldAdUpDataTime_", "soon"}},
       Noon(2026, 3, 9),
       [](GameCacheData& s, auto& now) { return Gold(s.ads().OpenGoldPanel(now, false)); },
       "no advert 0 left",
       {{"GoldAdUpDataTime_", "2026_3_9"}}},

      // ---- A clock moved backwards: no new day until it passes the stored date ----
      {"clock back: the login day stays claimed",
       {{"LoginReward_", "2026_3_10"}, {"LoginRewardUnlockNumber_", 2}},
       Noon(2026, 3, 8),
       [](GameCacheData& s, auto& now) { return Claim(s.rewards().ClaimLogin(now)); },
       "refused",
       {}},
      {"clock back: the challenge keeps its day and the gold adverts their count",
       {{"ChallengeLevelTimeUpdate_", "2026_3_10"}, {"ChallengeLevelNumber_", 5}, {"CurrentChallengeLevel_", "A"},
        {"GoldAdNumber_", 5}, {"GoldAdUpDataTime_", "2026_3_10"}, {"LevelInDailyFirstTime_", "2026_3_10"}},
       Noon(2026, 3, 8),
       [](GameCacheData& s, auto& now) {
         // All three dates lie two days ahead of the clock. A test for a merely different date
         // would reset everything here; only a later date may count as a new day.
         std::string r = s.challenge().SongOfTheDay(now, Songs({"B"})).song;
         r += " " + Gold(s.ads().OpenGoldPanel(now, true));
         return r + " " + Yes(s.rewards().ClaimDailyFirstLevel(now));
       },
       "A closed no",
       {}},
      {"clock back behind the last roll: no roll of that kind until the clock passes it",
       {{"SievePlayDiceNumberTime_", "2026_3_1"}, {"SievePlayDiceNumber_", 5}, {"SievePlayDiceNumberFreeDay_", 5},
        {"SievePlayDiceNumberAdDay_", -1}},
       Noon(2026, 3, 4),
       [](GameCacheData& s, auto& now) {
         // The last free roll is stored as day index 5, but today is only 3, so the free roll
         // stays shut. The advert key is tracked apart and holds -1, so its roll is open.
         std::string r = Rolls(s.boardEvents().OpenPanel(Game::Dice, now, kCells));
         return r + " " + Yes(s.boardEvents().TakeRoll(Game::Dice, now, kCells, Kind::Free, 3));
       },
       "advert no",
       {}},

      {"clock back before the start: no game offered, the dice panel does not open by itself",
       {{"SievePlayDiceNumberTime_", "2026_3_10"}, {"SievePlayDiceNumber_", 5}, {"MonopolyPlayDiceNumber_", 1},
        {"AutoPlayDiceUIPaneTimer_", "-1"}, {"SieveNumberTime_", "2026_3_10"}, {"SieveNumber_", 5}},
       Noon(2026, 3, 8),
       [](GameCacheData& s, auto& now) {
         // Both games start two days from now. The automatic opening has never been used, so the
         // refusal can only come from the start date.
         BoardEventsStore& b = s.boardEvents();
         std::string r = Yes(b.OfferOnHome(Game::Dice, now, kCells));
         r += " " + Yes(b.OfferOnHome(Game::Board, now, kCells));
         return r + " " + Yes(b.DiceOpensByItself(now, kCells));
       },
       "no no no",
       {}},

      {"clock back to the day before the start: no game offered, no roll",
       {{"SievePlayDiceNumberTime_", "2026_3_9"}, {"SievePlayDiceNumber_", 5}, {"MonopolyPlayDiceNumber_", 1},
        {"AutoPlayDiceUIPaneTimer_", "-1"}, {"SievePlayDiceNumberFreeDay_", -1}},
       At(2026, 3, 8, 23, 30),
       [](GameCacheData& s, auto& now) {
         // Now is 23:30 on the evening before the start, half an hour short of it. A difference in
         // whole days rounded toward zero would call this day 0 and open the game, so the day has
         // to be worked out from the calendar dates.
         BoardEventsStore& b = s.boardEvents();
         std::string r = Yes(b.OfferOnHome(Game::Dice, now, kCells));
         r += " " + Rolls(b.OpenPanel(Game::Dice, now, kCells));
         return r + " " + Yes(b.DiceOpensByItself(now, kCells));
       },
       "no none no",
       {}},

      // ---- A clock moved years ahead: one new day, not one per day passed ----
      {"years ahead: one login day, the streak at 0",
       {{"LoginReward_", "2026_3_7"}, {"LoginRewardUnlockNumber_", 2}, {"GetContinuousLoginNumber_", 4}},
       Noon(2036, 3, 8),
       [](GameCacheData& s, auto& now) {
         // The ten years passed count as one new day: the unlock number moves from 2 to 3 and no
         // further, and the claim stores the new date, so the next one is refused.
         std::string r = Claim(s.rewards().ClaimLogin(now));
         return r + "; " + Claim(s.rewards().ClaimLogin(now));
       },
       "paid w0 d2; refused",
       {{"LoginReward_", "2036_3_8"}, {"LoginRewardUnlockNumber_", 3}, {"GetContinuousLoginNumber_", 0}}},
      {"years ahead: the challenge resets once, the gold adverts once, the dice game is over",
       {{"ChallengeLevelTimeUpdate_", "2026_3_7"}, {"ChallengeLevelNumber_", 5}, {"GoldAdNumber_", 5},
        {"GoldAdUpDataTime_", "2026_3_7"}, {"SievePlayDiceNumberTime_", "2026_3_1"}},
       Noon(2036, 3, 8),
       [](GameCacheData& s, auto& now) {
         // Each check is made twice to show that the reset stores the new date. The second
         // challenge check finds nothing to do, and the second gold panel shows the same 5 left.
         std::string r = Yes(s.challenge().ResetDayIfNew(now));
         r += " " + Yes(s.challenge().ResetDayIfNew(now));
         r += " " + Gold(s.ads().OpenGoldPanel(now, true));
         r += " " + Gold(s.ads().OpenGoldPanel(now, true));
         return r + " " + Yes(s.boardEvents().OfferOnHome(Game::Dice, now, kCells));
       },
       "yes no advert 5 left advert 5 left no",
       {{"ChallengeLevelTimeUpdate_", "2036_3_8"}, {"ChallengeLevelNumber_", 0}, {"GoldAdNumber_", 0},
        {"GoldAdUpDataTime_", "2036_3_8"}}},
  };

  // One store serves all the rows while the preferences are changed underneath it, so a value kept
  // by the store from an earlier row would show up as a failure here.
  GameCacheData* store = MakeStore();
  for (const Case& c : cases) {
    // All rows share the same checks below, so the name of the row is what tells a reader which
    // one failed.
    SCOPED_TRACE(c.name);
    // Without this, keys left by the row before would pass for stored values, and rows that count
    // on an unset key would depend on their place in the table.
    prefs->DeleteAll();
    for (const Key& k : c.stored) {
      if (const int32_t* i = std::get_if<int32_t>(&k.value))
        prefs->SetInt(k.key, *i);
      else
        prefs->SetString(k.key, std::get<std::string>(k.value));
    }
    engineInstance->clock().Set(c.now);
    // EXPECT rather than ASSERT, so one failing row still has its stored values checked and the
    // rows after it still run.
    EXPECT_EQ(c.act(*store, c.now), c.outcome);

    // The list to check is everything under after plus each stored key not named there, with its
    // old value. A key that appears in neither list is not checked, so a row must name any other
    // key whose writing matters.
    std::vector<Key> expected = c.after;
    for (const Key& k : c.stored) {
      bool listed = false;
      // Where a key is in both lists the entry under after wins, and the old value is not added.
      // Adding both would demand two different values of one key.
      for (const Key& a : c.after) listed = listed || a.key == k.key;
      if (!listed) expected.push_back(k);
    }
    for (const Key& k : expected) {
      // The fallback values are ones no row expects, so a key that was removed, or written as the
      // other type and not readable as this one, cannot pass for a match.
      if (const int32_t* i = std::get_if<int32_t>(&k.value))
        EXPECT_EQ(prefs->GetInt(k.key, -999), *i) << k.key;
      else
        EXPECT_EQ(prefs->GetString(k.key, "<unset>"), std::get<std::string>(k.value)) << k.key;
    }
  }
}

// Position 0 narrows the die to 3 to 5 and any other tested position has the full 1 to 6. The last
// line has both conditions at once, and there the free cell's 1 to 3 wins over the start.
TEST(EventRule, TheDieRollsThreeToFiveFirstAndOneToThreeAfterAFreeCell) {
  EXPECT_EQ(EventRule::Range(0, false), (EventRule::RollRange{3, 5}));
  EXPECT_EQ(EventRule::Range(4, false), (EventRule::RollRange{1, 6}));
  EXPECT_EQ(EventRule::Range(0, true), (EventRule::RollRange{1, 3}));
}

// The week is held within 0 and the configured count less one. With 3 weeks the indexes are 0 to
// 2, so week 7 gives 2, and a damaged -1 gives 0 instead of a huge unsigned index.
TEST(RewardRule, PastTheLastConfiguredWeekTheLastRepeats) {
  EXPECT_EQ(RewardRule::LoginWeekIndex(0, 3), 0u);
  EXPECT_EQ(RewardRule::LoginWeekIndex(2, 3), 2u);
  EXPECT_EQ(RewardRule::LoginWeekIndex(7, 3), 2u);
  EXPECT_EQ(RewardRule::LoginWeekIndex(-1, 3), 0u);
}

}  // namespace
}  // namespace trilane::test
