/*
 * Turns the level index into the display rows of the song list's pages. Each builder collects
 * pointers to the rows it wants, sorts the pointers and only then copies the rows into RowData
 * through MainRowData or SettlementRowData, so the index is not modified and need only live as
 * long as the call. What the player has done comes in through Facts, whose functions are asked
 * while the page is being built. New and Hot differ only in the label they hand to Labelled.
 */
#include "game/data/SongListPages.h"

#include <algorithm>

#include "game/data/GameCacheData.h"
#include "game/data/store/DayRule.h"
#include "game/data/store/UnlockRule.h"

namespace trilane {

namespace {

constexpr int32_t kFirstSpecial = 900;
constexpr int32_t kLastSpecial = 9999;

// Sorts pointers, so no row is copied. `key` runs for both sides of every comparison and must give
// the same answer for a row throughout the sort.
template <typename Key>
void SortBy(std::vector<const datatable_level*>& rows, Key key) {
  std::stable_sort(rows.begin(), rows.end(),
                   [&key](const datatable_level* a, const datatable_level* b) { return key(*a) < key(*b); });
}

int32_t ById(const datatable_level& row) { return row.id; }
int32_t ByNewSortId(const datatable_level& row) { return row.newSortId; }

// A missing `unlock` function counts as locked; with one present, any nonzero answer counts as
// unlocked.
bool Unlocked(const datatable_level& row, const SongListPages::Facts& facts) {
  return facts.unlock && facts.unlock(row.musicPath) != 0;
}

// Calling an empty std::function throws, so a fact that was not supplied reads as 0. A caller may
// therefore fill in only the facts its page needs.
int32_t Ask(const std::function<int32_t(const std::string&)>& fact, const std::string& key) {
  return fact ? fact(key) : 0;
}

}  // namespace

SongListPages::Facts SongListPages::Facts::Of(const GameCacheData& store) {
  Facts facts;
  // The lambdas hold a reference to the store and see later changes in it, whereas diceLongAgo is
  // worked out once here and keeps its answer for as long as these facts are kept.
  facts.unlock = [&store](const std::string& id) { return store.GetMusicUnlock(id); };
  facts.starCrowns = [&store](const std::string& id) { return store.GetMusicStarCrownCount(id); };
  facts.maxScore = [&store](const std::string& id) { return store.GetMaxScore(id); };
  facts.settlementOffers = [&store](const std::string& id) { return store.GetSettlementMusicUnlockNumber(id); };
  facts.diceLongAgo = PlayDiceData(store.SievePlayDiceNumberTime(), store.Now());
  return facts;
}

bool SongListPages::GetIsGold(int32_t musicUnlockType) {
  return musicUnlockType == static_cast<int32_t>(MusicUnlockType::GoldOrAdvertising);
}

// The price is passed on for the gold unlock type only: a row with gold 300 and another unlock
// type gives 0.
int32_t SongListPages::GetTokenNumber(int32_t musicUnlockType, int32_t gold) { return GetIsGold(musicUnlockType) ? gold : 0; }

RowData SongListPages::MainRowData(const datatable_level& row, const Facts& facts) {
  RowData data;
  data.indexId = row.id;
  data.id = row.musicPath;
  data.musicName = row.musicName;
  data.authorName = row.artName;
  data.starNumber = Ask(facts.starCrowns, row.musicPath);
  data.scoreNumber = Ask(facts.maxScore, row.musicPath);
  data.labelType = row.labelType;
  data.difficultyType = row.difficultyType;
  data.musicUnlockType = row.musicUnlockType;
  data.isGold = GetIsGold(row.musicUnlockType);
  data.tokenNumber = GetTokenNumber(row.musicUnlockType, row.gold);
  data.iconSprite = row.headSprite;
  data.ad = row.ad;
  data.initMusicItemType = static_cast<int32_t>(InitMusicItemType::Home);
  return data;
}

RowData SongListPages::SettlementRowData(const datatable_level& row, const Facts& facts) {
  // Only the row kind differs, so a change to MainRowData reaches these rows too.
  RowData data = MainRowData(row, facts);
  data.initMusicItemType = static_cast<int32_t>(InitMusicItemType::Settlement);
  return data;
}

std::vector<RowData> SongListPages::Recommended(const Index& index, const Facts& facts) {
  std::vector<const datatable_level*> ordinary, special;
  for (const auto& [group, rows] : index) {
    for (const datatable_level& row : rows) {
      // Ids above 9999 go before the split below, which would otherwise take them for special
      // songs.
      if (row.disable || row.id > kLastSpecial) continue;
      // Ordinary songs are listed whether locked or not; a locked special song is dropped. Ids 12,
      // 905, 3 and 901, with both special ones unlocked, come out as 901, 905, 3, 12.
      if (row.id < kFirstSpecial) {
        ordinary.push_back(&row);
      } else if (Unlocked(row, facts)) {
        special.push_back(&row);
      }
    }
  }
  SortBy(ordinary, ById);
  SortBy(special, ById);
  std::vector<RowData> page;
  for (const datatable_level* row : special) page.push_back(SettlementRowData(*row, facts));
  for (const datatable_level* row : ordinary) page.push_back(SettlementRowData(*row, facts));
  return page;
}

std::vector<RowData> SongListPages::Labelled(const Index& index, const Facts& facts, int32_t labelType) {
  std::vector<const datatable_level*> ordinary, special;
  for (const auto& [group, rows] : index) {
    for (const datatable_level& row : rows) {
      if (row.disable || row.labelType != labelType) continue;
      if (row.id < kFirstSpecial) {
        ordinary.push_back(&row);
      } else if (Unlocked(row, facts)) {
        special.push_back(&row);
      }
    }
  }
  // The two groups are sorted apart, so an unlocked special song with newSortId 50 still stands
  // ahead of an ordinary one with newSortId 1.
  SortBy(ordinary, ByNewSortId);
  SortBy(special, ByNewSortId);
  std::vector<RowData> page;
  for (const datatable_level* row : special) page.push_back(SettlementRowData(*row, facts));
  for (const datatable_level* row : ordinary) page.push_back(MainRowData(*row, facts));
  return page;
}

std::vector<RowData> SongListPages::New(const Index& index, const Facts& facts) {
  return Labelled(index, facts, static_cast<int32_t>(LabelType::New));
}

std::vector<RowData> SongListPages::Hot(const Index& index, const Facts& facts) {
  return Labelled(index, facts, static_cast<int32_t>(LabelType::Hot));
}

std::vector<RowData> SongListPages::Activities(const Index& index, const Facts& facts) {
  std::vector<const datatable_level*> taken;
  for (const auto& [group, rows] : index) {
    for (const datatable_level& row : rows) {
      if (row.disable) continue;
      bool take = false;
      // The label is tested before the id: a labelled song gets in by its gold alone, so id 15000
      // with a label and no gold is left out although its range would take it. For the rest, each
      // upper bound belongs to its own branch: 10000 still needs gold, 10001 is taken outright.
      if (row.labelType != 0) {
        take = row.gold != 0;
      } else if (row.id <= 10000) {
        take = row.gold != 0;
      } else if (row.id <= 20000) {
        take = true;
      } else if (row.id <= 30000) {
        take = Ask(facts.settlementOffers, row.musicPath) >= UnlockRule::kSettlementOffers;
      } else {
        take = Unlocked(row, facts) || facts.diceLongAgo;
      }
      if (take) taken.push_back(&row);
    }
  }
  SortBy(taken, ByNewSortId);
  std::vector<RowData> page;
  for (const datatable_level* row : taken) page.push_back(MainRowData(*row, facts));
  return page;
}

bool SongListPages::PlayDiceData(std::string_view storedDate, const engine::DateTime& now) {
  // "-1" stands for no date, so it is answered before any date is worked out.
  if (storedDate == "-1") return false;
  std::optional<int64_t> days = DayRule::DayIndex(storedDate, now, "SievePlayDiceNumberTime_");
  // Strictly more than 14: a difference of 14 days answers false, 15 answers true. An empty result
  // answers false as well.
  return days && *days > 14;
}

SongListPages::CrownStars SongListPages::StarShow(int32_t starNumber) {
  int n = std::clamp<int32_t>(starNumber, 0, 9);
  int tier = (n + 2) / 3;  // ceil(n / 3)
  // Zero needs its own answer, since the formula below would give badge -1 and first star -3.
  if (tier == 0) return {0, 0, 0};
  // Stars of the full crowns below this one are skipped. For 5 stars the tier is 2, first is 3 and
  // the result is {1, 3, 2}; for 3 stars the tier is 1 and the result is {0, 0, 3}.
  int first = (tier - 1) * 3;
  return {tier - 1, first, n - first};
}

}  // namespace trilane
