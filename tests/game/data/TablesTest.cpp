/*
 * Checks how the constants and the level table are parsed, which copy of each is used, and whether
 * the shipped content fits together. Parsing is tested by passing text to Apply. Loading goes
 * through Init, which just starts the work; the catalogue then has to be pumped until the tables
 * report loaded. The order is therefore to write the files, make the catalogue, call Init and
 * pump. A copy under Assets/_Data/Json is preferred, with the one under Resources/Json as the
 * fallback. Both tables are static state, so a test that loads them repeatedly must reset them in
 * between.
 */
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <tuple>

#include "game/data/LoginRewardTable.h"
#include "game/data/SceneValues.h"
#include "platform/catalog/AssetCatalog.h"
#include "tests/game/data/DataTestRig.h"
#include "tests/support/TestPaths.h"

namespace trilane::test {
namespace {

// A catalogue over the test's content root (and a pack folder), pumped by hand, with the loader
// pointed at it and every "Resource_Update" report kept.
class TablesTest : public DataTest {
 protected:
  // The loader was given a plain pointer to the catalogue and a callback that captures this
  // fixture. It is detached first, then the catalogue goes, and the base cleans up last; another
  // order would leave the loader pointing at a destroyed object.
  void TearDown() override {
    ConfigLoader::Configure({});
    catalogue.reset();
    DataTest::TearDown();
  }

  // Call it after the files are written, since it initialises the catalogue over the folders as
  // they stand. A second call replaces the catalogue, and the loader must be configured again
  // before anything loads, because its earlier pointer is then stale.
  void MakeCatalogue() {
    catalogue = std::make_unique<catalog::AssetCatalog>(catalog::CatalogSettings{content, base / "packs", 1, 1u << 20});
    catalog::OperationHandle init = catalogue->InitializeAsync(nullptr);
    // Initialisation advances by pumping. The bound keeps one that does not finish from hanging
    // the test.
    for (int i = 0; i < 10 && !init.IsDone(); ++i) catalogue->Pump();
    ConfigLoader::Configure({catalogue.get(), content,
                             [this](int state, int type, const std::string& address, std::uint64_t size,
                                    const catalog::LoadError& error) {
                               reports.push_back({state, type, address, size, error.code});
                             }});
  }

  // Pumps until both tables report loaded; false when they never do.
  bool PumpUntilLoaded() {
    // The flags are tested before each pump, so tables that are already loaded cost none. The
    // return below the loop tests them once more, because the 50th pump may be the one that
    // completes the load.
    for (int i = 0; i < 50; ++i) {
      if (bd_const::hasInit && DataCfg::hasInit()) return true;
      catalogue->Pump();
    }
    return bd_const::hasInit && DataCfg::hasInit();
  }

  // An empty text means that the file is not written, which is how a test makes a source missing.
  // It does not delete a file left from an earlier call.
  void WriteTables(const std::string& catalogueConst, const std::string& catalogueLevel, const std::string& builtinConst,
                   const std::string& builtinLevel) {
    if (!catalogueConst.empty()) Write(content / "Assets/_Data/Json/bd_const.json", catalogueConst);
    if (!catalogueLevel.empty()) Write(content / "Assets/_Data/Json/datatable_level.json", catalogueLevel);
    if (!builtinConst.empty()) Write(content / "Resources/Json/bd_const.json", builtinConst);
    if (!builtinLevel.empty()) Write(content / "Resources/Json/datatable_level.json", builtinLevel);
  }

