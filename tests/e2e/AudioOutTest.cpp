// The sound of a whole headless session written with --audio-out: the song that was played is
// in it, as loud and shaped as the song file itself, and a file that cannot be written only
// costs the sound, never the run.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/e2e/TrilaneRun.h"

namespace trilane::e2e {
namespace {

struct Sound {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;
};

bool ReadSound(const std::string& path, Sound& out, int& format) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return false;
  out.rate = info.samplerate;
  out.channels = info.channels;
  format = info.format;
  out.samples.resize(static_cast<size_t>(info.frames * info.channels));
  const sf_count_t got = sf_readf_float(f, out.samples.data(), info.frames);
  out.samples.resize(static_cast<size_t>(got * info.channels));
  sf_close(f);
  return true;
}

// Loudness in windows of `seconds`, over all channels.
std::vector<double> Envelope(const Sound& s, double seconds) {
  const size_t window = static_cast<size_t>(s.rate * seconds) * static_cast<size_t>(s.channels);
  std::vector<double> env;
  for (size_t at = 0; at + window <= s.samples.size(); at += window) {
    double sum = 0;
    for (size_t i = at; i < at + window; ++i) sum += static_cast<double>(s.samples[i]) * s.samples[i];
    env.push_back(std::sqrt(sum / static_cast<double>(window)));
  }
  return env;
}

double Correlation(const std::vector<double>& a, size_t aFrom, const std::vector<double>& b, size_t n) {
  double ma = 0, mb = 0;
  for (size_t i = 0; i < n; ++i) ma += a[aFrom + i], mb += b[i];
  ma /= static_cast<double>(n), mb /= static_cast<double>(n);
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    const double x = a[aFrom + i] - ma, y = b[i] - mb;
    ab += x * y, aa += x * x, bb += y * y;
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

TEST(AudioOut, TheFileHoldsTheSongThatWasPlayedAtItsOwnLoudness) {
  TempDir data;
  const std::string wav = data.File("session.wav");
  RunResult run = RunTrilane({"--headless", "--autoplay", "--data-dir", data.Path(), "--until", "result",
                              "--audio-out", wav});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(ResultLine(run.out)["song"], "FirstSteps") << run.out;

  Sound session, song;
  int format = 0, songFormat = 0;
  ASSERT_TRUE(ReadSound(wav, session, format)) << "the session's sound does not read as a sound file";
  EXPECT_EQ(format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  EXPECT_EQ(session.channels, 2);
  EXPECT_EQ(session.rate, 48000);
  ASSERT_TRUE(ReadSound(std::string(TRILANE_BUILD_DIR) + "/content/Assets/_Resources/MusicClip/FirstSteps.mp3", song,
                        songFormat));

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
