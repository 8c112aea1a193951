// Start-up as a player meets it: real launches of the program on one data folder, on the days
// that --now names, checked through the log, the stored keys and the analytics log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/e2e/TrilaneRun.h"
#include "tests/support/TestPaths.h"

namespace trilane::e2e {
namespace {

using nlohmann::json;

RunResult Launch(const std::string& dataDir, const std::string& now) {
  return RunTrilane({"--headless", "--data-dir", dataDir, "--now", now, "--until", "seconds:10"});
}

TEST(Startup, FirstLaunchReachesTheLevelInOrderAndRecordsTheDay) {
  TempDir data;
  RunResult run = Launch(data.Path(), "2026-12-22T10:00:00");
  ASSERT_EQ(run.exitCode, 0) << run.err;

  // The start-up steps, in their order.
  const char* steps[] = {"Check  Catalogs", "Status Succeeded", "Need Update Catalogs Count 0", "Social SDK initialised",
                         "RhythmGameController ready - Music Name : FirstSteps"};
  size_t at = 0;
  for (const char* step : steps) {
    size_t found = run.err.find(step, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << step << "\n" << run.err;
    at = found;
  }
  EXPECT_NE(ReadFile(data.Path() + "/trilane.log").find("Need Update Catalogs Count 0"), std::string::npos);

  auto keys = DumpPrefs(data.Path());
  EXPECT_EQ(keys["KEY_LOGIN_TIME"], "1");
  EXPECT_EQ(keys["KEY_LOGIN_FIRST_DAY"], "12/22/2026");
  EXPECT_EQ(keys["KEY_LOGIN_DAY_FIRST_TIME"], "12/22/2026");

  auto events = Events(data.Path());
  auto login = EventsNamed(events, "Login");
  ASSERT_EQ(login.size(), 1u);
  EXPECT_EQ(login[0]["properties"]["LogType"], "App");
  EXPECT_EQ(login[0]["properties"]["Isfirstlogin"], true);
  EXPECT_EQ(login[0]["properties"]["IsNew"], true);
  auto levelIn = EventsNamed(events, "Level_In");
  ASSERT_EQ(levelIn.size(), 1u);
  EXPECT_EQ(levelIn[0]["properties"]["InType"], "guide");
  EXPECT_EQ(levelIn[0]["properties"]["Name"], "FirstSteps");
  // "Login" goes out with the SDKs, before the level is entered.
  size_t loginIndex = 0, levelInIndex = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i]["event"] == "Login") loginIndex = i;
    if (events[i]["event"] == "Level_In") levelInIndex = i;
  }
  EXPECT_LT(loginIndex, levelInIndex);
  // Leaving is reported on quit: nobody pressed Play, so the player left from the home screen,
  // after ten seconds.
  auto leave = EventsNamed(events, "Leave_Game");
  ASSERT_EQ(leave.size(), 1u);
  EXPECT_EQ(leave[0]["properties"]["Leave_Page"], "Start");
  EXPECT_EQ(leave[0]["properties"]["Duration"], 9);
  EXPECT_EQ(leave[0]["properties"]["IsFirstLeave"], true);
}

TEST(Startup, DayRolloverOverLaunches) {
  TempDir data;
  struct Step {
    const char* now;
    const char* loginTime;
    bool isNew;
    bool firstOfDay;
    const char* dayFirstKey;
  };
  const Step steps[] = {
      {"2026-12-22T10:00:00", "1", true, true, "12/22/2026"},    // first start ever
      {"2026-12-22T18:30:00", "2", true, false, "12/22/2026"},   // same day
      {"2026-12-23T00:01:00", "3", false, true, "12/23/2026"},   // one minute after midnight
      // Clock set back before the first day: both day tests read no days passed, so the player
      // counts as new again and nothing is rewritten.
      {"2026-12-21T09:00:00", "4", true, false, "12/23/2026"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.now);
    RunResult run = Launch(data.Path(), s.now);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto keys = DumpPrefs(data.Path());
    EXPECT_EQ(keys["KEY_LOGIN_TIME"], s.loginTime);
    EXPECT_EQ(keys["KEY_LOGIN_FIRST_DAY"], "12/22/2026");
    EXPECT_EQ(keys["KEY_LOGIN_DAY_FIRST_TIME"], s.dayFirstKey);
    auto login = EventsNamed(Events(data.Path()), "Login");
    ASSERT_FALSE(login.empty());
    EXPECT_EQ(login.back()["properties"]["IsNew"], s.isNew);
    EXPECT_EQ(login.back()["properties"]["Isfirstlogin"], s.firstOfDay);
  }
}

