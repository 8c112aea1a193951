// The song list's four pages and a row's milestone display, as pure functions of level rows and
// stored facts. No engine, no preference store.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/data/SongListPages.h"

namespace trilane::test {
namespace {

// The defaults describe a plain song: enabled, unlabelled, free, in group 1 and with unlock type
// 2. A test therefore names just the fields its rule depends on. Designated initializers must
// follow the order of these members, so moving a field breaks the calls that name several.
struct Song {
  int32_t id;
  int32_t label = 0;
  int32_t sort = 0;
  int32_t gold = 0;
  bool disable = false;
  int32_t group = 1;
  int32_t unlockType = 2;
};

// A level index from rows given in table order, and facts from per-song maps; songs are named
// "s<id>", or "s<id>b" for a second row of one id.
struct Table {
  // Keyed by group. The tests lean on two orders here: ascending group keys, then the order of Add
  // calls within a group.
  SongListPages::Index index;
  // Keyed by the song's musicPath, such as "s901", not by its numeric id. A song without an entry
  // reads as 0 in Facts, so a test lists just the songs that differ from that.
  std::map<std::string, int32_t> unlocked, offers, stars, scores;
  bool diceLongAgo = false;

  // Returns the table itself so that rows can be chained. The order of the calls becomes the table
  // order that the stable-sort tests compare against.
  Table& Add(const Song& s, const std::string& suffix = "") {
    datatable_level row;
    row.id = s.id;
    row.group = s.group;
    row.musicPath = "s" + std::to_string(s.id) + suffix;
    row.musicName = "Song " + row.musicPath;
    row.artName = "Artist " + row.musicPath;
    row.headSprite = "icon_" + row.musicPath;
    row.labelType = s.label;
    row.newSortId = s.sort;
    row.gold = s.gold;
    row.disable = s.disable;
    row.musicUnlockType = s.unlockType;
    row.ad = 1;
    index[s.group].push_back(row);
    return *this;
  }
  // The lookups hold references to this table's maps, while diceLongAgo is copied. The result must
  // not outlive the table, and a later change to unlocked shows through it but a later change to
  // diceLongAgo does not.
  SongListPages::Facts Facts() const {
    SongListPages::Facts f;
    auto from = [](const std::map<std::string, int32_t>& m) {
      return [&m](const std::string& id) {
        auto it = m.find(id);
        // A missing song means 0: locked, not yet offered, no milestones and no score.
        return it == m.end() ? 0 : it->second;
      };
    };
    f.unlock = from(unlocked);
    f.settlementOffers = from(offers);
    f.starCrowns = from(stars);
    f.maxScore = from(scores);
    f.diceLongAgo = diceLongAgo;
    return f;
  }
};

// Keeps the page's order, so a single comparison checks both which songs are listed and where they
// stand.
std::vector<std::string> Ids(const std::vector<RowData>& page) {
  std::vector<std::string> ids;
  for (const RowData& r : page) ids.push_back(r.id);
  return ids;
}

std::vector<int32_t> Kinds(const std::vector<RowData>& page) {
  std::vector<int32_t> kinds;
  for (const RowData& r : page) kinds.push_back(r.initMusicItemType);
  return kinds;
}

using Strings = std::vector<std::string>;

// Special songs (here 901, 902 and 9999) need an unlock and form the first block; ordinary ones
// follow without needing one. That is why s9999 stands before s3. Locked 903 and disabled 4 drop
// out, and 10000 and 10001 stay out even though they are unlocked.
TEST(SongListPages, RecommendedListsUnlockedSpecialSongsByIdAheadOfOrdinaryOnesAndNoActivitySong) {
  Table t;
  // Groups are walked in key order, rows in table order; the sort is by id.
  t.Add({.id = 5, .group = 2}).Add({.id = 902, .group = 2}).Add({.id = 10001, .group = 3});
  t.Add({.id = 3, .group = 1}).Add({.id = 901, .group = 1}).Add({.id = 903, .group = 1});
  t.Add({.id = 9999, .group = 1}).Add({.id = 899, .group = 1}).Add({.id = 4, .disable = true});
  t.Add({.id = 20001, .group = 4}).Add({.id = 10000, .group = 3});
  t.unlocked = {{"s902", 1}, {"s901", 1}, {"s9999", 1}, {"s10001", 1}, {"s10000", 1}};

  std::vector<RowData> page = SongListPages::Recommended(t.index, t.Facts());
  EXPECT_EQ(Ids(page), (Strings{"s901", "s902", "s9999", "s3", "s5", "s899"}));
  for (int32_t kind : Kinds(page)) EXPECT_EQ(kind, int32_t(InitMusicItemType::Settlement));
}

// The unlocked special block comes first and newSortId orders the songs inside a block. So s901
// with key 50 still precedes s2 with key 10. Label 2 feeds New and label 1 feeds Hot; locked 902
// and disabled 5 are left out despite their low keys.
TEST(SongListPages, NewAndHotTakeTheirLabelSpecialSongsOnceUnlockedAndSortStablyByNewSortId) {
  Table t;
  t.Add({.id = 1, .label = 2, .sort = 30}).Add({.id = 2, .label = 2, .sort = 10});
  t.Add({.id = 3, .label = 1, .sort = 10}).Add({.id = 4, .label = 2, .sort = 10, .group = 2});
  t.Add({.id = 901, .label = 2, .sort = 50}).Add({.id = 902, .label = 2, .sort = 5});
  t.Add({.id = 903, .label = 1, .sort = 1}).Add({.id = 5, .label = 2, .sort = 1, .disable = true});
  t.Add({.id = 10002, .label = 2, .sort = 2});  // activity songs with a label join when unlocked
  t.unlocked = {{"s901", 1}, {"s903", 1}, {"s10002", 1}};

  std::vector<RowData> fresh = SongListPages::New(t.index, t.Facts());
  // s2 and s4 share key 10: table order (group 1 before group 2) holds.
  EXPECT_EQ(Ids(fresh), (Strings{"s10002", "s901", "s2", "s4", "s1"}));
  // The kind marks the block a row came from: 1 for the two unlocked special songs, 0 for the
  // ordinary ones.
  EXPECT_EQ(Kinds(fresh), (std::vector<int32_t>{1, 1, 0, 0, 0}));

  std::vector<RowData> hot = SongListPages::Hot(t.index, t.Facts());
  EXPECT_EQ(Ids(hot), (Strings{"s903", "s3"}));

  // Without unlocks the whole first block goes, while the ordinary songs keep their places.
  t.unlocked.clear();
  EXPECT_EQ(Ids(SongListPages::New(t.index, t.Facts())), (Strings{"s2", "s4", "s1"}));
}

// The ids run down from 40 to 1, so a tie broken by id would show. Forty rows matter because
// common std::sort implementations use insertion sort on short ranges, which keeps ties in order
// by luck; a longer range exposes an unstable sort.
TEST(SongListPages, EqualSortKeysKeepTableOrderWhateverTheirNumber) {
  Table t;
  for (int i = 1; i <= 40; ++i) t.Add({.id = 41 - i, .label = 2, .sort = 7});
  Strings expected;
  for (int i = 1; i <= 40; ++i) expected.push_back("s" + std::to_string(41 - i));
  EXPECT_EQ(Ids(SongListPages::New(t.index, t.Facts())), expected);
}

// Below 900 a gold price decides, whatever the label or unlock. Ids 10001 and 20000 are listed
// while locked; 20001 to 30000 wait for five offers; from 30001 an unlock or a long-past dice date
// is needed, and nine offers do not help. A disabled row is refused in each range tried.
TEST(SongListPages, ActivitiesTakeEachIdRangeByItsOwnRule) {
  struct Case {
    const char* what;
    Song song;
    int32_t unlocked = 0;
    int32_t offers = 0;
    bool diceLongAgo = false;
    bool listed;
  };
  const std::vector<Case> cases = {
      {"labelled gold song", {.id = 7, .label = 1, .gold = 3000}, 0, 0, false, true},
      {"labelled song without gold", {.id = 8, .label = 1}, 1, 0, false, false},
      {"ordinary gold song", {.id = 9, .gold = 100}, 0, 0, false, true},
      {"ordinary song", {.id = 10}, 1, 0, false, false},
      {"locked special song", {.id = 901}, 0, 0, false, false},
      {"id 10000 without gold", {.id = 10000}, 1, 0, false, false},
      {"home activity song", {.id = 10001}, 0, 0, false, true},
      {"id 20000", {.id = 20000}, 0, 0, false, true},
      {"results song offered four times", {.id = 20001}, 0, 4, false, false},
      {"results song offered five times", {.id = 20001}, 0, 5, false, true},
      {"id 30000 offered five times", {.id = 30000}, 0, 6, false, true},
      {"dice song locked, dice recent", {.id = 30001}, 0, 9, false, false},
      {"dice song unlocked", {.id = 30001}, 1, 0, false, true},
      {"dice song locked, dice long ago", {.id = 30002}, 0, 0, true, true},
      {"disabled gold song", {.id = 11, .gold = 100, .disable = true}, 0, 0, false, false},
      {"disabled home activity song", {.id = 10003, .disable = true}, 0, 0, false, false},
      {"disabled dice song", {.id = 30003, .disable = true}, 1, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table t;
    t.Add(c.song);
    std::string id = "s" + std::to_string(c.song.id);
    // Writing a 0 here equals leaving the entry out, because Facts returns 0 for both.
    t.unlocked[id] = c.unlocked;
    t.offers[id] = c.offers;
    t.diceLongAgo = c.diceLongAgo;
    std::vector<RowData> page = SongListPages::Activities(t.index, t.Facts());
    EXPECT_EQ(page.size(), c.listed ? 1u : 0u);
    // EXPECT_EQ does not stop the test, so an unexpectedly empty page must not be indexed.
    if (!page.empty()) {
      EXPECT_EQ(page[0].initMusicItemType, int32_t(InitMusicItemType::Home));
    }
  }
}

// Gold songs and activity songs share one ordering here instead of forming blocks: s7 with key 20
// lands between activity songs. s10002 and s10003 tie on key 10, and group 3 is walked before
// group 4.
TEST(SongListPages, ActivitiesSortByNewSortIdAcrossGroups) {
  Table t;
  t.Add({.id = 10001, .sort = 30, .group = 3}).Add({.id = 10002, .sort = 10, .group = 3});
  t.Add({.id = 7, .label = 1, .sort = 20, .gold = 5, .group = 1}).Add({.id = 10003, .sort = 10, .group = 4});
  EXPECT_EQ(Ids(SongListPages::Activities(t.index, t.Facts())), (Strings{"s10002", "s10003", "s7", "s10001"}));
}

// The limit is strict: from the 8th to the 22nd is 14 days and gives false, from the 7th is 15 and
// gives true. An unset or unreadable date counts as not long ago, so it does not open the locked
// dice songs.
TEST(SongListPages, TheDiceDateListsLockedDiceSongsOnlyWhenMoreThanFourteenDaysOld) {
  const engine::DateTime now{2026, 12, 22, 10, 0, 0, 0};
  struct Case {
    const char* stored;
    bool longAgo;
  };
  const std::vector<Case> cases = {
      {"-1", false}, {"2026_12_9", false} /* 13 days */, {"2026_12_8", false} /* 14 */,
      {"2026_12_7", true} /* 15 */, {"2025_1_1", true}, {"not_a_date", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SongListPages::PlayDiceData(c.stored, now), c.longAgo) << c.stored;
}

// The two rows have the same gold and differ in unlock type, so the price can be seen to follow
// the type: type 3 yields 3000, type 1 yields 0 although its row says 3000.
TEST(SongListPages, ARowCarriesItsSongAndOnlyAGoldOrVideoSongHasAPrice) {
  Table t;
  t.Add({.id = 7, .label = 1, .sort = 70, .gold = 3000, .unlockType = 3});
  t.Add({.id = 8, .label = 1, .sort = 80, .gold = 3000, .unlockType = 1});  // gold set, not type 3
  t.stars = {{"s7", 4}};
  t.scores = {{"s7", 1234}};
  std::vector<RowData> page = SongListPages::Hot(t.index, t.Facts());
  // Both rows are indexed below, so a wrong size has to end the test here.
  ASSERT_EQ(page.size(), 2u);
  const RowData& r = page[0];
  EXPECT_EQ(r.indexId, 7);
  EXPECT_EQ(r.id, "s7");
  EXPECT_EQ(r.musicName, "Song s7");
  EXPECT_EQ(r.authorName, "Artist s7");
  EXPECT_EQ(r.iconSprite, "icon_s7");
  EXPECT_EQ(r.starNumber, 4);
  EXPECT_EQ(r.scoreNumber, 1234);
  EXPECT_EQ(r.labelType, 1);
  EXPECT_EQ(r.ad, 1);
  EXPECT_TRUE(r.isGold);
  EXPECT_EQ(r.tokenNumber, 3000);
  EXPECT_FALSE(page[1].isGold);
  EXPECT_EQ(page[1].tokenNumber, 0);
}

// The last two numbers add up to the clamped count: 4 is 3 + 1 and 9 is 6 + 3. A full tier stays
// in its own tier, so 6 shows crown 1 with three stars and not crown 2 with none. Counts outside 0
// to 9 behave like the nearer end.
TEST(SongListPages, AMilestoneCountShowsOneCrownAndTheStarsWithinItsTier) {
  struct Case {
    int32_t n;
    SongListPages::CrownStars shown;
  };
  const std::vector<Case> cases = {
      {0, {0, 0, 0}}, {1, {0, 0, 1}}, {3, {0, 0, 3}}, {4, {1, 3, 1}}, {6, {1, 3, 3}}, {9, {2, 6, 3}},
      {-2, {0, 0, 0}}, {12, {2, 6, 3}},  // damaged counts are clamped
  };
  for (const Case& c : cases) {
    SongListPages::CrownStars got = SongListPages::StarShow(c.n);
    EXPECT_EQ(got, c.shown) << c.n << ": crown " << got.crown << " stars " << got.firstStar << "+" << got.stars;
  }
}

}  // namespace
}  // namespace trilane::test
