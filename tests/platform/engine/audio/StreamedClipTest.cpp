#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstring>
#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/ClipSampler.h"
#include "platform/engine/audio/MemorySoundFile.h"
#include "platform/engine/backend/headless/audio/HeadlessAudioDevice.h"
#include "tests/platform/engine/audio/AudioTestSupport.h"

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;
using engine::ClipSampler;

namespace {

constexpr int kRate = 44100;
constexpr int kSongFrames = 25 * kRate + 777;

// A song-length stereo MP3 (long enough to be streamed) and every frame of it decoded in one go.
struct Song {
  std::vector<std::uint8_t> bytes;
  std::vector<float> pcm;
  int frames = 0;
};

const Song& TheSong() {
  static const Song song = [] {
    Song s;
    audiotest::ScratchFolder folder;
    const std::vector<float> left = audiotest::KnownSignal(kSongFrames, kRate);
    const std::vector<float> right = audiotest::Sine(kSongFrames, kRate, 311.0, 0.4f);
    std::vector<float> pcm;
    for (int i = 0; i < kSongFrames; ++i) {
      pcm.push_back(left[static_cast<size_t>(i)]);
      pcm.push_back(right[static_cast<size_t>(i)]);
    }
    const std::string path = folder.File("song.mp3");
    if (!audiotest::WriteSound(path, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, kRate, pcm)) return s;
    s.bytes = audiotest::ReadBytes(path);
    engine::MemorySoundFile file(s.bytes);
    SF_INFO info{};
    if (!file.Open(info)) return s;
    std::vector<float> chunk(8192 * 2);
    for (sf_count_t got; (got = sf_readf_float(file.file(), chunk.data(), 8192)) > 0;) {
      s.pcm.insert(s.pcm.end(), chunk.begin(), chunk.begin() + got * 2);
    }
    s.frames = static_cast<int>(s.pcm.size() / 2);
    return s;
  }();
  return song;
}

std::shared_ptr<const AudioClip> Streamed(std::span<const std::uint8_t> bytes) {
  AudioClip::DecodeResult result = AudioClip::DecodeMemory(bytes, "song");
  EXPECT_TRUE(result.ok()) << result.error;
  return result.clip;
}

std::shared_ptr<const AudioClip> WholeDecode(const Song& song) { return AudioClip::FromPcm("whole", 2, kRate, song.pcm); }

// A long clip is not decoded into memory, and reads back, in order and after jumps anywhere (a
// seek, a rewind, a loop over its end), the very samples of a decode from start to end.
TEST(StreamedClip, ReadsTheSamplesOfAnUnbrokenDecodeInOrderAndAfterJumps) {
  const Song& song = TheSong();
  ASSERT_GT(song.frames, kSongFrames - 2000);
  std::shared_ptr<const AudioClip> clip = Streamed(song.bytes);
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->streamed());
  EXPECT_EQ(clip->data(), nullptr);
  EXPECT_EQ(clip->samples(), song.frames);
  EXPECT_EQ(clip->channels(), 2);

