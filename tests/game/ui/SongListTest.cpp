// The song list panel and its rows over a small level table: opening, the red point, recycled
// rows, unlocking by gold and by video, favourites and starting a song from its row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/data/GameCacheData.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/home/CellViewRow.h"
#include "game/ui/home/GoldUIPanel.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/home/MultipleCellTypes.h"
#include "game/ui/home/NewMusicListUIPanel.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/scroller/ListScroller.h"
#include "tests/game/ui/UITestRig.h"
#include "tests/game/StandInRun.h"

namespace trilane::test {
namespace {

// Each test fills a store with five level rows, builds the root panel over it and takes the song
// list from that root. A test then opens the list, finds a row by its song path, presses the row's
// buttons or calls its handlers, and checks three places: the store, the active state of the
// panels and the commands gathered in the run. The table and the unlock state have to be in place
// before the list is opened, because opening is what fills the rows and settles the red point.
// Tests that need fresh rows close the list and open it again.
struct Song {
  int32_t id;
  const char* path;
  int32_t unlockType;
  int32_t gold = 0;
  int32_t ad = 0;
  int32_t label = 0;
};

class SongListPanel : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    cache_ = MakeStore();
    for (const Song& s : std::vector<Song>{{1, "Free", 0},
                                           {2, "Video", 2, 0, 1, 1},
                                           {3, "Priced", 3, 3000, 1, 1},
                                           {4, "Plain", 2, 0, 0, 2},
                                           {10001, "Event", 2, 0, 1}}) {
      datatable_level row;
      row.id = s.id;
      // The four small ids land in group 1, while 10001 lands in group 3, which is why "Event" is
      // missing from the first page and turns up on page 1.
      row.group = s.id < 900 ? 1 : 3;
      row.musicPath = s.path;
      row.musicName = std::string("Song ") + s.path;
      row.artName = "Artist";
      row.musicUnlockType = s.unlockType;
      row.gold = s.gold;
      row.ad = s.ad;
      row.labelType = s.label;
      row.newSortId = s.id;
      cache_->musicInfoDic[row.group].push_back(row);
      // The row is stored twice, under its group and in the flat list. The home screen tests pass
      // the first flat entry, "Free", so the order of the table above matters.
      cache_->allMusicInfoItmes.push_back(row);
    }
    root_ = MakeRoot();
    ASSERT_NE(root_, nullptr);
    list_ = root_->GetNewMusicListUIPanel();
    // A fatal failure in SetUp keeps the test body from running, so the tests use list_ without
    // checking it again.
    ASSERT_NE(list_, nullptr);
  }
  void Open() {
    list_->Show();
    Frames(2, 1.0 / 60);
  }
  // The shown row of song `path`.
  CellViewRow* RowOf(const std::string& path) {
    // An inactive row is passed over even when its musicID matches, so a pooled row out of use is
    // not mistaken for one on screen.
    for (CellViewRow* row : list_->multipleCellTypes->Rows())
      if (row->gameObject()->activeInHierarchy() && row->musicID == path) return row;
    return nullptr;
  }
  // Null counts as off. Only the object's own flag is read, so a button whose parent is hidden
  // still counts as on.
  static bool On(engine::Button* b) { return b && b->gameObject()->activeSelf(); }
  static bool On(engine::GameObject* o) { return o && o->activeSelf(); }

  GameCacheData* cache_ = nullptr;
  InternalUIRootUIPanel* root_ = nullptr;
  NewMusicListUIPanel* list_ = nullptr;
  // Built anew with the fixture for each test, so the commands compared below come from that test
  // alone.
  test_support::StandInRun run_;
};

TEST_F(SongListPanel, OpensOnTheRecommendedPageWithItsRowsTaggedAndAFreeSongUnlockedByShowingIt) {
  Open();
  // Page 2 is selected before closing, so the index 0 seen after reopening shows that opening
  // resets the page instead of keeping the last one.
  list_->UIToggleRootDataUpdate(2);
  list_->HideButtonClick(true);
  Open();
  EXPECT_EQ(list_->UIToggleIndex(), 0);
  std::vector<std::string> shown;
  for (const RowData& r : list_->multipleCellTypes->shownPage()) shown.push_back(r.id);
  EXPECT_EQ(shown, (std::vector<std::string>{"Free", "Video", "Priced", "Plain"}));
  CellViewRow* free = RowOf("Free");
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(free->gameObject()->tag, "MusicLevelItem");
  // Nothing in the fixture unlocks "Free", so the 1 read here can only come from the list having
  // been shown.
  EXPECT_EQ(cache_->GetMusicUnlock("Free"), 1) << "a song free from the start is unlocked by being shown";
  EXPECT_TRUE(On(free->goUnlock));
  EXPECT_FALSE(On(free->goLcok));
  EXPECT_EQ(free->musicNameText->text, "Song Free");

  list_->UIToggleRootDataUpdate(1);
  ASSERT_EQ(list_->multipleCellTypes->shownPage().size(), 2u);  // the priced song and the event song
  EXPECT_EQ(list_->multipleCellTypes->shownPage()[1].id, "Event");
}

