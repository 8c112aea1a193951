#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/hitcheck/HitSoundAnalysis.h"

namespace {

using hitcheck::Hit;
using hitcheck::HitSoundAnalysis;
using hitcheck::Signal;

constexpr int kSongRate = 44100;
constexpr int kOutputRate = 48000;
constexpr double kTwoPi = 6.283185307179586;

// A song as a continuous signal (partials under 2 kHz with a slow swell), so that the output can
// be sampled from the signal itself rather than from the song's samples.
double SongAt(double t) {
  double v = 0.0;
  for (int k = 0; k < 16; ++k) {
    const double f = 70.0 + 121.7 * k;
    v += std::sin(kTwoPi * f * t + 0.37 * k * k) * (0.6 + 0.4 * std::sin(kTwoPi * (0.13 + 0.05 * k) * t));
  }
  return 0.03 * v;
}

// A short bright click: a decaying 1800 Hz tone with a burst of noise at its start.
double ClickAt(int frame) {
  const double t = static_cast<double>(frame) / kOutputRate;
  const double noise = std::sin(frame * 12.9898) * 43758.5453;
  return 0.2 * std::exp(-t * 90.0) * (0.7 * std::sin(kTwoPi * 1800.0 * t) + 0.3 * (noise - std::floor(noise)));
}

struct Mix {
  Signal song, output;
  double songStart = 0.0;  // output frame of the song's first sample
};

// The song played at `songStart` at 0.6 of its level, after a 3 s preview of a passage from its
// middle, with clicks at the given song times.
Mix MakeMix(double seconds, double songStart, const std::vector<double>& clickSeconds) {
  Mix mix;
  mix.songStart = songStart;
  mix.song.rate = kSongRate;
  mix.output.rate = kOutputRate;
  for (int k = 0; k < static_cast<int>(seconds * kSongRate); ++k) mix.song.mono.push_back(static_cast<float>(SongAt(double(k) / kSongRate)));
  const auto frames = static_cast<std::size_t>(songStart + (seconds + 1.0) * kOutputRate);
  mix.output.mono.assign(frames, 0.0f);
  for (std::size_t n = 0; n < frames; ++n) {
    const double t = (static_cast<double>(n) - songStart) / kOutputRate;
    if (t >= 0.0 && t < seconds) mix.output.mono[n] += static_cast<float>(0.6 * SongAt(t));
    const double previewT = 0.5 * seconds + static_cast<double>(n) / kOutputRate;
    if (n < 3 * kOutputRate) mix.output.mono[n] += static_cast<float>(0.6 * SongAt(previewT));
  }
  for (double at : clickSeconds) {
    const auto first = static_cast<std::size_t>(std::ceil(songStart + at * kOutputRate));
    for (int k = 0; k < kOutputRate / 25 && first + k < frames; ++k) mix.output.mono[first + k] += static_cast<float>(ClickAt(k));
  }
  return mix;
}

TEST(HitSoundAnalysis, RecoversKnownOffsetsOfClicksOnTopOfTheSong) {
  constexpr double kSeconds = 24.0;
  std::vector<double> notes, clicks;
  for (int i = 0; i < 50; ++i) notes.push_back(0.8 + 0.45 * i);
  for (int i = 0; i < 50; ++i) {
    if (i == 17) continue;                                    // a note nobody hit
    clicks.push_back(notes[i] + 0.001 * (4.0 + 3.0 * (i % 5)));  // 4, 7, 10, 13, 16 ms late
  }
  clicks.push_back(notes[30] + 0.2);  // a sound far from every note
  const double songStart = 4.0 * kOutputRate + 0.37;
  const Mix mix = MakeMix(kSeconds, songStart, clicks);

  const hitcheck::SongStart start = HitSoundAnalysis::FindSongStart(mix.output, mix.song);
  ASSERT_TRUE(start.found) << start.why;
  EXPECT_NEAR(start.outputFrame, songStart, 0.05);  // the preview did not win
  const hitcheck::SongRemoval removal = HitSoundAnalysis::RemoveSong(mix.output, mix.song, start.outputFrame);
  EXPECT_NEAR(removal.medianGain, 0.6, 0.01);
  EXPECT_LT(removal.floorRms, 1e-3);

  const std::vector<double> onsets = HitSoundAnalysis::SoundSeconds(removal, mix.output, mix.song, start.outputFrame);
  const hitcheck::HitMatch match = HitSoundAnalysis::Match(onsets, notes, 100.0);
  ASSERT_EQ(match.hits.size(), 49u);
  for (const Hit& hit : match.hits) {
    const auto i = static_cast<int>(std::lround((hit.noteSeconds - 0.8) / 0.45));
    // The click's first frame is the first at or after its time; allow that frame and one more.
    EXPECT_NEAR(hit.offsetMs, 4.0 + 3.0 * (i % 5), 0.05) << "note " << i;
  }
  ASSERT_EQ(match.silentNotes.size(), 1u);
  EXPECT_DOUBLE_EQ(match.silentNotes[0], notes[17]);
  ASSERT_EQ(match.otherSounds.size(), 1u);
  EXPECT_NEAR(match.otherSounds[0], notes[30] + 0.2, 0.0001);
}

TEST(HitSoundAnalysis, ASongThatIsNotInTheOutputIsNotFound) {
  Mix mix = MakeMix(8.0, 0.5 * kOutputRate, {});
  Signal other = mix.song;
  for (std::size_t k = 0; k < other.mono.size(); ++k) other.mono[k] = static_cast<float>(0.3 * std::sin(0.001 * k * k));
  const hitcheck::SongStart start = HitSoundAnalysis::FindSongStart(mix.output, other);
  EXPECT_FALSE(start.found);
  EXPECT_FALSE(start.why.empty());
}

TEST(HitSoundAnalysis, EachOnsetServesItsNearestNoteAndEachNoteOneOnset) {
  const hitcheck::HitMatch both = HitSoundAnalysis::Match({1.020, 1.052}, {1.0, 1.05}, 40.0);
  ASSERT_EQ(both.hits.size(), 2u);
  EXPECT_NEAR(both.hits[0].offsetMs, 20.0, 1e-9);
  EXPECT_NEAR(both.hits[1].offsetMs, 2.0, 1e-9);

  // Two sounds near one note: the nearer is its hit, the other is some other sound; the note
  // left without one is reported.
  const hitcheck::HitMatch crowded = HitSoundAnalysis::Match({1.049, 1.062}, {1.0, 1.05}, 100.0);
  ASSERT_EQ(crowded.hits.size(), 1u);
  EXPECT_DOUBLE_EQ(crowded.hits[0].noteSeconds, 1.05);
  EXPECT_NEAR(crowded.hits[0].offsetMs, -1.0, 1e-9);
  EXPECT_EQ(crowded.silentNotes, std::vector<double>{1.0});
  EXPECT_EQ(crowded.otherSounds, std::vector<double>{1.062});
}

// Offsets creeping by 1 ms a minute over three minutes: the first and last minutes' means show it,
// and a run compared with itself shifted by 2.5 ms puts every note beyond a 2 ms tolerance.
TEST(HitSoundAnalysis, DriftAndNoteForNoteComparison) {
  std::vector<Hit> hits, shifted;
  for (int i = 0; i <= 180; ++i) {
    hits.push_back({10.0 + i, 5.0 + i / 60.0});
    shifted.push_back({10.0 + i, 7.5 + i / 60.0});
  }
  const hitcheck::OffsetFigures f = HitSoundAnalysis::Summarize(hits);
  EXPECT_EQ(f.count, 181);
  EXPECT_NEAR(f.median, 6.5, 1e-9);
  EXPECT_NEAR(f.firstMinuteMean, 5.0 + 29.5 / 60.0, 1e-9);
  EXPECT_NEAR(f.lastMinuteMean, 5.0 + 150.5 / 60.0, 1e-9);
  EXPECT_NEAR(f.Drift(), 121.0 / 60.0, 1e-9);
  EXPECT_NEAR(f.firstMinuteMin, 5.0, 1e-9);
  EXPECT_NEAR(f.lastMinuteMin, 5.0 + 121.0 / 60.0, 1e-9);

  const hitcheck::Comparison c = HitSoundAnalysis::Compare(shifted, hits, 2.0);
  EXPECT_EQ(c.unpaired, 0);
  EXPECT_EQ(c.beyond, 181);
  EXPECT_NEAR(c.difference.median, 2.5, 1e-9);
  EXPECT_NEAR(c.worstAbs, 2.5, 1e-9);
}

}  // namespace