  ClipSampler streamed;
  streamed.Attach(clip.get());
  int mismatches = 0;
  for (int i = 0; i < song.frames; ++i) {
    for (int c = 0; c < 2; ++c) {
      if (streamed.Read(c, i, false) != song.pcm[static_cast<size_t>(2 * i + c)]) ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0);

  std::shared_ptr<const AudioClip> whole = WholeDecode(song);
  ClipSampler reference;
  reference.Attach(whole.get());
  struct Jump {
    double from;
    bool loop;
  };
  const double n = song.frames;
  const Jump jumps[] = {{n / 2 + 0.25, false}, {3.5, false},        {n - 300, false},  {12345.75, false},
                        {n - 100.5, true},     {10 * kRate, false}, {n - 3000, false}, {0.0, false},
                        {n * 0.9, false},      {n - 150.25, true}};
  for (const Jump& jump : jumps) {
    SCOPED_TRACE(jump.from);
    int differ = 0;
    for (int k = 0; k < 400; ++k) {
      const double p = jump.from + k * 0.9187;
      for (int c = 0; c < 2; ++c) {
        if (streamed.Read(c, p, jump.loop) != reference.Read(c, p, jump.loop)) ++differ;
      }
    }
    EXPECT_EQ(differ, 0);
  }
}

// What the mixer makes of a streamed song, resampled to 48 kHz, across a rewind, a seek ahead, a
// pitch change and a pause, is sample for sample what it makes of the same song decoded whole.
TEST(StreamedClip, MixesExactlyAsTheWholeDecodeAcrossSeeksAndRewinds) {
  const Song& song = TheSong();
  auto mix = [](std::shared_ptr<const AudioClip> clip) {
    AudioMixer mixer;
    mixer.SetSampleRate(48000);
    AudioSource source;
    source.SetClip(clip);
    source.Play();
    std::vector<float> out;
    std::vector<float> block(2 * 800);
    for (int b = 0; b < 900; ++b) {
      if (b == 200) source.SetTimeSamples(3 * kRate);       // rewind
      if (b == 300) source.SetTimeSamples(20 * kRate + 5);  // far ahead
      if (b == 400) source.SetPitch(1.5f);
      if (b == 500) source.Pause();
      if (b == 520) source.UnPause();
      if (b == 600) source.SetTimeSamples(0);
      mixer.Mix(block.data(), 800);
      mixer.Update();
      out.insert(out.end(), block.begin(), block.end());
    }
    return out;
  };
  const std::vector<float> streamed = mix(Streamed(song.bytes));
  const std::vector<float> whole = mix(WholeDecode(song));
  ASSERT_EQ(streamed.size(), whole.size());
  size_t differ = 0;
  for (size_t i = 0; i < whole.size(); ++i) differ += streamed[i] != whole[i];
  EXPECT_EQ(differ, 0u);
  EXPECT_GT(*std::max_element(whole.begin(), whole.end()), 0.2f);
}

// A file cut short is found out when the clip is made, without decoding it all: the clip ends
// where its data does, with a warning, and plays to that end.
TEST(StreamedClip, ACutFileEndsWhereItsDataEnds) {
  const Song& song = TheSong();
  const std::vector<std::uint8_t> cut(song.bytes.begin(), song.bytes.begin() + static_cast<long>(song.bytes.size() / 2));
  audiotest::LogCapture log;
  AudioClip::DecodeResult result = AudioClip::DecodeMemory(cut, "cut");
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_TRUE(result.clip->streamed());
  EXPECT_NE(result.warning.find("truncated"), std::string::npos) << result.warning;
  EXPECT_TRUE(log.Contains("\"cut\" is truncated"));
  EXPECT_GT(result.clip->samples(), song.frames * 4 / 10);
  EXPECT_LT(result.clip->samples(), song.frames * 6 / 10);

  ClipSampler sampler;
  sampler.Attach(result.clip.get());
  int differ = 0;
  for (int i = result.clip->samples() - 5000; i < result.clip->samples(); ++i) {
    differ += sampler.Read(0, i, false) != song.pcm[static_cast<size_t>(2 * i)];
  }
  EXPECT_EQ(differ, 0);
  EXPECT_FALSE(log.Contains("damaged"));
}

// Damage in the middle of a file, met while it plays: one clear line, silence from where the data
// gives out, and nothing worse, however often it is played through.
TEST(StreamedClip, DamageMetWhilePlayingLogsOnceAndFallsSilent) {
  const Song& song = TheSong();
  std::vector<std::uint8_t> damaged = song.bytes;
  std::fill(damaged.begin() + static_cast<long>(damaged.size() * 4 / 10),
            damaged.begin() + static_cast<long>(damaged.size() * 6 / 10), 0);
  audiotest::LogCapture log;
  std::shared_ptr<const AudioClip> clip = Streamed(damaged);
  ASSERT_NE(clip, nullptr);
  ClipSampler sampler;
  sampler.Attach(clip.get());
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < clip->samples(); ++i) sampler.Read(0, i, false);
  }
  int damageLines = 0;
  for (const std::string& line : log.warnings) damageLines += line.find("\"song\" is damaged from") != std::string::npos;
  EXPECT_EQ(damageLines, 1);
  // Silence at the end: the frames the broken data no longer reaches.
  float loudest = 0;
  for (int i = clip->samples() - 2000; i < clip->samples(); ++i) loudest = std::max(loudest, std::abs(sampler.Read(0, i, false)));
  EXPECT_EQ(loudest, 0.0f);
}

// A song's readers are handed out one user at a time and come back when let go; a sampler may
// outlive the clip it read.
TEST(StreamedClip, ReadersAreClaimedOneUserAtATimeAndComeBack) {
  const Song& song = TheSong();
  std::shared_ptr<const AudioClip> clip = Streamed(song.bytes);
  ASSERT_NE(clip, nullptr);
  std::vector<std::unique_ptr<ClipSampler>> users;
  for (int i = 0; i < 6; ++i) {
    users.push_back(std::make_unique<ClipSampler>());
    users.back()->Attach(clip.get());
  }
  const double at = 5 * kRate;
  const float expected = song.pcm[static_cast<size_t>(2 * at)];
  int sounding = 0;
  for (auto& user : users) sounding += user->Read(0, at, false) == expected;
  EXPECT_EQ(sounding, 4) << "four readers; the rest read silence";
  users[0]->Detach();
  users[5]->Attach(clip.get());
  EXPECT_EQ(users[5]->Read(0, at, false), expected);
  clip.reset();
  users.clear();  // letting go after the clip is gone is safe
}