  using Report = std::tuple<int, int, std::string, std::uint64_t, catalog::ErrorCode>;
  std::vector<Report> reports;
  std::unique_ptr<catalog::AssetCatalog> catalogue;
};

// Goes through three Apply calls on the same static constants: the first sets one value, the
// second converts between JSON kinds, and the third offers values that cannot be assigned. State
// carries over from call to call, so their order matters.
TEST_F(TablesTest, ConstantsTakeWhatTheTableNamesAndLogWhatTheyCannotAssign) {
  ASSERT_TRUE(bd_const::Apply(R"({"IntHP": 5})"));
  EXPECT_EQ(bd_const::IntHP, 5);
  EXPECT_EQ(bd_const::ReviveHP, 0);
  EXPECT_FLOAT_EQ(bd_const::CameraDamp, 0);
  EXPECT_TRUE(bd_const::NextPriority.empty());
  EXPECT_TRUE(bd_const::hasInit);

  // Some values have a different JSON kind from the constant and are still accepted: the string
  // "2.5" becomes 2.5f, true becomes 1 and the integer 4 becomes 4.0f.
  ASSERT_TRUE(bd_const::Apply(R"({"NextPriority": [3, 1, 2], "SlideSpeed": "2.5", "ReviveHP": true,
                                  "InputScale": 4, "ScoreSingle": 12.75, "id": 2.5})"));
  EXPECT_EQ(bd_const::NextPriority, (std::vector<int32_t>{3, 1, 2}));
  EXPECT_FLOAT_EQ(bd_const::SlideSpeed, 2.5f);
  EXPECT_EQ(bd_const::ReviveHP, 1);
  EXPECT_FLOAT_EQ(bd_const::InputScale, 4.0f);
  EXPECT_FLOAT_EQ(bd_const::ScoreSingle, 12.75f);
  EXPECT_EQ(bd_const::id, 2);  // to the nearest integer, ties to even
  EXPECT_EQ(bd_const::IntHP, 5);  // absent: kept

  // Cleared so that the complete log can be compared below, not just searched.
  lines.clear();
  ASSERT_TRUE(bd_const::Apply(R"({"IntHP": "abc", "NextPriority": {"a": 1}, "CameraDamp": [1], "ReviveHP": 7,
                                  "hasInit": 3, "ConverTimeForward": null})"));
  // A value that cannot be assigned leaves the earlier one in place: IntHP keeps the 5 from the
  // first call and does not drop to 0.
  EXPECT_EQ(bd_const::IntHP, 5);
  EXPECT_EQ(bd_const::NextPriority, (std::vector<int32_t>{3, 1, 2}));
  EXPECT_EQ(bd_const::ReviveHP, 7);  // the walk goes on past a bad field
  // The lines follow neither the order of the JSON text nor the alphabet, so the order belongs to
  // Apply's own walk over the constants. Strings are logged without quotes, arrays and objects as
  // compact JSON.
  EXPECT_EQ(lines, (std::vector<std::string>{"error: info:NextPriority value: {\"a\":1}",
                                             "error: info:ConverTimeForward value: null", "error: info:IntHP value: abc",
                                             "error: info:CameraDamp value: [1]", "error: info:hasInit value: 3"}));
  // hasInit can be named by a table like a constant, but the integer 3 is refused for it, so a
  // table cannot disturb the flag this way.
  EXPECT_TRUE(bd_const::hasInit);

  // The successful calls left hasInit true. Without this reset the last check could not show that
  // a failed Apply leaves the flag off.
  bd_const::Reset();
  EXPECT_FALSE(bd_const::Apply("not json"));
  EXPECT_FALSE(bd_const::hasInit);
}

// Of the four members two become rows: "x" is no number and "8" holds an array, and neither stops
// the others from loading. Unlike the constants, a row starts from zero values, so a gold of
// "expensive" ends as 0 and not as some earlier price.
TEST_F(TablesTest, LevelRowsKeepZeroValuesForWhatIsMissingOrWrong) {
  ASSERT_TRUE(DataCfg::Apply(R"({
      "12": {"id": 12, "musicPath": "A", "baseSpeed": 9.5, "speedAdd": [1, 2.5]},
      "7": {"musicPath": "B", "gold": "expensive", "disable": true},
      "x": {"musicPath": "C"},
      "8": [1, 2]})"));
  ASSERT_EQ(DataCfg::datatable_levels.size(), 2u);
  const datatable_level& a = DataCfg::datatable_levels.at(12);
  EXPECT_EQ(a.musicPath, "A");
  EXPECT_FLOAT_EQ(a.baseSpeed, 9.5f);
  EXPECT_EQ(a.speedAdd, (std::vector<float>{1.0f, 2.5f}));
  EXPECT_FALSE(a.disable);
  EXPECT_EQ(a.gold, 0);
  const datatable_level& b = DataCfg::datatable_levels.at(7);
  EXPECT_EQ(b.id, 7);  // from the member name
  EXPECT_EQ(b.gold, 0);
  EXPECT_TRUE(b.disable);
  EXPECT_TRUE(Logged("datatable_level 7: \"gold\" should be a 32-bit integer but is expensive"));
  EXPECT_TRUE(Logged("member \"x\" is not a row id"));
  EXPECT_TRUE(Logged("row 8 is not an object"));
  EXPECT_TRUE(DataCfg::flags.at("datatable_level"));

  // The only member has an unusable name, so Apply fails, and the two rows loaded before must
  // survive it.
  EXPECT_FALSE(DataCfg::Apply(R"({"x": 1})"));
  EXPECT_EQ(DataCfg::datatable_levels.size(), 2u);  // a table without rows changes nothing
}

TEST_F(TablesTest, TablesLoadThroughTheCatalogueWithoutDownloadReports) {
  // The two sources hold different values, so the result tells which one was read: 3 from the
  // catalogue, 9 from the built-in copy.
  WriteTables(R"({"IntHP": 3})", R"({"1": {"musicPath": "FromCatalogue"}})", R"({"IntHP": 9})",
              R"({"1": {"musicPath": "Builtin"}})");
  MakeCatalogue();
  bd_const::Init();
  DataCfg::Init();
  // Init must return before the tables are there; code that reads them straight after Init would
  // see them unloaded.
  EXPECT_FALSE(DataCfg::hasInit());
  EXPECT_FALSE(bd_const::hasInit);
  ASSERT_TRUE(PumpUntilLoaded());
  EXPECT_EQ(bd_const::IntHP, 3);
  EXPECT_EQ(DataCfg::datatable_levels.at(1).musicPath, "FromCatalogue");
  EXPECT_TRUE(reports.empty());  // installed content: download size 0
}

// Each table falls back by itself. In the third case the constants are good and keep the
// catalogue's 3, while the level table parses as JSON but has no row and is replaced by the
// built-in row 4.
TEST_F(TablesTest, BrokenCatalogueTablesFallBackToTheBuiltInCopies) {
  struct Case {
    const char* what;
    std::string constText, levelText;
  };
  const std::vector<Case> cases = {
      {"not JSON", "{\"IntHP\": 3", "<html>"},
      {"JSON of the wrong kind", "[1, 2, 3]", "\"rows\""},
      {"level table without a usable row", R"({"IntHP": 3})", R"({"rows": [1, 2]})"},
      {"missing from the catalogue", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without these resets the flags from the previous case would end PumpUntilLoaded at once, and
    // the old values would be checked again.
    bd_const::Reset();
    DataCfg::Reset();
    // WriteTables skips empty texts, so the last case would otherwise still find the third case's
    // files and not be missing from the catalogue at all.
    std::filesystem::remove_all(content);
    WriteTables(c.constText, c.levelText, R"({"IntHP": 9})", R"({"4": {"musicPath": "Builtin", "scene": "Game"}})");
    MakeCatalogue();
    bd_const::Init();
    DataCfg::Init();
    ASSERT_TRUE(PumpUntilLoaded());
    EXPECT_EQ(bd_const::IntHP, c.constText == R"({"IntHP": 3})" ? 3 : 9);
    ASSERT_EQ(DataCfg::datatable_levels.count(4), 1u);
    EXPECT_EQ(DataCfg::datatable_levels.at(4).musicPath, "Builtin");
    EXPECT_TRUE(reports.empty());
  }
}

TEST_F(TablesTest, ADownloadThatFailsIsReportedAndTheBuiltInCopyServes) {
  // Only a song pack that is not installed holds the constants: a download would be needed.
  Write(base / "packs/tables/catalog.json",
        R"({"catalog": "tables", "version": 2, "addresses": ["Assets/_Data/Json/bd_const.json"]})");
  // The file exists in the pack, which gives the reported download a size above 0. Its value of 4
  // must not reach IntHP.
  Write(base / "packs/tables/Assets/_Data/Json/bd_const.json", R"({"IntHP": 4})");
  WriteTables("", "", R"({"IntHP": 9})", R"({"1": {"musicPath": "Builtin"}})");
  MakeCatalogue();
  bd_const::Init();
  ASSERT_TRUE(PumpUntilLoaded());
  EXPECT_EQ(bd_const::IntHP, 9);
  // One failed download makes two reports for the same address: state 1 with the size and no
  // error, then state 3 with the same size and NotInstalled.
  ASSERT_EQ(reports.size(), 2u);
  const std::string address = "Assets/_Data/Json/bd_const.json";
  EXPECT_EQ(std::get<0>(reports[0]), 1);
  EXPECT_EQ(std::get<1>(reports[0]), 1);
  EXPECT_EQ(std::get<2>(reports[0]), address);
  EXPECT_GT(std::get<3>(reports[0]), 0u);
  EXPECT_EQ(std::get<4>(reports[0]), catalog::ErrorCode::None);
  EXPECT_EQ(std::get<0>(reports[1]), 3);
  EXPECT_EQ(std::get<3>(reports[1]), std::get<3>(reports[0]));
  EXPECT_EQ(std::get<4>(reports[1]), catalog::ErrorCode::NotInstalled);
}

// A table over its size limit is refused even when it is valid JSON, with a line naming the file
// and the limit: from the catalogue the built-in copy serves, a built-in copy is not read. So is
// the scene values file, and every scene object keeps its built-in values.
TEST_F(TablesTest, OversizedTablesAndSceneValuesAreRefusedNamingTheFileAndTheLimit) {
  const std::uint64_t kMiB = 1024 * 1024;
  // Trailing spaces are legal JSON whitespace, so size is the sole reason to refuse the text. It
  // ends one byte over the limit: 8 * 1048576 + 1 = 8388609. The json must not be longer than
  // limit + 1, or the unsigned subtraction wraps round.
  auto padded = [](const std::string& json, std::uint64_t limit) { return json + std::string(limit + 1 - json.size(), ' '); };
  // The constants are oversized in the catalogue and have a small built-in copy to fall back on.
  // The level table is oversized in its built-in copy and has no other source, so it stays
  // unloaded.
  WriteTables(padded(R"({"IntHP": 3})", 8 * kMiB), "", R"({"IntHP": 9})",
              padded(R"({"1": {"musicPath": "Builtin"}})", 8 * kMiB));
  MakeCatalogue();
  bd_const::Init();
  DataCfg::Init();
  // A fixed number of pumps, because the level table does not load here and PumpUntilLoaded would
  // return false.
  for (int i = 0; i < 20; ++i) catalogue->Pump();
  // Both fragments must stand in the same line; two separate searches could be satisfied by two
  // unrelated lines.
  auto loggedBoth = [this](const std::string& a, const std::string& b) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(a) != std::string::npos && line.find(b) != std::string::npos;
    });
  };
  EXPECT_TRUE(bd_const::hasInit);
  EXPECT_EQ(bd_const::IntHP, 9);
  EXPECT_TRUE(loggedBoth("Assets/_Data/Json/bd_const.json", "8388609 bytes, over the 8 MiB limit for a data table"))
      << ::testing::PrintToString(lines);
  EXPECT_FALSE(DataCfg::hasInit());
  EXPECT_TRUE(Logged((content / "Resources/Json/datatable_level.json").string() +
                     " is 8388609 bytes, over the 8 MiB limit for a data table"));

