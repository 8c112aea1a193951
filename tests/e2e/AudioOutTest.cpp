// The sound of a whole headless session written with --audio-out: the song that was played is
// in it, as loud and shaped as the song file itself, and a file that cannot be written only
// costs the sound, never the run.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <string>
#include <vector>

#include "tests/e2e/SessionSound.h"
#include "tests/e2e/TrilaneRun.h"
#include "tests/support/TestPaths.h"

namespace trilane::e2e {
namespace {

TEST(AudioOut, TheFileHoldsTheSongThatWasPlayedAtItsOwnLoudness) {
  TempDir data;
  const std::string wav = data.File("session.wav");
  RunResult run = RunTrilane({"--headless", "--autoplay", "--data-dir", data.Path(), "--until", "result",
                              "--audio-out", wav});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(ResultLine(run.out)["song"], "FirstSteps") << run.out;

  Sound session, song;
  ASSERT_TRUE(ReadSound(wav, session)) << "the session's sound does not read as a sound file";
  EXPECT_EQ(session.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  EXPECT_EQ(session.channels, 2);
  EXPECT_EQ(session.rate, 48000);
  ASSERT_TRUE(ReadSound(std::string(TRILANE_BUILD_DIR) + "/content/Assets/_Resources/MusicClip/FirstSteps.mp3", song));

  // Where the song lies in the session: the offset at which 100 ms loudness windows of the first
  // 20 s of the song match the session's best.
  const std::vector<double> sessionEnv = Envelope(session, 0.1), songEnv = Envelope(song, 0.1);
  const size_t span = 200;
  ASSERT_GT(songEnv.size(), span);
  ASSERT_GT(sessionEnv.size(), span);
  double best = -1;
  size_t at = 0;
  for (size_t offset = 0; offset + span <= sessionEnv.size(); ++offset) {
    const double c = Correlation(sessionEnv, offset, songEnv, span);
    if (c > best) best = c, at = offset;
  }
  EXPECT_GT(best, 0.9) << "the session's sound does not follow the song's loudness";
  // Played from the start of the run's first level, not from a leftover of the home screen.
  EXPECT_GT(at, 10u);
  double sessionRms = 0, songRms = 0;
  for (size_t i = 0; i < span; ++i) sessionRms += sessionEnv[at + i], songRms += songEnv[i];
  ASSERT_GT(songRms, 0);
  EXPECT_GT(sessionRms / songRms, 0.8);
  EXPECT_LT(sessionRms / songRms, 1.3);
  // Before the song, nothing sounds.
  for (size_t i = 0; i + 5 < at; ++i) EXPECT_LT(sessionEnv[i], 1e-3) << "window " << i;
}

TEST(AudioOut, AFileThatCannotBeWrittenIsLoggedAndTheRunGoesOn) {
  TempDir data;
  const std::string wav = data.File("no-such-folder/session.wav");
  RunResult run = RunTrilane({"--headless", "--data-dir", data.Path(), "--until", "frames:30", "--audio-out", wav});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("Audio output: cannot write " + wav), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Run ended after 30 frames"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace trilane::e2e
