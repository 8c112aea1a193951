// The save store's song rules: the song that follows a level, the free advert-song unlock, the
// bulk unlock, the star and score totals and the selections the screens offer.
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/game/data/DataTestRig.h"

namespace trilane::test {
namespace {

// One row of a small level table and its stored unlock value.
struct Song {
  // The id places a song in its group. In these tables small ids are ordinary songs, 900 to 9999
  // special ones, 10000 to 20000 activity songs, and from 20000 up they are results-screen offers,
  // so 20000 itself is in two groups.
  int32_t id = 0;
  std::string path;
  // 0 is locked and 1 unlocked; one test also stores 2, which counts as neither.
  int32_t unlock = 0;
  int32_t ad = 0;
  // Any price above 0 takes the song out of the ordinary rotation, even when it is unlocked or an
  // advert song.
  int32_t gold = 0;
  bool disable = false;
  // 1 and 2 both count as hard when a challenge song is drawn; 0 does not.
  int32_t difficultyType = 0;
  int32_t musicUnlockType = 1;
};

using Unlock = std::tuple<std::string, std::string, int32_t>;

// Builds a store over a small table and keeps every unlock the store reports in `unlocks`, so a
// test can tell a song unlocked by the call under test from one that was stored as unlocked
// beforehand.
class SongChoiceTest : public DataTest {
 protected:
  // A store over `songs` with "A" as the guide song and `current` as the current song.
  GameCacheData* Store(const std::vector<Song>& songs, const std::string& current = "A") {
    // Table rows and unlock values go in before the store is made, so that they are there when
    // InitData runs.
    for (const Song& song : songs) {
      datatable_level row;
      row.id = song.id;
      row.musicPath = song.path;
      row.ad = song.ad;
      row.gold = song.gold;
      row.disable = song.disable;
      row.difficultyType = song.difficultyType;
      row.musicUnlockType = song.musicUnlockType;
      DataCfg::datatable_levels[song.id] = row;
      // A locked song gets no key at all, the same state as a song that was never touched.
      if (song.unlock != 0) prefs->SetInt("MusicUnlock_" + song.path, song.unlock);
    }
    GameCacheData* s = MakeStore();
    s->GuideMusicName = "A";
    s->InitData();
    // The reports are attached after InitData, so `unlocks` holds only what is reported from here
    // on.
    GameCacheData::Reports reports;
    reports.Unclock_Suc = [this](const std::string& name, const std::string& cType, int32_t scene) {
      unlocks.emplace_back(name, cType, scene);
    };
    s->SetReports(reports);
    // Written straight to the preferences and not through SetPlayMusic, so a test can start from a
    // current song that is disabled or not in the table.
    prefs->SetString("PlayerPlayMusicID_", current);
    return s;
  }

  // A snapshot of every song's unlock value. Comparing one from before a call with one from after
  // it shows that no other song changed.
  std::map<std::string, int32_t> UnlockValues(GameCacheData* s) const {
    std::map<std::string, int32_t> values;
    for (const datatable_level& row : s->allMusicInfoItmes) values[row.musicPath] = s->GetMusicUnlock(row.musicPath);
    return values;
  }

  // A null row reads as "(none)", so a missing song shows up as a failed comparison and not as a
  // null access.
  static std::string PathOf(const datatable_level* row) { return row ? row->musicPath : "(none)"; }

