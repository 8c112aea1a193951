#pragma once
// The four pages of the song list as pure functions of the level index (group -> rows in table
// order) and what the save store knows of each song. Each builder walks every group in the
// index's order and sorts what it took by one key; the sorts are stable, so rows with equal keys
// keep the index's order and a page never reshuffles between openings.
//
// Songs by id: below 900 ordinary, 900 to 9999 special (listed once unlocked, ahead of the
// ordinary ones), above 9999 activity songs (the activities page only). A disabled row is never
// listed: it cannot be played, so its row could only sell the guide song under another name.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/RowData.h"
#include "game/data/datatable_level.h"
#include "platform/engine/core/DateTime.h"

namespace trilane {

class GameCacheData;

class SongListPages {
 public:
  using Index = std::map<int32_t, std::vector<datatable_level>>;

  // What the pages read of the store, per song (by musicPath).
  struct Facts {
    std::function<int32_t(const std::string&)> unlock;            // "MusicUnlock_": 0 locked
    std::function<int32_t(const std::string&)> starCrowns;        // stored milestones, 0 to 9
    std::function<int32_t(const std::string&)> maxScore;
    std::function<int32_t(const std::string&)> settlementOffers;  // results-screen offers so far
    bool diceLongAgo = false;  // PlayDiceData(): lists the locked songs above id 30000

    // The store's answers, read at call time; the store must outlive the facts.
    static Facts Of(const GameCacheData& store);
  };

  // Page indices of the song list's tabs.
  enum class Page : int32_t { Recommended = 0, Activities = 1, Hot = 2, New = 3 };

  // Unlocked special songs (id 900 to 9999) by id, then the ordinary ones by id; all as
  // results-kind rows.
  static std::vector<RowData> Recommended(const Index& index, const Facts& facts);
  // Songs labelled New (2) or Hot (1): unlocked special ones by newSortId as results-kind rows,
  // then ordinary ones by newSortId as home-kind rows.
  static std::vector<RowData> New(const Index& index, const Facts& facts);
  static std::vector<RowData> Hot(const Index& index, const Facts& facts);
  // Gold songs, activity songs due on the home screen, results-screen songs offered five times,
  // and songs above id 30000 once unlocked or once the dice game is long unplayed; by newSortId.
  static std::vector<RowData> Activities(const Index& index, const Facts& facts);

  static RowData MainRowData(const datatable_level& row, const Facts& facts);
  static RowData SettlementRowData(const datatable_level& row, const Facts& facts);
  static bool GetIsGold(int32_t musicUnlockType);
  static int32_t GetTokenNumber(int32_t musicUnlockType, int32_t gold);

  // True when the dice game's stored date lies more than 14 whole days back; "-1" (never played)
  // or a damaged date answers false.
  static bool PlayDiceData(std::string_view storedDate, const engine::DateTime& now);

  // What a row's milestone display shows for `starNumber` (0 to 9; outside is clamped): one crown
  // badge (0, 1 or 2) and the stars [firstStar, firstStar + stars) of the nine, three a crown.
  struct CrownStars {
    int crown = 0;
    int firstStar = 0;
    int stars = 0;
    bool operator==(const CrownStars&) const = default;
  };
  static CrownStars StarShow(int32_t starNumber);

 private:
  static std::vector<RowData> Labelled(const Index& index, const Facts& facts, int32_t labelType);
};

}  // namespace trilane
