// Damaged content as a player's install may hold it: a song whose audio is cut short, a scene
// values file that is missing or holds nonsense, song files that cannot be loaded. Each run is the
// real program, auto-played on a copy of the build's content, and must reach a result (or say
// plainly that it cannot) within a bounded run time.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "tests/e2e/TrilaneRun.h"
#include "tests/support/TestPaths.h"

namespace trilane::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A copy of the build's content root that a test may damage.
class ContentCopy {
 public:
  ContentCopy() { fs::copy(std::string(TRILANE_BUILD_DIR) + "/content", dir_.Path(), fs::copy_options::recursive); }
  const std::string& Path() const { return dir_.Path(); }
  std::string File(const std::string& relative) const { return dir_.Path() + "/" + relative; }
  // Cuts the file to `fraction` of its size.
  void Truncate(const std::string& relative, double fraction) const {
    const std::string path = File(relative);
    fs::resize_file(path, static_cast<std::uintmax_t>(static_cast<double>(fs::file_size(path)) * fraction));
  }
  void Write(const std::string& relative, const std::string& bytes) const {
    std::ofstream(File(relative), std::ios::binary | std::ios::trunc) << bytes;
  }

 private:
  TempDir dir_;
};

RunResult AutoplayUntilResult(const ContentCopy& content, const std::string& dataDir, const std::string& song) {
  std::vector<std::string> args = {"--headless", "--autoplay", "--data-dir", dataDir, "--content", content.Path()};
  if (!song.empty()) args.insert(args.end(), {"--song", song});
  args.insert(args.end(), {"--until", "result"});
  return RunTrilane(args);
}

// The frame count of the run's last log line ("Run ended after N frames"); -1 when missing.
int FramesRun(const RunResult& run) {
  std::smatch m;
  static const std::regex ended("Run ended after ([0-9]+) frames");
  return std::regex_search(run.err, m, ended) ? std::stoi(m[1]) : -1;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

TEST(DamagedContent, ASongWhoseAudioIsCutShortEndsWithItsAudio) {
  ContentCopy content;
  content.Truncate("Assets/_Resources/MusicClip/NeonDrift.mp3", 0.4);
  TempDir data;
  RunResult run = AutoplayUntilResult(content, data.Path(), "NeonDrift");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto r = ResultLine(run.out);
  ASSERT_FALSE(r.empty()) << run.err;
  EXPECT_EQ(r["song"], "NeonDrift");
  EXPECT_EQ(r["success"], "true");
  EXPECT_EQ(r["progress"], "1.000");
  EXPECT_EQ(r["miss"], "0") << "no note past the audio falls unplayed";
  EXPECT_TRUE(std::regex_search(run.err, std::regex("the clip of \"NeonDrift\" is [0-9.]+ s short of its end mark")))
      << run.err;
  // About 38 s of audio (of 96): the result comes well inside a minute of run time.
  EXPECT_GT(FramesRun(run), 0);
  EXPECT_LT(FramesRun(run), 60 * 60) << run.err;
}

TEST(DamagedContent, ADamagedSceneValuesFileStillStartsTheSongWithTheShippedValues) {
  struct Case {
    const char* name;
    std::function<void(const ContentCopy&)> damage;
    const char* logged;
  };
  auto setTime0 = [](json value) {
    return [value](const ContentCopy& c) {
      json values = json::parse(ReadFile(c.File("SceneValues.json")));
      values["GameCacheData"]["Time0"] = value;
      c.Write("SceneValues.json", values.dump());
    };
  };
  const Case cases[] = {
      {"missing", [](const ContentCopy& c) { fs::remove(c.File("SceneValues.json")); },
       "every scene object takes the values the game ships with"},
      {"not JSON", [](const ContentCopy& c) { c.Write("SceneValues.json", "{\"GameCacheData\": {\"HP\": "); },
       "every scene object takes the values the game ships with"},
      {"Time0 0", setTime0(0), "\"Time0\" should be a number from 0.1 to 30 but is 0; 2 is used instead"},
      {"Time0 -1", setTime0(-1), "\"Time0\" should be a number from 0.1 to 30 but is -1; 2 is used instead"},
      {"Time0 NaN", setTime0("NaN"), "\"Time0\" should be a number from 0.1 to 30 but is NaN; 2 is used instead"},
      {"Time0 huge", setTime0(1e308), "\"Time0\" should be a number from 0.1 to 30 but is 1e+308; 2 is used instead"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContentCopy content;
    c.damage(content);
    TempDir data;
    RunResult run = AutoplayUntilResult(content, data.Path(), "");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto r = ResultLine(run.out);
    ASSERT_FALSE(r.empty()) << run.err;
    EXPECT_EQ(r["song"], "FirstSteps") << "the shipped guide song";
    EXPECT_EQ(r["success"], "true");
    EXPECT_NE(run.err.find(c.logged), std::string::npos) << run.err;
  }
}

TEST(DamagedContent, ADamagedGuideSongOnAFreshInstallIsRetriedOnceThenAnotherSongPlays) {
  ContentCopy content;
  content.Write("Assets/_Resources/Level/FirstSteps.asset", "not a chart");
  TempDir data;
  RunResult run = AutoplayUntilResult(content, data.Path(), "");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto r = ResultLine(run.out);
  ASSERT_FALSE(r.empty()) << run.err;
  EXPECT_NE(r["song"], "FirstSteps");
  EXPECT_EQ(r["success"], "true");
  EXPECT_EQ(Count(run.err, "the song Assets/_Resources/Level/FirstSteps.asset failed to load"), 2u)
      << "the first load and one retry, never a loop\n" << run.err;
  EXPECT_NE(run.err.find("\"FirstSteps\" could not be loaded again; \"" + r["song"] + "\" is played instead"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(DumpPrefs(data.Path())["PlayerPlayMusicID_"], r["song"]);
  EXPECT_LT(FramesRun(run), 60 * 300) << run.err;
}

TEST(DamagedContent, WhenNoSongLoadsTheGameSaysTheFilesAreDamagedAndCloses) {
  ContentCopy content;
  for (const auto& entry : fs::directory_iterator(content.File("Assets/_Resources/Level")))
    std::ofstream(entry.path(), std::ios::trunc) << "not a chart";
  TempDir data;
  RunResult run = AutoplayUntilResult(content, data.Path(), "");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(ResultLine(run.out).empty());
  EXPECT_NE(run.err.find("The song files are damaged. Reinstall Trilane to repair them."), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(content.Path()), std::string::npos) << "the log names the content folder";
  // Every song of the rotation is tried once (the guide song twice), and then the game stops.
  EXPECT_EQ(Count(run.err, "the song Assets/_Resources/Level/FirstSteps.asset failed to load"), 2u) << run.err;
  EXPECT_GT(FramesRun(run), 0);
  EXPECT_LT(FramesRun(run), 60 * 300) << run.err;
}

}  // namespace
}  // namespace trilane::e2e
