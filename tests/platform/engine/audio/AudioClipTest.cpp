#include "platform/engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include "tests/platform/engine/audio/AudioTestSupport.h"
#include "tests/support/OversizedFiles.h"

using engine::AudioClip;

namespace {

constexpr int kRate = 44100;

// The lag (in frames) at which `decoded` best matches `original`, searched over ±range.
int BestLag(const std::vector<float>& original, const float* decoded, int decodedFrames, int stride, int range) {
  int best = 0;
  double bestScore = -1e300;
  for (int lag = -range; lag <= range; ++lag) {
    double score = 0;
    for (int i = 4000; i < static_cast<int>(original.size()) - 4000; i += 2) {
      const int j = i + lag;
      if (j >= 0 && j < decodedFrames) score += original[static_cast<size_t>(i)] * decoded[static_cast<size_t>(j) * stride];
    }
    if (score > bestScore) {
      bestScore = score;
      best = lag;
    }
  }
  return best;
}

struct Encoding {
  const char* file;
  int format;
};

class AudioClipDecodeTest : public ::testing::TestWithParam<Encoding> {};

// Every supported encoding keeps the frame count and the timing of the signal: no decoder delay,
// no padding. For MP3 this is what keeps notes on the beat.
TEST_P(AudioClipDecodeTest, KeepsLengthAndZeroLag) {
  audiotest::ScratchFolder folder;
  const int frames = 2 * kRate + 123;
  const std::vector<float> signal = audiotest::KnownSignal(frames, kRate);
  const std::string path = folder.File(GetParam().file);
  ASSERT_TRUE(audiotest::WriteSound(path, GetParam().format, 1, kRate, signal));

  AudioClip::DecodeResult fromFile = AudioClip::DecodeFile(path);
  ASSERT_TRUE(fromFile.ok()) << fromFile.error;
  const AudioClip& clip = *fromFile.clip;
  EXPECT_EQ(clip.samples(), frames);
  EXPECT_EQ(clip.channels(), 1);
  EXPECT_EQ(clip.frequency(), kRate);
  EXPECT_TRUE(fromFile.warning.empty()) << fromFile.warning;
  EXPECT_EQ(clip.name(), std::filesystem::path(path).stem().string());
  EXPECT_EQ(BestLag(signal, clip.data(), clip.samples(), 1, 2000), 0);

  // The same bytes from memory decode to the same samples.
  const std::vector<std::uint8_t> bytes = audiotest::ReadBytes(path);
  AudioClip::DecodeResult fromMemory = AudioClip::DecodeMemory(bytes, "memory");
  ASSERT_TRUE(fromMemory.ok()) << fromMemory.error;
  ASSERT_EQ(fromMemory.clip->samples(), clip.samples());
  EXPECT_EQ(fromMemory.clip->name(), "memory");
  EXPECT_TRUE(std::equal(clip.data(), clip.data() + clip.samples(), fromMemory.clip->data()));
}

INSTANTIATE_TEST_SUITE_P(Formats, AudioClipDecodeTest,
                         ::testing::Values(Encoding{"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                                           Encoding{"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                                           Encoding{"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                                           Encoding{"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}),
                         [](const auto& info) { return std::filesystem::path(info.param.file).extension().string().substr(1); });

TEST(AudioClip, StereoKeepsChannelsApart) {
  audiotest::ScratchFolder folder;
  std::vector<float> pcm;
  for (int i = 0; i < 1000; ++i) {
    pcm.push_back(0.5f);
    pcm.push_back(-0.25f);
  }
  const std::string path = folder.File("stereo.wav");
  ASSERT_TRUE(audiotest::WriteSound(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000, pcm));
  auto result = AudioClip::DecodeFile(path);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.clip->channels(), 2);
  EXPECT_EQ(result.clip->samples(), 1000);
  EXPECT_FLOAT_EQ(result.clip->data()[0], 0.5f);
  EXPECT_FLOAT_EQ(result.clip->data()[1], -0.25f);
}

// Files that cannot give any audio fail with a message that names the file and the reason.
TEST(AudioClip, UnusableFilesFailClearly) {
  audiotest::ScratchFolder folder;
  const std::vector<float> signal = audiotest::KnownSignal(kRate, kRate);
  ASSERT_TRUE(audiotest::WriteSound(folder.File("good.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate, signal));
  const std::vector<std::uint8_t> wav = audiotest::ReadBytes(folder.File("good.wav"));
  audiotest::WriteBytes(folder.File("header-only.wav"), wav, 30);
  audiotest::WriteBytes(folder.File("header-no-data.wav"), wav, 44);
  std::ofstream(folder.File("notes.mp3")) << "these are not the notes you are looking for\n";
  std::ofstream(folder.File("empty.ogg"));
  std::filesystem::create_directories(folder.File("folder.mp3"));

  struct Case {
    std::string file;
    std::string expected;
  };
  const Case cases[] = {
      {"missing.mp3", "was not found"},
      {"notes.mp3", "is not a readable audio file"},
      {"empty.ogg", "is empty"},
      {"folder.mp3", "is not a regular file"},
      {"header-only.wav", "is not a readable audio file"},
      {"header-no-data.wav", "contains no audio frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    AudioClip::DecodeResult result = AudioClip::DecodeFile(folder.File(c.file));
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(c.file), std::string::npos) << result.error;
  }

  // The same from memory, where the catalogue hands over bytes.
  const std::string text = "not audio";
  auto garbage = AudioClip::DecodeMemory(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), "garbage");
  EXPECT_FALSE(garbage.ok());
  EXPECT_NE(garbage.error.find("\"garbage\" is not readable audio"), std::string::npos) << garbage.error;
  EXPECT_FALSE(AudioClip::DecodeMemory({}, "nothing").ok());
}

// A WAV header for 8-bit samples followed by `dataBytes` of silence that takes no room on disk.
void WriteSparseWav(const std::string& path, int channels, int rate, std::uint64_t dataBytes) {
  std::string h = "RIFF....WAVEfmt ";
  auto le = [&](std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) h += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  le(16, 4);
  le(1, 2);  // PCM
  le(static_cast<std::uint64_t>(channels), 2);
  le(static_cast<std::uint64_t>(rate), 4);
  le(static_cast<std::uint64_t>(rate) * static_cast<std::uint64_t>(channels), 4);
  le(static_cast<std::uint64_t>(channels), 2);
  le(8, 2);
  h += "data";
  le(dataBytes, 4);
  std::uint64_t riff = h.size() - 8 + dataBytes;
  for (int i = 0; i < 4; ++i) h[4 + i] = static_cast<char>((riff >> (8 * i)) & 0xff);
  test_support::WriteSparse(path, h, h.size() + dataBytes);
}

// A clip is refused when its file is over the limit for audio, or when what it holds would
// decode to more samples than a clip may have: checked from the header, before any is decoded.
TEST(AudioClip, FilesOverTheLimitAndClipsThatWouldDecodeTooLargeAreRefused) {
  audiotest::ScratchFolder folder;
  WriteSparseWav(folder.File("long.wav"), 1, 48000, 256ull << 20);
  // 160 MiB of 8-bit samples: 52 seconds of 8 channels at 384 kHz, 640 MiB once decoded.
  WriteSparseWav(folder.File("wide.wav"), 8, 384000, 160ull << 20);
  struct Case {
    std::string file;
    std::string expected;
  };
  const Case cases[] = {
      {"long.wav", "long.wav is 268435500 bytes, over the 256 MiB limit for an audio file"},
      {"wide.wav", "wide.wav\" would decode to 671088640 bytes of samples, over the 512 MiB limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    AudioClip::DecodeResult result = AudioClip::DecodeFile(folder.File(c.file));
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
  }
}

// A file cut short decodes what is there and says so; the caller can play the intact part.
TEST(AudioClip, TruncatedFilesDecodeTheirIntactPartWithAWarning) {
  audiotest::ScratchFolder folder;
  const int frames = 3 * kRate;
  const std::vector<float> signal = audiotest::KnownSignal(frames, kRate);
  for (const Encoding& e : {Encoding{"cut.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                            Encoding{"cut.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}}) {
    SCOPED_TRACE(e.file);
    const std::string whole = folder.File(std::string("whole-") + e.file);
    ASSERT_TRUE(audiotest::WriteSound(whole, e.format, 1, kRate, signal));
    const std::vector<std::uint8_t> bytes = audiotest::ReadBytes(whole);
    const std::string cut = folder.File(e.file);
    audiotest::WriteBytes(cut, bytes, bytes.size() / 2);

    audiotest::LogCapture log;
    AudioClip::DecodeResult result = AudioClip::DecodeFile(cut);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_GT(result.clip->samples(), frames / 4);
    EXPECT_LT(result.clip->samples(), frames * 3 / 4);
    EXPECT_NE(result.warning.find("truncated"), std::string::npos) << result.warning;
    EXPECT_TRUE(log.Contains("truncated"));
    // What is there is still on time.
    std::vector<float> head(signal.begin(), signal.begin() + result.clip->samples());
    EXPECT_EQ(BestLag(head, result.clip->data(), result.clip->samples(), 1, 2000), 0);
  }
}

TEST(AudioClip, FromPcmRefusesImpossibleLayouts) {
  audiotest::LogCapture log;
  EXPECT_EQ(AudioClip::FromPcm("odd", 2, 48000, std::vector<float>(3)), nullptr);
  EXPECT_EQ(AudioClip::FromPcm("none", 0, 48000, {}), nullptr);
  EXPECT_EQ(AudioClip::FromPcm("rate", 1, 0, std::vector<float>(4)), nullptr);
  auto ok = AudioClip::FromPcm("ok", 2, 22050, std::vector<float>(8));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->samples(), 4);
  EXPECT_DOUBLE_EQ(ok->length(), 4.0 / 22050);
}

}  // namespace
