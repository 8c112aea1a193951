// The audio-offset calibration as a player meets it (--calibrate over the first home screen):
// taps at a known lateness store that offset, taps that wander store nothing and keep what was
// stored, auto-play gets through it, and the next run plays with the offset it stored.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/TrilaneRun.h"
#include "tests/support/TestPaths.h"

namespace trilane::e2e {
namespace {

constexpr const char* kNow = "2026-12-22T10:00:00";

std::string Data(const char* name) { return std::string(TRILANE_SOURCE_DIR) + "/tests/e2e/data/" + name; }

RunResult Calibrate(const std::string& dataDir, const char* input) {
  return RunTrilane({"--headless", "--calibrate", "--ads", "nofill", "--data-dir", dataDir, "--now", kNow, "--input",
                     Data(input), "--until", "frames:900"});
}

// The stored offset, or "" when the folder holds none.
std::string StoredOffset(const std::string& dataDir) {
  const std::map<std::string, std::string> prefs = DumpPrefs(dataDir);
  auto it = prefs.find("AudioOffsetMs_");
  return it == prefs.end() ? std::string() : it->second;
}

TEST(Calibration, TapsAtAKnownLatenessStoreThatOffsetAndScatteredTapsKeepIt) {
  TempDir data;
  RunResult late = Calibrate(data.Path(), "calibration_late.jsonl");
  ASSERT_EQ(late.exitCode, 0) << late.err;
  // The pad flashes on the frame a click is heard; the script sees the flash on the next frame
  // and taps 0.066 s on, on the 5th frame after the click, and a scripted touch carries the
  // stamp of the frame before the one that applies it: 4 frames of 1/60 s, 66.7 ms late.
  const std::string stored = StoredOffset(data.Path());
  ASSERT_FALSE(stored.empty()) << late.err;
  EXPECT_NEAR(std::stod(stored), 4000.0 / 60.0, 1.0);

  RunResult scattered = Calibrate(data.Path(), "calibration_scattered.jsonl");
  ASSERT_EQ(scattered.exitCode, 0) << scattered.err;
  EXPECT_EQ(StoredOffset(data.Path()), stored) << "scattered taps and Cancel leave the stored offset alone";
}

// Steady taps propose an offset, and Cancel still stores nothing.
TEST(Calibration, CancelOnAProposalStoresNothing) {
  TempDir data;
  std::string script = ReadFile(Data("calibration_late.jsonl"));
  int replaced = 0;
  for (size_t at; (at = script.find("saveButton")) != std::string::npos; ++replaced) script.replace(at, 10, "cancelButton");
  ASSERT_EQ(replaced, 2) << "the script's last line waits for Save and taps it";
  const std::string input = data.File("cancel.jsonl");
  std::ofstream(input) << script;
  RunResult run = RunTrilane({"--headless", "--calibrate", "--ads", "nofill", "--data-dir", data.Path(), "--now", kNow,
                              "--input", input, "--until", "frames:900"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(StoredOffset(data.Path()), "");
}

TEST(Calibration, ScatteredTapsOnAFreshFolderStoreNothing) {
  TempDir data;
  RunResult run = Calibrate(data.Path(), "calibration_scattered.jsonl");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(StoredOffset(data.Path()), "");
  EXPECT_EQ(run.err.find("the audio offset is now"), std::string::npos) << run.err;
}

// Auto-play taps each click as it is heard: on time, so it stores 0, and plays on to a song.
TEST(Calibration, AutoPlayTapsOnTheClickSavesAndPlaysOn) {
  TempDir data;
  RunResult run = RunTrilane({"--headless", "--calibrate", "--autoplay", "--data-dir", data.Path(), "--now", kNow,
                              "--until", "results:1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("AudioCalibrationUIPanel: the audio offset is now 0 ms"), std::string::npos) << run.err;
  EXPECT_EQ(StoredOffset(data.Path()), "0");
  EXPECT_FALSE(ResultLine(run.out).empty()) << run.out;
}

// How far the song's sound leads the first hit of an auto-played run, in ms: the first sample of
// the run's sound (--audio-out, 16-bit stereo at 48 kHz) against the frame of the first judgment.
double SoundLeadMs(const std::string& dataDir, const std::vector<std::string>& extra) {
  const std::string wav = dataDir + "/run.wav", log = dataDir + "/run.judgments";
  std::vector<std::string> args{"--headless", "--autoplay", "--ads", "nofill", "--data-dir", dataDir, "--now", kNow,
                                "--until", "frames:1500", "--audio-out", wav, "--judgment-log", log};
  args.insert(args.end(), extra.begin(), extra.end());
  RunResult run = RunTrilane(args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::istringstream judgments(ReadFile(log));
  std::string first;
  std::getline(judgments, first);
  const size_t at = first.find("frame=");
  if (at != 0) {
    ADD_FAILURE() << "no judgment: " << first;
    return 0;
  }
  const double hitFrame = std::stod(first.substr(6));
  const std::string bytes = ReadFile(wav);
  const size_t data = bytes.find("data");
  if (data == std::string::npos) {
    ADD_FAILURE() << "no sound written";
    return 0;
  }
  for (size_t i = data + 8; i + 1 < bytes.size(); i += 4) {
    const auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    if (std::abs(sample) > 50) {
      const double soundFrame = static_cast<double>(i - data - 8) / 4;
      return (hitFrame * 48000.0 / 60.0 - soundFrame) / 48.0;
    }
  }
  ADD_FAILURE() << "the run's sound is silent";
  return 0;
}

// The offset is taken off the music clock, and the lead-in waits for it: the notes and their
// judgments keep their frames while the song sounds that much earlier against them.
TEST(Calibration, TheNextRunPlaysTheSongEarlierByTheStoredOffset) {
  TempDir calibrated, fresh;
  ASSERT_EQ(Calibrate(calibrated.Path(), "calibration_late.jsonl").exitCode, 0);
  const std::string stored = StoredOffset(calibrated.Path());
  ASSERT_FALSE(stored.empty());
  const double withOffset = SoundLeadMs(calibrated.Path(), {});
  const double without = SoundLeadMs(fresh.Path(), {});
  EXPECT_NEAR(withOffset - without, std::stod(stored), 1.0);
}

}  // namespace
}  // namespace trilane::e2e