TEST_F(SongListPanel, ARecycledRowShowsExactlyItsOwnSongsUnlockButtons) {
  Open();
  // One row object is kept through all the cases and handed each song's data directly, as happens
  // when a row is recycled while scrolling.
  CellViewRow* row = RowOf("Priced");
  ASSERT_NE(row, nullptr);
  struct Case {
    const char* path;
    bool price, video;
  };
  // Priced, then a song with neither a price nor a video: no price is left over from before.
  for (const Case& c : {Case{"Priced", true, false}, Case{"Plain", false, false}, Case{"Video", false, true},
                        Case{"Plain", false, false}}) {
    SCOPED_TRACE(c.path);
    // The data comes from the open page. A path that is not on it would leave the row showing the
    // previous song.
    for (const RowData& d : list_->multipleCellTypes->shownPage())
      if (d.id == c.path) row->SetData(d, 0);
    // "Priced" has its ad value set to 1 as well, yet only the price may show: unlock type 3
    // decides, not the ad value alone.
    EXPECT_EQ(On(row->tokenUnlockButton), c.price);
    EXPECT_EQ(On(row->videoUnlockButton), c.video);
    // All three songs are still locked, so the lock shows even for "Plain", which offers no button
    // to open it.
    EXPECT_TRUE(On(row->goLcok));
  }
}

TEST_F(SongListPanel, GoldUnlocksOnlyWithEnoughGoldAndThenStartsTheSong) {
  Open();
  // One coin short of the price of 3000, to test the edge of the comparison.
  cache_->PlayerGoldUpdate(IncreaseOrDecrease::Increase, 2999);
  CellViewRow* row = RowOf("Priced");
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(On(row->tokenUnlockButton));
  EXPECT_EQ(row->tokenUnlockText->text, "3000");
  row->tokenUnlockButton->onClick.Invoke();
  EXPECT_TRUE(On(row->goGoldTips));
  // A refused press must change nothing: gold, unlock state, open list and command list are all
  // checked before more gold is added.
  EXPECT_EQ(cache_->PlayerGold(), 2999);
  EXPECT_EQ(cache_->GetMusicUnlock("Priced"), 0);
  EXPECT_TRUE(list_->gameObject()->activeSelf());
  EXPECT_TRUE(run_.commands.empty());

  // 2999 + 2001 makes 5000, and the price of 3000 leaves the 2000 expected below.
  cache_->PlayerGoldUpdate(IncreaseOrDecrease::Increase, 2001);
  row->tokenUnlockButton->onClick.Invoke();
  EXPECT_EQ(cache_->PlayerGold(), 2000);
  EXPECT_EQ(cache_->GetMusicUnlock("Priced"), 1);
  EXPECT_EQ(cache_->PlayerPlayMusicID(), "Priced");
  EXPECT_EQ(cache_->selectedMusicItmeID, "Priced");
  EXPECT_FALSE(list_->gameObject()->activeSelf());
  // A single command in the whole test: the refused press added none, and the paid one started the
  // song once.
  EXPECT_EQ(run_.commands, std::vector<std::string>{"PlayNext"});
  // Both writes go out in the same end-of-frame commit.
  Frames(1, 1.0 / 60);
  // The default of -1 tells a key that was never written from a stored value.
  EXPECT_EQ(prefs_->GetInt("PlayerGold", -1), 2000);
  EXPECT_EQ(prefs_->GetInt("MusicUnlock_Priced", -1), 1);
}

TEST_F(SongListPanel, TooLittleGoldOpensTheGoldPanelOverTheListWhileAVideoIsLeftToday) {
  struct Case {
    const char* what;
    int32_t videosWatchedToday;
    bool opens;
  };
  // Both cases share one store and one root, so each turn has to leave the panels closed for the
  // next.
  for (const Case& c : {Case{"videos left", 2, true}, Case{"the day's five used", 5, false}}) {
    SCOPED_TRACE(c.what);
    cache_->GoldAdUpDataTime("2026_12_22");  // the rig's today
    cache_->GoldAdNumber(c.videosWatchedToday);
    Open();
    CellViewRow* row = RowOf("Priced");
    ASSERT_NE(row, nullptr);
    row->tokenUnlockButton->onClick.Invoke();
    EXPECT_TRUE(On(row->goGoldTips));
    GoldUIPanel* gold = root_->Existing<GoldUIPanel>();
    // In the second case the panel may still exist from the first, so being inactive counts as not
    // opened, just as null does.
    EXPECT_EQ(gold && gold->gameObject()->activeSelf(), c.opens);
    if (c.opens) {
      ASSERT_NE(gold, nullptr);
      const std::vector<UIPanel*> shown = root_->ShownPanels();  // the topmost first
      // An earlier position means nearer the top. If the gold panel were not among the shown ones,
      // find would return end() and the comparison would fail.
      EXPECT_LT(std::find(shown.begin(), shown.end(), gold), std::find(shown.begin(), shown.end(), list_))
          << "the gold panel lies over the list";
      // Two of the day's five videos are used, so 3 are left.
      EXPECT_EQ(gold->redText->text, "3");
      gold->CloseButton();
    }
    EXPECT_TRUE(list_->gameObject()->activeSelf()) << "the list stays open under it";
    EXPECT_EQ(cache_->GetMusicUnlock("Priced"), 0);
    list_->HideButtonClick(true);
  }
}

