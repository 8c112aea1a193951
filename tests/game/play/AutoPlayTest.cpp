#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/game/play/PlayTestRig.h"

namespace trilane::test {
namespace {

class AutoPlay : public PlayRig {
 protected:
  void SetUp() override {
    PlayRig::SetUp();
    RunSettings settings;
    settings.autoplay = true;
    RhythmGameController::Configure(settings);
  }
  void TearDown() override {
    RhythmGameController::Configure({});
    PlayRig::TearDown();
  }
  JudgmentLog judgments;  // outlives the runner that writes to it
};

TEST_F(AutoPlay, EveryLanePlaysItselfWithoutAMissAndTheLogFollowsTheJudgments) {
  std::string logPath = (base / "judgments.log").string();
  ASSERT_TRUE(judgments.Open(logPath));
  RhythmGameControllerTestAccess::SetJudgmentLog(*runner, &judgments);
  Play({{kRate * 2, kRate * 2, 1},
        {kRate * 2 + kRate / 4, kRate * 2 + kRate / 4, 8},
        {kRate * 3, kRate * 4, 16},
        {kRate * 4, kRate * 4, 16},
        {kRate * 4 + kRate / 2, kRate * 5, 32},
        {kRate * 5, kRate * 5, 32},
        {kRate * 5, kRate * 5, 32},
        {kRate * 6, kRate * 6, 1},
        {kRate * 7, kRate * 7, 0, "1000"}},
       9);
  ASSERT_TRUE(RunUntil([&] { return !runner->TouchEnable; }, 3000)) << "the pass reaches its result";
  EXPECT_EQ(runner->HP(), 3);
  EXPECT_TRUE(runner->MissTimes().empty());
  // Taps: 1 + 2 + 1; hold heads: 1 + 2, each completed.
  int prefect = cache->NotePrefectScore, great = cache->NoteGreatScore;
  EXPECT_EQ(runner->Score(), 7 * prefect + 3 * great);

  std::ifstream in(logPath);
  std::vector<std::string> log;
  for (std::string line; std::getline(in, line);) log.push_back(line);
  ASSERT_EQ(log.size(), 10u);
  const std::regex shape(
      R"(frame=\d+ index=\d+ lane=[0-2] kind=(tap|hold|holdEnd) result=(Prefect|Great|Miss) score=\d+ combo=\d+ hp=3)"
      R"(( offsetMs=[+-]\d+\.\d)?)");
  int lastFrame = 0, lastScore = 0, ends = 0;
  for (const std::string& line : log) {
    EXPECT_TRUE(std::regex_match(line, shape)) << line;
    int frame = std::stoi(line.substr(6));
    int score = std::stoi(line.substr(line.find("score=") + 6));
    EXPECT_GE(frame, lastFrame);
    EXPECT_GT(score, lastScore);
    lastFrame = frame;
    lastScore = score;
    if (line.find("kind=holdEnd") != std::string::npos) ++ends;
    // Every hit carries its offset; a hold's completion is no touch and carries none.
    EXPECT_EQ(line.find("kind=holdEnd") == std::string::npos, line.find(" offsetMs=") != std::string::npos) << line;
    EXPECT_EQ(line.find("result=Miss"), std::string::npos);
  }
  EXPECT_EQ(ends, 3);
  EXPECT_NE(log.back().find("score=" + std::to_string(runner->Score())), std::string::npos);
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

double OffsetOf(const std::string& line) {
  const size_t at = line.find(" offsetMs=");
  return at == std::string::npos ? 1e9 : std::stod(line.substr(at + 10));
}

// Auto-play taps when the note reaches the line, not when the frame that sees it there runs: over
// a long frame the note goes from well above the line to well below, and is still hit on time.
TEST_F(AutoPlay, ANoteIsTappedAtItsOwnTimeWithinALongFrame) {
  const std::string logPath = (base / "judgments.log").string();
  ASSERT_TRUE(judgments.Open(logPath));
  RhythmGameControllerTestAccess::SetJudgmentLog(*runner, &judgments);
  Play({{kRate * 3, kRate * 3, 1}, {kRate * 4, kRate * 4, 1}}, 6);
  // Short frames up to a tenth of a second before the first note, then one of 0.3 s over it.
  ASSERT_TRUE(RunUntil([&] { return runner->DelayedSampleTime() >= kRate * 3 - kRate / 10; }, 600));
  ASSERT_NE(NoteAt(0), nullptr);
  eng->RunFrame(0.3);
  ASSERT_TRUE(RunUntil([&] { return !runner->TouchEnable; }, 3000));
  const std::vector<std::string> log = ReadLines(logPath);
  ASSERT_EQ(log.size(), 2u);
  for (const std::string& line : log) {
    EXPECT_NE(line.find("result=Prefect"), std::string::npos) << line;
    EXPECT_NEAR(OffsetOf(line), 0.0, 0.05) << line;
  }
  RhythmGameControllerTestAccess::SetJudgmentLog(*runner, nullptr);
}

// The stored audio offset reaches the music player when a run starts; one out of range plays as 0.
TEST_F(AutoPlay, ARunStartsWithTheStoredAudioOffset) {
  for (const auto& [stored, applied] : std::vector<std::pair<int, float>>{{40, 40.0f}, {-250, -250.0f}, {4000, 0.0f}}) {
    prefs->SetInt("AudioOffsetMs_", stored);
    Play({{kRate * 2, kRate * 2, 1}}, 3);
    Frames(2);
    EXPECT_FLOAT_EQ(runner->Player().GetPlayerOffsetMs(), applied) << stored;
  }
}

}  // namespace
}  // namespace trilane::test
