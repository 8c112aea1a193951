// A song as the player sees and feels it with its theme on: the look flips at the first theme
// mark with its transition, the streak milestone reads on screen, and every hit vibrates once
// unless vibration is off.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/engine/prefs/PlayerPrefs.h"
#include "tests/e2e/GoldenPicture.h"
#include "tests/e2e/TrilaneRun.h"

namespace trilane::e2e {
namespace {

// Hits of a judgment log: taps and hold heads that were not missed.
int HitsIn(const std::string& log) {
  std::istringstream lines(log);
  int hits = 0;
  for (std::string line; std::getline(lines, line);)
    if ((line.find("kind=tap ") != std::string::npos || line.find("kind=hold ") != std::string::npos) &&
        line.find("Miss") == std::string::npos)
      ++hits;
  return hits;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

TEST(ThemePlay, AnAutoPlayedSongVibratesOnceForEveryHitAndNotAtAllWithVibrationOff) {
  for (bool muted : {false, true}) {
    SCOPED_TRACE(muted ? "vibration off" : "vibration on");
    TempDir data;
    if (muted) {
      engine::PlayerPrefs prefs(data.Path(), {});
      prefs.SetInt("SetShock_", 1);
      ASSERT_TRUE(prefs.Commit());
    }
    const std::string log = data.File("judgments.log");
    RunResult run = RunTrilane({"--headless", "--data-dir", data.Path(), "--autoplay", "--judgment-log", log, "--until",
                                "result"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const int hits = HitsIn(ReadFile(log));
    ASSERT_GT(hits, 0);
    const std::vector<std::string> impulses = Lines(ReadFile(data.File("haptics.jsonl")));
    if (muted) {
      EXPECT_TRUE(impulses.empty()) << impulses.size() << " impulses";
      continue;
    }
    EXPECT_EQ(static_cast<int>(impulses.size()), hits);
    for (const std::string& line : impulses) EXPECT_NE(line.find("\"kind\":\"soft\""), std::string::npos) << line;
  }
}

// The frame of the judgment that first brings the Perfect streak to `combo`; -1 when none does.
int FrameOfCombo(const std::string& log, int combo) {
  std::istringstream lines(log);
  const std::string want = " combo=" + std::to_string(combo) + " ";
  for (std::string line; std::getline(lines, line);)
    if (line.find(want) != std::string::npos && line.rfind("frame=", 0) == 0) return std::stoi(line.substr(6));
  return -1;
}

TEST(ThemePlay, TheStreakMilestoneShowsAtFiftyPerfectsAndNotBetweenMilestones) {
  TempDir first;
  const std::string log = first.File("judgments.log");
  RunResult run = RunTrilane({"--headless", "--data-dir", first.Path(), "--autoplay", "--song", "NeonDrift",
                              "--judgment-log", log, "--until", "result"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const int at50 = FrameOfCombo(ReadFile(log), 50), at45 = FrameOfCombo(ReadFile(log), 45);
  ASSERT_GT(at45, 0) << "the song never reached a streak of 45";
  ASSERT_GT(at50, at45 + 12);
  // The same run again, pictured just after each of those judgments, with what a player sees.
  TempDir again;
  const std::string s50 = again.File("s50.png"), s45 = again.File("s45.png");
  run = RunTrilane({"--headless", "--data-dir", again.Path(), "--autoplay", "--song", "NeonDrift", "--until",
                    "frames:" + std::to_string(at50 + 20), "--ui-rects", "--screenshot",
                    std::to_string(at45 + 10) + ":" + s45, "--screenshot", std::to_string(at50 + 10) + ":" + s50});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string label = "/ThemeComboItem/Streak/Label ";
  EXPECT_NE(ReadFile(s50 + ".rects").find(label), std::string::npos) << "no streak milestone at 50";
  EXPECT_EQ(ReadFile(s45 + ".rects").find(label), std::string::npos) << "a streak milestone at 45";
  // The Perfect grade reads as the player expects it.
  EXPECT_NE(ReadFile(s50 + ".rects").find("/ThemeComboItem/Grades/Perfect "), std::string::npos);
}

// The mean colour of a block of a picture, rows from the top.
struct Rgb {
  double r = 0, g = 0, b = 0;
  double DistanceTo(const Rgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};
Rgb MeanOf(const Picture& p, int x0, int y0, int w, int h) {
  Rgb sum;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const size_t i = (static_cast<size_t>(y) * p.width + x) * 4;
      sum.r += p.rgba[i], sum.g += p.rgba[i + 1], sum.b += p.rgba[i + 2];
    }
  const double n = static_cast<double>(w) * h;
  return {sum.r / n, sum.g / n, sum.b / n};
}

// The guide song, auto-played on a fresh folder, pictured every few frames around its first theme
// mark (the guide song's first chorus, about 18 s in).
class AroundTheFirstMark : public ::testing::Test {
 public:
  static constexpr int kFirst = 900, kLast = 1400, kStep = 10;
  void SetUp() override {
    std::vector<std::string> args{"--headless", "--data-dir", data.Path(), "--autoplay", "--until",
                                  "frames:" + std::to_string(kLast + 1)};
    for (int f = kFirst; f <= kLast; f += kStep) {
      args.push_back("--screenshot");
      args.push_back(std::to_string(f) + ":" + data.File("s" + std::to_string(f) + ".png"));
    }
    RunResult run = RunTrilane(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
  Picture At(int frame) {
    Picture p;
    std::string error;
    EXPECT_TRUE(LoadPicture(data.File("s" + std::to_string(frame) + ".png"), p, error)) << error;
    return p;
  }
  // Left of the lanes, the middle lane's edge far above the line, and the line beside its first
  // target.
  static Rgb Background(const Picture& p) { return MeanOf(p, 4, 300, 40, 200); }
  static Rgb Track(const Picture& p) { return MeanOf(p, 90, 300, 10, 100); }
  static Rgb Line(const Picture& p, int lineY) { return MeanOf(p, 86, lineY - 1, 10, 3); }
  TempDir data;
};

TEST_F(AroundTheFirstMark, TheTrackBackgroundAndLineChangeColourAndTheTransitionShows) {
  if (HasFatalFailure()) return;
  const Picture first = At(kFirst);
  int flip = -1;
  for (int f = kFirst + kStep; f <= kLast && flip < 0; f += kStep)
    if (Background(At(f)).DistanceTo(Background(first)) > 60) flip = f;
  ASSERT_GT(flip, kFirst + 60) << "the look never changed between frames " << kFirst << " and " << kLast;
  ASSERT_LE(flip + 60, kLast);
  const Picture before = At(flip - 60 - kStep), after = At(flip + 60);
  const int lineY = 605;  // the judgment line on a 540 × 960 screen
  EXPECT_GT(Background(before).DistanceTo(Background(after)), 60);
  EXPECT_GT(Track(before).DistanceTo(Track(after)), 60);
  EXPECT_GT(Line(before, lineY).DistanceTo(Line(after, lineY)), 60);
  // The transition's band lies across the whole screen at the line, over the background beside
  // the lanes, which before the mark is the plain background there.
  const Rgb bandAfter = MeanOf(after, 4, lineY - 4, 40, 8), bgAfter = Background(after);
  const Rgb bandBefore = MeanOf(before, 4, lineY - 4, 40, 8), bgBefore = Background(before);
  EXPECT_GT(bandAfter.DistanceTo(bgAfter), 60) << "no transition at the line after the mark";
  EXPECT_LT(bandBefore.DistanceTo(bgBefore), 30) << "a transition a second before the mark";
}

}  // namespace
}  // namespace trilane::e2e
