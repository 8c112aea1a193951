#include "platform/engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/backend/headless/audio/HeadlessAudioDevice.h"
#include "tests/platform/engine/audio/AudioTestSupport.h"

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;
using engine::FFTWindow;
using engine::HeadlessAudioDevice;

namespace {

// A mixer pulled by a headless device at 48 kHz, as in a headless run.
struct HeadlessAudio {
  explicit HeadlessAudio(int rate) : device(rate) { device.Open(mixer); }
  AudioMixer mixer;
  HeadlessAudioDevice device;
};

std::shared_ptr<const AudioClip> Clip(int frames, int rate, float value) {
  return AudioClip::FromPcm("clip", 1, rate, std::vector<float>(static_cast<size_t>(frames), value));
}

std::shared_ptr<const AudioClip> Ramp(int frames, int rate) {
  std::vector<float> pcm(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) pcm[static_cast<size_t>(i)] = static_cast<float>(i % 1000) / 1000.0f;
  return AudioClip::FromPcm("ramp", 1, rate, std::move(pcm));
}

struct AdvanceCase {
  int clipRate;
  int fps;
  float pitch;
  int frames;
  int expectedClipFrames;
};

class HeadlessAdvanceTest : public ::testing::TestWithParam<AdvanceCase> {};

// N frames of 1/fps consume exactly N × rate / fps output frames, and a source moves
// dt × pitch × clipRate clip frames per frame, whatever its own rate.
TEST_P(HeadlessAdvanceTest, ConsumesExactlyFrameTimeTimesRateAndPitch) {
  const AdvanceCase c = GetParam();
  HeadlessAudio audio(48000);
  AudioSource source;
  source.SetClip(Clip(c.clipRate * 120, c.clipRate, 0.1f));
  source.SetPitch(c.pitch);
  source.Play();
  for (int i = 0; i < c.frames; ++i) audio.device.Advance(1.0 / c.fps);
  EXPECT_EQ(audio.device.FramesMixed(), static_cast<long long>(c.frames) * 48000 / c.fps);
  EXPECT_EQ(source.timeSamples(), c.expectedClipFrames);
  EXPECT_TRUE(source.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadlessAdvanceTest,
                         ::testing::Values(AdvanceCase{48000, 60, 1.0f, 3600, 3600 * 800},
                                           AdvanceCase{48000, 60, 1.5f, 3600, 3600 * 1200},
                                           AdvanceCase{44100, 60, 1.0f, 3600, 3600 * 735},
                                           AdvanceCase{44100, 60, 1.5f, 3600, 3600 * 735 * 3 / 2},
                                           AdvanceCase{44100, 144, 1.0f, 1440, 441000},
                                           AdvanceCase{48000, 90, 1.25f, 900, 600000}));

TEST(AudioSource, PauseSeekResumeAndStop) {
  HeadlessAudio audio(48000);
  AudioSource source;
  source.SetClip(Clip(48000 * 10, 48000, 0.1f));
  source.Play();
  audio.device.Advance(0.5);
  EXPECT_EQ(source.timeSamples(), 24000);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  audio.device.Advance(0.5);
  EXPECT_EQ(source.timeSamples(), 24000);
  source.SetTimeSamples(100000);
  EXPECT_EQ(source.timeSamples(), 100000);  // at once, before the mixer has run
  audio.device.Advance(0.25);
  EXPECT_EQ(source.timeSamples(), 100000);  // paused: the seek holds
  source.Play();                            // resumes where it is
  audio.device.Advance(0.25);
  EXPECT_EQ(source.timeSamples(), 112000);
  EXPECT_FLOAT_EQ(source.time(), 112000.0f / 48000.0f);
  source.Stop();
  EXPECT_EQ(source.timeSamples(), 0);
  EXPECT_FALSE(source.isPlaying());
  audio.device.Advance(0.25);
  EXPECT_EQ(source.timeSamples(), 0);
  source.SetTime(2.0f);
  source.UnPause();  // a stopped source does not start from UnPause
  audio.device.Advance(0.25);
  EXPECT_EQ(source.timeSamples(), 96000);
  source.Play();
  audio.device.Advance(0.25);
  EXPECT_EQ(source.timeSamples(), 108000);
}

TEST(AudioSource, StopsAtTheEndOrLoops) {
  HeadlessAudio audio(48000);
  AudioSource once, looping;
  once.SetClip(Clip(10000, 48000, 0.1f));
  looping.SetClip(Clip(10000, 48000, 0.1f));
  looping.SetLoop(true);
  once.Play();
  looping.Play();
  audio.device.Pull(std::vector<float>(2 * 25000).data(), 25000);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_EQ(once.timeSamples(), 10000);
  EXPECT_TRUE(looping.isPlaying());
  EXPECT_EQ(looping.timeSamples(), 5000);
  once.Play();  // from the end: starts again
  audio.device.Pull(std::vector<float>(2 * 100).data(), 100);
  EXPECT_EQ(once.timeSamples(), 100);
  EXPECT_TRUE(once.isPlaying());
}

// At the device's own rate and pitch 1 the output is the clip itself, sample for sample, and
// every source adds in.
TEST(AudioMixer, MixesSourcesAndOneShotsExactly) {
  HeadlessAudio audio(48000);
  auto ramp = Ramp(4800, 48000);
  AudioSource music;
  music.SetClip(ramp);
  music.SetVolume(0.5f);
  music.Play();
  AudioSource hits;
  hits.PlayOneShot(Clip(100, 48000, 0.25f), 1.0f);
  hits.PlayOneShot(Clip(50, 48000, 0.125f), 0.5f);
  std::vector<float> out(2 * 200);
  audio.device.Pull(out.data(), 200);
  for (int i = 0; i < 200; ++i) {
    float expected = 0.5f * ramp->data()[i] + (i < 100 ? 0.25f : 0.0f) + (i < 50 ? 0.0625f : 0.0f);
    ASSERT_FLOAT_EQ(out[2 * static_cast<size_t>(i)], expected) << i;
    ASSERT_FLOAT_EQ(out[2 * static_cast<size_t>(i) + 1], expected) << i;
  }
}

// Changing pitch or volume mid-song leaves no jump in the waveform.
TEST(AudioMixer, PitchAndVolumeChangesDoNotClick) {
  HeadlessAudio audio(48000);
  AudioSource source;
  source.SetClip(AudioClip::FromPcm("sine", 1, 44100, audiotest::Sine(44100 * 4, 44100, 220.0, 0.8f)));
  source.Play();
  std::vector<float> out(2 * 4800);
  float last = 0;
  float worst = 0;
  auto pull = [&] {
    audio.device.Pull(out.data(), 4800);
    for (size_t i = 0; i < out.size(); i += 2) {
      worst = std::max(worst, std::fabs(out[i] - last));
      last = out[i];
    }
  };
  pull();
  const float smooth = worst;  // the sine's own largest step
  source.SetPitch(1.5f);
  pull();
  source.SetVolume(0.0f);
  pull();
  source.SetVolume(1.0f);
  source.SetPitch(0.75f);
  pull();
  EXPECT_LT(worst, smooth * 1.6f);  // a 1.5× faster sine steps 1.5× further; a click would be far more
  EXPECT_GT(smooth, 0.0f);
}

// The old clip is given back only after the audio thread has moved on from it.
TEST(AudioMixer, RetiredClipsAreReleasedAfterTheMixerLetsGo) {
  HeadlessAudio audio(48000);
  AudioSource source;
  std::weak_ptr<const AudioClip> first;
  {
    auto clip = Clip(48000, 48000, 0.1f);
    first = clip;
    source.SetClip(clip);
  }
  source.Play();
  audio.device.Advance(0.01);
  source.SetClip(Clip(48000, 48000, 0.2f));
  audio.mixer.Update();
  EXPECT_FALSE(first.expired());  // the mixer has not seen the new request yet
  audio.device.Advance(0.01);
  audio.mixer.Update();
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(audio.mixer.RetiredClips(), 0u);
}

TEST(AudioSource, WithoutAMixerKeepsItsSettingsAndStaysStill) {
  audiotest::LogCapture log;
  AudioSource source;
  source.SetClip(Clip(1000, 48000, 0.1f));
  source.SetTimeSamples(400);
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.timeSamples(), 400);
  EXPECT_TRUE(log.Contains("no audio mixer"));
}

int PeakBin(const std::vector<float>& spectrum) {
  return static_cast<int>(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin());
}

// A sine's spectrum peaks in the bin of its frequency through both windows, on the channel that
// carries it, and reads zero while the source is silent.
TEST(AudioSource, SpectrumOfASinePeaksInItsBin) {
  HeadlessAudio audio(48000);
  const int bins = 512;  // 1024-point FFT: 46.875 Hz per bin at 48 kHz
  const int bin = 64;    // 3000 Hz
  std::vector<float> stereo;
  std::vector<float> sine = audiotest::Sine(48000, 48000, bin * 48000.0 / (2 * bins), 0.5f);
  for (float s : sine) {
    stereo.push_back(0.0f);
    stereo.push_back(s);
  }
  AudioSource source;
  source.SetClip(AudioClip::FromPcm("sine", 2, 48000, stereo));
  std::vector<float> spectrum(bins);
  source.GetSpectrumData(spectrum.data(), bins, 1, FFTWindow::Rectangular);
  EXPECT_EQ(*std::max_element(spectrum.begin(), spectrum.end()), 0.0f);

  source.Play();
  audio.device.Advance(0.1);
  for (FFTWindow window : {FFTWindow::Rectangular, FFTWindow::Hamming}) {
    SCOPED_TRACE(window == FFTWindow::Hamming ? "Hamming" : "rectangular");
    source.GetSpectrumData(spectrum.data(), bins, 1, window);
    EXPECT_EQ(PeakBin(spectrum), bin);
    EXPECT_NEAR(spectrum[bin], window == FFTWindow::Hamming ? 0.25f * 0.54f : 0.25f, 0.01f);
    source.GetSpectrumData(spectrum.data(), bins, 0, window);
    EXPECT_LT(*std::max_element(spectrum.begin(), spectrum.end()), 1e-6f);
  }
  // Off-bin, the Hamming window keeps the leakage far from the peak much lower.
  AudioSource between;
  between.SetClip(AudioClip::FromPcm("sine", 1, 48000, audiotest::Sine(48000, 48000, (bin + 0.5) * 48000.0 / (2 * bins), 0.5f)));
  between.Play();
  audio.device.Advance(0.1);
  std::vector<float> rect(bins), hamming(bins);
  between.GetSpectrumData(rect.data(), bins, 0, FFTWindow::Rectangular);
  between.GetSpectrumData(hamming.data(), bins, 0, FFTWindow::Hamming);
  EXPECT_NEAR(PeakBin(rect), bin, 1);
  EXPECT_NEAR(PeakBin(hamming), bin, 1);
  EXPECT_LT(hamming[bin + 40] / hamming[bin], rect[bin + 40] / rect[bin] / 4);
}

}  // namespace