TEST(Startup, AnUnknownSongAskedForLeavesTheCurrentSongAndOnlyADisabledOneIsReplaced) {
  TempDir data;
  ASSERT_EQ(RunTrilane({"--headless", "--autoplay", "--data-dir", data.Path(), "--until", "result"}).exitCode, 0);
  ASSERT_EQ(RunTrilane({"--headless", "--data-dir", data.Path(), "--song", "VelvetRain", "--until", "seconds:3"}).exitCode,
            0);
  ASSERT_EQ(DumpPrefs(data.Path())["PlayerPlayMusicID_"], "VelvetRain");

  RunResult unknown = RunTrilane({"--headless", "--data-dir", data.Path(), "--song", "Nope", "--until", "seconds:3"});
  ASSERT_EQ(unknown.exitCode, 0) << unknown.err;
  EXPECT_NE(unknown.err.find("--song Nope: no such song in the level table; playing the current one"), std::string::npos);
  EXPECT_NE(unknown.err.find("Music Name : VelvetRain"), std::string::npos) << unknown.err;
  EXPECT_EQ(DumpPrefs(data.Path())["PlayerPlayMusicID_"], "VelvetRain");

  RunResult next = RunTrilane({"--headless", "--data-dir", data.Path(), "--until", "seconds:3"});
  ASSERT_EQ(next.exitCode, 0) << next.err;
  EXPECT_NE(next.err.find("Music Name : VelvetRain"), std::string::npos) << next.err;

  // An update that disables the current song: start-up makes the guide song current for good.
  TempDir content;
  std::filesystem::copy(std::string(TRILANE_BUILD_DIR) + "/content", content.Path(),
                        std::filesystem::copy_options::recursive);
  for (const char* table : {"/Resources/Json/datatable_level.json", "/Assets/_Data/Json/datatable_level.json"}) {
    json rows = json::parse(ReadFile(content.Path() + table));
    for (auto& [id, row] : rows.items())
      if (row["musicPath"] == "VelvetRain") row["disable"] = true;
    std::ofstream(content.Path() + table, std::ios::trunc) << rows.dump();
  }
  RunResult disabled =
      RunTrilane({"--headless", "--data-dir", data.Path(), "--content", content.Path(), "--until", "seconds:3"});
  ASSERT_EQ(disabled.exitCode, 0) << disabled.err;
  EXPECT_NE(disabled.err.find("the current song \"VelvetRain\" is not an enabled song"), std::string::npos);
  EXPECT_NE(disabled.err.find("Music Name : FirstSteps"), std::string::npos) << disabled.err;
  EXPECT_EQ(DumpPrefs(data.Path())["PlayerPlayMusicID_"], "FirstSteps");
}

TEST(Startup, OpenedFromAReminder) {
  TempDir data;
  ASSERT_EQ(Launch(data.Path(), "2026-12-22T10:00:00").exitCode, 0);
  // The first run left its reminders scheduled; reminder 2 opens the next start.
  RunResult run = RunTrilane({"--headless", "--data-dir", data.Path(), "--now", "2026-12-22T14:00:05",
                              "--opened-from-notification", "2", "--until", "seconds:5"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto login = EventsNamed(Events(data.Path()), "Login");
  ASSERT_EQ(login.size(), 2u);
  EXPECT_EQ(login[1]["properties"]["LogType"], "Push");
  EXPECT_EQ(login[1]["properties"]["PushID"], 2);
}

TEST(Startup, APackFolderLinkedOutOfTheDataFolderIsRefusedAndTheBuiltInSongStillPlays) {
  TempDir data, elsewhere;
  const std::string packs = elsewhere.Path() + "/packs";
  std::filesystem::create_directories(packs + "/song_pack/Assets");
  std::ofstream(packs + "/song_pack/Assets/extra.txt") << "extra";
  std::ofstream(packs + "/song_pack/catalog.json")
      << R"({"catalog": "songs_extra", "version": 1, "addresses": ["Assets/extra.txt"]})";
  std::filesystem::create_symlink(packs, data.Path() + "/packs");

  RunResult run = RunTrilane({"--headless", "--autoplay", "--data-dir", data.Path(), "--until", "result"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("Pack folder refused, no packs are loaded: " + data.Path() + "/packs is a symbolic link"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(ResultLine(run.out)["song"], "FirstSteps") << run.out;
  EXPECT_FALSE(std::filesystem::exists(packs + "/installed.json"));  // nothing written through the link
}

TEST(Startup, AHostilePackNeitherForgesNorFloodsTheLog) {
  TempDir data;
  // A folder name and a catalog name that try to start lines of their own, and a manifest that
  // lists a hundred files it does not hold.
  const std::string folder = data.Path() + "/packs/evil\nError: forged by the folder";
  std::filesystem::create_directories(folder);
  json addresses = json::array();
  for (int i = 0; i < 100; ++i) addresses.push_back("Assets/missing_" + std::to_string(i) + ".txt");
  std::ofstream(folder + "/catalog.json")
      << json{{"catalog", "evil\r\nError: forged by the manifest"}, {"version", 1}, {"addresses", addresses}}.dump();

  RunResult run = RunTrilane({"--headless", "--data-dir", data.Path(), "--until", "seconds:3"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::istringstream log(ReadFile(data.Path() + "/trilane.log"));
  int leftOut = 0, counts = 0;
  bool served = false;
  for (std::string line; std::getline(log, line);) {
    EXPECT_NE(line.rfind("Error: forged", 0), 0u) << "a forged line: " << line;
    EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    if (line.find("the address is left out \xE2\x80\xA6 repeated ") != std::string::npos) {
      ++counts;
    } else if (line.find("; the address is left out") != std::string::npos) {
      ++leftOut;
    }
    served = served || line.find("Catalog \"evil\\r\\nError: forged by the manifest\" now served from pack "
                                 "\"evil\\nError: forged by the folder\"") != std::string::npos;
  }
  EXPECT_TRUE(served);  // the names are there, spelled out on one line
  EXPECT_EQ(leftOut, 5);  // the pack is read three times (start, check, update): 300 warnings in all
  EXPECT_EQ(counts, 1);
}

}  // namespace
}  // namespace trilane::e2e