  std::vector<Unlock> unlocks;
};

// The walk goes up the ids from the current song and stops at the first one that is unlocked or is
// a locked advert song, which it unlocks. With A current, B plainly locked and C a locked advert
// song, B is passed and C is unlocked and chosen.
TEST_F(SongChoiceTest, NextSongWalksTheOrdinaryRotation) {
  struct Case {
    const char* name;
    std::vector<Song> table;
    std::string current;
    std::string nextOrdinary;  // "NextOrdinaryMusic_"; empty: never written
    std::string expected;
    std::string unlockedForFree;  // empty: nothing is unlocked
  };
  // Unlock 1 = unlocked, 0 = locked; ad 1 = an advert song.
  const std::vector<Case> cases = {
      {"the first unlocked song after the current one follows",
       {{1, "A", 1}, {2, "B", 1}, {3, "C", 0, 1}, {4, "D", 0}}, "A", "", "B", ""},
      {"a locked advert song met first is unlocked for free",
       {{1, "A", 1}, {2, "B", 1}, {3, "C", 0, 1}, {4, "D", 0}}, "B", "", "C", "C"},
      {"locked songs of other kinds are passed over",
       {{1, "A", 1}, {2, "B", 0}, {3, "C", 0, 1}}, "A", "", "C", "C"},
      {"an advert song after an unlocked one stays locked",
       {{1, "A", 1}, {2, "B", 0}, {3, "C", 1}, {4, "D", 0, 1}}, "A", "", "C", ""},
      {"a walk that reaches the end goes back to the first song",
       {{1, "A", 1}, {2, "B", 1}, {3, "C", 0}}, "B", "", "A", ""},
      {"after the last song only a locked advert song is looked for",
       {{1, "A", 1, 1}, {2, "B", 0, 1}, {3, "C", 1}}, "C", "", "B", "B"},
      {"after the last song with no locked advert song the first song follows",
       {{1, "A", 1}, {2, "B", 0}, {3, "C", 1, 1}}, "C", "", "A", ""},
      {"gold and disabled songs are not in the rotation",
       {{1, "A", 1}, {2, "G", 1, 0, 300}, {3, "X", 0, 1, 0, true}, {4, "H", 0, 1, 300}, {5, "B", 0, 1}},
       "A", "", "B", "B"},
      {"a gold current song goes back to the last ordinary song",
       {{1, "A", 1}, {2, "B", 0}, {3, "G", 1, 0, 300}}, "G", "B", "B", ""},
      {"a gold current song with no ordinary song played yet gives the guide song",
       {{1, "A", 1}, {2, "B", 1}, {3, "G", 1, 0, 300}}, "G", "", "A", ""},
      {"a special current song goes back to the last ordinary song",
       {{1, "A", 1}, {2, "B", 1}, {3, "C", 0, 1}, {950, "S", 1}}, "S", "B", "B", ""},
      {"an activity current song with no ordinary song played yet gives the guide song",
       {{1, "A", 1}, {2, "B", 0, 1}, {12000, "E", 1}}, "E", "-1", "A", ""},
      {"a table with only the guide song, unlocked", {{1, "A", 1}}, "A", "", "A", ""},
      {"a table with only the guide song, still locked", {{1, "A", 0}}, "A", "", "A", ""},
      {"a table whose only ordinary song is a locked advert song",
       {{1, "A", 0, 1}}, "A", "", "A", "A"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    // Each case on a fresh table and preference store.
    DataCfg::Reset();
    // The name differs per case, and the call comes before Store, which writes the MusicUnlock_
    // keys. Without it, a song unlocked in one case would still be unlocked in the next.
    ReopenPrefs("data-" + std::to_string(i));
    unlocks.clear();
    // An empty entry leaves the key unwritten. The activity case stores "-1" instead and expects
    // the same result, the guide song.
    if (!c.nextOrdinary.empty()) prefs->SetString("NextOrdinaryMusic_", c.nextOrdinary);
    GameCacheData* s = Store(c.table, c.current);
    // Taken once the store is ready, so the comparison below covers only what NextMusicInfo
    // changes.
    std::map<std::string, int32_t> before = UnlockValues(s);

    s->NextMusicInfo();

    EXPECT_EQ(s->nextPlayMusicInfoItemID, c.expected);
    EXPECT_EQ(s->PlayerPlayMusicID(), c.current) << "the choice does not make the song current";
    std::map<std::string, int32_t> after = before;
    // A free unlock has to show in four places: the song's value, exactly one report, the stored
    // key and the red point. Without one, the report list stays empty and the red point stays 0.
    if (!c.unlockedForFree.empty()) {
      after[c.unlockedForFree] = 1;
      EXPECT_EQ(unlocks, (std::vector<Unlock>{{c.unlockedForFree, "WinNext", 2}}));
      EXPECT_EQ(prefs->GetInt("MusicUnlock_" + c.unlockedForFree, 0), 1);
      EXPECT_EQ(s->MusicUnlockRedPoint(), 1);
    } else {
      EXPECT_TRUE(unlocks.empty());
      EXPECT_EQ(s->MusicUnlockRedPoint(), 0);
    }
    // Compares the whole table, so an unlock of a second song would fail here even if it was not
    // reported.
    EXPECT_EQ(UnlockValues(s), after);
  }
}

TEST_F(SongChoiceTest, AFullyUnlockedRotationDrawsAnyOfItsSongs) {
  // G, X and S are unlocked too, but their price, disabled flag and special id keep them out,
  // leaving A, B and C. The current song B may be drawn again.
  GameCacheData* s = Store({{1, "A", 1}, {2, "B", 1}, {3, "C", 1}, {4, "G", 1, 0, 300}, {5, "X", 1, 0, 0, true},
                            {950, "S", 1}},
                           "B");
  std::map<std::string, int> drawn;
  for (int i = 0; i < 60; ++i) {
    s->NextMusicInfo();
    ++drawn[s->nextPlayMusicInfoItemID];
  }
  EXPECT_EQ(drawn.size(), 3u);
  // An even draw gives each song about 20 of the 60, so more than 5 leaves wide room for chance.
  for (const char* song : {"A", "B", "C"}) EXPECT_GT(drawn[song], 5) << song;
  EXPECT_TRUE(unlocks.empty());

  // The draws come from the engine's seeded source: the same seed gives the same songs.
  auto sequence = [&] {
    // Reseeding inside the lambda starts each run from the same state, whatever was drawn before
    // it, so the two calls below can run in either order.
    engineInstance->random().Reseed(42);
    std::vector<std::string> songs;
    for (int i = 0; i < 10; ++i) {
      s->NextMusicInfo();
      songs.push_back(s->nextPlayMusicInfoItemID);
    }
    return songs;
  };
  EXPECT_EQ(sequence(), sequence());
}

TEST_F(SongChoiceTest, TheChosenSongBecomesCurrentOnlyWhenThePlayerGoesOn) {
  GameCacheData* s = Store({{1, "A", 1}, {2, "B", 1}, {3, "C", 0}, {4, "H", 0, 0, 0, false, 2}});
  s->NextMusicInfo();
  // Set to a non-zero gain so that the reset to 0 below can be seen.
  s->starCrownCount = 2;
  s->SetNextMusicInfo("");
  EXPECT_EQ(s->PlayerPlayMusicID(), "B");
  EXPECT_EQ(s->LastNameID(), "A");
  EXPECT_EQ(s->starCrownCount, 0);

  // A challenge level in between: the song before it follows.
  s->SetPlayMusic("H");
  s->SetChallengeLevelMextMusic();
  s->SetNextMusicInfo("");
  EXPECT_EQ(s->PlayerPlayMusicID(), "B");
  EXPECT_EQ(s->LastNameID(), "H");

  // Nothing chosen at all: the guide song, with a word in the log.
  s->nextPlayMusicInfoItemID.clear();
  s->SetNextMusicInfo("");
  EXPECT_EQ(s->PlayerPlayMusicID(), "A");
  EXPECT_FALSE(s->isMusicDisable);
  EXPECT_TRUE(Logged("no song was chosen to follow"));
}

TEST_F(SongChoiceTest, AnUnplayableSongIsAnsweredWithTheGuideSongAndStoredOnlyByTheFallbackCall) {
  const std::vector<Song> table = {{1, "A", 1}, {2, "B", 1}, {3, "H", 1, 0, 0, false, 2}, {4, "X", 0, 0, 0, true}};
  // Dumps all preferences as one text, so a write to any key is noticed, not only one to the
  // current song's.
  auto stored = [this] {
    std::ostringstream out;
    prefs->Dump(out);
    return out.str();
  };
  struct Case {
    const char* current;  // the stored current song
    const char* answer;   // the current song as the lookups answer it
  };
  // A playable current song, one that left the table and one that was disabled.
  for (const Case& c : {Case{"B", "B"}, Case{"Gone", "A"}, Case{"X", "A"}}) {
    SCOPED_TRACE(c.current);
    GameCacheData* s = Store(table, c.current);
    const std::string before = stored();

    // "Nope" is in no row, so both lookups give the guide song. H below is hard but enabled, and
    // is answered as itself.
    EXPECT_EQ(s->MusicInfoHandle("Nope"), "A");
    EXPECT_EQ(PathOf(s->GetMusicInfo("Nope")), "A");
    EXPECT_EQ(PathOf(s->GetMusicInfo("X")), "A") << "a disabled song answers the guide song";
    EXPECT_EQ(PathOf(s->GetMusicInfo("H")), "H");
    // For "Gone" and "X" the answer is A while the stored value stays as it was; the check on
    // PlayerPlayMusicID_ below holds the two apart.
    EXPECT_EQ(s->PlayerPlayMusicID(), c.answer);
    EXPECT_EQ(PathOf(s->GetPlayMusicInfoItem()), c.answer);
    EXPECT_NE(s->GetChallengeLevel(), nullptr);  // reads the current song to leave it out

    EXPECT_EQ(stored(), before) << "no lookup writes a stored key";
    EXPECT_EQ(prefs->GetString("PlayerPlayMusicID_", ""), c.current);
    EXPECT_FALSE(s->isMusicDisable);

    // The fallback call stores the answer, and only where the stored song cannot be played.
    const bool replaced = std::string(c.current) != c.answer;
    EXPECT_EQ(s->StorePlayMusicFallback(), replaced);
    EXPECT_EQ(prefs->GetString("PlayerPlayMusicID_", ""), c.answer);
    EXPECT_EQ(s->isMusicDisable, replaced);
    if (!replaced) {
      EXPECT_EQ(stored(), before);
    }
    EXPECT_FALSE(s->StorePlayMusicFallback()) << "once stored, nothing is left to replace";
    // The next case makes a new store over the same preferences, so this one is destroyed and a
    // frame run first.
    engine::GameObject::Destroy(s->gameObject());
    engineInstance->RunFrame(1.0 / 60);
  }
}

TEST_F(SongChoiceTest, ASongThatCannotLoadGivesWayToTheNextSongOfTheRotationThatHasNotFailed) {
  // The rotation is A, B, D, E (C is disabled, G has a gold price, S is special); locks do not
  // matter: any song of the rotation can stand in.
  GameCacheData* s = Store({{1, "A", 1}, {2, "B"}, {3, "C", 0, 0, 0, true}, {4, "D"}, {5, "G", 0, 0, 200}, {6, "E"},
                            {950, "S"}});
  std::ostringstream before;
  prefs->Dump(before);
  struct Case {
    const char* failed;
    std::set<std::string> skip;
    const char* next;  // "" when none is left
  };
  // The search starts behind the failed song, passes every name in `skip` and wraps round at the
  // end. From "E" with E, A and B skipped it passes A and B and gives D. An empty answer tells the
  // caller that the whole rotation has failed.
  const Case cases[] = {
      {"A", {"A"}, "B"},
      {"B", {"A", "B"}, "D"},
      {"E", {"E"}, "A"},                       // round from the end
      {"E", {"E", "A", "B"}, "D"},
      {"S", {"S"}, "A"},                       // a song outside the rotation: from its start
      {"A", {"A", "B", "D", "E"}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(s->NextPlayableMusic(c.failed, c.skip), c.next) << c.failed;
  std::ostringstream after;
  prefs->Dump(after);
  EXPECT_EQ(after.str(), before.str()) << "a lookup writes nothing";
}

TEST_F(SongChoiceTest, BulkUnlockRunsOnlyWhileTheGuideSongIsLocked) {
  // Every song starts locked. The rows with musicUnlockType 0 are opened, the activity song E
  // among them, while the advert song C with type 2 stays locked.
  std::vector<Song> table = {{1, "A", 0, 0, 0, false, 0, 0}, {2, "B", 0, 0, 0, false, 0, 0},
                             {3, "C", 0, 1, 0, false, 0, 2}, {12000, "E", 0, 0, 0, false, 0, 0}};
  GameCacheData* s = Store(table);
  s->UnlockAllMusic();
  EXPECT_EQ(UnlockValues(s), (std::map<std::string, int32_t>{{"A", 1}, {"B", 1}, {"C", 0}, {"E", 1}}));

  // Once the guide song is unlocked nothing more is unlocked in bulk.
  s->SetMusicUnlock("B", 0);
  s->UnlockAllMusic();
  EXPECT_EQ(s->GetMusicUnlock("B"), 0);
  // The default of -1 tells a stored 0 from a missing key: locking a song again writes the 0.
  EXPECT_EQ(prefs->GetInt("MusicUnlock_B", -1), 0);
}

TEST_F(SongChoiceTest, StarCrownsAndScoresOnlyRiseAndMakeTheTotals) {
  // Bests kept from an earlier session.
  prefs->SetInt("MusicStarCrownCount_A", 3);
  prefs->SetInt("MusicStarCrownCount_B", 7);
  prefs->SetInt("MaxScore_B", 1200);
  GameCacheData* s = Store({{1, "A", 1}, {2, "B", 1}, {3, "C", 1}, {950, "S", 0}});
  std::vector<int32_t> starsReported;
  GameCacheData::Reports reports;
  reports.UserAdd_Stars = [&](int32_t n) { starsReported.push_back(n); };
  s->SetReports(reports);
  // 3 for A and 7 for B make 10, and both have at least three. Only B has a best score, so one
  // level counts as complete.
  EXPECT_EQ(s->GetSumStarNumber(), 10);
  EXPECT_EQ(s->GetThreeStarNumber(), 2);
  EXPECT_EQ(s->CompleteLevelNumber(), 1);

  // The gain is the rise over the old best, or 0 when the result is not higher: A at 3 given 5
  // gains 2, while B at 7 given 6 keeps 7 and gains 0. S is locked and still counts.
  const std::vector<std::tuple<std::string, int32_t, int32_t, int32_t>> crowns = {
      // song, result, best afterwards, starCrownCount (the gain)
      {"A", 2, 3, 0},
      {"A", 3, 3, 0},
      {"A", 5, 5, 2},
      {"C", 1, 1, 1},
      {"S", 9, 9, 9},
      {"B", 6, 7, 0},
  };
  for (const auto& [song, result, best, gain] : crowns) {
    SCOPED_TRACE(song + " " + std::to_string(result));
    // A value no gain can have, so the check below proves that the call writes starCrownCount even
    // when the gain is 0.
    s->starCrownCount = -1;
    s->SetMusicStarCrownCount(song, result);
    EXPECT_EQ(s->GetMusicStarCrownCount(song), best);
    EXPECT_EQ(prefs->GetInt("MusicStarCrownCount_" + song, 0), best);
    EXPECT_EQ(s->starCrownCount, gain);
  }
  // Only the three rises are reported; the results that gained nothing send no report.
  EXPECT_EQ(starsReported, (std::vector<int32_t>{2, 1, 9}));
  EXPECT_EQ(s->GetSumStarNumber(), 5 + 7 + 1 + 9);
  // A, B and S have three or more; C with its single one does not count.
  EXPECT_EQ(s->GetThreeStarNumber(), 3);

  // An equal score is not a new best, so it is refused just like a lower one.
  EXPECT_FALSE(s->SetMaxScore("B", 1200));
  EXPECT_FALSE(s->SetMaxScore("B", 900));
  EXPECT_TRUE(s->SetMaxScore("C", 300));
  EXPECT_EQ(s->GetMaxScore("B"), 1200);
  // C has joined B by getting its first score.
  EXPECT_EQ(s->CompleteLevelNumber(), 2);
  // The endless best is measured against itself, not against the normal best.
  s->SetEndlessPatternScore("B", 500);
  s->SetEndlessPatternScore("B", 800);
  s->SetEndlessPatternScore("B", 600);
  EXPECT_EQ(s->GetEndlessPatternScore("B"), 800);
  EXPECT_EQ(s->GetMaxScore("B"), 1200);
}

TEST_F(SongChoiceTest, AResultsOfferMovesToTheHomeScreenAfterFiveOffers) {
  // All three offers are locked, and the lowest id goes first, so R is offered before Q and Q
  // before Z.
  GameCacheData* s = Store({{1, "A", 1}, {20001, "R", 0}, {25000, "Q", 0}, {30001, "Z", 0}});
  for (int offers = 0; offers < 5; ++offers) {
    SCOPED_TRACE(offers);
    EXPECT_EQ(PathOf(s->GetSettlementMusicInfo()), "R");
    EXPECT_EQ(s->GetIntermalStartActivitesMusicInfo(), nullptr);
    // The count rises only through this call, not through the lookups above, so R is still the
    // offer on each of the five passes.
    s->SetSettlementMusicUnlockNumber("R");
  }
  EXPECT_EQ(s->GetSettlementMusicUnlockNumber("R"), 5);
  EXPECT_EQ(PathOf(s->GetSettlementMusicInfo()), "Q");
  EXPECT_EQ(PathOf(s->GetIntermalStartActivitesMusicInfo()), "R");

  // Past 30000 a song stays a results-screen offer only, however often it was offered.
  s->SetMusicUnlock("Q", 1);
  // Z now has its five offers too. With Q unlocked and R moved to the home screen, nothing is left
  // for the results screen.
  for (int offers = 0; offers < 5; ++offers) s->SetSettlementMusicUnlockNumber("Z");
  EXPECT_EQ(s->GetSettlementMusicInfo(), nullptr);
  s->SetMusicUnlock("R", 1);
  // Z is still locked and has been offered five times, yet it does not take R's place on the home
  // screen.
  EXPECT_EQ(s->GetIntermalStartActivitesMusicInfo(), nullptr);
}

TEST_F(SongChoiceTest, SelectionsOfferLockedPlayableSongsOfTheirRange) {
  // The ids sit on the edges of the groups: 900 and 9999 for special songs, 10000 and 20000 for
  // activity songs.
  GameCacheData* s = Store({{1, "A", 1},
                            {2, "B", 0},
                            {3, "G", 0, 0, 300},
                            {4, "X", 0, 0, 0, true},
                            {900, "S1", 0},
                            {901, "S2", 1},
                            {902, "S3", 0},
                            {903, "S4", 0},
                            {904, "S5", 0, 0, 0, true},
                            {9999, "S6", 0},
                            {10000, "E1", 0},
                            {15000, "E2", 0},
                            {20000, "R0", 0}});
  s->landRewards.resize(2);
  // S3 is a Music prize of the first week, which keeps it out of the special list. S4 is named on
  // a Diamond day, so its name does not count and it stays.
  s->landRewards[0].TwoDay = {2, LandRweardType::Music, 0, "", "S3", ""};
  s->landRewards[0].SevenDay = {7, LandRweardType::Diamond, 50, "", "S4", ""};
  s->landRewards[1].OneDay = {1, LandRweardType::Music, 0, "", "S6", ""};
  std::vector<std::string> special;
  for (const datatable_level& row : s->GetSpecialMusicInfos()) special.push_back(row.musicPath);
  // S2 is missing because it is unlocked and S5 because it is disabled. S6 is listed although the
  // second week has it as a Music prize.
  EXPECT_EQ(special, (std::vector<std::string>{"S1", "S4", "S6"}));

  // The activity slot also takes gold songs; the lowest id wins across the index's two halves.
  EXPECT_EQ(PathOf(s->GetActivitesMusicInfo()), "G");
  s->SetMusicUnlock("G", 1);
  EXPECT_EQ(PathOf(s->GetActivitesMusicInfo()), "E1");
  EXPECT_EQ(PathOf(s->GetIntermalStartActivitesMusicInfo()), "E1");
  s->SetMusicUnlock("E1", 1);
  s->SetMusicUnlock("E2", 1);
  // R0 reaches the home screen without a single results-screen offer, unlike the ids above 20000,
  // which need five.
  EXPECT_EQ(PathOf(s->GetIntermalStartActivitesMusicInfo()), "R0");  // 20000 is both kinds
  EXPECT_EQ(PathOf(s->GetSettlementMusicInfo()), "R0");
  s->SetMusicUnlock("R0", 1);
  EXPECT_EQ(s->GetActivitesMusicInfo(), nullptr);

  // The push offer draws among the locked, playable ordinary songs, gold ones too.
  s->SetMusicUnlock("G", 0);
  std::set<std::string> drawn;
  // With two candidates, 40 even draws practically never miss one of them.
  for (int i = 0; i < 40; ++i) drawn.insert(PathOf(s->GetRandomNotUnlockedMusic()));
  EXPECT_EQ(drawn, (std::set<std::string>{"B", "G"}));
  s->SetMusicUnlock("B", 1);
  s->SetMusicUnlock("G", 1);
  EXPECT_EQ(s->GetRandomNotUnlockedMusic(), nullptr);
}

TEST_F(SongChoiceTest, ChallengeSongIsALockedHardSongThenAnotherUnlockedOne) {
  // H2 and H3 are the only candidates at first. H1 is already unlocked, and HG, HX and HS drop out
  // for their price, disabled flag and special id.
  GameCacheData* s = Store({{1, "A", 1, 0, 0, false, 0},
                            {2, "H1", 1, 0, 0, false, 1},
                            {3, "H2", 0, 0, 0, false, 2},
                            {4, "H3", 0, 0, 0, false, 1},
                            {5, "HG", 0, 0, 300, false, 2},
                            {6, "HX", 0, 0, 0, true, 2},
                            {950, "HS", 0, 0, 0, false, 2}},
                           "H1");
  std::set<std::string> drawn;
  for (int i = 0; i < 40; ++i) drawn.insert(PathOf(s->GetChallengeLevel()));
  EXPECT_EQ(drawn, (std::set<std::string>{"H2", "H3"}));

  // All hard songs unlocked: an unlocked one other than the current song.
  s->SetMusicUnlock("H2", 1);
  s->SetMusicUnlock("H3", 2);  // neither locked nor unlocked: never a candidate
  drawn.clear();
  for (int i = 0; i < 20; ++i) drawn.insert(PathOf(s->GetChallengeLevel()));
  EXPECT_EQ(drawn, (std::set<std::string>{"H2"}));

  // Now H2 is left out as the current song and H1 is no longer unlocked, so there is no candidate:
  // the result is null with a line in the log.
  s->SetPlayMusic("H2");
  s->SetMusicUnlock("H1", 2);
  EXPECT_EQ(s->GetChallengeLevel(), nullptr);
  EXPECT_TRUE(Logged("no challenge song"));
}

TEST_F(SongChoiceTest, TodaysChallengeSongIsDrawnFromTheTableAndKeptForTheDay) {
  // H2 is the only hard song, so the draw has a single possible outcome.
  GameCacheData* s = Store({{1, "A", 1, 0, 0, false, 0}, {3, "H2", 0, 0, 0, false, 2}});
  EXPECT_EQ(s->ChallengeSongOfTheDay(), "H2");
  EXPECT_EQ(prefs->GetString("CurrentChallengeLevel_", ""), "H2");
  // The day is stored beside the song's name, year first and joined by underscores; the two keys
  // together make up the choice kept for the day.
  EXPECT_EQ(prefs->GetString("ChallengeLevelTimeUpdate_", ""), "2026_12_22");
  s->SetMusicUnlock("H2", 1);  // no longer a candidate, but still today's song
  EXPECT_EQ(s->ChallengeSongOfTheDay(), "H2");
}

TEST_F(SongChoiceTest, WithoutAnEngineRandomChoicesStillWork) {
  for (int32_t id : {1, 2, 3}) {
    datatable_level row;
    row.id = id;
    // Ids 1, 2 and 3 become "A", "B" and "C".
    row.musicPath = std::string(1, char('A' + id - 1));
    DataCfg::datatable_levels[id] = row;
  }
  // From here on there is no host, so the store is a plain local object and the unlocks are set on
  // it directly, not through stored keys as in Store.
  CloseHost();
  GameCacheData s;
  s.GuideMusicName = "A";
  s.InitData();
  for (const char* song : {"A", "B", "C"}) s.SetMusicUnlock(song, 1);
  std::set<std::string> drawn;
  // Even draws would leave out a given song about five times in a million runs, as (2/3)^30 is
  // that small.
  for (int i = 0; i < 30; ++i) {
    s.NextMusicInfo();
    drawn.insert(s.nextPlayMusicInfoItemID);
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"A", "B", "C"}));
  int warnings = 0;
  // Each matching line adds 1. The 30 draws together must warn once, not once per draw.
  for (const std::string& line : lines) warnings += line.find("no engine random source") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace trilane::test
