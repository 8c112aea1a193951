// A first launch as a new player meets it: the guide over Play until it is tapped away, then the
// home of any later launch; the first song, where running out of hearts brings the free revive.
// Checked through --until visible:, which stops a run on the first frame a player can see and
// press the object, and through the run's exit and length.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/e2e/TrilaneRun.h"

namespace trilane::e2e {
namespace {

constexpr int kGuideTapSecond = 6;

struct Case {
  const char* path;
  bool seen;  // a player comes to see and press it
};

// The frames the run took, from its closing log line; -1 without one.
int FramesRun(const RunResult& run) {
  const std::string mark = "Run ended after ";
  size_t at = run.err.rfind(mark);
  return at == std::string::npos ? -1 : std::stoi(run.err.substr(at + mark.size()));
}

// A first launch replaying `input` until the object of `path` is visible.
RunResult UntilVisible(const TempDir& data, const std::string& input, const std::string& path) {
  std::string file = data.File("input.jsonl");
  std::ofstream(file) << input;
  return RunTrilane({"--headless", "--data-dir", data.Path(), "--input", file, "--until", "visible:" + path});
}

// An object never seen runs the program to its wait limit, which ends it with an error naming it.
void ExpectNeverSeen(const RunResult& run, const std::string& path) {
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(path + " was not visible after"), std::string::npos) << "the run stopped";
}

TEST(FirstRun, TheGuideTapBringsBackPlayAndTheStartGroup) {
  const Case cases[] = {
      {"InternalStartPlayUIPanel/playButton", true},  // drawn under the guide, pressable after it
      {"InternalStartPlayUIPanel/goLevel", true},
      {"InternalStartPlayUIPanel/goLevelProgress/levelDot0", true},
      {"TokensUIPanel/coinsButton", true},
      // The point the flying icons start from: on screen, on top, but nothing of it is drawn.
      {"InternalStartPlayUIPanel/stratAnimator", false},
  };
  const std::string input =
      "{\"time\": " + std::to_string(kGuideTapSecond) + ", \"tap\": \"InternalStartPlayUIPanel/guideButton\"}\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TempDir data;
    RunResult run = UntilVisible(data, input, c.path);
    if (!c.seen) {
      ExpectNeverSeen(run, c.path);
      continue;
    }
    EXPECT_EQ(run.exitCode, 0) << "never seen";
    EXPECT_GT(FramesRun(run), kGuideTapSecond * 60) << "seen only once the guide has gone";
    EXPECT_LT(FramesRun(run), (kGuideTapSecond + 2) * 60) << "seen as soon as the guide has gone";
  }
}

TEST(FirstRun, TheFreeReviveIsSeenButItsTransparentTapAreaNever) {
  // Play without touching a note until the hearts run out.
  const std::string input =
      "{\"after\": \"InternalStartPlayUIPanel/guideButton\", \"tap\": \"InternalStartPlayUIPanel/guideButton\"}\n"
      "{\"after\": \"InternalStartPlayUIPanel/playButton\", \"delay\": 0.5, \"tap\": "
      "\"InternalStartPlayUIPanel/playButton\"}\n";
  const Case cases[] = {
      {"DeathUIPanel/goGuideButton", true},
      // The whole panel takes a tap that speeds the countdown up; nothing of that area is drawn.
      {"DeathUIPanel/accelerateButton", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TempDir data;
    RunResult run = UntilVisible(data, input, c.path);
    if (c.seen)
      EXPECT_EQ(run.exitCode, 0) << "never seen";
    else
      ExpectNeverSeen(run, c.path);
  }
}

}  // namespace
}  // namespace trilane::e2e