// Songs swapped, sought and read for their spectrum on the main thread while another thread mixes
// them, as a sound card's callback would: under the sanitizer builds a reader shared unsafely or
// a stream freed under the callback is a report; every song must be let go of in the end.
TEST(StreamedClip, SongsPlayedWhileAnotherThreadMixesAreSharedSafelyAndFreed) {
  const Song& song = TheSong();
  auto owned = std::make_unique<AudioMixer>();
  AudioMixer& mixer = *owned;
  std::atomic<bool> stop{false};
  std::atomic<long> callbacks{0};
  std::thread audio([&] {
    std::vector<float> out(2 * 256);
    while (!stop.load()) {
      mixer.Mix(out.data(), 256);
      callbacks.fetch_add(1);
    }
  });
  std::vector<std::weak_ptr<const AudioClip>> made;
  {
    std::vector<std::shared_ptr<const AudioClip>> songs = {Streamed(song.bytes), Streamed(song.bytes)};
    for (auto& clip : songs) made.push_back(clip);
    std::vector<std::unique_ptr<AudioSource>> sources(3);
    for (auto& source : sources) source = std::make_unique<AudioSource>();
    std::vector<float> spectrum(64);
    for (int i = 0; i < 1500; ++i) {
      AudioSource& source = *sources[static_cast<size_t>(i) % sources.size()];
      switch (i % 5) {
        case 0: source.SetClip(songs[static_cast<size_t>(i / 5) % songs.size()]); source.Play(); break;
        case 1: source.SetTimeSamples((i * 7919) % song.frames); break;
        case 2: source.GetSpectrumData(spectrum.data(), 64, 0, engine::FFTWindow::Rectangular); break;
        case 3: source.SetLoop(i % 10 == 3); source.SetPitch(i % 3 == 0 ? 1.5f : 1.0f); break;
        case 4:
          if (i % 100 == 4) {
            songs[0] = Streamed(song.bytes);  // a new song; the old one goes once no voice reads it
            made.push_back(songs[0]);
          }
          break;
      }
      mixer.Update();
      if (i % 32 == 0) std::this_thread::yield();
    }
    for (auto& source : sources) source.reset();
  }
  const long seen = callbacks.load();
  while (callbacks.load() < seen + 4) std::this_thread::yield();
  for (int i = 0; i < 4000 && mixer.RetiredClips() > 0; ++i) {
    std::this_thread::yield();
    mixer.Update();
  }
  stop = true;
  audio.join();
  mixer.DeviceStopped();
  owned.reset();
  for (auto& clip : made) EXPECT_TRUE(clip.expired());
}

// A device closed and opened again, at another rate, while one streamed song plays and another
// was just replaced: the replaced song goes with the close, and no voice is left pointing at it
// (the new rate and the next mix read only live clips); the playing song goes on from where it was.
TEST(StreamedClip, AVoiceLetsGoOfAReplacedSongWhenItsDeviceStopsAndPlaysOnAfterAReopen) {
  const Song& song = TheSong();
  AudioMixer mixer;
  std::weak_ptr<const AudioClip> replaced;
  auto playing = std::make_unique<AudioSource>();
  AudioSource other;
  {
    std::shared_ptr<const AudioClip> first = Streamed(song.bytes);
    ASSERT_NE(first, nullptr);
    replaced = first;
    other.SetClip(first);
    other.Play();
  }
  playing->SetClip(Streamed(song.bytes));
  playing->Play();
  engine::HeadlessAudioDevice device(48000);
  device.Open(mixer);
  device.Advance(0.25);
  mixer.Update();
  const int before = playing->timeSamples();
  ASSERT_GT(before, 0);

  other.SetClip(Streamed(song.bytes));  // the first song is retired, not yet let go by its voice
  device.Close();
  EXPECT_TRUE(replaced.expired()) << "nothing plays once the device has stopped";
  EXPECT_EQ(mixer.RetiredClips(), 0u);

  engine::HeadlessAudioDevice again(44100);
  again.Open(mixer);
  again.Advance(0.5);
  mixer.Update();
  EXPECT_NEAR(playing->timeSamples() - before, 22050, 2) << "the song plays on from where it stopped";
  again.Close();
}

}  // namespace