  Write(content / "SceneValues.json", padded(R"({"GameCacheData": {"HP": 5}})", kMiB));
  SceneValues values(content);
  EXPECT_FALSE(values.IsLoaded());
  EXPECT_TRUE(Logged((content / "SceneValues.json").string() + " is 1048577 bytes, over the 1 MiB limit for a settings file"));
}

// With no files the constants still report loaded, at zero, while the level table does not. Code
// that waits for both flags therefore keeps waiting.
TEST_F(TablesTest, NoSourceLeavesTheLevelTableWaitingButNotTheConstants) {
  MakeCatalogue();
  bd_const::Init();
  DataCfg::Init();
  for (int i = 0; i < 10; ++i) catalogue->Pump();
  EXPECT_TRUE(bd_const::hasInit);
  EXPECT_FALSE(DataCfg::hasInit());
  EXPECT_TRUE(Logged("no level table could be loaded"));
  EXPECT_TRUE(Logged("the constants stay at zero"));
}

// The shipped content: both tables load from the catalogue, their built-in copies are the same,
// every demo song has a row, and the scene values name only songs and roles that exist.
TEST_F(TablesTest, ShippedContentIsCompleteAndConsistent) {
  const std::filesystem::path shipped = std::filesystem::path(TRILANE_SOURCE_DIR) / "content";
  for (const char* table : {"bd_const", "datatable_level"}) {
    std::ifstream a(shipped / "Assets/_Data/Json" / (std::string(table) + ".json"));
    std::ifstream b(shipped / "Resources/Json" / (std::string(table) + ".json"));
    std::string ta((std::istreambuf_iterator<char>(a)), {}), tb((std::istreambuf_iterator<char>(b)), {});
    // A file that cannot be opened reads as empty, and two missing copies would compare equal, so
    // emptiness is checked first.
    EXPECT_FALSE(ta.empty()) << table;
    EXPECT_EQ(ta, tb) << table << ": the built-in copy differs";
  }
  content = shipped;
  catalogue = std::make_unique<catalog::AssetCatalog>(catalog::CatalogSettings{shipped, {}, 1, 1u << 20});
  catalog::OperationHandle init = catalogue->InitializeAsync(nullptr);
  for (int i = 0; i < 10 && !init.IsDone(); ++i) catalogue->Pump();
  ConfigLoader::Configure({catalogue.get(), shipped, nullptr});
  // From here on the log holds just what loading and using the shipped content writes; the
  // landRewards check further down relies on this too.
  lines.clear();
  bd_const::Init();
  DataCfg::Init();
  ASSERT_TRUE(PumpUntilLoaded());
  // The message is evaluated when the check fails, and then there is a first line to show.
  EXPECT_TRUE(lines.empty()) << lines.front();
  EXPECT_EQ(bd_const::IntHP, 3);

  std::ifstream songsFile(shipped / "songs.json");
  nlohmann::json songs = nlohmann::json::parse(songsFile);
  std::string guide;
  std::set<std::string> paths;
  for (const auto& [id, row] : DataCfg::datatable_levels) {
    // insert reports false in second when the path is already in the set, which reveals a
    // duplicate row.
    EXPECT_TRUE(paths.insert(row.musicPath).second) << "two rows for " << row.musicPath;
    EXPECT_EQ(row.scene, "Game") << id;
    EXPECT_GT(row.baseSpeed, 0) << id;
    EXPECT_GE(row.variableSpeed, row.baseSpeed) << id;
  }
  for (const auto& song : songs["songs"]) {
    std::string name = song["name"];
    bool found = false;
    for (const auto& [id, row] : DataCfg::datatable_levels)
      if (row.musicPath == name) {
        found = true;
        EXPECT_EQ(row.musicName, song["title"].get<std::string>());
        EXPECT_EQ(row.artName, song["artist"].get<std::string>());
        EXPECT_EQ(row.headSprite, name);
      }
    EXPECT_TRUE(found) << name << " has no row";
    // The guide flag is optional in songs.json and counts as false when absent. If several songs
    // carried it, the last one would be compared with the store's GuideMusicName below.
    if (song.value("guide", false)) guide = name;
  }
  // Every song was found above and the paths are unique, so equal counts leave no room for a row
  // without a song.
  EXPECT_EQ(paths.size(), songs["songs"].size()) << "a row names a song that is not in songs.json";

  int special = 0, activity = 0, offers = 0, hardOrdinary = 0;
  for (const auto& [id, row] : DataCfg::datatable_levels) {
    // Each comparison adds 0 or 1. The ranges overlap at 20000, which counts both as an activity
    // song and as an offer.
    special += id >= 900 && id <= 9999;
    activity += id >= 10000 && id <= 20000;
    offers += id >= 20000;
    hardOrdinary += id < 900 && row.difficultyType > 0 && row.gold == 0;
  }
  EXPECT_GE(special, 2);
  EXPECT_GE(activity, 1);
  EXPECT_GE(offers, 2);
  EXPECT_GE(hardOrdinary, 2);  // the daily challenge needs two candidates

  SceneValues values(shipped);
  GameCacheData* store = MakeStore();
  EXPECT_EQ(store->GuideMusicName, guide);
  store->InitData();
  // The pointer is dereferenced next, so a missing guide song must stop the test.
  ASSERT_NE(store->GetMusicInfo(guide), nullptr);
  // The guide song has to be an ordinary one, below the special range, with unlock type 0.
  EXPECT_LT(store->GetMusicInfo(guide)->id, 900);
  EXPECT_EQ(store->GetMusicInfo(guide)->musicUnlockType, 0);
  EXPECT_FALSE(store->SpeedUpParam.empty());
  EXPECT_EQ(store->SpeedUpParam.size(), store->MusicUpParam.size());
  EXPECT_FALSE(store->landRewards.empty());
  EXPECT_EQ(store->atuoUIPanel.size(), 5u);
  EXPECT_EQ(store->challengeLevelDatas.size(), 3u);  // one per reward tier
  // The seven days are separate members and not an array, so their addresses are gathered to loop
  // over them. A song reward must name a level row and a role reward a known role.
  for (const LoginBonus& week : store->landRewards)
    for (const LandReward* day : {&week.OneDay, &week.TwoDay, &week.ThreeDay, &week.FourDay, &week.FiveDay,
                                  &week.SixDay, &week.SevenDay}) {
      if (day->landRweardType == LandRweardType::Music) {
        EXPECT_NE(store->GetMusicInfoItem(day->musicName), nullptr) << day->musicName;
      }
      if (day->landRweardType == LandRweardType::Role) {
        EXPECT_EQ(store->allRoleInfoDic.count(day->roleIdName), 1u) << day->roleIdName;
      }
    }
  EXPECT_FALSE(Logged("landRewards week")) << "a shipped login day cannot be paid as written";
  EXPECT_GE(store->landRewards.size(), 3u);
  // The last week repeats for ever: a song or role there would pay nothing after its first time.
  for (int d = 0; d < 7; ++d)
    EXPECT_EQ(LoginRewardTable::Day(store->landRewards.back(), d)->landRweardType, LandRweardType::Diamond) << d;
  for (const PlayDiceDatas& cell : store->playDiceDatas) {
    // An empty name marks a cell without a song, so there is nothing to look up.
    if (!cell.musicName.empty()) {
      EXPECT_NE(store->GetMusicInfoItem(cell.musicName), nullptr) << cell.musicName;
    }
  }
  for (const MonopolyDatas& cell : store->monopolyDatas) {
    if (!cell.RoleName.empty()) {
      EXPECT_EQ(store->allRoleInfoDic.count(cell.RoleName), 1u) << cell.RoleName;
    }
  }
  EXPECT_EQ(store->allRoleInfoDic.count(store->onTrialName), 1u);
  EXPECT_EQ(store->allRoleInfoDic.count(store->NextTrialRole()), 1u);
  // The ids of the scene themes are the reference set: a new theme or the default theme that is
  // not among them would have no scene theme behind it.
  std::set<int32_t> themes;
  for (const SceneThemeData& t : store->allSceneThemeDatas) themes.insert(t.id);
  for (const NewThemeData& t : store->newThemeDatas) EXPECT_EQ(themes.count(t.id), 1u) << t.id;
  EXPECT_EQ(themes.count(store->defaultTheme), 1u);
}

}  // namespace
}  // namespace trilane::test