TEST_F(SongListPanel, AVideoUnlocksOnlyWhenWatched) {
  Open();
  CellViewRow* row = RowOf("Video");
  ASSERT_NE(row, nullptr);
  // No advert layer here: the video cannot load, so the row shows its tip.
  row->videoUnlockButton->onClick.Invoke();
  EXPECT_TRUE(On(row->goTips));
  // The failure handler is called directly; it must neither unlock the song nor start it.
  row->DisplayFilail();
  EXPECT_EQ(cache_->GetMusicUnlock("Video"), 0);
  EXPECT_TRUE(run_.commands.empty());
  // Stands for a video watched to its end: the handler unlocks the song, selects it and starts it,
  // with no further press.
  row->PlayVideoRewards();
  EXPECT_EQ(cache_->GetMusicUnlock("Video"), 1);
  EXPECT_EQ(cache_->PlayerPlayMusicID(), "Video");
  EXPECT_EQ(run_.commands, std::vector<std::string>{"PlayNext"});
}

TEST_F(SongListPanel, TheHeartTogglesTheStoredFavourite) {
  Open();
  CellViewRow* row = RowOf("Free");
  ASSERT_NE(row, nullptr);
  row->collectionButton->onClick.Invoke();
  EXPECT_EQ(cache_->GetMusicCollectionItem("Free"), 1);
  row->collectionButton->onClick.Invoke();
  EXPECT_EQ(cache_->GetMusicCollectionItem("Free"), 0);
}

TEST_F(SongListPanel, TheActivitiesRedPointFollowsTheWaitingEventSong) {
  struct Case {
    const char* what;
    bool eventLocked;
    int32_t flag;
    bool dot;
    int32_t flagAfter;
  };
  // A waiting song lights the dot by itself and leaves the flag at 0. The flag without a waiting
  // song lights nothing and is reset to 0, so the dot follows the songs, not the flag.
  const std::vector<Case> cases = {
      {"no flag, nothing waiting", false, 0, false, 0},
      {"an event song waits", true, 0, true, 0},
      {"the flag and an event song", true, 1, true, 1},
      {"the flag and nothing waiting: cleared", false, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both unlock states are written on every turn, since the store carries over what the previous
    // case left.
    cache_->SetMusicUnlock("Event", c.eventLocked ? 0 : 1);
    cache_->SetMusicUnlock("Priced", 1);  // the gold song is not an offer once owned
    cache_->MusicUnlockRedPoint(c.flag);
    Open();
    EXPECT_EQ(On(list_->goRedPoint), c.dot);
    EXPECT_EQ(cache_->MusicUnlockRedPoint(), c.flagAfter);
    list_->HideButtonClick(true);
  }
}

TEST_F(SongListPanel, TheHomeScreensSongButtonOpensTheListAndARowsPlayReportsNoUnlock) {
  cache_->GuideInternalStart(1);
  InternalStartPlayUIPanel* home = root_->GetInternalStartUIPanel();
  ASSERT_NE(home, nullptr);
  // The pointer leads into the store's vector, so adding songs after this could move the entries
  // and leave it dangling.
  home->Init(&cache_->allMusicInfoItmes[0], false);
  ASSERT_TRUE(home->musicButton->gameObject()->activeSelf());
  EXPECT_TRUE(home->goMusicRedPoint->activeSelf()) << "an event song waits";
  home->musicButton->onClick.Invoke();
  Frames(2, 1.0 / 60);
  ASSERT_TRUE(list_->gameObject()->activeSelf());
  CellViewRow* row = RowOf("Free");
  ASSERT_NE(row, nullptr);
  row->playButton->onClick.Invoke();
  EXPECT_EQ(cache_->PlayerPlayMusicID(), "Free");
  EXPECT_EQ(run_.commands, std::vector<std::string>{"PlayNext"});
  EXPECT_FALSE(list_->gameObject()->activeSelf());
}

TEST_F(SongListPanel, AReplacedSongOpensTheListOnceFromTheHomeScreen) {
  cache_->GuideInternalStart(1);
  cache_->isMusicDisable = true;
  InternalStartPlayUIPanel* home = root_->GetInternalStartUIPanel();
  ASSERT_NE(home, nullptr);
  home->Init(&cache_->allMusicInfoItmes[0], false);
  // No frame has run since Init, so the list is opened within that call. Init also clears the
  // flag, which is what keeps the list from opening a second time on its account.
  EXPECT_TRUE(list_->gameObject()->activeSelf());
  EXPECT_FALSE(cache_->isMusicDisable);
}

}  // namespace
}  // namespace trilane::test
